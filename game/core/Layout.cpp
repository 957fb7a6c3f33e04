/*
 * Keeps screens and panels on the reference frame and builds the small nodes they share. Root
 * sprites are FrameRoot objects, so a refit can find them by type in the node tree and leave their
 * children to follow. A panel is hidden by its position alone, which makes kParkedPosition a state
 * as well as a place. The frame's origin and scale are held by Singleton and read at each use, so
 * showing a panel after a refit puts it on the new origin.
 */
#include "core/Layout.h"

#include <algorithm>
#include <cmath>

#include "core/Button.h"
#include "core/Singleton.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Driver.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

namespace layout {
namespace {

// Goes down the tree and stops at the first FrameRoot of each branch, since scaling that root
// already carries what hangs below it. A root standing off the origin keeps its offset in
// proportion: 100 points away at scale 1 becomes 50 at scale 0.5.
void refit(engine::Node* node, const engine::Vec2& oldOrigin, float oldScale) {
    if (!node) return;
    if (dynamic_cast<FrameRoot*>(node)) {
        // Roots stand on the frame's origin at its scale, or are parked: they take the
        // new values exactly, so that the screen is drawn to the pixel as if started so.
        const Singleton* context = Singleton::getInstance();
        const float scale = context->getRefOriginScale();
        // A value equal to the old scale takes the new one directly, because multiplying and
        // dividing could leave a rounding error. Other values keep their ratio: 0.5 on a frame
        // going from 1 to 0.8 becomes 0.4.
        auto follow = [&](float value) { return value == oldScale ? scale : value * scale / oldScale; };
        node->setScale(follow(node->getScaleX()), follow(node->getScaleY()));
        // The parked position must stay exact, as isParked compares with ==. The scale above is
        // still updated, so the panel has the right size when shown.
        if (isParked(node)) return;
        const engine::Vec2 p = node->getPosition();
        node->setPosition(p == oldOrigin ? context->getRefOriginPos()
                                         : context->getRefOriginPos() + (p - oldOrigin) * (scale / oldScale));
        return;  // the nodes it holds follow it
    }
    for (engine::Node* child : node->getChildren()) refit(child, oldOrigin, oldScale);
}

}  // namespace

// The frame's scale turns reference points into design points, the content scale turns those into
// device pixels, and the pixel ratio divides them into CSS pixels. With 1, 1.5 and 2 the result is
// 0.75, which phoneLayout counts as a phone.
float cssPixelsPerPoint() {
    const engine::Director* director = engine::Director::getInstance();
    return Singleton::getInstance()->getRefOriginScale() * director->getContentScale() /
           director->getPixelRatio();
}

bool phoneLayout() {
    return cssPixelsPerPoint() < 0.8f;
}

// At 0.5 CSS pixels a point the least size is 12 / 0.5 = 24 points: a 20 point text is raised to
// 24, a 30 point one stays.
float readableSize(float size) {
    return phoneLayout() ? std::max(size, kLeastTextPx / cssPixelsPerPoint()) : size;
}

engine::Sprite* createRootSprite() {
    engine::Sprite* root = engine::createAutoreleased<FrameRoot>();
    Singleton::getInstance()->updateRefSprite(root);
    return root;
}

engine::Sprite* createOverlay() {
    engine::Sprite* overlay = engine::createAutoreleased<FrameRoot>();
    fitOverlay(overlay);
    return overlay;
}

void fitOverlay(engine::Sprite* overlay) {
    overlay->setScale(Singleton::getInstance()->getRefOriginScale());
    park(overlay);
}

void refitScreens() {
    Singleton* context = Singleton::getInstance();
    // The old frame has to be read before initDeviceResolutionSettings replaces it, since refit
    // needs both.
    const engine::Vec2 oldOrigin = context->getRefOriginPos();
    const float oldScale = context->getRefOriginScale();
    context->initDeviceResolutionSettings();
    engine::Driver::setReferenceFrame(context->getRefOriginPos(), context->getRefOriginScale());
    // refit divides by the old scale, so without a positive one the new frame is set but no node
    // is moved.
    if (!(oldScale > 0)) return;
    engine::Director* director = engine::Director::getInstance();
    refit(director->getRunningScene(), oldOrigin, oldScale);
    refit(director->getNextScene(), oldOrigin, oldScale);
    // Buttons take the size a phone's screen, or a larger one, gives them.
    for (engine::Node* n : engine::Driver::findAll([](engine::Node* n) { return dynamic_cast<Button*>(n); }))
        static_cast<Button*>(n)->fitToScreen();
}

engine::Label* addLabel(engine::Node* parent, const std::string& text, float size,
                        const engine::Color3B& color, const engine::Vec2& at, int z) {
    engine::Label* label = engine::Label::create(text, kFont, readableSize(size));
    label->setColor(color);
    label->setPosition(at);
    parent->addChild(label, z);
    return label;
}

// Uses the size as given, where addLabel passes it through readableSize.
engine::Label* addCentredLabel(engine::Node* parent, const std::string& text, float size,
                               const engine::Color3B& color, const engine::Vec2& at, int z) {
    engine::Label* label =
        engine::Label::create(text, kFont, size, engine::Size(0, 0), engine::TextHAlign::Center);
    label->setColor(color);
    label->setPosition(at);
    parent->addChild(label, z);
    return label;
}

std::string gestureText(const std::string& key) {
    if (engine::Director::getInstance()->pointerInput()) {
        const LocalizedStringMap* texts = Singleton::getInstance()->getLocalizedstring();
        // The map is checked first, so a key without its "Click" variant falls through to its own
        // text.
        const std::string click = key + "Click";
        if (texts && texts->count(click)) return gLocalizedString(click);
    }
    return gLocalizedString(key);
}

// The label stays empty until showSecondsLeft sets it. Its place is in the track's own
// coordinates, 50 points past the right end at mid-height.
engine::Label* addSecondsLeft(engine::Sprite* gaugeBackground) {
    const engine::Size track = gaugeBackground->getContentSize();
    // Beside the track's right end, between it and the button on its right.
    return addLabel(gaugeBackground, "", 28, engine::Color3B::white(),
                    engine::Vec2(track.width + 50, track.height / 2));
}

int secondsLeft(float gameTime, float elapsed) {
    const float left = gameTime - elapsed;
    // The small tolerance absorbs float error in the subtraction: 29.0001 seconds left shows 29,
    // not 30, while 28.5 still rounds up to 29.
    return left <= 0 ? 0 : static_cast<int>(std::ceil(left - 1e-3f));
}

void showSecondsLeft(engine::Label* label, float gameTime, float elapsed, const engine::Color3B& colour) {
    if (!label) return;
    std::string text = gLocalizedString("TimerSecondsLeft");
    Singleton::Replace(text, "%i", std::to_string(secondsLeft(gameTime, elapsed)));
    label->setString(text);
    label->setColor(colour);
}

engine::Sprite* addSprite(engine::Node* parent, const std::string& picture, const engine::Vec2& at, int z) {
    engine::Sprite* sprite = engine::Sprite::create(picture);
    sprite->setPosition(at);
    parent->addChild(sprite, z);
    return sprite;
}

void park(engine::Node* node) {
    if (node) node->setPosition(kParkedPosition);
}

bool isParked(const engine::Node* node) {
    return node && node->getPosition() == kParkedPosition;
}

void showOverlay(engine::Node* overlay, engine::Node* mainRoot) {
    if (overlay) overlay->setPosition(Singleton::getInstance()->getRefOriginPos());
    park(mainRoot);
}

void hideOverlay(engine::Node* overlay, engine::Node* mainRoot) {
    park(overlay);
    if (mainRoot) mainRoot->setPosition(Singleton::getInstance()->getRefOriginPos());
}

// The node grows to 1.2 wherever it stands, and the move of no duration then puts it in place
// before it settles. The scales are absolute, so it ends at 1.0 whatever scale it had before.
engine::FiniteTimeAction* popInSequence(const engine::Vec2& finalPosition) {
    return engine::Sequence::create({
        engine::ScaleTo::create(0.2f, 1.2f),
        engine::MoveTo::create(0.0f, finalPosition),
        engine::ScaleTo::create(0.05f, 1.0f),
        engine::CallFunc::create([] { Singleton::getInstance()->playShowBTFX(); }),
    });
}

void popIn(engine::Node* node, const engine::Vec2& finalPosition) {
    if (!node) return;
    node->setScale(0);
    auto* button = dynamic_cast<Button*>(node);
    if (!button) {
        node->runAction(popInSequence(finalPosition));
        return;
    }
    // A button takes the room of its final place on a phone from the start.
    button->setPlaceAfterPopIn(finalPosition);
    button->fitToScreen();
    // popInEnded comes after the whole pop-in, so the button has reached its final place and scale
    // when it is called.
    node->runAction(engine::Sequence::create(
        {popInSequence(finalPosition), engine::CallFunc::create([button] { button->popInEnded(); })}));
}

}  // namespace layout
