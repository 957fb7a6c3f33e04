/*
 * Plays lists of sprite frames as timed actions. Animate takes its duration from an Animation, and
 * its update turns the fraction it receives into a frame index and sets that frame on the sprite.
 * Animations, Animate and the cache each retain what they store, so a shared Animation lives as
 * long as one of them uses it.
 */
#include "engine/Animation.h"

#include <cmath>

#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"

namespace engine {

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delay, unsigned loops) {
    return createAutoreleased<Animation>(frames, delay, loops);
}

bool Animation::init(const std::vector<SpriteFrame*>& frames, float delay, unsigned loops) {
    // Goes through addSpriteFrame, which retains the frames and drops null ones.
    for (SpriteFrame* f : frames) addSpriteFrame(f);
    delay_ = delay;
    loops_ = std::max(1u, loops);
    return true;
}

Animation::~Animation() {
    for (SpriteFrame* f : frames_) f->release();
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    frame->retain();
    frames_.push_back(frame);
}

// Uses the whole picture as one frame. If the texture cannot be had, the list stays as it was.
void Animation::addSpriteFrameWithFileName(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) return;
    Size s = texture->getContentSize();
    addSpriteFrame(SpriteFrame::create(texture, Rect(0, 0, s.width, s.height), file));
}

Animate* Animate::create(Animation* animation) {
    return createAutoreleased<Animate>(animation);
}

bool Animate::init(Animation* animation) {
    if (!animation) return false;
    animation_ = animation;
    animation_->retain();
    // The duration is taken once, here; later changes to the animation's delay, loops or frames do
    // not alter it.
    return initWithDuration(animation->getDuration());
}

Animate::~Animate() {
    if (animation_) animation_->release();
    if (original_) original_->release();
}

// Drops the frame remembered from an earlier run and notes the one shown now. On a node that is
// not a Sprite the action runs its time without showing anything.
void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    shown_ = -1;
    if (original_) original_->release();
    original_ = nullptr;
    if (auto* sprite = dynamic_cast<Sprite*>(target)) {
        original_ = sprite->displayFrame();
        if (original_) original_->retain();
    }
}

void Animate::stop() {
    // The frame is put back before the base stop clears target_. original_ stays retained until
    // the next start or the destructor.
    if (animation_->getRestoreOriginalFrame() && original_)
        if (auto* sprite = dynamic_cast<Sprite*>(target_)) sprite->setDisplayFrame(original_);
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    const auto& frames = animation_->getFrames();
    if (!sprite || frames.empty()) return;
    size_t total = frames.size() * animation_->getLoops();
    // With 4 frames and 2 loops total is 8: t = 0.6 gives floor(4.8) = 4, which is frame 0 of the
    // second loop. At t = 1 the floor is 8, past the end, so it is held at 7, the last frame.
    size_t index = std::min(total - 1, static_cast<size_t>(std::floor(t * total)));
    int frame = static_cast<int>(index % frames.size());
    // Sets the frame just when it changes; shown_ is -1 after a start, so the first update gets
    // through.
    if (frame != shown_) {
        sprite->setDisplayFrame(frames[static_cast<size_t>(frame)]);
        shown_ = frame;
    }
}

AnimationCache* AnimationCache::getInstance() {
    static AnimationCache instance;
    return &instance;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (!animation) return;
    // Retained before the old entry is removed, because both may be the same object and the
    // removal could otherwise destroy it.
    animation->retain();
    removeAnimationByName(name);
    animations_[name] = animation;
}

Animation* AnimationCache::animationByName(const std::string& name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : it->second;
}

void AnimationCache::removeAnimationByName(const std::string& name) {
    auto it = animations_.find(name);
    if (it == animations_.end()) return;
    it->second->release();
    animations_.erase(it);
}

void AnimationCache::removeAll() {
    for (auto& [n, a] : animations_) a->release();
    animations_.clear();
}

}  // namespace engine
