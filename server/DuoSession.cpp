#include "DuoSession.h"

#include <algorithm>
#include <cmath>

namespace zserver {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
using roomwire::ErrorCode;
using roomwire::Message;
using roomwire::Type;

namespace {

constexpr std::size_t kReadBatch = 64;   // entries read from the store at once
constexpr std::uint32_t kAckEvery = 16;  // messages one acknowledgement covers before it goes at once

// The close code and reason a refusal ends the connection with.
websocket::close_reason closeFor(ErrorCode code, const char* label) {
    switch (code) {
        case ErrorCode::GoingAway:
            return {websocket::close_code::going_away, label};
        case ErrorCode::TooManyConnections:
        case ErrorCode::TooManyRooms:
        case ErrorCode::Unavailable:
            return {websocket::close_code::try_again_later, label};
        case ErrorCode::FrameTooLarge:
            return {websocket::close_code::too_big, label};
        default:
            return {websocket::close_code::policy_error, label};
    }
}

std::uint16_t secondsUntil(WallClock::time_point deadline) {
    const double left = std::chrono::duration<double>(deadline - WallClock::now()).count();
    return static_cast<std::uint16_t>(std::clamp(std::ceil(left), 1.0, 65535.0));
}

}  // namespace

AddressTicket::AddressTicket(std::shared_ptr<ServerCore> core, std::string address)
    : core_(std::move(core)), address_(std::move(address)) {
    if (core_->connections >= core_->settings.maxConnections) return;
    admitted_ = core_->addresses.connect(address_);
    if (admitted_) ++core_->connections;
}

AddressTicket::AddressTicket(AddressTicket&& other) noexcept
    : core_(std::move(other.core_)), address_(std::move(other.address_)), admitted_(other.admitted_) {
    other.admitted_ = false;
}

AddressTicket::~AddressTicket() {
    if (!admitted_) return;
    core_->addresses.disconnect(address_);
    --core_->connections;
}

DuoSession::DuoSession(boost::asio::ip::tcp::socket socket, std::shared_ptr<ServerCore> core,
                       AddressTicket ticket)
    : ws_(std::move(socket)),
      core_(std::move(core)),
      ticket_(std::move(ticket)),
      timer_(ws_.get_executor()),
      ackTimer_(ws_.get_executor()),
      bucket_(core_->settings.messagesPerSecond, core_->settings.messageBurst, SteadyClock::now()) {
    core_->sessions.insert(this);
    ++core_->metrics.connectionsOpen;
    ++core_->metrics.connectionsTotal;
}

DuoSession::~DuoSession() {
    core_->sessions.erase(this);
    --core_->metrics.connectionsOpen;
}

std::string DuoSession::who() const {
    return ticket_.address();
}

void DuoSession::run(HttpRequest request) {
    websocket::stream_base::timeout t;
    t.handshake_timeout = std::chrono::seconds(10);
    t.idle_timeout = core_->settings.idleTimeout;
    t.keep_alive_pings = true;
    beast::get_lowest_layer(ws_).expires_never();
    ws_.set_option(t);
    ws_.set_option(websocket::stream_base::decorator(
        [](websocket::response_type& res) { res.set(beast::http::field::server, "zorm-server"); }));
    ws_.read_message_max(core_->settings.maxFrame);
    ws_.binary(true);
    ws_.async_accept(request, [self = shared_from_this()](beast::error_code ec) { self->accepted(ec); });
}

void DuoSession::refuse(HttpRequest request, ErrorCode code, const char* reason) {
    run(std::move(request));
    fail(code, reason);
}

void DuoSession::accepted(beast::error_code ec) {
    if (ec) {
        lost();
        return;
    }
    phase_ = Phase::AwaitHello;
    if (!closing_) armTimer(core_->settings.helloTimeout);
    writeNext();  // a refusal waits for the handshake
    readNext();
}

void DuoSession::armTimer(std::chrono::seconds after) {
    const Phase armedFor = phase_;
    timer_.expires_after(after);
    timer_.async_wait([weak = weak_from_this(), armedFor](beast::error_code ec) {
        auto self = weak.lock();
        if (ec || !self || self->phase_ != armedFor) return;
        self->fail(ErrorCode::Idle, "idle");
    });
}

void DuoSession::readNext() {
    ws_.async_read(buffer_,
                   [self = shared_from_this()](beast::error_code ec, std::size_t n) { self->onRead(ec, n); });
}

void DuoSession::onRead(beast::error_code ec, std::size_t) {
    if (ec) {
        if (ec == websocket::error::message_too_big) {
            core_->metrics.refused("frame");
            log(who() + ": refused: frame above " + std::to_string(core_->settings.maxFrame) + " bytes");
        }
        lost();
        return;
    }
    if (closing_) {  // what comes after a refusal is not read
        buffer_.consume(buffer_.size());
        return readNext();
    }
    const auto data = buffer_.cdata();
    if (!ws_.got_binary()) {
        buffer_.consume(buffer_.size());
        fail(ErrorCode::BadMessage, "text");
        return readNext();
    }
    if (!bucket_.take(SteadyClock::now())) {
        buffer_.consume(buffer_.size());
        fail(ErrorCode::RateLimited, "rate");
        return readNext();
    }
    const roomwire::Decoded d = roomwire::decode(static_cast<const std::uint8_t*>(data.data()), data.size());
    buffer_.consume(buffer_.size());
    if (d.wrongVersion) {
        fail(ErrorCode::WrongVersion, "version", roomwire::kProtocolVersion);
    } else if (!d.ok() || !roomwire::sentByGame(d.message.type)) {
        fail(ErrorCode::BadMessage, "malformed");
    } else if (!handle(d.message)) {
        return;  // reading resumes when the store answers
    }
    readNext();
}

bool DuoSession::handle(const Message& m) {
    switch (phase_) {
        case Phase::AwaitHello:
            if (m.type != Type::Hello) {
                fail(ErrorCode::OutOfTurn, "no hello");
                return true;
            }
            name_ = m.name;
            phase_ = Phase::Lobby;
            armTimer(core_->settings.lobbyTimeout);
            send(roomwire::welcome(
                static_cast<std::uint16_t>(core_->settings.store.awayWindow.count()),
                static_cast<std::uint16_t>(core_->settings.maxFrame - roomwire::kDataHeader)));
            return true;
        case Phase::Lobby:
            return handleLobby(m);
        case Phase::Queued:
            if (m.type == Type::Leave) {
                core_->store->leaveQueue(this);
                closeNormally();
            } else {
                fail(ErrorCode::OutOfTurn, "out of turn");
            }
            return true;
        case Phase::InRoom:
        case Phase::Over:
            handleRoom(m);
            return true;
        default:
            fail(ErrorCode::OutOfTurn, "out of turn");
            return true;
    }
}

bool DuoSession::handleLobby(const Message& m) {
    auto self = shared_from_this();
    RoomStore& store = *core_->store;
    switch (m.type) {
        case Type::Create:
            phase_ = Phase::Waiting;
            store.createRoom(name_, [self](StoreStatus status, Seat seat) {
                if (self->closing_) return;
                if (status == StoreStatus::Ok) {
                    self->enterRoom(seat, true);
                } else {
                    self->fail(status == StoreStatus::TooManyRooms ? ErrorCode::TooManyRooms
                                                                   : ErrorCode::Unavailable,
                               status == StoreStatus::TooManyRooms ? "rooms" : "store", 60);
                }
                self->readNext();
            });
            return false;
        case Type::Join: {
            int wait = 0;
            if (!core_->addresses.mayTryCode(who(), SteadyClock::now(), &wait)) {
                core_->metrics.refused("attempts");
                log(who() + ": refused: too many wrong codes");
                send(roomwire::error(ErrorCode::TooManyAttempts, static_cast<std::uint16_t>(wait)));
                return true;
            }
            phase_ = Phase::Waiting;
            store.joinRoom(m.code, name_, [self](StoreStatus status, Seat seat) {
                if (self->closing_) return;
                self->phase_ = Phase::Lobby;
                switch (status) {
                    case StoreStatus::Ok:
                        self->enterRoom(seat, false);
                        break;
                    case StoreStatus::UnknownCode:
                    case StoreStatus::Expired:
                        self->core_->addresses.wrongCode(self->who(), SteadyClock::now());
                        self->core_->metrics.refused(status == StoreStatus::Expired ? "expired code"
                                                                                    : "unknown code");
                        self->send(roomwire::error(status == StoreStatus::Expired ? ErrorCode::Expired
                                                                                  : ErrorCode::UnknownCode));
                        break;
                    case StoreStatus::RoomFull:
                        self->core_->metrics.refused("room full");
                        self->send(roomwire::error(ErrorCode::RoomFull));
                        break;
                    default:
                        self->fail(ErrorCode::Unavailable, "store", 60);
                }
                self->readNext();
            });
            return false;
        }
        case Type::Random:
            phase_ = Phase::Waiting;
            store.queueForPartner(
                name_, std::static_pointer_cast<QueueListener>(self), [self](StoreStatus status, Seat seat) {
                    if (self->closing_) {
                        if (status == StoreStatus::Ok && !seat.member.code.empty())
                            self->core_->store->leave(seat.member);
                        return;
                    }
                    if (status != StoreStatus::Ok) {
                        self->fail(status == StoreStatus::TooManyRooms ? ErrorCode::TooManyRooms
                                                                       : ErrorCode::Unavailable,
                                   status == StoreStatus::TooManyRooms ? "rooms" : "store", 60);
                    } else if (seat.member.code.empty()) {
                        self->phase_ = Phase::Queued;
                        self->timer_.cancel();
                        self->send(roomwire::queued());
                    } else {
                        self->enterRoom(seat, true);
                    }
                    self->readNext();
                });
            return false;
        case Type::Resume:
            phase_ = Phase::Waiting;
            store.resume(m.token, [self, lastReceived = m.seq](StoreStatus status, Resumption r) {
                if (self->closing_) return;
                if (status == StoreStatus::Unavailable) {
                    self->storeLost();
                    return self->readNext();
                }
                if (status != StoreStatus::Ok) {
                    const bool ended = status == StoreStatus::RoomEnded;
                    self->fail(ended                             ? ErrorCode::RoomEnded
                               : status == StoreStatus::BadToken ? ErrorCode::BadToken
                                                                 : ErrorCode::Unavailable,
                               ended                             ? "room ended"
                               : status == StoreStatus::BadToken ? "token"
                                                                 : "store",
                               0);
                    return self->readNext();
                }
                self->member_ = r.member;
                self->phase_ = Phase::InRoom;
                self->timer_.cancel();
                self->lastDelivered_ = lastReceived;
                self->ackOwed_ = self->ackSent_ = r.lastStored;  // the Resumed says it
                ++self->core_->metrics.reconnections;
                self->core_->store->attach(r.member, std::static_pointer_cast<MemberListener>(self),
                                           [self](StoreStatus s) {
                                               if (s != StoreStatus::Ok && !self->closing_)
                                                   self->fail(ErrorCode::RoomEnded, "room ended");
                                           });
                self->core_->store->acknowledge(r.member, lastReceived);
                const bool away = r.partner == roomwire::PartnerState::Away;
                self->send(roomwire::resumed(r.member.code, r.member.role, r.lastStored, r.partner,
                                             away ? secondsUntil(r.partnerDeadline) : 0, r.partnerName));
                self->pull();
                self->readNext();
            });
            return false;
        default:
            fail(ErrorCode::OutOfTurn, "out of turn");
            return true;
    }
}

void DuoSession::enterRoom(const Seat& seat, bool created) {
    member_ = seat.member;
    phase_ = Phase::InRoom;
    timer_.cancel();
    if (created) ++core_->metrics.roomsCreated;
    core_->store->attach(seat.member, std::static_pointer_cast<MemberListener>(shared_from_this()),
                         [self = shared_from_this()](StoreStatus s) {
                             if (s != StoreStatus::Ok && !self->closing_)
                                 self->fail(ErrorCode::RoomEnded, "room ended");
                         });
    send(roomwire::room(seat.member.code, seat.token, seat.member.role));
    if (!seat.partnerName.empty()) send(roomwire::partner(seat.partnerName));
}

void DuoSession::handleRoom(const Message& m) {
    switch (m.type) {
        case Type::Data:
            ++core_->metrics.messagesIn;
            core_->store->append(*member_, m.seq, m.payload, WallClock::now(),
                                 [self = shared_from_this()](StoreStatus status, std::uint32_t kept) {
                                     if (self->closing_) return;
                                     switch (status) {
                                         case StoreStatus::Ok:
                                             self->owe(kept);
                                             break;
                                         case StoreStatus::Gap:
                                             self->fail(ErrorCode::BadMessage, "sequence");
                                             break;
                                         case StoreStatus::NoPartner:
                                             self->fail(ErrorCode::OutOfTurn, "no partner");
                                             break;
                                         case StoreStatus::Unavailable:
                                             // Not kept: the game comes back, resumes and sends it again.
                                             self->storeLost();
                                             break;
                                         default:  // the room is over: its partnerGone is on its way
                                             break;
                                     }
                                 });
            return;
        case Type::Ack:
            core_->store->acknowledge(*member_, m.seq);
            return;
        case Type::Leave:
            core_->store->leave(*member_);
            phase_ = Phase::Over;
            closeNormally();
            return;
        default:
            fail(ErrorCode::OutOfTurn, "out of turn");
    }
}

void DuoSession::owe(std::uint32_t kept) {
    if (kept <= ackSent_) return;
    ackOwed_ = std::max(ackOwed_, kept);
    if (core_->settings.ackDelay <= 0 || ackOwed_ - ackSent_ >= kAckEvery) return sendAck();
    if (ackOwedSince_) return;
    // Each connection's own wait: the acknowledgements of all go out spread, never in one burst.
    ackOwedSince_ = SteadyClock::now();
    ackTimer_.expires_after(std::chrono::duration_cast<SteadyClock::duration>(
        std::chrono::duration<double>(core_->settings.ackDelay)));
    ackTimer_.async_wait([weak = weak_from_this()](beast::error_code ec) {
        auto self = weak.lock();
        if (!ec && self) self->flushAck();
    });
}

void DuoSession::sendAck() {
    if (ackOwedSince_) {
        ackOwedSince_.reset();
        ackTimer_.cancel();
    }
    ackSent_ = ackOwed_;
    send(roomwire::ack(ackOwed_));
}

void DuoSession::flushAck() {
    if (ackOwedSince_ && !closing_) sendAck();
}

void DuoSession::pull() {
    if (!member_ || closing_) return;
    if (pulling_) {
        pullAgain_ = true;
        return;
    }
    pulling_ = true;
    core_->store->read(*member_, lastDelivered_, kReadBatch,
                       [self = shared_from_this()](StoreStatus status, std::vector<Entry> entries) {
                           self->pulling_ = false;
                           if (self->closing_) return;
                           for (Entry& e : entries) {
                               if (e.seq <= self->lastDelivered_) continue;
                               self->lastDelivered_ = e.seq;
                               self->send(roomwire::data(e.seq, std::move(e.payload)), e.received);
                           }
                           if (self->pullAgain_ || entries.size() == kReadBatch) {
                               self->pullAgain_ = false;
                               return self->pull();
                           }
                           if (self->pendingGone_) {
                               self->send(roomwire::partnerGone(*self->pendingGone_));
                               self->pendingGone_.reset();
                               self->phase_ = Phase::Over;
                           }
                       });
}

void DuoSession::entriesAdded() {
    pull();
}

void DuoSession::partnerJoined(const std::string& name) {
    if (phase_ == Phase::InRoom) send(roomwire::partner(name));
}

void DuoSession::partnerAway(WallClock::time_point deadline) {
    if (phase_ == Phase::InRoom) send(roomwire::partnerAway(secondsUntil(deadline)));
}

void DuoSession::partnerBack() {
    if (phase_ == Phase::InRoom) send(roomwire::partnerBack());
}

void DuoSession::partnerGone(roomwire::GoneReason reason) {
    if (phase_ != Phase::InRoom) return;
    // What the partner sent before it went is delivered first.
    pendingGone_ = reason;
    pull();
}

void DuoSession::replaced() {
    member_.reset();  // the member is the other connection's now
    fail(ErrorCode::Replaced, "replaced");
}

void DuoSession::paired(const Seat& seat) {
    if (phase_ != Phase::Queued || closing_) {
        core_->store->leave(seat.member);
        return;
    }
    enterRoom(seat, false);
}

void DuoSession::storeLost() {
    // A player in a room is asked to come back shortly, as on a shutdown: its
    // room waits in the store, and its game resumes it once the store answers.
    core_->metrics.refused("store");
    log(who() + ": the room store does not answer: asked to come back");
    fail(ErrorCode::GoingAway, "store", 2);
}

void DuoSession::goAway() {
    quietClose_ = true;  // the member is not away: the whole server is
    fail(ErrorCode::GoingAway, "shutdown", static_cast<std::uint16_t>(core_->settings.shutdownGrace.count()));
}

void DuoSession::send(const Message& message, std::optional<WallClock::time_point> relayedFrom) {
    if (closing_ && message.type != Type::Error) return;
    std::vector<std::uint8_t> bytes = roomwire::encode(message);
    if (bytes.empty()) return;
    queuedBytes_ += bytes.size();
    if (queuedBytes_ > core_->settings.maxWriteQueue) {
        // A reader that does not keep up: dropped, and what it missed waits in the store.
        core_->metrics.refused("slow reader");
        log(who() + ": dropped: does not read what it is sent");
        closing_ = true;
        beast::get_lowest_layer(ws_).socket().close();
        return;
    }
    writes_.push_back(Outgoing{std::move(bytes), relayedFrom});
    writeNext();
}

void DuoSession::writeNext() {
    if (writing_ || phase_ == Phase::Handshake) return;
    if (writes_.empty()) {
        if (closeAfterWrites_) {
            writing_ = true;
            const auto reason = *closeAfterWrites_;
            closeAfterWrites_.reset();
            ws_.async_close(reason, [self = shared_from_this()](beast::error_code) { self->lost(); });
        }
        return;
    }
    writing_ = true;
    ws_.async_write(boost::asio::buffer(writes_.front().bytes),
                    [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onWritten(ec); });
}

void DuoSession::onWritten(beast::error_code ec) {
    writing_ = false;
    if (ec) {
        lost();
        return;
    }
    Outgoing& done = writes_.front();
    if (done.relayedFrom) core_->metrics.relayed(WallClock::now() - *done.relayedFrom);
    queuedBytes_ -= done.bytes.size();
    writes_.pop_front();
    writeNext();
}

void DuoSession::fail(ErrorCode code, const char* label, std::uint16_t value) {
    if (closing_) return;
    if (code != ErrorCode::GoingAway) {
        core_->metrics.refused(label);
        log(who() + ": refused: " + label);
    }
    send(roomwire::error(code, value));
    closing_ = true;
    closeAfterWrites_ = closeFor(code, label);
    leaveRoom();  // at once: the partner need not wait for the close handshake
    writeNext();
}

void DuoSession::leaveRoom() {
    if (phase_ == Phase::Queued) core_->store->leaveQueue(this);
    if (member_ && phase_ == Phase::InRoom && !quietClose_) core_->store->detach(*member_, this);
    member_.reset();
}

void DuoSession::closeNormally() {
    if (closing_) return;
    closing_ = true;
    closeAfterWrites_ = websocket::close_reason(websocket::close_code::normal);
    writeNext();
}

void DuoSession::lost() {
    if (lostDone_) return;
    lostDone_ = true;
    closing_ = true;
    timer_.cancel();
    ackTimer_.cancel();
    leaveRoom();
    beast::error_code ignored;
    beast::get_lowest_layer(ws_).socket().close(ignored);
}

}  // namespace zserver
