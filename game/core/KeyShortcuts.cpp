/*
 * Turns Enter, O and N into presses of buttons, looked up in the running scene by the base name of
 * their picture. The focus ring sees each key before the forward buttons do. A handler answers
 * true when the ring took the key or a button's press() did, and false otherwise.
 */
#include "core/KeyShortcuts.h"

#include <functional>

#include "core/Button.h"
#include "core/FocusRing.h"
#include "engine/Audio.h"
#include "engine/Director.h"

namespace {

// Searches depth first, a node before its children, so of several matches the earliest in node
// order wins. A null node, such as a scene that is not there, gives null.
Button* firstButton(engine::Node* node, const std::function<bool(Button*)>& match) {
    if (!node) return nullptr;
    if (auto* button = dynamic_cast<Button*>(node); button && match(button)) return button;
    for (engine::Node* child : node->getChildren())
        if (Button* found = firstButton(child, match)) return found;
    return nullptr;
}

}  // namespace

void KeyShortcuts::install() {
    // The director is handed a plain pointer, so the object is a static that outlives the call.
    static KeyShortcuts shortcuts;
    engine::Director::getInstance()->setKeyboardFallback(&shortcuts);
}

void KeyShortcuts::playRefused() {
    engine::Audio::getInstance()->playEffect(kRefusedSound);
}

Button* KeyShortcuts::shownButton(std::initializer_list<const char*> pictures) {
    engine::Node* scene = engine::Director::getInstance()->getRunningScene();
    // Names are the outer loop: bt_suite is looked for only after the whole scene has shown no
    // usable bt_valider.
    for (const char* picture : pictures) {
        Button* found = firstButton(scene, [picture](Button* b) {
            return b->getButtonItem() && b->getButtonItem()->getBaseName() == picture && b->takesTaps();
        });
        if (found) return found;
    }
    return nullptr;
}

bool KeyShortcuts::keyPressed(const engine::KeyEvent& event) {
    // The focus first: Tab and the arrows move it, Enter presses what has it.
    if (FocusRing::shared().keyPressed(event)) return true;
    // Repeats are ignored, so that holding Enter down does not press one forward button after
    // another.
    if (event.code != engine::KeyCode::Return || event.repeat) return false;
    // In the order Enter looks for them.
    // Rejouer on a training round's result; the standings' next game (Chiffres or Lettres).
    Button* forward = shownButton({"GFX/COMMON/bt_valider", "GFX/COMMON/bt_suite", "GFX/COMMON/bt_play",
                                   "GFX/COMMON/bt_continue", "GFX/COMMON/bt_restart",
                                   "GFX/COMMON/bt_chiffres", "GFX/COMMON/bt_lettres"});
    return forward && forward->press();
}

bool KeyShortcuts::textTyped(const std::string& utf8) {
    const char* answer = nullptr;
    if (utf8 == "o" || utf8 == "O") answer = kYesButton;
    if (utf8 == "n" || utf8 == "N") answer = kNoButton;
    if (!answer) return false;
    Button* button = shownButton({answer});
    return button && button->press();
}

bool hasKeyboard() {
    const engine::Backend* backend = engine::Director::getInstance()->getBackend();
    return backend && backend->hasKeyboard();
}
