// What a still screen costs: the game in a real window on its main menu, its
// buttons in place, nothing moving, for a second of wall time per iteration.
// Reports "cpu_per_wall" (processor time over wall time: 0.05 is 5 % of one
// core) and "drawn_per_s" (frames drawn in a second). BM_IdleMainMenu is the
// game as it runs; BM_IdleMainMenuDrawingEveryFrame draws every frame anyway,
// as the game did before still frames were left undrawn.
//
//   xvfb-run -a -s '-screen 0 1280x1024x24' build/bench_idle
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "../support/BenchGame.h"
#include "core/Singleton.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlLoop.h"
#include "shell/MainMenuScene.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The game started in a window with a profile of its own, on the main menu.
class IdleGame {
  public:
    IdleGame() : game_("idle", options()) {
        if (!game_.started()) return;
        engine::Director::getInstance()->replaceScene(MainMenuScene::scene());
        input_ = std::make_unique<engine::SdlInput>(game_.backend(), nullptr);
        run(3.0, false);  // the buttons come in, the music would start
    }
    ~IdleGame() { input_.reset(); }

    const std::string& error() const { return game_.error(); }

    // Runs the window's own loop for `seconds` of wall time.
    void run(double seconds, bool drawEveryFrame) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        engine::Director* director = engine::Director::getInstance();
        engine::runWindowLoop(*input_, [&] {
            if (drawEveryFrame) director->setNeedsRedraw();
            return Clock::now() < end;
        });
    }

  private:
    static engine::SdlBackendOptions options() {
        engine::SdlBackendOptions o;
        o.audio = false;
        return o;
    }
    bench::BenchGame game_;
    std::unique_ptr<engine::SdlInput> input_;
};

void idle(benchmark::State& state, bool drawEveryFrame) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display: run under xvfb-run");
        return;
    }
    IdleGame game;
    if (!game.error().empty()) {
        state.SkipWithError(game.error().c_str());
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    double cpu = 0, wall = 0;
    unsigned long drawn = 0;
    for (auto _ : state) {
        const double cpu0 = processSeconds();
        const auto wall0 = Clock::now();
        const unsigned long drawn0 = director->drawnFrameCount();
        game.run(1.0, drawEveryFrame);
        const double w = std::chrono::duration<double>(Clock::now() - wall0).count();
        cpu += processSeconds() - cpu0;
        wall += w;
        drawn += director->drawnFrameCount() - drawn0;
        state.SetIterationTime(w);
    }
    state.counters["cpu_per_wall"] = cpu / wall;
    state.counters["drawn_per_s"] = static_cast<double>(drawn) / wall;
}

void BM_IdleMainMenu(benchmark::State& state) {
    idle(state, false);
}
void BM_IdleMainMenuDrawingEveryFrame(benchmark::State& state) {
    idle(state, true);
}

BENCHMARK(BM_IdleMainMenu)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleMainMenuDrawingEveryFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
