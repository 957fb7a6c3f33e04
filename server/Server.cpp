/*
 * Accepts TCP connections and serves HTTP on them, until a request to upgrade on /duo hands the
 * socket to a DuoSession. Server::accept gives a connection to an HttpSession, which reads one
 * request, answers it through the router in the shared ServerCore, and only then reads the next.
 * The core carries settings, store, metrics and the stopping flag, and is kept alive by the server
 * and its sessions together. The Server constructor resolves the web root and fills the router, so
 * start() can accept at once. A timer sweeps the store and the address records until shutdown()
 * sets stopping.
 */
#include "Server.h"

#include <boost/asio/ip/address.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <ctime>
#include <iostream>

#include "DailyRoutes.h"
#include "DuoSession.h"
#include "MemoryRoomStore.h"
#include "StaticFiles.h"

namespace zserver {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;

// The stamp is UTC, as its Z says, and takes 20 characters plus the terminator of the 32.
// std::endl flushes, so a line is out before the call returns.
void log(const std::string& line) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm tm;
    gmtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);
    std::cerr << "zorm-server " << stamp << ' ' << line << std::endl;
}

http::message_generator textResponse(const HttpRequest& request, http::status status, const std::string& body,
                                     const std::string& contentType) {
    http::response<http::string_body> res{status, request.version()};
    res.set(http::field::server, "zorm-server");
    res.set(http::field::content_type, contentType);
    res.set(http::field::cache_control, "no-store");
    res.keep_alive(request.keep_alive());
    if (request.method() != http::verb::head) res.body() = body;
    // Taken from the text, not from res.body(), which stays empty for HEAD: HEAD /healthz
    // announces 3 bytes for "ok\n" and sends none.
    res.content_length(body.size());
    if (status == http::status::method_not_allowed) res.set(http::field::allow, "GET, HEAD");
    return res;
}

// Matches the whole path without its query: "/metrics?x=1" is cut at 8 and finds "/metrics", while
// "/metrics/" goes to the fallback. Without a '?', find gives npos and substr keeps everything.
// The first matching route wins.
http::message_generator HttpRouter::route(const HttpRequest& request) const {
    const std::string target(request.target());
    const std::string path = target.substr(0, target.find('?'));
    for (const Route& r : routes_)
        if (r.path == path) return r.handler(request);
    return fallback_(request);
}

namespace {

bool readOnly(const HttpRequest& request) {
    return request.method() == http::verb::get || request.method() == http::verb::head;
}

// resolveStatic picks the file and the status; this turns its answer into a response, where a
// status other than 400, 404 or 304 means a file to send.
http::message_generator serveStatic(const ServerCore& core, const HttpRequest& request) {
    if (!readOnly(request))
        return textResponse(request, http::status::method_not_allowed, "GET or HEAD only\n");
    StaticRequest sr;
    sr.target = std::string(request.target());
    sr.acceptEncoding = std::string(request[http::field::accept_encoding]);
    sr.ifNoneMatch = std::string(request[http::field::if_none_match]);
    const StaticAnswer a = resolveStatic(core.webRoot, sr);
    if (a.status == 400) return textResponse(request, http::status::bad_request, "bad path\n");
    if (a.status == 404) return textResponse(request, http::status::not_found, "not found\n");
    // Shared by the 304 and the 200, so that a cache revalidating its copy gets the same ETag,
    // Cache-Control and Vary as with the full file. Generic because the two responses have
    // different body types.
    auto headers = [&](auto& res) {
        res.set(http::field::server, "zorm-server");
        res.set(http::field::etag, a.etag);
        res.set(http::field::cache_control, a.cacheControl);
        res.set("X-Content-Type-Options", "nosniff");
        if (a.varyOnEncoding) res.set(http::field::vary, "Accept-Encoding");
        res.keep_alive(request.keep_alive());
    };
    if (a.status == 304) {
        http::response<http::empty_body> res{http::status::not_modified, request.version()};
        headers(res);
        return res;
    }
    beast::error_code ec;
    http::file_body::value_type body;
    body.open(a.file.c_str(), beast::file_mode::scan, ec);
    // The file can vanish or be unreadable by the time it is opened, even though resolveStatic
    // found it.
    if (ec) return textResponse(request, http::status::not_found, "not found\n");
    // Read now because body is moved into the response below and can no longer be asked
    // afterwards.
    const auto size = body.size();
    auto typed = [&](auto& res) {
        headers(res);
        res.set(http::field::content_type, a.contentType);
        if (!a.contentEncoding.empty()) res.set(http::field::content_encoding, a.contentEncoding);
    };
    if (request.method() == http::verb::head) {
        http::response<http::empty_body> res{http::status::ok, request.version()};
        typed(res);
        res.content_length(size);
        return res;
    }
    // The open file can only be moved, so the body is built in place from one tuple and the header
    // from the other.
    http::response<http::file_body> res{std::piecewise_construct, std::make_tuple(std::move(body)),
                                        std::make_tuple(http::status::ok, request.version())};
    typed(res);
    res.content_length(size);
    return res;
}

// Whether a page of `origin` may open /duo: one of the allowed origins, or
// the server's own (the Host the request was sent to).
bool originAllowed(const ServerCore& core, const HttpRequest& request) {
    const auto found = request.find(http::field::origin);
    if (found == request.end()) return true;  // not a browser page
    const std::string origin(found->value());
    for (const std::string& o : core.settings.origins)
        if (o == origin) return true;
    const std::string host(request[http::field::host]);
    return !host.empty() && (origin == "http://" + host || origin == "https://" + host);
}

// One HTTP connection: requests one after the other, until it is upgraded to
// /duo or closed.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
  public:
    HttpSession(tcp::socket socket, std::shared_ptr<ServerCore> core, AddressTicket ticket)
        : stream_(std::move(socket)), core_(std::move(core)), ticket_(std::move(ticket)) {}

    // Kept out of the constructor: readRequest calls shared_from_this, which needs a shared_ptr
    // that already owns the session.
    void run() { readRequest(); }

  private:
    void readRequest() {
        // A parser serves one message only, so a new one is made per request. buffer_ is kept, as
        // it may already hold the start of the next request.
        parser_.emplace();
        parser_->header_limit(8 * 1024);
        parser_->body_limit(core_->settings.maxRequestBytes);
        // Counts from here until the next request renews it, so it covers an idle keep-alive wait
        // as well as the request and its answer.
        stream_.expires_after(std::chrono::seconds(30));
        http::async_read(
            stream_, buffer_, *parser_,
            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onRequest(ec); });
    }

    void onRequest(beast::error_code ec) {
        if (ec) {
            // After these errors the peer has left or gone silent, so the connection just closes.
            // Others, such as a malformed or oversized request, get a 400, written as HTTP/1.1
            // because no parsed version can be relied on.
            if (ec != http::error::end_of_stream && ec != beast::error::timeout && ec != net::error::eof &&
                ec != net::error::connection_reset) {
                core_->metrics.refused("http");
                http::response<http::string_body> res{http::status::bad_request, 11};
                res.set(http::field::connection, "close");
                res.body() = "bad request\n";
                res.prepare_payload();
                beast::error_code ignored;
                http::write(stream_, res, ignored);
            }
            return close();
        }
        HttpRequest request = parser_->release();
        ++core_->metrics.httpRequests;
        const std::string target(request.target());
        // Tested before the admission check below, so that a refused game connection is told
        // through DuoSession::refuse with an error code instead of a plain 503.
        if (websocket::is_upgrade(request) && target.substr(0, target.find('?')) == "/duo")
            return upgrade(std::move(request));
        if (!ticket_.admitted() || core_->stopping) {
            core_->metrics.refused(core_->stopping ? "stopping" : "connections");
            auto res = textResponse(request, http::status::service_unavailable, "try again later\n");
            return answer(std::move(res), false);
        }
        answer(core_->router.route(request), request.keep_alive());
    }

    void upgrade(HttpRequest request) {
        if (!originAllowed(*core_, request)) {
            core_->metrics.refused("origin");
            log(ticket_.address() + ": refused: origin " +
                std::string(request[http::field::origin]).substr(0, 100));
            return answer(textResponse(request, http::status::forbidden, "origin not allowed\n"), false);
        }
        // Must be read before ticket_ is moved into the session. From then on the DuoSession holds
        // the ticket and the socket, and this HttpSession ends when its handler returns.
        const bool admitted = ticket_.admitted();
        const bool stopping = core_->stopping;
        stream_.expires_never();
        auto session = std::make_shared<DuoSession>(stream_.release_socket(), core_, std::move(ticket_));
        if (stopping) return session->refuse(std::move(request), roomwire::ErrorCode::GoingAway, "shutdown");
        if (!admitted)
            return session->refuse(std::move(request), roomwire::ErrorCode::TooManyConnections,
                                   "connections");
        session->run(std::move(request));
    }

    // The generator hides the body type, so text, file and empty answers share this path. The next
    // read starts only once the write is complete, which keeps answers in request order.
    void answer(http::message_generator message, bool keepAlive) {
        beast::async_write(stream_, std::move(message),
                           [self = shared_from_this(), keepAlive](beast::error_code ec, std::size_t) {
                               if (ec || !keepAlive) return self->close();
                               self->readRequest();
                           });
    }

    void close() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        stream_.socket().close(ignored);
    }

    beast::tcp_stream stream_;
    std::shared_ptr<ServerCore> core_;
    AddressTicket ticket_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
};

}  // namespace

// The limits come from the member settings because s is already moved from, so settings must be
// declared before addresses. A null store selects the in-memory one.
ServerCore::ServerCore(net::io_context& ioc, Settings s, std::unique_ptr<RoomStore> st)
    : io(ioc),
      settings(std::move(s)),
      store(std::move(st)),
      addresses(settings.connectionsPerAddress, settings.codeAttemptsPerMinute) {
    if (!store) store = std::make_unique<MemoryRoomStore>(io.get_executor(), settings.store);
}

// Tries the installed layout first, then the build trees, taking the first with an index.html. If
// none has one, the build-web/site path is returned anyway, so the result may not exist.
std::filesystem::path defaultWebDir(const std::filesystem::path& programDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path candidates[] = {
        programDir / ".." / "share" / "zorm" / "web",
        fs::path(ZORM_SERVER_SOURCE_DIR) / "build-web" / "site",
        fs::path(ZORM_SERVER_SOURCE_DIR) / "build-web",
    };
    for (const fs::path& c : candidates)
        if (fs::is_regular_file(c / "index.html", ec)) return c;
    return candidates[1];
}

Server::Server(net::io_context& io, Settings settings, std::unique_ptr<RoomStore> store)
    : core_(std::make_shared<ServerCore>(io, std::move(settings), std::move(store))),
      acceptor_(io),
      sweepTimer_(io),
      acceptPause_(io) {
    std::error_code ec;
    core_->webRoot = std::filesystem::canonical(core_->settings.webDir, ec);
    // canonical fails on a missing directory; the absolute path then lets the server start without
    // its web files.
    if (ec) core_->webRoot = std::filesystem::absolute(core_->settings.webDir);
    // The handlers are stored in the core's own router: capturing the shared_ptr would make the
    // core own itself and never be freed.
    ServerCore* core = core_.get();
    core_->router.add("/healthz", [core](const HttpRequest& req) {
        if (!readOnly(req)) return textResponse(req, http::status::method_not_allowed, "GET or HEAD only\n");
        return core->stopping ? textResponse(req, http::status::service_unavailable, "stopping\n")
                              : textResponse(req, http::status::ok, "ok\n");
    });
    core_->router.add("/metrics", [core](const HttpRequest& req) {
        if (!readOnly(req)) return textResponse(req, http::status::method_not_allowed, "GET or HEAD only\n");
        return textResponse(req, http::status::ok, core->metrics.text(core->store->counts()),
                            "text/plain; version=0.0.4; charset=utf-8");
    });
    addDailyRoutes(*core_);
    core_->router.fallback([core](const HttpRequest& req) { return serveStatic(*core, req); });
}

Server::~Server() = default;

// These calls throw on failure, so a bad address or a port in use reaches the caller. The returned
// endpoint holds the real port when the settings ask for port 0.
tcp::endpoint Server::start() {
    const tcp::endpoint endpoint(net::ip::make_address(core_->settings.bind), core_->settings.port);
    acceptor_.open(endpoint.protocol());
    acceptor_.set_option(net::socket_base::reuse_address(true));
    acceptor_.bind(endpoint);
    acceptor_.listen(net::socket_base::max_listen_connections);
    accept();
    sweep();
    return acceptor_.local_endpoint();
}

// One accept is pending at a time, and its handler starts the next. The handlers hold a plain
// this, so the Server must outlive their run on the io_context.
void Server::accept() {
    acceptor_.async_accept(core_->io, [this](beast::error_code ec, tcp::socket socket) {
        if (ec) {
            if (ec == net::error::operation_aborted || core_->stopping) return;
            // Out of descriptors, for one: the connection stays queued, so accepting again at
            // once would spin and fill the log. Said once, then tried again in a moment.
            if (!acceptPaused_)
                log(std::string("accept: ") + ec.message() + "; accepting again every 100 ms until it works");
            acceptPaused_ = true;
            acceptPause_.expires_after(std::chrono::milliseconds(100));
            acceptPause_.async_wait([this](beast::error_code waitError) {
                if (!waitError && !core_->stopping) accept();
            });
            return;
        }
        if (acceptPaused_) log("accept: accepting again");
        acceptPaused_ = false;
        beast::error_code peerError;
        const auto peer = socket.remote_endpoint(peerError);
        // A peer that has already gone has no address to count; its socket closes on leaving the
        // handler.
        if (!peerError) {
            socket.set_option(tcp::no_delay(true), peerError);
            AddressTicket ticket(core_, peer.address().to_string());
            // A connection over the limit still gets a session, which tells it why before closing.
            if (!ticket.admitted()) core_->metrics.refused("connections");
            std::make_shared<HttpSession>(std::move(socket), core_, std::move(ticket))->run();
        }
        accept();
    });
}

void Server::sweep() {
    // Wall clock for the store, whose deadlines several processes may compare; steady clock for
    // the addresses, so that a clock change does not disturb them.
    core_->store->sweep(WallClock::now());
    core_->addresses.sweep(SteadyClock::now());
    sweepTimer_.expires_after(std::chrono::seconds(1));
    sweepTimer_.async_wait([this](beast::error_code ec) {
        if (!ec && !core_->stopping) sweep();
    });
}

void Server::shutdown() {
    if (core_->stopping) return;
    // Set before the cancels, so that handlers they wake, or that were already queued, see it and
    // do not start another accept or sweep.
    core_->stopping = true;
    beast::error_code ignored;
    acceptor_.close(ignored);
    sweepTimer_.cancel();
    acceptPause_.cancel();
    // A copy, so that a session leaving core_->sessions while it is being told cannot invalidate
    // the loop.
    const std::set<DuoSession*> open = core_->sessions;
    log("stopping: telling " + std::to_string(open.size()) + " games to come back");
    for (DuoSession* s : open) s->goAway();
}

}  // namespace zserver
