#pragma once
// The rooms of one process, in its memory: the default store. Everything is
// lost with the process; replies and notifications are posted to the executor
// the store was given, as a store elsewhere would deliver them.
#include <boost/asio/any_io_executor.hpp>
#include <deque>
#include <unordered_map>

#include "RoomStore.h"

namespace zserver {

class MemoryRoomStore : public RoomStore {
  public:
    MemoryRoomStore(boost::asio::any_io_executor executor, StoreLimits limits);

    void createRoom(const std::string& hostName, Reply<Seat> reply) override;
    void joinRoom(const std::string& code, const std::string& guestName, Reply<Seat> reply) override;
    void queueForPartner(const std::string& name, std::weak_ptr<QueueListener> listener,
                         Reply<Seat> reply) override;
    void leaveQueue(const QueueListener* listener) override;
    void resume(const roomwire::Token& token, Reply<Resumption> reply) override;
    void attach(const MemberRef& member, std::weak_ptr<MemberListener> listener, Done done) override;
    void detach(const MemberRef& member, const MemberListener* listener) override;
    void leave(const MemberRef& member) override;
    void append(const MemberRef& from, std::uint32_t seq, std::vector<std::uint8_t> payload,
                WallClock::time_point received, Reply<std::uint32_t> reply) override;
    void read(const MemberRef& member, std::uint32_t after, std::size_t max,
              Reply<std::vector<Entry>> reply) override;
    void acknowledge(const MemberRef& member, std::uint32_t upTo) override;
    void sweep(WallClock::time_point now) override;
    StoreCounts counts() const override;

  private:
    struct Member {
        bool taken = false;
        std::string name;
        roomwire::Token token{};
        bool present = false;
        bool attached = false;           // ever: until then it is not "away" to its partner
        WallClock::time_point deadline;  // while not present
        std::weak_ptr<MemberListener> listener;
        const MemberListener* listenerId = nullptr;
        std::deque<Entry> backlog;  // what the partner sent, not yet acknowledged
        std::size_t backlogBytes = 0;
        std::uint32_t lastStored = 0;  // the last number kept from this member
    };
    struct Room {
        std::string code;
        Member members[2];
        WallClock::time_point created;
        bool ended = false;
        WallClock::time_point endedAt;
    };
    struct Waiting {
        std::string name;
        std::weak_ptr<QueueListener> listener;
        const QueueListener* id;
    };
    struct TokenHash {
        std::size_t operator()(const roomwire::Token& t) const;
    };

    template <typename T>
    void answer(Reply<T> reply, StoreStatus status, T value);
    void answer(Done done, StoreStatus status);
    // Tells the member's listener, if one is attached.
    void tell(Member& member, std::function<void(MemberListener&)> what);
    Room* roomOf(const MemberRef& member);
    static Member& partnerIn(Room& room, roomwire::Role role);
    Room& openRoom(const std::string& hostName);
    Seat seatOf(Room& room, roomwire::Role role);
    void takePlace(Room& room, roomwire::Role role, const std::string& name);
    void end(Room& room, roomwire::GoneReason reason, const Member* quiet);
    void forget(Room& room);
    std::string freshCode() const;
    std::size_t liveRooms() const { return rooms_.size() - ended_; }

    boost::asio::any_io_executor executor_;
    StoreLimits limits_;
    std::unordered_map<std::string, Room> rooms_;
    std::size_t ended_ = 0;
    std::unordered_map<roomwire::Token, MemberRef, TokenHash> tokens_;
    std::unordered_map<std::string, WallClock::time_point>
        expiredCodes_;  // until when an expired code is told as such
    std::deque<Waiting> queue_;
};

// Random bytes from the system's generator (getrandom).
void secureRandom(void* out, std::size_t size);
// A room code drawn from the code alphabet, each letter as likely.
std::string randomRoomCode();

}  // namespace zserver
