/*
 * Keeps the calculation board as a small state machine and decides what a validation means. line_
 * and entry_ say what comes next; enterNumber and chooseOperator both ask lineResult whether their
 * step finishes the line, and complete moves on when it does. The history holds just the kind of
 * each step, so undo works out from entry_ and line_ what the last one did. validate locks the
 * round until validated is called.
 */
#include "numbers/NumbersRound.h"

#include <algorithm>

long NumbersBoard::apply(long a, int op, long b) {
    long result = 0;
    switch (op) {
        case kAdd:
            result = a + b;
            break;
        case kSubtract:
            result = a - b;
            break;
        case kMultiply:
            result = a * b;
            break;
        case kDivide:
            // Testing b first keeps zero away from the modulo. 8 / 2 gives 4, while 7 / 2 leaves a
            // remainder and is refused.
            if (b < 1 || a % b != 0) return -1;
            result = a / b;
            break;
        default:
            return -1;
    }
    // Zero is a valid result; 3 - 5 and 100 * 100 are not.
    return result < 0 || result > 9999 ? -1 : result;
}

long NumbersBoard::lineResult() const {
    const std::size_t line = static_cast<std::size_t>(line_);
    // kOperator means that both numbers are in, so callers must update entry_ before asking.
    if (entry_ != kOperator || ops_[line] == kNone) return -1;
    const long result = apply(left_[line], ops_[line], right_[line]);
    return result < 0 ? -2 : result;
}

void NumbersBoard::complete(long result) {
    results_[static_cast<std::size_t>(line_)] = static_cast<int>(result);
    entry_ = kLeft;
    ++line_;
}

NumbersBoard::NumberStep NumbersBoard::enterNumber(int value) {
    NumberStep step;
    if (line_ > kLines - 1) return step;
    step.line = line_;
    const std::size_t line = static_cast<std::size_t>(line_);
    if (entry_ == kLeft) {
        left_[line] = value;
        entry_ = kRight;
    } else if (entry_ == kRight) {
        right_[line] = value;
        // Set before lineResult, which would otherwise report the line as incomplete. If the
        // result is impossible, entry_ goes back to kRight and the next number overwrites this
        // one.
        entry_ = kOperator;
        step.right = true;
        const long result = lineResult();
        if (result == -2) {
            entry_ = kRight;
            return step;
        }
        if (result >= 0) {
            step.result = static_cast<int>(result);
            complete(result);
        }
    } else {
        return step;  // the operator must come first
    }
    history_.push_back(2);
    step.accepted = true;
    return step;
}

NumbersBoard::OperatorStep NumbersBoard::chooseOperator(int op) {
    OperatorStep step;
    if (line_ > kLines - 1) return step;
    step.line = line_;
    const std::size_t line = static_cast<std::size_t>(line_);
    if (ops_[line] != kNone) {
        // A new operator replaces the one shown, and takes its place in the history.
        step.replaced = true;
        ops_[line] = kNone;
        // At most one number can follow the operator on an open line, since a second one completes
        // the line or is refused. The operator's entry is therefore the last or the one before it.
        if (!history_.empty() && history_.back() == 1)
            history_.pop_back();
        else if (history_.size() >= 2 && history_[history_.size() - 2] == 1)
            history_.erase(history_.end() - 2);
    }
    ops_[line] = op;
    const long result = lineResult();
    if (result == -2) {
        // Both numbers stay and entry_ remains kOperator: after 3 and 5 a minus is refused, but a
        // plus can still complete the line.
        ops_[line] = kNone;
        return step;
    }
    step.accepted = true;
    history_.push_back(1);
    if (result >= 0) {
        step.result = static_cast<int>(result);
        complete(result);
    }
    return step;
}

NumbersBoard::UndoStep NumbersBoard::undo() {
    UndoStep step;
    if (history_.empty()) return step;
    step.done = true;
    if (history_.back() == 2) {
        step.releasesTile = true;
        step.right = true;
        if (entry_ == kOperator) {
            // The right number of a line still without its operator.
            entry_ = kRight;
        } else if (entry_ == kRight) {
            step.right = false;
            step.left = true;
            entry_ = kLeft;
        } else {
            // The number completed the line before.
            --line_;
            step.result = true;
            entry_ = kRight;
        }
        step.line = line_;
    } else {
        // On a full board line_ is 5, one past the end of ops_.
        const int line = std::min(line_, kLines - 1);
        step.op = true;
        step.line = line;
        // The test on line_ matters on a full board, where `line` is the completed fifth line and
        // its operator is set, so it would pass for a fresh one.
        if (entry_ == kRight || (entry_ == kLeft && line_ <= kLines - 1 && ops_[line] != kNone)) {
            // The operator after the left number, or chosen first on a fresh line.
        } else {
            // The operator completed the line before.
            --line_;
            step.line = line_;
            step.result = true;
            // Both numbers are still in: 6 and 3 completed by a minus go back to waiting for an
            // operator.
            entry_ = kOperator;
        }
        ops_[static_cast<std::size_t>(step.line)] = kNone;
    }
    if (step.result) results_[static_cast<std::size_t>(step.line)] = -1;
    history_.pop_back();
    return step;
}

void NumbersBoard::clear() {
    // left_ and right_ keep their old numbers, which lineResult does not read until entry_ shows
    // that both were entered again.
    line_ = 0;
    entry_ = kLeft;
    ops_.fill(kNone);
    results_.fill(-1);
    history_.clear();
}

std::vector<daily::CalcLine> NumbersBoard::completedLines() const {
    static constexpr char kSigns[] = {'+', '+', '-', '*', '/'};  // by operator code
    std::vector<daily::CalcLine> lines;
    for (int l = 0; l < line_ && l < kLines; ++l) {
        const int op = lineOperator(l);
        if (op < kAdd || op > kDivide || result(l) < 0) break;
        lines.push_back({left(l), kSigns[op], right(l), result(l)});
    }
    return lines;
}

int NumbersBoard::lastResult() const {
    if (line_ < 1) return 0;
    const int result = results_[static_cast<std::size_t>(line_ - 1)];
    return result < 0 ? 0 : result;
}

bool NumbersRound::validate(Validation& step) {
    // A refused call leaves `step` untouched, so the caller must check the return value first.
    if (validating_) return false;
    validating_ = true;
    if (!isLocalDuo()) {
        step = Validation::EndEntry;
        return true;
    }
    // The phase is only read here; endThinking and handOver are what move it.
    switch (DuoTurns::validateStep(duoPhase_)) {
        case DuoTurns::Step::EndThinking:
            step = Validation::EndThinking;
            break;
        case DuoTurns::Step::HandOver:
            step = Validation::HandOver;
            break;
        case DuoTurns::Step::Decide:
            step = Validation::Decide;
            break;
    }
    return true;
}
