#pragma once
// The browser's WebSocket to the duo server, through Emscripten's WebSocket
// API: the browser calls back between frames and each call only notes the
// event, read once a frame by the link. Binary messages only, no subprotocol.
#include <memory>

#include "bridge/MessageSocket.h"

namespace web {

class BrowserSocket : public bridge::MessageSocket {
  public:
    BrowserSocket();
    ~BrowserSocket() override;
    BrowserSocket(const BrowserSocket&) = delete;
    BrowserSocket& operator=(const BrowserSocket&) = delete;

    void open(const duoserver::Address& address) override;
    void send(const std::vector<std::uint8_t>& bytes) override;
    void close() override;
    void poll(std::vector<Event>* events) override;

    struct State;

  private:
    std::unique_ptr<State> state_;
};

}  // namespace web
