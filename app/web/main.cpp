// The game in a web page: the browser backend on the page's canvas, the saved
// game in IndexedDB (mounted at /data by the page before this runs), the
// assets at /assets, one frame per animation frame of the browser.
//
// Arguments (the page passes its address's query): --fixed-time EPOCH fixes
// the clock as on the desktop; --driven leaves the clock still until a script
// of steps (zorm_run_script) moves it, for the browser tests; --duo-join CODE
// (from an invitation's address, "#duo=CODE") joins that room once the main
// menu shows.
//
// The connected duo goes through the duo server of the page's own site
// (ws://HOST/duo, wss:// on an https:// page), and the daily challenge's
// results and ranking through the same site (/daily/...).
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BrowserHttp.h"
#include "BrowserSocket.h"
#include "app/common/GameRun.h"
#include "app/web/host/WebHost.h"
#include "bridge/DailyLink.h"
#include "bridge/DuoServerAddress.h"
#include "bridge/Host.h"
#include "bridge/RoomLink.h"
#include "core/AppDelegate.h"
#include "core/LeastSizes.h"
#include "daily/DailyDraw.h"
#include "duo/Invitation.h"
#include "engine/Director.h"
#include "engine/Driver.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Random.h"
#include "engine/Script.h"
#include "engine/UserDefault.h"
#include "engine/web/WebBackend.h"
#include "engine/web/WebInput.h"

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr double kMaxFrameTime = 0.25;

struct WebGame {
    std::unique_ptr<bridge::RoomLink> duoLink;
    std::unique_ptr<web::BrowserHttp> http;
    std::unique_ptr<bridge::DailyLink> dailyLink;
    bridge::WebHost host;
    std::unique_ptr<engine::WebBackend> backend;
    std::unique_ptr<app::GameRun> run;
    std::unique_ptr<engine::WebInput> input;
    double lastFrame = 0;
    bool driven = false;
    bool firstFrameShown = false;
};
WebGame* gGame = nullptr;

// clang-format off
// From here the JavaScript inside EM_JS and EM_ASM is laid out by hand:
// clang-format reads it as C++ and would break its arrows (=>).
// The store's folder goes to IndexedDB after each flush; the page counts the
// copies asked and done, so that a flush is reported done once the browser has it.
EM_JS(void, zorm_js_persist, (const char* dir), {
    if (Module.zormPersist) Module.zormPersist(UTF8ToString(dir));
});
// The page's own address, without its query or fragment (the caller frees it).
EM_JS(char*, zorm_js_page_address, (), {
    const address = location.origin + location.pathname;
    const n = lengthBytesUTF8(address) + 1;
    const p = _malloc(n);
    stringToUTF8(address, p, n);
    return p;
});
EM_JS(void, zorm_js_first_frame, (), {
    if (Module.zormFirstFrame) Module.zormFirstFrame();
});
// The game ended (back on the main menu): the page leaves, or says how to play again.
EM_JS(void, zorm_js_ended, (), {
    Module.zormEnded = true;
    if (Module.zormLeave) Module.zormLeave(false);
});

void noticeEnd() {
    static bool told = false;
    if (told || !engine::Director::getInstance()->isEnded()) return;
    told = true;
    zorm_js_ended();
}

void frame() {
    WebGame& g = *gGame;
    engine::Director* director = engine::Director::getInstance();
    if (g.backend->fitCanvasToPage()) director->frameSizeChanged();  // resized, turned, fullscreen
    if (director->isEnded()) {
        noticeEnd();
        emscripten_cancel_main_loop();
        return;
    }
    if (!director->isAnimating()) return;
    double now = emscripten_get_now() / 1000.0;
    double dt = g.lastFrame > 0 ? now - g.lastFrame : director->getAnimationInterval();
    g.lastFrame = now;
    if (dt > kMaxFrameTime) dt = kMaxFrameTime;
    director->mainLoop(static_cast<float>(dt));
    noticeEnd();
    if (!g.firstFrameShown && director->drawnFrameCount() > 0) {  // drawn with its pictures
        g.firstFrameShown = true;
        zorm_js_first_frame();
    }
}

}  // namespace

extern "C" {

// Plays a script of steps (the desktop's --script format) at once, on the
// game's manual clock. Returns "" or the reason it stopped (the caller frees it).
EMSCRIPTEN_KEEPALIVE char* zorm_run_script(const char* text) {
    std::string error;
    engine::Script script;
    if (!gGame) {
        error = "the game is not running";
    } else if (script.parse(text, &error)) {
        if (gGame->backend->fitCanvasToPage()) engine::Director::getInstance()->frameSizeChanged();
        script.play(&error);
        noticeEnd();
    }
    char* out = static_cast<char*>(std::malloc(error.size() + 1));
    std::memcpy(out, error.c_str(), error.size() + 1);
    return out;
}

// Draws the screen again, its pictures decoded since (a script's screenshot
// shows what a player sees).
EMSCRIPTEN_KEEPALIVE void zorm_redraw() {
    if (gGame) engine::Director::getInstance()->redraw();
}

// One look of a step that waits for another program (`until`, `until-text`,
// `sleep`): 1 when what it waits for is shown, else one frame is run and 0;
// -1 when the line is no such step. The page calls it again and again,
// yielding to the browser between calls, so that the connected duo's
// messages arrive meanwhile; it keeps the time each step may take.
EMSCRIPTEN_KEEPALIVE int zorm_script_wait(const char* line) {
    engine::Script script;
    std::string error;
    if (!gGame || !script.parse(line, &error) || script.steps().size() != 1) return -1;
    const engine::ScriptStep& step = script.steps()[0];
    bool shown = false;
    switch (step.kind) {
        case engine::ScriptStep::Kind::Until:
            shown = engine::Script::shownScreen() == step.text;
            break;
        case engine::ScriptStep::Kind::UntilText:
            shown = engine::Script::textShown(step.text);
            break;
        case engine::ScriptStep::Kind::Sleep:
            break;
        default:
            return -1;
    }
    if (shown) return 1;
    engine::Driver::frames(1);
    return 0;
}

// The class name of the screen shown (the caller frees it).
EMSCRIPTEN_KEEPALIVE char* zorm_shown_screen() {
    const std::string name = engine::Script::shownScreen();
    char* out = static_cast<char*>(std::malloc(name.size() + 1));
    std::memcpy(out, name.c_str(), name.size() + 1);
    return out;
}

// Where a point of the 960 x 640 reference frame is on the canvas, in frame pixels.
EMSCRIPTEN_KEEPALIVE void zorm_reference_to_frame(float x, float y, float* out) {
    engine::Vec2 p = engine::Director::getInstance()->convertToFrame(
        engine::Driver::referenceToDesign(engine::Vec2(x, y)));
    out[0] = p.x;
    out[1] = p.y;
}

// Seconds of game time run so far: the clock stands still while the game is paused.
EMSCRIPTEN_KEEPALIVE double zorm_game_time() {
    return engine::Director::getInstance()->totalTime();
}

// The text of a value of the saved game ("" when it has none); the caller frees it.
EMSCRIPTEN_KEEPALIVE char* zorm_store_text(const char* key) {
    std::string text = engine::UserDefault::getInstance()->hasKey(key)
                           ? engine::UserDefault::getInstance()->getStringForKey(key)
                           : "";
    char* out = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}

// The daily challenge's draw of the game's day (its clock, fixed or not), as
// `zorm --daily-draw` prints it; the caller frees it.
EMSCRIPTEN_KEEPALIVE char* zorm_daily_draw() {
    const std::string text = daily::Draw::forDay(daily::parisDay(engine::Random::time())).summary();
    char* out = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}

// The smallest text (labels and texts drawn in pictures) and the smallest
// target on screen, in CSS pixels, for the benchmark's phone sizes:
// "TEXT_PX\tTEXT\tWIDTH\tHEIGHT\tTARGET" (the caller frees it).
EMSCRIPTEN_KEEPALIVE char* zorm_smallest_sizes() {
    const std::vector<layout::Measured> measured = layout::measureScreen();
    const layout::Measured* text = layout::smallestText(measured);
    const layout::Measured* target = layout::smallestTarget(measured);
    const std::string out = std::to_string(text ? text->height : 0) + "\t" + (text ? text->name : "") + "\t" +
                            std::to_string(target ? target->width : 0) + "\t" +
                            std::to_string(target ? target->height : 0) + "\t" + (target ? target->name : "");
    char* p = static_cast<char*>(std::malloc(out.size() + 1));
    std::memcpy(p, out.c_str(), out.size() + 1);
    return p;
}

// The frame time, for the benchmark: runs `count` frames of 1/60 s of game
// time and returns the milliseconds they took in all; with `finish`, each
// frame is also rasterised to the end before the next (else the browser
// rasterises them on its side, as it does in play).
EMSCRIPTEN_KEEPALIVE double zorm_time_frames(int count, int finish) {
    if (!gGame) return -1;
    engine::Director* director = engine::Director::getInstance();
    double start = emscripten_get_now();
    for (int i = 0; i < count; ++i) {
        director->mainLoop(static_cast<float>(director->getAnimationInterval()));
        if (finish) gGame->backend->finishDrawing();
    }
    return emscripten_get_now() - start;
}
}

int main(int argc, char** argv) {
    static WebGame game;
    gGame = &game;
    std::time_t epoch = 0;
    bool fixedTime = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--fixed-time") == 0 && i + 1 < argc) {
            fixedTime = true;
            epoch = static_cast<std::time_t>(std::strtoll(argv[++i], nullptr, 10));
        } else if (std::strcmp(argv[i], "--driven") == 0) {
            game.driven = true;
        } else if (std::strcmp(argv[i], "--duo-join") == 0 && i + 1 < argc) {
            duo::setPendingInvitation(argv[++i]);
        }
    }

    std::string error;
    game.backend = engine::WebBackend::create(kCanvas, &error);
    if (!game.backend) {
        std::fprintf(stderr, "zorm: %s\n", error.c_str());
        return 1;
    }
    app::GameSetup setup;
    setup.backend = game.backend.get();
    setup.assetsDirs = {"/assets"};
    setup.dataDir = "/data";
    setup.host = &game.host;
    if (fixedTime)
        setup.clock = [epoch] {
            return epoch + static_cast<std::time_t>(engine::Director::getInstance()->totalTime());
        };
    game.run = std::make_unique<app::GameRun>(setup);
    engine::UserDefault::setFlushHook([](const std::string& dir) { zorm_js_persist(dir.c_str()); });

    // The duo server of the page's own site.
    char* page = zorm_js_page_address();
    const std::string pageAddress = page;
    std::free(page);
    if (std::optional<duoserver::Address> server = duoserver::forPage(pageAddress)) {
        bridge::RoomLinkConfig room;
        room.servers = {*server};
        room.site = pageAddress;
        game.duoLink =
            std::make_unique<bridge::RoomLink>(std::make_unique<web::BrowserSocket>(), std::move(room));
        game.host.peerLink().setInternetLink(game.duoLink.get());
        // The same site keeps the daily challenge's ranking.
        game.http = std::make_unique<web::BrowserHttp>();
        game.dailyLink = std::make_unique<bridge::DailyLink>(*game.http, *server);
        bridge::DailyLink::install(game.dailyLink.get());
    }
    game.input = std::make_unique<engine::WebInput>(game.backend.get(), game.run->app(), kCanvas);
    if (!game.run->launch()) {
        std::fprintf(stderr, "zorm: the game did not start\n");
        return 1;
    }
    engine::Director* director = engine::Director::getInstance();
    if (game.driven) {
        // The tests move the clock; one frame shows the first screen.
        director->mainLoop(static_cast<float>(director->getAnimationInterval()));
        zorm_js_first_frame();
        return 0;
    }
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}
// clang-format on
