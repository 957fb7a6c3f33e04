#pragma once
// The keyboard focus over a screen's buttons, for a player without a mouse or
// a touch screen: Tab and the arrows (Right, Down forward; Shift+Tab, Left,
// Up back) move it round the buttons of the running screen that take taps
// now, in reading order (top to bottom, then left to right); Enter presses the
// button it is on. The focused button is drawn a little larger. A new screen
// starts without focus, so Enter there keeps its shortcut (KeyShortcuts)
// until the player moves the focus. One ring serves every screen; whoever
// needs to know what has the focus (a screen reader) asks focused().
#include <vector>

#include "engine/Keyboard.h"

class Button;
namespace engine {
class Node;
}

class FocusRing {
  public:
    static FocusRing& shared();

    // Tab, Shift+Tab, the arrows, and Enter while a button has the focus;
    // false for any other key (it goes on to the shortcuts).
    bool keyPressed(const engine::KeyEvent& event);
    // The button with the focus on the running screen, or null.
    Button* focused();
    // The buttons the focus goes round, in its order.
    static std::vector<Button*> ring();

    static constexpr float kFocusScale = 1.12f;

  private:
    void moveTo(Button* button);
    Button* focused_ = nullptr;
    engine::Node* scene_ = nullptr;  // the screen the focus was given on
    float scaleBefore_ = 1;
};
