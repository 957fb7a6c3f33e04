#pragma once
// The daily challenge under way, handed from its screen to the numbers
// round, from there to the letters round and back: the day's draw, whether
// this play counts, and the answers as the rounds leave them.
#include <string>
#include <vector>

#include "daily/DailyDraw.h"
#include "daily/DailyResult.h"

namespace daily {

struct Run {
    bool active = false;    // the rounds play the day's draw
    bool counts = false;    // the first play of the day (else practice)
    bool finished = false;  // both rounds answered
    Draw draw;
    std::vector<CalcLine> lines;
    int numbersTenths = 0;
    std::string word;  // capitals, as the letters round keeps it
    int lettersTenths = 0;

    void start(const Day& day, bool countsForTheDay);
    // The result the answers make, with the points they earn.
    Result result(const std::string& name, int points) const;
};

Run& currentRun();

// Seconds of a round, as the tenths a result keeps (0 to 450).
int tenthsOf(float seconds);

}  // namespace daily
