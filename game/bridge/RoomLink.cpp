/*
 * Runs the internet link as two linked state machines: state_ is what the player sees, phase_ is
 * how far the current socket has come. service() drives both on the caller's thread: it polls the
 * socket's events, then checks the hello deadline, the owed acknowledgement and the retry time. A
 * non-empty code_ means there is a room to come back to, and it decides whether a dropped
 * connection is resumed or the search moves to the next address. Numbered messages wait in
 * unacknowledged_ until the server confirms them, so they survive a change of socket. An attempt
 * ends through endSearch before a partner, or through lose after one.
 */
#include "bridge/RoomLink.h"

#include <algorithm>

#include "engine/Log.h"

namespace bridge {

using roomwire::ErrorCode;
using roomwire::Type;
using Kind = MessageSocket::Event::Kind;

RoomLink::RoomLink(std::unique_ptr<MessageSocket> socket, RoomLinkConfig config, Clock clock)
    : socket_(std::move(socket)), config_(std::move(config)), clock_(std::move(clock)) {
    awayWindow_ = config_.awaySeconds;
}

// disconnect() tells the server we leave while the socket still exists, so the partner need not
// wait out the away window.
RoomLink::~RoomLink() {
    disconnect();
}

double RoomLink::now() const {
    if (clock_) return clock_();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string RoomLink::invitationBase() const {
    if (!config_.site.empty()) return config_.site;
    if (config_.servers.empty()) return {};
    // server_ only grows as addresses are tried, so it is reduced to an index here and in
    // openNext: with 2 addresses, 3 means the second.
    return config_.servers[server_ % config_.servers.size()].site();
}

double RoomLink::partnerAwaySeconds() const {
    if (state_ != LinkState::Connected || partnerAwayUntil_ < 0) return -1;
    // Held at zero when the time has run out but the server has not yet given its verdict; a
    // negative value would say the partner is back.
    return std::max(0.0, partnerAwayUntil_ - now());
}

// ---- searching ----

void RoomLink::startSearch(const std::string& playerName) {
    // Leaves any earlier room first, then resets what belonged to it: numbering starts again at 1
    // with nothing received. server_ is kept, so a new search begins at the address last used.
    disconnect();
    playerName_ = roomwire::isValidName(playerName) ? playerName : "ZORM";
    code_.clear();
    token_ = {};
    role_ = roomwire::Role::Host;
    partnerName_.clear();
    partnerAwayUntil_ = -1;
    lostReason_.clear();
    partnerGone_ = false;
    nextSeq_ = 1;
    unacknowledged_.clear();
    lastReceived_ = lastAcknowledged_ = 0;
    ackOwedSince_ = -1;
    failedOpens_ = 0;
    retryDelay_ = 0;
    ownDropAt_ = -1;
    awayWindow_ = config_.awaySeconds;
    // A malformed code is answered here without opening a connection. The request must therefore
    // be set before the search starts.
    if (request_.kind == RoomRequest::Kind::Join && !roomwire::isValidCode(request_.code)) {
        state_ = LinkState::UnknownCode;
        return;
    }
    if (config_.servers.empty()) {
        state_ = LinkState::Unreachable;
        return;
    }
    state_ = LinkState::Searching;
    openNext();
}

// The leave goes out before the socket closes, and only in the phases where a room or the queue
// has been asked for on this connection. Clearing code_ keeps a later connection from trying to
// resume the room that was left.
void RoomLink::disconnect() {
    if (phase_ == Phase::InRoom || phase_ == Phase::Asking) sendFrame(roomwire::leave());
    close();
    state_ = LinkState::Idle;
    code_.clear();
    partnerAwayUntil_ = -1;
}

void RoomLink::close() {
    socket_->close();
    phase_ = Phase::Closed;
}

void RoomLink::openNext() {
    phase_ = Phase::Opening;
    lastDropUntrusted_ = false;
    socket_->open(config_.servers[server_ % config_.servers.size()]);
}

// Ends a search that found no partner, with the outcome the player is shown. Callers whose socket
// is already gone set phase_ to Closed first, so that no leave is sent on it.
void RoomLink::endSearch(LinkState outcome, const std::string& why) {
    engine::log("duo server: %s", why.c_str());
    if (phase_ == Phase::InRoom || phase_ == Phase::Asking) sendFrame(roomwire::leave());
    close();
    code_.clear();
    state_ = outcome;
}

// Ends the link for good: with code_ cleared and the phase Closed, service() makes no further
// attempt until a new startSearch. The messages still unacknowledged stay in the queue until that
// search clears them.
void RoomLink::lose(const std::string& why) {
    engine::log("duo server: the partner is lost: %s", why.c_str());
    lostReason_ = why;
    if (phase_ == Phase::InRoom) sendFrame(roomwire::leave());
    close();
    code_.clear();
    partnerAwayUntil_ = -1;
    state_ = LinkState::Lost;
}

// ---- the socket's events ----

void RoomLink::service(const std::function<bool(const duowire::Message&)>& deliver) {
    if (phase_ == Phase::Closed) return;
    std::vector<MessageSocket::Event> events;
    socket_->poll(&events);
    for (const MessageSocket::Event& e : events) {
        if (phase_ == Phase::Closed) break;  // the link ended on an earlier event
        switch (e.kind) {
            case Kind::Opened:
                onOpened();
                break;
            case Kind::Message:
                onFrame(e.bytes, deliver);
                break;
            case Kind::Closed:
                // Stored before onClosed, because dropped() reads it to choose between Untrusted
                // and Unreachable.
                lastDropUntrusted_ = e.untrusted;
                onClosed(e.reason);
                break;
        }
    }
    const double t = now();
    // A server that accepts the connection but stays silent is treated like a drop, so the same
    // retry or next-address path follows.
    if (phase_ == Phase::Hello && t > helloDeadline_) {
        socket_->close();
        onClosed("no answer to the hello");
    }
    // What arrived is acknowledged together, a moment later or once there is enough of it.
    if (phase_ == Phase::InRoom && lastReceived_ > lastAcknowledged_) {
        // The wait starts at the first frame that finds something unacknowledged. With the default
        // settings, 16 messages received since the last ack send one at once, while a single
        // message is acknowledged after 5 seconds. One ack covers all the numbers up to
        // lastReceived_.
        if (ackOwedSince_ < 0) ackOwedSince_ = t;
        if (t - ackOwedSince_ >= config_.ackDelaySeconds ||
            lastReceived_ - lastAcknowledged_ >= config_.ackEvery) {
            sendFrame(roomwire::ack(lastReceived_));
            lastAcknowledged_ = lastReceived_;
            ackOwedSince_ = -1;
        }
    }
    if (phase_ == Phase::Pausing) {
        // The window is counted from the first drop, not from the latest attempt: with 120 seconds
        // and a drop at 1000, the link is given up at the first pause checked after 1120. It is
        // tested only while pausing, so an attempt under way is not cut short.
        if (ownDropAt_ >= 0 && t - ownDropAt_ > awayWindow_) {
            lose("the connection to the server did not come back in time");
        } else if (t >= retryAt_) {
            openNext();
        }
    }
}

void RoomLink::onOpened() {
    if (phase_ != Phase::Opening) return;
    phase_ = Phase::Hello;
    helloDeadline_ = now() + config_.helloSeconds;
    sendFrame(roomwire::hello(playerName_));
}

void RoomLink::onClosed(const std::string& reason) {
    if (phase_ == Phase::Closed) return;
    engine::log("duo server: the connection ended: %s", reason.c_str());
    dropped(reason);
}

// The connection is gone: in a room, come back to it; before, try the next address.
void RoomLink::dropped(const std::string& reason) {
    if (!hasRoom()) {
        // Before there is a room each address gets one chance: with two servers the first failure
        // moves on to the second, and the second failure ends the search. The reported outcome
        // follows the last connection tried.
        if (++failedOpens_ >= config_.servers.size()) {
            phase_ = Phase::Closed;
            endSearch(lastDropUntrusted_ ? LinkState::Untrusted : LinkState::Unreachable,
                      "no server answers (" + reason + ")");
            return;
        }
        ++server_;
        openNext();
        return;
    }
    // Set only on the first drop and cleared by Resumed, so failed attempts do not extend the away
    // window.
    if (ownDropAt_ < 0) ownDropAt_ = now();
    // By default the pauses run 0.5, 1, 2, 4, 8 and then stay at 8 seconds; Resumed sets the delay
    // back to zero.
    retryDelay_ =
        retryDelay_ <= 0 ? config_.firstRetrySeconds : std::min(retryDelay_ * 2, config_.maxRetrySeconds);
    retryAt_ = now() + retryDelay_;
    // After a failed attempt the next address is tried (the first drop retries the same one).
    if (failedOpens_++ > 0) ++server_;
    phase_ = Phase::Pausing;
}

void RoomLink::sendFrame(const roomwire::Message& message) {
    std::string problem;
    std::vector<std::uint8_t> bytes = roomwire::encode(message, &problem);
    if (bytes.empty()) {
        engine::log("duo server: a message not sent: %s", problem.c_str());
        return;
    }
    socket_->send(bytes);
}

void RoomLink::sendPayload(std::uint32_t seq, const std::vector<std::uint8_t>& payload) {
    sendFrame(roomwire::data(seq, payload));
}

void RoomLink::send(const duowire::Message& message) {
    // Tests state_, not phase_: during a reconnection the state is still Connected, and the
    // message is queued below.
    if (state_ != LinkState::Connected) return;
    std::string problem;
    std::vector<std::uint8_t> payload = duowire::encode(message, &problem);
    if (payload.empty()) {
        engine::log("duo server: a duo message not sent: %s", problem.c_str());
        return;
    }
    // The queue grows while the server cannot confirm anything. At the limit the link is given up
    // rather than dropping a message, since a hole in the numbering would end the link at the
    // receiver anyway.
    if (unacknowledged_.size() >= config_.maxUnacknowledged) {
        lose("more messages waiting for the server than it ever takes");
        return;
    }
    // Queued before it is sent, so a connection that fails in between loses nothing.
    const std::uint32_t seq = nextSeq_++;
    unacknowledged_.emplace_back(seq, payload);
    // While reconnecting it waits: the resume sends it.
    if (phase_ == Phase::InRoom) sendPayload(seq, payload);
}

void RoomLink::onFrame(const std::vector<std::uint8_t>& bytes,
                       const std::function<bool(const duowire::Message&)>& deliver) {
    const roomwire::Decoded decoded = roomwire::decode(bytes.data(), bytes.size());
    // An undecodable frame, or one of a type only games send, ends the link: as Lost when there is
    // a partner, otherwise as an Unreachable server.
    if (!decoded.ok() || !roomwire::sentByServer(decoded.message.type)) {
        const std::string why = decoded.ok() ? "a message only games send" : decoded.problem;
        if (state_ == LinkState::Connected)
            lose("the server broke the protocol: " + why);
        else
            endSearch(LinkState::Unreachable, "the server broke the protocol: " + why);
        return;
    }
    const roomwire::Message& m = decoded.message;
    switch (m.type) {
        case Type::Welcome:
            if (phase_ != Phase::Hello) break;
            // Without a positive value the window already in force stays.
            if (m.seconds > 0) awayWindow_ = m.seconds;
            phase_ = Phase::Asking;
            // The same Welcome serves a first connection and a return. A known room is resumed
            // with its token, whatever the player's request was.
            if (hasRoom()) {
                sendFrame(roomwire::resume(token_, lastReceived_));
                lastAcknowledged_ = lastReceived_;  // the resume says it
                ackOwedSince_ = -1;
            } else if (request_.kind == RoomRequest::Kind::Join) {
                sendFrame(roomwire::join(request_.code));
            } else if (request_.kind == RoomRequest::Kind::Random) {
                sendFrame(roomwire::random());
            } else {
                sendFrame(roomwire::create());
            }
            break;
        case Type::Room:
            // The code and token are what a later resume depends on. failedOpens_ returns to zero
            // so that the first drop from this room retries the same address.
            code_ = m.code;
            token_ = m.token;
            role_ = m.role;
            phase_ = Phase::InRoom;
            failedOpens_ = 0;
            if (state_ == LinkState::Searching) state_ = LinkState::Waiting;
            break;
        case Type::Queued:
            // The phase stays Asking while queued, so leaving the queue still sends a leave. With
            // no code yet, a drop here goes to the next address instead of a resume.
            if (state_ == LinkState::Searching) state_ = LinkState::Waiting;
            break;
        case Type::Partner:
            partnerName_ = m.name;
            partnerAwayUntil_ = -1;
            // A Partner that arrives when already Connected only refreshes the name and ends the
            // away countdown.
            if (state_ == LinkState::Searching || state_ == LinkState::Waiting) {
                state_ = LinkState::Connected;
                engine::log("duo server: linked with %s (room %s)", partnerName_.c_str(),
                            role_ == roomwire::Role::Host ? "host" : "guest");
            }
            break;
        // Both sides catch up here. With 3, 4 and 5 queued and the server reporting 4, the first
        // two are removed and 5 is sent again under its old number, which lets a receiver
        // recognise a repeat.
        case Type::Resumed: {
            phase_ = Phase::InRoom;
            ownDropAt_ = -1;
            retryDelay_ = 0;
            failedOpens_ = 0;
            code_ = m.code;
            role_ = m.role;
            if (!m.name.empty()) partnerName_ = m.name;
            // What the server already holds of ours is dropped; the rest goes again, in order.
            while (!unacknowledged_.empty() && unacknowledged_.front().first <= m.seq)
                unacknowledged_.pop_front();
            for (const auto& [seq, payload] : unacknowledged_) sendPayload(seq, payload);
            // Taken afresh from the server, since the partner may have gone away or come back
            // while this game was cut off.
            partnerAwayUntil_ = m.partner == roomwire::PartnerState::Away ? now() + m.seconds : -1;
            // The partner may also have joined during the drop, in which case this message is what
            // makes the link Connected.
            if (m.partner != roomwire::PartnerState::None && state_ == LinkState::Waiting)
                state_ = LinkState::Connected;
            engine::log("duo server: back in the room (%zu messages sent again)", unacknowledged_.size());
            break;
        }
        case Type::Ack:
            // An ack is cumulative: the queue is in rising order, so removing from the front up to
            // m.seq is enough.
            while (!unacknowledged_.empty() && unacknowledged_.front().first <= m.seq)
                unacknowledged_.pop_front();
            break;
        case Type::Data: {
            if (state_ != LinkState::Connected) {
                lose("a duo message before the partner");
                return;
            }
            if (m.seq <= lastReceived_) break;  // had it already, before a drop
            // Numbers must follow without a gap. After 4, receiving 7 loses the link with "duo
            // messages 5 to 6 missing"; receiving 6 names only message 5.
            if (m.seq != lastReceived_ + 1) {
                const std::string first = std::to_string(lastReceived_ + 1), last = std::to_string(m.seq - 1);
                lose(first == last ? "duo message " + first + " missing"
                                   : "duo messages " + first + " to " + last + " missing");
                return;
            }
            lastReceived_ = m.seq;
            const duowire::Decoded duo = duowire::decode(m.payload.data(), m.payload.size());
            if (!duo.ok()) {
                lose("the partner broke the protocol: " + duo.error);
                return;
            }
            // The receiver may refuse a well-formed message that does not fit the match's
            // progress; that ends the link like a protocol error.
            if (!deliver(duo.message)) {
                lose("a duo message out of turn");
                return;
            }
            break;
        }
        case Type::PartnerAway:
            partnerAwayUntil_ = now() + m.seconds;
            break;
        case Type::PartnerBack:
            partnerAwayUntil_ = -1;
            break;
        case Type::PartnerGone:
            // Set before lose(), and true only when the partner itself left or timed out. A room
            // closed by the server for another reason leaves it false.
            partnerGone_ = m.gone == roomwire::GoneReason::Left || m.gone == roomwire::GoneReason::TimedOut;
            if (state_ == LinkState::Connected)
                lose(m.gone == roomwire::GoneReason::Left       ? "the partner left"
                     : m.gone == roomwire::GoneReason::TimedOut ? "the partner did not come back in time"
                                                                : "the server closed the room");
            else
                endSearch(LinkState::Unreachable, "the room was closed before the partner came");
            break;
        case Type::Error:
            switch (m.error) {
                case ErrorCode::UnknownCode:
                case ErrorCode::Expired:
                    endSearch(LinkState::UnknownCode, "no room has that code");
                    break;
                case ErrorCode::RoomFull:
                    endSearch(LinkState::RoomFull, "that room has its two players");
                    break;
                case ErrorCode::TooManyAttempts:
                    endSearch(LinkState::TooManyAttempts, "too many wrong codes from here; wait a minute");
                    break;
                case ErrorCode::WrongVersion:
                    // m.value is the server's version. If this game's were 3, a server at 2 would
                    // give ServerOutdated and one at 4 Outdated.
                    endSearch(m.value < roomwire::kProtocolVersion ? LinkState::ServerOutdated
                                                                   : LinkState::Outdated,
                              "the server speaks version " + std::to_string(m.value) + ", this game " +
                                  std::to_string(roomwire::kProtocolVersion));
                    break;
                case ErrorCode::GoingAway:
                case ErrorCode::Idle:
                    // The server stops (or found us silent): come back, after the time it asks.
                    if (hasRoom()) {
                        socket_->close();
                        dropped("the server asks to come back");
                        // dropped() has just set the normal pause, which the server's request can
                        // only lengthen: at time 100 a first drop gives 100.5, and a requested 3
                        // seconds moves it to 103.
                        retryAt_ = std::max(retryAt_, now() + m.value);
                    } else {
                        socket_->close();
                        // The socket is already closed, so the phase is set first to keep
                        // endSearch from sending a leave on it.
                        phase_ = Phase::Closed;
                        endSearch(LinkState::Unreachable, "the server stops");
                    }
                    break;
                case ErrorCode::Replaced:
                    lose("this room was taken up by another connection");
                    break;
                case ErrorCode::BadToken:
                case ErrorCode::RoomEnded:
                    // A resume can be refused after the link was Connected or while still waiting
                    // for a partner; only the first counts as a lost partner.
                    if (state_ == LinkState::Connected)
                        lose("the server no longer keeps the room");
                    else
                        endSearch(LinkState::Unreachable, "the server no longer keeps the room");
                    break;
                default:
                    if (state_ == LinkState::Connected)
                        lose("the server refused: error " + std::to_string(static_cast<int>(m.error)));
                    else
                        endSearch(LinkState::Unreachable,
                                  "the server refused: error " + std::to_string(static_cast<int>(m.error)));
                    break;
            }
            break;
        default:
            break;
    }
}

}  // namespace bridge
