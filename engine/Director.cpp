/*
 * Runs the game one frame at a time and fits its design area to the frame. In mainLoop a waiting
 * scene takes over, the scheduler updates, the scene is drawn, texts that are due are said, and
 * the autorelease pool is drained. Touches arrive in frame pixels and become design points before
 * the dispatcher gets them. Keys and text go to the attached field first, then to the dispatcher,
 * then to the fallback. Drawing and touches share one scale and offset, so what is seen and what
 * is touched stay aligned.
 */
#include "engine/Director.h"

#include <algorithm>
#include <functional>

#include "engine/Action.h"
#include "engine/Animation.h"
#include "engine/Audio.h"
#include "engine/Driver.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"
#include "engine/SpriteFrame.h"
#include "engine/TextField.h"
#include "engine/Texture.h"
#include "engine/Touch.h"

namespace engine {
namespace {
Director* gDirector = nullptr;
}

Director* Director::getInstance() {
    if (!gDirector) gDirector = new Director();
    return gDirector;
}

Director::Director()
    : scheduler_(new Scheduler()),
      actionManager_(new ActionManager()),
      touchDispatcher_(new TouchDispatcher()) {
    // mainLoop does not update the actions itself: they advance through this hook, when the
    // scheduler is updated.
    scheduler_->setFrameHook([this](float dt) { actionManager_->update(dt); });
}

Director::~Director() {
    delete touchDispatcher_;
    delete actionManager_;
    delete scheduler_;
}

// The scene exits while the director still exists, since its callbacks may ask for it. The first
// drain frees what the scene let go before the caches are emptied, and the second frees what
// emptying them released. gDirector is cleared after the delete, so a getInstance() call during
// teardown does not create a second director.
void Director::purge() {
    if (!gDirector) return;
    Director* d = gDirector;
    d->attachedField_ = nullptr;
    d->touchDispatcher_->cancelAll();
    if (d->runningScene_) {
        d->runningScene_->onExit();
        d->runningScene_->cleanup();
    }
    d->runningScene_ = nullptr;
    d->nextScene_ = nullptr;
    AutoreleasePool::instance().drain();
    AnimationCache::getInstance()->removeAll();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    TextureCache::getInstance()->removeAllTextures();
    Audio::getInstance()->reset();
    AutoreleasePool::instance().drain();
    delete d;
    gDirector = nullptr;
}

Director* Director::existing() {
    return gDirector;
}

void Director::setBackend(Backend* backend) {
    backend_ = backend;
    // The current size counts as already fitted, so the listener runs for later changes and not
    // for this first size.
    fittedFrame_ = getFrameSize();
}

Size Director::getFrameSize() const {
    return backend_ ? backend_->frameSize() : designSize_;
}

float Director::getPixelRatio() const {
    const float ratio = backend_ ? backend_->pixelRatio() : 1;
    return ratio > 0 ? ratio : 1;
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    designSize_ = Size(width, height);
    policy_ = policy;
    fittedFrame_ = getFrameSize();
}

void Director::frameSizeChanged() {
    const Size frame = getFrameSize();
    if (frame == fittedFrame_) return;
    // Stored before the listener runs, so a call back into this function from the listener finds
    // nothing changed.
    fittedFrame_ = frame;
    if (frameSizeListener_) frameSizeListener_();
}

// NoBorder takes the larger ratio and fills the frame, ShowAll the smaller one so that the whole
// design fits; ExactFit is scaled as NoBorder is. With a 1136 x 720 design in a 2272 x 1080 frame
// the ratios are 2 and 1.5: NoBorder gives 2, ShowAll 1.5. The result is above zero, because
// callers divide by it.
float Director::getContentScale() const {
    Size frame = getFrameSize();
    if (designSize_.width <= 0 || designSize_.height <= 0) return 1;
    float sx = frame.width / designSize_.width, sy = frame.height / designSize_.height;
    float s = policy_ == ResolutionPolicy::ShowAll ? std::min(sx, sy) : std::max(sx, sy);
    return s > 0 ? s : 1;
}

Size Director::getVisibleSize() const {
    if (policy_ != ResolutionPolicy::NoBorder) return designSize_;
    Size frame = getFrameSize();
    float s = getContentScale();
    // In the 2272 x 1080 example the scale is 2, so 1136 x 540 points are visible and the visible
    // origin is (0, 90).
    return Size(std::min(designSize_.width, frame.width / s), std::min(designSize_.height, frame.height / s));
}

Vec2 Director::getVisibleOrigin() const {
    Size visible = getVisibleSize();
    return Vec2((designSize_.width - visible.width) / 2, (designSize_.height - visible.height) / 2);
}

Vec2 Director::convertToGL(const Vec2& px) const {
    Size frame = getFrameSize();
    float s = getContentScale();
    // The offset centres the design area in the frame. In the same example it is (0, 90), so the
    // top-left pixel (0, 0) becomes the point (0, 630).
    float ox = (designSize_.width - frame.width / s) / 2, oy = (designSize_.height - frame.height / s) / 2;
    return Vec2(px.x / s + ox, (frame.height - px.y) / s + oy);
}

// Exact inverse of convertToGL. The scale and offset must stay the same here, there and in
// drawScene.
Vec2 Director::convertToFrame(const Vec2& p) const {
    Size frame = getFrameSize();
    float s = getContentScale();
    float ox = (designSize_.width - frame.width / s) / 2, oy = (designSize_.height - frame.height / s) / 2;
    return Vec2((p.x - ox) * s, frame.height - (p.y - oy) * s);
}

void Director::runWithScene(Scene* scene) {
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
    // A null scene is ignored and leaves a waiting one in place. A second call before the swap
    // replaces the first scene, which then never enters.
    if (scene) nextScene_ = scene;
}

void Director::announce(const std::string& text) {
    constexpr size_t kKept = 32;
    if (announcements_.size() == kKept) announcements_.erase(announcements_.begin());
    announcements_.push_back(text);
    ++announcedCount_;
    if (backend_) backend_->announce(text);
}

void Director::announceAfter(const std::string& text, double seconds) {
    // A new text overwrites the waiting one and restarts the delay. With 0 seconds it is said at
    // mainLoop's next check.
    pendingSaid_ = text;
    pendingIn_ = seconds;
}

void Director::announceScene() {
    // Reset before the early return, so mainLoop tries this once per scene even without a backend.
    sceneAge_ = -1;
    if (!runningScene_ || !backend_) return;
    struct Said {
        Vec2 at;
        std::string text;
    };
    std::vector<Said> texts;
    std::function<void(Node*)> collect = [&](Node* node) {
        // A hidden node hides its whole subtree, so its children are not visited.
        if (!node->isVisible()) return;
        if (auto* label = dynamic_cast<Label*>(node))
            if (!label->getString().empty() && label->getString() != " " && Driver::isOnScreen(label))
                texts.push_back({label->convertToWorldSpace(Vec2(0, 0)), label->getString()});
        for (Node* child : node->getChildren()) collect(child);
    };
    collect(runningScene_.get());
    // Reading order: rows from the top (12 points make a row), then left to right.
    std::stable_sort(texts.begin(), texts.end(), [](const Said& a, const Said& b) {
        // Fixed bands keep the order consistent, as the sort requires; a "closer than 12 points"
        // test would not. Heights 700 and 697 both give -58 and share a row, while 690 gives -57
        // and comes later.
        const int ra = static_cast<int>(-a.at.y / 12), rb = static_cast<int>(-b.at.y / 12);
        return ra != rb ? ra < rb : a.at.x < b.at.x;
    });
    constexpr size_t kMostTexts = 8;
    std::string said;
    for (size_t i = 0; i < texts.size() && i < kMostTexts; ++i) {
        std::string t = texts[i].text;
        for (char& c : t)
            if (c == '\n') c = ' ';
        said += (said.empty() ? "" : ". ") + t;
    }
    if (!said.empty()) announce(said);
}

void Director::end() {
    ended_ = true;
}

void Director::setNextScene() {
    // The caller must have checked that a scene is waiting. nextScene_ is emptied before any
    // callback runs, so a replaceScene() made in onExit or onEnter is kept for a later swap
    // instead of being lost.
    RefPtr<Scene> next = nextScene_;
    nextScene_ = nullptr;
    touchDispatcher_->cancelAll();
    setAttachedTextField(nullptr);
    if (runningScene_) {
        runningScene_->onExit();
        runningScene_->cleanup();
    }
    runningScene_ = next;
    sceneAge_ = 0;
    // A delayed text belongs to the scene that asked for it and is dropped with it.
    pendingIn_ = -1;
    next->onEnter();
    next->onEnterTransitionDidFinish();
}

void Director::drawScene() {
    if (!backend_) return;
    // The scene's quads are listed first (labels may render their text on the way),
    // then drawn only when they differ from the frame last drawn.
    draws_.clear();
    const Size frame = getFrameSize();
    if (runningScene_) {
        RenderContext ctx;
        ctx.backend = backend_;
        ctx.commands = &draws_;
        float s = getContentScale();
        float ox = (designSize_.width - frame.width / s) / 2,
              oy = (designSize_.height - frame.height / s) / 2;
        // (x, y) -> ((x - ox) s, H - (y - oy) s)
        ctx.designToFrame = AffineTransform::make(s, 0, 0, -s, -ox * s, frame.height + oy * s);
        runningScene_->visit(ctx, AffineTransform::identity(), 255, Color3B::white());
    }
    // Read after the visit, because labels may make textures during it.
    const unsigned long textures = Texture2D::generation();
    if (backend_->picturesPending()) {
        needsRedraw_ = true;  // drawn once they are in
        return;
    }
    // Skipping needs a backend that still holds the last picture. One difference in quads, size,
    // clear colour or texture generation is enough to draw.
    if (!needsRedraw_ && backend_->keepsLastFrame() && draws_ == lastDraws_ && frame == lastDrawnSize_ &&
        clearColor_ == lastClear_ && textures == lastTextureGeneration_)
        return;
    backend_->beginFrame(clearColor_);
    for (const DrawCommand& c : draws_) backend_->drawTexture(c.texture, c.source, c.corners, c.color);
    backend_->endFrame();
    ++drawnFrames_;
    needsRedraw_ = false;
    // Swapping avoids copying the list; the old one left in draws_ is cleared by the next
    // drawScene.
    lastDraws_.swap(draws_);
    lastDrawnSize_ = frame;
    lastClear_ = clearColor_;
    lastTextureGeneration_ = textures;
}

bool Director::mainLoop(float dt) {
    if (ended_) return false;
    // While paused the host is still told to go on, but no time passes and no scene is swapped.
    if (!animating_) return true;
    ++frames_;
    totalTime_ += dt;
    frameSizeChanged();
    if (nextScene_) setNextScene();
    scheduler_->update(dt);
    // A scene given during the update starts at once if none is running, so this frame already
    // shows it. Otherwise it waits for the next frame.
    if (nextScene_ && !runningScene_) setNextScene();
    drawScene();
    // The swap sets the age to 0 and the same frame adds its dt: with frames of 0.25 s the texts
    // are said in the fourth.
    if (sceneAge_ >= 0 && (sceneAge_ += dt) >= 1.0) announceScene();
    if (pendingIn_ >= 0 && (pendingIn_ -= dt) <= 0) {
        pendingIn_ = -1;
        announce(pendingSaid_);
    }
    AutoreleasePool::instance().drain();
    return !ended_;
}

void Director::handleTouchBegan(int id, float x, float y, TouchKind kind) {
    touchDispatcher_->touchBegan(id, convertToGL({x, y}), kind);
}
void Director::handleTouchMoved(int id, float x, float y) {
    touchDispatcher_->touchMoved(id, convertToGL({x, y}));
}
void Director::handleTouchEnded(int id, float x, float y) {
    touchDispatcher_->touchEnded(id, convertToGL({x, y}));
}
void Director::handleTouchCancelled(int id, float x, float y) {
    touchDispatcher_->touchCancelled(id, convertToGL({x, y}));
}
void Director::handleBackKey() {
    touchDispatcher_->backKey();
}
void Director::handleScroll(float notches) {
    touchDispatcher_->scroll(notches);
}

void Director::handleKeyDown(const KeyEvent& event) {
    // Escape is handled before the attached field, so back works while typing. Holding it down
    // counts once.
    if (event.code == KeyCode::Escape) {
        if (!event.repeat) handleBackKey();
        return;
    }
    if (attachedField_) {
        if (event.code == KeyCode::BackSpace)
            attachedField_->deleteBackward();
        else if (event.code == KeyCode::Return && !event.repeat)
            attachedField_->insertText("\n");
        // The field swallows the other keys too; the characters they write arrive through
        // handleTextInput.
        return;
    }
    if (touchDispatcher_->keyPressed(event)) return;
    if (keyboardFallback_) keyboardFallback_->keyPressed(event);
}

void Director::handleTextInput(const std::string& utf8) {
    if (attachedField_) {
        attachedField_->insertText(utf8);
        return;
    }
    if (utf8.empty() || touchDispatcher_->textTyped(utf8)) return;
    if (keyboardFallback_) keyboardFallback_->textTyped(utf8);
}

void Director::handleDeleteBackward() {
    KeyEvent key;
    key.code = KeyCode::BackSpace;
    handleKeyDown(key);
}

void Director::handleReturnKey() {
    KeyEvent key;
    key.code = KeyCode::Return;
    handleKeyDown(key);
}

void Director::setAttachedTextField(TextField* field) {
    // Setting the same field again does not reach the backend.
    if (attachedField_ == field) return;
    attachedField_ = field;
    if (backend_) backend_->setTextInputActive(field != nullptr);
}

}  // namespace engine
