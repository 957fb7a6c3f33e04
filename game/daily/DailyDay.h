#pragma once
// The day of the daily challenge: a calendar day in Paris, whatever the
// device's time zone, so that every player starts the same challenge at the
// same moment (midnight in Paris). The offset is worked out from the rule of
// European summer time, not from the device's time-zone tables, which the
// browser build does not have: Paris is one hour ahead of UTC, two hours from
// 01:00 UTC on the last Sunday of March to 01:00 UTC on the last Sunday of
// October.
//
// A day is written as the number YYYYMMDD (20270102 for 2 January 2027): the
// store keys, the posted results and the seed of the day's draws use it.
#include <ctime>
#include <string>

namespace daily {

struct Day {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31

    // YYYYMMDD.
    int number() const { return year * 10000 + month * 100 + day; }
    // The day of a YYYYMMDD number; false when it names no calendar day
    // (years 2000 to 9999 only).
    static bool fromNumber(int number, Day& out);

    // Days since 1 January 1970, and back.
    long serial() const;
    static Day fromSerial(long serial);
    Day plusDays(long days) const { return fromSerial(serial() + days); }

    bool operator==(const Day& o) const { return number() == o.number(); }
    bool operator<(const Day& o) const { return number() < o.number(); }

    // "2 janvier", "1er mai" (the first of the month is "1er").
    std::string frenchDayMonth() const;
    // "janvier 2027".
    std::string frenchMonthYear() const;
    // 0 Monday .. 6 Sunday.
    int weekday() const;
};

// Seconds Paris is ahead of UTC at `utc`: 3600, or 7200 in summer time.
int parisOffset(std::time_t utc);
// The calendar day in Paris at `utc`.
Day parisDay(std::time_t utc);

// Days in a month of a year (28 to 31).
int daysInMonth(int year, int month);

}  // namespace daily
