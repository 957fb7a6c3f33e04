// What a screen change costs: the game offscreen at 1136 x 720 on its main
// menu, going to another screen and back to the menu as a player does (the
// menu's own return drops the pictures nothing holds). Each timed step is the
// new screen built and its first frame drawn: the frame a player sees stall.
// Reports the median and the longest such frame ("median_ms", "max_ms") over
// nine screen changes per iteration, with the pictures the screens share kept
// decoded within the game's budget (BM_ScreenChange) and, as the game did
// before, every unused picture dropped (BM_ScreenChangeDroppingEveryPicture).
//
// BM_RoundFrame/W/H: a frame of the numbers round's board (training, 45 s,
// its clock running), drawn in full at frames of W x H pixels: "median_ms"
// and "ns_per_pixel", which stays level when a frame costs in proportion to
// its pixels.
//
//   build/bench_screens
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../support/BenchGame.h"
#include "core/Singleton.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Texture.h"
#include "engine/UserDefault.h"
#include "engine/sdl/SdlBackend.h"
#include "links/ScreenLinks.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The game started offscreen with a profile of its own, on the main menu.
class Game {
  public:
    explicit Game(int width = 1136, int height = 720) : game_("screens", options(width, height)) {
        if (!game_.started()) return;
        Singleton::getInstance()->goMainMenu();
        frames(180);
    }
    const std::string& error() const { return game_.error(); }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(1.0f / 60);
    }
    // Milliseconds of the step that opens a screen: the screen built, its first frame drawn.
    static double open(const std::function<void()>& go) {
        const auto t0 = Clock::now();
        go();
        frames(1);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        frames(90);  // the screen's entrance plays out, untimed
        return ms;
    }

  private:
    static engine::SdlBackendOptions options(int width, int height) {
        engine::SdlBackendOptions o;
        o.offscreen = true;
        o.width = width, o.height = height;
        o.audio = false;
        return o;
    }
    bench::BenchGame game_;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void screenChanges(benchmark::State& state, size_t budget) {
    Game game;
    if (!game.error().empty()) {
        state.SkipWithError(game.error().c_str());
        return;
    }
    engine::TextureCache::getInstance()->setUnusedBudget(budget);
    const std::vector<engine::Scene* (*)()> screens = {newTimeSelectScene, newScoreScene, newRewardScene,
                                                       newDuoSelectScene, newShareScene};
    auto replace = [](engine::Scene* (*make)()) {
        return [make] { engine::Director::getInstance()->replaceScene(make()); };
    };
    auto menu = [] { Singleton::getInstance()->goMainMenu(); };
    // One round of every screen, untimed: what a player has seen once.
    for (auto make : screens) {
        Game::open(replace(make));
        Game::open(menu);
    }
    std::vector<double> all;
    for (auto _ : state) {
        double total = 0;
        for (size_t i = 0; i < screens.size(); ++i) {
            const double there = Game::open(replace(screens[i]));
            all.push_back(there);
            total += there;
            if (i + 1 == screens.size()) break;  // nine changes: five screens, four returns
            const double back = Game::open(menu);
            all.push_back(back);
            total += back;
        }
        Game::open(menu);
        state.SetIterationTime(total / 1000);
    }
    state.counters["median_ms"] = median(all);
    state.counters["max_ms"] = *std::max_element(all.begin(), all.end());
    state.counters["kept_MB"] = static_cast<double>(engine::TextureCache::getInstance()->bytes()) / (1 << 20);
}

void BM_ScreenChange(benchmark::State& state) {
    screenChanges(state, engine::TextureCache::kPlayingBudget);
}
void BM_ScreenChangeDroppingEveryPicture(benchmark::State& state) {
    screenChanges(state, 0);
}

void BM_RoundFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    Game game(width, height);
    if (!game.error().empty()) {
        state.SkipWithError(game.error().c_str());
        return;
    }
    Singleton* context = Singleton::getInstance();
    context->setGameMode(kGameModeTraining);
    context->setPlayMode(kPlayModeTrainingNumbers);
    context->setGameTime(45);
    engine::Director* director = engine::Director::getInstance();
    director->replaceScene(newChiffresScene());
    Game::frames(60 * 12);  // the draw, the reveal, the board
    std::vector<double> ms;
    for (auto _ : state) {
        director->setNeedsRedraw();
        const auto t0 = Clock::now();
        director->mainLoop(1.0f / 60);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    const double m = median(ms);
    state.counters["median_ms"] = m;
    state.counters["ns_per_pixel"] = m * 1e6 / (static_cast<double>(width) * height);
}

BENCHMARK(BM_RoundFrame)
    ->Args({1136, 720})
    ->Args({2048, 1536})
    ->Args({2732, 2048})
    ->Iterations(120)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenChange)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenChangeDroppingEveryPicture)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
