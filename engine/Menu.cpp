/*
 * Turns touches into calls on menu items. A Menu follows one touch at a time: touchBegan() claims
 * it if itemForTouch() finds an item, touchMoved() shifts the selection as the finger slides, and
 * touchEnded() activates the item still selected. MenuItemSprite shows its state by making one of
 * its child images visible. The menus in a running scene are also listed together, so that one
 * menu's enlarged touch boxes give way to another's items.
 */
#include "engine/Menu.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/Sprite.h"

namespace engine {

bool MenuItem::initWithTarget(Ref* target, SEL_MenuHandler selector) {
    anchorPoint_ = Vec2(0.5f, 0.5f);
    target_ = target;
    selector_ = selector;
    return true;
}

void MenuItem::activate() {
    if (!enabled_) return;
    retain();  // the callback may replace the scene that holds this item
    // The selector and the callback are independent: when both are set both run, the selector
    // first.
    if (target_ && selector_) (target_->*selector_)(this);
    if (callback_) {
        // A copy is called, since the callback may set another one on this item and so destroy the
        // function while it runs.
        auto callback = callback_;
        callback(this);
    }
    release();
}

// ---- MenuItemSprite ----

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Ref* target,
                                       SEL_MenuHandler selector) {
    MenuItemSprite* item = new MenuItemSprite();
    item->initWithNormalSprite(normal, selected, disabled, target, selector);
    item->autorelease();
    return item;
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Ref* target,
                                          SEL_MenuHandler selector) {
    initWithTarget(target, selector);
    // The images are children, so a fade or tint set on the item reaches them only through these
    // flags.
    cascadeOpacity_ = true;
    cascadeColor_ = true;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

enum { kNormalTag = 0x1, kSelectedTag = 0x2, kDisabledTag = 0x3 };

// Puts `image` in one of the three slots, which point to children of the item. The early return
// matters: removing and adding the same node again could destroy it in between. A null image just
// empties the slot.
void MenuItemSprite::replaceImage(Node*& slot, Node* image, int tag) {
    if (slot == image) return;
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        addChild(image, 0, tag);
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(0, 0);
    }
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image, kNormalTag);
    // The normal image alone sets the item's size, and with it the touch box; the other two don't
    // change it. A null image leaves the former size.
    if (image) setContentSize(image->getContentSize());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selectedImage_, image, kSelectedTag);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabled_, image, kDisabledTag);
    updateImagesVisibility();
}

Node* MenuItemSprite::getShownImage() const {
    // A disabled item without a disabled image falls through to the normal one, even while
    // selected. The result is null if that is missing too.
    if (!enabled_ && disabled_) return disabled_;
    if (enabled_ && selected_ && selectedImage_) return selectedImage_;
    return normal_;
}

void MenuItemSprite::updateImagesVisibility() {
    Node* shown = getShownImage();
    for (Node* n : {normal_, selectedImage_, disabled_})
        if (n) n->setVisible(n == shown);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    // The state must change before the visibility update, which reads it through getShownImage().
    // selected() and unselected() keep the same order.
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

std::string MenuItemSprite::describe() const {
    Node* shown = getShownImage();
    return "MenuItemSprite " + (shown ? shown->describe() : std::string("(empty)"));
}

// ---- Menu ----

Menu* Menu::create() {
    return createWithArray({});
}

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    return createWithArray(items);
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    Menu* menu = new Menu();
    menu->initWithArray(items);
    menu->autorelease();
    return menu;
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    Layer::init();
    cascadeOpacity_ = true;
    setTouchPriority(kHandlerPriority);
    setTouchEnabled(true);
    int z = 0;
    // Later items get a higher z, so they are drawn on top and are tried first by itemForTouch().
    // A null item is dropped by addChild().
    for (MenuItem* item : items) addChild(item, z++, item ? item->getTag() : -1);
    return true;
}

void Menu::addChild(Node* child, int zOrder, int tag) {
    if (!dynamic_cast<MenuItem*>(child)) return;  // a menu holds only items
    Layer::addChild(child, zOrder, tag);
}

Rect MenuItem::worldTouchBox() const {
    const Rect local = touchBoxOf(this, Rect(0, 0, getContentSize().width, getContentSize().height));
    const AffineTransform t = nodeToWorldTransform();
    const Vec2 a = t.apply(local.origin), b = t.apply(Vec2(local.maxX(), local.maxY()));
    // A negative scale swaps the mapped corners, hence min and fabs: corners at x 50 and 10 give
    // left 10 and width 40.
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

namespace {

// The menus on screen, for a fingertip's box: it never takes a touch that lands
// on another menu's item.
std::vector<Menu*>& menusOnScreen() {
    // The pointers are not retained, so a menu must take itself out, in onExit() and in its
    // destructor.
    static std::vector<Menu*> menus;
    return menus;
}

bool onItemItself(MenuItem* item, Touch* touch) {
    if (!item || !item->isVisible() || !item->isEnabled()) return false;
    const Vec2 local = item->convertTouchToNodeSpace(touch);
    return Rect(0, 0, item->getContentSize().width, item->getContentSize().height).containsPoint(local);
}

// A menu counts as shown only if it and all its ancestors are visible, as in touchBegan().
bool shownAndEnabled(Menu* menu) {
    if (!menu->isEnabled()) return false;
    for (Node* n = menu; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

}  // namespace

Menu::~Menu() {
    auto& menus = menusOnScreen();
    menus.erase(std::remove(menus.begin(), menus.end(), this), menus.end());
}

void Menu::onEnter() {
    Layer::onEnter();
    menusOnScreen().push_back(this);
}

MenuItem* Menu::itemForTouch(Touch* touch) {
    // An item's own box first; then, on a small screen, the box a fingertip
    // needs around a small item, unless the touch lands on an item of another menu.
    const auto& kids = getChildren();
    // Two passes, so that a touch inside one item's own box is not taken by the enlarged box of a
    // small neighbour. The second is skipped when no least touch size is set.
    for (bool grown : {false, true}) {
        if (grown && minimumTouchSize() <= 0) break;
        if (grown) {
            for (Menu* other : menusOnScreen()) {
                if (other == this || !shownAndEnabled(other)) continue;
                for (Node* n : other->getChildren())
                    if (onItemItself(dynamic_cast<MenuItem*>(n), touch)) return nullptr;
            }
        }
        // Backwards through the drawing order, so the topmost of overlapping items wins.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            auto* item = dynamic_cast<MenuItem*>(*it);
            if (!item || !item->isVisible() || !item->isEnabled()) continue;
            const Vec2 local = item->convertTouchToNodeSpace(touch);
            const Size s = item->getContentSize();
            const Rect box(0, 0, s.width, s.height);
            if ((grown ? touchBoxOf(item, box) : box).containsPoint(local)) return item;
        }
    }
    return nullptr;
}

bool Menu::touchBegan(Touch* touch) {
    // -1 means no touch is being followed. While one is, a second finger is refused.
    if (trackedTouch_ != -1 || !enabled_ || !running_) return false;
    for (Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    selectedItem_ = item;
    trackedTouch_ = touch->getID();
    item->selected();
    return true;
}

void Menu::touchMoved(Touch* touch) {
    if (touch->getID() != trackedTouch_) return;
    MenuItem* current = itemForTouch(touch);
    // `current` is null off the items. The touch stays followed, so sliding back onto an item
    // selects it again.
    if (current == selectedItem_) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = current;
    if (selectedItem_) selectedItem_->selected();
}

void Menu::touchEnded(Touch* touch) {
    if (touch->getID() != trackedTouch_) return;
    // The state is cleared before activate(), whose callback may replace the scene and so run
    // onExit() on this menu. The item is retained for its release() below, and no member of the
    // menu is used after the call, as the menu may be gone.
    trackedTouch_ = -1;
    MenuItem* item = selectedItem_;
    selectedItem_ = nullptr;
    if (item) {
        item->retain();
        item->unselected();
        item->activate();
        item->release();
    }
}

void Menu::touchCancelled(Touch* touch) {
    if (touch->getID() != trackedTouch_) return;
    trackedTouch_ = -1;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = nullptr;
}

void Menu::onExit() {
    auto& menus = menusOnScreen();
    menus.erase(std::remove(menus.begin(), menus.end(), this), menus.end());
    // Leaving the scene drops the touch without activating, so the item is not still shown
    // selected if the menu enters again.
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = nullptr;
    trackedTouch_ = -1;
    Layer::onExit();
}

}  // namespace engine
