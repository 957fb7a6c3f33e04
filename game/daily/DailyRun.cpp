/*
 * Keeps the one play in progress, shared through currentRun, and turns its answers into a Result.
 */
#include "daily/DailyRun.h"

#include <algorithm>
#include <cmath>

namespace daily {

void Run::start(const Day& day, bool countsForTheDay) {
    *this = Run{};
    active = true;
    counts = countsForTheDay;
    draw = Draw::forDay(day);
}

Result Run::result(const std::string& name, int points) const {
    return Result{draw.day.number(), name, lines, word, numbersTenths, lettersTenths, points};
}

Run& currentRun() {
    static Run run;
    return run;
}

int tenthsOf(float seconds) {
    // Written as a negation so that NaN gives 0 too.
    if (!(seconds > 0)) return 0;
    return std::clamp(static_cast<int>(std::lround(seconds * 10)), 0, kMaxTenths);
}

}  // namespace daily
