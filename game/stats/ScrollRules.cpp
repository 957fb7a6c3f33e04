#include "stats/ScrollRules.h"

namespace scrolling {

Step stepTowardsEnd(const Limits& limits, float lastY) {
    if (lastY + limits.step >= limits.lastBottom) return {limits.lastBottom - lastY, true};
    return {limits.step, false};
}

Step stepTowardsTop(const Limits& limits, float firstY) {
    if (firstY - limits.step <= limits.firstTop) return {limits.firstTop - firstY, true};
    return {-limits.step, false};
}

// A list standing exactly at a limit counts as there, so that a drag which
// does not move leaves the arrow of that end disabled.
Drag drag(const Limits& limits, float firstY, float lastY, float dy) {
    Drag d{dy, false, false};
    if (firstY + d.dy <= limits.firstTop) {
        d.dy = limits.firstTop - firstY;
        d.atTop = true;
    }
    if (lastY + d.dy >= limits.lastBottom) {
        d.dy = limits.lastBottom - lastY;
        d.atEnd = true;
    }
    return d;
}

}  // namespace scrolling
