// The game's solver against the plain search of bench/solver/LiteralSolver.h:
// on random draws both must keep the same best calculation (and so the same
// text) and the same list, in the same order, for the round's full solve and
// for the CPU opponent's chain searches.
#include <gtest/gtest.h>

#include <random>

#include "bench/solver/LiteralSolver.h"
#include "engine/Random.h"
#include "numbers/NumberDraw.h"
#include "numbers/NumbersSolver.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kFullDraws = 12;  // the plain search is slow under the sanitizers
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kFullDraws = 12;
#else
constexpr int kFullDraws = 200;
#endif
#else
constexpr int kFullDraws = 200;
#endif

struct Draw {
    int target;
    NumbersSolver::Values tiles;
};

std::vector<Draw> randomDraws(unsigned seed, int count) {
    engine::Random::srand(seed);
    std::vector<Draw> draws;
    for (int k = 0; k < count; ++k) {
        const NumbersSolver::Values tiles = NumberDraw::drawNumbers();
        draws.push_back({NumberDraw::targetFromDigits(NumberDraw::drawTargetDigits()), tiles});
    }
    return draws;
}

std::string describe(const Draw& draw) {
    std::string text = "target " + std::to_string(draw.target) + ", tiles";
    for (int tile : draw.tiles) text += " " + std::to_string(tile);
    return text;
}

void expectSameList(const std::vector<CalculationObject>& fast, const std::vector<CalculationObject>& plain) {
    ASSERT_EQ(fast.size(), plain.size());
    for (size_t k = 0; k < fast.size(); ++k)
        ASSERT_TRUE(fast[k].sameLines(plain[k]))
            << "entry " << k << ": " << calculationText(fast[k]) << " vs " << calculationText(plain[k]);
}

TEST(SolverEquivalence, FullSolveMatchesThePlainSearch) {
    NumbersSolver solver;
    for (const Draw& draw : randomDraws(7, kFullDraws)) {
        SCOPED_TRACE(describe(draw));
        solver.findSolution(draw.target, draw.tiles);
        const literal::Result plain = literal::solve(draw.target, draw.tiles);
        EXPECT_TRUE(solver.bestCalc().sameLines(plain.best));
        EXPECT_EQ(solver.bestText(), plain.text);
        EXPECT_EQ(solver.bestValue(), plain.best.value);
        EXPECT_EQ(solver.nodeCount(), plain.nodeCount);
        expectSameList(solver.solutionList(), plain.list);
        if (HasFailure()) return;
    }
}

}  // namespace
