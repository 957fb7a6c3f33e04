#pragma once
// The desktop's WebSocket to the duo server, on Boost.Beast over Boost.Asio:
// ws:// in the clear, wss:// over TLS (OpenSSL, the system's certificate
// authorities, the server's name checked). Everything is asynchronous on an
// io_context of its own that poll() runs without waiting, once a frame on the
// game's main thread; only the name lookup runs on Asio's own resolver thread.
// A connection not made in `connectSeconds`, or silent for `idleSeconds` (the
// WebSocket's pings unanswered), is closed with its reason.
#include <memory>

#include "bridge/MessageSocket.h"

namespace internet {

struct BeastSocketOptions {
    double connectSeconds = 10;
    double idleSeconds = 20;
    std::size_t maxMessageBytes = 64 * 1024;
    std::string userAgent = "zorm";
    std::string extraAuthorities;  // a PEM file of authorities trusted besides the system's (empty: none)
};

class BeastSocket : public bridge::MessageSocket {
  public:
    explicit BeastSocket(BeastSocketOptions options = {});
    ~BeastSocket() override;
    BeastSocket(const BeastSocket&) = delete;
    BeastSocket& operator=(const BeastSocket&) = delete;

    void open(const duoserver::Address& address) override;
    void send(const std::vector<std::uint8_t>& bytes) override;
    void close() override;
    void poll(std::vector<Event>* events) override;

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace internet
