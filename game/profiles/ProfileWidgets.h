#pragma once
// The pieces the profile screens and the duo setup build alike: the store's
// per-slot keys, boxed or plain texts placed in a parent, the avatar shown, the
// name field with its delegate rules, and the set-length button shown.
#include <string>

#include "engine/Node.h"
#include "engine/TextField.h"

class Button;
namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace profiles {

// "GFX/AVATARS/ct_avatar_NN.png".
std::string avatarPicture(int avatar);

// Thonburi; boxed, the text breaks into centred lines 860 wide.
engine::Label* addText(engine::Node* parent, const std::string& text, float size,
                       const engine::Color3B& colour, const engine::Vec2& at, bool boxed = false);

// The avatar picture at `at` in place of the one shown (if any); returns the new one.
engine::Sprite* showAvatar(engine::Node* parent, engine::Sprite* shown, int avatar, const engine::Vec2& at);

// The button of `length` (12, 8 or 4) at `at`, the other two parked.
void showLengthButton(Button* normal, Button* medium, Button* quick, int length, const engine::Vec2& at);

// The name field: Thonburi 52.5, white text and placeholder, at `at` (z 2).
engine::TextField* addNameField(engine::Node* parent, const std::string& placeholder, const engine::Vec2& at,
                                engine::TextFieldDelegate* delegate);

// The delegate rules of a name field: what is typed follows the rules of a
// profile name (only the characters that fit go in, whole; the return key
// closes the keyboard), and deleting the last character leaves no placeholder.
class NameFieldDelegate : public engine::TextFieldDelegate {
  public:
    bool onTextFieldInsertText(engine::TextField* sender, const std::string& text) override;
    bool onTextFieldDeleteBackward(engine::TextField* sender, const std::string& deleted) override;
};

}  // namespace profiles
