/*
 * Turns finger and mouse input into touch phases and passes them to one sink. The press, move and
 * lift handlers drop events that don't fit the current state, update that state, then call the
 * sink. The two finger maps change together: one finds a finger's id, the other shows which ids
 * are taken and where a cancel is reported.
 */
#include "engine/TouchTracker.h"

#include "engine/Director.h"

namespace engine {

// The director is looked up at each event, not when the tracker is built.
TouchTracker::TouchTracker()
    : sink_([](TouchPhase phase, int id, Vec2 at, TouchKind kind) {
          Director* director = Director::getInstance();
          switch (phase) {
              case TouchPhase::Began:
                  director->handleTouchBegan(id, at.x, at.y, kind);
                  break;
              case TouchPhase::Moved:
                  director->handleTouchMoved(id, at.x, at.y);
                  break;
              case TouchPhase::Ended:
                  director->handleTouchEnded(id, at.x, at.y);
                  break;
              case TouchPhase::Cancelled:
                  director->handleTouchCancelled(id, at.x, at.y);
                  break;
          }
      }) {}

// -1 cannot clash with a real id, as finger ids start at 1.
int TouchTracker::touchOf(long long finger) const {
    auto it = fingers_.find(finger);
    return it == fingers_.end() ? -1 : it->second;
}

void TouchTracker::fingerDown(long long finger, Vec2 at) {
    if (touchOf(finger) >= 0) return;  // already down
    // With ids 1 and 3 in use, the search stops at 2.
    int id = 1;
    while (fingerAt_.count(id)) ++id;
    fingers_[finger] = id;
    fingerAt_[id] = at;
    sink_(TouchPhase::Began, id, at, TouchKind::Finger);
}

void TouchTracker::fingerMoved(long long finger, Vec2 at) {
    int id = touchOf(finger);
    if (id < 0) return;
    fingerAt_[id] = at;
    sink_(TouchPhase::Moved, id, at, TouchKind::Finger);
}

void TouchTracker::lift(long long finger, Vec2 at, TouchPhase phase) {
    int id = touchOf(finger);
    if (id < 0) return;
    // Both entries go before the sink runs, so the id is already free during the callback.
    fingers_.erase(finger);
    fingerAt_.erase(id);
    sink_(phase, id, at, TouchKind::Finger);
}

void TouchTracker::fingerUp(long long finger, Vec2 at) {
    lift(finger, at, TouchPhase::Ended);
}

void TouchTracker::fingerCancelled(long long finger, Vec2 at) {
    lift(finger, at, TouchPhase::Cancelled);
}

void TouchTracker::mouseDown(Vec2 at, TouchKind kind) {
    if (mouseDown_) return;
    mouseDown_ = true;
    // Kept because later moves, the release and a cancel are not told the kind.
    mouseKind_ = kind;
    mouseAt_ = at;
    sink_(TouchPhase::Began, 0, at, kind);
}

void TouchTracker::mouseMoved(Vec2 at) {
    if (!mouseDown_) return;
    mouseAt_ = at;
    sink_(TouchPhase::Moved, 0, at, mouseKind_);
}

void TouchTracker::mouseUp(Vec2 at) {
    if (!mouseDown_) return;
    mouseDown_ = false;
    mouseAt_ = at;
    sink_(TouchPhase::Ended, 0, at, mouseKind_);
}

void TouchTracker::cancelAll() {
    if (mouseDown_) sink_(TouchPhase::Cancelled, 0, mouseAt_, mouseKind_);
    mouseDown_ = false;
    std::map<int, Vec2> down;
    // The swap empties the member first, so a sink that calls back into the tracker cannot disturb
    // the loop below.
    down.swap(fingerAt_);
    fingers_.clear();
    for (auto& [id, at] : down) sink_(TouchPhase::Cancelled, id, at, TouchKind::Finger);
}

}  // namespace engine
