#pragma once
// The room protocol: what a game and zorm-server say to each other over the
// WebSocket at /duo, one message per binary frame. The server pairs two games
// in a room and relays the duo's own messages (bridge/DuoWire) between them
// as opaque payloads; it keeps what a member missed while its network was
// away and hands it over, in order and exactly once, when the member resumes.
//
// A connection, as the game sees it:
//
//   game                                  server
//   Hello{version, name}            →
//                                   ←     Welcome{version, awaySeconds, maxPayload}
//                                         (or Error{WrongVersion, server's version})
//   then one of:
//   Create                          →     Room{code, token, role 0}; later Partner{name}
//   Join{code}                      →     Room{code, token, role 1} and Partner{name}
//                                         (or Error{UnknownCode | Expired | RoomFull | TooManyAttempts})
//   Random                          →     Queued; later Room{code, token, role} and Partner{name}
//   Resume{token, lastReceived}     →     Resumed{code, role, lastReceived, partner state, name},
//                                         then every Data the member had not received
//                                         (or Error{BadToken | RoomEnded})
//   and, once in a room, both ways:
//   Data{seq, payload}              ↔     a duo message; the sender numbers its own from 1
//   Ack{seq}                        ↔     "I have everything you sent up to seq"
//   Leave                           →     the member leaves; its partner gets PartnerGone{Left}
//                                   ←     PartnerAway{secondsLeft} / PartnerBack / PartnerGone{reason}
//                                   ←     Error{code, value}: the server closes the connection after it
//                                         (GoingAway: come back in `value` seconds and Resume)
//
// Sequence numbers and acknowledgements: each side numbers the Data it sends
// 1, 2, 3… and keeps each one until the other side acknowledges it. The server
// acknowledges a Data once it holds it for the partner; a game acknowledges
// the Data it received (as often as it likes: one Ack covers every earlier
// number). After a drop the game sends Resume with the last number it
// received; the server answers with the last number it received from the game
// (Resumed.lastReceived), so the game sends again what came after, and then
// delivers what the game missed. A receiver drops a Data whose number it has
// already seen, so nothing is delivered twice.
//
// The Hello's version decides everything else: a message of another version
// is refused by its number alone (Error{WrongVersion} carries the server's).
//
// Layout: one byte of type, then the fields in order. Numbers are big-endian
// (two or four bytes), a text is one byte of length and its bytes, a code is
// its six characters, a token its sixteen bytes, and a Data's payload is the
// rest of the frame. Every field is checked on reading: a frame that is short,
// long, of an unknown type or with a value out of range is refused with the
// reason, and nothing of it is used. No frame is longer than kMaxFrame.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace roomwire {

constexpr std::uint16_t kProtocolVersion = 1;
constexpr char kMagic[4] = {'Z', 'R', 'O', 'M'};
constexpr std::size_t kMaxFrame = 4096;
constexpr std::size_t kDataHeader = 5;  // type and sequence number
constexpr std::size_t kMaxPayload = kMaxFrame - kDataHeader;
constexpr std::size_t kMaxNameChars = 8;
constexpr std::size_t kMaxNameBytes = kMaxNameChars * 4;
constexpr std::size_t kCodeLength = 6;
constexpr std::size_t kTokenBytes = 16;
// The characters of a room code: capitals and digits without the look-alikes
// 0/O and 1/I/L.
constexpr char kCodeAlphabet[] = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";
constexpr std::size_t kCodeAlphabetSize = sizeof(kCodeAlphabet) - 1;

enum class Type : std::uint8_t {
    // game → server
    Hello = 1,
    Create = 2,
    Join = 3,
    Random = 4,
    Resume = 5,
    Data = 6,  // both ways
    Ack = 7,   // both ways
    Leave = 8,
    // server → game
    Welcome = 20,
    Room = 21,
    Queued = 22,
    Partner = 23,
    Resumed = 24,
    PartnerAway = 25,
    PartnerBack = 26,
    PartnerGone = 27,
    Error = 28,
};

// Which way a message may travel; the decoders of each side refuse the others.
bool sentByGame(Type type);
bool sentByServer(Type type);

enum class Role : std::uint8_t {
    Host = 0,
    Guest = 1
};  // the room's creator (or first in the queue), its partner

enum class PartnerState : std::uint8_t { None = 0, Present = 1, Away = 2 };  // None: nobody has joined yet

enum class GoneReason : std::uint8_t {
    Left = 1,      // the partner left the room
    TimedOut = 2,  // the partner did not come back in time (before anyone joined: the code expired)
    Overflow = 3,  // more was sent to the away partner than the server keeps
    Closed = 4,    // the server closed the room (limits, shutdown of the last copy)
};

enum class ErrorCode : std::uint8_t {
    WrongVersion = 1,         // value: the server's version
    UnknownCode = 2,          // no room has this code
    Expired = 3,              // the code was not joined in time
    RoomFull = 4,             // the room already has its two members
    TooManyAttempts = 5,      // too many wrong codes from this address; value: seconds to wait
    BadToken = 6,             // no member holds this resume token (or it expired)
    RoomEnded = 7,            // the room of this token is over
    BadMessage = 8,           // a frame that does not decode
    OutOfTurn = 9,            // a message the connection's state does not allow
    FrameTooLarge = 10,       // a frame above the server's size limit
    RateLimited = 11,         // more messages per second than allowed
    TooManyConnections = 12,  // from this address
    TooManyRooms = 13,        // the server holds its limit of rooms; value: seconds to wait
    Idle = 14,                // nothing heard for too long
    Replaced = 15,            // the same member resumed on another connection
    GoingAway = 16,           // the server stops; value: seconds after which to Resume
    Unavailable = 17,         // the server cannot take new rooms now; value: seconds to wait
};

using Token = std::array<std::uint8_t, kTokenBytes>;

// One message; only the fields of its type are meaningful.
struct Message {
    Type type = Type::Ack;
    std::uint16_t version = kProtocolVersion;  // Hello, Welcome
    std::string name;        // Hello: the player; Partner, Resumed: the partner (Resumed: may be empty)
    std::string code;        // Join, Room, Resumed
    Token token{};           // Room, Resume
    std::uint32_t seq = 0;   // Data (from 1), Ack, Resume and Resumed (last received)
    Role role = Role::Host;  // Room, Resumed
    PartnerState partner = PartnerState::None;  // Resumed
    std::uint16_t seconds = 0;                // Welcome: away window; PartnerAway, Resumed (Away): time left
    std::uint16_t maxPayload = 0;             // Welcome: the largest Data payload the server takes
    GoneReason gone = GoneReason::Left;       // PartnerGone
    ErrorCode error = ErrorCode::BadMessage;  // Error
    std::uint16_t value = 0;                  // Error: see ErrorCode
    std::vector<std::uint8_t> payload;        // Data: 1 to kMaxPayload bytes

    bool operator==(const Message&) const = default;
};

// Builders, one per message.
Message hello(const std::string& name);
Message create();
Message join(const std::string& code);
Message random();
Message resume(const Token& token, std::uint32_t lastReceived);
Message leave();
Message data(std::uint32_t seq, std::vector<std::uint8_t> payload);
Message ack(std::uint32_t seq);
Message welcome(std::uint16_t awaySeconds, std::uint16_t maxPayload);
Message room(const std::string& code, const Token& token, Role role);
Message queued();
Message partner(const std::string& name);
Message resumed(const std::string& code, Role role, std::uint32_t lastReceived, PartnerState state,
                std::uint16_t secondsLeft, const std::string& partnerName);
Message partnerAway(std::uint16_t secondsLeft);
Message partnerBack();
Message partnerGone(GoneReason reason);
Message error(ErrorCode code, std::uint16_t value = 0);

// The bytes of a message. A message whose fields are out of range (a bug of
// the sender) gives an empty frame with the reason in *problem.
std::vector<std::uint8_t> encode(const Message& message, std::string* problem = nullptr);

// A frame read back. `problem` is empty when the message is sound; a Hello of
// another version is `wrongVersion` (its version read, the rest not).
struct Decoded {
    Message message;
    std::string problem;
    bool wrongVersion = false;
    bool ok() const { return problem.empty(); }
};
Decoded decode(const std::uint8_t* data, std::size_t size);

// The checks of single fields, for the games' screens as well.
bool isValidName(const std::string& utf8);  // 1 to 8 characters of valid UTF-8, no control character
bool isValidCode(const std::string& code);  // six characters of kCodeAlphabet
// What a player typed, as a code: spaces and dashes dropped, letters in
// capitals; empty when it cannot be a code.
std::string normalizeCode(const std::string& typed);

}  // namespace roomwire
