// Draws one known screen through the engine, in a window or offscreen, and
// saves the frame: the window test compares the two.
//   zorm_sdl_window_probe --window|--offscreen OUT.png
#include <SDL.h>
#include <SDL_image.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/sdl/SdlBackend.h"

namespace fs = std::filesystem;

// The colour is packed as 0xRRGGBBAA, matching the surface's RGBA8888 format, so SDL_FillRect can
// use it unconverted.
static bool solid(const std::string& path, int w, int h, Uint32 rgba) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA8888);
    if (!s) return false;
    SDL_FillRect(s, nullptr, rgba);
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

int main(int argc, char** argv) {
    // Bad usage exits with 2, while a failure while running exits with 1. Past this check the mode
    // is one of the two words, so testing for --offscreen alone settles it.
    if (argc != 3 || (std::strcmp(argv[1], "--window") != 0 && std::strcmp(argv[1], "--offscreen") != 0)) {
        std::fprintf(stderr, "usage: %s --window|--offscreen OUT.png\n", argv[0]);
        return 2;
    }
    engine::SdlBackendOptions o;
    o.offscreen = std::strcmp(argv[1], "--offscreen") == 0;
    o.audio = false;
    o.vsync = false;
    std::string error;
    auto backend = engine::SdlBackend::create(o, &error);
    if (!backend) {
        std::fprintf(stderr, "probe: %s\n", error.c_str());
        return 1;
    }
    SDL_RendererInfo info{};
    // The window's renderer is looked up in window mode alone. As info starts zeroed, a name that
    // was never filled in stays null and the line below prints its fallback.
    if (SDL_Renderer* r = o.offscreen ? nullptr : SDL_GetRenderer(backend->window()))
        SDL_GetRendererInfo(r, &info);
    std::printf("renderer: %s\n", info.name ? info.name : "software (offscreen)");

    char pattern[] = "/tmp/zorm-probe-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    std::string dir = pattern;
    fs::create_directories(dir + "/GFX");
    fs::create_directories(dir + "/fonts");
    // The label further down asks for "Thonburi"; storing DejaVu Sans under that name makes both
    // modes draw the text with the same font file.
    fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", dir + "/fonts/Thonburi.ttf");
    solid(dir + "/GFX/back.png", 1136, 720, 0x203060ff);
    solid(dir + "/GFX/red.png", 120, 80, 0xff0000ff);
    solid(dir + "/GFX/bar.png", 200, 30, 0x00ff00ff);
    solid(dir + "/GFX/white.png", 120, 80, 0xffffffff);

    engine::FileUtils::getInstance()->setSearchPaths({dir});
    engine::Director* d = engine::Director::getInstance();
    d->setBackend(backend.get());
    d->setDesignResolutionSize(1136, 720, engine::ResolutionPolicy::NoBorder);
    {
        engine::Scene* scene = engine::Scene::create();
        auto* back = engine::Sprite::create("GFX/back.png");
        back->setAnchorPoint(engine::Vec2(0, 0));
        scene->addChild(back);
        auto* red = engine::Sprite::create("GFX/red.png");
        red->setPosition(200, 500);
        scene->addChild(red);
        auto* glass = engine::Sprite::create("GFX/white.png");
        glass->setPosition(240, 520);
        // The white sprite is shifted 40 by 20 from the red one of equal size, so it half covers
        // both red and background. Ordinary blending at 128/255 turns pure red into about (255,
        // 128, 128).
        glass->setOpacity(128);
        scene->addChild(glass);
        auto* bar = engine::Sprite::create("GFX/bar.png");
        bar->setPosition(700, 450);
        // A slanted bar has edges that the two renderers may smooth differently, which is what the
        // comparing test leaves a margin for.
        bar->setRotation(30);
        scene->addChild(bar);
        auto* wide = engine::Sprite::create("GFX/white.png");
        wide->setPosition(568, 150);
        // Unequal factors stretch the 120 x 80 picture to 300 x 60, so swapped axes would show. It
        // is white so that the tint sets the colour by itself.
        wide->setScale(2.5f, 0.75f);
        wide->setColor(engine::Color3B(255, 255, 0));
        scene->addChild(wide);
        auto* label = engine::Label::create("Le compte est bon !", "Thonburi", 40);
        label->setPosition(568, 640);
        scene->addChild(label);
        d->runWithScene(scene);
    }
    // A few frames run before the capture. Events are taken off the queue and dropped, since
    // nothing here reacts to input, and the pause gives a real window time to appear.
    for (int i = 0; i < 5; ++i) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        d->mainLoop(1.0f / 60);
        if (!o.offscreen) SDL_Delay(20);
    }
    // The frame is saved while the scene and the backend still exist, and the result becomes the
    // exit status the window test checks first.
    bool ok = backend->saveFramePng(argv[2]);
    // The director holds a raw pointer to the backend, so it goes first.
    engine::Director::purge();
    backend.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
    return ok ? 0 : 1;
}
