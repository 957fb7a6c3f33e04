#pragma once
// A WebSocket to the duo server as the internet link sees it: opened to an
// address, binary messages both ways, and what happened since the last look
// read once per frame. Each platform has its own (the desktop's on
// Boost.Beast, the browser's own WebSocket); none of them ever blocks the
// caller, and all of them are used on the game's main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "bridge/DuoServerAddress.h"

namespace bridge {

class MessageSocket {
  public:
    struct Event {
        enum class Kind {
            Opened,   // the handshake is done: messages may go
            Message,  // one binary message from the server
            Closed,   // the connection ended (or could not be made); `reason` says why
        };
        Kind kind = Kind::Opened;
        std::vector<std::uint8_t> bytes;
        std::string reason;
        bool untrusted = false;  // Closed: the server's certificate was refused
    };

    virtual ~MessageSocket() = default;
    // Starts a connection (a connection already open is dropped first).
    virtual void open(const duoserver::Address& address) = 0;
    // One binary message; nothing when the socket is not open.
    virtual void send(const std::vector<std::uint8_t>& bytes) = 0;
    // Ends the connection; no Closed event follows.
    virtual void close() = 0;
    // What happened since the last call, in order. Never blocks.
    virtual void poll(std::vector<Event>* events) = 0;
};

}  // namespace bridge
