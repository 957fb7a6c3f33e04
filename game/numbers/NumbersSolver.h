#pragma once
// The numbers solver: the best value that six tiles can reach toward a target,
// with the shortest and then simplest calculation among equally near ones.
//
// The search is exhaustive over calculations of at most five lines in which each
// number (tile or earlier result) is used once: additions, subtractions of the
// smaller from the larger (never giving 0), multiplications without a 1, exact
// divisions by 2 or more. It stops below a node that has five lines or reaches
// the target. Nodes are visited depth first, pairs (i, j) with i < j in slot
// order, operators in the order + - * /; a line's result goes to slot i.
//
// Every node met is compared with the best: nearer wins, then fewer lines, then
// CalculationObject::isSimpler; among complete ties the first one met stays.
// Every node within listThreshold of the target that wastes no result
// (isFullCalc) is appended to solutionList, in the order met.
//
// The round holds one NumbersSolver. After the answers:
//
//   solver.findSolution(target, tiles);
//   context: bestText(), bestValue(), target()
//
// and in solo the CPU opponent, on the same object:
//
//   CalculationObject cpu;
//   if (solver.simpleCalc(cpu) && ...) keep it;
//   solver.clearSolutionList();
//   solver.setListThreshold(threshold);       // halved when hundredsTilePresent()
//   solver.resetNodeCount();
//   solver.findBestValues(CalculationObject(), solver.tiles(), limits, cpu, false);
//   pick among solver.solutionList() ...
//
// The search is fast (about 1.5 ms for a draw, a few ms at worst): it visits
// the same nodes as a plain node-by-node search but shares the work below equal
// numbers, so nodeCount is the plain search's count.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "numbers/CalculationObject.h"

class NumbersSolver {
  public:
    using Values = std::array<int, 6>;     // 0 marks a number already used
    using Operators = std::array<int, 4>;  // uses left of + - * /, by operator code
    static constexpr Operators kFullOperators = {5, 5, 5, 5};

    NumbersSolver();
    ~NumbersSolver();
    NumbersSolver(NumbersSolver&&) noexcept;
    NumbersSolver& operator=(NumbersSolver&&) noexcept;

    // The full solve of a draw: target 101..999, the six tiles in tile order.
    // Clears what an earlier solve left (list, simple solution, flags), searches
    // with every pair and listThreshold 0, makes the best's text, then looks for
    // the simple solution (findSimpleSolutionA, then B when A found nothing).
    // solutionList keeps the exact calculations of this search until the next one.
    void findSolution(int target, const Values& tiles);

    // One search from calc (its lines are the start of every calculation met):
    // values are the current numbers, opsLeft the uses left of each operator,
    // best the best so far, updated in place; allPairs false builds chains only
    // (pairs (0, j): the first tile, then each result with one more tile).
    // Uses target() and listThreshold(), appends to solutionList, adds to nodeCount.
    // The numbers in play must be positive (0 marks a used one) and, as in the
    // game, small enough that no calculation of them leaves the int range.
    void findBestValues(const CalculationObject& calc, const Values& values, const Operators& opsLeft,
                        CalculationObject& best, bool allPairs);

    // The simple exact solution built on 100 x hundreds digit (an addition
    // 100 + tens-and-units when the hundreds digit is 1), looked for in
    // solutionList. Blanks the numbers it recognises in values; sets
    // hundredsTilePresent when there are a 100 and a tile equal to the hundreds
    // digit (other than 1).
    void findSimpleSolutionA(Values& values);
    // The same on 50 x twice the hundreds digit, for hundreds digits up to 4.
    void findSimpleSolutionB(Values& values);

    // A simple exact calculation for the CPU: the simple solution when one was
    // found (it stays available: a second call answers the same), otherwise
    // buildSimpleCalc on the tiles. Answers false, leaving out untouched, when
    // neither gives one.
    bool simpleCalc(CalculationObject& out) const;

    // The digit-by-digit construction of simpleCalc: a 100 is needed; then
    // h * 100 when h is not 1; when t is not 0, a 10, and t * 10 when t is not 1,
    // added to what was built; then + u when u is not 0. Every tile of a value
    // used is withdrawn at once, so a target whose needed digits repeat (334)
    // cannot be built. Answers false, leaving out untouched, when it fails.
    static bool buildSimpleCalc(int target, const Values& tiles, CalculationObject& out);

    int target() const { return target_; }
    void setTarget(int target) { target_ = target; }
    int hundreds() const { return target_ / 100; }
    int tens() const { return target_ / 10 % 10; }
    int units() const { return target_ % 10; }
    const Values& tiles() const { return tiles_; }

    int bestValue() const { return bestValue_; }
    const CalculationObject& bestCalc() const { return bestCalc_; }
    // The best calculation as the game writes it, one "a + b = c\n" per line.
    const std::string& bestText() const { return bestText_; }

    const std::vector<CalculationObject>& solutionList() const { return solutionList_; }
    void clearSolutionList() { solutionList_.clear(); }
    int listThreshold() const { return listThreshold_; }
    void setListThreshold(int threshold) { listThreshold_ = threshold; }
    int nodeCount() const { return nodeCount_; }
    void resetNodeCount() { nodeCount_ = 0; }

    bool simpleFound() const { return simpleSolution_.has_value(); }
    bool hundredsTilePresent() const { return hundredsTilePresent_; }
    const std::optional<CalculationObject>& simpleSolution() const { return simpleSolution_; }

    struct SearchMemo;  // what the full search remembers between equal nodes

  private:
    int target_ = 0;
    Values tiles_{};
    int bestValue_ = 0;
    CalculationObject bestCalc_;
    std::string bestText_;
    std::vector<CalculationObject> solutionList_;
    int listThreshold_ = 0;
    int nodeCount_ = 0;
    std::optional<CalculationObject> simpleSolution_;
    bool hundredsTilePresent_ = false;
    std::unique_ptr<SearchMemo> memo_;
};
