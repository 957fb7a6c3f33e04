/*
 * Builds the CPU's answer from a table of four levels. The adversary's row sets the chances of the
 * draws, the operators a chain may use and, together with the tiles and the target, the tolerance
 * that decides which chains the solver lists. The solver must already hold the round's target and
 * tiles; its list and threshold are replaced here.
 */
#include "numbers/NumbersOpponent.h"

#include <algorithm>
#include <vector>

#include "engine/Random.h"

namespace {

// Level 1 to 4: simple chance, base, spread (blu 0, 1, 2), exact chance, limits of + - * /.
constexpr std::array<NumbersOpponentLevel, 4> kLevels = {{
    {70, 40, {40, 30, 50}, 10, {5, 3, 2, 0}},
    {80, 20, {20, 10, 30}, 30, {5, 3, 3, 1}},
    {90, 10, {10, 8, 12}, 60, {5, 4, 4, 2}},
    {100, 4, {4, 3, 5}, 90, {5, 4, 5, 3}},
}};

constexpr std::array<int, 10> kLevelOfAdversary = {1, 1, 2, 2, 2, 3, 3, 3, 4, 4};

// One of the candidates, by a draw.
CalculationObject pick(const std::vector<const CalculationObject*>& candidates) {
    // The candidates must not be empty, or the remainder would divide by zero; both callers test
    // this first.
    const int index = engine::Random::rand() % static_cast<int>(candidates.size());
    return *candidates[static_cast<size_t>(index)];
}

}  // namespace

int NumbersOpponent::levelForAdversary(int adversary) {
    return kLevelOfAdversary[static_cast<size_t>(std::clamp(adversary, 1, 10) - 1)];
}

const NumbersOpponentLevel& NumbersOpponent::level(int level) {
    return kLevels[static_cast<size_t>(std::clamp(level, 1, 4) - 1)];
}

int NumbersOpponent::spread(int levelNumber, int blu) {
    const NumbersOpponentLevel& l = level(levelNumber);
    return (blu == 1 || blu == 2) ? l.spread[static_cast<size_t>(blu)] : l.spread[0];
}

int NumbersOpponent::listThreshold(int levelNumber, int blu, const NumbersSolver::Values& tiles, int target,
                                   bool hundredsTilePresent) {
    int sum = 0;
    for (int v : tiles) sum += v;
    const float s = static_cast<float>(spread(levelNumber, blu));
    const float f1 = static_cast<float>(270 - sum) / 258.0f;
    const float f2 = static_cast<float>(target - 101) / 898.0f;
    // Each product is truncated on its own. Level 1, blu 0, tiles adding up to 141 and target 550
    // give 40 + 20 + 20 = 80, or 40 once halved.
    int threshold = level(levelNumber).base + static_cast<int>(f1 * s) + static_cast<int>(f2 * s);
    if (hundredsTilePresent) threshold /= 2;
    return threshold;
}

CalculationObject NumbersOpponent::chooseCalculation(NumbersSolver& solver, int adversary,
                                                     const std::function<int()>& askBlu) {
    const int levelNumber = levelForAdversary(adversary);
    const NumbersOpponentLevel& l = level(levelNumber);
    CalculationObject cpu;
    solver.clearSolutionList();

    // The simple exact construction, taken with the level's chance.
    if (solver.simpleCalc(cpu) && engine::Random::rand() % 100 < l.simpleChance) return cpu;

    // The chain search, from what the simple construction left in cpu.
    const int blu = askBlu ? askBlu() : 0;
    solver.setListThreshold(
        listThreshold(levelNumber, blu, solver.tiles(), solver.target(), solver.hundredsTilePresent()));
    solver.resetNodeCount();
    // cpu is both the starting best and the result: a simple construction that lost its draw stays
    // there unless a chain ranks higher. Chains within the threshold are listed even when they do
    // not beat it.
    solver.findBestValues(CalculationObject(), solver.tiles(), l.limits, cpu, false);
    const std::vector<CalculationObject>& list = solver.solutionList();

    if (engine::Random::rand() % 100 < l.exactChance) {
        std::vector<const CalculationObject*> exact;
        for (const CalculationObject& c : list)
            if (c.value == solver.target()) exact.push_back(&c);
        if (!exact.empty()) return pick(exact);
    }

    if (list.empty()) return cpu;
    int shortest = CalculationObject::kMaxLines;
    for (const CalculationObject& c : list) shortest = std::min(shortest, c.lineCount);
    // Lengths 3, 3, 4 and 5 make 4 the wanted one; when every chain has five lines, the cap keeps
    // all of them as candidates. Lengths 2 and 4 leave none with 3, so cpu is returned.
    const int wanted = std::min(shortest + 1, CalculationObject::kMaxLines);
    std::vector<const CalculationObject*> longer;
    for (const CalculationObject& c : list)
        if (c.lineCount == wanted) longer.push_back(&c);
    if (longer.empty()) return cpu;
    return pick(longer);
}
