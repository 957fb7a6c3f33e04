#pragma once
// Turns the page's events into the director's input: the mouse is touch 0,
// each finger a touch of its own (ids 1, 2, ... in the order they came down);
// Escape and the browser's back gesture are the back key; the text field's
// input element feeds the attached text field; the page hidden or shown
// pauses and resumes the game; F11 asks for fullscreen.
#include "engine/Geometry.h"
#include "engine/TouchTracker.h"

namespace engine {

class Application;
class WebBackend;

class WebInput {
  public:
    WebInput(WebBackend* backend, Application* app, const char* canvasSelector);
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    // Called by the page's event handlers (through the exported functions).
    void touch(int phase, long identifier, float cssX,
               float cssY);  // phase: 0 began, 1 moved, 2 ended, 3 cancelled
    void mouse(int phase, float cssX, float cssY);
    void visibility(bool hidden);

    bool inBackground() const { return background_; }

  private:
    Vec2 toFrame(float cssX, float cssY) const;
    void cancelTouches();

    WebBackend* backend_;
    Application* app_;
    const char* canvas_;
    TouchTracker touches_;  // in frame pixels
    bool background_ = false;
};

}  // namespace engine
