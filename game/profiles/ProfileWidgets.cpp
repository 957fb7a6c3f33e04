/*
 * Builds labels, avatar pictures and name fields inside a parent node, and swaps the set-length
 * buttons between one visible place and the parked position. The builders add what they make to
 * the parent and return a plain pointer, so the node tree holds the piece while the caller only
 * refers to it. The delegate methods see each edit before the field applies it: false lets the
 * field carry on by itself, true means the edit has been dealt with here.
 */
#include "profiles/ProfileWidgets.h"

#include <cstdio>

#include "core/Button.h"
#include "core/Layout.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "profiles/CreateProfileRules.h"

namespace profiles {

namespace {
constexpr float kTextWidth = 860;
}  // namespace

std::string avatarPicture(int avatar) {
    char name[64];
    // Pads to two digits: avatar 7 gives ct_avatar_07.png, avatar 12 gives ct_avatar_12.png.
    std::snprintf(name, sizeof name, "GFX/AVATARS/ct_avatar_%02d.png", avatar);
    return name;
}

engine::Label* addText(engine::Node* parent, const std::string& text, float size,
                       const engine::Color3B& colour, const engine::Vec2& at, bool boxed) {
    engine::Label* label = boxed
                               ? engine::Label::create(text, layout::kFont, size, engine::Size(kTextWidth, 0),
                                                       engine::TextHAlign::Center)
                               : engine::Label::create(text, layout::kFont, size);
    label->setColor(colour);
    label->setPosition(at);
    parent->addChild(label);
    return label;
}

engine::Sprite* showAvatar(engine::Node* parent, engine::Sprite* shown, int avatar, const engine::Vec2& at) {
    // The old sprite leaves the parent here, so the caller must replace its pointer with the
    // returned one.
    if (shown) shown->removeFromParent();
    engine::Sprite* sprite = engine::Sprite::create(avatarPicture(avatar));
    sprite->setPosition(at);
    sprite->setScale(1);
    parent->addChild(sprite);
    return sprite;
}

void showLengthButton(Button* normal, Button* medium, Button* quick, int length, const engine::Vec2& at) {
    for (Button* button : {normal, medium, quick}) layout::park(button);
    // A length other than 12, 8 or 4 leaves all three buttons parked.
    Button* shown = length == 12 ? normal : length == 8 ? medium : length == 4 ? quick : nullptr;
    if (shown) shown->setPosition(at);
}

engine::TextField* addNameField(engine::Node* parent, const std::string& placeholder, const engine::Vec2& at,
                                engine::TextFieldDelegate* delegate) {
    engine::TextField* field = engine::TextField::create(placeholder, layout::kFont, 52.5f);
    field->setTextColor(engine::Color3B::white());
    field->setColorSpaceHolder(engine::Color3B::white());
    field->setPosition(at);
    field->setDelegate(delegate);
    parent->addChild(field, 2);
    return field;
}

bool NameFieldDelegate::onTextFieldInsertText(engine::TextField* sender, const std::string& text) {
    if (!text.empty() && text[0] == '\n') return false;  // the return key closes the keyboard
    // Text accepted whole is left to the field to insert. When only part fits, that part is
    // appended here and true keeps the field from adding the full text too; when nothing fits, the
    // name stays as it was.
    const std::string accepted = acceptedNameInput(sender->getText(), text);
    if (accepted == text) return false;
    if (!accepted.empty()) sender->setText(sender->getText() + accepted);
    return true;
}

bool NameFieldDelegate::onTextFieldDeleteBackward(engine::TextField* sender, const std::string&) {
    // The count is taken before the deletion, so 1 means the field is about to become empty.
    if (sender->getCharCount() == 1) sender->setPlaceHolder("");
    return false;
}

}  // namespace profiles
