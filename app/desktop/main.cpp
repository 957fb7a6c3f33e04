// build/zorm: the game in a window, or offscreen (no display, no sound device),
// optionally driven by a script of player steps.
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Options.h"
#include "app/common/AppPaths.h"
#include "app/common/GameRun.h"
#include "app/desktop/host/DesktopHost.h"
#include "bridge/BridgeSettings.h"
#include "bridge/DailyLink.h"
#include "bridge/Host.h"
#include "bridge/RoomLink.h"
#include "core/AppDelegate.h"
#include "daily/DailyDraw.h"
#include "engine/Director.h"
#include "engine/Script.h"
#include "engine/UserDefault.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlLoop.h"
#include "internet/BeastHttp.h"
#include "internet/BeastSocket.h"
#include "lan/LanLink.h"

namespace {

int fail(const std::string& message, int code = 1) {
    std::fprintf(stderr, "zorm: %s\n", message.c_str());
    return code;
}

// The game on the manual clock, as fast as it goes.
void runOffscreen(engine::SdlInput& input) {
    engine::Director* director = engine::Director::getInstance();
    for (;;) {
        input.pollEvents();
        if (!director->mainLoop(static_cast<float>(director->getAnimationInterval()))) break;
    }
}

}  // namespace

int main(int argc, char** argv) {
    desktop::Options options;
    std::string error;
    if (!desktop::parseOptions(argc, argv, &options, &error))
        return fail(error + " (zorm --help lists the options)", 2);
    if (options.help) {
        std::fputs(desktop::usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("zorm (ZORM) %s\n", app::version());
        return 0;
    }
    if (options.dailyDraw) {
        const std::time_t now = options.fixedTime ? options.epoch : std::time(nullptr);
        std::printf("%s\n", daily::Draw::forDay(daily::parisDay(now)).summary().c_str());
        return 0;
    }

    engine::Script script;
    if (!options.scriptPath.empty() && !script.load(options.scriptPath, &error)) return fail(error, 2);

    namespace fs = std::filesystem;
    std::error_code ec;
    std::string assets = options.assetsDir;
    if (assets.empty()) {
        assets = app::findAssetsDir(app::programDir());
        if (assets.empty()) {
            std::vector<std::string> tried = app::assetsCandidates(app::programDir());
            return fail(
                "no assets folder at " + tried[0] + " or " + tried[1] + " (give one with --assets DIR)", 2);
        }
    }
    if (!fs::is_directory(assets, ec))
        return fail("no assets folder at " + assets + " (give one with --assets DIR)", 2);
    std::string data = options.dataDir.empty() ? desktop::defaultDataDir() : options.dataDir;
    // A folder that cannot be made (a home that does not exist is never made)
    // leaves the game playable: it says so when it first fails to save.
    if (!engine::UserDefault::makeDirectory(data))
        std::fprintf(stderr, "zorm: the game cannot be saved in %s\n",
                     data.empty() ? "any folder" : data.c_str());

    // The connected duo's link on the local network.
    lan::LanConfig duo;
    if (options.duoPort != 0) {
        duo.port = options.duoPort;
        duo.portRequired = true;
    }
    duo.peerHost = options.duoPeerHost;
    duo.peerPort = options.duoPeerPort;
    duo.broadcastHost = options.duoBroadcast;
    // An address given by hand replaces the broadcast, a port given by hand too
    // (the other game then names this one with --duo-peer).
    duo.discovery = options.duoPort == 0 && options.duoPeerHost.empty();
    // The port opens when the player first looks for a partner, or at once when
    // the command line names a port or a partner (so that a port taken is said now).
    auto lanLink = std::make_unique<lan::LanLink>(duo);
    if ((duo.portRequired || !duo.peerHost.empty()) && !lanLink->open(&error)) {
        if (duo.portRequired) return fail(error, 2);
        std::fprintf(stderr, "zorm: no connected duo: %s\n", error.c_str());
        lanLink.reset();
    }

    engine::SdlBackendOptions backendOptions;
    backendOptions.offscreen = options.offscreen;
    backendOptions.width = options.width;
    backendOptions.height = options.height;
    backendOptions.iconPath = (fs::path(assets) / "icon.png").string();
    std::unique_ptr<engine::SdlBackend> backend = engine::SdlBackend::create(backendOptions, &error);
    if (!backend) return fail(error);

    // The desktop's own host serves the bridge for the whole run. The store's
    // folder is chosen here, before the settings beside it are read.
    bridge::DesktopHost host;
    app::GameSetup setup;
    setup.backend = backend.get();
    setup.assetsDirs = {assets};
    setup.dataDir = data;
    setup.host = &host;
    if (options.fixedTime) setup.clock = desktop::fixedClock(options.epoch);
    app::GameRun run(setup);

    // The connected duo through the duo server: the command line's address, else the setting's.
    // Without either there is none (the setting's fictional default is never contacted).
    const bridge::BridgeSettings& settings = bridge::bridgeSettings();
    const std::string duoServer = !options.duoServer.empty() ? options.duoServer
                                  : settings.duoServerSet    ? settings.duoServer
                                                             : "";
    std::unique_ptr<bridge::RoomLink> internetLink;
    // The same server keeps the daily challenge's ranking (its first address).
    std::unique_ptr<internet::BeastHttp> http;
    std::unique_ptr<bridge::DailyLink> dailyLink;
    if (!duoServer.empty()) {
        bridge::RoomLinkConfig room;
        room.servers = duoserver::parseList(duoServer);
        internet::BeastHttpOptions httpOptions;
        httpOptions.extraAuthorities = settings.duoAuthorities;
        http = std::make_unique<internet::BeastHttp>(std::move(httpOptions));
        dailyLink = std::make_unique<bridge::DailyLink>(*http, room.servers.front());
        bridge::DailyLink::install(dailyLink.get());
        internet::BeastSocketOptions socketOptions;
        socketOptions.extraAuthorities = settings.duoAuthorities;
        internetLink = std::make_unique<bridge::RoomLink>(
            std::make_unique<internet::BeastSocket>(std::move(socketOptions)), std::move(room));
    }

    host.peerLink().setLink(lanLink.get());
    host.peerLink().setInternetLink(internetLink.get());

    int status = 0;
    engine::SdlInput input(backend.get(), run.app());
    if (!run.launch()) {
        status = fail("the game did not start");
    } else if (!options.scriptPath.empty()) {
        // The script drives the game; closing the window stops it early.
        bool closed = false;
        bool ok = script.play(&error, [&closed] {
            SDL_Event event;
            while (SDL_PollEvent(&event))
                if (event.type == SDL_QUIT) closed = true;
            return !closed;
        });
        if (!ok) status = fail(options.scriptPath + ": " + error);
    } else if (options.offscreen) {
        runOffscreen(input);
    } else {
        engine::runWindowLoop(input);
    }

    run.stop();
    host.peerLink().setLink(nullptr);
    host.peerLink().setInternetLink(nullptr);
    lanLink.reset();  // the partner hears that this game went away
    internetLink.reset();
    bridge::DailyLink::install(nullptr);
    dailyLink.reset();
    http.reset();
    backend.reset();
    return status;
}
