#pragma once
// The peer-to-peer link of the connected duo, a service of the platform's host
// (bridge/Host.h): each operation goes to the host. A host without a link
// never connects and sends nothing, so every connected branch of the game
// stays idle. This class keeps the record of what the peer sent, which the
// host fills and screens read and clear; with no peer every field keeps its
// value of creation. A host with a link (bridge/PeerLinkService.h) fills it
// from checked messages only, once per frame on the main thread.
#include <string>

#include "bridge/DuoWire.h"
#include "bridge/PeerLink.h"

class MultipeerConnectivityInterface {
  public:
    static MultipeerConnectivityInterface* sharedMultipeerConnectivity();

    void initNewSession();
    void connectToDevice();
    void disconnectDevice();
    void end();
    bool isConnected() const;

    void sendUserInfo(const std::string& name, int avatar);
    void sendGameInfo(int roundLength, int round, int game, int myScore, int myRoundsWon, int p2Score,
                      int p2RoundsWon);
    void sendRoundLength(int length, bool final);
    void readyGoNext();
    void sendChiffresData(int hundreds, int tens, int units, const int numbers[6]);
    void sendChiffresBestResult(int value, const std::string& calculation);
    void sendChiffresUserResult(int value);
    void sendLetter(const std::string& letter, int kind);
    void sendLongestWord(const std::string& word);
    void sendUserWord(const std::string& word, bool valid);
    // Before a match: whether this game's player wants to play with the partner found.
    void sendAnswer(bool yes);

    // A checked message from the partner into the record. False, with the
    // record untouched, for a message this device must never receive (the
    // host's own messages on the host, a hello once linked).
    bool receive(const duowire::Message& message);
    // Back to the values of creation (a new partner starts from nothing).
    void clearRecord();

    // The link as its host reports it: whether this platform has one (the
    // match-mode select offers the connected duo then), its state, and the
    // name the partner gave when linking.
    bool isAvailable() const { return linkAvailable; }
    bridge::LinkState linkState() const { return state; }
    const std::string& partnerName() const { return partner; }
    bool linkAvailable = false;
    bridge::LinkState state = bridge::LinkState::Idle;
    std::string partner;
    // The marks of this device and of the partner's ("" where the link has none).
    std::string ownMark, partnerMark;

    // The transports: which the platform has, which one the next
    // connectToDevice uses, and the internet link's way to a partner
    // (connectToRoom looks for one that way at once).
    void useTransport(bridge::Transport transport);
    void connectToRoom(const bridge::RoomRequest& request);
    bool nearbyAvailable = false;
    bool internetAvailable = false;
    bridge::Transport transport = bridge::Transport::Nearby;
    // The internet link as its host reports it: the room's code once known,
    // the seconds the server still keeps an away partner's place (negative:
    // the partner is there), and whether this game is itself reconnecting.
    std::string roomCode;
    std::string invitationBase;  // where an invitation to the room leads ("https://HOST/")
    double partnerAwaySeconds = -1;
    bool reconnecting = false;
    bool partnerGone = false;  // the link was lost because the server said the partner is gone

    // What the peer sent (and what the host's own screens leave for the other device).
    bool isHost = false;
    bool connecting = false;
    std::string peerName;
    int peerAvatar = 0;
    bool userInfoReceived = false;
    int peerGameInfo[7] =
        {};  // round length, round, game, its score, its sets won, its opponent's score, sets won
    bool gameInfoReceived = false;
    // A match's count came since the pairing ended: the partner sends its count at each
    // standings, and is waited for (an older game never does).
    bool peerSendsCounts = false;
    int peerRoundLength = 0;
    bool roundLengthFinal = false;
    bool roundLengthReceived = false;
    bool peerReady = false;
    int digits[3] = {};   // hundreds, tens, units of the next target
    int numbers[6] = {};  // the next six numbers
    bool numbersReady = false;
    int bestValue = 0;
    std::string bestCalc;
    bool bestReady = false;
    int peerValue = 0;
    bool peerValueReceived = false;
    std::string letter;
    int letterKind = 0;  // 1 consonant, 2 vowel
    bool letterReceived = false;
    std::string longestWord;
    bool longestWordKnown = false;
    std::string peerWord;  // in capitals, as this game keeps a player's word
    bool peerWordValid = false;
    bool peerWordReceived = false;
    bool peerAnswered = false;  // the partner's player answered whether to play with this one
    bool peerAccepted = false;  // and said yes

  private:
    MultipeerConnectivityInterface() = default;
};
