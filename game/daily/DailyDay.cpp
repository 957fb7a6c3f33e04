/*
 * Converts between a calendar date, its YYYYMMDD number and a count of days since 1970, and finds
 * the Paris day for a UTC time. The day count is the common ground: weekdays, the last Sundays
 * that bound summer time and the final Paris date all go through it. For a given instant the UTC
 * year fixes the two changeover times, these give the offset, and the shifted time is cut into
 * days. Nothing here keeps changing state, so results depend on the arguments alone.
 */
#include "daily/DailyDay.h"

namespace daily {
namespace {

bool isLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// Days from 1970-01-01 to y-m-d in the proleptic Gregorian calendar.
long daysFromCivil(int y, int m, int d) {
    // Counting years from March puts the leap day at the end, so month lengths before it never
    // shift. For 1 March 2000, era is 5 and doe 0, giving 5 * 146097 - 719468 = 11017.
    y -= m <= 2 ? 1 : 0;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// 01:00 UTC on the last Sunday of `month` of `year`, in seconds since the epoch.
long long lastSundayOneOClock(int year, int month) {
    const Day last{year, month, daysInMonth(year, month)};
    // Steps back from the month's last day: 31 March 2027 is a Wednesday (2), so (2 + 1) % 7 = 3
    // days back gives the 28th. A last day that is a Sunday gives 0.
    const long lastSunday = last.serial() - (last.weekday() + 1) % 7;
    return static_cast<long long>(lastSunday) * 86400 + 3600;
}

const char* const kMonths[12] = {"janvier", "février", "mars",      "avril",   "mai",      "juin",
                                 "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};

}  // namespace

int daysInMonth(int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeap(year) ? 29 : kDays[month - 1];
}

bool Day::fromNumber(int number, Day& out) {
    // 20270102 splits into 2027, 202701 % 100 = 1 and 2. `out` is written only once the checks
    // pass.
    const Day d{number / 10000, number / 100 % 100, number % 100};
    if (d.year < 2000 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1 ||
        d.day > daysInMonth(d.year, d.month))
        return false;
    out = d;
    return true;
}

long Day::serial() const {
    return daysFromCivil(year, month, day);
}

Day Day::fromSerial(long z) {
    z += 719468;
    // Division truncates toward zero, so negative counts are shifted first to round down to the
    // right era.
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
    return Day{y, m, d};
}

int Day::weekday() const {
    // 1 January 1970 was a Thursday (3 from Monday).
    const long s = serial();
    // The remainder can be negative before 1970; adding 7 corrects it: -1 gives (-1 + 7 + 3) % 7 =
    // 2, a Wednesday.
    return static_cast<int>(((s % 7) + 7 + 3) % 7);
}

std::string Day::frenchDayMonth() const {
    std::string text = std::to_string(day);
    if (day == 1) text += "er";
    return text + " " + kMonths[(month - 1) % 12];
}

std::string Day::frenchMonthYear() const {
    return std::string(kMonths[(month - 1) % 12]) + " " + std::to_string(year);
}

int parisOffset(std::time_t utc) {
    const long long t = static_cast<long long>(utc);
    // The year in UTC is enough: summer time never spans the turn of the year.
    long long days = t >= 0 ? t / 86400 : (t - 86399) / 86400;
    const int year = Day::fromSerial(static_cast<long>(days)).year;
    // Half-open: the March instant is already summer, the October one already winter.
    const bool summer = t >= lastSundayOneOClock(year, 3) && t < lastSundayOneOClock(year, 10);
    return summer ? 7200 : 3600;
}

Day parisDay(std::time_t utc) {
    const long long local = static_cast<long long>(utc) + parisOffset(utc);
    // Rounds down, so one second before the epoch belongs to day -1, not day 0.
    const long long days = local >= 0 ? local / 86400 : (local - 86399) / 86400;
    return Day::fromSerial(static_cast<long>(days));
}

}  // namespace daily
