// Loading the nine word tables, looking words up, and the two searches of the
// letters round, on the dictionary the build makes.
//   bench_dictionary [--assets DIR] [benchmark options]
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/WordDictionary.h"
#include "letters/WordSearch.h"

namespace {

std::string gAssets = ZORM_BENCH_ASSETS;

// The process's peak resident memory so far, in kB.
long peakResidentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}
// Heap in use: small blocks and mmapped ones.
std::size_t heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

const WordDictionary& sharedDictionary() {
    static const std::unique_ptr<WordDictionary> dict = [] {
        auto d = std::make_unique<WordDictionary>();
        if (!d->loadAll(gAssets))
            std::fprintf(stderr, "bench_dictionary: no dictionary in %s/BIN\n", gAssets.c_str());
        return d;
    }();
    return *dict;
}

// Ten letters drawn as the letters round draws them: four to six vowels,
// each letter weighted by its count in the letter bag.
std::vector<std::string> randomDraws(std::size_t count) {
    const std::string vowels = "aeiouy";
    const std::vector<int> vowelCounts = {38, 72, 35, 28, 24, 3};
    const std::string consonants = "bcdfghjklmnpqrstvwxz";
    const std::vector<int> consonantCounts = {6,  12, 9, 5,  6,  6,  2, 2, 18, 12,
                                              20, 12, 4, 25, 30, 20, 5, 1, 3,  2};
    std::mt19937 rng(1234);
    std::discrete_distribution<int> vowel(vowelCounts.begin(), vowelCounts.end());
    std::discrete_distribution<int> consonant(consonantCounts.begin(), consonantCounts.end());
    std::uniform_int_distribution<int> vowelCount(4, 6);
    std::vector<std::string> draws;
    for (std::size_t i = 0; i < count; ++i) {
        std::string s;
        const int v = vowelCount(rng);
        for (int k = 0; k < 10; ++k) s += k < v ? vowels[vowel(rng)] : consonants[consonant(rng)];
        std::shuffle(s.begin(), s.end(), rng);
        draws.push_back(s);
    }
    return draws;
}

void reportSpread(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["max_us"] = micros.back();
}

// Loading all nine tables from the files.
void BM_LoadAllTables(benchmark::State& state) {
    std::size_t words = 0;
    for (auto _ : state) {
        WordDictionary dict;
        benchmark::DoNotOptimize(dict.loadAll(gAssets));
        words = 0;
        for (int length = 2; length <= 10; ++length) {
            const WordTable& t = dict.wordTable(length);
            for (std::size_t i = 0; i < t.size(); ++i) words += t.entry(i).words.size();
        }
    }
    state.counters["words"] = static_cast<double>(words);
}
BENCHMARK(BM_LoadAllTables)->Unit(benchmark::kMillisecond);

// One word check, on words of the dictionary and on made-up ones.
void BM_IsMot(benchmark::State& state) {
    const WordDictionary& dict = sharedDictionary();
    std::vector<std::string> words;
    std::mt19937 rng(5);
    for (int length = 2; length <= 10; ++length) {
        const WordTable& t = dict.wordTable(length);
        if (t.empty()) continue;
        std::uniform_int_distribution<std::size_t> pick(0, t.size() - 1);
        for (int i = 0; i < 200; ++i) {
            std::string key(t.entry(pick(rng)).key);
            words.push_back(key);  // letters of a word, mostly not a word
            words.push_back(WordDictionary::convertWord(t.entry(pick(rng)).words.front()));  // a word
        }
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dict.isMot(words[i]));
        if (++i == words.size()) i = 0;
    }
}
BENCHMARK(BM_IsMot);

// The longest-word search of a round, on random draws.
void BM_SelectLongestWord(benchmark::State& state) {
    WordDictionary& dict = const_cast<WordDictionary&>(sharedDictionary());
    const std::vector<std::string> draws = randomDraws(2000);
    WordSearch search(dict);
    std::vector<double> micros;
    std::size_t i = 0;
    for (auto _ : state) {
        search.setDrawnLetters(draws[i]);
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(search.selectLongestWord());
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        if (++i == draws.size()) i = 0;
    }
    reportSpread(state, micros);
}
BENCHMARK(BM_SelectLongestWord)->Unit(benchmark::kMicrosecond);

// The longest-word search on ten letters that make no word of two letters or
// more: every length from 10 down to 2 is tried (1013 lookups).
void BM_SelectLongestWordNoWord(benchmark::State& state) {
    WordDictionary& dict = const_cast<WordDictionary&>(sharedDictionary());
    WordSearch search(dict);
    search.setDrawnLetters("qqqqqqqqqq");
    for (auto _ : state) benchmark::DoNotOptimize(search.selectLongestWord());
}
BENCHMARK(BM_SelectLongestWordNoWord)->Unit(benchmark::kMicrosecond);

// The computer's search at its hardest: difficulty 4 (budget 100), aiming at 10 letters.
void BM_FindIAWordList(benchmark::State& state) {
    WordDictionary& dict = const_cast<WordDictionary&>(sharedDictionary());
    const std::vector<std::string> draws = randomDraws(2000);
    WordSearch search(dict);
    search.setValueBudget(WordSearch::valueBudgetForDifficulty(static_cast<int>(state.range(0))));
    std::vector<double> micros;
    std::size_t i = 0;
    for (auto _ : state) {
        search.setDrawnLetters(draws[i]);
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(search.findIAWordList(10));
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        dict.responsesPossibilitiesIA().clear();
        if (++i == draws.size()) i = 0;
    }
    reportSpread(state, micros);
}
BENCHMARK(BM_FindIAWordList)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--assets") == 0) {
            gAssets = argv[i + 1];
            std::copy(argv + i + 2, argv + argc, argv + i);
            argc -= 2;
            break;
        }

    // Memory of the nine tables, measured once in a fresh process before any benchmark runs.
    const long peakBefore = peakResidentKb();
    const std::size_t heapBefore = heapInUse();
    const auto start = std::chrono::steady_clock::now();
    const WordDictionary& dict = sharedDictionary();
    const double loadMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const std::size_t heapAfter = heapInUse();
    const long peakAfter = peakResidentKb();
    std::size_t keys = 0;
    for (int length = 2; length <= 10; ++length) keys += dict.wordTable(length).size();
    std::printf(
        "dictionary: %zu keys, first load %.1f ms, tables hold %.1f MB of heap, peak resident memory +%.1f "
        "MB\n",
        keys, loadMs, static_cast<double>(heapAfter - heapBefore) / 1e6,
        static_cast<double>(peakAfter - peakBefore) / 1e3);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
