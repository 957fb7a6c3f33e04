#pragma once
// What a profile remembers of its daily challenges, in the profile store.
//
// The first play of a day counts; a play on a day already counted, or on a
// day before the last one counted (the clock was put back), is practice and
// changes nothing. So a clock moved forward counts that later day once, and
// moved back again counts nothing until the calendar passes the stored day.
// A day missed between two counted days ends a streak.
//
// Keys, for the profile slot %i:
//   dailyDays_p%i           the counted days, "20270101,20270102", oldest first
//   dailyResult_DAY_p%i     the day's result, in the text form of DailyResult.h
//   dailyPending_p%i        the days whose result awaits posting to a server
//   dailyStarted_p%i        the day whose counted play was started last: a play
//                           left before its end (the game closed) counts as
//                           played, with what it had, so that it is not played again
#include <optional>
#include <string>
#include <vector>

#include "daily/DailyDay.h"
#include "daily/DailyResult.h"
#include "engine/UserDefault.h"

namespace daily {

class Store {
  public:
    explicit Store(engine::UserDefault& store) : store_(store) {}

    std::vector<int> days(int slot) const;
    bool hasPlayed(int slot, const Day& today) const;
    // Whether a challenge finished on `today` would count.
    bool counts(int slot, const Day& today) const;
    // Keeps the result as its day's and queues it for posting when it counts
    // (flushed); false for practice.
    bool record(int slot, const Result& result);
    std::optional<Result> result(int slot, int day) const;

    // A counted play of the day begins (flushed).
    void begin(int slot, const Day& today);
    // The day of a counted play begun and never recorded, or 0.
    int unfinishedDay(int slot) const;

    // The streak shown on `today`: the run of days ending at the last counted
    // day, or 0 when a day has been missed since.
    int streak(int slot, const Day& today) const;
    int bestStreak(int slot) const;

    std::vector<int> pending(int slot) const;
    // The server has answered for the day (taken or refused): no more posting.
    void posted(int slot, int day);

    // Forgets everything of the slot (a profile reset).
    void forget(int slot);

    static std::string daysKey(int slot);
    static std::string resultKey(int day, int slot);
    static std::string pendingKey(int slot);
    static std::string startedKey(int slot);

  private:
    engine::UserDefault& store_;
};

// What the statistics screen shows of a profile's challenges on `today`.
struct Summary {
    int days = 0;    // days counted
    int streak = 0;  // the streak shown on `today`
    int bestStreak = 0;
    int totalPoints = 0;  // of the days counted whose result reads
};
Summary summarize(const engine::UserDefault& store, int slot, const Day& today);

// Runs of consecutive days in an ascending list, as lengths.
int longestRun(const std::vector<int>& days);
int runEndingAt(const std::vector<int>& days, int day);

}  // namespace daily
