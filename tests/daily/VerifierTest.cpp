// What a ranking server makes of posted daily results: it trusts nothing of
// the client's but the answers, replays them on the day it draws itself, and
// counts the points. The day is 2 January 2027: plates 4 2 9 3 3 50, target
// 803, letters w o a e l m s l h i (longest word: amollies).
#include <gtest/gtest.h>

#include "core/WordDictionary.h"
#include "daily/DailyVerifier.h"

namespace {

using daily::CalcLine;
using daily::Refusal;
using daily::Result;

// Every expected value below hangs on this date: the draw, the target and the longest word follow
// from it, and number() gives it as 20270102. Another date means working all of them out again.
const daily::Day kDay{2027, 1, 2};

class Verifier : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite. The outcome of loading is kept in a flag, so
    // that SetUp can fail each test on it.
    static void SetUpTestSuite() {
        dictionary = new WordDictionary;
        loaded = dictionary->loadAll(ZORM_TEST_ASSETS);
    }
    static void TearDownTestSuite() {
        delete dictionary;
        dictionary = nullptr;
    }
    // A fatal failure here makes gtest skip the test body, so no test draws or solves with a
    // dictionary that did not load. ZORM_TEST_ASSETS has to be a string literal, since it is
    // joined to its neighbours.
    void SetUp() override { ASSERT_TRUE(loaded) << "the dictionary of " ZORM_TEST_ASSETS " is missing"; }

    // Builds what a client would post for kDay. The points are the client's claim, not a count.
    // The default times add up to 540 tenths, the total the ranking test expects for Paul.
    static Result result(std::string name, std::vector<CalcLine> lines, std::string word, int points,
                         int numbersTenths = 240, int lettersTenths = 300) {
        // The initialisation goes by position: Result takes the points last, after both times,
        // while this helper takes them before.
        return Result{kDay.number(), std::move(name), std::move(lines), std::move(word), numbersTenths,
                      lettersTenths, points};
    }

    // Static because gtest makes a new fixture object for each test, while the dictionary is
    // loaded once and shared.
    static WordDictionary* dictionary;
    static bool loaded;
};
WordDictionary* Verifier::dictionary = nullptr;
bool Verifier::loaded = false;

// Each line feeds its result to the next: 4 + 9 = 13, 13 + 3 = 16, 16 * 50 = 800, 800 + 3 = 803.
// Both 3s are used and the 2 is left over. Reaching the target this way earns 10 points.
const std::vector<CalcLine> kExact = {
    {4, '+', 9, 13}, {13, '+', 3, 16}, {16, '*', 50, 800}, {800, '+', 3, 803}};

TEST_F(Verifier, TheDayIsDrawnAndSolvedOnce) {
    const daily::DayFacts facts = daily::DayFacts::forDay(kDay, *dictionary);
    // The summary reads day, target, six plates, then the ten letters.
    EXPECT_EQ(facts.draw.summary(), "20270102 803 4 2 9 3 3 50 woaelmslhi");
    EXPECT_EQ(facts.bestValue, 803);
    EXPECT_EQ(facts.bestLength, 8);
    EXPECT_EQ(facts.longestWords, std::vector<std::string>{"amollies"});
}

TEST_F(Verifier, EachResultIsTakenOrRefusedForWhatItIs) {
    struct Case {
        const char* what;
        Result result;
        Refusal refusal;
        int points;  // counted by the server
    };
    // An exact count earns 10, another value 7, and an accepted word one point a letter: AMOLLIES
    // makes 10 + 8 = 18, SALE after 200 makes 7 + 4 = 11. A claim must match the count exactly,
    // too low being refused like too high. In the two 3s case, 9 * 9 takes the result of 3 * 3 and
    // the drawn 9. MOLLESSE fails because it needs two e's and two s's where the draw has one of
    // each.
    const Case cases[] = {
        {"exact count, longest word", result("Émile", kExact, "AMOLLIES", 18), Refusal::None, 18},
        {"another value earns 7", result("Paul", {{50, '*', 4, 200}}, "SALE", 11), Refusal::None, 11},
        {"the value is the last line's", result("Léa", {{50, '*', 4, 200}, {9, '-', 3, 6}}, "", 7),
         Refusal::None, 7},
        {"nothing laid, nothing earned", result("Zoé", {}, "", 0), Refusal::None, 0},
        {"a word the round refused earns nothing", result("Ana", kExact, "LMAS", 10), Refusal::None, 10},
        {"and claiming its letters is forging", result("Ana", kExact, "LMAS", 14), Refusal::ForgedPoints, 10},
        {"more points than earned", result("Max", kExact, "AMOLLIES", 20), Refusal::ForgedPoints, 18},
        {"fewer points than earned", result("Max", kExact, "AMOLLIES", 17), Refusal::ForgedPoints, 18},
        {"a plate the draw has not", result("Max", {{75, '+', 4, 79}}, "", 7), Refusal::BadCalculation, 0},
        {"one 50 used twice", result("Max", {{50, '*', 50, 2500}}, "", 7), Refusal::BadCalculation, 0},
        {"two 3s are two plates", result("Max", {{3, '*', 3, 9}, {9, '*', 9, 81}}, "", 7), Refusal::None, 7},
        {"a result used twice", result("Max", {{4, '+', 9, 13}, {13, '+', 13, 26}}, "", 7),
         Refusal::BadCalculation, 0},
        {"a wrong result", result("Max", {{4, '+', 9, 14}}, "", 7), Refusal::BadCalculation, 0},
        {"a division with a remainder", result("Max", {{9, '/', 2, 4}}, "", 7), Refusal::BadCalculation, 0},
        {"a negative result", result("Max", {{2, '-', 9, 0}}, "", 7), Refusal::BadCalculation, 0},
        {"a sixth line",
         result("Max",
                {{4, '+', 2, 6},
                 {6, '+', 9, 15},
                 {15, '+', 3, 18},
                 {18, '+', 3, 21},
                 {21, '+', 50, 71},
                 {71, '+', 71, 142}},
                "", 7),
         Refusal::BadCalculation, 0},
        {"a letter the draw has not", result("Max", {}, "ZELE", 4), Refusal::NotTheLetters, 0},
        {"a letter used more often than drawn", result("Max", {}, "MOLLESSE", 8), Refusal::NotTheLetters, 0},
        {"a name longer than a profile's", result("Maximilien", {}, "", 0), Refusal::BadName, 0},
    };
    const daily::DayFacts facts = daily::DayFacts::forDay(kDay, *dictionary);
    for (const Case& c : cases) {
        const daily::Verdict v = daily::verify(c.result, facts, *dictionary);
        // Names are compared rather than enum values so that a failure prints readable text.
        EXPECT_EQ(daily::refusalName(v.refusal), std::string(daily::refusalName(c.refusal)))
            << c.what << ": " << v.why;
        // A forged claim still carries the server's own count: LMAS claimed at 14 is refused with
        // 10. For the other refusals the verdict's points are not checked.
        if (c.refusal == Refusal::None || c.refusal == Refusal::ForgedPoints)
            EXPECT_EQ(v.points.total(), c.points) << c.what;
        EXPECT_EQ(daily::pointsFor(c.result, facts, *dictionary).total(),
                  c.refusal == Refusal::BadCalculation ? c.result.word.empty() ? 0 : c.points : c.points)
            << c.what;
    }
}

TEST_F(Verifier, TheRankingTakesTodayOnceAProfileAndOrdersByPointsThenTime) {
    // Reserved names match whatever their case: the posts "admin" and "Zorm" below are both
    // refused.
    daily::Ranking ranking(*dictionary, {"Admin", "ZORM"});
    const daily::Day today = kDay;
    struct Post {
        Result result;
        daily::Day postedOn;
        Refusal refusal;
    };
    // The helper always dates a result kDay, so the day is changed afterwards to claim the next
    // one.
    Result tomorrow = result("Luc", kExact, "AMOLLIES", 18);
    tomorrow.day = 20270103;
    // The order matters, as all posts go to one ranking. EMILE comes after Émile and is the same
    // profile once case and accents are set aside; its faster time does not replace the first
    // result. Max's forged post leaves his name free for the honest one. A result is taken on its
    // own day or the day after, and refused two days later.
    const Post posts[] = {
        {result("Émile", kExact, "AMOLLIES", 18, 300, 400), today, Refusal::None},
        {result("Paul", {{50, '*', 4, 200}}, "SALE", 11), today, Refusal::None},
        {result("Léa", kExact, "AMOLLIES", 18, 200, 300), today, Refusal::None},  // as many points, faster
        {result("EMILE", kExact, "AMOLLIES", 18, 10, 10), today,
         Refusal::Duplicate},  // the same profile name
        {result("admin", {}, "", 0), today, Refusal::RefusedName},
        {result("Zorm", {}, "", 0), today, Refusal::RefusedName},
        {tomorrow, today, Refusal::WrongDay},                                           // not open yet
        {result("Noé", kExact, "AMOLLIES", 18), today.plusDays(2), Refusal::WrongDay},  // too late
        {result("Ana", kExact, "AMOLLIES", 18, 300, 400), today.plusDays(1),
         Refusal::None},  // offline, posted the next day
        {result("Max", kExact, "AMOLLIES", 25), today, Refusal::ForgedPoints},
        {result("Max", kExact, "AMOLLIES", 18, 450, 450), today,
         Refusal::None},  // a refused post is no result
    };
    for (const Post& p : posts) {
        const daily::Verdict v = ranking.post(p.result, p.postedOn);
        EXPECT_EQ(daily::refusalName(v.refusal), std::string(daily::refusalName(p.refusal))) << p.result.name;
    }
    using Entry = daily::Ranking::Entry;
    // Points come first, then the sum of both times, the smaller ahead: Léa's 200 + 300 = 500
    // beats Émile's 300 + 400 = 700. Paul's 540 is quicker than Max's 900, yet his 11 points put
    // him last.
    EXPECT_EQ(
        ranking.top(kDay.number(), 100),
        (std::vector<Entry>{
            {"Léa", 18, 500}, {"Émile", 18, 700}, {"Ana", 18, 700}, {"Max", 18, 900}, {"Paul", 11, 540}}));
    EXPECT_EQ(ranking.top(kDay.number(), 2).size(), 2u);
    EXPECT_EQ(ranking.rankOf(kDay.number(), "Paul"), 5);
    // The lookup sets case and accents aside as the duplicate check does, so "emile" finds Émile.
    EXPECT_EQ(ranking.rankOf(kDay.number(), "emile"), 2);
    // Luc's only post was refused, and 0 stands for no rank.
    EXPECT_EQ(ranking.rankOf(kDay.number(), "Luc"), 0);
    EXPECT_EQ(ranking.top(20270103, 100).size(), 0u);

    // The text form goes through the same checks.
    EXPECT_EQ(ranking.post(std::string_view("zorm-defi 1\nday 20270102\n"), today).refusal,
              Refusal::Malformed);
    EXPECT_TRUE(ranking.post(daily::encode(result("Jo", {}, "SALE", 4)), today).accepted());
    EXPECT_EQ(ranking.post(daily::encode(result("Jo", {}, "SALE", 4)), today).refusal, Refusal::Duplicate);
    // The day given is itself kept: only earlier ones go, which here takes 20270102 with it.
    ranking.forgetBefore(20270103);
    EXPECT_EQ(ranking.size(kDay.number()), 0u);
}

TEST(ResultText, ReadsBackWhatItWrites) {
    const Result r{20270102, "Émile", kExact, "AMOLLIES", 245, 310, 18};
    const std::string text = daily::encode(r);
    EXPECT_EQ(text,
              "zorm-defi 1\nday 20270102\nname Émile\nline 4 + 9 = 13\nline 13 + 3 = 16\nline 16 * 50 = 800\n"
              "line 800 + 3 = 803\nword AMOLLIES\ntime 245 310\npoints 18\n");
    EXPECT_EQ(daily::decode(text), r);
    // No lines and an empty word must survive the round trip too, as a player may let both rounds
    // run out. 450 tenths is the longest time a round allows.
    const Result empty{20270102, "Zoé", {}, "", 0, 450, 0};
    EXPECT_EQ(daily::decode(daily::encode(empty)), empty);
}

TEST(ResultText, RefusesWhatIsNoResult) {
    const std::string good = daily::encode(Result{20270102, "Jo", {{4, '+', 9, 13}}, "SALE", 10, 20, 11});
    // Changes the first occurrence of a piece in a copy of the good text. If the piece is not
    // there, find gives npos and replace throws, so a change of format stops the test instead of
    // quietly trying an unaltered text.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    // Apart from the empty text, each case spoils the good one in a single place, so a refusal
    // points to one rule. Several sit just past a limit: nine characters in a name, eleven letters
    // in a word, 451 tenths.
    const std::string cases[] = {
        "",
        good.substr(0, good.size() - 1),         // no last line feed
        with("zorm-defi 1", "zorm-defi 2"),      // another version
        with("day 20270102", "day 2027-01-02"),  //
        with("day 20270102", "day 202701020"),   // nine digits
        with("name Jo", "name "),                // no name
        with("name Jo", "name Jo\tX"),           // a control character
        with("name Jo", "name \xC3"),            // cut UTF-8
        with("name Jo", "name \xC0\xAF"),        // an overlong form
        with("name Jo", "name AbcdefghI"),       // nine characters
        with("line 4 + 9 = 13", "line 4 % 9 = 13"),
        with("line 4 + 9 = 13", "line 4 + 9 = -13"),
        with("line 4 + 9 = 13", "line 4 + 9 = 13 "),
        with("line 4 + 9 = 13", "line 4 + 9 = 1000000"),
        with("word SALE", "word sale"),                       // capitals only
        with("word SALE", "word ABCDEFGHIJK"),                // eleven letters
        with("word SALE\n", "word SALE\nline 4 + 9 = 13\n"),  // a line after the word
        with("time 10 20", "time 10 451"),                    // past the round's 45 s
        with("time 10 20", "time 10"),
        with("points 11", "points 11\npoints 11"),
        with("points 11", "points x"),
        with("points 11\n", ""),                  // a field missing
        with("points 11", "points 11\nbonus 5"),  // an unknown field
        good + std::string(1100, '#'),            // too long
    };
    for (const std::string& text : cases) {
        std::string why;
        EXPECT_FALSE(daily::decode(text, &why).has_value()) << text;
        // A refusal must also give its reason, not just an empty optional.
        EXPECT_FALSE(why.empty()) << text;
    }
    // The unspoiled text has to be accepted, or the refusals above would prove nothing about the
    // changes made to it.
    EXPECT_TRUE(daily::decode(good).has_value());
    // These lines come without the "line" keyword that the full result text puts before each.
    EXPECT_EQ(daily::linesFromText("4 + 9 = 13\n13 * 3 = 39\n"),
              (std::vector<CalcLine>{{4, '+', 9, 13}, {13, '*', 3, 39}}));
    // A line without its result makes the whole text fail; it is not skipped.
    EXPECT_FALSE(daily::linesFromText("4 + 9 =\n").has_value());
}

}  // namespace
