/*
 * Sends HTTP requests asynchronously and hands their answers back when polled. send() builds an
 * Exchange that resolves, connects, shakes hands if secure, writes and reads, each step started by
 * the handler of the one before. Those handlers run inside poll(), on the caller's thread, so no
 * locking is needed and nothing progresses between polls. Exchanges put their results in an Inbox
 * shared with the client, and poll() moves them out.
 */
#include "internet/BeastHttp.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <chrono>

#include "internet/ClientTls.h"

namespace internet {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using Answer = bridge::HttpClient::Answer;

namespace {

// What the exchanges tell the client: they hold no pointer to the client itself.
struct Inbox {
    // Filled by handlers while the io_context runs, emptied by BeastHttp::poll() afterwards.
    std::vector<Answer> answers;
};

// One request and its answer on a connection of its own, plain or over TLS;
// it lives as long as an operation of its own is pending.
template <class Stream>
class Exchange : public std::enable_shared_from_this<Exchange<Stream>> {
  public:
    // The trailing arguments build the stream: the io_context alone for a plain one, the
    // io_context and the TLS context for a secure one.
    template <class... StreamArgs>
    Exchange(int id, std::weak_ptr<Inbox> inbox, asio::io_context& io, const duoserver::Address& server,
             const bridge::HttpClient::Request& request, const BeastHttpOptions& options,
             StreamArgs&&... streamArgs)
        : id_(id),
          inbox_(std::move(inbox)),
          resolver_(io),
          stream_(std::forward<StreamArgs>(streamArgs)...),
          server_(server),
          options_(options) {
        // Whatever is not exactly "POST" goes out as a GET, and its body is left out.
        request_.method(request.method == "POST" ? http::verb::post : http::verb::get);
        request_.target(request.target);
        request_.version(11);
        request_.set(http::field::host, server.hostField());
        request_.set(http::field::user_agent, options.userAgent);
        request_.set(http::field::connection, "close");
        if (request_.method() == http::verb::post) {
            request_.set(http::field::content_type, "text/plain; charset=utf-8");
            request_.body() = request.body;
        }
        // Sets the length header from the body, so it has to come after the body is in place.
        request_.prepare_payload();
        // A longer answer ends as a "reading" failure with status 0, not as a cut-off body.
        parser_.body_limit(options.maxAnswerBytes);
    }

    // Needs a shared_ptr owner already, so it can't be called from the constructor. The copy of
    // self in each pending handler is what keeps the exchange alive once send() has let go of it.
    void start() {
        auto self = this->shared_from_this();
        // One deadline, set once and not renewed by later steps: with 10 s, a connection made
        // after 4 s leaves 6 s for TLS, writing and reading. Going through duration<double> keeps
        // fractions such as 2.5 s.
        beast::get_lowest_layer(stream_).expires_after(
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(options_.seconds)));
        resolver_.async_resolve(
            server_.host, std::to_string(server_.port),
            [self](beast::error_code ec, tcp::resolver::results_type results) {
                if (ec) return self->fail("the server's name", ec);
                beast::get_lowest_layer(self->stream_)
                    .async_connect(
                        results, [self](beast::error_code ec, const tcp::endpoint&) { self->connected(ec); });
            });
    }

  private:
    void connected(beast::error_code ec) {
        if (ec) return fail("connecting", ec);
        // Decided at compile time, since a plain tcp_stream has no native_handle() or
        // async_handshake() to compile against.
        if constexpr (std::is_same_v<Stream, beast::ssl_stream<beast::tcp_stream>>) {
            // The server's name goes in the handshake (SNI) and its certificate must bear it.
            if (!expectServerName(stream_.native_handle(), server_.host))
                return fail("TLS", beast::error_code(static_cast<int>(::ERR_get_error()),
                                                     asio::error::get_ssl_category()));
            auto self = this->shared_from_this();
            stream_.async_handshake(ssl::stream_base::client, [self](beast::error_code ec) {
                if (ec) return self->fail("TLS", ec);
                self->write();
            });
        } else {
            write();
        }
    }

    void write() {
        auto self = this->shared_from_this();
        http::async_write(stream_, request_, [self](beast::error_code ec, std::size_t) {
            if (ec) return self->fail("writing", ec);
            http::async_read(
                self->stream_, self->buffer_, self->parser_, [self](beast::error_code ec, std::size_t) {
                    if (ec) return self->fail("reading", ec);
                    // Any status the server sends counts as an answer: a 404 arrives as 404 with
                    // its body and an empty reason.
                    self->answer(self->parser_.get().result_int(), self->parser_.get().body(), {});
                    // The answer is already delivered, so an error while shutting down changes
                    // nothing.
                    beast::error_code ignored;
                    beast::get_lowest_layer(self->stream_)
                        .socket()
                        .shutdown(tcp::socket::shutdown_both, ignored);
                });
        });
    }

    // Status 0 marks a request that got no HTTP answer; the reason names the step that failed, as
    // in "connecting: ..." and the system's message.
    void fail(const char* what, beast::error_code ec) {
        answer(0, {}, std::string(what) + ": " + ec.message());
    }

    void answer(int status, std::string body, std::string reason) {
        // The lock fails once the client is destroyed, and the result is then dropped.
        if (auto inbox = inbox_.lock())
            inbox->answers.push_back(Answer{id_, status, std::move(body), std::move(reason)});
        inbox_.reset();  // one answer
    }

    int id_;
    std::weak_ptr<Inbox> inbox_;
    tcp::resolver resolver_;
    Stream stream_;
    duoserver::Address server_;
    BeastHttpOptions options_;
    // The request, the parser and the buffer are members because the asynchronous calls keep
    // references to them until they complete.
    http::request<http::string_body> request_;
    http::response_parser<http::string_body> parser_;
    beast::flat_buffer buffer_;
};

}  // namespace

struct BeastHttp::Impl {
    BeastHttpOptions options;
    std::unique_ptr<ssl::context> tls;  // outlives the exchanges, which the io_context holds
    asio::io_context io;
    std::shared_ptr<Inbox> inbox = std::make_shared<Inbox>();
    int lastId = 0;

    // Built at the first secure request and shared by the later ones.
    ssl::context& tlsContext() {
        if (!tls) {
            tls = clientTlsContext(options.extraAuthorities);
        }
        return *tls;
    }
};

BeastHttp::BeastHttp(BeastHttpOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
}

BeastHttp::~BeastHttp() {
    // The exchanges still pending end here, unanswered.
    impl_->inbox.reset();
    impl_->io.stop();
}

int BeastHttp::send(const duoserver::Address& server, const Request& request) {
    // Ids start at 1. No handler runs before the next poll(), so the caller has the id before its
    // answer can appear.
    const int id = ++impl_->lastId;
    if (server.secure) {
        std::make_shared<Exchange<beast::ssl_stream<beast::tcp_stream>>>(
            id, impl_->inbox, impl_->io, server, request, impl_->options, impl_->io, impl_->tlsContext())
            ->start();
    } else {
        std::make_shared<Exchange<beast::tcp_stream>>(id, impl_->inbox, impl_->io, server, request,
                                                      impl_->options, impl_->io)
            ->start();
    }
    return id;
}

void BeastHttp::poll(std::vector<Answer>* answers) {
    // An io_context that runs out of work stops itself, and poll() would then do nothing;
    // restart() lets requests sent since then run.
    impl_->io.restart();
    impl_->io.poll();
    // Appends to the caller's vector without clearing it.
    for (Answer& a : impl_->inbox->answers) answers->push_back(std::move(a));
    impl_->inbox->answers.clear();
}

}  // namespace internet
