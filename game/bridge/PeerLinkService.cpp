/*
 * Keeps one link in use out of the two a platform may install, passes the player's commands to it
 * and copies its condition into the shared record. Operations that change the link end in
 * follow(), which compares the link's state with wasConnected_ to notice a new partner. During
 * service() the link hands each message to the record, and the record's answer goes back to the
 * link.
 */
#include "bridge/PeerLinkService.h"

#include "bridge/MultipeerConnectivityInterface.h"
#include "core/Profile.h"

namespace bridge {

MultipeerConnectivityInterface& PeerLinkService::record() {
    return *MultipeerConnectivityInterface::sharedMultipeerConnectivity();
}

void PeerLinkService::setTransport(Transport transport, PeerLink* link) {
    // The slot is a reference, so inUse must be worked out before the assignment below overwrites
    // the old pointer. Removing the link in use falls back to the other one: with both installed,
    // setting Nearby to null leaves the internet link in use.
    PeerLink*& slot = transport == Transport::Nearby ? nearby_ : internet_;
    const bool inUse = link_ && link_ == slot;
    slot = link;
    if (inUse || !link_) {
        link_ = link ? link : (nearby_ ? nearby_ : internet_);
        wasConnected_ = false;
    }
    MultipeerConnectivityInterface& r = record();
    r.nearbyAvailable = nearby_ != nullptr;
    r.internetAvailable = internet_ != nullptr;
    r.linkAvailable = nearby_ || internet_;
    r.transport = link_ && link_ == internet_ ? Transport::Internet : Transport::Nearby;
    follow();
}

void PeerLinkService::useTransport(Transport transport) {
    PeerLink* next = transport == Transport::Nearby ? nearby_ : internet_;
    if (!next || next == link_) return;
    if (link_) link_->disconnect();
    link_ = next;
    wasConnected_ = false;
    record().transport = transport;
    follow();
}

void PeerLinkService::connectToRoom(const RoomRequest& request) {
    useTransport(Transport::Internet);
    // useTransport changes nothing when no internet link is installed; stopping here keeps the
    // request from starting a search on the local network.
    if (!link_ || link_ != internet_) return;
    link_->setRoomRequest(request);
    connectToDevice();
}

bool PeerLinkService::isConnected() const {
    return link_ && link_->state() == LinkState::Connected;
}

void PeerLinkService::connectToDevice() {
    if (!link_) return;
    link_->startSearch(profile::Profile::current().get(profile::keys::userName));
    follow();
}

void PeerLinkService::disconnectDevice() {
    if (!link_) return;
    link_->disconnect();
    wasConnected_ = false;
    follow();
}

void PeerLinkService::send(const duowire::Message& message) {
    if (isConnected()) link_->send(message);
}

void PeerLinkService::service() {
    if (!link_) return;
    // A new partner starts from nothing: the record is cleared as the link is
    // made, before the first message of that partner (which may come in the
    // same service) is taken.
    link_->service([this](const duowire::Message& m) {
        // The second follow(), after the link's service, publishes a state that changed without a
        // message, such as a loss.
        follow();
        return record().receive(m);
    });
    follow();
}

// The record's view of the link: its state, the partner, and a record
// cleared for each new partner.
void PeerLinkService::follow() {
    MultipeerConnectivityInterface& r = record();
    const LinkState state = link_ ? link_->state() : LinkState::Idle;
    const bool connected = state == LinkState::Connected;
    // Only the step into Connected clears the record. A link that stays Connected while it
    // reconnects keeps what the partner has sent.
    if (connected && !wasConnected_) {
        r.clearRecord();
        r.isHost = link_->isHost();
        r.partner = link_->partnerName();
        r.partnerMark = link_->partnerMark();
        r.ownMark = link_->ownMark();
    }
    wasConnected_ = connected;
    r.state = state;
    r.connecting = state == LinkState::Searching || state == LinkState::Waiting;
    r.roomCode = link_ ? link_->roomCode() : std::string();
    r.invitationBase = link_ ? link_->invitationBase() : std::string();
    r.partnerAwaySeconds = connected ? link_->partnerAwaySeconds() : -1;
    r.reconnecting = connected && link_->reconnecting();
    // Not tied to `connected`, since RoomLink answers true only once its state is Lost.
    r.partnerGone = link_ && link_->partnerGone();
}

}  // namespace bridge
