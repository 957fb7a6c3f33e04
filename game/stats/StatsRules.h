#pragma once
// The lines of the statistics screen: the current profile's counts from the
// profile store, and each result's share of the rounds or matches played,
// computed on the spot. Plain rules, no screen.
#include <array>
#include <functional>
#include <string>

#include "daily/DailyDay.h"
#include "engine/UserDefault.h"

namespace stats {

enum class LineStyle {
    Name,   // the profile's name, bold, centred
    Title,  // a section title, bold, on the left margin
    Count,  // a count (and maybe its share), on the left margin
};

// A value worked out from the daily challenge's days rather than read.
enum class DailyValue { None, Days, Streak, BestStreak, AveragePoints };

struct StatLine {
    const char* textKey;  // its text, a format of the values
    LineStyle style;
    float y;               // height in the reference frame before any scrolling
    const char* storeKey;  // the int shown ("..._p%i"), or nullptr
    int shareOf;           // the line whose count is the total of the share, or -1
    DailyValue daily = DailyValue::None;
};

inline constexpr int kLineCount = 27;
// The list from top to bottom: the name, training letters, training numbers,
// solo matches, challenges, duo matches, the daily challenge.
extern const std::array<StatLine, kLineCount> kLines;

// count as a share of total in whole percent, truncated; 0 when nothing was played.
int percentage(int count, int total);

// The texts of the lines for the profile in `slot`, on the day `today` (the
// daily challenge's streak is broken by a day missed before it). `text` gives
// the text of a key. The name and the numbers only fill the texts' formats: a
// name is never read as a format.
std::array<std::string, kLineCount> statTexts(const engine::UserDefault& store, int slot,
                                              const std::function<std::string(const std::string&)>& text,
                                              const daily::Day& today);

// An average to one decimal, written the French way ("12,5", "9" when whole); "0" for no days.
std::string frenchAverage(int total, int count);

}  // namespace stats
