#pragma once
// Turns SDL's events into the director's input: the mouse is touch 0, each
// finger a touch of its own, keys become the engine's key events (Escape and
// the Android back key are the back key, F11 toggles fullscreen), typed text
// goes to the director, focus changes pause and resume the game, a new window
// size reaches the director, closing the window ends it.
#include "engine/Keyboard.h"
#include "engine/TouchTracker.h"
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

    bool isMouseDown() const { return touches_.isMouseDown(); }
    size_t fingersDown() const { return touches_.fingersDown(); }
    bool inBackground() const { return background_; }

    // The engine's key for an SDL key code and modifiers (KeyCode::Unknown: a key the game has no use for).
    static KeyEvent keyEvent(int sym, unsigned mod, bool repeat);

  private:
    void focusLost();
    void focusGained();
    void cancelTouches();

    SdlBackend* backend_;
    Application* app_;
    TouchTracker touches_;  // in frame pixels
    bool background_ = false;
};

}  // namespace engine
