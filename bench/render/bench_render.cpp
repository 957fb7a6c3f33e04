// Frame time of a busy screen in the offscreen renderer at 1136 x 720: a
// full-screen background, 200 sprites (some scaled, some turned, some faded)
// moving every frame, and 30 labels. Reports the median frame ("median_ms").
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/sdl/SdlBackend.h"

namespace {

namespace fs = std::filesystem;

// Pictures like the game's: soft-edged tiles with alpha, and a background.
bool writePicture(const std::string& path, int w, int h, uint8_t r, uint8_t g, uint8_t b, bool soft) {
    // RGBA32 names the byte order in memory on any machine, so the four bytes written below are
    // red, green, blue and alpha.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows are stepped by pitch, which SDL may pad beyond w * 4 bytes.
            uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            int edge = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
            // Red ramps over 56 columns and then repeats: r = 255 gives 200 up to 255.
            p[0] = static_cast<uint8_t>(r * (200 + x % 56) / 255), p[1] = g, p[2] = b;
            // A soft tile's alpha grows with the distance to the nearest edge: 0 on the border, 40
            // one pixel in, 240 at six, and 255 from seven inwards.
            p[3] = soft ? static_cast<uint8_t>(std::min(255, edge * 40)) : 255;
        }
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// Owns the backend and fills the shared Director with one scene. When no backend can be made the
// constructor stops early, so ok() must be checked before frame() is called.
class BusyScreen {
  public:
    explicit BusyScreen(const std::string& dir) {
        engine::SdlBackendOptions o;
        o.offscreen = true;
        o.width = 1136, o.height = 720;
        o.audio = false;
        std::string error;
        backend_ = engine::SdlBackend::create(o, &error);
        if (!backend_) return;
        fs::create_directories(dir + "/GFX");
        fs::create_directories(dir + "/fonts");
        // The labels below ask for "Thonburi", so an installed font is copied under that name.
        // copy_file throws here if the source is missing.
        fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", dir + "/fonts/Thonburi.ttf",
                      fs::copy_options::overwrite_existing);
        writePicture(dir + "/GFX/back.png", 1136, 720, 40, 60, 90, false);
        const char* tiles[] = {"tile_a", "tile_b", "tile_c", "tile_d"};
        // The sizes are 48x48, 64x56, 80x64 and 96x72, with green at 0, 40, 80 and 120.
        for (int i = 0; i < 4; ++i)
            writePicture(dir + "/GFX/" + tiles[i] + ".png", 48 + 16 * i, 48 + 8 * i, 255, 40 * i, 200, true);
        engine::FileUtils::getInstance()->setSearchPaths({dir});
        engine::Director* d = engine::Director::getInstance();
        d->setBackend(backend_.get());
        d->setDesignResolutionSize(1136, 720, engine::ResolutionPolicy::NoBorder);

        engine::Scene* scene = engine::Scene::create();
        auto* back = engine::Sprite::create("GFX/back.png");
        back->setAnchorPoint(engine::Vec2(0, 0));
        scene->addChild(back);
        for (int i = 0; i < 200; ++i) {
            auto* s = engine::Sprite::create(std::string("GFX/") + tiles[i % 4] + ".png");
            // The positions are scattered but the same on every run: x stays in 40..1099 and y in
            // 40..679. Sprite 11 lands at 47, 623.
            s->setPosition(static_cast<float>(40 + (i * 97) % 1060), static_cast<float>(40 + (i * 53) % 640));
            if (i % 5 == 1) s->setScale(1.25f);
            // Turned sprites have i ending in 3 and scaled ones in 1 or 6, so none is both. The
            // angles run 3, 13, up to 83 degrees, none square to the screen.
            if (i % 10 == 3) s->setRotation(static_cast<float>(i % 90));
            if (i % 7 == 2) s->setOpacity(160);
            scene->addChild(s);
            sprites_.push_back(s);
        }
        for (int i = 0; i < 30; ++i) {
            // Each label has its own text, in sizes 18, 24, 30 and 36 by turns.
            auto* l = engine::Label::create("Le compte est bon " + std::to_string(i * 37), "Thonburi",
                                            static_cast<float>(18 + i % 4 * 6));
            // Five columns and six rows: label 29 sits at 950, 610.
            l->setPosition(static_cast<float>(150 + (i % 5) * 200), static_cast<float>(60 + (i / 5) * 110));
            l->setColor(engine::Color3B(255, 255, static_cast<uint8_t>(100 + i * 5)));
            scene->addChild(l);
        }
        d->runWithScene(scene);
        // One frame is run here so that first-frame work stays out of the timings.
        d->mainLoop(1.0f / 60);
    }

    ~BusyScreen() {
        // The Director was given a bare pointer to the backend, so it is purged while the backend
        // still exists. The sprite pointers go first, since the scene they point into does not
        // outlive the purge.
        sprites_.clear();
        engine::Director::purge();
        backend_.reset();
    }

    bool ok() const { return backend_ != nullptr; }

    void frame() {
        ++tick_;
        for (size_t i = 0; i < sprites_.size(); ++i) {
            engine::Sprite* s = sprites_[i];
            engine::Vec2 p = s->getPosition();
            // Neighbours move in opposite directions and each turns back on the next frame, so
            // every sprite changes every time yet stays within one unit of its start, however long
            // the run.
            s->setPosition(p.x + ((tick_ + i) % 2 ? 1.0f : -1.0f), p.y);
        }
        engine::Director::getInstance()->mainLoop(1.0f / 60);
    }

  private:
    std::unique_ptr<engine::SdlBackend> backend_;
    std::vector<engine::Sprite*> sprites_;  // held by the scene
    unsigned long tick_ = 0;
};

void BM_BusyFrame(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "zorm-bench-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    // mkdtemp rewrites the X's in place and needs a terminated, writable string.
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) {
        state.SkipWithError("no scratch folder");
        return;
    }
    std::string dir = buf.data();
    {
        // The inner scope closes the screen before its folder is removed.
        BusyScreen screen(dir);
        if (!screen.ok()) {
            state.SkipWithError("no offscreen backend");
        } else {
            std::vector<double> ms;
            for (auto _ : state) {
                auto start = std::chrono::steady_clock::now();
                screen.frame();
                // The elapsed time is worked out before push_back runs, so growing the vector is
                // not counted in the frame.
                ms.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                        .count());
            }
            std::sort(ms.begin(), ms.end());
            // With an even count this takes the upper of the two middle frames.
            if (!ms.empty()) state.counters["median_ms"] = ms[ms.size() / 2];
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
