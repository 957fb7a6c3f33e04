#pragma once
// The keys every screen shares, asked after the screen's own keys: the
// keyboard focus (FocusRing: Tab and the arrows move it, Enter presses the
// button that has it), then Enter
// presses the screen's forward button (Valider, Suite, Jouer, Continuer, then
// Rejouer, Chiffres, Lettres) when one is shown and takes taps; in a question "O" answers Oui and "N" Non.
// Escape is the back key (the engine's). Each key does what a tap on the
// button does, and nothing where the tap would do nothing.
#include <initializer_list>
#include <string>

#include "engine/Keyboard.h"

class Button;

class KeyShortcuts : public engine::KeyboardDelegate {
  public:
    // The sound of a key that does nothing where it should do something (a
    // letter with no free tile); a refused tap makes none.
    static constexpr const char* kRefusedSound = "Sounds/key_refused.m4v";
    static void playRefused();

    static constexpr const char* kYesButton = "GFX/COMMON/bt_oui";
    static constexpr const char* kNoButton = "GFX/COMMON/bt_non";

    // Makes them the director's keyboard fallback (the start sequence).
    static void install();

    bool keyPressed(const engine::KeyEvent& event) override;
    bool textTyped(const std::string& utf8) override;

    // A button of the running screen, named by its picture, that takes taps
    // now; of the names the first with such a button, then the first in the
    // screen's node order. Null when none.
    static Button* shownButton(std::initializer_list<const char*> pictures);
};

// Whether the player has a keyboard (the backend says so): the help then names the keys.
bool hasKeyboard();
