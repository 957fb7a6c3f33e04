#pragma once
// The CPU opponent of a solo numbers round. After the round's solve, it
// sometimes answers with the simple exact construction; otherwise it runs a
// chain search under its level's operator limits and picks one of the chains
// that come within a tolerance of the target: an exact one with its exact
// chance, else one of those one line longer than the shortest.
//
// Random numbers come from engine::Random::rand(), in this order: one draw
// against the simple chance when a simple construction exists, one draw
// against the exact chance, then one draw to pick among the candidates.
#include <array>
#include <functional>

#include "numbers/CalculationObject.h"
#include "numbers/NumbersSolver.h"

struct NumbersOpponentLevel {
    int simpleChance;                 // % chance to keep the simple exact construction
    int base;                         // the tolerance every draw gets
    std::array<int, 3> spread;        // added tolerance by host answer: 0 (and any other), 1, 2
    int exactChance;                  // % chance to answer exactly when a listed chain is exact
    NumbersSolver::Operators limits;  // uses of + - * / allowed in a chain
};

class NumbersOpponent {
  public:
    // Adversaries 1..10 play at levels 1..4 (1 1 2 2 2 3 3 3 4 4). An
    // adversary outside 1..10 (a store never written) is read as the nearest one.
    static int levelForAdversary(int adversary);
    // The parameters of level 1..4 (a level outside is read as the nearest one).
    static const NumbersOpponentLevel& level(int level);
    // The spread of a level for the host's difficulty answer: 1 more precise, 2 less, anything else normal.
    static int spread(int level, int blu);

    // Largest distance to the target a chain may miss by:
    // base + trunc(f1 * s) + trunc(f2 * s) with f1 = (270 - sum of the tiles) / 258 and
    // f2 = (target - 101) / 898 in single precision, halved (truncating) when the
    // draw has a 100 and a tile equal to the target's hundreds digit.
    static int listThreshold(int level, int blu, const NumbersSolver::Values& tiles, int target,
                             bool hundredsTilePresent);

    // The CPU's calculation for the adversary. `solver` has solved this round's
    // draw (findSolution); its list, threshold and node count are reused by the
    // chain search. `askBlu` gives the host's difficulty answer, asked only when
    // the simple construction is not kept. When the list holds no chain with
    // exactly the wanted number of lines, the chain search's best is kept.
    static CalculationObject chooseCalculation(NumbersSolver& solver, int adversary,
                                               const std::function<int()>& askBlu);
};
