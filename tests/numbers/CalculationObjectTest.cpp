/*
 * Checks the record of a calculation of up to five lines: how lines are added and computed,
 * copied, compared and written as text. Most tests go through build(), which sets the two numbers
 * and the operator of a line, calls newLine to compute and count it, then stores the result as the
 * value. The tables therefore list operands only, and the results come from the code under test.
 * Tests of newLine itself drive the object by hand, to see what it leaves alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "numbers/CalculationObject.h"

namespace {

// One step without its result, which newLine works out. The operands are not checked against
// earlier results, so a table can hold lines that do not follow from each other.
struct Line {
    int a;
    int op;
    int b;
};

// A calculation built the way the solver builds it: value set, then newLine.
CalculationObject build(const std::vector<Line>& lines) {
    // An empty list gives back the fresh object, with no lines and the value 0.
    CalculationObject calc;
    for (const Line& line : lines) {
        calc.setFirstNumber(line.a);
        calc.setOperatorNumber(line.op);
        calc.setSecondNumber(line.b);
        calc.newLine();
        // newLine has already counted the line, so its result is at lineCount - 1; reading at
        // lineCount would give the slot of the next line. After the last step the value is the
        // last result: 3 + 4, then 7 * 5, leaves 35.
        calc.value = calc.lineResult[calc.lineCount - 1];
    }
    return calc;
}

TEST(CalculationObject, NewLineComputesTheResultAndCountsTheLine) {
    struct Case {
        Line line;
        int result;
    };
    const Case cases[] = {
        {{3, kCalcAdd, 4}, 7},  {{9, kCalcSub, 12}, -3}, {{6, kCalcMul, 7}, 42},
        {{12, kCalcDiv, 3}, 4}, {{7, kCalcDiv, 2}, 3},   {{-7, kCalcDiv, 2}, -3},  // toward zero
        {{12, kCalcDiv, 0}, 0},                                                    // a division by 0 gives 0
    };
    for (const Case& c : cases) {
        CalculationObject calc;
        // No case has 55 as its result, so a newLine that wrote the value would be noticed.
        calc.value = 55;
        calc.setFirstNumber(c.line.a);
        calc.setOperatorNumber(c.line.op);
        calc.setSecondNumber(c.line.b);
        calc.newLine();
        EXPECT_EQ(calc.lineResult[0], c.result) << c.line.a << " op " << c.line.op << " " << c.line.b;
        EXPECT_EQ(calc.lineCount, 1);
        EXPECT_EQ(calc.value, 55) << "newLine leaves value to the builder";
    }
}

TEST(CalculationObject, UnknownOperatorKeepsTheResultButCountsTheLine) {
    CalculationObject calc;
    // The 99 is put in the slot beforehand because no operator gives it from 3 and 4. If it is
    // still there, nothing was computed, although the line counts.
    calc.lineResult[0] = 99;
    calc.setFirstNumber(3);
    calc.setOperatorNumber(7);
    calc.setSecondNumber(4);
    calc.newLine();
    EXPECT_EQ(calc.lineResult[0], 99);
    EXPECT_EQ(calc.lineCount, 1);
}

TEST(CalculationObject, ASixthLineIsIgnoredInsteadOfWrittenPastTheArrays) {
    CalculationObject calc =
        build({{1, kCalcAdd, 2}, {3, kCalcAdd, 3}, {6, kCalcMul, 2}, {12, kCalcSub, 2}, {10, kCalcDiv, 5}});
    // The copy is taken before the setters run, so the comparison also shows that setting numbers
    // on a full calculation changes none of its five lines.
    const CalculationObject before = calc;
    calc.setFirstNumber(8);
    calc.setOperatorNumber(kCalcMul);
    calc.setSecondNumber(9);
    calc.newLine();
    EXPECT_EQ(calc.lineCount, 5);
    EXPECT_TRUE(calc.sameLines(before));
}

TEST(CalculationObject, FactoriesAndCopies) {
    // The factories return a raw pointer that the caller owns, so each is put in a unique_ptr at
    // once.
    std::unique_ptr<CalculationObject> empty(CalculationObject::NewCalculationObject());
    EXPECT_EQ(empty->lineCount, 0);
    EXPECT_EQ(empty->value, 0);
    EXPECT_EQ(calculationText(*empty), "");

    // Lines beyond lineCount are stale: the copy does not take them.
    CalculationObject source = build({{100, kCalcAdd, 7}, {107, kCalcMul, 2}, {214, kCalcSub, 4}});
    // Only the count is lowered: the third line, 214 - 4 = 210, is still in the arrays. A copy
    // that took whole arrays would have 214 in firstNumber[2] instead of 0.
    source.lineCount = 2;
    source.value = 214;
    std::unique_ptr<CalculationObject> copy(CalculationObject::NewCalculationWithCalculation(source));
    EXPECT_TRUE(copy->sameLines(source));
    EXPECT_EQ(copy->firstNumber[2], 0);
    EXPECT_EQ(copy->lineResult[2], 0);

    // setValuesFrom a two-line calculation into a four-line one: two lines
    // count, the old lines 2 and 3 stay in memory.
    CalculationObject longer =
        build({{5, kCalcAdd, 5}, {10, kCalcMul, 10}, {100, kCalcAdd, 1}, {101, kCalcSub, 2}});
    longer.setValuesFrom(*copy);
    EXPECT_EQ(longer.lineCount, 2);
    EXPECT_EQ(longer.value, 214);
    EXPECT_EQ(calculationText(longer), "100 + 7 = 107\n107 * 2 = 214\n");
    // These are leftovers of 100 + 1 and 101 - 2 = 99. Code that reads the arrays must stop at
    // lineCount, since setValuesFrom does not clear what lies beyond.
    EXPECT_EQ(longer.firstNumber[2], 100);
    EXPECT_EQ(longer.lineResult[3], 99);
}

TEST(CalculationObject, FullWhenEveryResultButTheLastIsUsedLater) {
    struct Case {
        const char* name;
        std::vector<Line> lines;
        bool full;
    };
    // A result must appear as an operand of a later line, on either side and at any distance; the
    // last result is exempt, so no line or one line is full. In the case used only by an earlier
    // line, 3 + 4 = 7 matches the 7 of the line before it, which does not count. In the case with
    // a middle result left over, the results are 5, 35, 10, 20 and 21, and the 35 is never taken
    // up.
    const Case cases[] = {
        {"empty", {}, true},
        {"one line", {{3, kCalcAdd, 4}}, true},
        {"result used next", {{3, kCalcAdd, 4}, {7, kCalcMul, 5}}, true},
        // By value: 7 x 7 counts even if both 7s could be tiles.
        {"matched by value", {{3, kCalcAdd, 4}, {7, kCalcMul, 7}}, true},
        {"right operand", {{3, kCalcAdd, 4}, {5, kCalcMul, 7}}, true},
        {"result unused", {{3, kCalcAdd, 4}, {5, kCalcMul, 6}}, false},
        {"used only by an earlier line", {{3, kCalcAdd, 7}, {3, kCalcAdd, 4}, {9, kCalcSub, 2}}, false},
        {"used four lines later",
         {{2, kCalcAdd, 3}, {6, kCalcMul, 7}, {42, kCalcSub, 2}, {40, kCalcAdd, 8}, {48, kCalcMul, 5}},
         true},
        {"a middle result left over",
         {{2, kCalcAdd, 3}, {5, kCalcMul, 7}, {6, kCalcAdd, 4}, {10, kCalcMul, 2}, {20, kCalcAdd, 1}},
         false},
        {"every result chained",
         {{2, kCalcAdd, 3}, {5, kCalcMul, 7}, {35, kCalcSub, 2}, {33, kCalcAdd, 8}, {41, kCalcMul, 5}},
         true},
        {"two results joined at the end", {{2, kCalcAdd, 3}, {6, kCalcMul, 7}, {5, kCalcMul, 42}}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(build(c.lines).isFullCalc(), c.full) << c.name;
}

// The question is asked the other way round from how the call reads: a.isSimpler(b) is true when b
// is the simpler one.
TEST(CalculationObject, IsSimplerLooksAtDivisionsThenMultiplicationsThenSubtractions) {
    struct Case {
        const char* name;
        std::vector<Line> self;
        std::vector<Line> other;
        bool otherSimpler;
    };
    // The first operator whose counts differ decides, and the later ones are no longer looked at:
    // one division against none is settled, even though the other side has two multiplications.
    // When all three counts are equal the answer is false in both directions, so a calculation is
    // not replaced by an equal one.
    const Case cases[] = {
        {"addition against subtraction", {{110, kCalcSub, 2}}, {{100, kCalcAdd, 8}}, true},
        {"subtraction against addition", {{100, kCalcAdd, 8}}, {{110, kCalcSub, 2}}, false},
        {"additions do not count",
         {{5, kCalcMul, 20}, {100, kCalcAdd, 3}},
         {{5, kCalcAdd, 5}, {10, kCalcAdd, 10}, {20, kCalcMul, 5}},
         false},
        {"additions do not count, other way",
         {{5, kCalcAdd, 5}, {10, kCalcAdd, 10}, {20, kCalcMul, 5}},
         {{5, kCalcMul, 20}, {100, kCalcAdd, 3}},
         false},
        {"fewer divisions beat more multiplications",
         {{100, kCalcDiv, 4}},
         {{5, kCalcMul, 5}, {25, kCalcMul, 2}},
         true},
        {"fewer multiplications beat more subtractions",
         {{5, kCalcMul, 5}},
         {{30, kCalcSub, 3}, {27, kCalcSub, 2}},
         true},
        {"more lines, same mix", {{7, kCalcMul, 3}}, {{7, kCalcMul, 3}, {21, kCalcAdd, 4}}, false},
        {"equal mixes", {{9, kCalcSub, 2}}, {{8, kCalcSub, 1}}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(build(c.self).isSimpler(build(c.other)), c.otherSimpler) << c.name;
}

TEST(CalculationObject, TextIsOneLinePerStepAsTheGameWritesIt) {
    const CalculationObject calc =
        build({{75, kCalcMul, 8}, {600, kCalcSub, 3}, {597, kCalcAdd, 10}, {607, kCalcDiv, 1}});
    // The whole text ends each step with a line break, the last one included; the text of a single
    // line, asked for by its index from 0, has none.
    EXPECT_EQ(calculationText(calc), "75 * 8 = 600\n600 - 3 = 597\n597 + 10 = 607\n607 / 1 = 607\n");
    EXPECT_EQ(calculationLineText(calc, 0), "75 * 8 = 600");
}

}  // namespace
