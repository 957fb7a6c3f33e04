#include "Options.h"

#include <arpa/inet.h>
#include <unistd.h>

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>

#include "../common/AppPaths.h"
#include "../common/ArgumentText.h"
#include "bridge/DuoServerAddress.h"
#include "engine/Director.h"
#include "engine/UserDefault.h"

namespace desktop {
namespace {

// Largest width or height in pixels. The check in parseFrameSize() and the error text in
// parseOptions() both read it, so they stay in step.
constexpr int kMaxFrameSide = 8192;

// Accepts the string only when all of it is one decimal number. from_chars skips no blanks, takes
// no '+' and reports overflow through ec; "12x" stops at the 'x' and fails the ptr test. A minus
// sign is accepted, so callers check their own range. *out may change even on failure: "12x"
// leaves 12 there.
bool parseInt(const std::string& s, long long* out) {
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
    return !s.empty() && ec == std::errc() && ptr == s.data() + s.size();
}

// Splits at the first 'x': "2048x1536" gives 2048 and 1536, while "10x20x30" leaves "20x30" for
// the height and fails. Both sides are range-checked as long long before they are narrowed to int,
// and *w and *h change only on success.
bool parseFrameSize(const std::string& s, int* w, int* h) {
    size_t x = s.find('x');
    if (x == std::string::npos) return false;
    long long a = 0, b = 0;
    if (!parseInt(s.substr(0, x), &a) || !parseInt(s.substr(x + 1), &b)) return false;
    if (a < 1 || b < 1 || a > kMaxFrameSide || b > kMaxFrameSide) return false;
    *w = static_cast<int>(a), *h = static_cast<int>(b);
    return true;
}

// Refuses 0, which Options::duoPort keeps for "the usual port".
bool parsePort(const std::string& s, int* port) {
    long long v = 0;
    if (!parseInt(s, &v) || v < 1 || v > 65535) return false;
    *port = static_cast<int>(v);
    return true;
}

// HOST:PORT, the host a name or an address (an IPv4 address or a name, no brackets).
bool parsePeer(const std::string& s, std::string* host, int* port) {
    const size_t colon = s.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    for (size_t i = 0; i < colon; ++i) {
        const char c = s[i];
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-')) return false;
    }
    // The port is checked before *host is written, so a refused value changes neither output.
    if (!parsePort(s.substr(colon + 1), port)) return false;
    *host = s.substr(0, colon);
    return true;
}

}  // namespace

std::string usage() {
    return "Usage: zorm [OPTION]...\n"
           "Plays ZORM, the French numbers and letters quiz.\n"
           "\n"
           "  --data-dir DIR      folder of the saved game (profiles, progress);\n"
           "                      default $XDG_DATA_HOME/zorm or ~/.local/share/zorm\n"
           "  --assets DIR        folder of the game's pictures, sounds, fonts and texts;\n"
           "                      default the assets folder next to the program, else\n"
           "                      the installed one (share/zorm beside the program's bin)\n"
           "  --frame-size WxH    pixel size of the window or offscreen frame, as a device\n"
           "                      would have it (e.g. 2048x1536, 2340x1080); default 1136x720\n"
           "  --offscreen         run without a display or sound device, on a clock of\n"
           "                      1/60 s per frame, as fast as possible\n"
           "  --script FILE       play the steps of FILE (below), then exit (0 when every\n"
           "                      step ran); in a window too, as fast as offscreen\n"
           "  --duo-port PORT     the connected duo listens on this UDP port (default 47600);\n"
           "                      the other game then connects with --duo-peer\n"
           "  --duo-peer HOST:PORT  the connected duo links to the game at HOST:PORT directly\n"
           "                      instead of looking for it on the local network\n"
           "  --duo-server URL    the duo server of the connected duo over the internet,\n"
           "                      ws://HOST[:PORT][/PATH] or wss://..., several separated\n"
           "                      by commas (tried in turn); default the setting\n"
           "                      ZORM_DUO_SERVER\n"
           "  --duo-broadcast ADDRESS  where the connected duo announces its search\n"
           "                      (an IPv4 address; default 255.255.255.255, the local network)\n"
           "  --fixed-time EPOCH  the clock the game reads starts at EPOCH (seconds since\n"
           "                      1970) and follows the game's time, so draws repeat\n"
           "  --daily-draw        print the daily challenge's draw of the day (the day in\n"
           "                      Paris at --fixed-time, else now) and stop: the day,\n"
           "                      the target, the six plates and the ten letters\n"
           "  --help              show this help\n"
           "  --version           show the version\n"
           "\n"
           "A script has one step a line ('#' starts a comment); points are in the\n"
           "960x640 reference frame, origin bottom-left:\n"
           "  wait SECONDS        let the game run for SECONDS\n"
           "  tap X Y             touch the screen at X Y and lift the finger\n"
           "  drag X1 Y1 X2 Y2 [SECONDS]\n"
           "                      slide a finger from X1 Y1 to X2 Y2 (0.25 s by default)\n"
           "  back                press the back key\n"
           "  type TEXT           type TEXT (the rest of the line), into the text field\n"
           "                      if one is open, else into the screen\n"
           "  key KEY             press KEY: Return, BackSpace, Delete, Escape, Space, Tab\n"
           "                      or a character, after any of Ctrl+ Shift+ Alt+\n"
           "  screenshot FILE.png\n"
           "                      save what the screen shows\n"
           "  until SCREEN [SECONDS]\n"
           "                      run until SCREEN (e.g. MainMenuScene) shows, on the wall\n"
           "                      clock; fail after SECONDS (60 by default)\n"
           "  until-text SECONDS TEXT\n"
           "                      run until a text containing TEXT shows, or fail\n"
           "  sleep SECONDS       let the game run for SECONDS of the wall clock\n"
           "  play-file SECONDS FILE\n"
           "                      run until FILE exists, then play its steps, or fail\n"
           "  quit                stop here\n"
           "\n"
           "In the window: the mouse touches, Escape goes back, F11 toggles fullscreen;\n"
           "the keyboard plays the rounds (numbers and + - x /, letters), Enter validates.\n";
}

bool parseOptions(int argc, const char* const* argv, Options* out, std::string* error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool inlineValue = false;
        if (arg.rfind("--", 0) == 0) {
            size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                inlineValue = true;
            }
        }
        auto takesValue = [&](const char* what) {
            if (inlineValue) return true;
            if (i + 1 >= argc) {
                *error = arg + " needs " + what;
                return false;
            }
            value = argv[++i];
            return true;
        };
        auto noValue = [&]() {
            if (!inlineValue) return true;
            *error = arg + " takes no value";
            return false;
        };

        if (arg == "--help" || arg == "-h") {
            if (!noValue()) return false;
            o.help = true;
        } else if (arg == "--version") {
            if (!noValue()) return false;
            o.version = true;
        } else if (arg == "--daily-draw") {
            if (!noValue()) return false;
            o.dailyDraw = true;
        } else if (arg == "--offscreen") {
            if (!noValue()) return false;
            o.offscreen = true;
        } else if (arg == "--data-dir") {
            if (!takesValue("a folder")) return false;
            if (value.empty()) return *error = "--data-dir needs a folder", false;
            o.dataDir = value;
        } else if (arg == "--assets") {
            if (!takesValue("a folder")) return false;
            if (value.empty()) return *error = "--assets needs a folder", false;
            o.assetsDir = value;
        } else if (arg == "--frame-size") {
            if (!takesValue("a size WxH")) return false;
            if (!parseFrameSize(value, &o.width, &o.height)) {
                *error = "--frame-size takes WIDTHxHEIGHT in pixels, each from 1 to " +
                         std::to_string(kMaxFrameSide) + " (e.g. 2048x1536), not " + cli::quoted(value);
                return false;
            }
        } else if (arg == "--script") {
            if (!takesValue("a file")) return false;
            if (value.empty()) return *error = "--script needs a file", false;
            o.scriptPath = value;
        } else if (arg == "--duo-port") {
            if (!takesValue("a port")) return false;
            if (!parsePort(value, &o.duoPort)) {
                *error = "--duo-port takes a port from 1 to 65535, not '" + value.substr(0, 32) + "'";
                return false;
            }
        } else if (arg == "--duo-peer") {
            if (!takesValue("HOST:PORT")) return false;
            if (!parsePeer(value, &o.duoPeerHost, &o.duoPeerPort)) {
                *error =
                    "--duo-peer takes HOST:PORT (e.g. 192.168.1.20:47600), not '" + value.substr(0, 64) + "'";
                return false;
            }
        } else if (arg == "--duo-broadcast") {
            if (!takesValue("an IPv4 address")) return false;
            in_addr address{};
            if (inet_pton(AF_INET, value.c_str(), &address) != 1) {
                *error = "--duo-broadcast takes an IPv4 address (e.g. 192.168.1.255), not '" +
                         value.substr(0, 32) + "'";
                return false;
            }
            o.duoBroadcast = address.s_addr;
        } else if (arg == "--duo-server") {
            if (!takesValue("an address")) return false;
            if (duoserver::parseList(value).empty()) {
                *error =
                    "--duo-server takes ws://HOST[:PORT][/PATH] or wss://... (several separated by commas), "
                    "not " +
                    cli::quoted(value);
                return false;
            }
            o.duoServer = value;
        } else if (arg == "--fixed-time") {
            if (!takesValue("a number of seconds")) return false;
            long long epoch = 0;
            if (!parseInt(value, &epoch) || epoch < 0) {
                *error = "--fixed-time takes a whole number of seconds since 1970, not " + cli::quoted(value);
                return false;
            }
            o.fixedTime = true;
            o.epoch = static_cast<std::time_t>(epoch);
        } else {
            *error = "unknown option " + cli::quoted(argv[i]);
            return false;
        }
    }
    *out = o;
    return true;
}

std::string defaultDataDir() {
    return app::defaultDataDir();
}

std::function<std::time_t()> fixedClock(std::time_t epoch) {
    // The epoch is captured by value, but the director is asked at each call, so the clock
    // advances with the game and not with the machine. The cast drops any fraction of a second.
    return [epoch] { return epoch + static_cast<std::time_t>(engine::Director::getInstance()->totalTime()); };
}

}  // namespace desktop
