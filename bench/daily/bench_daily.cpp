// How many posted daily results a server checks per second on one core: the
// text decoded, every line replayed on the day's plates, the word looked up
// in the drawn letters and the dictionary, the points counted. The day's
// facts (its draw, best value and longest words) are worked out once, as the
// server keeps them; that once-a-day cost is measured apart.
//
//   bench_daily [benchmark options]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/WordDictionary.h"
#include "daily/DailyVerifier.h"

namespace {

WordDictionary& dictionary() {
    static WordDictionary* d = [] {
        auto* dict = new WordDictionary;
        if (!dict->loadAll(ZORM_BENCH_ASSETS))
            std::fprintf(stderr, "no dictionary in %s\n", ZORM_BENCH_ASSETS);
        return dict;
    }();
    return *d;
}

const daily::Day kDay{2027, 1, 2};  // plates 4 2 9 3 3 50, target 803, letters woaelmslhi

// Honest results and forged ones, in their text form, as they arrive.
std::vector<std::string> posts() {
    using daily::CalcLine;
    const std::vector<CalcLine> exact = {
        {4, '+', 9, 13}, {13, '+', 3, 16}, {16, '*', 50, 800}, {800, '+', 3, 803}};
    const std::vector<daily::Result> results = {
        {kDay.number(), "Émile", exact, "AMOLLIES", 245, 310, 18},
        {kDay.number(), "Paul", {{50, '*', 4, 200}}, "SALE", 300, 300, 11},
        {kDay.number(), "Max", exact, "AMOLLIES", 100, 100, 25},                // forged points
        {kDay.number(), "Léa", {{50, '*', 50, 2500}}, "MOLLES", 100, 100, 13},  // an impossible line
        {kDay.number(), "Ana", exact, "LMAS", 200, 200, 10},                    // a refused word
    };
    std::vector<std::string> texts;
    for (const daily::Result& r : results) texts.push_back(daily::encode(r));
    return texts;
}

void BM_VerifyResult(benchmark::State& state) {
    const daily::DayFacts facts = daily::DayFacts::forDay(kDay, dictionary());
    const std::vector<std::string> texts = posts();
    std::size_t i = 0, accepted = 0;
    for (auto _ : state) {
        const std::optional<daily::Result> r = daily::decode(texts[i]);
        const daily::Verdict v = daily::verify(*r, facts, dictionary());
        accepted += v.accepted() ? 1 : 0;
        benchmark::DoNotOptimize(v);
        i = (i + 1) % texts.size();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.counters["accepted_share"] =
        static_cast<double>(accepted) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_VerifyResult);

// Once a day: the draw, the solver and the longest-word search.
void BM_DayFacts(benchmark::State& state) {
    long day = kDay.serial();
    for (auto _ : state)
        benchmark::DoNotOptimize(daily::DayFacts::forDay(daily::Day::fromSerial(day++), dictionary()));
}
BENCHMARK(BM_DayFacts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
