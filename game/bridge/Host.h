#pragma once
// The platform's host: every service the game asks of the platform it runs on,
// with the method set of the phone app's Java host. The six bridge classes
// (askbluai_Interface, AnalyticsInterface, AchievementInterface,
// ShareInterface, ChartBoostInterface, MultipeerConnectivityInterface) keep
// their names and callers and forward to the host the program installed at
// start; nothing else in the game knows which host runs.
//
//   JNI host       the phone app: static methods of the Java host class (app/android/)
//   desktop host   the desktop's opener, local achievements, the local difficulty rule
//   web host       the browser's services, the same local achievements and rule
//   test host      records every call and answers what the test says
//
// Until a program installs one, the host is a SkippingHost: every call is
// skipped and a query answers as a host without that method would. A JVM that
// loads the library installs the JNI host.
//
// This header names no platform type (no JNI, no SDL, no socket): every host
// is written against it, the web build's among them. All calls are made on
// the game's main thread.
#include <string>

#include "bridge/PeerLink.h"

namespace bridge {

class Host {
  public:
    virtual ~Host() = default;

    // ---- adaptive difficulty ----
    // The service's API key (a setting) and whether this start made a new player.
    virtual void initWithKey(const std::string& key, bool newPlayer) = 0;
    // A round outside duo starts, with its stage tag ("Numbers_03", "Letters_Train").
    virtual void stageStarted(const std::string& tag) = 0;
    // A difficulty answer is wanted for that stage (solo rounds).
    virtual void askBLUDiff(const std::string& tag) = 0;
    // The level proposed: 1 a more precise opponent, 2 a less precise one, 0 none.
    virtual int getBLUDiff() = 0;
    // The round ended: an askbluai_Result, an askbluai_How and an askbluai_Helped value.
    virtual void stageEnded(int result, int how, int helped) = 0;

    // ---- analytics ----
    // The two event services of the phone app; each answers whether it took
    // the event (false: the host has no such service). The second is only
    // tried when the first took it.
    virtual bool flurryLogEvent(const std::string& name) = 0;
    virtual bool xitiLogEvent(const std::string& name) = 0;
    // The audience-measurement address of this start.
    virtual void callMediaURL(const std::string& url) = 0;

    // ---- achievements ----
    virtual void initAchievement() = 0;
    // Shows the list of achievements (the achievements buttons).
    virtual void openAchievement() = 0;
    // An achievement was won, under its identifier ("ZORM_CLA_MOT_8_LETTRES_EN_15").
    virtual void submitAchievement(const std::string& id) = 0;
    // False: the screens hide their achievements buttons.
    virtual bool achievementsAvailable() = 0;
    virtual void endAchievements() = 0;

    // ---- web pages and mail ----
    virtual void openURL(const std::string& url) = 0;
    // Recipient (may be empty), subject, body.
    virtual void openEmail(const std::string& to, const std::string& subject, const std::string& body) = 0;
    // False: the game shows the no-mail message instead of composing a mail.
    virtual bool canSendEmail() = 0;
    // The no-mail message, with its title, text and button texts.
    virtual void noEmailNSAlert(const std::string& title, const std::string& text, const std::string& ok) = 0;
    virtual void endShare() = 0;

    // ---- peer-to-peer link of the connected duo ----
    // What the peer sends lands in MultipeerConnectivityInterface's record;
    // a host without a link never connects and sends nothing.
    virtual void initNewSession() = 0;
    virtual void connectToDevice() = 0;
    virtual void disconnectDevice() = 0;
    virtual void endSession() = 0;
    virtual bool isConnected() = 0;
    virtual void sendUserInfo(const std::string& name, int avatar) = 0;
    // Round length, round, game, my score, my sets won, the other's score, its sets won.
    virtual void sendGameInfo(const int values[7]) = 0;
    virtual void sendRoundLength(int length, bool final) = 0;
    virtual void readyGoNext() = 0;
    virtual void sendChiffresData(int hundreds, int tens, int units, const int numbers[6]) = 0;
    virtual void sendChiffresBestResult(int value, const std::string& calculation) = 0;
    virtual void sendChiffresUserResult(int value) = 0;
    virtual void sendLetter(const std::string& letter, int kind) = 0;
    virtual void sendLongestWord(const std::string& word) = 0;
    virtual void sendUserWord(const std::string& word, bool valid) = 0;
    // Before a match: whether this game's player wants to play with the partner found.
    virtual void sendAnswer(bool) {}
    // A host with two transports (bridge/PeerLink.h): the one the next
    // connectToDevice uses, and a search for a partner through the duo server.
    // A host with at most one keeps these doing nothing.
    virtual void useDuoTransport(Transport) {}
    virtual void connectToRoom(const RoomRequest&) {}

    // ---- sharing a text (an invitation) ----
    // Whether the platform has a share sheet of its own (a phone's browser), and
    // the sheet opened with a title, a text and an address.
    virtual bool canShareSheet() { return false; }
    virtual void shareSheet(const std::string& title, const std::string& text, const std::string& url) {}

    // ---- once per frame, on the main thread ----
    // Where a host finishes what it started (an opener's answer, the link's
    // messages). `dt` is the frame's time in seconds.
    virtual void serviceFrame(float dt) = 0;
};

// No host: every call is skipped; getBLUDiff answers 0, achievements are not
// available, mail counts as possible (the phone's host always has a composer)
// and there is no link. Hosts derive from it to take only the services they have.
class SkippingHost : public Host {
  public:
    void initWithKey(const std::string&, bool) override {}
    void stageStarted(const std::string&) override {}
    void askBLUDiff(const std::string&) override {}
    int getBLUDiff() override { return 0; }
    void stageEnded(int, int, int) override {}

    bool flurryLogEvent(const std::string&) override { return false; }
    bool xitiLogEvent(const std::string&) override { return false; }
    void callMediaURL(const std::string&) override {}

    void initAchievement() override {}
    void openAchievement() override {}
    void submitAchievement(const std::string&) override {}
    bool achievementsAvailable() override { return false; }
    void endAchievements() override {}

    void openURL(const std::string&) override {}
    void openEmail(const std::string&, const std::string&, const std::string&) override {}
    bool canSendEmail() override { return true; }
    void noEmailNSAlert(const std::string&, const std::string&, const std::string&) override {}
    void endShare() override {}

    void initNewSession() override {}
    void connectToDevice() override {}
    void disconnectDevice() override {}
    void endSession() override {}
    bool isConnected() override { return false; }
    void sendUserInfo(const std::string&, int) override {}
    void sendGameInfo(const int[7]) override {}
    void sendRoundLength(int, bool) override {}
    void readyGoNext() override {}
    void sendChiffresData(int, int, int, const int[6]) override {}
    void sendChiffresBestResult(int, const std::string&) override {}
    void sendChiffresUserResult(int) override {}
    void sendLetter(const std::string&, int) override {}
    void sendLongestWord(const std::string&) override {}
    void sendUserWord(const std::string&, bool) override {}

    void serviceFrame(float) override {}
};

// The host the bridge classes forward to.
Host& host();
// Installs a host (nullptr: back to the SkippingHost) and answers the one it
// replaces (nullptr when that was the SkippingHost). The caller keeps
// ownership and uninstalls it before deleting it.
Host* installHost(Host* host);
// True while the host is the SkippingHost (a JVM's loading installs the JNI host only then).
bool noHostInstalled();

}  // namespace bridge
