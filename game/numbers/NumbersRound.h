#pragma once
// A numbers round as plain state, moved by the screen one step at a time.
//
// The board has five lines "a op b = r". A line takes its left number, its
// operator and its right number in any order but the right number before the
// left; it is complete once all three are there and the result is a whole
// number from 0 to 9999 (a division must come out exact), and the next line
// begins. A number that would make the line's result impossible is refused,
// and so is an operator. The undo step takes back the last number or
// operator placed, completed lines included; the results of lines 1 to 4 may
// be used again as numbers, the fifth's not. The player's answer is the
// result of the last completed line, 0 before the first.
//
// Around the board: the mode (training, a solo match or challenge, a duo on
// one device or between two), the duo's turns, and the validation, which
// happens once per entry. The thinking time is the round timer's
// (round/RoundClock.h).
#include <array>
#include <vector>

#include "daily/DailyResult.h"
#include "round/DuoTurns.h"
#include "round/RoundMode.h"

class NumbersBoard {
  public:
    static constexpr int kLines = 5;
    // Operators: 1 +, 2 -, 3 ×, 4 ÷.
    enum Operator { kNone = 0, kAdd = 1, kSubtract = 2, kMultiply = 3, kDivide = 4 };
    // What the line waits for next: its left number, its right number, or its operator
    // (both numbers are in). An operator may come at any point of the line.
    enum Entry { kLeft = 1, kRight = 2, kOperator = 3 };

    // A number placed, or refused.
    struct NumberStep {
        bool accepted = false;
        int line = 0;
        bool right = false;  // it went right of the operator (else left)
        int result = -1;     // the line's result when this number completed it
    };
    NumberStep enterNumber(int value);

    // An operator placed (replacing the line's), or refused.
    struct OperatorStep {
        bool accepted = false;
        int line = 0;
        bool replaced = false;  // the line's operator was taken away first (even when refused)
        int result = -1;
    };
    OperatorStep chooseOperator(int op);

    // What the undo step took back, on one line.
    struct UndoStep {
        bool done = false;
        int line = 0;
        bool left = false, right = false, op = false;
        bool result = false;        // the line's result (and its "=") went: the line is open again
        bool releasesTile = false;  // the last number used is free again
    };
    UndoStep undo();
    void clear();

    // The line being entered (kLines once the board is full) and what it waits for.
    int line() const { return line_; }
    int entry() const { return entry_; }
    int lineOperator(int line) const { return ops_[static_cast<std::size_t>(line)]; }
    // The history of the steps taken, for the undo: 2 a number, 1 an operator.
    const std::vector<int>& history() const { return history_; }
    // The result of the last completed line, 0 before the first.
    int lastResult() const;
    int result(int line) const { return results_[static_cast<std::size_t>(line)]; }
    // The numbers of a line.
    int left(int line) const { return left_[static_cast<std::size_t>(line)]; }
    int right(int line) const { return right_[static_cast<std::size_t>(line)]; }
    // The completed lines, in order, as the day's result keeps them.
    std::vector<daily::CalcLine> completedLines() const;

    // The result of `a op b`, or -1 when the line cannot have it.
    static long apply(long a, int op, long b);

  private:
    // The current line's result once both numbers and the operator are in; -1 when
    // the line is not complete, -2 when its result is impossible.
    long lineResult() const;
    void complete(long result);

    int line_ = 0;
    int entry_ = kLeft;
    std::array<int, kLines> ops_{};
    std::array<int, kLines> left_{}, right_{};
    std::array<int, kLines> results_{-1, -1, -1, -1, -1};
    std::vector<int> history_;
};

class NumbersRound : public RoundMode {
  public:
    explicit NumbersRound(RoundMode mode = RoundMode::Training) : RoundMode(mode) {}

    NumbersBoard& board() { return board_; }
    const NumbersBoard& board() const { return board_; }

    // The board takes steps once shown, never under the quit question or a validation.
    void showBoard() { boardShown_ = true; }
    bool boardShown() const { return boardShown_; }

    // The validate button (or the time running out). In a local duo it moves
    // the turns on; elsewhere it ends the entry. False when a validation is
    // under way already.
    enum class Validation { EndThinking, HandOver, Decide, EndEntry };
    bool validate(Validation& step);
    // The validation is over and the round goes on (a local duo's next turn).
    void validated() { validating_ = false; }
    bool validating() const { return validating_; }

    // A local duo's turn (DuoTurns::Phase): the thinking is over, player 1
    // enters; his answer is kept, the guest enters.
    int duoPhase() const { return duoPhase_; }
    void endThinking() { duoPhase_ = DuoTurns::kPlayer1Enters; }
    void handOver() { duoPhase_ = DuoTurns::kPlayer2Enters; }

    // The round's result is worked out once, whatever calls for it again.
    bool solveOnce() {
        if (solved_) return false;
        solved_ = true;
        return true;
    }

  private:
    NumbersBoard board_;
    bool boardShown_ = false;
    bool validating_ = false;
    bool solved_ = false;
    int duoPhase_ = DuoTurns::kThinking;
};
