/*
 * Finds one partner over UDP and carries duo messages to it on a single reliable ENet channel. A
 * search fills pending_ with candidate connections, made by this game or accepted from others; the
 * first one whose hello is accepted moves to partner_ and the rest are dropped. service() drives
 * it all: it handles the waiting ENet events, then runs the timed steps of the search. state_
 * decides how a connection or an announcement is treated, and token_ tells this game from the
 * others. A lost link or a failed search leaves the host open, so startSearch() can begin again.
 */
#include "lan/LanLink.h"

#include <enet/enet.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "engine/Log.h"

using bridge::LinkState;
using duowire::Message;
using duowire::Type;

namespace lan {
namespace {

constexpr std::size_t kMaxPeers = 4;  // the partner, and room to refuse others politely
constexpr auto kConnectRetry = std::chrono::milliseconds(700);
// Longer than the retry period, so an unanswered attempt outlives two retry ticks: begun at 0 ms,
// it makes those at 700 and 1400 do nothing, is dropped after 1500, and the tick at 2100 tries
// again.
constexpr auto kConnectGiveUp = std::chrono::milliseconds(1500);
constexpr auto kAnnounceEvery = std::chrono::milliseconds(500);
constexpr auto kHelloWait = std::chrono::seconds(3);

// A discovery announcement: "ZORMDUO", the protocol version, the token, the
// game's duo port, the player's name (at most 32 bytes).
constexpr char kAnnounceMagic[7] = {'Z', 'O', 'R', 'M', 'D', 'U', 'O'};
// Magic, version, token and port make 19 bytes: the version is at offset 7, the token at 9, the
// port at 17 and the name from 19. announce() and readAnnouncements() both depend on these
// offsets.
constexpr std::size_t kAnnounceHeader = 7 + 2 + 8 + 2;
constexpr std::size_t kAnnounceMax = kAnnounceHeader + 32;

// ENet is started once per process, so the links that hold it are counted: the first starts it and
// the last stops it. Each successful enetUp() needs one enetDown().
int gEnetUsers = 0;

bool enetUp() {
    if (gEnetUsers == 0 && enet_initialize() != 0) return false;
    ++gEnetUsers;
    return true;
}

void enetDown() {
    if (gEnetUsers > 0 && --gEnetUsers == 0) enet_deinitialize();
}

// random_device yields 32 bits a call, so two draws fill the token. Zero is drawn again.
std::uint64_t randomToken() {
    std::random_device device;
    std::uint64_t token = 0;
    while (token == 0) token = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    return token;
}

std::string addressText(const ENetAddress& a) {
    char ip[64] = "?";
    enet_address_get_host_ip(&a, ip, sizeof ip);
    return std::string(ip) + ":" + std::to_string(a.port);
}

}  // namespace

// The token is drawn once for the object's life, so ownMark() stays the same from one search to
// the next.
LanLink::LanLink(LanConfig config) : config_(std::move(config)), token_(randomToken()) {}

LanLink::~LanLink() {
    if (host_) {
        // The partner hears of it at once rather than after its time-out.
        if (partner_) enet_peer_disconnect_now(partner_, 0);
        for (Pending& p : pending_) enet_peer_disconnect_now(p.peer, 0);
        enet_host_flush(host_);
        enet_host_destroy(host_);
        enetDown();
    }
    if (discoverySocket_ >= 0) enet_socket_destroy(discoverySocket_);
}

// Calling it again once the host exists changes nothing and succeeds. When no port can be had, the
// ENet use is given back, so a later search can try afresh.
bool LanLink::open(std::string* error) {
    if (host_) return true;
    if (!enetUp()) {
        *error = "the network library did not start";
        return false;
    }
    ENetAddress address{ENET_HOST_ANY, static_cast<enet_uint16>(config_.port)};
    host_ = enet_host_create(&address, kMaxPeers, 1, 0, 0);
    // A port of 0 already meant any free one, so a second try would gain nothing; a required port
    // must fail instead of moving elsewhere.
    if (!host_ && !config_.portRequired && config_.port != 0) {
        // Another game on this computer has the usual port: any free one serves.
        address.port = ENET_PORT_ANY;
        host_ = enet_host_create(&address, kMaxPeers, 1, 0, 0);
    }
    if (!host_) {
        enetDown();
        *error = "cannot listen on the duo port " + std::to_string(config_.port) + " (is it in use?)";
        return false;
    }
    // Every datagram carries a checksum: one damaged on the way (or forged from
    // the partner's address) is dropped, and a reliable message is sent again.
    host_->checksum = enet_crc32;
    // After a fallback or a configured port of 0, only the socket knows the port really bound. It
    // is the one announce() must send, or others would call the wrong place.
    ENetAddress bound{};
    enet_socket_get_address(host_->socket, &bound);
    port_ = bound.port;

    if (config_.discovery && config_.peerHost.empty()) {
        ENetSocket s = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
        ENetAddress any{ENET_HOST_ANY, static_cast<enet_uint16>(config_.discoveryPort)};
        // The socket must not block, since readAnnouncements() reads until nothing is left.
        // Address reuse is set before the bind, where it takes effect, so that two games on one
        // computer can share the discovery port.
        if (s != ENET_SOCKET_NULL && enet_socket_set_option(s, ENET_SOCKOPT_NONBLOCK, 1) == 0 &&
            enet_socket_set_option(s, ENET_SOCKOPT_BROADCAST, 1) == 0 &&
            enet_socket_set_option(s, ENET_SOCKOPT_REUSEADDR, 1) == 0 && enet_socket_bind(s, &any) == 0) {
            discoverySocket_ = s;
        } else {
            if (s != ENET_SOCKET_NULL) enet_socket_destroy(s);
            // Having no discovery does not fail open(): the host still listens, and a game given
            // this address can connect.
            engine::log("duo link: no discovery on port %d; give the partner's address with --duo-peer",
                        config_.discoveryPort);
        }
    }
    engine::log("duo link: listening on port %d", port_);
    return true;
}

// ---- the player's operations ----

void LanLink::startSearch(const std::string& playerName) {
    // A repeated call during a search is ignored, so it does not push the deadline back.
    if (state_ == LinkState::Connected || state_ == LinkState::Searching) return;
    if (!host_) {
        // The port opens with the first search: a game nobody pairs with listens on nothing.
        std::string error;
        if (!open(&error)) {
            engine::log("duo link: %s", error.c_str());
            state_ = LinkState::NoPartner;
            return;
        }
    }
    playerName_ = duowire::isValidName(playerName) ? playerName : std::string("Joueur");
    partnerName_.clear();
    isHost_ = false;
    state_ = LinkState::Searching;
    const Clock::time_point now = Clock::now();
    searchEnds_ = now + std::chrono::duration_cast<Clock::duration>(
                            std::chrono::duration<double>(config_.searchSeconds));
    // Both are due at once, so the next service() connects or announces without waiting a period.
    nextConnect_ = now;
    nextAnnounce_ = now;
}

void LanLink::disconnect() {
    if (!host_) return;
    if (partner_) {
        // What was said last (a player's no to this partner) reaches it before the goodbye.
        enet_peer_disconnect_later(partner_, 0);
        // Cleared now although ENet still has the goodbye to send: whatever arrives from this peer
        // later matches neither partner_ nor pending_, and is ignored.
        partner_ = nullptr;
    }
    while (!pending_.empty()) dropPending(pending_.back().peer, false);
    enet_host_flush(host_);
    state_ = LinkState::Idle;
    isHost_ = false;
}

void LanLink::send(const Message& message) {
    if (!partner_ || state_ != LinkState::Connected) return;
    sendTo(partner_, message);
}

void LanLink::sendRaw(const std::vector<std::uint8_t>& bytes) {
    if (!partner_) return;
    enet_peer_send(partner_, 0, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
    enet_host_flush(host_);
}

void LanLink::sendTo(ENetPeer* peer, const Message& message) {
    std::string problem;
    const std::vector<std::uint8_t> bytes = duowire::encode(message, &problem);
    if (bytes.empty()) {
        // The partner would wait for it for ever: better that both see the link go.
        engine::log("duo link: not sent, %s", problem.c_str());
        if (peer == partner_) lose("a message this game could not send");
        return;
    }
    // ENet copies the bytes into the packet, so the local vector may go. The flush sends them now
    // instead of at the next service().
    enet_peer_send(peer, 0, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
    enet_host_flush(host_);
}

// ---- servicing ----

void LanLink::service(const std::function<bool(const Message&)>& deliver) {
    if (!host_) return;
    ENetEvent event;
    // A timeout of 0 returns at once, and the loop takes every event already waiting, in order.
    while (host_ && enet_host_service(host_, &event, 0) > 0) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                handleConnect(event.peer);
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                handleReceive(event.peer, event.packet->data, event.packet->dataLength, deliver);
                // A received packet belongs to the caller, and the data passed to handleReceive()
                // is valid only until here.
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                handleDisconnect(event.peer);
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
    // Runs after the events, so a hello that arrived in this frame pairs before the deadline is
    // checked.
    searchSteps();
}

void LanLink::handleConnect(ENetPeer* peer) {
    // A limit of 0 keeps ENet's default. The ping every 250 ms gives a quiet link something to
    // acknowledge, so a vanished partner is noticed even when the game sends nothing.
    enet_peer_timeout(peer, 0, config_.timeoutMinimumMs, config_.timeoutMaximumMs);
    enet_peer_ping_interval(peer, 250);
    if (Pending* p = findPending(peer)) {  // our own attempt went through
        sendTo(peer, duowire::hello(config_.gameVersion, token_, playerName_));
        // The wait for the hello counts from the connection, not from the attempt: one that took
        // 1.4 s to connect still has its full 3 s.
        p->since = Clock::now();
        return;
    }
    if (state_ != LinkState::Searching) {
        // Linked already (a third game), or not looking for anyone: say so and part.
        const auto reason = state_ == LinkState::Connected ? duowire::RefuseReason::Busy
                                                           : duowire::RefuseReason::NotSearching;
        if (reason == duowire::RefuseReason::Busy)
            engine::log("duo link: refused %s, already linked", addressText(peer->address).c_str());
        sendTo(peer, duowire::refuse(reason));
        enet_peer_disconnect_later(peer, 0);
        return;
    }
    // An accepted game is only a candidate until its hello arrives; outgoing is false, which makes
    // this side the host if they pair.
    pending_.push_back({peer, false, Clock::now()});
    sendTo(peer, duowire::hello(config_.gameVersion, token_, playerName_));
}

void LanLink::handleReceive(ENetPeer* peer, const std::uint8_t* data, std::size_t size,
                            const std::function<bool(const Message&)>& deliver) {
    const duowire::Decoded d = duowire::decode(data, size);
    // The partner's hello was used up by pair(), so from here only game messages are in order.
    // deliver judges their turn, and its false ends the link.
    if (peer == partner_) {
        if (!d.ok()) {
            lose("a bad message from the partner (" + d.error + ")");
        } else if (d.message.type == Type::Hello || d.message.type == Type::Refuse) {
            lose("a second hello from the partner");
        } else if (deliver && !deliver(d.message)) {
            lose("a message out of turn from the partner");
        }
        return;
    }
    Pending* p = findPending(peer);
    if (!p) return;  // a game being refused, on its way out
    // Copied because dropPending() and pair() erase from pending_, which would leave p dangling.
    const Pending pending = *p;
    if (!d.ok() || (d.message.type != Type::Hello && d.message.type != Type::Refuse)) {
        engine::log("duo link: closing the link with %s: %s", addressText(peer->address).c_str(),
                    d.ok() ? "no hello first" : d.error.c_str());
        dropPending(peer, true);
        // The game we went looking for does not speak our language: the attempt is over.
        if (pending.outgoing && !config_.peerHost.empty()) endSearch(LinkState::Lost);
        return;
    }
    if (d.message.type == Type::Refuse) {
        dropPending(peer, false);
        // Only a busy answer ends the search, since that game will not free itself by waiting a
        // little.
        if (d.message.value == static_cast<int>(duowire::RefuseReason::Busy)) {
            engine::log("duo link: %s already plays with someone else", addressText(peer->address).c_str());
            endSearch(LinkState::Refused);
        }
        return;  // not looking yet: the next attempt may find it looking
    }
    if (d.message.token == token_) {  // ourselves, through our own port
        dropPending(peer, true);
        return;
    }
    pair(pending, d.message);
}

void LanLink::handleDisconnect(ENetPeer* peer) {
    if (peer == partner_) {
        // Cleared first, as ENet has already released this peer and lose() would otherwise
        // disconnect it again.
        partner_ = nullptr;
        lose("the partner went away");
        return;
    }
    pending_.erase(
        std::remove_if(pending_.begin(), pending_.end(), [peer](const Pending& p) { return p.peer == peer; }),
        pending_.end());
}

void LanLink::pair(const Pending& pending, const Message& hello) {
    partner_ = pending.peer;
    // The chosen peer must leave pending_ before the loop below, which disconnects everyone still
    // in it.
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                  [&](const Pending& p) { return p.peer == partner_; }),
                   pending_.end());
    while (!pending_.empty()) dropPending(pending_.back().peer, false);
    isHost_ = !pending.outgoing;  // the game that accepted hosts
    partnerName_ = hello.text;
    partnerToken_ = hello.token;
    state_ = LinkState::Connected;
    engine::log("duo link: linked with %s (%s), %s", partnerName_.c_str(),
                addressText(partner_->address).c_str(), isHost_ ? "hosting" : "guest");
}

// The reason goes only to the log. The immediate disconnect raises no event here, so partner_ is
// cleared by hand. isHost_ and partnerName_ keep their values until the next search.
void LanLink::lose(const std::string& why) {
    engine::log("duo link: connection lost: %s", why.c_str());
    if (partner_) {
        enet_peer_disconnect_now(partner_, 0);
        partner_ = nullptr;
    }
    state_ = LinkState::Lost;
}

void LanLink::endSearch(LinkState outcome) {
    while (!pending_.empty()) dropPending(pending_.back().peer, false);
    state_ = outcome;
}

// The pointer holds only until pending_ next grows or shrinks.
LanLink::Pending* LanLink::findPending(ENetPeer* peer) {
    for (Pending& p : pending_)
        if (p.peer == peer) return &p;
    return nullptr;
}

// With now, the goodbye leaves at once and no event follows; without it, ENet reports the
// disconnection later, and handleDisconnect() finds nothing to erase. The entry is gone on return
// in each case, which is what lets the callers' loops end.
void LanLink::dropPending(ENetPeer* peer, bool now) {
    if (peer->state != ENET_PEER_STATE_CONNECTED)
        enet_peer_reset(peer);  // an attempt still under way: nobody to tell
    else if (now)
        enet_peer_disconnect_now(peer, 0);
    else
        enet_peer_disconnect(peer, 0);
    pending_.erase(
        std::remove_if(pending_.begin(), pending_.end(), [peer](const Pending& p) { return p.peer == peer; }),
        pending_.end());
}

void LanLink::connectTo(std::uint32_t host, int port) {
    // Announcements come every 500 ms while an attempt may last 1500, so without this check one
    // game could fill several of the four peer slots.
    for (const Pending& p : pending_)
        if (p.outgoing && p.peer->address.host == host && p.peer->address.port == port) return;
    ENetAddress address{host, static_cast<enet_uint16>(port)};
    // With no free slot ENet returns null and nothing is recorded; a later announcement or retry
    // tries again.
    if (ENetPeer* peer = enet_host_connect(host_, &address, 1, 0)) {
        pending_.push_back({peer, true, Clock::now()});
        enet_host_flush(host_);
    }
}

void LanLink::searchSteps() {
    if (state_ != LinkState::Searching) {
        // Left unread, old announcements would wait in the socket and be taken for fresh ones by
        // the next search.
        if (discoverySocket_ >= 0) readAnnouncements();  // keep the socket drained
        return;
    }
    const Clock::time_point now = Clock::now();
    // Attempts that hang (nobody at the address, or no hello) are given up.
    for (size_t i = 0; i < pending_.size();) {
        const Pending& p = pending_[i];
        const bool connected = p.peer->state == ENET_PEER_STATE_CONNECTED;
        if ((!connected && now - p.since > kConnectGiveUp) || (connected && now - p.since > kHelloWait)) {
            // The drop erases entry i and the next one slides into its place, so i advances only
            // when nothing was dropped.
            dropPending(p.peer, true);
        } else {
            ++i;
        }
    }
    if (now >= searchEnds_) {
        engine::log("duo link: no partner found");
        endSearch(LinkState::NoPartner);
        return;
    }
    if (!config_.peerHost.empty() && now >= nextConnect_) {
        // Set before the lookup, so a name that cannot be resolved is also tried, and logged, at
        // this pace and not every frame.
        nextConnect_ = now + kConnectRetry;
        ENetAddress address{};
        if (enet_address_set_host(&address, config_.peerHost.c_str()) == 0) {
            bool attempting = false;
            for (const Pending& p : pending_) attempting = attempting || p.outgoing;
            if (!attempting) connectTo(address.host, config_.peerPort);
        } else {
            engine::log("duo link: cannot find the address %s", config_.peerHost.c_str());
        }
    }
    if (discoverySocket_ >= 0) {
        if (now >= nextAnnounce_) {
            // Counted from now, so a long frame delays the announcements instead of causing a
            // burst of them.
            nextAnnounce_ = now + kAnnounceEvery;
            announce();
        }
        readAnnouncements();
    }
}

void LanLink::announce() {
    std::uint8_t packet[kAnnounceMax];
    std::memcpy(packet, kAnnounceMagic, sizeof kAnnounceMagic);
    std::size_t n = sizeof kAnnounceMagic;
    // Numbers go high byte first whatever the processor: port 47600 becomes 185 then 240, and the
    // reader gets it back as 185 * 256 + 240.
    packet[n++] = duowire::kProtocolVersion >> 8;
    packet[n++] = duowire::kProtocolVersion & 0xff;
    for (int shift = 56; shift >= 0; shift -= 8) packet[n++] = static_cast<std::uint8_t>(token_ >> shift);
    packet[n++] = static_cast<std::uint8_t>(port_ >> 8);
    packet[n++] = static_cast<std::uint8_t>(port_ & 0xff);
    // n is 19 here, which leaves 32 bytes; a longer name is cut. The receiver does not read it:
    // partnerName_ comes from the hello.
    const std::size_t nameBytes = std::min<std::size_t>(playerName_.size(), kAnnounceMax - n);
    std::memcpy(packet + n, playerName_.data(), nameBytes);
    n += nameBytes;
    ENetAddress to{config_.broadcastHost, static_cast<enet_uint16>(config_.discoveryPort)};
    ENetBuffer buffer{packet, n};
    enet_socket_send(discoverySocket_, &to, &buffer, 1);
}

void LanLink::readAnnouncements() {
    for (;;) {
        // One byte more than the longest announcement, so a datagram of 52 bytes is seen as too
        // long instead of passing for one of 51.
        std::uint8_t packet[kAnnounceMax + 1];
        ENetBuffer buffer{packet, sizeof packet};
        ENetAddress from{};
        const int got = enet_socket_receive(discoverySocket_, &from, &buffer, 1);
        if (got <= 0) return;
        const std::size_t n = static_cast<std::size_t>(got);
        if (state_ != LinkState::Searching || n < kAnnounceHeader || n > kAnnounceMax ||
            std::memcmp(packet, kAnnounceMagic, sizeof kAnnounceMagic) != 0)
            continue;
        const unsigned protocol = packet[7] << 8 | packet[8];
        std::uint64_t token = 0;
        for (int i = 0; i < 8; ++i) token = token << 8 | packet[9 + i];
        const int port = packet[17] << 8 | packet[18];
        // A broadcast also comes back to its sender, whose own token gives it away.
        if (protocol != duowire::kProtocolVersion || token == token_ || port == 0) continue;
        // Of two games that hear each other, the smaller token calls the other.
        if (token_ < token) connectTo(from.host, port);
    }
}

}  // namespace lan
