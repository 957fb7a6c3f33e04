/*
 * Builds number tiles in two forms, one that only displays and one with a button, and switches
 * them between free and used. The button pointer tells the forms apart afterwards and is tested
 * before use, while label is used untested, so an init method must have run before setUsed or
 * setUnused.
 */
#include "numbers/NumberElement.h"

#include <string>

#include "core/Button.h"
#include "core/Layout.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

namespace {

constexpr const char* kPlateFrame = "ct_chiffres_plaque.png";
constexpr const char* kTileButton = "bt_chiffres_select";
constexpr uint8_t kUsedOpacity = 120;

engine::Label* valueLabel(int value) {
    engine::Label* label =
        engine::Label::create(std::to_string(value), layout::kFont, NumberElement::kFontSize);
    label->setColor(NumberElement::kTextColor);
    return label;
}

// Runs one of the init methods on a new element and deletes it if that returns false, so callers
// then get null. A successful element is autoreleased: it has to be added to a parent or retained
// to stay alive.
template <class Init>
NumberElement* makeElement(Init init) {
    auto* element = new NumberElement();
    if (!init(element)) {
        delete element;
        return nullptr;
    }
    element->autorelease();
    return element;
}

}  // namespace

NumberElement* NumberElement::NumberWithValue(int value, const engine::Vec2& position) {
    return makeElement([&](NumberElement* e) { return e->initNumberWithValue(value, position); });
}

bool NumberElement::initNumberWithValue(int value_, const engine::Vec2& position) {
    value = value_;
    engine::Sprite* plate = engine::Sprite::createWithSpriteFrameName(kPlateFrame);
    // The label is a child of this sprite, so this relies on opacity not passing down to children.
    plate->setOpacity(0);  // only the number shows
    addChild(plate);
    label = valueLabel(value);
    // Half of the 112 x 68 picture, since positions here count from the plate's corner.
    label->setPosition(kLabelInPlate);
    plate->addChild(label);
    setPosition(position);
    return true;
}

NumberElement* NumberElement::NumberElementWithValue(engine::Ref* target, engine::SEL_MenuHandler callback,
                                                     int value, const engine::Vec2& position, bool flag) {
    return makeElement([&](NumberElement* e) {
        return e->initNumberElementWithValue(target, callback, value, position, flag);
    });
}

bool NumberElement::initNumberElementWithValue(engine::Ref* target, engine::SEL_MenuHandler callback,
                                               int value_, const engine::Vec2& position, bool /*flag*/) {
    value = value_;
    button = Button::buttonWithSpriteFrame(kTileButton, target, callback, true, position);
    addChild(button);
    label = valueLabel(value);
    label->setPosition(0, 0);  // the button's picture is centred on its origin
    // Order 1 keeps the number drawn above the button's picture.
    button->addChild(label, 1);
    return true;
}

void NumberElement::setIsEnabled(bool enabled) {
    if (button) button->setIsEnabled(enabled);
}

void NumberElement::setIsVisible(bool visible) {
    setVisible(visible);
}

void NumberElement::setUsed() {
    // Label and button picture are faded separately, because the label does not follow its
    // parent's opacity.
    label->setOpacity(kUsedOpacity);
    if (button) {
        button->setIsEnabled(false);
        button->getButtonItem()->setOpacity(kUsedOpacity);
    }
}

void NumberElement::setUnused() {
    label->setOpacity(255);
    if (button) {
        // Enables the button whatever its earlier state, so a tile disabled through setIsEnabled
        // becomes pressable again too.
        button->setIsEnabled(true);
        button->getButtonItem()->setOpacity(255);
    }
}

std::string NumberElement::describe() const {
    return std::string(button ? "NumberElement tile " : "NumberElement plate ") + std::to_string(value);
}
