#pragma once
// The keyboard focus over a screen's buttons, for a player without a mouse or
// a touch screen: Tab and the arrows (Right, Down forward; Shift+Tab, Left,
// Up back) move it round the buttons of the running screen that take taps
// now, in reading order (top to bottom, then left to right); Enter presses the
// button it is on. The focused button is drawn a little larger. A new screen
// starts without focus, so Enter there keeps its shortcut (KeyShortcuts)
// until the player moves the focus. One ring serves every screen; whoever
// needs to know what has the focus asks focused(). The button the focus
// comes to is said to the screen reader by its spoken name once the focus
// has stayed on it kSayAfter seconds, so a fast run of Tabs says only where
// it stops.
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
    static constexpr double kSayAfter = 0.25;

  private:
    void moveTo(Button* button);
    Button* focused_ = nullptr;
    engine::Node* scene_ = nullptr;  // the screen the focus was given on
    float scaleBefore_ = 1;
};
