// The numbers board as a player fills it: numbers and operators in any order,
// impossible lines refused, the undo step by step, the answer of the round.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "numbers/NumbersRound.h"

namespace {

// Plays a line written as the player taps it: numbers, and + - x / for the operators.
// Returns what each tap did: 'n' a number placed, 'o' an operator placed, '.' refused.
std::string play(NumbersBoard& board, const std::string& taps) {
    std::string done;
    std::size_t i = 0;
    while (i < taps.size()) {
        const char c = taps[i];
        if (c == ' ') {
            ++i;
            continue;
        }
        // The place in this string plus one is the operator number the board receives: '+' gives 1
        // and 'x' gives 3, so the order must match the board's own operator constants.
        const std::string ops = "+-x/";
        if (const std::size_t op = ops.find(c); op != std::string::npos) {
            done += board.chooseOperator(static_cast<int>(op) + 1).accepted ? 'o' : '.';
            ++i;
            continue;
        }
        // A run of digits is one tap, so "75" is a single number and "7 5" would be two. The text
        // may hold digits, spaces and the four operator signs; with another character the run is
        // empty and std::stoi throws.
        std::size_t end = i;
        while (end < taps.size() && std::isdigit(static_cast<unsigned char>(taps[end]))) ++end;
        done += board.enterNumber(std::stoi(taps.substr(i, end - i))).accepted ? 'n' : '.';
        i = end;
    }
    return done;
}

TEST(NumbersBoard, ALineTakesItsOperatorAtAnyPointAndGivesItsResult) {
    struct Case {
        const char* taps;
        const char* done;
        int line, result;
    };
    // The first three cases play the same line with the operator second, first and last; the third
    // tap completes it in each. 6 - 6 shows that a result of 0 is accepted, while a negative one
    // is not.
    for (const Case& c : {
             Case{"75 x 4", "non", 1, 300},
             Case{"x 75 4", "onn", 1, 300},
             Case{"75 4 x", "nno", 1, 300},
             Case{"100 / 4", "non", 1, 25},
             Case{"6 - 6", "non", 1, 0},
         }) {
        NumbersBoard board;
        EXPECT_EQ(play(board, c.taps), c.done) << c.taps;
        EXPECT_EQ(board.line(), c.line) << c.taps;
        EXPECT_EQ(board.result(0), c.result) << c.taps;
        EXPECT_EQ(board.lastResult(), c.result) << c.taps;
        EXPECT_EQ(board.entry(), NumbersBoard::kLeft) << "the next line waits for its left number";
    }
}

TEST(NumbersBoard, AnImpossibleLineIsRefusedAtTheTapThatWouldMakeIt) {
    struct Case {
        const char* taps;
        const char* done;
    };
    // The third case computes 3 - 5 = -2 only when the operator arrives, so the refusal falls on
    // the operator instead of the number. In the fifth, '+' then completes the same line.
    for (const Case& c : {
             Case{"3 - 5", "no."},      // below zero: the right number is refused
             Case{"3 5 -", "nn."},      // the operator is refused
             Case{"7 / 2", "no."},      // a division must come out exact
             Case{"100 x 100", "no."},  // above 9999
             Case{"3 5 - +", "nn.o"},   // a refused operator leaves the line waiting for another
             Case{"3 - 5 2", "no.n"},   // the refused number leaves the right place free
         }) {
        NumbersBoard board;
        EXPECT_EQ(play(board, c.taps), c.done) << c.taps;
    }
    // The 0 has to come from a completed line, so a second line is played on the same board, where
    // 9 / 0 is refused at its right number.
    NumbersBoard board;
    play(board, "6 - 6 ");  // line 1 gives 0
    EXPECT_EQ(play(board, "9 / 0"), "no.") << "no division by a result of 0";
}

TEST(NumbersBoard, AnOperatorReplacedCountsOnceInTheHistory) {
    NumbersBoard board;
    EXPECT_EQ(play(board, "75 + - x"), "nooo");
    // Four taps are accepted but two entries remain: 2 stands for the number, 1 for the operator,
    // however often it was replaced.
    EXPECT_EQ(board.history(), (std::vector<int>{2, 1}));
    EXPECT_EQ(board.lineOperator(0), NumbersBoard::kMultiply);
    NumbersBoard first;
    EXPECT_EQ(play(first, "+ 75 x 4"), "onon");
    EXPECT_EQ(first.result(0), 300);
    // The '+' was tapped before 75, yet its replacement is recorded after it: number, operator,
    // number. An undo therefore meets the steps in the order in which they took their final form.
    EXPECT_EQ(first.history(), (std::vector<int>{2, 1, 2}));
}

TEST(NumbersBoard, TheUndoTakesBackEachStepCompletedLinesIncluded) {
    NumbersBoard board;
    play(board, "75 x 4 3 - 300");  // 300, then 3 - 300 refused ... the player goes on
    ASSERT_EQ(board.line(), 1);
    ASSERT_EQ(board.entry(), NumbersBoard::kRight);

    struct Undo {
        int line;
        bool left, right, op, result, releases;
        int entryAfter, lineAfter;
    };
    const Undo expected[] = {
        {1, false, false, true, false, false, NumbersBoard::kRight, 1},  // the "-"
        {1, true, false, false, false, true, NumbersBoard::kLeft, 1},    // the 3
        {0, false, true, false, true, true, NumbersBoard::kRight, 0},    // the 4 and the line's result
        {0, false, false, true, false, false, NumbersBoard::kRight, 0},  // the "x"
        {0, true, false, false, false, true, NumbersBoard::kLeft, 0},    // the 75
    };
    for (const Undo& u : expected) {
        const NumbersBoard::UndoStep step = board.undo();
        ASSERT_TRUE(step.done);
        EXPECT_EQ(step.line, u.line);
        EXPECT_EQ(step.left, u.left);
        EXPECT_EQ(step.right, u.right);
        EXPECT_EQ(step.op, u.op);
        EXPECT_EQ(step.result, u.result);
        EXPECT_EQ(step.releasesTile, u.releases);
        EXPECT_EQ(board.entry(), u.entryAfter);
        EXPECT_EQ(board.line(), u.lineAfter);
    }
    EXPECT_FALSE(board.undo().done) << "nothing left to take back";
    EXPECT_EQ(board.lastResult(), 0);

    // A line completed by its operator opens again waiting for the operator.
    play(board, "75 4 x");
    // Here the operator was the completing tap, so one undo removes it together with the result
    // and leaves 75 and 4 in place. A '+' then closes the line as 75 + 4 = 79.
    const NumbersBoard::UndoStep step = board.undo();
    EXPECT_TRUE(step.op && step.result);
    EXPECT_EQ(board.entry(), NumbersBoard::kOperator);
    EXPECT_EQ(play(board, "+"), "o");
    EXPECT_EQ(board.result(0), 79);
}

TEST(NumbersBoard, AFullBoardTakesNothingMoreAndItsAnswerIsTheFifthLine) {
    NumbersBoard board;
    // The lines give 3, 6, 10, 15 and 21, each one reusing the result before it. Fifteen taps are
    // accepted, three a line.
    EXPECT_EQ(play(board, "1 + 2  3 + 3  6 + 4  10 + 5  15 + 6"), "nonnonnonnonnon");
    EXPECT_EQ(board.line(), NumbersBoard::kLines);
    // With no line left open, a number and an operator are both refused, and the last result stays
    // 21.
    EXPECT_EQ(play(board, "7 +"), "..");
    EXPECT_EQ(board.lastResult(), 21);
    board.clear();
    EXPECT_EQ(board.line(), 0);
    EXPECT_EQ(board.lastResult(), 0);
    EXPECT_TRUE(board.history().empty());
}

TEST(NumbersBoard, TheCompletedLinesAreKeptWithTheirSignsAndTheLineInProgressIsLeftOut) {
    struct Case {
        const char* taps;
        std::vector<daily::CalcLine> lines;
    };
    // The tapped 'x' is kept as '*'. In the fourth case 15 and 'x' are already placed, but without
    // a right number the line has no result and is not listed.
    for (const Case& c : {
             Case{"", {}},
             Case{"75 x", {}},
             Case{"75 x 4  300 - 25  275 / 5", {{75, '*', 4, 300}, {300, '-', 25, 275}, {275, '/', 5, 55}}},
             Case{"6 + 9  15 x", {{6, '+', 9, 15}}},
             Case{"1 + 2  3 + 3  6 + 4  10 + 5  15 + 6",
                  {{1, '+', 2, 3}, {3, '+', 3, 6}, {6, '+', 4, 10}, {10, '+', 5, 15}, {15, '+', 6, 21}}},
         }) {
        NumbersBoard board;
        play(board, c.taps);
        EXPECT_EQ(board.completedLines(), c.lines) << c.taps;
    }
}

TEST(NumbersRound, OneValidationPerEntryAndTheLocalDuoTurnsInOrder) {
    NumbersRound solo(RoundMode::Solo);
    // This has no starting value, so it is read only after validate has returned true; the
    // ASSERT_TRUE before each reading ensures that.
    NumbersRound::Validation step;
    ASSERT_TRUE(solo.validate(step));
    EXPECT_EQ(step, NumbersRound::Validation::EndEntry);
    // A validation stays closed until validated() is called. Solo never calls it here, so a second
    // request in the same entry gets false.
    EXPECT_FALSE(solo.validate(step)) << "the time running out in the validation's frame";

    // Two players on one device need three validations: the end of the thinking time, the
    // hand-over to the other player, then the decision. Calling validated() after each of the
    // first two steps lets the next one through.
    NumbersRound duo(RoundMode::LocalDuo);
    EXPECT_TRUE(duo.isDuo() && duo.isLocalDuo() && !duo.isConnected() && !duo.isSolo());
    ASSERT_TRUE(duo.validate(step));
    EXPECT_EQ(step, NumbersRound::Validation::EndThinking);
    duo.endThinking();
    duo.validated();
    ASSERT_TRUE(duo.validate(step));
    EXPECT_EQ(step, NumbersRound::Validation::HandOver);
    duo.handOver();
    duo.validated();
    ASSERT_TRUE(duo.validate(step));
    EXPECT_EQ(step, NumbersRound::Validation::Decide);
    // The first call claims the solving and later ones get false, so a caller that tests the
    // result solves once per round.
    EXPECT_TRUE(duo.solveOnce());
    EXPECT_FALSE(duo.solveOnce());
}

}  // namespace
