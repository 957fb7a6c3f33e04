#pragma once
// Where zorm-server keeps its rooms: codes and their expiry, the two members
// of each room with their resume tokens, what each member has not yet
// acknowledged (its backlog), the random-partner queue, and who must be told
// when something changes.
//
// The connections (DuoSession) hold no room state of their own beyond the
// numbers of what they delivered: everything that must survive a dropped
// connection lives behind this interface. One process alone uses the
// in-memory store (MemoryRoomStore); a store shared by several processes
// (Redis keys with a time to live for codes, members and tokens, one stream
// per member for its backlog, pub/sub for the notifications, a shared list
// for the queue) implements the same calls. So that such a store fits:
//
//  - Every call that answers does so through its reply, later, on the
//    server's executor (never from inside the call); a session must not
//    assume anything changed or stayed the same in between.
//  - Rooms and members are named by value (MemberRef: the room's code and the
//    member's role), never by pointer: a member may come back on another
//    connection, or another process.
//  - Listeners are this process's own connections. A store calls a listener
//    only while it is attached (through a weak pointer: a connection that
//    went away is simply skipped), always on the server's executor.
//  - A listener is told *that* entries were added, not which: it reads them
//    from the last one it delivered, so a notification lost or doubled does
//    no harm. Entries are numbered by their sender (1, 2, 3…) and kept until
//    their receiver acknowledges them.
//  - Times that several processes compare (away deadlines) are wall-clock.
//  - The store keeps resume tokens to find members by them and hands them
//    only to their member; a store outside the process should keep a digest
//    of each token rather than the token.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bridge/RoomWire.h"

namespace zserver {

using WallClock = std::chrono::system_clock;

// A member of a room, by value.
struct MemberRef {
    std::string code;
    roomwire::Role role = roomwire::Role::Host;
    bool operator==(const MemberRef&) const = default;
};

// One relayed message waiting for its receiver.
struct Entry {
    std::uint32_t seq = 0;
    std::vector<std::uint8_t> payload;
    WallClock::time_point received;  // when the server read it from its sender
};

enum class StoreStatus {
    Ok,
    UnknownCode,   // no room has this code
    Expired,       // the code was not joined in time
    RoomFull,      // both places are taken
    BadToken,      // no member holds this token
    RoomEnded,     // the member's room is over
    NoPartner,     // nobody to send to yet
    Gap,           // a number skipped: the sender lost count
    Overflow,      // the receiver's backlog is full: the room ended
    TooManyRooms,  // the store holds its limit of rooms
    Unavailable,   // the store cannot be reached
};
const char* toString(StoreStatus status);

// What a member gets when it takes its place in a room.
struct Seat {
    MemberRef member;
    roomwire::Token token{};
    std::string partnerName;  // empty while nobody has joined
};

// What a member that comes back finds.
struct Resumption {
    MemberRef member;
    std::string partnerName;  // empty while nobody has joined
    roomwire::PartnerState partner = roomwire::PartnerState::None;
    WallClock::time_point partnerDeadline;  // when partner is Away: the end of its time to come back
    std::uint32_t lastStored = 0;           // the last number kept from this member
};

// A connected member: what its room tells it.
class MemberListener {
  public:
    virtual ~MemberListener() = default;
    virtual void entriesAdded() = 0;  // read from the last entry delivered
    virtual void partnerJoined(const std::string& name) = 0;
    virtual void partnerAway(WallClock::time_point deadline) = 0;
    virtual void partnerBack() = 0;
    virtual void partnerGone(roomwire::GoneReason reason) = 0;  // the room is over
    virtual void replaced() = 0;  // the member attached again elsewhere; this listener is detached
};

// A player waiting for a random partner.
class QueueListener {
  public:
    virtual ~QueueListener() = default;
    virtual void paired(const Seat& seat) = 0;  // left the queue: the player holds the Host place
};

// The sizes a store keeps to.
struct StoreLimits {
    std::chrono::seconds codeLifetime{15 * 60};  // a code nobody joined lasts this long
    std::chrono::seconds awayWindow{120};        // a member that dropped may come back for this long
    std::chrono::seconds endedKept{10 * 60};     // an ended room is remembered (to say so) for this long
    std::size_t maxRooms = 20000;                // rooms open at once, waiting ones included
    std::size_t backlogEntries = 512;            // per member: entries not yet acknowledged
    std::size_t backlogBytes = 64 * 1024;        // per member: their payload bytes
};

// The store's figures, for /metrics.
struct StoreCounts {
    std::size_t roomsWaiting = 0;  // created, not yet joined
    std::size_t roomsPlaying = 0;  // two members
    std::size_t queued = 0;        // players waiting for a random partner
    std::size_t backlogEntries = 0;
    bool shared = false;         // the store is outside the process, shared by several
    bool available = true;       // it answers now
    std::uint64_t failures = 0;  // calls it could not answer since the start
};

class RoomStore {
  public:
    template <typename T>
    using Reply = std::function<void(StoreStatus, T)>;
    using Done = std::function<void(StoreStatus)>;

    virtual ~RoomStore() = default;

    // A new room with a fresh code; the creator takes the Host place.
    virtual void createRoom(const std::string& hostName, Reply<Seat> reply) = 0;
    // The Guest place of the room with this code.
    virtual void joinRoom(const std::string& code, const std::string& guestName, Reply<Seat> reply) = 0;
    // Pairs the player with one already waiting (the reply holds the Guest
    // place, and the waiting one's listener is told), or queues it (the reply
    // holds an empty Seat, and the listener is told later).
    virtual void queueForPartner(const std::string& name, std::weak_ptr<QueueListener> listener,
                                 Reply<Seat> reply) = 0;
    virtual void leaveQueue(const QueueListener* listener) = 0;

    // The member that holds this token, and where its room stands.
    virtual void resume(const roomwire::Token& token, Reply<Resumption> reply) = 0;
    // The member's connection: it is present (its partner is told it is back
    // if it was away); an earlier listener of the same member is told it was
    // replaced.
    virtual void attach(const MemberRef& member, std::weak_ptr<MemberListener> listener, Done done) = 0;
    // The connection was lost: the member is away (its partner is told, with
    // the deadline), unless `listener` is no longer the attached one.
    virtual void detach(const MemberRef& member, const MemberListener* listener) = 0;
    // The member leaves for good: the room ends, its partner is told.
    virtual void leave(const MemberRef& member) = 0;

    // Keeps a message of `from` for its partner. A number the store already
    // holds is a resend and is dropped; the reply holds the last number kept
    // from `from`, which the sender may forget up to.
    virtual void append(const MemberRef& from, std::uint32_t seq, std::vector<std::uint8_t> payload,
                        WallClock::time_point received, Reply<std::uint32_t> reply) = 0;
    // The member's entries numbered after `after`, oldest first, at most `max`.
    virtual void read(const MemberRef& member, std::uint32_t after, std::size_t max,
                      Reply<std::vector<Entry>> reply) = 0;
    // The member has every entry up to `upTo`: they are forgotten.
    virtual void acknowledge(const MemberRef& member, std::uint32_t upTo) = 0;

    // Ends what ran out of time by `now`: rooms whose away member did not come
    // back (its partner is told), codes nobody joined. Called about once a second.
    virtual void sweep(WallClock::time_point now) = 0;
    virtual StoreCounts counts() const = 0;
};

}  // namespace zserver
