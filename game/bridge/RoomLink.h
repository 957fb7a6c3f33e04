#pragma once
// The connected duo over the internet: a PeerLink through the duo server
// (zorm-server), written once for every platform over its MessageSocket
// (the desktop's on Beast, the browser's own WebSocket).
//
// A search opens the socket, says hello with the player's name, then asks for
// the room the player chose (bridge::RoomRequest): a new room (its code is
// shown to the player, who gives it to a partner), the room of a code, or a
// random partner. Once the server names the partner the link is Connected;
// the room's creator (or the first in the random queue) hosts the match.
//
// Each duo message travels as one numbered Data (bridge/RoomWire.h) and is
// kept until the server acknowledges it; each one received is acknowledged
// and a number already seen is dropped, so nothing is delivered twice.
//
// When this game's connection drops (a phone asleep, Wi-Fi to mobile, the
// server restarting), the link stays Connected and says it is reconnecting:
// it opens the socket again after a growing pause (0.5 s, 1 s, 2 s ... at
// most 8 s), trying the server's addresses in turn, resumes with its secret
// token and the last number it received, sends again what the server did
// not have, and takes what it missed. It gives up once the server's away
// window (two minutes unless the server says otherwise) is over, or when the
// server no longer knows the room: the link is then Lost. A partner whose own
// connection dropped is "away" with the time the server keeps its place;
// when the server gives up on it the link is Lost too.
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bridge/DuoServerAddress.h"
#include "bridge/MessageSocket.h"
#include "bridge/PeerLink.h"
#include "bridge/RoomWire.h"

namespace bridge {

struct RoomLinkConfig {
    std::vector<duoserver::Address> servers;  // tried in turn; none: every search is Unreachable
    std::string site;  // where an invitation leads (the web game's page); empty: the first server's site
    double firstRetrySeconds = 0.5;
    double maxRetrySeconds = 8;
    double awaySeconds = 120;  // this game's own window until the server's Welcome says otherwise
    double helloSeconds = 10;  // an opened socket that does not answer the hello in time is dropped
    std::size_t maxUnacknowledged = 1000;  // duo messages kept for sending again
    // What the partner sent is acknowledged together: once the first not yet
    // acknowledged has waited this long, or at once when there are ackEvery.
    // (The server only forgets them then; a resume says what arrived anyway.)
    double ackDelaySeconds = 5;
    std::uint32_t ackEvery = 16;
};

class RoomLink : public PeerLink {
  public:
    using Clock = std::function<double()>;  // seconds, of any origin
    RoomLink(std::unique_ptr<MessageSocket> socket, RoomLinkConfig config, Clock clock = {});
    ~RoomLink() override;

    void setRoomRequest(const RoomRequest& request) override { request_ = request; }
    void startSearch(const std::string& playerName) override;
    void disconnect() override;
    void service(const std::function<bool(const duowire::Message&)>& deliver) override;
    void send(const duowire::Message& message) override;

    LinkState state() const override { return state_; }
    bool isHost() const override { return role_ == roomwire::Role::Host; }
    std::string partnerName() const override { return partnerName_; }
    std::string roomCode() const override { return code_; }
    double partnerAwaySeconds() const override;
    bool reconnecting() const override { return state_ == LinkState::Connected && phase_ != Phase::InRoom; }
    std::string invitationBase() const override;
    bool partnerGone() const override { return state_ == LinkState::Lost && partnerGone_; }

    // Why the link was lost (a log line's words), for tests and the log.
    const std::string& lostReason() const { return lostReason_; }
    // For tests: a frame to the server as it is.
    void sendRaw(const std::vector<std::uint8_t>& bytes) { socket_->send(bytes); }

  private:
    enum class Phase {
        Closed,   // no socket
        Opening,  // the socket is being opened
        Hello,    // hello sent, the Welcome awaited
        Asking,   // the room asked for (or the resume), its answer awaited
        InRoom,   // in the room: Data both ways
        Pausing,  // the connection dropped: waiting before opening again
    };

    double now() const;
    void openNext();
    void onOpened();
    void onFrame(const std::vector<std::uint8_t>& bytes,
                 const std::function<bool(const duowire::Message&)>& deliver);
    void onClosed(const std::string& reason);
    void dropped(const std::string& reason);
    void sendFrame(const roomwire::Message& message);
    void sendPayload(std::uint32_t seq, const std::vector<std::uint8_t>& payload);
    void endSearch(LinkState outcome, const std::string& why);
    void lose(const std::string& why);
    void close();
    bool hasRoom() const { return !code_.empty(); }

    std::unique_ptr<MessageSocket> socket_;
    RoomLinkConfig config_;
    Clock clock_;
    RoomRequest request_;
    std::string playerName_;

    LinkState state_ = LinkState::Idle;
    Phase phase_ = Phase::Closed;
    std::size_t server_ = 0;       // the address in use
    std::size_t failedOpens_ = 0;  // addresses that failed in a row
    double retryDelay_ = 0;
    double retryAt_ = 0;
    double helloDeadline_ = 0;
    double awayWindow_ = 0;
    double ownDropAt_ = -1;  // when this game's connection dropped (negative: it did not)

    // The room.
    std::string code_;
    roomwire::Token token_{};
    roomwire::Role role_ = roomwire::Role::Host;
    std::string partnerName_;
    double partnerAwayUntil_ = -1;  // negative: the partner is there
    std::string lostReason_;
    bool partnerGone_ = false;

    // Data: what this game sent and the server has not acknowledged, and the
    // last number received from the partner (acknowledged once a frame).
    std::uint32_t nextSeq_ = 1;
    std::deque<std::pair<std::uint32_t, std::vector<std::uint8_t>>> unacknowledged_;
    std::uint32_t lastReceived_ = 0;
    std::uint32_t lastAcknowledged_ = 0;
    double ackOwedSince_ = -1;
    bool lastDropUntrusted_ = false;  // the last connection ended on a refused certificate  // when the first
                                      // message not yet acknowledged arrived (negative: none)
};

}  // namespace bridge
