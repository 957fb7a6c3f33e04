#pragma once
// Plain HTTP requests to the game's server (the daily ranking), as the game
// sees them: a request goes, its answer is read once a frame later. Each
// platform has its own (the desktop's on Boost.Beast, the browser's fetch);
// none of them ever blocks the caller, and all of them are used on the game's
// main thread only.
#include <string>
#include <vector>

#include "bridge/DuoServerAddress.h"

namespace bridge {

class HttpClient {
  public:
    struct Request {
        std::string method = "GET";  // "GET" or "POST"
        std::string target;          // "/daily/ranking?day=20270102"
        std::string body;            // the body of a POST, plain UTF-8 text
    };
    struct Answer {
        int id = 0;
        int status = 0;  // the HTTP status; 0 when no answer came (no network, no server, too slow)
        std::string body;
        std::string reason;  // why no answer came
    };

    virtual ~HttpClient() = default;
    // Sends a request to `server` (http: for a ws: address, https: for wss:);
    // its answer comes with the id returned (never 0).
    virtual int send(const duoserver::Address& server, const Request& request) = 0;
    // The answers that came since the last call. Never blocks.
    virtual void poll(std::vector<Answer>* answers) = 0;
};

}  // namespace bridge
