#pragma once
// The transport under the connected duo's bridge: a platform that can link two
// games installs one or two of them, the local network's (the desktop's LAN
// link) and the internet's (through the duo server: the desktop and the web).
// The bridge services the one in use once per frame on the main thread; what
// it delivers has already passed every check of the wire format.
#include <functional>
#include <string>

#include "bridge/DuoWire.h"

namespace bridge {

// The screens of a connected match read what the partner sent every frame, as
// the link fills the record every frame: a message waits for no poll.
constexpr float kRecordPollSeconds = 0;

enum class LinkState {
    Idle,       // not looking for a partner, none linked
    Searching,  // connectToDevice: looking for a partner for a few seconds
    Connected,  // paired with one partner
    NoPartner,  // the search ended without a partner
    Refused,    // the partner found already plays with someone else
    Lost,       // the partner went away, or broke the protocol
    // The internet link's own outcomes of a search:
    Waiting,          // a room is open (its code known) or the random queue holds us: no partner yet
    UnknownCode,      // no room has that code (never had, or it expired)
    RoomFull,         // the room of that code has its two players already
    Unreachable,      // the duo server cannot be reached (or refused this game)
    TooManyAttempts,  // too many wrong codes came from this address: the server waits a minute
    Outdated,         // the duo server speaks a later version of its protocol: the game needs updating
    ServerOutdated,   // the duo server speaks an earlier version: the server needs updating, not the game
    Untrusted,  // the duo server's certificate was refused (not for its name, or of no trusted authority)
};

// The two transports a platform may have.
enum class Transport { Nearby, Internet };

// How the internet link finds a partner: a room of its own whose code the
// player gives his partner, the room of a code the partner gave, or the first
// other player who asks for a random partner.
struct RoomRequest {
    enum class Kind { Invite, Join, Random };
    Kind kind = Kind::Invite;
    std::string code;  // Join: the code typed (already in the server's alphabet)
};

class PeerLink {
  public:
    virtual ~PeerLink() = default;

    // Look for a partner (announcing this game with its player's name).
    virtual void startSearch(const std::string& playerName) = 0;
    // Leave the partner (it notices at once) or stop looking; Idle afterwards.
    virtual void disconnect() = 0;
    // Reads what arrived and keeps the link alive. Never blocks. Each sound
    // message from the partner goes to `deliver`, which answers false for a
    // message that comes out of turn: the link then closes as lost.
    virtual void service(const std::function<bool(const duowire::Message&)>& deliver) = 0;
    virtual void send(const duowire::Message& message) = 0;

    virtual LinkState state() const = 0;
    virtual bool isHost() const = 0;
    virtual std::string partnerName() const = 0;
    // The short marks of this device and of the partner's, which the players
    // compare on their two screens before they play ("" where the link has none).
    virtual std::string ownMark() const { return {}; }
    virtual std::string partnerMark() const { return {}; }

    // ---- the internet link (a link of the local network keeps these defaults) ----
    // The way to a partner of the next startSearch.
    virtual void setRoomRequest(const RoomRequest&) {}
    // The room's code once the server gave it (Waiting, Connected), else "".
    virtual std::string roomCode() const { return {}; }
    // While Connected: the partner's connection dropped and the server keeps
    // its place for this many more seconds; negative while the partner is there.
    virtual double partnerAwaySeconds() const { return -1; }
    // While Connected: this game's own connection to the server is being made
    // again; what it sends meanwhile is kept and sent once it is back.
    virtual bool reconnecting() const { return false; }
    // Lost because the server said the partner is gone (it left, or did not come back in time).
    virtual bool partnerGone() const { return false; }
    // Where an invitation to this link's server leads ("https://HOST/"), "" when none.
    virtual std::string invitationBase() const { return {}; }
};

}  // namespace bridge
