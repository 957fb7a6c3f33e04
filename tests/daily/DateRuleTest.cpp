// The day of the challenge and the draws it gives, the same on every device.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "core/LetterPool.h"
#include "daily/DailyDraw.h"
#include "engine/Random.h"
#include "letters/LetterDraw.h"
#include "numbers/NumberDraw.h"

namespace {

using daily::Day;

// Seconds since the epoch of a UTC date and time.
std::time_t utc(int y, int m, int d, int hour, int minute) {
    return static_cast<std::time_t>(Day{y, m, d}.serial()) * 86400 + hour * 3600 + minute * 60;
}

TEST(DateRule, TheDayIsTheCalendarDayInParis) {
    struct Case {
        std::time_t at;
        int day;
        const char* why;
    };
    const Case cases[] = {
        {utc(2027, 1, 1, 22, 59), 20270101, "winter: Paris is UTC+1, 23:59 there"},
        {utc(2027, 1, 1, 23, 0), 20270102, "midnight in Paris is 23:00 UTC in winter"},
        {utc(2026, 12, 31, 23, 0), 20270101, "the new year starts an hour before UTC's"},
        {utc(2027, 7, 14, 21, 59), 20270714, "summer: UTC+2"},
        {utc(2027, 7, 14, 22, 0), 20270715, "midnight in Paris is 22:00 UTC in summer"},
        // Summer time 2027: from 28 March 01:00 UTC to 31 October 01:00 UTC.
        {utc(2027, 3, 27, 22, 30), 20270327, "the eve of the change: still UTC+1"},
        {utc(2027, 3, 28, 22, 0), 20270329, "the day of the change to summer time ends at 22:00 UTC"},
        {utc(2027, 10, 30, 22, 0), 20271031, "before the change back: UTC+2"},
        {utc(2027, 10, 31, 22, 59), 20271031, "the day of the change back ends at 23:00 UTC"},
        {utc(2028, 2, 28, 23, 0), 20280229, "a leap day"},
        {utc(2100, 2, 28, 23, 0), 21000301, "2100 is no leap year"},
    };
    for (const Case& c : cases) EXPECT_EQ(daily::parisDay(c.at).number(), c.day) << c.why;
}

// The rule written out agrees with the time-zone tables of the system, where
// it has them, hour by hour over ten years.
TEST(DateRule, TheRuleAgreesWithTheSystemTables) {
    if (!std::filesystem::exists("/usr/share/zoneinfo/Europe/Paris")) GTEST_SKIP() << "no tzdata";
    const std::string saved = std::getenv("TZ") ? std::getenv("TZ") : "";
    ::setenv("TZ", "Europe/Paris", 1);
    ::tzset();
    for (std::time_t t = utc(2026, 1, 1, 0, 30); t < utc(2036, 1, 1, 0, 0); t += 3600) {
        std::tm local{};
        ::localtime_r(&t, &local);
        const int expected = (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
        ASSERT_EQ(daily::parisDay(t).number(), expected) << t;
        ASSERT_EQ(daily::parisOffset(t), local.tm_gmtoff) << t;
    }
    if (saved.empty())
        ::unsetenv("TZ");
    else
        ::setenv("TZ", saved.c_str(), 1);
    ::tzset();
}

TEST(DateRule, DaysCountAndReadAsTheCalendarDoes) {
    Day d;
    ASSERT_TRUE(Day::fromNumber(20270102, d));
    EXPECT_EQ(d.weekday(), 5) << "2 January 2027 is a Saturday";
    EXPECT_EQ(d.plusDays(-2).number(), 20261231);
    EXPECT_EQ(d.plusDays(59).number(), 20270302);
    EXPECT_EQ(d.frenchDayMonth(), "2 janvier");
    EXPECT_EQ((Day{2027, 8, 1}.frenchDayMonth()), "1er août");
    EXPECT_EQ((Day{2027, 12, 25}.frenchMonthYear()), "décembre 2027");
    for (int bad : {20270230, 20271301, 20270100, 19991231, 0, -20270101})
        EXPECT_FALSE(Day::fromNumber(bad, d)) << bad;
}

// The draws are a table: a change of the rule (of the generator, of the
// plates or of the letter bag) shows here, and every build must agree with it;
// the browser test compares its own draw of the day with the desktop's.
TEST(DateRule, EachDateGivesItsDraws) {
    struct Case {
        int day;
        const char* summary;
    };
    const Case cases[] = {
        {20270102, "20270102 803 4 2 9 3 3 50 woaelmslhi"},
        {20270103, "20270103 308 1 8 9 2 6 4 milnteenpe"},
        {20270329, "20270329 184 2 9 5 7 8 4 enrastidia"},
        {20271231, "20271231 171 10 5 1 3 2 10 pmlssodiee"},
        {20280229, "20280229 193 7 2 1 6 9 75 negamargpe"},
    };
    for (const Case& c : cases) {
        Day d;
        ASSERT_TRUE(Day::fromNumber(c.day, d));
        EXPECT_EQ(daily::Draw::forDay(d).summary(), c.summary);
    }
}

TEST(DateRule, DrawsAreRoundDrawsAndNothingElseMovesThem) {
    for (long s = Day{2027, 1, 1}.serial(); s < Day{2029, 1, 1}.serial(); ++s) {
        const Day day = Day::fromSerial(s);
        const daily::Draw draw = daily::Draw::forDay(day);
        ASSERT_EQ(NumberDraw::drawProblem(draw.target, draw.plates), "") << draw.summary();
        ASSERT_EQ(draw.letters.size(), 10u);
        int vowels = 0;
        for (char c : draw.letters) vowels += LetterDraw::isVowel(c) ? 1 : 0;
        ASSERT_GE(vowels, 4) << draw.summary();
        ASSERT_LE(vowels, 6) << draw.summary();
    }
    // The round's generator, scripted or seeded, has no say in the day's draw.
    const Day day{2027, 1, 2};
    const std::string before = daily::Draw::forDay(day).summary();
    engine::Random::script({0, 0, 0, 0, 0, 0, 0, 0});
    engine::Random::srand(7);
    EXPECT_EQ(daily::Draw::forDay(day).summary(), before);
    EXPECT_EQ(engine::Random::scriptedLeft(), 8u);
    engine::Random::clearScript();
    EXPECT_NE(daily::Draw::forDay(day.plusDays(1)).summary(), before);
}

}  // namespace
