// The connected duo's screens over a transport that does what the test says:
// the match-mode select offers the connected duo where there is a link, the
// pairing screen says how the search went, and every screen of a connected
// match notices a lost partner, says so and leads back to the duo setup with
// the match kept.
#include <functional>

#include "ScreenFixture.h"
#include "bridge/MultipeerConnectivityInterface.h"
#include "bridge/PeerLink.h"
#include "bridge/PeerLinkService.h"
#include "core/AppDelegate.h"
#include "duo/DuoConnectScene.h"
#include "duo/DuoScene.h"
#include "duo/DuoSelectScene.h"
#include "engine/Label.h"
#include "letters/LettresScene.h"
#include "match/FeedBackScene.h"
#include "match/GameHandlerScene.h"
#include "numbers/ChiffresScene.h"

namespace {

using bridge::LinkState;

// A transport whose state the test sets; what the game sends is kept.
class StandInLink : public bridge::PeerLink {
  public:
    // A search jumps straight to the chosen outcome. By default that is Searching, where the link
    // stays until the test sets another state, so the test decides when and how the search ends.
    void startSearch(const std::string&) override { state_ = searchOutcome; }
    // Apart from set(), this is what brings the link back to Idle, so an Idle state that the test
    // did not set shows that the game closed the link.
    void disconnect() override { state_ = LinkState::Idle; }
    // No message is ever handed to the game, so the peer stays silent in these tests; what it
    // would have sent is written into the bridge directly.
    void service(const std::function<bool(const duowire::Message&)>&) override {}
    void send(const duowire::Message& m) override { sent.push_back(m); }
    LinkState state() const override { return state_; }
    bool isHost() const override { return host; }
    // The name exists just while the link is connected, so a screen that shows Bob must have read
    // it after the connection.
    std::string partnerName() const override { return state_ == LinkState::Connected ? "Bob" : ""; }

    void set(LinkState s) { state_ = s; }
    LinkState searchOutcome = LinkState::Searching;
    bool host = true;
    std::vector<duowire::Message> sent;

  private:
    LinkState state_ = LinkState::Idle;
};

class PartnerLostTest : public screentest::ScreenTest {
  protected:
    // The link is put into the host before the host is installed, so the game does not meet this
    // host without a transport. The host it replaces is kept for TearDown.
    void SetUp() override {
        ScreenTest::SetUp();
        host.peerLink().setLink(&link);
        previousHost = bridge::installHost(&host);
        AppDelegate::scheduleHostFrames();  // as the start does
    }
    void TearDown() override {
        // The former host goes back in before the link is taken out of this one. The link and the
        // host are members of the fixture and end with it, so nothing may go on pointing at them.
        bridge::installHost(previousHost);
        host.peerLink().setLink(nullptr);
        // The connectivity object is shared by the whole process, so what a test left in it would
        // otherwise reach the next one.
        bridge()->clearRecord();
        bridge()->isHost = false;
        ScreenTest::TearDown();
    }
    static MultipeerConnectivityInterface* bridge() {
        return MultipeerConnectivityInterface::sharedMultipeerConnectivity();
    }
    // Linked with Bob, as after the pairing.
    void linked() {
        link.set(LinkState::Connected);
        // One frame lets the scheduled host work pass the new link state on before a screen is
        // opened.
        engine::Driver::frames(1);
    }
    // A connected match of four games in progress, one game played.
    void connectedMatch() {
        store()->setBoolForKey("currentDuoNewGame_p1", false);
        store()->setBoolForKey("currentDuoGameConnected_p1", true);
        store()->setIntegerForKey("currentDuoRoundLength_p1", 4);
        store()->setIntegerForKey("currentDuoGame_p1", 1);
        store()->setIntegerForKey("currentDuoMyScore_p1", 6);
        store()->setStringForKey("guestName_p1", "Bob");
        store()->setIntegerForKey("guestAvatar_p1", 5);
        store()->flush();
        context()->setGameMode(2);
    }
    // The values are joined into one string, so a single comparison before and after the loss
    // covers new game, connection, length, game and both scores.
    std::string storedMatch() {
        std::string s;
        for (const char* key : {"currentDuoNewGame_p1", "currentDuoGameConnected_p1", "currentDuoRoundLength_p1",
                                "currentDuoGame_p1", "currentDuoMyScore_p1", "currentDuoP2Score_p1"})
            s += std::to_string(store()->getIntegerForKey(key)) + ",";
        return s;
    }

    StandInLink link;
    bridge::WithPeerLink<bridge::SkippingHost> host;
    bridge::Host* previousHost = nullptr;
};

TEST_F(PartnerLostTest, TheMatchModeSelectOffersTheConnectedDuoForANewMatch) {
    showScene(DuoSelectScene::scene());
    ASSERT_TRUE(offered("GFX/COMMON/bt_duo_connect"));
    EXPECT_TRUE(screenshot("duo/select-connected.png"));
    tapButton("GFX/COMMON/bt_duo_connect");
    EXPECT_EQ(shown<DuoSelectScene>()->getSelectedMode(), 3);
    EXPECT_FALSE(enabled(button("GFX/COMMON/bt_duo_connect")));
    EXPECT_TRUE(offered("GFX/COMMON/bt_duo_solo"));
    EXPECT_TRUE(offered("GFX/COMMON/bt_duo_samedevice"));
    // Choosing another mode frees the connect button again; it is then chosen a second time so
    // that validate acts on it.
    tapButton("GFX/COMMON/bt_duo_samedevice");
    EXPECT_TRUE(offered("GFX/COMMON/bt_duo_connect"));
    tapButton("GFX/COMMON/bt_duo_connect");
    // With the tutorial marked as seen, validate goes straight to the pairing screen instead of
    // the tutorial pages.
    store()->setBoolForKey("firstPlayDuoSeen_p1", true);
    tapButton("GFX/COMMON/bt_valider");
    EXPECT_EQ(runningScreen(), "DuoConnectScene");

    // A match in progress is continued through its own button, connected or not.
    connectedMatch();
    showScene(DuoSelectScene::scene());
    EXPECT_EQ(button("GFX/COMMON/bt_duo_connect"), nullptr);
    EXPECT_TRUE(offered("GFX/COMMON/bt_duo_encours"));
}

TEST_F(PartnerLostTest, ThePairingScreenSaysHowTheSearchWent) {
    struct Case {
        const char* name;
        LinkState outcome;
        const char* key;
    };
    const Case cases[] = {
        {"nobody answered", LinkState::NoPartner, "DuoConnectNoPartner"},
        {"the partner plays with someone else", LinkState::Refused, "DuoConnectRefused"},
        {"the partner spoke another version", LinkState::Lost, "DuoConnectLost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from an idle link, so the result of the row before cannot be taken for
        // that of the new search.
        link.set(LinkState::Idle);
        showScene(DuoConnectScene::scene());
        engine::Driver::tap(908, 52);
        const engine::Label* status = shown<DuoConnectScene>()->getStatusLabel();
        EXPECT_EQ(status->getString(), gLocalizedString("DuoConnectSearching"));
        EXPECT_TRUE(status->fitsBox());
        // The outcome is set after the searching text has been checked; the wait that follows
        // gives the poll time to notice it.
        link.set(c.outcome);
        engine::Driver::wait(0.2f);
        EXPECT_EQ(status->getString(), gLocalizedString(c.key));
        EXPECT_TRUE(status->fitsBox());
        EXPECT_TRUE(offered("GFX/COMMON/bt_play"));
    }

    // Found: the partner is named, and this device says who plays here.
    link.set(LinkState::Idle);
    showScene(DuoConnectScene::scene());
    engine::Driver::tap(908, 52);
    link.set(LinkState::Connected);
    engine::Driver::wait(0.2f);
    const engine::Label* status = shown<DuoConnectScene>()->getStatusLabel();
    EXPECT_NE(status->getString().find("Partenaire trouvé\u00a0: Bob"), std::string::npos) << status->getString();
    EXPECT_TRUE(screenshot("duo/connect-found.png"));
    ASSERT_FALSE(link.sent.empty());
    // The last message sent carries the name and avatar of this device's player, as a new match
    // calls for, not the state of a match.
    EXPECT_EQ(link.sent.back(), duowire::userInfo("Léa", 3));
    // The test link reports itself as host by default, and the flag for who starts is stored as
    // true.
    EXPECT_TRUE(store()->getBoolForKey("startsInDuoConnect_p1"));

    // Then gone before it answered.
    link.set(LinkState::Lost);
    engine::Driver::wait(0.2f);
    EXPECT_EQ(status->getString(), gLocalizedString("DuoConnectLost"));

    // Leaving during a search ends it: nobody would answer a partner found later.
    link.set(LinkState::Idle);
    showScene(DuoConnectScene::scene());
    engine::Driver::tap(908, 52);
    engine::Driver::frames(1);
    // The search must really be running here, or the Idle state after the back key would prove
    // nothing.
    ASSERT_EQ(link.state(), LinkState::Searching);
    engine::Driver::back();
    EXPECT_EQ(link.state(), LinkState::Idle);
}

TEST_F(PartnerLostTest, EveryScreenOfAConnectedMatchShowsTheLossAndLeadsBackToTheDuoSetup) {
    // Each row opens one screen through a function that runs inside the loop, once the match is
    // stored and the link is up. An empty match is paired with a way back to the mode select, a
    // match in progress with a way back to the setup.
    struct Case {
        const char* name;
        bool matchInProgress;
        std::function<void()> open;
        const char* screen;
        const char* backTo;
    };
    const Case cases[] = {
        {"the setup of a new match", false,
         [this] {
             // The peer's name and avatar are written into the bridge as if its answer had come
             // in, since the link delivers no messages.
             bridge()->peerName = "Bob";
             bridge()->peerAvatar = 5;
             showScene(DuoScene::scene());
         },
         "DuoScene", "DuoSelectScene"},
        {"the standings", true, [this] { showScene(GameHandlerScene::scene()); },
         "GameHandlerScene", "DuoScene"},
        {"the wait before a game", true,
         [this] {
             // The wait is not a scene of its own: tapping play on the standings starts it, and
             // the running scene stays GameHandlerScene.
             showScene(GameHandlerScene::scene());
             engine::Driver::tap(908, 52);
             engine::Driver::frames(1);
         },
         "GameHandlerScene", "DuoScene"},
        {"a numbers round", true,
         [this] {
             context()->setPlayMode(6);
             // The six numbers and the first digit are placed in the bridge before the scene
             // opens, since no peer will send them, and the wait lets the round get under way.
             const int numbers[6] = {1, 2, 3, 25, 50, 100};
             for (int i = 0; i < 6; ++i) bridge()->numbers[i] = numbers[i];
             bridge()->digits[0] = 4;
             showScene(ChiffresScene::scene());
             engine::Driver::wait(7);
         },
         "ChiffresScene", "DuoScene"},
        {"a letters round, the partner choosing", true,
         [this] {
             context()->setPlayMode(7);
             // With this flag false the partner starts, so this device is waiting for a choice
             // when the link is lost.
             store()->setBoolForKey("startsInDuoConnect_p1", false);
             showScene(LettresScene::scene());
             engine::Driver::wait(2);
         },
         "LettresScene", "DuoScene"},
        {"the feedback of a round", true,
         [this] {
             Singleton* g = context();
             // The feedback screen reads the result of a round from the shared context, so the
             // values of a finished numbers round are filled in by hand: a target of 503, a best
             // of 503 and 500 for this player.
             g->setPlayMode(6);
             g->setPlayWantedCHValue(503);
             g->setPlayBestCHValue(503);
             g->setPlayP1CHValue(500);
             g->setPlayP2CHValue(0);
             g->setPlayP1Result(2);
             g->setPlayP2Result(4);
             showScene(FeedBackScene::scene());
             engine::Driver::wait(3);
         },
         "FeedBackScene", "DuoScene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.matchInProgress) {
            connectedMatch();
        } else {
            // The profile is set up afresh, so the new match does not depend on keys that another
            // row has stored.
            context()->initUserProfile(1);
            makeProfile(1, "Léa", 3);
            context()->setGameMode(2);
        }
        linked();
        c.open();
        ASSERT_EQ(runningScreen(), c.screen);
        // The match is recorded after the screen has opened, so what opening it may store is not
        // mistaken for an effect of the loss.
        const std::string before = storedMatch();
        // The message must be absent while the link is up, or finding it later would not show that
        // the loss caused it.
        EXPECT_EQ(engine::Driver::findLabelContaining("connexion avec votre partenaire"), nullptr);

        link.set(LinkState::Lost);
        engine::Driver::wait(0.5f);
        engine::Node* text = engine::Driver::findLabelContaining("connexion avec votre partenaire est perdue");
        ASSERT_TRUE(onScreen(text));
        EXPECT_TRUE(static_cast<engine::Label*>(text)->fitsBox());
        // The line about the kept match must appear exactly when there is one; in the setup of a
        // new match there is nothing to keep.
        EXPECT_EQ(onScreen(engine::Driver::findLabelContaining("Le match est gardé")), c.matchInProgress);
        // Nothing of the screen below takes a tap any more; the time stands still.
        EXPECT_FALSE(offered("GFX/COMMON/bt_menu"));
        // This wait is long enough to show a screen that still moves on by itself: neither the
        // scene nor the message may change.
        engine::Driver::wait(8);
        EXPECT_EQ(runningScreen(), c.screen);
        EXPECT_TRUE(onScreen(text));
        if (std::string(c.screen) == "ChiffresScene") EXPECT_TRUE(screenshot("duo/partner-lost.png"));

        // The same spot held the play button of the screen below; now the tap answers the message
        // and leads back.
        engine::Driver::tap(908, 52);
        engine::Driver::frames(1);
        EXPECT_EQ(runningScreen(), c.backTo);
        // Leaving also closes the lost link, so a later search starts from Idle.
        EXPECT_EQ(link.state(), LinkState::Idle);
        // The stored match is the same as before the loss, so it can be continued after a new
        // pairing.
        EXPECT_EQ(storedMatch(), before);
    }
}

}  // namespace
