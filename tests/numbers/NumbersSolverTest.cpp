/*
 * Checks the numbers solver on fixed tiles with known answers and on seeded draws whose lines are
 * replayed against the rules. A full solve with findSolution leaves the target, tiles, best
 * calculation, exact list and simple solution in the solver, and the tests read them back.
 * findBestValues is also called directly; it works on the target and list threshold already held
 * by the solver, so these must be set first. Many results are compared as text, where the order of
 * steps and operands counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Random.h"
#include "numbers/NumberDraw.h"
#include "numbers/NumbersSolver.h"

namespace {

using Values = NumbersSolver::Values;

// Compares rendered text, so a match needs the same steps with their operands in the same order.
// -1 means absent.
int indexOf(const std::vector<CalculationObject>& list, const std::string& text) {
    for (size_t k = 0; k < list.size(); ++k)
        if (calculationText(list[k]) == text) return static_cast<int>(k);
    return -1;
}

// The 1s and 2s pair up into two more 3s, and 3 * 3 * 3 * 3 = 81. That uses all six tiles, hence
// five lines. The list stays empty because a full solve lists exact results, while the best is
// kept however far off it is.
TEST(NumbersSolver, NothingNearGivesTheNearestInFiveLines) {
    NumbersSolver solver;
    solver.findSolution(999, {1, 1, 2, 2, 3, 3});
    EXPECT_EQ(solver.bestValue(), 81);
    EXPECT_EQ(solver.bestCalc().lineCount, 5);
    EXPECT_EQ(solver.bestText(), "1 + 2 = 3\n3 * 3 = 9\n9 * 3 = 27\n1 + 2 = 3\n27 * 3 = 81\n");
    EXPECT_TRUE(solver.solutionList().empty());
    EXPECT_FALSE(solver.simpleFound());
    EXPECT_FALSE(solver.hundredsTilePresent());
}

TEST(NumbersSolver, OneExactLineBeatsLongerExactCalculationsMetFirst) {
    NumbersSolver solver;
    solver.findSolution(700, {100, 7, 3, 2, 8, 10});
    EXPECT_EQ(solver.bestValue(), 700);
    EXPECT_EQ(solver.bestText(), "100 * 7 = 700\n");

    // Also exact, but five lines long. Finding it at position 0 shows that a shorter exact result
    // met later replaces it as the best. An absent single line would give -1 and fail the
    // comparison.
    const int longer =
        indexOf(solver.solutionList(),
                "100 + 7 = 107\n107 + 8 = 115\n115 * 3 = 345\n345 * 2 = 690\n690 + 10 = 700\n");
    const int oneLine = indexOf(solver.solutionList(), "100 * 7 = 700\n");
    EXPECT_EQ(longer, 0) << "the list is in search order";
    EXPECT_GT(oneLine, longer);

    EXPECT_TRUE(solver.hundredsTilePresent());
    ASSERT_TRUE(solver.simpleFound());
    EXPECT_EQ(calculationText(*solver.simpleSolution()), "100 * 7 = 700\n");
}

TEST(NumbersSolver, ListHoldsEveryExactCalculationThatWastesNoResult) {
    NumbersSolver solver;
    solver.findSolution(812, {75, 3, 6, 9, 1, 4});
    ASSERT_FALSE(solver.solutionList().empty());
    for (const CalculationObject& calc : solver.solutionList()) {
        EXPECT_EQ(calc.value, 812);
        EXPECT_TRUE(calc.isFullCalc()) << calculationText(calc);
    }
}

TEST(NumbersSolver, EveryLineFollowsTheRulesOfTheRound) {
    // Positive results, no subtraction to 0, no multiplication or division by 1,
    // no remainder; each number used once.
    engine::Random::srand(99);
    NumbersSolver solver;
    for (int draw = 0; draw < 10; ++draw) {
        const Values tiles = NumberDraw::drawNumbers();
        solver.findSolution(NumberDraw::targetFromDigits(NumberDraw::drawTargetDigits()), tiles);
        std::vector<CalculationObject> calcs = solver.solutionList();
        // A draw without an exact answer leaves the list empty, so the best is added to have at
        // least one calculation to replay.
        calcs.push_back(solver.bestCalc());
        for (const CalculationObject& calc : calcs) {
            // Each calculation starts from the full tiles. take blanks a single matching entry, so
            // using 5 twice needs two 5s. A result joins the pool after its line, so no line can
            // use its own or a later result.
            std::vector<int> pool(tiles.begin(), tiles.end());
            auto take = [&pool](int n) {
                for (int& v : pool)
                    if (v == n) {
                        v = 0;
                        return true;
                    }
                return false;
            };
            for (int k = 0; k < calc.lineCount; ++k) {
                const int a = calc.firstNumber[k];
                const int b = calc.secondNumber[k];
                const int r = calc.lineResult[k];
                SCOPED_TRACE(calculationText(calc));
                EXPECT_GT(r, 0);
                EXPECT_TRUE(take(a) && take(b)) << "line " << k << " uses a number that is not in play";
                switch (calc.operatorNumber[k]) {
                    case kCalcSub:
                        EXPECT_GT(a, b);
                        break;
                    case kCalcMul:
                        EXPECT_TRUE(a != 1 && b != 1);
                        break;
                    case kCalcDiv:
                        EXPECT_GE(b, 2);
                        EXPECT_EQ(a % b, 0);
                        break;
                    default:
                        break;
                }
                pool.push_back(r);
            }
            EXPECT_EQ(calc.value, calc.lineResult[calc.lineCount - 1]);
        }
    }
}

// Equal distances on both sides of the target: shorter, then simpler, then
// the one met first.
TEST(NumbersSolver, TiesAcrossTheTarget) {
    struct Case {
        const char* name;
        int target;
        Values values;
        const char* best;
    };
    // In the second case both candidates take two lines and miss 225 by 57, so length cannot
    // decide, and the one that adds is preferred to the one that subtracts. In the third, 104 and
    // 106 both miss 105 by 1 with one addition each.
    const Case cases[] = {
        // 100 + 10 = 110, 110 - 8 = 102 is met first, three below.
        {"shorter wins", 105, {100, 10, 8, 0, 0, 0}, "100 + 8 = 108\n"},
        // 50 - 3 = 47, 47 * 6 = 282 is met first, 57 above; 168 is 57 below.
        {"simpler wins", 225, {3, 6, 50, 0, 0, 0}, "6 + 50 = 56\n3 * 56 = 168\n"},
        // 100 + 6 = 106 comes later with the same rank.
        {"first met stays", 105, {100, 4, 6, 0, 0, 0}, "100 + 4 = 104\n"},
    };
    for (const Case& c : cases) {
        NumbersSolver solver;
        // Without findSolution the target has to be set by hand. The zeros in values leave three
        // numbers to combine, and the final true asks for every pair instead of chains from the
        // first tile.
        solver.setTarget(c.target);
        CalculationObject best;
        solver.findBestValues(CalculationObject(), c.values, NumbersSolver::kFullOperators, best, true);
        EXPECT_EQ(calculationText(best), c.best) << c.name;
    }
}

TEST(NumbersSolver, SimpleSolutionIsTheFirstListedWithTheHundredsLine) {
    struct Case {
        const char* name;
        int target;
        Values tiles;
        // Whether the tiles hold both a 100 and the target's hundreds digit. It is independent of
        // the simple solution: 728 has both tiles but no such solution, while 110 has no 1 and
        // still finds one.
        bool hundredsTile;
        const char* simple;  // empty: none found
    };
    // The partner of 50 is twice the hundreds digit, so 6 for both 312 and 300. For 500 it would
    // be 10, and although 50 * 10 is exact, no simple solution is reported.
    const Case cases[] = {
        // Hundreds digit 1: an addition of 100 and the tens and units, in
        // either order, and no tile 1 is needed.
        {"110",
         110,
         {4, 3, 100, 10, 6, 8},
         false,
         "4 + 3 = 7\n10 - 7 = 3\n3 * 6 = 18\n18 - 8 = 10\n10 + 100 = 110\n"},
        {"100 x h", 700, {100, 7, 3, 2, 8, 10}, true, "100 * 7 = 700\n"},
        // A 100 and a 7, but no exact calculation goes through 100 x 7.
        {"hundreds tile without a simple solution", 728, {9, 75, 8, 7, 10, 100}, true, ""},
        // No 3 for the first way; the second finds 50 x 6, the 50 being made.
        {"50 x 2h",
         312,
         {100, 50, 6, 2, 10, 1},
         false,
         "100 - 50 = 50\n50 * 6 = 300\n300 + 2 = 302\n302 + 10 = 312\n"},
        {"50 x 2h alone", 300, {50, 6, 1, 2, 3, 4}, false, "50 * 6 = 300\n"},
        // The second way stops above a hundreds digit of 4.
        {"50 x 10 for 500", 500, {50, 10, 3, 7, 8, 9}, false, ""},
    };
    for (const Case& c : cases) {
        NumbersSolver solver;
        solver.findSolution(c.target, c.tiles);
        EXPECT_EQ(solver.hundredsTilePresent(), c.hundredsTile) << c.name;
        EXPECT_EQ(solver.simpleFound(), *c.simple != '\0') << c.name;
        if (solver.simpleFound()) {
            EXPECT_EQ(calculationText(*solver.simpleSolution()), c.simple) << c.name;
            CalculationObject out;
            ASSERT_TRUE(solver.simpleCalc(out));
            EXPECT_EQ(calculationText(out), c.simple) << c.name;
            CalculationObject again;
            ASSERT_TRUE(solver.simpleCalc(again)) << "the simple solution stays available";
            EXPECT_TRUE(again.sameLines(out));
        }
    }
}

TEST(NumbersSolver, SimpleSearchesBlankTheNumbersTheyRecognise) {
    NumbersSolver solver;
    // The solve leaves 312 as the target, from which both searches take the hundreds digit 3. They
    // change the array passed in, which holds duplicates to show that every copy is blanked; the 6
    // is twice 3.
    solver.findSolution(312, {100, 50, 6, 2, 10, 1});
    Values values = {100, 3, 50, 6, 6, 100};
    solver.findSimpleSolutionA(values);  // h = 3: the 100s and the 3 go
    EXPECT_EQ(values, (Values{0, 0, 50, 6, 6, 0}));
    solver.findSimpleSolutionB(values);  // the 50 and the 6s go
    EXPECT_EQ(values, (Values{0, 0, 0, 0, 0, 0}));
}

// A 1 in the hundreds or tens takes the 100 or 10 as it stands, without a multiplication, and a 0
// adds no line: 105 is 100 + 5. The units always need their own tile, so 211 ends with + 1. In 334
// the hundreds spend both 3s, leaving none for the tens.
TEST(NumbersSolver, BuildSimpleCalcMakesTheTargetDigitByDigit) {
    struct Case {
        int target;
        Values tiles;
        const char* text;  // empty: cannot be built
    };
    const Case cases[] = {
        {347, {100, 3, 10, 4, 7, 1}, "3 * 100 = 300\n4 * 10 = 40\n300 + 40 = 340\n340 + 7 = 347\n"},
        {110, {100, 10, 4, 3, 6, 8}, "100 + 10 = 110\n"},
        {105, {5, 100, 2, 2, 9, 9}, "100 + 5 = 105\n"},
        {200, {2, 100, 3, 3, 9, 9}, "2 * 100 = 200\n"},
        {211, {100, 2, 10, 1, 7, 7}, "2 * 100 = 200\n200 + 10 = 210\n210 + 1 = 211\n"},
        {250, {100, 2, 10, 5, 5, 9}, "2 * 100 = 200\n5 * 10 = 50\n200 + 50 = 250\n"},
        {147, {100, 10, 4, 7, 1, 1}, "4 * 10 = 40\n100 + 40 = 140\n140 + 7 = 147\n"},
        // Repeated digits: every tile of a value goes at once.
        {334, {100, 3, 3, 10, 4, 1}, ""},
        {221, {100, 2, 2, 10, 1, 5}, ""},
        {343, {100, 3, 3, 10, 4, 5}, ""},
        // Something missing.
        {347, {75, 3, 10, 4, 7, 1}, ""},   // no 100
        {347, {100, 3, 9, 4, 7, 1}, ""},   // no 10
        {347, {100, 2, 10, 4, 7, 1}, ""},  // no 3
        {347, {100, 3, 10, 5, 7, 1}, ""},  // no 4
        {347, {100, 3, 10, 4, 8, 1}, ""},  // no 7
    };
    for (const Case& c : cases) {
        CalculationObject out;
        out.value = -1;
        const bool built = NumbersSolver::buildSimpleCalc(c.target, c.tiles, out);
        EXPECT_EQ(built, *c.text != '\0') << c.target;
        if (built) {
            EXPECT_EQ(calculationText(out), c.text) << c.target;
            EXPECT_EQ(out.value, c.target);
        } else {
            EXPECT_EQ(out.value, -1) << "a failed attempt leaves out untouched";
            EXPECT_EQ(out.lineCount, 0);
        }
    }
}

TEST(NumbersSolver, SimpleCalcAnswersFalseWhenNothingSimpleExists) {
    NumbersSolver solver;
    // No exact calculation reaches 999 from these tiles, and 999 cannot be built.
    solver.findSolution(999, {1, 1, 2, 2, 3, 3});
    CalculationObject out;
    EXPECT_FALSE(solver.simpleCalc(out));
    EXPECT_EQ(out.lineCount, 0);
}

// The first solve leaves a simple solution, the hundreds flag and a filled list, and the second
// has none of these, so anything carried over would show.
TEST(NumbersSolver, ASecondSolveStartsAfresh) {
    NumbersSolver solver;
    solver.findSolution(700, {100, 7, 3, 2, 8, 10});
    solver.findSolution(999, {1, 1, 2, 2, 3, 3});
    EXPECT_FALSE(solver.simpleFound());
    EXPECT_FALSE(solver.hundredsTilePresent());
    EXPECT_TRUE(solver.solutionList().empty());
    EXPECT_EQ(solver.bestText(), "1 + 2 = 3\n3 * 3 = 9\n9 * 3 = 27\n1 + 2 = 3\n27 * 3 = 81\n");
}

// The CPU opponent's search: chains from the first tile, under operator
// limits, listing every chain within the threshold, starting from a best it
// already holds.
TEST(NumbersSolver, ChainSearchBuildsOnTheFirstTileUnderTheLimits) {
    NumbersSolver solver;
    solver.findSolution(812, {75, 3, 6, 9, 1, 4});
    // The full solve supplies the target and tiles, but its exact calculations are still listed
    // and need not be chains, so they are cleared before the checks below.
    solver.clearSolutionList();
    solver.setListThreshold(30);
    solver.resetNodeCount();
    CalculationObject best;
    // Indexed by operator number: each entry caps how often one calculation may use that operator,
    // and the 0 forbids the last.
    const NumbersSolver::Operators limits = {5, 3, 2, 0};
    solver.findBestValues(CalculationObject(), solver.tiles(), limits, best, false);
    ASSERT_FALSE(solver.solutionList().empty());
    EXPECT_GT(solver.nodeCount(), 0);
    for (const CalculationObject& calc : solver.solutionList()) {
        SCOPED_TRACE(calculationText(calc));
        EXPECT_LE(std::abs(calc.value - 812), 30);
        int used[4] = {};
        for (int k = 0; k < calc.lineCount; ++k) {
            ++used[calc.operatorNumber[k]];
            // The first line must use the first tile, 75, and each later line the result just
            // before it. Either operand may be the link.
            const int previous = k == 0 ? 75 : calc.lineResult[k - 1];
            EXPECT_TRUE(calc.firstNumber[k] == previous || calc.secondNumber[k] == previous);
        }
        for (int op = 0; op < 4; ++op) EXPECT_LE(used[op], limits[op]);
    }

    // A best held before the search stays unless a nearer chain comes.
    CalculationObject held;
    // 75 * 9 = 675 misses 812 by 137. With additions alone the six tiles reach at most 98, which
    // is 714 away, so this calculation must stay the best.
    held.setFirstNumber(75);
    held.setOperatorNumber(kCalcMul);
    held.setSecondNumber(9);
    held.value = 675;
    held.newLine();
    solver.setListThreshold(0);
    CalculationObject kept = held;
    solver.findBestValues(CalculationObject(), solver.tiles(), {5, 0, 0, 0}, kept, false);
    EXPECT_TRUE(kept.sameLines(held)) << "no sum of the tiles comes near 812";
    // The earlier search listed a chain within 30 of the target, so 675 must give way, and the
    // outcome must equal that of a search started from an empty best.
    CalculationObject replaced = held;
    solver.findBestValues(CalculationObject(), solver.tiles(), limits, replaced, false);
    EXPECT_TRUE(replaced.sameLines(best));
}

}  // namespace
