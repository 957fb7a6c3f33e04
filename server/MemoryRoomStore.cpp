/*
 * Holds rooms, member tokens and the pairing queue in memory and passes entries between the two
 * members of a room. A member takes a place and gets a token, then attaches a listener; append
 * puts an entry into the partner's backlog, read copies it out and acknowledge drops it. Replies
 * and listener calls are posted to the executor, so none runs inside the method that caused it. An
 * ended room stays readable until sweep forgets it. The methods change the shared tables without
 * taking a lock, so calls must not overlap.
 */
#include "MemoryRoomStore.h"

#include <sys/random.h>

#include <boost/asio/post.hpp>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace zserver {

using roomwire::GoneReason;
using roomwire::PartnerState;
using roomwire::Role;

const char* toString(StoreStatus status) {
    switch (status) {
        case StoreStatus::Ok:
            return "ok";
        case StoreStatus::UnknownCode:
            return "unknown code";
        case StoreStatus::Expired:
            return "expired code";
        case StoreStatus::RoomFull:
            return "room full";
        case StoreStatus::BadToken:
            return "unknown token";
        case StoreStatus::RoomEnded:
            return "room ended";
        case StoreStatus::NoPartner:
            return "no partner yet";
        case StoreStatus::Gap:
            return "a number skipped";
        case StoreStatus::Overflow:
            return "backlog full";
        case StoreStatus::TooManyRooms:
            return "too many rooms";
        case StoreStatus::Unavailable:
            return "store unavailable";
    }
    return "?";
}

void secureRandom(void* out, std::size_t size) {
    auto* p = static_cast<std::uint8_t*>(out);
    while (size > 0) {
        // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
        // goes on until the buffer is full.
        const ssize_t n = getrandom(p, size, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(std::string("getrandom: ") + std::strerror(errno));
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
}

std::size_t MemoryRoomStore::TokenHash::operator()(const roomwire::Token& t) const {
    std::size_t h;
    std::memcpy(&h, t.data(), sizeof h);  // the token is random already
    return h;
}

MemoryRoomStore::MemoryRoomStore(boost::asio::any_io_executor executor, StoreLimits limits)
    : executor_(std::move(executor)), limits_(limits) {}

template <typename T>
void MemoryRoomStore::answer(Reply<T> reply, StoreStatus status, T value) {
    boost::asio::post(executor_, [reply = std::move(reply), status, value = std::move(value)]() mutable {
        reply(status, std::move(value));
    });
}

void MemoryRoomStore::answer(Done done, StoreStatus status) {
    boost::asio::post(executor_, [done = std::move(done), status] { done(status); });
}

// Whether the member is present is decided now, but the listener is locked only when the posted
// call runs; one destroyed in between is skipped. The weak pointer is copied here, so a later
// change of member.listener does not redirect the call.
void MemoryRoomStore::tell(Member& member, std::function<void(MemberListener&)> what) {
    if (!member.present) return;
    boost::asio::post(executor_, [listener = member.listener, what = std::move(what)] {
        if (auto l = listener.lock()) what(*l);
    });
}

MemoryRoomStore::Room* MemoryRoomStore::roomOf(const MemberRef& member) {
    auto it = rooms_.find(member.code);
    return it == rooms_.end() ? nullptr : &it->second;
}

// The host sits at index 0 and the guest at 1. Other methods index members by the role's numeric
// value, so the two must agree.
MemoryRoomStore::Member& MemoryRoomStore::partnerIn(Room& room, Role role) {
    return room.members[role == Role::Host ? 1 : 0];
}

std::string randomRoomCode() {
    std::string code;
    while (code.size() < roomwire::kCodeLength) {
        std::uint8_t bytes[16];
        secureRandom(bytes, sizeof bytes);
        // Integer division gives the cut: an alphabet of 30 letters would use bytes below 240 and
        // drop 240 to 255. If too few of the 16 bytes survive, the outer loop draws again; surplus
        // ones are ignored.
        for (std::uint8_t b : bytes) {
            // Bytes above the last whole multiple of the alphabet would favour its first letters.
            if (b >= 256 / roomwire::kCodeAlphabetSize * roomwire::kCodeAlphabetSize) continue;
            if (code.size() < roomwire::kCodeLength)
                code.push_back(roomwire::kCodeAlphabet[b % roomwire::kCodeAlphabetSize]);
        }
    }
    return code;
}

// Codes of forgotten rooms are avoided too while they are remembered, so an old invitation does
// not lead into a stranger's room.
std::string MemoryRoomStore::freshCode() const {
    for (;;) {
        std::string code = randomRoomCode();
        if (!rooms_.count(code) && !expiredCodes_.count(code)) return code;
    }
}

MemoryRoomStore::Room& MemoryRoomStore::openRoom(const std::string& hostName) {
    const std::string code = freshCode();
    Room& room = rooms_[code];
    // Must be set before takePlace, which copies room.code into the token table.
    room.code = code;
    room.created = WallClock::now();
    takePlace(room, Role::Host, hostName);
    return room;
}

void MemoryRoomStore::takePlace(Room& room, Role role, const std::string& name) {
    Member& m = room.members[static_cast<int>(role)];
    m.taken = true;
    m.name = name;
    // A place taken but not yet attached counts as away from now: a player that
    // never connects again does not hold the room for ever.
    m.present = false;
    m.deadline = WallClock::now() + limits_.awayWindow;
    // Tokens are the key of tokens_, so one already in use is drawn again.
    do {
        secureRandom(m.token.data(), m.token.size());
    } while (tokens_.count(m.token));
    tokens_[m.token] = MemberRef{room.code, role};
}

// The partner's name is empty while that place is free, so both places must be taken first if the
// seat is to carry it.
Seat MemoryRoomStore::seatOf(Room& room, Role role) {
    Member& m = room.members[static_cast<int>(role)];
    const Member& partner = partnerIn(room, role);
    return Seat{MemberRef{room.code, role}, m.token, partner.taken ? partner.name : std::string()};
}

void MemoryRoomStore::createRoom(const std::string& hostName, Reply<Seat> reply) {
    if (liveRooms() >= limits_.maxRooms) return answer(std::move(reply), StoreStatus::TooManyRooms, Seat{});
    Room& room = openRoom(hostName);
    answer(std::move(reply), StoreStatus::Ok, seatOf(room, Role::Host));
}

void MemoryRoomStore::joinRoom(const std::string& code, const std::string& guestName, Reply<Seat> reply) {
    auto it = rooms_.find(code);
    if (it == rooms_.end()) {
        // A remembered code lets the guest hear that the invitation is too old rather than that it
        // never existed.
        const bool expired = expiredCodes_.count(code) > 0;
        return answer(std::move(reply), expired ? StoreStatus::Expired : StoreStatus::UnknownCode, Seat{});
    }
    Room& room = it->second;
    if (room.members[1].taken) return answer(std::move(reply), StoreStatus::RoomFull, Seat{});
    // A room that ended before anyone joined: its invitation is no longer valid.
    if (room.ended) return answer(std::move(reply), StoreStatus::Expired, Seat{});
    takePlace(room, Role::Guest, guestName);
    // A host who is away is not told; resume gives the guest's name later.
    tell(room.members[0], [name = guestName](MemberListener& l) { l.partnerJoined(name); });
    answer(std::move(reply), StoreStatus::Ok, seatOf(room, Role::Guest));
}

void MemoryRoomStore::queueForPartner(const std::string& name, std::weak_ptr<QueueListener> listener,
                                      Reply<Seat> reply) {
    while (!queue_.empty() && queue_.front().listener.expired()) queue_.pop_front();
    // Entries are added only to an empty queue, so at most one player waits. The empty Seat with
    // Ok tells the caller to wait for paired.
    if (queue_.empty()) {
        // The raw pointer serves only for comparison in leaveQueue, which can thus find the entry
        // even when the weak pointer no longer locks.
        const QueueListener* id = listener.lock().get();
        queue_.push_back(Waiting{name, std::move(listener), id});
        return answer(std::move(reply), StoreStatus::Ok, Seat{});
    }
    // Checked before the waiting player is taken out, so at the room limit that player keeps the
    // place in the queue.
    if (liveRooms() >= limits_.maxRooms) return answer(std::move(reply), StoreStatus::TooManyRooms, Seat{});
    Waiting waiting = std::move(queue_.front());
    queue_.pop_front();
    Room& room = openRoom(waiting.name);
    takePlace(room, Role::Guest, name);
    // If the waiting player vanishes before this runs, the host's place is never attached and
    // sweep ends the room once its deadline passes.
    boost::asio::post(executor_, [l = waiting.listener, seat = seatOf(room, Role::Host)] {
        if (auto p = l.lock()) p->paired(seat);
    });
    answer(std::move(reply), StoreStatus::Ok, seatOf(room, Role::Guest));
}

void MemoryRoomStore::leaveQueue(const QueueListener* listener) {
    for (auto it = queue_.begin(); it != queue_.end(); ++it)
        if (it->id == listener) {
            queue_.erase(it);
            return;
        }
}

// Only reports the state; the member counts as present after attach. A token is answered with
// RoomEnded while its ended room is kept, and with BadToken once forget has erased it.
void MemoryRoomStore::resume(const roomwire::Token& token, Reply<Resumption> reply) {
    auto it = tokens_.find(token);
    if (it == tokens_.end()) return answer(std::move(reply), StoreStatus::BadToken, Resumption{});
    Room* room = roomOf(it->second);
    if (!room || room->ended) return answer(std::move(reply), StoreStatus::RoomEnded, Resumption{});
    const Role role = it->second.role;
    const Member& self = room->members[static_cast<int>(role)];
    const Member& partner = partnerIn(*room, role);
    Resumption r;
    r.member = it->second;
    r.lastStored = self.lastStored;
    if (partner.taken) {
        r.partnerName = partner.name;
        // A partner who has a place but has not attached yet is reported as present, since no
        // partnerAway was sent for them.
        r.partner = partner.present || !partner.attached ? PartnerState::Present : PartnerState::Away;
        r.partnerDeadline = partner.deadline;
    }
    answer(std::move(reply), StoreStatus::Ok, std::move(r));
}

void MemoryRoomStore::attach(const MemberRef& member, std::weak_ptr<MemberListener> listener, Done done) {
    Room* room = roomOf(member);
    if (!room || room->ended) return answer(std::move(done), StoreStatus::RoomEnded);
    Member& self = room->members[static_cast<int>(member.role)];
    // Must come before the new listener is stored, because tell copies the one held now and the
    // old connection is the one to inform.
    if (self.present) tell(self, [](MemberListener& l) { l.replaced(); });
    // Taken before the flags change. A first attach and a takeover from a live connection both
    // give false, so the partner hears partnerBack only after a real absence.
    const bool wasAway = self.attached && !self.present;
    self.present = true;
    self.attached = true;
    self.listener = listener;
    self.listenerId = listener.lock().get();
    Member& partner = partnerIn(*room, member.role);
    if (wasAway && partner.taken) tell(partner, [](MemberListener& l) { l.partnerBack(); });
    answer(std::move(done), StoreStatus::Ok);
}

void MemoryRoomStore::detach(const MemberRef& member, const MemberListener* listener) {
    Room* room = roomOf(member);
    if (!room || room->ended) return;
    Member& self = room->members[static_cast<int>(member.role)];
    // A replaced connection may detach late; its pointer no longer matches, so the member stays
    // present with the new one.
    if (!self.present || self.listenerId != listener) return;
    self.present = false;
    self.listener.reset();
    self.listenerId = nullptr;
    self.deadline = WallClock::now() + limits_.awayWindow;
    Member& partner = partnerIn(*room, member.role);
    if (partner.taken)
        tell(partner, [deadline = self.deadline](MemberListener& l) { l.partnerAway(deadline); });
}

// Only the first reason counts; later calls do nothing. `quiet` is the member who caused the end
// and is not told, or null to tell both. Backlogs and tokens stay until forget.
void MemoryRoomStore::end(Room& room, GoneReason reason, const Member* quiet) {
    if (room.ended) return;
    room.ended = true;
    room.endedAt = WallClock::now();
    // ended_ follows the ended rooms still in the table; forget takes the room off again.
    ++ended_;
    for (Member& m : room.members)
        if (m.taken && &m != quiet) tell(m, [reason](MemberListener& l) { l.partnerGone(reason); });
}

void MemoryRoomStore::forget(Room& room) {
    // Only a code nobody used is remembered; after a room with a guest is forgotten, its code is
    // simply unknown.
    if (!room.members[1].taken) expiredCodes_[room.code] = WallClock::now() + limits_.endedKept;
    for (Member& m : room.members)
        if (m.taken) tokens_.erase(m.token);
    if (room.ended) --ended_;
    rooms_.erase(room.code);
}

void MemoryRoomStore::leave(const MemberRef& member) {
    Room* room = roomOf(member);
    if (!room) return;
    end(*room, GoneReason::Left, &room->members[static_cast<int>(member.role)]);
}

void MemoryRoomStore::append(const MemberRef& from, std::uint32_t seq, std::vector<std::uint8_t> payload,
                             WallClock::time_point received, Reply<std::uint32_t> reply) {
    Room* room = roomOf(from);
    if (!room || room->ended) return answer(std::move(reply), StoreStatus::RoomEnded, std::uint32_t{0});
    Member& self = room->members[static_cast<int>(from.role)];
    Member& partner = partnerIn(*room, from.role);
    if (!partner.taken) return answer(std::move(reply), StoreStatus::NoPartner, self.lastStored);
    // A message sent again is confirmed without being stored twice. With lastStored 7, number 5
    // gets Ok and 7, 8 is stored, and 9 gets Gap and 7.
    if (seq <= self.lastStored) return answer(std::move(reply), StoreStatus::Ok, self.lastStored);
    if (seq != self.lastStored + 1) return answer(std::move(reply), StoreStatus::Gap, self.lastStored);
    // An entry that would pass either limit is not stored and ends the room for both, since
    // dropping it would leave a hole in the sequence.
    if (partner.backlog.size() >= limits_.backlogEntries ||
        partner.backlogBytes + payload.size() > limits_.backlogBytes) {
        end(*room, GoneReason::Overflow, nullptr);
        return answer(std::move(reply), StoreStatus::Overflow, self.lastStored);
    }
    // The size is added before the payload is moved from.
    partner.backlogBytes += payload.size();
    partner.backlog.push_back(Entry{seq, std::move(payload), received});
    self.lastStored = seq;
    // An absent partner is not told, but the entry waits in the backlog for a later read.
    tell(partner, [](MemberListener& l) { l.entriesAdded(); });
    answer(std::move(reply), StoreStatus::Ok, seq);
}

// Nothing is removed here, so entries lost with a connection can be read again. With 3 to 8 in the
// backlog, after 4 and max 2 give 5 and 6.
void MemoryRoomStore::read(const MemberRef& member, std::uint32_t after, std::size_t max,
                           Reply<std::vector<Entry>> reply) {
    Room* room = roomOf(member);
    if (!room) return answer(std::move(reply), StoreStatus::RoomEnded, std::vector<Entry>{});
    std::vector<Entry> entries;
    // What was sent before the room ended is still delivered.
    for (const Entry& e : room->members[static_cast<int>(member.role)].backlog) {
        if (entries.size() >= max) break;
        if (e.seq > after) entries.push_back(e);
    }
    answer(std::move(reply), StoreStatus::Ok, std::move(entries));
}

void MemoryRoomStore::acknowledge(const MemberRef& member, std::uint32_t upTo) {
    Room* room = roomOf(member);
    if (!room) return;
    Member& self = room->members[static_cast<int>(member.role)];
    // append accepts only the next number, so the backlog is in ascending order and dropping from
    // the front is enough.
    while (!self.backlog.empty() && self.backlog.front().seq <= upTo) {
        self.backlogBytes -= self.backlog.front().payload.size();
        self.backlog.pop_front();
    }
}

// Rooms go in two steps: a timeout ends them, and a sweep at least endedKept later forgets them.
void MemoryRoomStore::sweep(WallClock::time_point now) {
    for (auto it = rooms_.begin(); it != rooms_.end();) {
        // The iterator moves on first, because forget erases the room it pointed to.
        Room& room = (it++)->second;
        if (room.ended) {
            if (now - room.endedAt >= limits_.endedKept) forget(room);
            continue;
        }
        // Applies even while the host is connected, who is then told of the timeout.
        if (!room.members[1].taken && now - room.created >= limits_.codeLifetime) {
            end(room, GoneReason::TimedOut, nullptr);
            continue;
        }
        // Covers members who left and those who never attached. The overdue member is the quiet
        // one; the partner is told if present.
        for (Member& m : room.members)
            if (m.taken && !m.present && now >= m.deadline) {
                end(room, GoneReason::TimedOut, &m);
                break;
            }
    }
    for (auto it = expiredCodes_.begin(); it != expiredCodes_.end();)
        it = now >= it->second ? expiredCodes_.erase(it) : std::next(it);
}

StoreCounts MemoryRoomStore::counts() const {
    StoreCounts c;
    for (const auto& [code, room] : rooms_) {
        if (room.ended) continue;
        // The conditional picks which counter is raised: rooms with a guest are playing, the
        // others waiting.
        ++(room.members[1].taken ? c.roomsPlaying : c.roomsWaiting);
        for (const Member& m : room.members) c.backlogEntries += m.backlog.size();
    }
    c.queued = queue_.size();
    return c;
}

}  // namespace zserver
