#pragma once
// One game's WebSocket connection at /duo: the room protocol (bridge/RoomWire)
// on one side, the room store on the other. The session keeps only what is
// its connection's: the phase, the member it speaks for, the number of the
// last entry it delivered, its write queue and its rate limit.
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <deque>
#include <memory>
#include <optional>

#include "Limits.h"
#include "RoomStore.h"
#include "Server.h"

namespace zserver {

// An admitted connection's place in the counts per address; given back once.
class AddressTicket {
  public:
    AddressTicket(std::shared_ptr<ServerCore> core, std::string address);
    AddressTicket(AddressTicket&& other) noexcept;
    AddressTicket& operator=(AddressTicket&&) = delete;
    ~AddressTicket();
    const std::string& address() const { return address_; }
    bool admitted() const { return admitted_; }

  private:
    std::shared_ptr<ServerCore> core_;
    std::string address_;
    bool admitted_ = false;
};

class DuoSession : public std::enable_shared_from_this<DuoSession>,
                   public MemberListener,
                   public QueueListener {
  public:
    DuoSession(boost::asio::ip::tcp::socket socket, std::shared_ptr<ServerCore> core, AddressTicket ticket);
    ~DuoSession() override;
    // Completes the WebSocket handshake of `request`, then reads.
    void run(HttpRequest request);
    // Accepts the handshake only to say why the connection is refused.
    void refuse(HttpRequest request, roomwire::ErrorCode code, const char* reason);
    // The server stops: come back later.
    void goAway();

    void entriesAdded() override;
    void partnerJoined(const std::string& name) override;
    void partnerAway(WallClock::time_point deadline) override;
    void partnerBack() override;
    void partnerGone(roomwire::GoneReason reason) override;
    void replaced() override;
    void paired(const Seat& seat) override;

  private:
    enum class Phase { Handshake, AwaitHello, Lobby, Waiting, Queued, InRoom, Over, Closing };
    struct Outgoing {
        std::vector<std::uint8_t> bytes;
        std::optional<WallClock::time_point> relayedFrom;  // a Data: when it was read from its sender
    };

    void accepted(boost::beast::error_code ec);
    void readNext();
    void onRead(boost::beast::error_code ec, std::size_t bytes);
    // Handles one message; false while the session waits for the store before reading on.
    bool handle(const roomwire::Message& message);
    bool handleLobby(const roomwire::Message& message);
    void handleRoom(const roomwire::Message& message);
    void enterRoom(const Seat& seat, bool created);
    void pull();
    // The store keeps the game's messages up to `kept`: acknowledged now, or with the next ones.
    void owe(std::uint32_t kept);
    void sendAck();
    void flushAck();  // the acknowledgement's wait is over
    void send(const roomwire::Message& message, std::optional<WallClock::time_point> relayedFrom = {});
    void writeNext();
    void onWritten(boost::beast::error_code ec);
    // Sends the error, closes the connection after it; `label` names the refusal in the metrics and the log.
    void fail(roomwire::ErrorCode code, const char* label, std::uint16_t value = 0);
    void storeLost();
    void closeNormally();
    void lost();
    // The connection no longer speaks for its member (or its place in the queue).
    void leaveRoom();
    void armTimer(std::chrono::seconds after);
    std::string who() const;

    boost::beast::websocket::stream<boost::beast::tcp_stream> ws_;
    std::shared_ptr<ServerCore> core_;
    AddressTicket ticket_;
    boost::beast::flat_buffer buffer_;
    boost::asio::steady_timer timer_;
    boost::asio::steady_timer ackTimer_;  // the wait of the acknowledgement owed
    TokenBucket bucket_;
    Phase phase_ = Phase::Handshake;
    std::string name_;
    std::optional<MemberRef> member_;
    std::uint32_t lastDelivered_ = 0;
    std::uint32_t ackOwed_ = 0, ackSent_ = 0;  // the game's messages kept, and acknowledged
    std::optional<SteadyClock::time_point> ackOwedSince_;
    bool pulling_ = false, pullAgain_ = false;
    std::optional<roomwire::GoneReason> pendingGone_;
    std::deque<Outgoing> writes_;
    std::size_t queuedBytes_ = 0;
    bool writing_ = false;
    std::optional<boost::beast::websocket::close_reason> closeAfterWrites_;
    bool closing_ = false, lostDone_ = false, quietClose_ = false;
};

}  // namespace zserver
