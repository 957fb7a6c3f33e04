// The touches a platform's input hands to the director: which touch each
// finger and the mouse become, and what a lost up or a lost focus leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/TouchTracker.h"

namespace {

using engine::TouchKind;
using engine::TouchPhase;
using engine::TouchTracker;
using engine::Vec2;

// One input step: a finger of the platform (its own id), or the mouse (finger -1); "cancel" cancels every
// touch.
struct Step {
    const char* what;  // down, move, up, lost (a finger's cancel), cancel
    long long finger;
    float x, y;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    // What the director receives: "B1@10,20" a touch 1 began at (10, 20) (M: moved, E: ended, C: cancelled),
    // m for the mouse's kind.
    std::vector<std::string> seen;
};

// Coordinates are cut to whole numbers, so the tables below use whole ones. The mouse's kind is
// marked by m and not by the touch number, which lets a test tell the two apart.
std::string describe(TouchPhase phase, int id, Vec2 at, TouchKind kind) {
    const char* p = phase == TouchPhase::Began   ? "B"
                    : phase == TouchPhase::Moved ? "M"
                    : phase == TouchPhase::Ended ? "E"
                                                 : "C";
    return std::string(p) + std::to_string(id) + (kind == TouchKind::Mouse ? "m" : "") + "@" +
           std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y));
}

void play(TouchTracker& touches, const Step& s) {
    const Vec2 at(s.x, s.y);
    // Held as a string so that the comparisons below look at the text and not at pointers.
    const std::string what = s.what;
    // Dealt with before the finger is looked at, because it concerns every touch and the step's
    // finger and place mean nothing.
    if (what == "cancel") return touches.cancelAll();
    // Any negative finger stands for the mouse. A \"lost\" step has no counterpart here and would
    // do nothing.
    if (s.finger < 0) {
        if (what == "down") touches.mouseDown(at);
        if (what == "move") touches.mouseMoved(at);
        if (what == "up") touches.mouseUp(at);
        return;
    }
    if (what == "down") touches.fingerDown(s.finger, at);
    if (what == "move") touches.fingerMoved(s.finger, at);
    if (what == "up") touches.fingerUp(s.finger, at);
    if (what == "lost") touches.fingerCancelled(s.finger, at);
}

constexpr long long kMouse = -1;

// Touch numbers are given out lowest free first. When fingers 10 and 11 hold 1 and 2 and 10 lifts,
// finger 12 takes 1 and finger 13 takes 3, as 2 is still held. The mouse stays on 0 and so never
// competes with the fingers.
TEST(TouchTracker, EachFingerAndTheMouseBecomeTheirOwnTouch) {
    // A repeated down sends nothing: in the lost up case the second down at (9, 9) leaves no
    // trace, and the next event is the move to (2, 2). Cancelling everything reports the mouse
    // first and then the fingers by touch number, each at its last known place. The numbers are
    // free afterwards, so the next finger begins as 1 again.
    const std::vector<Case> cases = {
        {"a tap: down, move, up on touch 1",
         {{"down", 900, 10, 20}, {"move", 900, 15, 25}, {"up", 900, 16, 26}},
         {"B1@10,20", "M1@15,25", "E1@16,26"}},
        {"two fingers take 1 and 2 whatever the platform's ids, each moves alone",
         {{"down", 77, 1, 1}, {"down", 3, 2, 2}, {"move", 3, 5, 5}, {"up", 77, 1, 1}, {"up", 3, 5, 5}},
         {"B1@1,1", "B2@2,2", "M2@5,5", "E1@1,1", "E2@5,5"}},
        {"a finger lifted frees its touch for the next, the lowest free one",
         {{"down", 10, 0, 0}, {"down", 11, 0, 0}, {"up", 10, 0, 0}, {"down", 12, 4, 4}, {"down", 13, 6, 6}},
         {"B1@0,0", "B2@0,0", "E1@0,0", "B1@4,4", "B3@6,6"}},
        {"a finger whose up was lost, down again, keeps its touch and its next up ends it",
         {{"down", 5, 1, 1}, {"down", 5, 9, 9}, {"move", 5, 2, 2}, {"up", 5, 3, 3}},
         {"B1@1,1", "M1@2,2", "E1@3,3"}},
        {"moves and ups of a finger not down reach nothing",
         {{"move", 8, 1, 1}, {"up", 8, 1, 1}, {"lost", 8, 1, 1}},
         {}},
        {"a finger the platform cancels is cancelled and its touch freed",
         {{"down", 4, 1, 1}, {"lost", 4, 2, 2}, {"down", 6, 3, 3}},
         {"B1@1,1", "C1@2,2", "B1@3,3"}},
        {"the mouse is touch 0, of the mouse's kind; moves count only while pressed",
         {{"move", kMouse, 1, 1},
          {"down", kMouse, 2, 2},
          {"down", kMouse, 7, 7},
          {"move", kMouse, 3, 3},
          {"up", kMouse, 4, 4},
          {"up", kMouse, 5, 5},
          {"move", kMouse, 6, 6}},
         {"B0m@2,2", "M0m@3,3", "E0m@4,4"}},
        {"the mouse and fingers together keep apart",
         {{"down", kMouse, 1, 1},
          {"down", 50, 2, 2},
          {"move", 50, 3, 3},
          {"up", kMouse, 4, 4},
          {"up", 50, 5, 5}},
         {"B0m@1,1", "B1@2,2", "M1@3,3", "E0m@4,4", "E1@5,5"}},
        {"a lost focus cancels every touch where it last was, and nothing after",
         {{"down", kMouse, 1, 1},
          {"move", kMouse, 2, 2},
          {"down", 20, 3, 3},
          {"down", 21, 4, 4},
          {"move", 21, 5, 5},
          {"cancel", 0, 0, 0},
          {"up", 20, 6, 6},
          {"up", kMouse, 7, 7},
          {"down", 22, 8, 8}},
         {"B0m@1,1", "M0m@2,2", "B1@3,3", "B2@4,4", "M2@5,5", "C0m@2,2", "C1@3,3", "C2@5,5", "B1@8,8"}},
    };
    for (const Case& c : cases) {
        // Declared before the tracker because the callback keeps a reference to it.
        std::vector<std::string> seen;
        // A new tracker for each case, so that touches left down by one cannot shift the numbers
        // of the next.
        TouchTracker touches([&seen](TouchPhase phase, int id, Vec2 at, TouchKind kind) {
            seen.push_back(describe(phase, id, at, kind));
        });
        for (const Step& s : c.steps) play(touches, s);
        // The whole list is compared in order, so an extra event fails the case just as a missing
        // one does.
        EXPECT_EQ(seen, c.seen) << c.name;
    }
}

TEST(TouchTracker, TheBrowsersMouseComesDownAsAFingerAndStaysTouchZero) {
    std::vector<std::string> seen;
    TouchTracker touches([&seen](TouchPhase phase, int id, Vec2 at, TouchKind kind) {
        seen.push_back(describe(phase, id, at, kind));
    });
    // The second argument changes only the reported kind: the touch is still number 0 and still
    // counts as the mouse, but its entries read B0 and C0 without the m.
    touches.mouseDown(Vec2(1, 1), TouchKind::Finger);
    EXPECT_TRUE(touches.isMouseDown());
    touches.fingerDown(9, Vec2(2, 2));
    // The pressed mouse is not included in this count, whatever kind it reports.
    EXPECT_EQ(touches.fingersDown(), 1u);
    // Clears the mouse and the fingers together, and the cancel keeps the kind given at the press.
    touches.cancelAll();
    EXPECT_FALSE(touches.isMouseDown());
    EXPECT_EQ(touches.fingersDown(), 0u);
    EXPECT_EQ(seen, (std::vector<std::string>{"B0@1,1", "B1@2,2", "C0@1,1", "C1@2,2"}));
}

}  // namespace
