#pragma once
// The connected duo over the local network, on ENet (reliable ordered packets
// over UDP, with its own connection and time-out handling, each datagram
// under a CRC-32 checksum).
//
// A game listens on its duo port (47600 unless told; another free port when
// that one is taken and none was asked for). While it looks for a partner it
// announces itself by UDP broadcast on the discovery port (47601) with its
// port, a random token and its player's name; of two games that hear each
// other, the one with the smaller token connects to the other. Given a peer
// address it connects there directly instead, again and again until the
// search ends. Both sides then say hello (protocol version, token, name); the
// game that accepted the connection hosts the match, so two games can never
// both host. A game already linked refuses any other with a message; a game
// that is not looking for a partner answers that it is not.
//
// Everything runs on the caller's thread: service() reads what arrived without
// blocking and must be called often (once per frame).
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "bridge/PeerLink.h"

struct _ENetHost;
struct _ENetPeer;

namespace lan {

constexpr int kDefaultPort = 47600;
constexpr int kDiscoveryPort = 47601;

struct LanConfig {
    int port = kDefaultPort;    // where this game listens; 0: any free port
    bool portRequired = false;  // the port was asked for: use it or fail
    std::string peerHost;       // connect to this game directly (no broadcast)
    int peerPort = 0;
    bool discovery = true;  // announce and listen on the local network
    int discoveryPort = kDiscoveryPort;
    // Where the search is announced, network order: 255.255.255.255 (the local
    // network) unless told (--duo-broadcast); tests use the loopback's 127.255.255.255.
    std::uint32_t broadcastHost = 0xFFFFFFFFu;
    double searchSeconds = 8;                                        // how long connectToDevice looks
    std::uint32_t timeoutMinimumMs = 3000, timeoutMaximumMs = 5000;  // a silent partner is lost after these
    std::string gameVersion = "1.0";
};

class LanLink : public bridge::PeerLink {
  public:
    explicit LanLink(LanConfig config);
    ~LanLink() override;
    LanLink(const LanLink&) = delete;
    LanLink& operator=(const LanLink&) = delete;

    // Opens the port (and the discovery socket). False with the reason. The
    // first search opens it too, when nothing did before.
    bool open(std::string* error);
    int port() const { return port_; }

    void startSearch(const std::string& playerName) override;
    void disconnect() override;
    void service(const std::function<bool(const duowire::Message&)>& deliver) override;
    void send(const duowire::Message& message) override;
    bridge::LinkState state() const override { return state_; }
    bool isHost() const override { return isHost_; }
    std::string partnerName() const override { return partnerName_; }
    std::string ownMark() const override { return duowire::deviceMark(token_); }
    std::string partnerMark() const override {
        return state_ == bridge::LinkState::Connected ? duowire::deviceMark(partnerToken_) : std::string();
    }

    // For tests: bytes to the partner as they are, without the codec.
    void sendRaw(const std::vector<std::uint8_t>& bytes);

  private:
    struct Pending {
        _ENetPeer* peer;
        bool outgoing;
        std::chrono::steady_clock::time_point since;
    };
    using Clock = std::chrono::steady_clock;

    void handleConnect(_ENetPeer* peer);
    void handleReceive(_ENetPeer* peer, const std::uint8_t* data, std::size_t size,
                       const std::function<bool(const duowire::Message&)>& deliver);
    void handleDisconnect(_ENetPeer* peer);
    void pair(const Pending& pending, const duowire::Message& hello);
    void lose(const std::string& why);
    void endSearch(bridge::LinkState outcome);
    void dropPending(_ENetPeer* peer, bool now);
    Pending* findPending(_ENetPeer* peer);
    void sendTo(_ENetPeer* peer, const duowire::Message& message);
    void connectTo(std::uint32_t host, int port);
    void searchSteps();
    void announce();
    void readAnnouncements();

    LanConfig config_;
    _ENetHost* host_ = nullptr;
    int discoverySocket_ = -1;
    int port_ = 0;
    std::uint64_t token_ = 0;
    std::uint64_t partnerToken_ = 0;  // from the partner's hello
    std::string playerName_;
    bridge::LinkState state_ = bridge::LinkState::Idle;
    bool isHost_ = false;
    std::string partnerName_;
    _ENetPeer* partner_ = nullptr;
    std::vector<Pending> pending_;
    Clock::time_point searchEnds_{}, nextConnect_{}, nextAnnounce_{};
};

}  // namespace lan
