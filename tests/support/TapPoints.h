#pragma once
// Where players tap a target: not only its centre. For a node, the points of
// its box a tap may land on, in the reference frame: the four corners and the
// middles of the four edges (a point inside, so that the box's own border is
// not the question), the centre, and a few points drawn at random inside.
// Each is played with a finger and with the mouse.
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Driver.h"
#include "engine/Node.h"

namespace tappoints {

struct TapPoint {
    std::string where;  // "top-left corner", "random 2", ...
    engine::Vec2 at;    // in the reference frame
};

// `inset` points inside the box's border; `randomCount` points drawn from `seed`.
inline std::vector<TapPoint> over(const engine::Rect& box, unsigned seed = 1, int randomCount = 4,
                                  float inset = 1.5f) {
    const float x0 = box.minX() + inset, x1 = box.maxX() - inset;
    const float y0 = box.minY() + inset, y1 = box.maxY() - inset;
    const float xm = (x0 + x1) / 2, ym = (y0 + y1) / 2;
    std::vector<TapPoint> points = {
        {"bottom-left corner", {x0, y0}},
        {"bottom-right corner", {x1, y0}},
        {"top-left corner", {x0, y1}},
        {"top-right corner", {x1, y1}},
        {"left edge", {x0, ym}},
        {"right edge", {x1, ym}},
        {"bottom edge", {xm, y0}},
        {"top edge", {xm, y1}},
        {"centre", {xm, ym}},
    };
    std::mt19937 draw(seed);
    std::uniform_real_distribution<float> fx(x0, x1), fy(y0, y1);
    for (int k = 0; k < randomCount; ++k) {
        const float x = fx(draw), y = fy(draw);
        points.push_back({"random " + std::to_string(k + 1), {x, y}});
    }
    return points;
}

inline std::vector<TapPoint> over(engine::Node* node, unsigned seed = 1, int randomCount = 4) {
    return over(engine::Driver::boxOf(node), seed, randomCount);
}

// The two ways a tap comes: a finger on a touch screen, the mouse.
inline const std::vector<engine::TouchKind>& kinds() {
    static const std::vector<engine::TouchKind> all = {engine::TouchKind::Finger, engine::TouchKind::Mouse};
    return all;
}

inline std::string describe(const TapPoint& p, engine::TouchKind kind) {
    std::ostringstream out;
    out << (kind == engine::TouchKind::Mouse ? "mouse" : "finger") << " at the " << p.where << " (" << p.at.x
        << ", " << p.at.y << ")";
    return out.str();
}

}  // namespace tappoints
