/*
 * Keeps one WebSocket connection to a server and turns what happens on it into events. open()
 * creates a Session that resolves, connects, secures the link if asked, does the WebSocket
 * handshake and then reads in a loop; send() feeds its write queue. All handlers run inside poll()
 * or the destructor, on the caller's thread. The session reports through an Inbox it holds weakly,
 * so dropping that link silences it while it finishes its farewell on the same io_context.
 */
#include "internet/BeastSocket.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <chrono>
#include <deque>
#include <memory>

#include "engine/Log.h"
#include "internet/ClientTls.h"

namespace internet {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using Event = bridge::MessageSocket::Event;

namespace {

std::chrono::steady_clock::duration seconds(double s) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(s));
}

// What a connection tells the socket: it holds no pointer to the socket itself.
struct Inbox {
    std::vector<Event> events;
    void push(Event::Kind kind, std::vector<std::uint8_t> bytes = {}, std::string reason = {},
              bool untrusted = false) {
        events.push_back(Event{kind, std::move(bytes), std::move(reason), untrusted});
    }
};

// One connection, plain or over TLS; it lives as long as an operation of its
// own is pending, and says nothing more once it is dropped.
class Connection : public std::enable_shared_from_this<Connection> {
  public:
    virtual ~Connection() = default;
    virtual void start() = 0;
    virtual void write(std::vector<std::uint8_t> bytes) = 0;
    virtual void close() = 0;
    // Cuts the link to the inbox: later tell() calls do nothing and dropped() turns true, which
    // the handlers check before going on.
    void drop() { inbox_.reset(); }

  protected:
    explicit Connection(std::shared_ptr<Inbox> inbox) : inbox_(std::move(inbox)) {}
    void tell(Event::Kind kind, std::vector<std::uint8_t> bytes = {}, std::string reason = {},
              bool untrusted = false) {
        // Closed goes into the inbox first and the link is cut after, so the event itself still
        // gets through.
        if (auto inbox = inbox_.lock()) inbox->push(kind, std::move(bytes), std::move(reason), untrusted);
        if (kind == Event::Kind::Closed) inbox_.reset();  // one Closed, and nothing after it
    }
    bool dropped() const { return inbox_.expired(); }

  private:
    std::weak_ptr<Inbox> inbox_;
};

// Next is the layer under the WebSocket: a tcp_stream, or an ssl_stream over one.
template <class Next>
class Session : public Connection {
  public:
    template <class... NextArgs>
    Session(std::shared_ptr<Inbox> inbox, asio::io_context& io, const duoserver::Address& address,
            const BeastSocketOptions& options, NextArgs&&... next)
        : Connection(std::move(inbox)),
          resolver_(io),
          ws_(std::forward<NextArgs>(next)...),
          address_(address),
          options_(options) {}

    void start() override {
        auto self = shared();
        // Covers the TCP connection and the TLS handshake together. The WebSocket handshake later
        // gets a limit of its own of the same length.
        beast::get_lowest_layer(ws_).expires_after(seconds(options_.connectSeconds));
        resolver_.async_resolve(address_.host, std::to_string(address_.port),
                                [self](beast::error_code ec, tcp::resolver::results_type results) {
                                    self->resolved(ec, results);
                                });
    }

    void write(std::vector<std::uint8_t> bytes) override {
        // Bytes sent before Opened or after the end are discarded, not kept for later.
        if (!open_ || dropped() || closing_) return;
        queue_.push_back(std::move(bytes));
        // A size of 1 means the queue was empty and no write is running. Otherwise the running
        // write's handler takes the next message: with two waiting, a third just joins the queue.
        if (queue_.size() == 1) writeNext();
    }

    void close() override {
        // Dropped first, so that the caller gets no Closed event for a close it asked for.
        drop();
        // Still connecting, or already failed: there is no WebSocket to say goodbye on, so the
        // socket is closed and the lookup cancelled. Handlers that still run see dropped() and
        // stop there.
        if (!open_) {
            beast::error_code ec;
            beast::get_lowest_layer(ws_).socket().close(ec);
            resolver_.cancel();
            return;
        }
        open_ = false;
        // The messages already queued (a last Leave) go first: one write at a time.
        if (queue_.empty())
            closeNow();
        else
            closing_ = true;
    }

  private:
    void closeNow() {
        auto self = shared();
        ws_.async_close(websocket::close_code::normal, [self](beast::error_code) {});
    }

    // The base class provides shared_from_this(), so the pointer is cast back to the real type.
    // Each handler holds one, which keeps the session alive after BeastSocket lets go of it.
    std::shared_ptr<Session> shared() { return std::static_pointer_cast<Session>(shared_from_this()); }

    void fail(const char* what, beast::error_code ec) {
        open_ = false;
        tell(Event::Kind::Closed, {}, std::string(what) + ": " + ec.message());
    }

    void resolved(beast::error_code ec, const tcp::resolver::results_type& results) {
        if (dropped()) return;
        if (ec) return fail("the server's name", ec);
        auto self = shared();
        beast::get_lowest_layer(ws_).async_connect(
            results, [self](beast::error_code ec, const tcp::endpoint&) { self->connected(ec); });
    }

    void connected(beast::error_code ec) {
        if (dropped()) return;
        if (ec) return fail("connecting", ec);
        // A compile-time choice: the plain stream has no TLS calls. The expected name has to be
        // set before the handshake that uses it.
        if constexpr (std::is_same_v<Next, beast::ssl_stream<beast::tcp_stream>>) {
            // The server's name goes in the handshake (SNI) and its certificate must bear it.
            if (!expectServerName(ws_.next_layer().native_handle(), address_.host))
                return fail("TLS", beast::error_code(static_cast<int>(::ERR_get_error()),
                                                     asio::error::get_ssl_category()));
            auto self = shared();
            ws_.next_layer().async_handshake(ssl::stream_base::client,
                                             [self](beast::error_code ec) { self->secured(ec); });
        } else {
            secured({});
        }
    }

    void secured(beast::error_code ec) {
        if (dropped()) return;
        if (ec) {
            if constexpr (std::is_same_v<Next, beast::ssl_stream<beast::tcp_stream>>) {
                // Tells a rejected certificate from other TLS failures: this event is marked
                // untrusted, while a handshake broken off for another reason goes through fail()
                // unmarked.
                const long verified = SSL_get_verify_result(ws_.next_layer().native_handle());
                if (verified != X509_V_OK) {
                    open_ = false;
                    return tell(Event::Kind::Closed, {},
                                std::string("the server's certificate is refused (") +
                                    X509_verify_cert_error_string(verified) + ")",
                                true);
                }
            }
            return fail("TLS", ec);
        }
        // The WebSocket keeps its own time from here: pings while idle, a close when unanswered.
        beast::get_lowest_layer(ws_).expires_never();
        websocket::stream_base::timeout timeout =
            websocket::stream_base::timeout::suggested(beast::role_type::client);
        timeout.handshake_timeout = seconds(options_.connectSeconds);
        timeout.idle_timeout = seconds(options_.idleSeconds);
        timeout.keep_alive_pings = true;
        // The options from here to binary() have to be set before async_handshake: the decorator
        // acts on the request it sends, and the timeout limits it.
        ws_.set_option(timeout);
        // No Origin: the game is no web page (the server lets only its own pages in by their Origin).
        const std::string agent = options_.userAgent;
        ws_.set_option(websocket::stream_base::decorator([agent](websocket::request_type& request) {
            request.set(beast::http::field::user_agent, agent);
        }));
        // A longer message makes the read fail, which ends the connection with a "reading" reason.
        ws_.read_message_max(options_.maxMessageBytes);
        ws_.binary(true);
        auto self = shared();
        ws_.async_handshake(address_.hostField(), address_.path,
                            [self](beast::error_code ec) { self->handshaken(ec); });
    }

    void handshaken(beast::error_code ec) {
        if (dropped()) return;
        if (ec) return fail("the WebSocket handshake", ec);
        // Set before reading starts; from here on write() accepts messages.
        open_ = true;
        tell(Event::Kind::Opened);
        readNext();
    }

    // One read at a time: read() starts the next after taking the message out of buffer_.
    void readNext() {
        auto self = shared();
        ws_.async_read(buffer_, [self](beast::error_code ec, std::size_t) { self->read(ec); });
    }

    void read(beast::error_code ec) {
        // After a drop no further read is started, so the loop ends here.
        if (dropped()) return;
        if (ec) {
            // The server's close frame, as opposed to a broken link. The reason reads, for code
            // 1000 without a text, "closed by the server (1000)".
            if (ec == websocket::error::closed) {
                const websocket::close_reason& why = ws_.reason();
                return tell(Event::Kind::Closed, {},
                            "closed by the server (" + std::to_string(why.code) +
                                (why.reason.empty() ? "" : ": " + std::string(why.reason.c_str())) + ")");
            }
            return fail("reading", ec);
        }
        const auto data = buffer_.data();
        // A flat_buffer is one contiguous block, so the message can be copied out by pointer.
        const auto* bytes = static_cast<const std::uint8_t*>(data.data());
        tell(Event::Kind::Message, std::vector<std::uint8_t>(bytes, bytes + data.size()));
        // Emptied before the next read, which would otherwise append its message to this one.
        buffer_.consume(buffer_.size());
        readNext();
    }

    // Sends the front message and leaves it in the queue until done, because the write only refers
    // to its bytes. Adding to the back of a deque does not move them.
    void writeNext() {
        auto self = shared();
        ws_.async_write(asio::buffer(queue_.front()), [self](beast::error_code ec, std::size_t) {
            // While closing, a failed write just ends things: nobody listens any more and no close
            // is attempted.
            if (ec) return self->closing_ ? void() : self->fail("writing", ec);
            self->queue_.pop_front();
            if (!self->queue_.empty()) return self->writeNext();
            if (self->closing_) self->closeNow();
        });
    }

    tcp::resolver resolver_;
    websocket::stream<Next> ws_;
    duoserver::Address address_;
    BeastSocketOptions options_;
    beast::flat_buffer buffer_;
    std::deque<std::vector<std::uint8_t>> queue_;
    // True from the handshake until fail() or close(). A close by the server leaves it set;
    // write() then stops at dropped().
    bool open_ = false;
    bool closing_ = false;
};

}  // namespace

struct BeastSocket::Impl {
    BeastSocketOptions options;
    asio::io_context io;
    std::unique_ptr<ssl::context> tls;
    std::shared_ptr<Inbox> inbox = std::make_shared<Inbox>();
    // Stays set after a Closed event, until close() or the next open(); the session itself ignores
    // sends by then.
    std::shared_ptr<Connection> connection;

    // Made at the first secure connection and reused by later ones.
    ssl::context& tlsContext() {
        if (!tls) {
            tls = clientTlsContext(options.extraAuthorities);
        }
        return *tls;
    }
};

BeastSocket::BeastSocket(BeastSocketOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
}

BeastSocket::~BeastSocket() {
    close();
    // The close frame goes out if it can, without waiting for the server.
    impl_->io.restart();
    impl_->io.poll();
}

void BeastSocket::open(const duoserver::Address& address) {
    // The earlier connection may still be flushing its queue; it does so on the same io_context
    // during later polls.
    close();
    // A fresh inbox: nothing of an earlier connection is read after this.
    impl_->inbox = std::make_shared<Inbox>();
    if (address.secure) {
        impl_->connection = std::make_shared<Session<beast::ssl_stream<beast::tcp_stream>>>(
            impl_->inbox, impl_->io, address, impl_->options, impl_->io, impl_->tlsContext());
    } else {
        impl_->connection = std::make_shared<Session<beast::tcp_stream>>(impl_->inbox, impl_->io, address,
                                                                         impl_->options, impl_->io);
    }
    impl_->connection->start();
}

void BeastSocket::send(const std::vector<std::uint8_t>& bytes) {
    if (impl_->connection) impl_->connection->write(bytes);
}

// Events not yet polled are thrown away as well, so after this call the caller sees nothing more
// of the connection. Calling it again does nothing.
void BeastSocket::close() {
    if (!impl_->connection) return;
    impl_->connection->close();
    impl_->connection.reset();
    impl_->inbox->events.clear();
}

void BeastSocket::poll(std::vector<Event>* events) {
    // Needed on each call: with no work left the io_context stops, and would ignore a connection
    // opened since.
    impl_->io.restart();
    impl_->io.poll();
    // Events come out in the order they happened and are added behind what the vector already
    // holds.
    for (Event& e : impl_->inbox->events) events->push_back(std::move(e));
    impl_->inbox->events.clear();
}

}  // namespace internet
