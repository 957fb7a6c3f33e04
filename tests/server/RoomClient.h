/*
 * Connects to a server on loopback, sends room messages and waits for the answers, all on the
 * calling thread. RoomClient's event loop runs only inside receive(), so messages stay unread
 * until a test asks for one. expect() builds on receive() and keeps what it passes over in
 * skipped_, which it searches first the next time; hello() builds on expect(). Once closed_ is
 * set, by an error, a timeout, drop() or close(), nothing more is received. httpRequest() is
 * separate and shares no state with the class.
 */
#pragma once
// A game's side of the room protocol, as a test drives it: a real WebSocket
// client (Boost.Beast) to a server on loopback. Every wait is bounded.
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "bridge/RoomWire.h"

namespace servertest {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

class RoomClient {
  public:
    // Connects and completes the handshake; `origin` is sent when not empty.
    explicit RoomClient(unsigned short port, const std::string& origin = "", const std::string& path = "/duo")
        : ws_(io_) {
        beast::get_lowest_layer(ws_).expires_after(5s);
        beast::get_lowest_layer(ws_).connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port));
        // The decorator runs when the handshake request is built, so it must be set before
        // handshake().
        ws_.set_option(websocket::stream_base::decorator([origin](websocket::request_type& req) {
            if (!origin.empty()) req.set(beast::http::field::origin, origin);
        }));
        // The five seconds are for connecting only; left in place, the deadline would later cut
        // off the reads in receive().
        beast::get_lowest_layer(ws_).expires_never();
        ws_.binary(true);
        // 1 << 20 is 1,048,576 bytes; a longer message makes the read fail.
        ws_.read_message_max(1 << 20);
        ws_.handshake(response_, "127.0.0.1:" + std::to_string(port), path, handshakeError_);
        host_ = "127.0.0.1:" + std::to_string(port);
    }

    bool open() const { return !handshakeError_ && !closed_; }
    const beast::error_code& handshakeError() const { return handshakeError_; }
    const websocket::response_type& handshakeResponse() const { return response_; }

    // A write error is not reported: a test learns that the connection is gone from the next
    // receive().
    void sendBytes(const Bytes& bytes) {
        beast::error_code ec;
        ws_.binary(true);
        ws_.write(net::buffer(bytes), ec);
    }
    void sendText(const std::string& text) {
        beast::error_code ec;
        ws_.text(true);
        ws_.write(net::buffer(text), ec);
        // Back to binary, the mode of the room messages.
        ws_.binary(true);
    }
    void send(const roomwire::Message& m) { sendBytes(roomwire::encode(m)); }

    // The next message, or nothing when none came within `timeout` (or the
    // connection closed: closeReason() says why).
    std::optional<roomwire::Message> receive(std::chrono::milliseconds timeout = 3000ms) {
        if (closed_) return std::nullopt;
        beast::flat_buffer buffer;
        bool done = false;
        beast::error_code error;
        ws_.async_read(buffer, [&](beast::error_code ec, std::size_t) {
            done = true;
            error = ec;
        });
        // An io_context that ran out of work stays stopped; without restart(), the second
        // receive() would return at once.
        io_.restart();
        io_.run_for(timeout);
        if (!done) {
            // Nothing came: the read is abandoned with the connection.
            beast::get_lowest_layer(ws_).socket().cancel();
            io_.restart();
            // The handler writes to locals of this call, so the cancelled read has to finish
            // before they go away.
            io_.run_for(1s);
            // A timeout costs the connection: to check for silence and then go on, a test needs
            // another way.
            closed_ = true;
            timedOut_ = true;
            return std::nullopt;
        }
        if (error) {
            closed_ = true;
            closeReason_ = ws_.reason();
            return std::nullopt;
        }
        const auto data = buffer.cdata();
        const roomwire::Decoded d =
            roomwire::decode(static_cast<const std::uint8_t*>(data.data()), data.size());
        // A frame that cannot be decoded leaves the connection open, so the next receive() may
        // still succeed.
        if (!d.ok()) {
            badFrame_ = d.problem;
            return std::nullopt;
        }
        return d.message;
    }

    // The first message of `type`, among those already received and set
    // aside, else received now (the others are set aside in skipped()).
    std::optional<roomwire::Message> expect(roomwire::Type type, std::chrono::milliseconds timeout = 3000ms) {
        for (auto it = skipped_.begin(); it != skipped_.end(); ++it)
            if (it->type == type) {
                // Copied first, because erase() invalidates the iterator.
                roomwire::Message m = *it;
                skipped_.erase(it);
                return m;
            }
        // One deadline for the whole search: each receive() gets only what is left, so a stream of
        // other messages cannot prolong it.
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < until) {
            auto m = receive(std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now()));
            if (!m) return std::nullopt;
            if (m->type == type) return m;
            skipped_.push_back(*m);
        }
        return std::nullopt;
    }

    // Hello, and the server's welcome.
    bool hello(const std::string& name) {
        send(roomwire::hello(name));
        return expect(roomwire::Type::Welcome).has_value();
    }

    // Drops the connection without a word, as a phone going to sleep does.
    void drop() {
        beast::error_code ec;
        beast::get_lowest_layer(ws_).socket().shutdown(tcp::socket::shutdown_both, ec);
        beast::get_lowest_layer(ws_).socket().close(ec);
        closed_ = true;
    }
    // Unlike drop(), this does the WebSocket closing handshake, so the server sees a normal end.
    void close() {
        beast::error_code ec;
        ws_.close(websocket::close_code::normal, ec);
        closed_ = true;
    }

    bool closed() const { return closed_; }
    bool timedOut() const { return timedOut_; }
    // Filled in only when a read ends in an error; after drop() or close() alone it stays empty.
    const websocket::close_reason& closeReason() const { return closeReason_; }
    const std::string& badFrame() const { return badFrame_; }
    std::vector<roomwire::Message>& skipped() { return skipped_; }

  private:
    // Must stay before ws_, which is built on it: members are created in this order and destroyed
    // in reverse.
    net::io_context io_;
    websocket::stream<beast::tcp_stream> ws_;
    websocket::response_type response_;
    beast::error_code handshakeError_;
    std::string host_;
    bool closed_ = false, timedOut_ = false;
    websocket::close_reason closeReason_;
    std::string badFrame_;
    std::vector<roomwire::Message> skipped_;
};

// One HTTP request on a fresh connection; the response as it came.
inline beast::http::response<beast::http::string_body> httpRequest(
    unsigned short port, beast::http::verb method, const std::string& target,
    const std::vector<std::pair<std::string, std::string>>& headers = {}) {
    net::io_context io;
    beast::tcp_stream stream(io);
    stream.expires_after(5s);
    stream.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port));
    beast::http::request<beast::http::empty_body> req{method, target, 11};
    req.set(beast::http::field::host, "127.0.0.1:" + std::to_string(port));
    req.set(beast::http::field::connection, "close");
    // set() replaces a field of the same name, so a caller's header wins over the Host and
    // Connection set above.
    for (const auto& [name, value] : headers) req.set(name, value);
    beast::http::write(stream, req);
    beast::flat_buffer buffer;
    beast::http::response_parser<beast::http::string_body> parser;
    // 64 << 20 is 64 MiB, above Beast's default limit for a response, so large files can be
    // fetched.
    parser.body_limit(64 << 20);
    // The answer to HEAD may announce a length but carries no body; without this the parser would
    // wait for one.
    if (method == beast::http::verb::head) parser.skip(true);
    beast::error_code ec;
    beast::http::read(stream, buffer, parser, ec);
    return parser.release();
}

}  // namespace servertest
