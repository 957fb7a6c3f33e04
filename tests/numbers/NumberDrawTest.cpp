/*
 * Checks the draw of six plates and a target, first with scripted random numbers that fix each
 * choice, then over many seeded draws for fairness, and last the check that explains why a given
 * draw is impossible. The plates are 24: two each of 1 to 10 and one each of 25, 50, 75 and 100.
 * The script belongs to the random source and is shared, so it is cleared after each test.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/Random.h"
#include "numbers/NumberDraw.h"

namespace {

class NumberDrawTest : public ::testing::Test {
  protected:
    // Numbers left in a script, such as the 999 of the first test, would otherwise feed the draws
    // of the next test.
    void TearDown() override { engine::Random::clearScript(); }
};

TEST_F(NumberDrawTest, ScriptedNumbersPickPlatesByIndexAndRepickTakenOnes) {
    // Index 0 (a 1), 0 again (taken: pick anew), 10 (the other 1), 23 (100),
    // 25 (index 1: a 2), 11 (the other 2), 47 (index 23, taken), 2 (a 3).
    engine::Random::script({0, 0, 10, 23, 25, 11, 47, 2, 999});
    const std::array<int, 6> tiles = NumberDraw::drawNumbers();
    EXPECT_EQ(tiles, (std::array<int, 6>{1, 1, 100, 2, 2, 3}));
    EXPECT_EQ(engine::Random::scriptedLeft(), 1u) << "the draw takes exactly the numbers it needs";
}

TEST_F(NumberDrawTest, TargetDigitsTakeThreeNumbersAndNeverMake100) {
    struct Case {
        std::deque<int> script;
        int target;
    };
    // The hundreds are % 9 + 1, the tens % 10 and the units % 10: 17, 23, 45 give 9, 3, 5. Only
    // after "10" do the units change, so that they cannot be 0.
    const Case cases[] = {
        {{0, 0, 0}, 101},    {{0, 0, 8}, 109},   {{0, 0, 9}, 101},  // after "10" the units are % 9 + 1
        {{0, 1, 0}, 110},    {{1, 0, 0}, 200},   {{8, 9, 9}, 999},
        {{17, 23, 45}, 935}, {{9, 10, 20}, 103},  // 9 % 9 + 1 and 10 % 10 make "10" again
    };
    for (const Case& c : cases) {
        engine::Random::script(c.script);
        EXPECT_EQ(NumberDraw::targetFromDigits(NumberDraw::drawTargetDigits()), c.target);
        EXPECT_EQ(engine::Random::scriptedLeft(), 0u);
    }
}

TEST_F(NumberDrawTest, OverManyDrawsEveryPlateIsEquallyLikely) {
    // The fixed seed repeats the same draws on each run, so the tolerance below does not fail by
    // chance.
    engine::Random::srand(12345);
    constexpr int kDraws = 60000;
    std::map<int, int> seen;  // value -> tiles drawn with it
    std::map<int, int> targets;
    for (int draw = 0; draw < kDraws; ++draw) {
        const std::array<int, 6> tiles = NumberDraw::drawNumbers();
        std::map<int, int> inDraw;
        for (int tile : tiles) ++inDraw[tile];
        // This limit holds within one draw, so it is tested before the counts are added to the
        // total.
        for (const auto& [value, count] : inDraw) {
            ASSERT_LE(count, NumberDraw::plateCopies(value)) << "value " << value;
            seen[value] += count;
        }
        ++targets[NumberDraw::targetFromDigits(NumberDraw::drawTargetDigits())];
    }
    // Each plate is on 6/24 of the draws; a small number has two plates.
    const double perPlate = kDraws * 6.0 / 24.0;
    // Fourteen values: ten small numbers and four large ones. A plate is expected 60000 * 6 / 24 =
    // 15000 times, so 3 % allows 450 either way.
    ASSERT_EQ(seen.size(), 14u);
    for (const auto& [value, count] : seen) {
        const double perPlateSeen = static_cast<double>(count) / NumberDraw::plateCopies(value);
        EXPECT_NEAR(perPlateSeen / perPlate, 1.0, 0.03) << "value " << value;
    }
    // Every target from 101 to 999 comes, and nothing else.
    EXPECT_EQ(targets.begin()->first, 101);
    EXPECT_EQ(targets.rbegin()->first, 999);
    // 999 - 101 + 1 = 899, so together with the two ends this leaves no gap.
    EXPECT_EQ(targets.size(), 899u);
}

TEST_F(NumberDrawTest, DrawProblemNamesWhatCouldNotComeFromTheGame) {
    using Tiles = std::array<int, 6>;
    struct Case {
        int target;
        Tiles tiles;
        const char* problem;  // empty: a draw the game can make
    };
    const Case cases[] = {
        {700, {100, 7, 3, 2, 8, 10}, ""},
        {101, {1, 1, 10, 10, 25, 50}, ""},
        {999, {75, 100, 50, 25, 9, 9}, ""},
        {100, {100, 7, 3, 2, 8, 10}, "target 100 is outside 101..999"},
        {1000, {100, 7, 3, 2, 8, 10}, "target 1000 is outside 101..999"},
        {500, {11, 7, 3, 2, 8, 10}, "there is no plate 11"},
        {500, {0, 7, 3, 2, 8, 10}, "there is no plate 0"},
        {500, {7, 7, 7, 2, 8, 10}, "3 plates 7 but the game has only 2"},
        {500, {100, 100, 3, 2, 8, 10}, "2 plates 100 but the game has only one"},
    };
    for (const Case& c : cases) {
        const std::string problem = NumberDraw::drawProblem(c.target, c.tiles);
        // The empty case needs its own comparison: searching for an empty text succeeds in every
        // string, so find would accept a reported problem too.
        if (*c.problem == '\0')
            EXPECT_EQ(problem, "");
        else
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}

}  // namespace
