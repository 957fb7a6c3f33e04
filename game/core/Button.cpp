#include "core/Button.h"

#include <functional>

#include "core/Singleton.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"

namespace {
constexpr const char* kPressSound = "Sounds/touch_action.m4v";
constexpr const char* kActivateSound = "Sounds/touch_down.m4v";
}  // namespace

// ---- ButtonItem ----

ButtonItem::~ButtonItem() {
    // An item destroyed in the middle of its press must not leave every other button dead.
    if (Singleton* context = Singleton::existingInstance(); context && context->getPressedButton() == this) {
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
    return true;
}

void Button::setIsEnabled(bool enabled) {
    if (buttonItem) buttonItem->setEnabled(enabled);
}

void Button::setIsVisible(bool visible) {
    setVisible(visible);
    setIsEnabled(visible);
}

void Button::setOpacity(uint8_t opacity) {
    if (menu) menu->setOpacity(opacity);
}

bool Button::takesTaps() const {
    if (!buttonItem || !menu || !isRunning() || !buttonItem->isEnabled() || !menu->isEnabled()) return false;
    for (const engine::Node* n = buttonItem; n; n = n->getParent())
        if (!n->isVisible()) return false;
    const engine::Rect box = buttonItem->worldBoundingBox();
    if (box.size.width <= 0 || box.size.height <= 0) return false;
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 o = director->getVisibleOrigin();
    const engine::Size s = director->getVisibleSize();
    return box.maxX() > o.x && box.minX() < o.x + s.width && box.maxY() > o.y && box.minY() < o.y + s.height;
}

bool Button::press() {
    if (!takesTaps()) return false;
    engine::RefPtr<ButtonItem> item(buttonItem);  // the callback may leave the screen
    item->activate();
    return true;
}

std::string Button::spokenNameKey(const std::string& baseName) {
    const std::size_t slash = baseName.rfind('/');
    std::string leaf = slash == std::string::npos ? baseName : baseName.substr(slash + 1);
    const std::size_t png = leaf.rfind(".png");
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
