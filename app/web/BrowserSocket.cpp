/*
 * Turns the browser's WebSocket callbacks into a queue of events. open() creates the socket and
 * registers callbacks that get a raw pointer to State; they append to its events, and poll() hands
 * these over in the order they came. State sits on the heap behind state_, so that pointer stays
 * good until the destructor, which closes the socket first.
 */
#include "BrowserSocket.h"

#include <emscripten/websocket.h>

#include <string>

namespace web {

using Event = bridge::MessageSocket::Event;

// A socket of 0 means there is none. open is true only from the browser's open callback to the
// close, so a socket can exist while open is false: during the handshake, or after the other side
// has closed.
struct BrowserSocket::State {
    EMSCRIPTEN_WEBSOCKET_T socket = 0;
    bool open = false;
    std::vector<Event> events;
};

namespace {

EM_BOOL onOpen(int, const EmscriptenWebSocketOpenEvent*, void* user) {
    auto* s = static_cast<BrowserSocket::State*>(user);
    // Set here and not in BrowserSocket::open(), which returns before the connection is made;
    // send() depends on it.
    s->open = true;
    s->events.push_back(Event{Event::Kind::Opened, {}, {}});
    return EM_TRUE;
}

EM_BOOL onMessage(int, const EmscriptenWebSocketMessageEvent* e, void* user) {
    auto* s = static_cast<BrowserSocket::State*>(user);
    // The server speaks in binary frames only: a text frame is passed on as
    // bytes and the room codec refuses it.
    s->events.push_back(
        Event{Event::Kind::Message, std::vector<std::uint8_t>(e->data, e->data + e->numBytes), {}});
    return EM_TRUE;
}

// The reason reads "closed (1006)" when the browser gives only a code, or "closed (1000: bye)"
// when there is a text as well. The socket's handle is kept until the next close() or open()
// deletes it.
EM_BOOL onClose(int, const EmscriptenWebSocketCloseEvent* e, void* user) {
    auto* s = static_cast<BrowserSocket::State*>(user);
    s->open = false;
    std::string reason =
        "closed (" + std::to_string(e->code) + (e->reason[0] ? std::string(": ") + e->reason : "") + ")";
    s->events.push_back(Event{Event::Kind::Closed, {}, reason});
    return EM_TRUE;
}

}  // namespace

BrowserSocket::BrowserSocket() : state_(std::make_unique<State>()) {}

BrowserSocket::~BrowserSocket() {
    // Must come before state_ is freed, since the callbacks hold its address.
    close();
}

void BrowserSocket::open(const duoserver::Address& address) {
    // A socket still held is given up first, together with its unread events, so they cannot be
    // taken for the new connection's.
    close();
    EmscriptenWebSocketCreateAttributes attributes;
    emscripten_websocket_init_create_attributes(&attributes);
    // Kept in a local because attributes.url only points to its characters, which must last until
    // the socket is created.
    const std::string url = address.url();
    attributes.url = url.c_str();
    attributes.protocols = nullptr;
    attributes.createOnMainThread = EM_TRUE;
    const EMSCRIPTEN_WEBSOCKET_T socket = emscripten_websocket_new(&attributes);
    if (socket <= 0) {
        // A failed creation is told as a Closed event, so the caller learns of it from poll() as
        // it does for a lost connection.
        state_->events.push_back(Event{Event::Kind::Closed, {}, "the browser has no WebSocket"});
        return;
    }
    state_->socket = socket;
    emscripten_websocket_set_onopen_callback(socket, state_.get(), onOpen);
    emscripten_websocket_set_onmessage_callback(socket, state_.get(), onMessage);
    // An error is always followed by a close, which says it.
    emscripten_websocket_set_onclose_callback(socket, state_.get(), onClose);
}

void BrowserSocket::send(const std::vector<std::uint8_t>& bytes) {
    // Bytes sent before the Opened event or after a close are dropped, not kept for later.
    if (!state_->socket || !state_->open || bytes.empty()) return;
    emscripten_websocket_send_binary(state_->socket, const_cast<std::uint8_t*>(bytes.data()),
                                     static_cast<std::uint32_t>(bytes.size()));
}

void BrowserSocket::close() {
    if (!state_->socket) return;
    // What was sent goes out before the browser closes; no callback comes after this.
    emscripten_websocket_close(state_->socket, 1000, "");
    emscripten_websocket_delete(state_->socket);
    state_->socket = 0;
    state_->open = false;
    // Closing from this side leaves no Closed event to poll.
    state_->events.clear();
}

void BrowserSocket::poll(std::vector<Event>* events) {
    for (Event& e : state_->events) events->push_back(std::move(e));
    state_->events.clear();
}

}  // namespace web
