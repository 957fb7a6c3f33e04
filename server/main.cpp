// zorm-server: serves the web game and pairs games for the connected duo.
#include <sys/resource.h>
#include <unistd.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>

#include "DailyRoutes.h"
#include "RedisRoomStore.h"
#include "Server.h"
#include "Settings.h"

namespace {

// Finds the folder the running program is in, from the link Linux keeps to it:
// /opt/zorm/zorm-server gives /opt/zorm. If the link can't be read, the current folder stands in.
std::filesystem::path programDir() {
    char buf[PATH_MAX];
    // readlink writes no terminating zero, so the string below is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return std::filesystem::current_path();
    return std::filesystem::path(std::string(buf, static_cast<std::size_t>(n))).parent_path();
}

// Each connection is a descriptor: the soft limit (often 1024) is raised to
// what the system allows this process.
void raiseDescriptorLimit() {
    rlimit r{};
    // A failure here or in setrlimit is ignored: the process goes on with the limit it had.
    if (getrlimit(RLIMIT_NOFILE, &r) == 0 && r.rlim_cur < r.rlim_max) {
        r.rlim_cur = r.rlim_max;
        setrlimit(RLIMIT_NOFILE, &r);
    }
}

}  // namespace

// Exit codes: 2 for a bad argument or Redis URL, 1 for an exception during setup or the run, 0
// otherwise.
int main(int argc, char** argv) {
    zserver::Settings settings;
    bool help = false, version = false;
    std::string error;
    if (!zserver::parseSettings(argc, argv, &settings, &help, &error, &version)) {
        std::cerr << "zorm-server: " << error << "\n" << zserver::usage();
        return 2;
    }
    if (version) {
        std::cout << "zorm-server (ZORM) " << ZORM_SERVER_VERSION << "\n";
        return 0;
    }
    if (help) {
        std::cout << zserver::usage();
        return 0;
    }
    raiseDescriptorLimit();
    if (settings.webDir.empty()) settings.webDir = zserver::defaultWebDir(programDir()).string();
    if (settings.assetsDir.empty()) settings.assetsDir = zserver::defaultAssetsDir(programDir()).string();
    // With an error code, a folder that can't be examined counts as absent instead of throwing, as
    // this runs outside the try below.
    std::error_code ec;
    if (!std::filesystem::is_directory(settings.webDir, ec))
        zserver::log("warning: no web build in " + settings.webDir + " (pages answer 404)");

    // One thread runs this context, so the handlers below share their state without locks.
    // Declared before the store, server, signals and timer that use it, it is destroyed after
    // them.
    boost::asio::io_context io(1);
    try {
        std::unique_ptr<zserver::RoomStore> store;
        std::string storeName = "rooms in memory";
        // From the environment, a password in the URL stays out of the process list.
        if (const char* fromEnvironment = std::getenv("ZORM_REDIS_URL");
            settings.redisUrl.empty() && fromEnvironment)
            settings.redisUrl = fromEnvironment;
        // A URL from the settings wins over the environment's. With neither, the store stays null
        // and is handed to the server that way.
        if (!settings.redisUrl.empty()) {
            std::vector<zserver::RedisAddress> addresses;
            std::string redisError;
            if (!zserver::parseRedisUrls(settings.redisUrl, &addresses, &redisError)) {
                std::cerr << "zorm-server: " << redisError << "\n";
                return 2;
            }
            std::string where;
            for (const auto& a : addresses) where += (where.empty() ? "" : ", ") + a.printable();
            auto redis = std::make_unique<zserver::RedisRoomStore>(
                io.get_executor(), settings.store, addresses,
                [](const std::string& line) { zserver::log(line); });
            // The node's name is read before the move, which leaves `redis` null.
            storeName = "rooms in redis " + where + " as node " + redis->node();
            store = std::move(redis);
        }
        zserver::Server server(io, settings, std::move(store));
        const auto endpoint = server.start();
        zserver::log("listening on http://" + endpoint.address().to_string() + ":" +
                     std::to_string(endpoint.port()) + "/ (web " + settings.webDir + ", " + storeName + ")");
        boost::asio::signal_set signals(io, SIGTERM, SIGINT);
        boost::asio::steady_timer check(io);
        const auto stopAt = std::make_shared<std::chrono::steady_clock::time_point>();
        // Once stopping, the server ends when its last connection is closed, or
        // after a few seconds at most.
        std::function<void()> waitForConnections = [&] {
            // Looks every 50 ms, so about 60 times at most in the three seconds allowed.
            if (server.core().connections == 0 || std::chrono::steady_clock::now() >= *stopAt)
                return io.stop();
            check.expires_after(std::chrono::milliseconds(50));
            check.async_wait([&](const boost::system::error_code& e) {
                if (!e) waitForConnections();
            });
        };
        // This wait serves one signal only. The set still catches a second SIGTERM or SIGINT,
        // which therefore doesn't cut the countdown short.
        signals.async_wait([&](const boost::system::error_code& e, int) {
            if (e) return;
            server.shutdown();
            *stopAt = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            // Called only once the deadline is set: a default time point is normally long past and
            // would stop the loop at once.
            waitForConnections();
        });
        // Blocks until waitForConnections calls io.stop(); the pending signal wait keeps it from
        // returning for lack of work.
        io.run();
        zserver::log("stopped");
    } catch (const std::exception& e) {
        zserver::log(std::string("cannot start: ") + e.what());
        return 1;
    }
    return 0;
}
