#pragma once
// The scrolling of a list that moves as one block under a fixed title: the
// statistics and the rewards. The list's first line never goes below its
// starting height and its last line never above a floor near the bottom edge;
// the arrow buttons move it by a fixed step, a drag by the finger's distance,
// both stopping exactly at the limits. Plain rules: the screens move the
// nodes and set the buttons from the answers.
namespace scrolling {

struct Limits {
    float firstTop;    // the first line's lowest height (where it starts)
    float lastBottom;  // the last line's highest height
    float step;        // the distance of one arrow press
};

// One arrow press: the distance to move every line, and whether that press
// reached the limit (the arrow is then disabled; the other arrow is enabled).
struct Step {
    float dy;
    bool atLimit;
};

// Towards the end of the list (the lines move up): +step, or what is left
// until the last line stands at its floor.
Step stepTowardsEnd(const Limits& limits, float lastY);
// Towards the top of the list (the lines move down): -step, or what is left
// until the first line is back at its starting height.
Step stepTowardsTop(const Limits& limits, float firstY);

// A drag of the finger by dy: the distance to move every line, cut at both
// limits, and where the list then stands (at the top the up arrow is
// disabled, at the end the down arrow; each is enabled otherwise).
struct Drag {
    float dy;
    bool atTop;
    bool atEnd;
};
Drag drag(const Limits& limits, float firstY, float lastY, float dy);

}  // namespace scrolling
