// The CPU opponent of a solo numbers round: its levels, its tolerance, and
// the calculation it picks, with the random numbers scripted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>

#include "engine/Random.h"
#include "numbers/NumberDraw.h"
#include "numbers/NumbersOpponent.h"

namespace {

using Values = NumbersSolver::Values;

class NumbersOpponentTest : public ::testing::Test {
  protected:
    void TearDown() override { engine::Random::clearScript(); }

    // Solves the draw as the round does, then lets the adversary answer.
    CalculationObject answer(const Values& tiles, int target, int adversary, std::deque<int> script,
                             int blu = 0) {
        solver.findSolution(target, tiles);
        engine::Random::script(script);
        CalculationObject cpu = NumbersOpponent::chooseCalculation(solver, adversary, [this, blu] {
            ++bluAsked;
            return blu;
        });
        EXPECT_EQ(engine::Random::scriptedLeft(), 0u) << "every scripted number is drawn";
        return cpu;
    }

    NumbersSolver solver;
    int bluAsked = 0;
};

int countOf(const CalculationObject& c, int op) {
    int n = 0;
    for (int k = 0; k < c.lineCount; ++k) n += c.operatorNumber[k] == op;
    return n;
}

// A chain: the first line takes the first tile, each later line the result before it.
bool isChain(const CalculationObject& c, int firstTile) {
    for (int k = 0; k < c.lineCount; ++k) {
        const int carried = k == 0 ? firstTile : c.lineResult[k - 1];
        if (c.firstNumber[k] != carried && c.secondNumber[k] != carried) return false;
    }
    return true;
}

TEST_F(NumbersOpponentTest, AdversariesPlayAtFourLevels) {
    const int levels[] = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};  // adversaries 0 to 11
    for (int adversary = 0; adversary <= 11; ++adversary)
        EXPECT_EQ(NumbersOpponent::levelForAdversary(adversary), levels[adversary]) << adversary;

    const int spreads[4][4] = {
        {40, 30, 50, 40}, {20, 10, 30, 20}, {10, 8, 12, 10}, {4, 3, 5, 4}};  // blu 0 1 2 3
    for (int level = 1; level <= 4; ++level)
        for (int blu = 0; blu <= 3; ++blu)
            EXPECT_EQ(NumbersOpponent::spread(level, blu), spreads[level - 1][blu]) << level << " " << blu;
}

TEST_F(NumbersOpponentTest, ToleranceGrowsWithSmallTilesAndHighTargets) {
    struct Row {
        int level, blu;
        Values tiles;
        int target;
        bool hundredsTile;
        int threshold;
    };
    const Row rows[] = {
        {1, 0, {100, 75, 50, 25, 10, 10}, 101, false, 40},  // both fractions 0
        {3, 2, {1, 1, 2, 2, 3, 3}, 999, false, 34},         // both fractions 1: 10 + 12 + 12
        {3, 2, {1, 1, 2, 2, 3, 3}, 999, true, 17},          // halved
        {1, 2, {100, 75, 50, 25, 10, 10}, 101, true, 20},
        // f1 = 165 / 258 and f2 = 398 / 898, each product truncated: 20 + 12 + 8.
        {2, 0, {50, 25, 10, 8, 7, 5}, 499, false, 40},
    };
    for (const Row& r : rows)
        EXPECT_EQ(NumbersOpponent::listThreshold(r.level, r.blu, r.tiles, r.target, r.hundredsTile),
                  r.threshold)
            << "level " << r.level << " target " << r.target;
}

TEST_F(NumbersOpponentTest, StrongestLevelAlwaysTakesTheSimpleConstruction) {
    // 100 and the hundreds digit 7 are drawn: 100 x 7 is the simple solution.
    for (int draw : {0, 57, 99}) {
        bluAsked = 0;
        CalculationObject cpu = answer({100, 7, 3, 2, 8, 10}, 700, 10, {draw});
        EXPECT_EQ(calculationText(cpu), "100 * 7 = 700\n");
        EXPECT_EQ(bluAsked, 0) << "no chain search, so the host is not asked";
    }
    // The simple solution is the first listed exact calculation with 100 x 4, whatever its other lines.
    CalculationObject cpu = answer({2, 100, 3, 10, 4, 9}, 432, 9, {99});
    ASSERT_TRUE(solver.simpleSolution().has_value());
    EXPECT_TRUE(cpu.sameLines(*solver.simpleSolution())) << calculationText(cpu);
    EXPECT_EQ(cpu.value, 432);
}

TEST_F(NumbersOpponentTest, WeakerLevelsLeaveTheSimpleConstructionBy) {
    // Level 1 keeps it below 70: a draw of 70 sends it to the chain search,
    // which starts from the simple construction as its best.
    CalculationObject cpu = answer({100, 7, 3, 2, 8, 10}, 700, 1, {70, 99, 0});
    EXPECT_EQ(bluAsked, 1);
    EXPECT_TRUE(isChain(cpu, 100));
    EXPECT_EQ(countOf(cpu, kCalcDiv), 0);
    EXPECT_EQ(calculationText(answer({100, 7, 3, 2, 8, 10}, 700, 1, {69})), "100 * 7 = 700\n");
}

TEST_F(NumbersOpponentTest, ExactChanceTakesAListedExactChain) {
    // No 100 nor 50: no simple construction, so the first draw is the exact chance.
    const Values tiles = {25, 4, 3, 7, 2, 9};
    for (int pick : {0, 1, 5}) {
        CalculationObject cpu = answer(tiles, 107, 3, {29, pick});
        EXPECT_EQ(cpu.value, 107);
        std::vector<CalculationObject> exact;
        for (const CalculationObject& c : solver.solutionList())
            if (c.value == 107) exact.push_back(c);
        ASSERT_FALSE(exact.empty());
        EXPECT_TRUE(cpu.sameLines(exact[static_cast<size_t>(pick) % exact.size()])) << calculationText(cpu);
        EXPECT_TRUE(isChain(cpu, 25));
    }
}

TEST_F(NumbersOpponentTest, OtherwiseAChainOneLineLongerThanTheShortest) {
    const Values tiles = {25, 4, 3, 7, 2, 9};
    for (int pick : {0, 3}) {
        CalculationObject cpu = answer(tiles, 107, 3, {30, pick});  // 30 misses level 2's exact chance
        const auto& list = solver.solutionList();
        ASSERT_FALSE(list.empty());
        int shortest = 5;
        for (const CalculationObject& c : list) shortest = std::min(shortest, c.lineCount);
        std::vector<CalculationObject> longer;
        for (const CalculationObject& c : list)
            if (c.lineCount == shortest + 1) longer.push_back(c);
        ASSERT_FALSE(longer.empty());
        EXPECT_TRUE(cpu.sameLines(longer[static_cast<size_t>(pick) % longer.size()])) << calculationText(cpu);
        EXPECT_LE(std::abs(cpu.value - 107), solver.listThreshold());
    }
}

TEST_F(NumbersOpponentTest, HostAnswerChangesTheTolerance) {
    const Values tiles = {25, 4, 3, 7, 2, 9};
    int threshold[3];
    for (int b = 0; b <= 2; ++b) {
        answer(tiles, 107, 3, {99, 0}, b);
        threshold[b] = solver.listThreshold();
        EXPECT_EQ(threshold[b], NumbersOpponent::listThreshold(2, b, tiles, 107, false));
    }
    EXPECT_LT(threshold[1], threshold[0]);  // more precise
    EXPECT_LT(threshold[0], threshold[2]);  // less precise
}

TEST_F(NumbersOpponentTest, EachLevelKeepsToItsOperatorsInChains) {
    // Draws without 100 or 50, so that no simple construction exists and every
    // answer comes from the chain search; the C library's numbers for the choices.
    engine::Random::srand(20261222);
    int maxDivisions[5] = {};
    for (int round = 0; round < 60;) {
        const Values tiles = NumberDraw::drawNumbers();
        if (std::find(tiles.begin(), tiles.end(), 100) != tiles.end() ||
            std::find(tiles.begin(), tiles.end(), 50) != tiles.end())
            continue;
        const int adversary = round % 10 + 1;
        const int level = NumbersOpponent::levelForAdversary(adversary);
        const int target = 101 + engine::Random::rand() % 899;
        ++round;
        solver.findSolution(target, tiles);
        CalculationObject cpu = NumbersOpponent::chooseCalculation(solver, adversary, [] { return 0; });
        SCOPED_TRACE(calculationText(cpu));
        const auto& limits = NumbersOpponent::level(level).limits;
        for (int op = 0; op < 4; ++op) EXPECT_LE(countOf(cpu, op), limits[static_cast<size_t>(op)]);
        EXPECT_TRUE(isChain(cpu, tiles[0]));
        maxDivisions[level] = std::max(maxDivisions[level], countOf(cpu, kCalcDiv));
    }
    EXPECT_EQ(maxDivisions[1], 0);
}

}  // namespace
