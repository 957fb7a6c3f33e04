/*
 * Builds picture buttons and enlarges them on a phone where there is room. A Button is a node
 * holding a Menu with a single ButtonItem, which carries the pictures, the callback and the press;
 * the touch state shared in Singleton lets one item be pressed at a time. fitToScreen scales and
 * shifts the menu alone, leaving the button's own position and scale to whatever animates it. It
 * runs at creation and again on entering the screen, when the neighbours can be measured. Taps
 * made by code go through press, which first asks takesTaps.
 */
#include "core/Button.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "core/Layout.h"
#include "core/LeastSizes.h"
#include "core/Singleton.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Driver.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"

namespace {
// kPressSound plays when a press begins and kActivateSound when the callback is about to run,
// whatever the file names suggest.
constexpr const char* kPressSound = "Sounds/touch_action.m4v";
constexpr const char* kActivateSound = "Sounds/touch_down.m4v";
}  // namespace

// ---- ButtonItem ----

ButtonItem::~ButtonItem() {
    // An item destroyed in the middle of its press must not leave every other button dead.
    if (Singleton* context = Singleton::existingInstance(); context && context->getPressedButton() == this) {
        // selected refuses presses while touchStarted is not 0, so clearing the pointer alone
        // would not be enough.
        context->setPressedButton(nullptr);
        context->setTouchStarted(0);
    }
}

bool ButtonItem::initButtonItemFromImage(const std::string& name, engine::Ref* target,
                                         engine::SEL_MenuHandler callback, bool lockable) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string normal = name + "_up.png";
    std::string pressed = name + "_dw.png";
    const std::string locked = name + "_lk.png";
    // The name may be a stem or a whole file: "play" uses play_up.png when it exists, while
    // "play.png" finds no play.png_up.png and falls back to itself. The pressed picture falls back
    // to the normal one, so the normal one must be settled first.
    if (files->pictureFile(normal).empty()) normal = name;
    if (files->pictureFile(pressed).empty()) pressed = normal;

    baseName_ = name;
    isLockable = lockable;
    return initWithNormalSprite(engine::Sprite::create(normal), engine::Sprite::create(pressed),
                                lockable ? engine::Sprite::create(locked) : nullptr, target, callback);
}

bool ButtonItem::initButtonWithSpriteFrame(const std::string& name, engine::Ref* target,
                                           engine::SEL_MenuHandler callback, bool lockable) {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    const std::string normal = name + "_up.png";
    const std::string pressed = name + "_dw.png";
    const std::string locked = name + "_lk.png";

    baseName_ = name;
    isLockable = lockable;
    return initWithNormalSprite(
        engine::Sprite::createWithSpriteFrameName(normal),
        engine::Sprite::createWithSpriteFrameName(frames->hasSpriteFrame(pressed) ? pressed : normal),
        lockable ? engine::Sprite::createWithSpriteFrameName(locked) : nullptr, target, callback);
}

void ButtonItem::selected() {
    Singleton* context = Singleton::getInstance();
    if (context->getTouchStarted() != 0) return;  // another button is being pressed
    context->setTouchStarted(1);
    context->setPressedButton(this);
    setScale(1);
    engine::Audio::getInstance()->playEffect(kPressSound);
    engine::MenuItemSprite::selected();
}

void ButtonItem::unselected() {
    Singleton* context = Singleton::existingInstance();
    // An item whose press was refused can be unselected too; without this test it would end the
    // press of the other button. The context may also be gone already.
    if (!context || context->getPressedButton() != this) return;
    setScale(1);
    engine::MenuItemSprite::unselected();
    context->setTouchStarted(0);
}

void ButtonItem::activate() {
    if (!isEnabled()) return;
    engine::Audio::getInstance()->playEffect(kActivateSound);
    engine::MenuItemSprite::activate();
}

// ---- Button ----

Button* Button::buttonWithImage(const std::string& name, engine::Ref* target,
                                engine::SEL_MenuHandler callback, bool lockable,
                                const engine::Vec2& position) {
    auto* button = new Button();
    button->initButtonWithName(name, target, callback, lockable, position, false);
    // The reference taken by new is handed over here: a caller that wants to keep the button must
    // add it to a parent or retain it.
    button->autorelease();
    return button;
}

Button* Button::buttonWithSpriteFrame(const std::string& name, engine::Ref* target,
                                      engine::SEL_MenuHandler callback, bool lockable,
                                      const engine::Vec2& position) {
    auto* button = new Button();
    button->initButtonWithName(name, target, callback, lockable, position, true);
    button->autorelease();
    return button;
}

bool Button::initButtonWithName(const std::string& name, engine::Ref* target,
                                engine::SEL_MenuHandler callback, bool lockable, const engine::Vec2& position,
                                bool fromSpriteFrame) {
    auto* item = new ButtonItem();
    if (fromSpriteFrame)
        item->initButtonWithSpriteFrame(name, target, callback, lockable);
    else
        item->initButtonItemFromImage(name, target, callback, lockable);
    item->autorelease();
    buttonItem = item;

    menu = engine::Menu::create({item});
    menu->setPosition(0, 0);
    addChild(menu);
    setPosition(position);
    // The button has no parent yet, so this only leaves the menu at scale 1; onEnter does the real
    // fitting.
    fitToScreen();
    return true;
}

namespace {

// A panel: a picture at least this large; its rounded corners are at most kPanelCorner points.
constexpr engine::Size kPanelLeast{240, 160};
constexpr float kPanelCorner = 32;

bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

// The area two boxes share.
float common(const engine::Rect& a, const engine::Rect& b) {
    const float w = std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX());
    const float h = std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY());
    return w > 0 && h > 0 ? w * h : 0;
}

bool within(const engine::Node* node, const engine::Node* ancestor) {
    for (const engine::Node* n = node; n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}

// The nodes under `root` (itself aside) that `match` takes, shown ones only.
std::vector<engine::Node*> nodesUnder(const engine::Node* root,
                                      const std::function<bool(engine::Node*)>& match) {
    std::vector<engine::Node*> found;
    std::function<void(const engine::Node*)> walk = [&](const engine::Node* node) {
        for (engine::Node* child : node->getChildren()) {
            if (!child->isVisible()) continue;
            if (match(child)) found.push_back(child);
            // The search goes on below a match, so labels inside another button are found too,
            // while a hidden node keeps its whole subtree out.
            walk(child);
        }
    };
    walk(root);
    return found;
}

// A node's box in the space of `root` (the reference frame of its screen, wherever the root stands).
engine::Rect boxIn(const engine::Node* root, const engine::Node* node) {
    const engine::Size s = node->getContentSize();
    const engine::Vec2 a = root->convertToNodeSpace(node->convertToWorldSpace(engine::Vec2(0, 0)));
    const engine::Vec2 b =
        root->convertToNodeSpace(node->convertToWorldSpace(engine::Vec2(s.width, s.height)));
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

}  // namespace

engine::Vec2 Button::menuPlaceFor(const engine::Vec2& shift, float scale) const {
    // The menu scales about its anchor, a point of its own (screen-sized) box:
    // placed so that its origin, where its item stands, moves by `shift` alone.
    const engine::Vec2 anchor(menu->getAnchorPoint().x * menu->getContentSize().width,
                              menu->getAnchorPoint().y * menu->getContentSize().height);
    // With an anchor at (568, 360) and scale 1.5 the correction is (284, 180); at scale 1 it is
    // zero and the menu stands at the shift itself.
    return shift + anchor * (scale - 1);
}

engine::Rect Button::restingBoxIn(const engine::Node* root) const {
    const engine::Vec2 place = popping_ ? placeAfterPopIn_ : getPosition();
    const float scale = menu ? menu->getScaleX() : 1;
    // The position fitToScreen gave the menu holds both the shift and the anchor correction;
    // subtracting the correction for the same scale gives back the shift. The button's own scale
    // is left out, as it changes during a pop-in.
    const engine::Vec2 shift =
        menu ? menu->getPosition() - menuPlaceFor(engine::Vec2(), scale) : engine::Vec2();
    const engine::Vec2 centre = root->convertToNodeSpace(getParent()->convertToWorldSpace(place + shift));
    const engine::Size size = buttonItem->getContentSize();
    return engine::Rect(centre.x - size.width * scale / 2, centre.y - size.height * scale / 2,
                        size.width * scale, size.height * scale);
}

void Button::fitToScreen() {
    if (!menu) return;
    float wanted = 1;
    if (buttonItem && layout::phoneLayout()) {
        const float points =
            layout::pictureTextPoints(dynamic_cast<engine::Sprite*>(buttonItem->getNormalImage()));
        // A picture whose text would show at half of kLeastTextPx wants a scale of 2, capped at
        // kMostPhoneGrowth. One already large enough stays at 1, as does a picture giving 0
        // points.
        if (points > 0)
            wanted = std::clamp(layout::kLeastTextPx / (points * layout::cssPixelsPerPoint()), 1.0f,
                                kMostPhoneGrowth);
    }
    const engine::Node* root = getParent();
    while (root && !dynamic_cast<const layout::FrameRoot*>(root)) root = root->getParent();
    // Back to the natural size before measuring, so that a refit after a resize starts afresh
    // instead of growing from the last result.
    menu->setScale(1);
    menu->setPosition(menuPlaceFor(engine::Vec2(), 1));
    if (!root || !isRunning() || !buttonItem) return;
    // It grows only into room that is free, in its screen's reference frame:
    // inside the screen (moved in from an edge it would cross), clear of the
    // other buttons and of the texts of its screen.
    const Singleton* context = Singleton::getInstance();
    engine::Director* director = engine::Director::getInstance();
    // Converts to the reference frame: a visible origin at (0, 0) with the reference origin at
    // (50, 0) and scale 0.5 gives (-100, 0), so the visible area can start at negative
    // coordinates.
    const engine::Vec2 o =
        (director->getVisibleOrigin() - context->getRefOriginPos()) * (1 / context->getRefOriginScale());
    const engine::Size v(director->getVisibleSize().width / context->getRefOriginScale(),
                         director->getVisibleSize().height / context->getRefOriginScale());
    // Its box at its own size where it stands (or will, once popped in), and its centre.
    const engine::Vec2 place = popping_ ? placeAfterPopIn_ : getPosition();
    engine::Rect own = boxIn(root, buttonItem);
    const engine::Vec2 now = root->convertToNodeSpace(convertToWorldSpace(engine::Vec2(0, 0)));
    const engine::Vec2 there = getParent()->convertToWorldSpace(place);
    // Zero unless a pop-in is running; then it is the way still to go from the present place to
    // the final one.
    const engine::Vec2 moved = root->convertToNodeSpace(there) - now;
    // At scale 0 (a pop-in starting) the box is a point: take the item's own size.
    const engine::Size size = buttonItem->getContentSize();
    const engine::Vec2 centre(own.minX() + own.size.width / 2 + moved.x,
                              own.minY() + own.size.height / 2 + moved.y);
    own = engine::Rect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
    // A button that came on screen sliding in from beyond its edge keeps its
    // size (at any frame size: refitted as if the game had started at it).
    if (!fittedOnce_) {
        fittedOnce_ = true;
        slidIn_ = !engine::Rect(o.x, o.y, v.width, v.height).containsPoint(centre);
    }
    // This test comes after slidIn_ is recorded, so a first fit that needs no growth still settles
    // how later ones treat the button.
    if (wanted <= 1 || slidIn_) return;
    std::vector<engine::Rect> taken;
    for (engine::Node* n : nodesUnder(root, [this](engine::Node* n) {
             return !within(n, this) && (dynamic_cast<Button*>(n) || dynamic_cast<engine::Label*>(n));
         })) {
        bool shown = true;
        for (const engine::Node* p = n; p && p != root; p = p->getParent()) shown = shown && p->isVisible();
        if (!shown) continue;
        if (auto* label = dynamic_cast<engine::Label*>(n))
            if (label->getString().find_first_not_of(" \n") == std::string::npos || within(label, this))
                continue;
        auto* other = dynamic_cast<Button*>(n);
        if (other && !other->buttonItem) continue;
        // Another button where it will stand at the size it takes, whatever its pop-in is doing.
        const engine::Rect box = other ? other->restingBoxIn(root) : boxIn(root, n);
        if (box.size.width <= 0 || overlaps(box, own)) continue;  // already crossed: not this one's doing
        taken.push_back(box);
    }
    // The rounded corners of the panels (large pictures, not the backdrop that
    // fills the screen): it covers no more of them than at its own size.
    std::vector<engine::Rect> corners;
    for (engine::Node* n : nodesUnder(root, [this](engine::Node* n) {
             auto* sprite = dynamic_cast<engine::Sprite*>(n);
             return sprite && !within(n, this) && sprite->getTexture() && !dynamic_cast<engine::Label*>(n) &&
                    sprite->getContentSize().width >= kPanelLeast.width &&
                    sprite->getContentSize().height >= kPanelLeast.height;
         })) {
        bool inButton = false;
        for (const engine::Node* p = n; p && p != root && !inButton; p = p->getParent())
            inButton = dynamic_cast<const Button*>(p);
        const engine::Rect box = boxIn(root, n);
        // A picture covering at least nine tenths of both the visible width and height counts as
        // the backdrop; one as wide but half as high is still a panel.
        if (inButton || (box.size.width >= v.width * 0.9f && box.size.height >= v.height * 0.9f)) continue;
        const float most = std::min(kPanelCorner, std::min(box.size.width, box.size.height) / 2);
        const float r = std::min(kPanelCorner, std::min(box.size.width, box.size.height) / 2);
        // A box of 400 by 300 at the origin gives squares of 32 at x 0 and 368, y 0 and 268. On a
        // small box, r is at most half the shorter side, so the squares cannot overlap.
        for (float x : {box.minX(), box.maxX() - r})
            for (float y : {box.minY(), box.maxY() - r}) corners.emplace_back(x, y, r, r);
    }
    // Tells whether the button fits at a scale, and writes the shift that brings it inside the
    // screen even when the answer is false. With a visible area from 0 to 1136, a centre at x 1100
    // and a width of 100, scale 1 crosses the right edge by 14 and shifts by -14; scale 1.5 shifts
    // by -39.
    auto placed = [&](float scale, engine::Vec2* shift) {
        const engine::Rect box(centre.x - size.width * scale / 2, centre.y - size.height * scale / 2,
                               size.width * scale, size.height * scale);
        *shift =
            engine::Vec2(std::max(0.0f, o.x - box.minX()) - std::max(0.0f, box.maxX() - (o.x + v.width)),
                         std::max(0.0f, o.y - box.minY()) - std::max(0.0f, box.maxY() - (o.y + v.height)));
        const engine::Rect at(box.minX() + shift->x, box.minY() + shift->y, box.size.width, box.size.height);
        for (const engine::Rect& t : taken)
            if (overlaps(at, t)) return false;
        // The measure is the overlap at its own size, so a button already lying over a corner may
        // stay there; the 0.5 absorbs rounding in the areas.
        for (const engine::Rect& c : corners)
            if (common(at, c) > common(own, c) + 0.5f) return false;
        return true;
    };
    // The wanted scale is tried first; failing that, twelve halvings narrow the interval, which
    // from 1 to 2 leaves about 0.0002. low is either 1 or a scale that placed accepted, and shift
    // changes together with it, so the two match. A refused attempt writes only to tried.
    float low = 1, high = wanted;
    engine::Vec2 shift, tried;
    if (placed(high, &tried)) {
        low = high, shift = tried;
    } else {
        // The answer is ignored: scale 1 is the floor whatever surrounds the button, and only its
        // shift is wanted.
        placed(1, &shift);
        for (int i = 0; i < 12; ++i) {
            const float mid = (low + high) / 2;
            if (placed(mid, &tried))
                low = mid, shift = tried;
            else
                high = mid;
        }
    }
    menu->setScale(low);
    // The shift, from the reference frame into the button's own space (its own scale aside).
    const engine::Vec2 from = getParent()->convertToNodeSpace(root->convertToWorldSpace(centre - moved));
    const engine::Vec2 to =
        getParent()->convertToNodeSpace(root->convertToWorldSpace(centre - moved + shift));
    menu->setPosition(menuPlaceFor(to - from, low));
}

void Button::onEnter() {
    engine::Node::onEnter();
    // The node is now running and has its ancestors, which fitToScreen requires before it will
    // measure.
    fitToScreen();
}

void Button::setIsEnabled(bool enabled) {
    if (buttonItem) buttonItem->setEnabled(enabled);
}

void Button::setIsVisible(bool visible) {
    setVisible(visible);
    // Showing a button also enables it, so one that must stay disabled needs setIsEnabled(false)
    // after this call.
    setIsEnabled(visible);
}

void Button::setOpacity(uint8_t opacity) {
    // The value goes to the menu only; labels added straight to the button are not told of it.
    if (menu) menu->setOpacity(opacity);
}

bool Button::takesTaps() const {
    if (!buttonItem || !menu || !isRunning() || !buttonItem->isEnabled() || !menu->isEnabled()) return false;
    for (const engine::Node* n = buttonItem; n; n = n->getParent())
        if (!n->isVisible()) return false;
    const engine::Rect box = buttonItem->worldBoundingBox();
    // An item at scale 0, as when a pop-in starts, has no area to tap.
    if (box.size.width <= 0 || box.size.height <= 0) return false;
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 o = director->getVisibleOrigin();
    const engine::Size s = director->getVisibleSize();
    // A part on screen is enough; a button only touching the edge from outside is refused.
    return box.maxX() > o.x && box.minX() < o.x + s.width && box.maxY() > o.y && box.minY() < o.y + s.height;
}

bool Button::press() {
    if (!takesTaps()) return false;
    engine::RefPtr<ButtonItem> item(buttonItem);  // the callback may leave the screen
    // Goes straight to activate without selected, so the shared touch state is neither tested nor
    // changed here.
    item->activate();
    return true;
}

std::string Button::spokenNameKey(const std::string& baseName) {
    const std::size_t slash = baseName.rfind('/');
    std::string leaf = slash == std::string::npos ? baseName : baseName.substr(slash + 1);
    const std::size_t png = leaf.rfind(".png");
    // The extension is dropped only at the very end of the name: "Menu/play.png" gives
    // SpeakButton_play.
    if (png != std::string::npos && png + 4 == leaf.size()) leaf.resize(png);
    return "SpeakButton_" + leaf;
}

std::string Button::spokenName() const {
    if (!spokenName_.empty()) return spokenName_;
    std::string said;
    const auto say = [&said](const std::string& text) {
        if (text.empty() || text == " ") return;
        std::string t = text;
        for (char& c : t)
            if (c == '\n') c = ' ';
        said += (said.empty() ? "" : " ") + t;
    };
    if (buttonItem) {
        const LocalizedStringMap* texts = Singleton::getInstance()->getLocalizedstring();
        const std::string key = spokenNameKey(buttonItem->getBaseName());
        if (texts) {
            const auto found = texts->find(key);
            if (found != texts->end()) say(found->second);
        }
    }
    // The labels follow the translated name: "Play" with a label reading "Level", a line break and
    // "3" is said as "Play Level 3". A hidden node silences its whole subtree.
    std::function<void(const engine::Node*)> labels = [&](const engine::Node* node) {
        if (!node->isVisible()) return;
        if (const auto* label = dynamic_cast<const engine::Label*>(node)) say(label->getString());
        for (const engine::Node* child : node->getChildren()) labels(child);
    };
    for (const engine::Node* child : getChildren()) labels(child);
    return said;
}

std::string Button::describe() const {
    return buttonItem ? "Button " + buttonItem->getBaseName() : "Button";
}
