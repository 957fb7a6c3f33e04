#include "numbers/NumbersSolver.h"

#include <climits>
#include <cstdint>

// The search visits the same nodes in the same order as a plain recursion that
// copies its calculation, numbers and operator counts into every child, and it
// keeps the same best and the same list. It avoids that work:
// - the lines under construction live on one stack of five;
// - a node's numbers are kept packed: only the numbers still in play, in slot
//   order, which is all the order of the pairs depends on (a result takes the
//   place of the first number of its pair and the second one leaves);
// - a node is only compared with the best or listed when its distance is within
//   max(best distance, list threshold); the operator mix is counted then;
// - when every operator has at least as many uses left as lines can still be
//   added (the full search), the uses are not tracked;
// - the depth is a template parameter, and the last level, whose nodes are
//   never expanded, is a flat run of tests on the remaining pair;
// - in the full search, what lies below a node with two or three lines depends
//   only on the numbers left (as a multiset: their order only changes the order
//   of the nodes below), so the first visit of each multiset records a lower
//   bound of the distances met below it and the number of nodes there. A later
//   node with the same numbers whose bound is beyond the gate is not expanded:
//   nothing below it could change the best or enter the list (the gate never
//   grows). Its nodes are still counted.

namespace {

constexpr int kMaxLines = CalculationObject::kMaxLines;

struct OperatorMix {
    int divisions = 0;
    int multiplications = 0;
    int subtractions = 0;
};

OperatorMix mixOf(const int* ops, int lines) {
    OperatorMix mix;
    for (int k = 0; k < lines; ++k) {
        mix.divisions += ops[k] == kCalcDiv ? 1 : 0;
        mix.multiplications += ops[k] == kCalcMul ? 1 : 0;
        mix.subtractions += ops[k] == kCalcSub ? 1 : 0;
    }
    return mix;
}

// The sorted numbers of a node with two or three lines, and what lies below it.
struct MemoEntry {
    int size;  // 3 or 4 numbers
    int key[4];
    int bound;  // no node below is nearer than this
    int nodes;  // nodes below
    unsigned stamp;
};

}  // namespace

// Entries are valid for the search whose stamp they carry, so a new search
// starts with an empty table without clearing it.
struct NumbersSolver::SearchMemo {
    static constexpr int kBits = 15;
    static constexpr unsigned kSize = 1u << kBits;
    static constexpr unsigned kMaxUsed = kSize / 4 * 3;
    std::vector<MemoEntry> table = std::vector<MemoEntry>(kSize, MemoEntry{0, {0, 0, 0, 0}, 0, 0, 0});
    unsigned stamp = 0;
    unsigned used = 0;

    void startSearch() {
        ++stamp;
        used = 0;
        if (stamp == 0) {  // wrapped: forget every old entry for real
            for (MemoEntry& entry : table) entry.stamp = 0;
            stamp = 1;
        }
    }

    static unsigned slotOf(int size, const int* key) {
        std::uint64_t h = static_cast<std::uint32_t>(key[0]) + (static_cast<std::uint64_t>(size) << 32);
        h = h * 0x9E3779B97F4A7C15ull + static_cast<std::uint32_t>(key[1]);
        h = h * 0xC2B2AE3D27D4EB4Full + static_cast<std::uint32_t>(key[2]);
        h = h * 0x165667B19E3779F9ull + static_cast<std::uint32_t>(key[3]);
        h *= 0x9E3779B97F4A7C15ull;
        return static_cast<unsigned>(h >> (64 - kBits));
    }

    static bool sameKey(const MemoEntry& entry, int size, const int* key) {
        return entry.size == size && entry.key[0] == key[0] && entry.key[1] == key[1] &&
               entry.key[2] == key[2] && entry.key[3] == key[3];
    }

    const MemoEntry* find(int size, const int* key) const {
        for (unsigned slot = slotOf(size, key);; slot = (slot + 1) & (kSize - 1)) {
            const MemoEntry& entry = table[slot];
            if (entry.stamp != stamp) return nullptr;
            if (sameKey(entry, size, key)) return &entry;
        }
    }

    void record(int size, const int* key, int bound, int nodes) {
        for (unsigned slot = slotOf(size, key);; slot = (slot + 1) & (kSize - 1)) {
            MemoEntry& entry = table[slot];
            if (entry.stamp != stamp) {
                if (used >= kMaxUsed) return;  // full: this multiset is not remembered
                ++used;
                entry = MemoEntry{size, {key[0], key[1], key[2], key[3]}, bound, nodes, stamp};
                return;
            }
            if (sameKey(entry, size, key)) {
                // Both bounds hold; keep the stronger.
                if (bound > entry.bound) entry.bound = bound;
                return;
            }
        }
    }
};

namespace {

// The key of a multiset of three or four numbers: sorted, 0 after three.
void sortedKey(const int* vals, int n, int* key) {
    key[3] = 0;
    for (int k = 0; k < n; ++k) key[k] = vals[k];
    for (int k = 1; k < n; ++k)
        for (int m = k; m > 0 && key[m - 1] > key[m]; --m) {
            const int t = key[m];
            key[m] = key[m - 1];
            key[m - 1] = t;
        }
}

struct Search {
    int target = 0;
    int threshold = 0;
    // A node changes something only when its distance is within the gate,
    // max(bestDistance, threshold): its value is in low .. low + width.
    int gate = 0;
    std::int64_t low = 0;
    std::uint64_t width = 0;

    // The calculation of the current node.
    int first[kMaxLines] = {};
    int op[kMaxLines] = {};
    int second[kMaxLines] = {};
    int result[kMaxLines] = {};

    int opsLeft[4] = {};

    // The best's rank: distance, lines, then its operator mix.
    int bestDistance = 0;
    int bestLines = 0;
    OperatorMix bestMix;
    CalculationObject* best = nullptr;

    std::vector<CalculationObject>* list = nullptr;
    int nodes = 0;

    NumbersSolver::SearchMemo* memo = nullptr;
    // The smallest distance judged since the current memo subtree began.
    int nearest = INT_MAX;

    void updateGate() {
        gate = bestDistance > threshold ? bestDistance : threshold;
        low = static_cast<std::int64_t>(target) - gate;
        width = 2 * static_cast<std::uint64_t>(gate);
    }

    bool nearEnough(int value) const { return static_cast<std::uint64_t>(value - low) <= width; }

    int distanceOf(int value) const { return value > target ? value - target : target - value; }

    bool full(int lines) const {
        for (int k = 0; k + 1 < lines; ++k) {
            bool used = false;
            for (int later = k + 1; later < lines && !used; ++later)
                used = first[later] == result[k] || second[later] == result[k];
            if (!used) return false;
        }
        return true;
    }

    void writeLines(CalculationObject& calc, int lines, int value) const {
        calc.lineCount = lines;
        calc.value = value;
        for (int k = 0; k < lines; ++k) {
            calc.firstNumber[k] = first[k];
            calc.operatorNumber[k] = op[k];
            calc.secondNumber[k] = second[k];
            calc.lineResult[k] = result[k];
        }
    }

    // Compares a node with the best and lists it when it qualifies.
    [[gnu::noinline]] void judge(int lines, int value) {
        const int distance = distanceOf(value);
        if (distance < nearest) nearest = distance;
        bool better = distance < bestDistance;
        OperatorMix mix;
        if (distance <= bestDistance) mix = mixOf(op, lines);
        if (!better && distance == bestDistance) {
            if (lines != bestLines) {
                better = lines < bestLines;
            } else if (mix.divisions != bestMix.divisions) {
                better = mix.divisions < bestMix.divisions;
            } else if (mix.multiplications != bestMix.multiplications) {
                better = mix.multiplications < bestMix.multiplications;
            } else {
                better = mix.subtractions < bestMix.subtractions;
            }
        }
        if (better) {
            writeLines(*best, lines, value);
            bestDistance = distance;
            bestLines = lines;
            bestMix = mix;
            updateGate();
        }
        if (distance <= threshold && full(lines)) {
            CalculationObject& copy = list->emplace_back();
            writeLines(copy, lines, value);
        }
    }

    // A last-level node that is near enough: its line, then the judgement.
    [[gnu::noinline]] void judgeLeaf(int a, int code, int b, int r) {
        first[kMaxLines - 1] = a;
        op[kMaxLines - 1] = code;
        second[kMaxLines - 1] = b;
        result[kMaxLines - 1] = r;
        judge(kMaxLines, r);
    }

    void leaf(int a, int code, int b, int r) {
        if (nearEnough(r)) judgeLeaf(a, code, b, r);
    }

    // Every line on the pair (a, b), in operator order, with the same cases as
    // the plain search: no subtraction of equals, no multiplication by 1, exact
    // divisions by 2 or more only (the larger by the smaller; twice when a = b).
    template <bool Limited, typename Line>
    void pairLines(int a, int b, Line line) {
        if (!Limited || opsLeft[kCalcAdd] >= 1) line(a, kCalcAdd, b, a + b);
        if ((!Limited || opsLeft[kCalcSub] >= 1) && a != b) {
            if (a > b)
                line(a, kCalcSub, b, a - b);
            else
                line(b, kCalcSub, a, b - a);
        }
        if ((!Limited || opsLeft[kCalcMul] >= 1) && a != 1 && b != 1) line(a, kCalcMul, b, a * b);
        if (!Limited || opsLeft[kCalcDiv] >= 1) {
            if (a >= b) {
                if (b >= 2 && a % b == 0) {
                    line(a, kCalcDiv, b, a / b);
                    if (a == b) line(b, kCalcDiv, a, 1);
                }
            } else if (a >= 2 && b % a == 0) {
                line(b, kCalcDiv, a, b / a);
            }
        }
    }

    // The last level under the pair (a, b): count the nodes, judge the near ones.
    template <bool Limited>
    void leaves(int a, int b) {
        if constexpr (!Limited) {
            // The common case, written flat.
            nodes += 1 + (a != b) + (a != 1 && b != 1);
            leaf(a, kCalcAdd, b, a + b);
            if (a > b)
                leaf(a, kCalcSub, b, a - b);
            else if (b > a)
                leaf(b, kCalcSub, a, b - a);
            if (a != 1 && b != 1) leaf(a, kCalcMul, b, a * b);
            if (a >= b) {
                if (b >= 2 && a % b == 0) {
                    ++nodes;
                    leaf(a, kCalcDiv, b, a / b);
                    if (a == b) {
                        ++nodes;
                        leaf(b, kCalcDiv, a, 1);
                    }
                }
            } else if (a >= 2 && b % a == 0) {
                ++nodes;
                leaf(b, kCalcDiv, a, b / a);
            }
        } else {
            pairLines<true>(a, b, [this](int x, int code, int y, int r) {
                ++nodes;
                leaf(x, code, y, r);
            });
        }
    }

    // Everything below a node with Lines lines and the n numbers vals, through
    // the memo when it applies.
    template <bool AllPairs, bool Limited, int Lines>
    void below(const int* vals, int n) {
        constexpr bool kRemembered = AllPairs && !Limited && (Lines == 2 || Lines == 3);
        if constexpr (kRemembered) {
            if (memo != nullptr && n == 6 - Lines) {
                int key[4];
                sortedKey(vals, n, key);
                if (const MemoEntry* entry = memo->find(n, key); entry != nullptr && entry->bound > gate) {
                    nodes += entry->nodes;
                    return;
                }
                const int outerNearest = nearest;
                const int nodesBefore = nodes;
                nearest = INT_MAX;
                expand<AllPairs, Limited, Lines>(vals, n);
                // Every node below was judged (its distance is in nearest) or was
                // farther than the gate at its time, which is at least today's.
                const int bound = nearest < gate + 1 ? nearest : gate + 1;
                memo->record(n, key, bound, nodes - nodesBefore);
                nearest = outerNearest < nearest ? outerNearest : nearest;
                return;
            }
        }
        expand<AllPairs, Limited, Lines>(vals, n);
    }

    // The children of a node with Lines lines and the n numbers vals, each
    // judged and then expanded in turn.
    template <bool AllPairs, bool Limited, int Lines>
    void expand(const int* vals, int n) {
        if constexpr (Lines >= kMaxLines) {
            return;
        } else if constexpr (Lines == kMaxLines - 1) {
            const int lastP = AllPairs ? n - 2 : 0;
            for (int p = 0; p <= lastP; ++p)
                for (int q = p + 1; q < n; ++q) leaves<Limited>(vals[p], vals[q]);
        } else {
            const int lastP = AllPairs ? n - 2 : 0;
            for (int p = 0; p <= lastP; ++p) {
                const int a = vals[p];
                for (int q = p + 1; q < n; ++q) {
                    const int b = vals[q];
                    // The child's numbers: q leaves, p takes each line's result.
                    int childVals[6];
                    for (int k = 0, c = 0; k < n; ++k)
                        if (k != q) childVals[c++] = vals[k];
                    pairLines<Limited>(a, b, [&](int x, int code, int y, int r) {
                        first[Lines] = x;
                        op[Lines] = code;
                        second[Lines] = y;
                        result[Lines] = r;
                        ++nodes;
                        if (nearEnough(r)) judge(Lines + 1, r);
                        if (r == target) return;
                        childVals[p] = r;
                        if constexpr (Limited) --opsLeft[code];
                        below<AllPairs, Limited, Lines + 1>(childVals, n - 1);
                        if constexpr (Limited) ++opsLeft[code];
                    });
                }
            }
        }
    }

    template <bool AllPairs, bool Limited>
    void expandFrom(int lines, const int* vals, int n) {
        switch (lines) {
            case 0:
                below<AllPairs, Limited, 0>(vals, n);
                break;
            case 1:
                below<AllPairs, Limited, 1>(vals, n);
                break;
            case 2:
                below<AllPairs, Limited, 2>(vals, n);
                break;
            case 3:
                below<AllPairs, Limited, 3>(vals, n);
                break;
            case 4:
                below<AllPairs, Limited, 4>(vals, n);
                break;
            default:
                break;
        }
    }
};

int clampedLines(const CalculationObject& calc) {
    return calc.lineCount < 0 ? 0 : (calc.lineCount > kMaxLines ? kMaxLines : calc.lineCount);
}

}  // namespace

void NumbersSolver::findBestValues(const CalculationObject& calc, const Values& values,
                                   const Operators& opsLeft, CalculationObject& best, bool allPairs) {
    Search search;
    search.target = target_;
    search.threshold = listThreshold_;
    search.best = &best;
    search.list = &solutionList_;
    if (allPairs) {
        if (!memo_) memo_ = std::make_unique<SearchMemo>();
        memo_->startSearch();
        search.memo = memo_.get();
    }

    const int startLines = clampedLines(calc);
    for (int k = 0; k < startLines; ++k) {
        search.first[k] = calc.firstNumber[k];
        search.op[k] = calc.operatorNumber[k];
        search.second[k] = calc.secondNumber[k];
        search.result[k] = calc.lineResult[k];
    }
    // The uses of an operator bind only when fewer are left than lines can come.
    bool limited = false;
    for (int k = 0; k < 4; ++k) {
        search.opsLeft[k] = opsLeft[k];
        limited = limited || opsLeft[k] < kMaxLines - startLines;
    }

    search.bestDistance = search.distanceOf(best.value);
    search.bestLines = best.lineCount;
    search.bestMix = mixOf(best.operatorNumber, clampedLines(best));
    search.updateGate();

    // The starting node itself, then its children. A chain search only ever
    // pairs slot 0, so it has nothing to try when slot 0 is already used.
    ++search.nodes;
    if (search.distanceOf(calc.value) <= search.gate) search.judge(startLines, calc.value);
    int vals[6];
    int n = 0;
    for (int v : values)
        if (v != 0) vals[n++] = v;
    if (calc.lineCount < kMaxLines && calc.value != target_ && (allPairs || values[0] != 0)) {
        if (allPairs && limited)
            search.expandFrom<true, true>(startLines, vals, n);
        else if (allPairs)
            search.expandFrom<true, false>(startLines, vals, n);
        else if (limited)
            search.expandFrom<false, true>(startLines, vals, n);
        else
            search.expandFrom<false, false>(startLines, vals, n);
    }
    nodeCount_ += search.nodes;
}

NumbersSolver::NumbersSolver() = default;
NumbersSolver::~NumbersSolver() = default;
NumbersSolver::NumbersSolver(NumbersSolver&&) noexcept = default;
NumbersSolver& NumbersSolver::operator=(NumbersSolver&&) noexcept = default;

void NumbersSolver::findSolution(int target, const Values& tiles) {
    target_ = target;
    tiles_ = tiles;
    simpleSolution_.reset();
    hundredsTilePresent_ = false;

    bestCalc_ = CalculationObject();
    nodeCount_ = 0;
    listThreshold_ = 0;
    solutionList_.clear();
    findBestValues(CalculationObject(), tiles_, kFullOperators, bestCalc_, true);

    bestValue_ = bestCalc_.value;
    bestText_ = calculationText(bestCalc_);

    Values values = tiles_;
    findSimpleSolutionA(values);
    if (!simpleFound()) findSimpleSolutionB(values);
}

namespace {

// Sets every entry equal to n to 0; answers whether there was one.
bool blankAll(NumbersSolver::Values& values, int n) {
    bool found = false;
    for (int& v : values) {
        if (v == n) {
            v = 0;
            found = true;
        }
    }
    return found;
}

bool hasValue(const NumbersSolver::Values& values, int n) {
    for (int v : values)
        if (v == n) return true;
    return false;
}

bool lineIs(const CalculationObject& calc, int line, int code, int x, int y) {
    if (calc.operatorNumber[line] != code) return false;
    const int a = calc.firstNumber[line];
    const int b = calc.secondNumber[line];
    return (a == x && b == y) || (a == y && b == x);
}

// The first calculation of the list with a line code (x, y) in either order.
const CalculationObject* firstWithLine(const std::vector<CalculationObject>& list, int code, int x, int y) {
    for (const CalculationObject& calc : list) {
        const int lines =
            calc.lineCount < CalculationObject::kMaxLines ? calc.lineCount : CalculationObject::kMaxLines;
        for (int k = 0; k < lines; ++k)
            if (lineIs(calc, k, code, x, y)) return &calc;
    }
    return nullptr;
}

void addLine(CalculationObject& calc, int a, int code, int b) {
    calc.setFirstNumber(a);
    calc.setOperatorNumber(code);
    calc.setSecondNumber(b);
    calc.newLine();
    calc.value = calc.lineResult[calc.lineCount - 1];
}

}  // namespace

void NumbersSolver::findSimpleSolutionA(Values& values) {
    if (!blankAll(values, 100)) return;
    const int h = hundreds();
    if (h != 1) {
        if (!blankAll(values, h)) return;
        hundredsTilePresent_ = true;
    }
    const CalculationObject* found = h == 1 ? firstWithLine(solutionList_, kCalcAdd, 100, target_ % 100)
                                            : firstWithLine(solutionList_, kCalcMul, 100, h);
    if (found) simpleSolution_ = *found;
}

void NumbersSolver::findSimpleSolutionB(Values& values) {
    if (!blankAll(values, 50)) return;
    const int h = hundreds();
    if (h > 4) return;
    if (!blankAll(values, 2 * h)) return;
    if (const CalculationObject* found = firstWithLine(solutionList_, kCalcMul, 50, 2 * h))
        simpleSolution_ = *found;
}

bool NumbersSolver::simpleCalc(CalculationObject& out) const {
    if (simpleSolution_) {
        out.setValuesFrom(*simpleSolution_);
        return true;
    }
    return buildSimpleCalc(target_, tiles_, out);
}

bool NumbersSolver::buildSimpleCalc(int target, const Values& tiles, CalculationObject& out) {
    Values values = tiles;
    CalculationObject built;
    if (!blankAll(values, 100)) return false;
    int n = 100;
    const int h = target / 100;
    const int t = target / 10 % 10;
    const int u = target % 10;
    if (h != 1) {
        if (!hasValue(values, h)) return false;
        addLine(built, h, kCalcMul, 100);
        n = 100 * h;
        blankAll(values, h);
    }
    if (t != 0) {
        if (!blankAll(values, 10)) return false;
        int m = 10;
        if (t != 1) {
            if (!hasValue(values, t)) return false;
            addLine(built, t, kCalcMul, 10);
            m = 10 * t;
            blankAll(values, t);
        }
        addLine(built, n, kCalcAdd, m);
        n += m;
    }
    if (u != 0) {
        if (!hasValue(values, u)) return false;
        addLine(built, n, kCalcAdd, u);
    }
    out.setValuesFrom(built);
    return true;
}
