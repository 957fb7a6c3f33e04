/*
 * Carries a tile through one touch: touchBegan accepts it and notes where tile and touch stood,
 * touchMoved shifts the tile, and touchEnded lets go. The static heldTile_ is shared between tiles
 * and must be cleared when its holder is let go, leaves the stage or is destroyed, or later
 * touches would be refused. positionAfterMove changes nothing, so other code can ask where a move
 * will put the tile before the tile has taken it.
 */
#include "letters/LetterElement.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Action.h"
#include "engine/Director.h"

namespace {
constexpr int kPulseTag = 7301;
}

LetterElement* LetterElement::heldTile_ = nullptr;

LetterElement* LetterElement::LetterElementWithChar(char letter) {
    auto* tile = new LetterElement();
    tile->initWithChar(letter);
    tile->autorelease();
    return tile;
}

bool LetterElement::initWithChar(char c) {
    init();
    initWithFile(std::string("GFX/LETTRES/ct_letter_") + c + ".png");
    letter = c;
    isUsed = false;
    ready = true;
    isActive = false;
    return true;
}

LetterElement::~LetterElement() {
    if (heldTile_ == this) heldTile_ = nullptr;
    // After onExit this returns at once, because registered_ is already false.
    unregisterTouches();
}

engine::Rect LetterElement::rect() const {
    const engine::Size& s = getContentSize();
    return engine::Rect(-s.width / 2, -s.height / 2, s.width, s.height);
}

bool LetterElement::containsTouchLocation(const engine::Touch* touch) const {
    // Node space has its origin at the picture's bottom-left corner; the
    // rectangle is taken relative to the anchor point.
    engine::Vec2 p = convertTouchToNodeSpace(touch);
    const engine::Size& s = getContentSize();
    // With a width of 100 and an anchor of 0.5, a touch at x = 70 becomes 20, inside the centred
    // range of -50 to 50.
    p.x -= s.width * getAnchorPoint().x;
    p.y -= s.height * getAnchorPoint().y;
    return engine::touchBoxOf(this, rect()).containsPoint(p);
}

engine::Rect LetterElement::worldTouchBox() const {
    // The centred rectangle back in node space (origin at the picture's bottom-left).
    const engine::Size& s = getContentSize();
    engine::Rect box = engine::touchBoxOf(this, rect());
    box.origin = box.origin + engine::Vec2(s.width * getAnchorPoint().x, s.height * getAnchorPoint().y);
    const engine::AffineTransform t = nodeToWorldTransform();
    const engine::Vec2 a = t.apply(box.origin), b = t.apply(engine::Vec2(box.maxX(), box.maxY()));
    // Taking the minimum and the absolute difference keeps the size positive even if the transform
    // swaps the two corners.
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

void LetterElement::onEnter() {
    engine::Sprite::onEnter();
    if (!registered_) {
        engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority,
                                                                                   true);
        registered_ = true;
    }
}

void LetterElement::onExit() {
    if (heldTile_ == this) heldTile_ = nullptr;
    unregisterTouches();
    engine::Sprite::onExit();
}

void LetterElement::unregisterTouches() {
    if (!registered_) return;
    registered_ = false;
    if (engine::Director* director = engine::Director::existing())
        director->getTouchDispatcher()->removeDelegate(this);
}

bool LetterElement::touchBegan(engine::Touch* touch) {
    if (!isActive || !ready || heldTile_ || !containsTouchLocation(touch)) return false;
    heldTile_ = this;
    auto* pulse = engine::RepeatForever::create(engine::Sequence::create({
        engine::ScaleTo::create(1.0f, 1.1f),
        engine::ScaleTo::create(1.0f, 1.0f),
    }));
    pulse->setTag(kPulseTag);
    runAction(pulse);
    // The tile's own place and the touch's place are kept apart, since a tile is rarely touched at
    // its exact centre.
    startMovePos = getPosition();
    touchStart_ = inParentSpace(touch->getLocation());
    ready = false;
    followed = false;
    return true;
}

float LetterElement::raiseFor(const engine::Touch* touch) {
    return touch->isMouse() ? 0 : kRaise;
}

engine::Vec2 LetterElement::inParentSpace(engine::Vec2 design) const {
    // The space the tile is placed in (the round's reference frame).
    return getParent() ? getParent()->convertToNodeSpace(design) : design;
}

engine::Vec2 LetterElement::carriedPosition(const engine::Touch* touch) const {
    const engine::Vec2 p = inParentSpace(touch->getLocation());
    return engine::Vec2(p.x, p.y + raiseFor(touch));
}

engine::Vec2 LetterElement::positionAfterMove(const engine::Touch* touch) const {
    // Measured from where the touch came down, wherever on the tile that was:
    // a touch that stays there is a tap, however far from the centre it landed.
    const engine::Vec2 p = inParentSpace(touch->getLocation());
    const float dx = p.x - touchStart_.x, dy = p.y - touchStart_.y;
    // A travel of (6, 8) is exactly 10 and leaves the tile in place; (8, 8) is about 11.3 and
    // carries it. Once followed is set the distance no longer counts, so coming back near the
    // start doesn't turn a drag into a tap.
    if (followed || std::sqrt(dx * dx + dy * dy) > kFollowDistance) return carriedPosition(touch);
    return getPosition();
}

void LetterElement::touchMoved(engine::Touch* touch) {
    const engine::Vec2 at = positionAfterMove(touch);
    if (at == getPosition()) return;
    // Set only when the tile really changes place, which is what lets hasFollowed tell a drag from
    // a tap.
    followed = true;
    setPosition(at);
}

void LetterElement::touchEnded(engine::Touch* /*touch*/) {
    if (heldTile_ == this) heldTile_ = nullptr;
    ready = true;
    stopAllActions();
    // The pulse may be stopped anywhere between 1.0 and 1.1, so the scale is put back by hand.
    setScale(1);
}
