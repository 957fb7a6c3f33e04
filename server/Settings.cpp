/*
 * Turns the command line into a Settings by way of one table: each row holds an option's name, the
 * value it wants, its help text and a function that checks a value and stores it. parseSettings
 * finds the row for an argument, fetches its value and runs that function on the caller's
 * Settings. usage prints the same rows, so an option added to the table is parsed and documented
 * at once. Small factories build many of these functions from a member pointer and a range.
 */
#include "Settings.h"

#include <charconv>
#include <cstdlib>
#include <functional>
#include <sstream>

namespace zserver {
namespace {

// Reads the whole text as one number within lo..hi, both ends included. *out is left alone on
// failure, so a refused value does not disturb a default.
bool number(const std::string& text, double lo, double hi, double* out) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // *end catches trailing text, as in "20x". An empty text is tested apart because strtod stops
    // at its end as if all had been read. The range is a negated "inside" test so that NaN, which
    // fails both comparisons, is refused too.
    if (text.empty() || *end != '\0' || !(v >= lo && v <= hi)) return false;
    *out = v;
    return true;
}

// A null value makes parseSettings treat the row as a flag and leave apply uncalled, so such a row
// may have an empty function. A row with a value needs a real one, since calling an empty
// std::function throws.
struct Option {
    const char* name;
    const char* value;  // nullptr: a flag without value
    const char* help;
    std::function<bool(const std::string&, Settings&)> apply;
};

// The range given must fit in T, as the final cast does not check it: 65535 is the top for the
// port's unsigned short.
template <typename T>
std::function<bool(const std::string&, Settings&)> whole(T Settings::*field, double lo, double hi) {
    return [=](const std::string& v, Settings& s) {
        double d;
        // Going to long long and back drops a fraction, so "80.5" becomes 80, differs and is
        // refused, while "1e3" passes as 1000. The range test comes first, which keeps the cast
        // within what long long can hold.
        if (!number(v, lo, hi, &d) || d != static_cast<double>(static_cast<long long>(d))) return false;
        s.*field = static_cast<T>(d);
        return true;
    };
}

// Unlike whole, this takes a fraction and cuts it: "2.9" is stored as 2. The range is tested
// before the cut, so "0.5" against a low end of 1 is refused, not stored as 0.
std::function<bool(const std::string&, Settings&)> seconds(std::chrono::seconds Settings::*field, double lo,
                                                           double hi) {
    return [=](const std::string& v, Settings& s) {
        double d;
        if (!number(v, lo, hi, &d)) return false;
        s.*field = std::chrono::seconds(static_cast<long long>(d));
        return true;
    };
}

// The same for a field of the nested StoreLimits: a pointer to its member cannot be applied to
// Settings itself, hence s.store.
std::function<bool(const std::string&, Settings&)> storeSeconds(std::chrono::seconds StoreLimits::*field,
                                                                double lo, double hi) {
    return [=](const std::string& v, Settings& s) {
        double d;
        if (!number(v, lo, hi, &d)) return false;
        s.store.*field = std::chrono::seconds(static_cast<long long>(d));
        return true;
    };
}

// A fraction is cut here as well: "100.7" gives 100.
std::function<bool(const std::string&, Settings&)> storeCount(std::size_t StoreLimits::*field, double lo,
                                                              double hi) {
    return [=](const std::string& v, Settings& s) {
        double d;
        if (!number(v, lo, hi, &d)) return false;
        s.store.*field = static_cast<std::size_t>(d);
        return true;
    };
}

// A text that must not be empty.
std::function<bool(const std::string&, Settings&)> text(std::string Settings::*field) {
    return [=](const std::string& v, Settings& s) {
        s.*field = v;
        return !v.empty();
    };
}

// Built on the first call and kept until the program ends, so parseSettings may hold a pointer to
// a row. The order here is the order of the help text.
const std::vector<Option>& options() {
    static const std::vector<Option> list = {
        {"--bind", "ADDRESS", "address to listen on (default 127.0.0.1)",
         [](const std::string& v, Settings& s) {
             s.bind = v;
             return !v.empty();
         }},
        {"--port", "PORT", "port to listen on, 0 for any free one (default 8080)",
         whole(&Settings::port, 0, 65535)},
        {"--web", "DIR", "the web build to serve (default the build's build-web/site)",
         text(&Settings::webDir)},
        {"--origin", "URL", "an origin whose pages may open /duo (repeatable; the server's own always may)",
         [](const std::string& v, Settings& s) {
             // Passing this test also means v is not empty, which back() below relies on.
             if (v.rfind("http://", 0) != 0 && v.rfind("https://", 0) != 0) return false;
             s.origins.push_back(v.back() == '/' ? v.substr(0, v.size() - 1) : v);
             return true;
         }},
        {"--max-frame", "BYTES", "largest WebSocket message (default 4096)",
         whole(&Settings::maxFrame, 64, 4096)},
        {"--rate", "N", "messages per second per connection (default 20)",
         [](const std::string& v, Settings& s) { return number(v, 0.1, 1e6, &s.messagesPerSecond); }},
        {"--burst", "N", "messages at once per connection (default 40)",
         [](const std::string& v, Settings& s) { return number(v, 1, 1e6, &s.messageBurst); }},
        {"--per-address", "N", "connections from one address (default 32)",
         whole(&Settings::connectionsPerAddress, 1, 1e6)},
        {"--max-connections", "N", "connections in all (default 50000)",
         whole(&Settings::maxConnections, 1, 1e7)},
        {"--max-rooms", "N", "rooms open at once (default 20000)",
         storeCount(&StoreLimits::maxRooms, 1, 1e7)},
        {"--code-attempts", "N", "wrong room codes per address per minute (default 10)",
         whole(&Settings::codeAttemptsPerMinute, 1, 1e6)},
        {"--code-lifetime", "SECONDS", "how long a code nobody joined lasts (default 900)",
         storeSeconds(&StoreLimits::codeLifetime, 1, 86400)},
        {"--away", "SECONDS", "how long a dropped player may take to come back (default 120)",
         storeSeconds(&StoreLimits::awayWindow, 1, 3600)},
        {"--backlog", "N", "messages kept for a player not yet acknowledged (default 512)",
         storeCount(&StoreLimits::backlogEntries, 1, 1e6)},
        {"--backlog-bytes", "BYTES", "their bytes (default 65536)",
         storeCount(&StoreLimits::backlogBytes, 4096, 1e9)},
        {"--ack-delay", "SECONDS", "how long an acknowledgement waits to cover more messages (default 5)",
         [](const std::string& v, Settings& s) { return number(v, 0, 60, &s.ackDelay); }},
        {"--hello-timeout", "SECONDS", "from connecting to the hello (default 10)",
         seconds(&Settings::helloTimeout, 1, 3600)},
        {"--lobby-timeout", "SECONDS", "from the hello to a room or the queue (default 60)",
         seconds(&Settings::lobbyTimeout, 1, 3600)},
        {"--idle", "SECONDS", "a connection silent this long is closed; pings go at half (default 30)",
         seconds(&Settings::idleTimeout, 2, 3600)},
        {"--shutdown-grace", "SECONDS", "clients told to come back after this on shutdown (default 5)",
         seconds(&Settings::shutdownGrace, 0, 3600)},
        {"--assets", "DIR", "the game's assets, whose dictionary checks daily results (default the build's)",
         text(&Settings::assetsDir)},
        {"--refused-names", "FILE", "names the daily ranking refuses, one a line",
         text(&Settings::refusedNamesFile)},
        {"--redis", "URL[,URL...]",
         "share rooms with other nodes through Redis: redis://[:PASSWORD@]HOST[:PORT][/DB] (or "
         "ZORM_REDIS_URL); several instances split the rooms, the same list on every node",
         text(&Settings::redisUrl)},
        {"--help", nullptr, "this text", nullptr},
        {"--version", nullptr, "the version", nullptr},
    };
    return list;
}

}  // namespace

// Applies options from left to right straight into *out, so a later value replaces an earlier one,
// and on a false return the options before the bad one are already stored. help and error must not
// be null; version may be.
bool parseSettings(int argc, const char* const* argv, Settings* out, bool* help, std::string* error,
                   bool* version) {
    *help = false;
    if (version) *version = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool inlineValue = false;
        // Splits "--port=9000" at the first '=', so the value may contain others. An argument that
        // does not start with "--" stays whole and matches no row.
        if (const auto eq = arg.find('='); eq != std::string::npos && arg.rfind("--", 0) == 0) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        const Option* found = nullptr;
        for (const Option& o : options())
            if (arg == o.name) found = &o;
        if (!found) {
            *error = "unknown option " + arg;
            return false;
        }
        // Without a version pointer, --version falls into the help branch. Parsing goes on after a
        // flag, so a bad option later in the line still makes the call fail.
        if (!found->value) {
            if (arg == "--version" && version)
                *version = true;
            else
                *help = true;
            continue;
        }
        if (!inlineValue) {
            if (i + 1 >= argc) {
                *error = arg + " needs " + found->value;
                return false;
            }
            // Takes the next argument as it stands, even one that starts with "--", and moves i
            // past it so that the loop does not read it as an option.
            value = argv[++i];
        }
        if (!found->apply(value, *out)) {
            *error = "bad value for " + arg + ": " + value;
            return false;
        }
    }
    return true;
}

std::string usage() {
    std::ostringstream out;
    out << "Usage: zorm-server [OPTION]...\n"
           "Serves the ZORM web game and pairs games for the connected duo over the\n"
           "internet (WebSocket at /duo). Also answers /healthz and /metrics, and keeps\n"
           "the daily challenge's ranking (POST /daily/result, GET /daily/ranking).\n\n";
    for (const Option& o : options()) {
        std::string left = std::string("  ") + o.name + (o.value ? std::string(" ") + o.value : "");
        // "  --port PORT" has 13 characters and gets 13 spaces, so its help starts at column 26. "
        // --shutdown-grace SECONDS" already has 26, where resize would leave no gap, so it gets
        // two spaces instead.
        if (left.size() < 26)
            left.resize(26, ' ');
        else
            left += "  ";
        out << left << o.help << "\n";
    }
    return out.str();
}

}  // namespace zserver
