#pragma once
// zorm-server's network side, on Boost.Beast over Boost.Asio, on one thread:
// HTTP (the web build, /healthz, /metrics and whatever the router is given)
// and the WebSocket at /duo, where each connection is a DuoSession.
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/http.hpp>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Limits.h"
#include "Metrics.h"
#include "RoomStore.h"
#include "Settings.h"

namespace zserver {

namespace http = boost::beast::http;
using HttpRequest = http::request<http::string_body>;

// The HTTP routes: a path's handler answers every method (and refuses the
// ones it does not take); the rest goes to the web build.
class HttpRouter {
  public:
    using Handler = std::function<http::message_generator(const HttpRequest&)>;
    void add(const std::string& path, Handler handler) { routes_.push_back({path, std::move(handler)}); }
    void fallback(Handler handler) { fallback_ = std::move(handler); }
    http::message_generator route(const HttpRequest& request) const;

  private:
    struct Route {
        std::string path;
        Handler handler;
    };
    std::vector<Route> routes_;
    Handler fallback_;
};

// A plain answer (a refusal, a short text).
http::message_generator textResponse(const HttpRequest& request, http::status status, const std::string& body,
                                     const std::string& contentType = "text/plain; charset=utf-8");

class DuoSession;

// What every connection of the server shares.
struct ServerCore {
    ServerCore(boost::asio::io_context& io, Settings settings, std::unique_ptr<RoomStore> store);
    boost::asio::io_context& io;
    Settings settings;
    std::filesystem::path webRoot;  // canonical
    std::unique_ptr<RoomStore> store;
    Metrics metrics;
    AddressBook addresses;
    std::size_t connections = 0;     // TCP connections admitted
    std::set<DuoSession*> sessions;  // open WebSocket connections
    HttpRouter router;
    bool stopping = false;
};

// One line on stderr, with the time. Never the content of a message or a token.
void log(const std::string& line);

class Server {
  public:
    // `store` may be null: the in-memory store.
    Server(boost::asio::io_context& io, Settings settings, std::unique_ptr<RoomStore> store = nullptr);
    ~Server();
    // Listens; the endpoint it listens on (the port chosen when 0 was asked).
    boost::asio::ip::tcp::endpoint start();
    // Stops listening, tells every game to come back after the grace time and
    // closes its connection; the io_context runs out once they are closed.
    void shutdown();
    ServerCore& core() { return *core_; }

  private:
    void accept();
    void sweep();
    std::shared_ptr<ServerCore> core_;
    boost::asio::ip::tcp::acceptor acceptor_;
    boost::asio::steady_timer sweepTimer_;
    boost::asio::steady_timer acceptPause_;  // after an accept that failed
    bool acceptPaused_ = false;
};

// The web build to serve when --web is not given: the installed one, else the
// source tree's (build-web/site, build-web).
std::filesystem::path defaultWebDir(const std::filesystem::path& programDir);

}  // namespace zserver
