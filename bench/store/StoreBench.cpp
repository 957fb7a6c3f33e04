// The user-defaults store with 600 keys, about the size of three full profiles
// and their letter bags: a flush (written, synced, renamed, folder synced) and
// a load. Run from a folder on the disk the game uses: the syncs dominate.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/UserDefault.h"

namespace {

class BenchFolder {
  public:
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zorm-store-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// 600 keys: mostly ints, then bools and strings, as the profile store holds.
void fill(engine::UserDefault& store) {
    for (int i = 0; i < 600; ++i) {
        std::string key = "key_number_" + std::to_string(i) + "_p" + std::to_string(i % 3 + 1);
        switch (i % 6) {
            case 0:
                store.setBoolForKey(key, i % 4 == 0);
                break;
            case 1:
                store.setStringForKey(key, "Joueur « " + std::to_string(i) + " »");
                break;
            case 2:
                store.setFloatForKey(key, static_cast<float>(i) / 7.0f);
                break;
            default:
                store.setIntegerForKey(key, i * 37 - 1000);
                break;
        }
    }
}

void BM_Flush600Keys(benchmark::State& state) {
    BenchFolder folder;
    engine::UserDefault store(folder.path());
    fill(store);
    int n = 0;
    for (auto _ : state) {
        store.setIntegerForKey("key_number_3_p1", ++n);  // one change per flush, as a draw makes
        if (!store.flush()) state.SkipWithError("flush failed");
    }
}
BENCHMARK(BM_Flush600Keys)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_Load600Keys(benchmark::State& state) {
    BenchFolder folder;
    {
        engine::UserDefault store(folder.path());
        fill(store);
        store.flush();
    }
    for (auto _ : state) {
        engine::UserDefault store(folder.path());
        benchmark::DoNotOptimize(store.getIntegerForKey("key_number_3_p1"));
    }
}
BENCHMARK(BM_Load600Keys)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
