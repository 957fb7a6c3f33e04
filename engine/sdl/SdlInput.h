#pragma once
// Turns SDL's events into the director's input: the mouse is touch 0, each
// finger a touch of its own, keys become the engine's key events (Escape and
// the Android back key are the back key, F11 toggles fullscreen), typed text
// goes to the director, focus changes pause and resume the game, a new window
// size reaches the director, closing the window ends it.
#include <map>

#include "engine/Keyboard.h"
#include "engine/sdl/SdlBackend.h"

union SDL_Event;

namespace engine {

class Application;

class SdlInput {
  public:
    // `app` may be null (no pause and resume hooks).
    SdlInput(SdlBackend* backend, Application* app) : backend_(backend), app_(app) {}

    // Feeds one event to the director.
    void handleEvent(const SDL_Event& event);
    // Handles every pending event.
    void pollEvents();
    // Waits up to `milliseconds` for an event and handles it and those pending (a paused game).
    void waitEvents(int milliseconds);

    bool isMouseDown() const { return mouseDown_; }
    size_t fingersDown() const { return fingers_.size(); }
    bool inBackground() const { return background_; }

    // The engine's key for an SDL key code and modifiers (KeyCode::Unknown: a key the game has no use for).
    static KeyEvent keyEvent(int sym, unsigned mod, bool repeat);

  private:
    void focusLost();
    void focusGained();
    void cancelTouches();
    int fingerTouchId(long long finger, bool allocate);

    SdlBackend* backend_;
    Application* app_;
    bool mouseDown_ = false;
    float mouseX_ = 0, mouseY_ = 0;     // frame pixels
    std::map<long long, int> fingers_;  // SDL finger id -> touch id (1, 2, ...)
    std::map<int, Vec2> fingerAt_;      // touch id -> last frame pixel
    bool background_ = false;
};

}  // namespace engine
