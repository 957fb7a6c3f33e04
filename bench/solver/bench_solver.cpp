// The numbers solver against the plain search (bench/solver/LiteralSolver.h) on
// the same 1,000 draws of the game's own draw.
//
//   BM_Solver/BM_LiteralSolver   one full solve per iteration, cycling the draws
//   BM_PerDraw                   both on every draw (each in a pass of its own), timed
//                                one by one: median and maximum per draw of each, and their ratios
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/solver/LiteralSolver.h"
#include "engine/Random.h"
#include "numbers/NumberDraw.h"
#include "numbers/NumbersSolver.h"

namespace {

struct Draw {
    int target;
    NumbersSolver::Values tiles;
};

// Built on the first call and shared by all the benchmarks. The fixed seed gives every run the
// same draws, so timings can be compared between runs.
const std::vector<Draw>& draws() {
    static const std::vector<Draw> all = [] {
        engine::Random::srand(20240601);
        std::vector<Draw> made;
        for (int k = 0; k < 1000; ++k) {
            const NumbersSolver::Values tiles = NumberDraw::drawNumbers();
            const int target = NumberDraw::targetFromDigits(NumberDraw::drawTargetDigits());
            made.push_back({target, tiles});
        }
        return made;
    }();
    return all;
}

void BM_Solver(benchmark::State& state) {
    // One solver serves all iterations, so what its construction costs is not timed.
    NumbersSolver solver;
    size_t next = 0;
    for (auto _ : state) {
        const Draw& draw = draws()[next++ % draws().size()];
        solver.findSolution(draw.target, draw.tiles);
        benchmark::DoNotOptimize(solver.bestValue());
    }
}
BENCHMARK(BM_Solver)->Unit(benchmark::kMillisecond);

void BM_LiteralSolver(benchmark::State& state) {
    // Starts at the first draw, as BM_Solver does, but a slower search may get through fewer draws
    // in its run. BM_PerDraw is the like-for-like comparison.
    size_t next = 0;
    for (auto _ : state) {
        const Draw& draw = draws()[next++ % draws().size()];
        literal::Result result = literal::solve(draw.target, draw.tiles);
        benchmark::DoNotOptimize(result.best.value);
    }
}
BENCHMARK(BM_LiteralSolver)->Unit(benchmark::kMillisecond);

// The CPU opponent's chain search at the strongest level's operator limits.
void BM_ChainSearch(benchmark::State& state) {
    NumbersSolver solver;
    size_t next = 0;
    for (auto _ : state) {
        const Draw& draw = draws()[next++ % draws().size()];
        // findBestValues is not passed the target or the threshold, so both are set beforehand.
        // The solver is reused, hence the list is emptied for each draw.
        solver.setTarget(draw.target);
        solver.clearSolutionList();
        solver.setListThreshold(20);
        // A fresh best each time, so one draw's result is not the starting point of the next.
        CalculationObject best;
        // False for all pairs: in the plain search's terms, the first operand comes only from slot
        // 0, where each result is put back, so every line carries on from the one before.
        solver.findBestValues(CalculationObject(), draw.tiles, {5, 4, 5, 3}, best, false);
        benchmark::DoNotOptimize(best.value);
    }
}
BENCHMARK(BM_ChainSearch)->Unit(benchmark::kMicrosecond);

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Takes a copy, so the caller's order is kept. The list must not be empty. For 1,000 times it
// averages the sorted entries 499 and 500.
double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    const size_t n = times.size();
    return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
}

void BM_PerDraw(benchmark::State& state) {
    std::vector<double> fast;
    std::vector<double> plain;
    for (auto _ : state) {
        fast.clear();
        plain.clear();
        // Each search over every draw in a pass of its own, so that neither
        // runs with the other's data just pushed through the caches.
        NumbersSolver solver;
        for (const Draw& draw : draws()) {
            const auto start = std::chrono::steady_clock::now();
            solver.findSolution(draw.target, draw.tiles);
            benchmark::DoNotOptimize(solver.bestValue());
            fast.push_back(millisecondsSince(start));
        }
        for (const Draw& draw : draws()) {
            const auto start = std::chrono::steady_clock::now();
            literal::Result result = literal::solve(draw.target, draw.tiles);
            benchmark::DoNotOptimize(result.best.value);
            plain.push_back(millisecondsSince(start));
        }
    }
    const double fastMedian = median(fast);
    const double plainMedian = median(plain);
    const double fastMax = *std::max_element(fast.begin(), fast.end());
    const double plainMax = *std::max_element(plain.begin(), plain.end());
    state.counters["draws"] = static_cast<double>(fast.size());
    state.counters["solver_median_ms"] = fastMedian;
    state.counters["solver_max_ms"] = fastMax;
    state.counters["literal_median_ms"] = plainMedian;
    state.counters["literal_max_ms"] = plainMax;
    state.counters["median_ratio"] = plainMedian / fastMedian;
    state.counters["max_ratio"] = plainMax / fastMax;
}
BENCHMARK(BM_PerDraw)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
