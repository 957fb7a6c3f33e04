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

// The plain search allocates for every node, which the sanitizers make slow.
#if defined(__SANITIZE_ADDRESS__)
#define ZORM_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZORM_SANITIZED 1
#endif
#endif
#ifdef ZORM_SANITIZED
constexpr int kFullDraws = 6;
constexpr int kChainDraws = 40;
#else
constexpr int kFullDraws = 200;
constexpr int kChainDraws = 300;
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

// The CPU opponent's searches: chains, operator limits of its four levels,
// list thresholds from 0 to 150, and the simple construction as the best it
// starts from when there is one.
TEST(SolverEquivalence, ChainSearchesMatchThePlainSearch) {
    const NumbersSolver::Operators levelLimits[] = {{5, 3, 2, 0}, {5, 3, 3, 1}, {5, 4, 4, 2}, {5, 4, 5, 3}};
    std::mt19937 thresholds(11);
    NumbersSolver solver;
    int draw = 0;
    for (const Draw& d : randomDraws(8, kChainDraws)) {
        SCOPED_TRACE(describe(d));
        solver.findSolution(d.target, d.tiles);
        const NumbersSolver::Operators& limits = levelLimits[draw++ % 4];
        CalculationObject best;
        solver.simpleCalc(best);
        const CalculationObject startBest = best;
        const int threshold = static_cast<int>(thresholds() % 151);

        solver.clearSolutionList();
        solver.setListThreshold(threshold);
        solver.resetNodeCount();
        solver.findBestValues(CalculationObject(), d.tiles, limits, best, false);
        const literal::Result plain = literal::search(d.target, d.tiles, limits, threshold, false, startBest);
        EXPECT_TRUE(best.sameLines(plain.best)) << calculationText(best) << " vs " << plain.text;
        EXPECT_EQ(solver.nodeCount(), plain.nodeCount);
        expectSameList(solver.solutionList(), plain.list);
        if (HasFailure()) return;
    }
}

// Every pair under operator limits: the search that neither the round nor the
// CPU makes, but findBestValues allows.
TEST(SolverEquivalence, LimitedFullSearchMatchesThePlainSearch) {
    NumbersSolver solver;
    for (const Draw& d : randomDraws(9, kFullDraws / 10)) {
        SCOPED_TRACE(describe(d));
        const NumbersSolver::Operators limits = {2, 2, 1, 1};
        solver.setTarget(d.target);
        solver.clearSolutionList();
        solver.setListThreshold(5);
        solver.resetNodeCount();
        CalculationObject best;
        solver.findBestValues(CalculationObject(), d.tiles, limits, best, true);
        const literal::Result plain = literal::search(d.target, d.tiles, limits, 5, true);
        EXPECT_TRUE(best.sameLines(plain.best));
        EXPECT_EQ(solver.nodeCount(), plain.nodeCount);
        expectSameList(solver.solutionList(), plain.list);
        if (HasFailure()) return;
    }
}

}  // namespace
