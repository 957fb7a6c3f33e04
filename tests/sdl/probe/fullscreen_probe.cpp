// Makes its window fullscreen with F11 and back, then resizes it, as a player
// would, and checks after each change that the drawing matches the window X
// shows and that a click lands on the button drawn under it. Run on a bare X
// server (no window manager) by the window test. Prints what it finds; exits 1
// when something is off.
//   zorm_sdl_fullscreen_probe
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Menu.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/SdlInput.h"

namespace fs = std::filesystem;

namespace {

// SDL_FillRect takes a value already packed in the surface's format. RGBA8888 puts red in the top
// byte, so 0x203060ff is red 0x20, green 0x30, blue 0x60, fully opaque.
bool solid(const std::string& path, int w, int h, Uint32 rgba) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA8888);
    if (!s) return false;
    SDL_FillRect(s, nullptr, rgba);
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// The window's size as the X server has it.
bool xGeometry(SDL_Window* window, int* w, int* h) {
    SDL_SysWMinfo info;
    // SDL reads the version field to know which layout of the struct the caller was built with, so
    // it must be set before the call.
    SDL_VERSION(&info.version);
    // Under a video driver other than X11 the union holds no X display or window, so the function
    // gives up before reading them and leaves *w and *h alone.
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    XWindowAttributes a;
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a)) return false;
    *w = a.width, *h = a.height;
    return true;
}

}  // namespace

int main() {
    engine::SdlBackendOptions o;
    o.audio = false;
    o.vsync = false;
    std::string error;
    auto backend = engine::SdlBackend::create(o, &error);
    if (!backend) {
        std::fprintf(stderr, "probe: %s\n", error.c_str());
        return 1;
    }
    char pattern[] = "/tmp/zorm-probe-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const std::string dir = pattern;
    fs::create_directories(dir + "/GFX");
    solid(dir + "/GFX/back.png", 1136, 720, 0x203060ff);
    solid(dir + "/GFX/button.png", 120, 80, 0xff0000ff);
    engine::FileUtils::getInstance()->setSearchPaths({dir});

    engine::Director* d = engine::Director::getInstance();
    d->setBackend(backend.get());
    d->setDesignResolutionSize(1136, 720, engine::ResolutionPolicy::NoBorder);
    engine::Size told;
    // The size last announced by the director is kept for the printed report; the pass or fail
    // below asks getFrameSize() instead.
    d->setFrameSizeListener([&] { told = d->getFrameSize(); });
    int clicks = 0;
    engine::MenuItemSprite* item = nullptr;
    {
        engine::Scene* scene = engine::Scene::create();
        auto* back = engine::Sprite::create("GFX/back.png");
        back->setAnchorPoint(engine::Vec2(0, 0));
        scene->addChild(back);
        item = engine::MenuItemSprite::create(engine::Sprite::create("GFX/button.png"),
                                              engine::Sprite::create("GFX/button.png"), nullptr, nullptr,
                                              nullptr);
        item->setCallback([&](engine::Ref*) { ++clicks; });
        item->setPosition(900, 150);  // towards a corner, where a wrong scale shows most
        engine::Menu* menu = engine::Menu::create({item});
        menu->setPosition(0, 0);
        scene->addChild(menu);
        d->runWithScene(scene);
    }
    engine::SdlInput input(backend.get(), nullptr);
    // Events are polled before each frame, so that frame already acts on them. The game's clock
    // advances a fixed 1/60 s, while the 10 ms pause gives the X server real time to answer.
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            input.pollEvents();
            d->mainLoop(1.0f / 60);
            SDL_Delay(10);
        }
    };
    const Uint32 windowId = SDL_GetWindowID(backend->window());
    // SDL copies the event into its queue. Three frames then pass, so a press has been handled
    // before the matching release is pushed.
    auto push = [&](SDL_Event e) {
        SDL_PushEvent(&e);
        run(3);
    };

    bool ok = true;
    auto check = [&](const char* state) {
        run(30);  // the window settles
        int sw = 0, sh = 0, xw = 0, xh = 0;
        SDL_GetWindowSize(backend->window(), &sw, &sh);
        // Without an X11 answer SDL's size stands in, and the comparison below then rests on the
        // frame, the picture read back and the director.
        if (!xGeometry(backend->window(), &xw, &xh)) xw = sw, xh = sh;
        const engine::Size frame = backend->frameSize();
        engine::Image image;
        backend->readFrame(&image);
        std::printf("%s: X window %dx%d, SDL window %dx%d, frame %gx%g, drawn %dx%d, director told %gx%g\n",
                    state, xw, xh, sw, sh, frame.width, frame.height, image.width, image.height, told.width,
                    told.height);
        // The X window, SDL, the backend, the pixels read back and the director must all give one
        // size; a single stale value fails the state.
        if (xw != sw || xh != sh || frame.width != xw || frame.height != xh || image.width != xw ||
            image.height != xh || d->getFrameSize().width != xw || d->getFrameSize().height != xh) {
            std::printf("%s: the drawing does not match the window\n", state);
            ok = false;
        }
        // A click at the button's drawn centre, in window coordinates.
        const engine::Rect box = item->worldBoundingBox();
        // The centre goes from design coordinates to frame pixels, then by the ratio of window to
        // frame into the coordinates mouse events use. With equal sizes the ratio is 1; a frame
        // 2272 wide in a window 1136 wide would turn x = 900 into 450.
        const engine::Vec2 at = d->convertToFrame(
            engine::Vec2(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2));
        const int x = static_cast<int>(at.x * sw / frame.width),
                  y = static_cast<int>(at.y * sh / frame.height);
        const int before = clicks;
        SDL_Event e{};
        e.button.windowID = windowId;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x, e.button.y = y;
        e.type = SDL_MOUSEBUTTONDOWN, e.button.state = SDL_PRESSED;
        push(e);
        e.type = SDL_MOUSEBUTTONUP, e.button.state = SDL_RELEASED;
        push(e);
        // Exactly one more click is required, so a press and release that fired the callback twice
        // would fail as well.
        if (clicks != before + 1) {
            std::printf("%s: a click at (%d, %d), on the button as drawn, did not reach it\n", state, x, y);
            ok = false;
        }
    };
    // The key press alone is sent, without a release, so each call stands for one toggle.
    auto pressF11 = [&] {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = windowId;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = SDLK_F11;
        e.key.keysym.scancode = SDL_SCANCODE_F11;
        push(e);
    };

    check("windowed");
    pressF11();
    check("fullscreen");
    // Matching sizes do not prove the switch: had F11 done nothing, everything would still agree
    // on the windowed size. The backend's own state is therefore asked too.
    if (!backend->isFullscreen()) {
        std::printf("fullscreen: the window does not say it is fullscreen\n");
        ok = false;
    }
    pressF11();
    check("windowed again");
    // This shape differs from the design's: 1200/1136 is about 1.06 across but 656/720 about 0.91
    // down. A click mapped with the wrong axis's scale would land off the button.
    SDL_SetWindowSize(backend->window(), 1200, 656);
    check("resized");

    // The director was given a raw pointer to the backend, so it is purged while the backend still
    // exists. The pictures' folder goes last, and a failure to remove it does not change the exit
    // status.
    engine::Director::purge();
    backend.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
    return ok ? 0 : 1;
}
