/*
 * Shows the number to find as three digit sprites and animates their draw. build places the frame
 * and zeros on the layer and makes one shared roll animation; roll stores the digits and queues a
 * timed sequence on each sprite, whose last step calls setDigit. build has to come before roll,
 * and unload or the destructor gives the animation back.
 */
#include "numbers/NumbersTarget.h"

#include <string>
#include <vector>

#include "engine/Action.h"
#include "engine/Animation.h"
#include "engine/Audio.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"

using engine::Vec2;

namespace {

constexpr Vec2 kBackgroundPos{138, 604};
constexpr std::array<Vec2, 3> kDigitPos = {Vec2{74, 604}, Vec2{138, 604}, Vec2{202, 604}};
constexpr float kFrameDelay = 0.025f;
constexpr unsigned kTurns = 3;
// Equals ten frames x 0.025 s x 3 turns = 0.75 s, so each digit starts as the one before it stops;
// change the three constants together.
constexpr float kRollLength = 0.75f;
constexpr const char* kAnimationName = "random";

engine::Sprite* frame(const std::string& name, const Vec2& pos) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(name);
    sprite->setPosition(pos);
    return sprite;
}

std::string digitFrame(int digit) {
    return "ct_chiffres_" + std::to_string(digit) + ".png";
}

}  // namespace

NumbersTarget::~NumbersTarget() {
    if (animation_) animation_->release();
}

void NumbersTarget::build(engine::Node* layer) {
    layer_ = layer;
    layer_->addChild(frame("ct_fond_objectif.png", kBackgroundPos), 1);
    for (size_t i = 0; i < sprites_.size(); ++i) {
        sprites_[i] = frame(digitFrame(0), kDigitPos[i]);
        layer_->addChild(sprites_[i], 2);
    }
    // The animation is made once: a further build while it is held adds new sprites but keeps it.
    if (animation_) return;
    std::vector<engine::SpriteFrame*> frames;
    for (int digit = 0; digit <= 9; ++digit)
        frames.push_back(engine::SpriteFrameCache::getInstance()->spriteFrameByName(digitFrame(digit)));
    animation_ = engine::Animation::create(frames, kFrameDelay);
    animation_->retain();
    engine::AnimationCache::getInstance()->addAnimation(animation_, kAnimationName);
}

void NumbersTarget::roll(const std::array<int, 3>& digits) {
    digits_ = digits;
    for (int i = 0; i < 3; ++i) {
        std::vector<engine::FiniteTimeAction*> roll;
        // Digits start at 0, 0.75 and 1.5 s, so the last one stops at about 2.25 s.
        if (i > 0) roll.push_back(engine::DelayTime::create(kRollLength * static_cast<float>(i)));
        roll.push_back(engine::CallFunc::create(
            [this] { soundId_ = engine::Audio::getInstance()->playEffect(kRollSound, false); }));
        roll.push_back(engine::Repeat::create(engine::Animate::create(animation_), kTurns));
        // The callbacks hold this object, so it must outlive the running actions; the digit is
        // read from digits_ when setDigit runs.
        roll.push_back(engine::CallFunc::create([this, i] { setDigit(i); }));
        sprites_[static_cast<size_t>(i)]->runAction(engine::Sequence::create(roll));
    }
}

// The roll of one digit ends: its sprite is replaced by the picture of the drawn digit.
void NumbersTarget::setDigit(int index) {
    engine::Sprite*& sprite = sprites_[static_cast<size_t>(index)];
    if (sprite) layer_->removeChild(sprite, true);
    sprite = frame(digitFrame(digits_[static_cast<size_t>(index)]), kDigitPos[static_cast<size_t>(index)]);
    layer_->addChild(sprite, 2);
}

void NumbersTarget::stopSound() {
    engine::Audio::getInstance()->stopEffect(soundId_);
}

void NumbersTarget::unload() {
    if (!animation_) return;
    // A new round opened in our place has registered its own.
    engine::AnimationCache* cache = engine::AnimationCache::getInstance();
    if (cache->animationByName(kAnimationName) == animation_) cache->removeAnimationByName(kAnimationName);
    animation_->release();
    // Null keeps the destructor from releasing a second time.
    animation_ = nullptr;
}
