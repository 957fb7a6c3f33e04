#pragma once
// The desktop program's command line.
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

namespace desktop {

struct Options {
    std::string dataDir;    // empty: $XDG_DATA_HOME/zorm or ~/.local/share/zorm
    std::string assetsDir;  // empty: the assets folder next to the program, else the installed one
    int width = 1136, height = 720;
    bool offscreen = false;
    std::string scriptPath;
    bool fixedTime = false;
    std::time_t epoch = 0;
    bool help = false;
    // The connected duo: the port this game listens on (0: the usual one), the
    // game to connect to directly (no broadcast on the network).
    int duoPort = 0;
    std::string duoPeerHost;
    int duoPeerPort = 0;
    // The duo server of the internet link (empty: the setting ZORM_DUO_SERVER).
    std::string duoServer;
    std::uint32_t duoBroadcast = 0xFFFFFFFFu;  // network order: 255.255.255.255
    bool version = false;
    // Print the daily challenge's draw of the day (at --fixed-time, else now) and stop.
    bool dailyDraw = false;
};

// Reads the arguments. Returns false with a message in *error for an unknown
// option, a missing or bad value.
bool parseOptions(int argc, const char* const* argv, Options* out, std::string* error);
std::string usage();

// The defaults that depend on the machine.
std::string defaultDataDir();  // $XDG_DATA_HOME/zorm, else $HOME/.local/share/zorm

// The clock of --fixed-time: `epoch` plus the game time the director has run.
std::function<std::time_t()> fixedClock(std::time_t epoch);

}  // namespace desktop
