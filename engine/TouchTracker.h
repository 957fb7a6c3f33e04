#pragma once
// The touches a platform's input has down, handed to the director: the mouse
// is touch 0, each finger a touch of its own, which takes the lowest free id
// from 1 as it comes down and keeps it until it is lifted. A platform names its
// fingers its own way (SDL's finger ids, the browser's touch identifiers); the
// tracker maps them. A finger that comes down again without having been lifted
// (its up was lost) keeps the touch it has; moves and ups of a finger not
// down are ignored, and so are a second press of the mouse and its moves
// while up.
#include <cstddef>
#include <functional>
#include <map>

#include "engine/Geometry.h"
#include "engine/Touch.h"

namespace engine {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class TouchTracker {
  public:
    // Where the touches go: the running director by default.
    using Sink = std::function<void(TouchPhase phase, int id, Vec2 at, TouchKind kind)>;
    TouchTracker();
    explicit TouchTracker(Sink sink) : sink_(std::move(sink)) {}

    // A finger of the platform, at a point of the frame (pixels).
    void fingerDown(long long finger, Vec2 at);
    void fingerMoved(long long finger, Vec2 at);
    void fingerUp(long long finger, Vec2 at);
    void fingerCancelled(long long finger, Vec2 at);

    // The mouse's left button (a mouse on the desktop; the browser reports its mouse as a finger).
    void mouseDown(Vec2 at, TouchKind kind = TouchKind::Mouse);
    void mouseMoved(Vec2 at);
    void mouseUp(Vec2 at);

    // Every touch down is cancelled where it last was (focus lost, page hidden).
    void cancelAll();

    bool isMouseDown() const { return mouseDown_; }
    size_t fingersDown() const { return fingers_.size(); }

  private:
    int touchOf(long long finger) const;
    void lift(long long finger, Vec2 at, TouchPhase phase);

    Sink sink_;
    bool mouseDown_ = false;
    TouchKind mouseKind_ = TouchKind::Mouse;
    Vec2 mouseAt_;
    std::map<long long, int> fingers_;  // platform finger -> touch id (1, 2, ...)
    std::map<int, Vec2> fingerAt_;      // touch id -> last point
};

}  // namespace engine
