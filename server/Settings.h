#pragma once
// zorm-server's settings: where it listens, what it serves, and its limits.
// Each limit has a default fit for a public server; the command line changes
// any of them (zorm-server --help lists them).
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "RoomStore.h"

namespace zserver {

struct Settings {
    std::string bind = "127.0.0.1";
    unsigned short port = 8080;  // 0: any free port (the log line says which)
    std::string webDir;          // empty: the web build next to the source tree, else the installed one
    // Origins a browser page may open /duo from ("https://zorm.example"); the
    // page the server itself serves is always allowed. A client that sends no
    // Origin (the desktop game) is not a page and is allowed.
    std::vector<std::string> origins;

    std::size_t maxFrame = 4096;    // bytes of one WebSocket message
    double messagesPerSecond = 20;  // per connection, sustained
    double messageBurst = 40;       // per connection, at once
    std::size_t connectionsPerAddress = 32;
    std::size_t maxConnections = 50000;      // in all
    int codeAttemptsPerMinute = 10;          // wrong codes per address before joins are refused
    std::chrono::seconds helloTimeout{10};   // from the handshake to the Hello
    std::chrono::seconds lobbyTimeout{60};   // from the Hello to a room or the queue
    std::chrono::seconds idleTimeout{30};    // nothing heard, pings included (pings go at half of it)
    std::chrono::seconds shutdownGrace{5};   // what clients are told to wait before coming back
    std::size_t maxWriteQueue = 256 * 1024;  // bytes waiting for a slow reader before it is dropped
    // A game's messages are acknowledged together: an acknowledgement waits
    // this long (seconds; 0: none waits) for more to cover, or goes at once
    // when it covers kAckEvery. Acknowledgements only let the game forget what
    // it keeps for sending again, which a resume also tells it.
    double ackDelay = 5;
    std::size_t maxRequestBytes = 16 * 1024;  // an HTTP request's header and body
    StoreLimits store;

    // The daily challenge's ranking: the game's assets folder, whose BIN/
    // holds the dictionary tables the game plays with (empty: the build's,
    // else the installed one; without them the ranking answers 503), and the
    // names it refuses (a file, one name a line; compared without case or accents).
    std::string assetsDir;
    std::string refusedNamesFile;

    // Empty: rooms live in this process. Else redis://[:PASSWORD@]HOST[:PORT][/DB],
    // shared by every node given the same one (a secret when it holds a password);
    // several, separated by commas, split the rooms between them (the same list on every node).
    std::string redisUrl;
};

// Reads the command line. False with a message in *error for an unknown
// option or a bad value; *help is set by --help, *version by --version.
bool parseSettings(int argc, const char* const* argv, Settings* out, bool* help, std::string* error,
                   bool* version = nullptr);
std::string usage();

}  // namespace zserver
