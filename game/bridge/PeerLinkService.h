#pragma once
// The connected duo's peer-to-peer methods of a host, done over a transport
// (bridge/PeerLink.h): each send becomes one checked message of the wire
// format, and once per frame the transport is serviced and what the partner
// sent fills the record of MultipeerConnectivityInterface, with the link's
// state, the partner's name, `connecting` and `isHost`. A host that has a link
// takes these methods with WithPeerLink<ItsBase>.
#include <string>

#include "bridge/Host.h"
#include "bridge/PeerLink.h"

class MultipeerConnectivityInterface;

namespace bridge {

class PeerLinkService {
  public:
    // The transports (not owned; null: none): the local network's and the
    // internet's. The record says which there are; the first one installed is
    // the one in use until the player chooses.
    void setLink(PeerLink* link) { setTransport(Transport::Nearby, link); }
    void setInternetLink(PeerLink* link) { setTransport(Transport::Internet, link); }
    void setTransport(Transport transport, PeerLink* link);
    PeerLink* link() const { return link_; }

    // The transport the next connectToDevice uses (the one in use is left first).
    void useTransport(Transport transport);
    // The internet link: look for a partner that way.
    void connectToRoom(const RoomRequest& request);

    void initNewSession() {}
    void connectToDevice();
    void disconnectDevice();
    void endSession() { disconnectDevice(); }
    bool isConnected() const;
    void send(const duowire::Message& message);
    // Services the transport and brings the record up to date.
    void service();

  private:
    static MultipeerConnectivityInterface& record();
    void follow();

    PeerLink* nearby_ = nullptr;
    PeerLink* internet_ = nullptr;
    PeerLink* link_ = nullptr;
    bool wasConnected_ = false;
};

// A host of base `Base` with the connected duo over a transport.
template <class Base>
class WithPeerLink : public Base {
  public:
    PeerLinkService& peerLink() { return duo_; }

    void initNewSession() override { duo_.initNewSession(); }
    void useDuoTransport(Transport transport) override { duo_.useTransport(transport); }
    void connectToRoom(const RoomRequest& request) override { duo_.connectToRoom(request); }
    void connectToDevice() override { duo_.connectToDevice(); }
    void disconnectDevice() override { duo_.disconnectDevice(); }
    void endSession() override { duo_.endSession(); }
    bool isConnected() override { return duo_.isConnected(); }
    void sendUserInfo(const std::string& name, int avatar) override {
        duo_.send(duowire::userInfo(name, avatar));
    }
    void sendGameInfo(const int values[7]) override {
        duo_.send(
            duowire::gameInfo({values[0], values[1], values[2], values[3], values[4], values[5], values[6]}));
    }
    void sendRoundLength(int length, bool final) override { duo_.send(duowire::roundLength(length, final)); }
    void readyGoNext() override { duo_.send(duowire::readyGoNext()); }
    void sendChiffresData(int hundreds, int tens, int units, const int numbers[6]) override {
        duo_.send(duowire::chiffresData(
            hundreds, tens, units, {numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5]}));
    }
    void sendChiffresBestResult(int value, const std::string& calculation) override {
        duo_.send(duowire::chiffresBestResult(value, calculation));
    }
    void sendChiffresUserResult(int value) override { duo_.send(duowire::chiffresUserResult(value)); }
    void sendLetter(const std::string& letter, int kind) override {
        duo_.send(duowire::letter(letter.empty() ? '\0' : letter[0], kind));
    }
    void sendLongestWord(const std::string& word) override { duo_.send(duowire::longestWord(word)); }
    void sendUserWord(const std::string& word, bool valid) override {
        duo_.send(duowire::userWord(word, valid));
    }
    void sendAnswer(bool yes) override { duo_.send(duowire::answer(yes)); }

    void serviceFrame(float dt) override {
        Base::serviceFrame(dt);
        duo_.service();
    }

  private:
    PeerLinkService duo_;
};

}  // namespace bridge
