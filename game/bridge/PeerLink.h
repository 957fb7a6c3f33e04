#pragma once
// The transport under the connected duo's bridge: a platform that can link two
// games installs one (the desktop's runs over the local network). The bridge
// services it once per frame on the main thread; what it delivers has already
// passed every check of the wire format.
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
};

}  // namespace bridge
