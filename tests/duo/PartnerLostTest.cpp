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
#include "duo/DuoRules.h"
#include "duo/DuoScene.h"
#include "duo/DuoSelectScene.h"
#include "engine/Label.h"
#include "letters/LettresScene.h"
#include "match/FeedBackScene.h"
#include "match/FeedbackRules.h"
#include "match/GameHandlerScene.h"
#include "numbers/ChiffresScene.h"

namespace {

using bridge::LinkState;

// A transport whose state the test sets; what the game sends is kept.
class StandInLink : public bridge::PeerLink {
  public:
    void startSearch(const std::string&) override { state_ = searchOutcome; }
    void disconnect() override { state_ = LinkState::Idle; }
    void service(const std::function<bool(const duowire::Message&)>& deliver) override {
        std::vector<duowire::Message> now;
        now.swap(incoming);
        for (const duowire::Message& m : now) deliver(m);
    }
    void send(const duowire::Message& m) override { sent.push_back(m); }
    LinkState state() const override { return state_; }
    bool isHost() const override { return host; }
    std::string partnerName() const override { return state_ == LinkState::Connected ? "Bob" : ""; }
    double partnerAwaySeconds() const override { return awaySeconds; }

    void set(LinkState s) { state_ = s; }
    LinkState searchOutcome = LinkState::Searching;
    bool host = true;
    double awaySeconds = -1;  // through the duo server: the partner away, with the time it has left
    std::vector<duowire::Message> sent;
    std::vector<duowire::Message> incoming;  // what the partner sends, delivered at the next frame

  private:
    LinkState state_ = LinkState::Idle;
};

class PartnerLostTest : public screentest::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        host.peerLink().setLink(&link);
        previousHost = bridge::installHost(&host);
        AppDelegate::scheduleHostFrames();  // as the start does
    }
    void TearDown() override {
        bridge::installHost(previousHost);
        host.peerLink().setLink(nullptr);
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
    std::string storedMatch() {
        std::string s;
        for (const char* key :
             {"currentDuoNewGame_p1", "currentDuoGameConnected_p1", "currentDuoRoundLength_p1",
              "currentDuoGame_p1", "currentDuoMyScore_p1", "currentDuoP2Score_p1"})
            s += std::to_string(store()->getIntegerForKey(key)) + ",";
        return s;
    }

    // Linked with Bob for a match in progress, or for a new one.
    void linkedFor(bool matchInProgress) {
        if (matchInProgress) {
            connectedMatch();
        } else {
            context()->initUserProfile(1);
            makeProfile(1, "Léa", 3);
            context()->setGameMode(2);
        }
        linked();
    }

    // The pairing screen: Jouer, a partner found, who says yes, and this player's yes.
    void pairWithBob() {
        link.set(LinkState::Idle);
        link.sent.clear();
        showScene(DuoConnectScene::scene());
        engine::Driver::tap(908, 52);
        link.set(LinkState::Connected);
        engine::Driver::wait(0.2f);
        link.incoming.push_back(duowire::answer(true));
        tapButton("GFX/COMMON/bt_oui");
        engine::Driver::wait(0.2f);
    }

    // The screens of a connected match as the game opens them.
    void openNumbersRound() {
        context()->setPlayMode(6);
        const int numbers[6] = {1, 2, 3, 25, 50, 100};
        for (int i = 0; i < 6; ++i) bridge()->numbers[i] = numbers[i];
        bridge()->digits[0] = 4;
        showScene(ChiffresScene::scene());
        engine::Driver::wait(7);
    }
    void openLettersRound() {
        context()->setPlayMode(7);
        store()->setBoolForKey("startsInDuoConnect_p1", false);
        showScene(LettresScene::scene());
        engine::Driver::wait(2);
    }
    void openFeedback() {
        Singleton* g = context();
        g->setPlayMode(6);
        g->setPlayWantedCHValue(503);
        g->setPlayBestCHValue(503);
        g->setPlayP1CHValue(500);
        g->setPlayP2CHValue(0);
        g->setPlayP1Result(2);
        g->setPlayP2Result(4);
        showScene(FeedBackScene::scene());
        engine::Driver::wait(3);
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
        {"too many wrong codes from here", LinkState::TooManyAttempts, "DuoConnectTooManyAttempts"},
        {"a duo server of a later version", LinkState::Outdated, "DuoConnectOutdated"},
        {"a duo server of an earlier version", LinkState::ServerOutdated, "DuoConnectServerOutdated"},
        {"a duo server whose certificate is refused", LinkState::Untrusted, "DuoConnectUntrusted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        link.set(LinkState::Idle);
        showScene(DuoConnectScene::scene());
        engine::Driver::tap(908, 52);
        const engine::Label* status = shown<DuoConnectScene>()->getStatusLabel();
        EXPECT_EQ(status->getString(), gLocalizedString("DuoConnectSearching"));
        EXPECT_TRUE(status->fitsBox());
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
    ASSERT_TRUE(offered("GFX/COMMON/bt_oui"));
    tapButton("GFX/COMMON/bt_oui");
    link.incoming.push_back(duowire::answer(true));
    engine::Driver::wait(0.2f);
    EXPECT_NE(status->getString().find("Partenaire trouvé\u00a0: Bob"), std::string::npos)
        << status->getString();
    EXPECT_TRUE(screenshot("duo/connect-found.png"));
    ASSERT_FALSE(link.sent.empty());
    EXPECT_EQ(link.sent.back(), duowire::userInfo("Léa", 3));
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
    ASSERT_EQ(link.state(), LinkState::Searching);
    engine::Driver::back();
    EXPECT_EQ(link.state(), LinkState::Idle);
}

TEST_F(PartnerLostTest, BothPlayersConfirmThePartnerFoundBeforeAnythingOfTheMatchIsSaid) {
    using duowire::answer;
    struct Case {
        const char* name;
        bool partnerFirst;                 // the partner's answer comes before this player's
        bool partnerSays;                  // the partner's answer
        std::function<void()> thisPlayer;  // this player's answer (nothing: none)
        bool matchStarts;
        const char* status;                  // the status after both answers ("": the search again)
        std::vector<duowire::Message> sent;  // what this game told the partner
    };
    auto yes = [] { tapButton("GFX/COMMON/bt_oui"); };
    auto no = [] { tapButton("GFX/COMMON/bt_non"); };
    auto backKey = [] {
        engine::Driver::back();
        engine::Driver::frames(1);
    };
    const Case cases[] = {
        {"both say yes, this player first",
         false,
         true,
         yes,
         true,
         "DuoConnectTryingToConnect",
         {answer(true), duowire::userInfo("Léa", 3)}},
        {"both say yes, the partner first",
         true,
         true,
         yes,
         true,
         "DuoConnectTryingToConnect",
         {answer(true), duowire::userInfo("Léa", 3)}},
        {"this player says no", true, true, no, false, "", {answer(false)}},
        {"the back key on the question says no", false, true, backKey, false, "", {answer(false)}},
        {"the partner says no to this player's yes",
         false,
         false,
         yes,
         false,
         "DuoConnectDeclined",
         {answer(true)}},
        {"the partner says no while this player is asked",
         true,
         false,
         nullptr,
         false,
         "DuoConnectDeclined",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        context()->initUserProfile(1);
        makeProfile(1, "Léa", 3);
        context()->setGameMode(2);
        store()->setBoolForKey("currentDuoNewGame_p1", true);
        store()->setBoolForKey("startsInDuoConnect_p1", false);
        store()->flush();
        link.set(LinkState::Idle);
        link.sent.clear();
        showScene(DuoConnectScene::scene());
        engine::Driver::tap(908, 52);
        link.set(LinkState::Connected);
        engine::Driver::wait(0.2f);
        DuoConnectScene* screen = shown<DuoConnectScene>();
        ASSERT_TRUE(screen->isAsking());
        EXPECT_EQ(screen->getQuestionLabel()->getString(),
                  feedback::formatText(gLocalizedString("DuoConnectAskPartner"), {"Bob"}));
        EXPECT_TRUE(screen->getQuestionLabel()->fitsBox());
        EXPECT_TRUE(offered("GFX/COMMON/bt_oui"));
        EXPECT_TRUE(offered("GFX/COMMON/bt_non"));
        EXPECT_FALSE(offered("GFX/COMMON/bt_retour"));  // under the question
        if (c.partnerFirst) {
            link.incoming.push_back(answer(c.partnerSays));
            engine::Driver::wait(0.2f);
        }
        if (c.thisPlayer && screen->isAsking()) c.thisPlayer();
        if (!c.partnerFirst) {
            // Nothing of the match before the partner's answer.
            EXPECT_FALSE(store()->getBoolForKey("startsInDuoConnect_p1"));
            link.incoming.push_back(answer(c.partnerSays));
        }
        engine::Driver::wait(0.2f);
        EXPECT_FALSE(screen->isAsking());
        EXPECT_EQ(link.sent, c.sent);
        EXPECT_EQ(store()->getBoolForKey("startsInDuoConnect_p1"), c.matchStarts);
        const engine::Label* status = screen->getStatusLabel();
        if (std::string(c.status) == "DuoConnectDeclined") {
            EXPECT_EQ(status->getString(),
                      feedback::formatText(gLocalizedString("DuoConnectDeclined"), {"Bob"}));
            EXPECT_TRUE(status->fitsBox());
            EXPECT_EQ(link.state(), LinkState::Idle);
            EXPECT_TRUE(offered("GFX/COMMON/bt_play"));
            EXPECT_TRUE(offered("GFX/COMMON/bt_retour"));
        } else if (c.matchStarts) {
            EXPECT_EQ(status->getString(),
                      feedback::formatText(gLocalizedString("DuoConnectFound"), {"Bob"}));
        } else {
            // Back to looking for another partner.
            EXPECT_EQ(link.state(), LinkState::Searching);
            EXPECT_EQ(status->getString(), gLocalizedString("DuoConnectSearching"));
            EXPECT_TRUE(screen->isPolling());
        }
    }
}

// Two games apart at the end of a match: this one ended it (the last game counted, its standings
// shown), the partner was stopped before it counted the last game and comes back to go on with it.
TEST_F(PartnerLostTest, APartnerStoppedBeforeTheLastGameIsBroughtForwardFromTheMatchEndedHere) {
    // Léa won the second set of four games, 30 to 12, with ten points in its last game.
    const duo::MatchState ended = {4, 1, 4, 30, 1, 12, 0};
    struct Case {
        const char* name;
        duo::MatchState partnerSends;  // where Bob's match stands, his own player first
        bool broughtForward;
    };
    const Case cases[] = {
        {"the last game not counted there", {4, 1, 3, 12, 0, 20, 1}, true},
        {"the last game counted there, its standings not shown", {4, 1, 4, 12, 0, 30, 1}, true},
        {"two games behind: another match", {4, 1, 2, 12, 0, 10, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        context()->initUserProfile(1);
        makeProfile(1, "Léa", 3);
        context()->setGameMode(2);
        store()->setStringForKey("finishedDuoMatch_p1", duo::matchText(ended));
        store()->flush();
        pairWithBob();
        const auto& p = c.partnerSends;
        link.incoming.push_back(duowire::gameInfo({p[0], p[1], p[2], p[3], p[4], p[5], p[6]}));
        engine::Driver::wait(0.2f);
        DuoConnectScene* screen = shown<DuoConnectScene>();
        ASSERT_NE(screen, nullptr);
        const engine::Label* status = screen->getStatusLabel();
        std::vector<duowire::Message> sent = {duowire::answer(true), duowire::userInfo("Léa", 3)};
        if (c.broughtForward) {
            sent.push_back(duowire::gameInfo(ended));
            EXPECT_EQ(status->getString(),
                      feedback::formatText(gLocalizedString("DuoConnectPartnerCaughtUp"), {"Bob"}));
            EXPECT_TRUE(status->fitsBox());
        } else {
            EXPECT_EQ(status->getString(), gLocalizedString("DuoConnectBadNew"));
        }
        EXPECT_EQ(link.state(), LinkState::Idle);  // left: a new match afterwards, or the same choice
        EXPECT_FALSE(screen->isPolling());
        EXPECT_EQ(link.sent, sent);
        EXPECT_TRUE(offered("GFX/COMMON/bt_retour"));
        EXPECT_TRUE(store()->getBoolForKey("currentDuoNewGame_p1"));
    }

    // Bob's side, stopped in the last game: it goes on from its own count of that game when Léa's
    // ended match counts it alike, and shows the end with Léa gone; her numbers are never taken
    // in place of a count of its own that differs, or that it never made.
    const duo::MatchState before = {4, 1, 3, 12, 0, 20, 1};
    struct BobCase {
        const char* name;
        duo::MatchState counted;  // Bob's match as stored
        bool inFlight;            // with `before` as the match when the last game began
        bool goesOn;
    };
    const BobCase bobCases[] = {
        {"the last game counted alike, not yet checked", {4, 1, 4, 12, 0, 30, 1}, true, true},
        {"the last game counted otherwise", {4, 1, 4, 19, 0, 20, 1}, true, false},
        {"the last game never counted here", before, false, false},
    };
    const char* keys[] = {"currentDuoRoundLength_p1", "currentDuoRound_p1",      "currentDuoGame_p1",
                          "currentDuoMyScore_p1",     "currentDuoMyRoundWon_p1", "currentDuoP2Score_p1",
                          "currentDuoP2RoundWon_p1"};
    for (const BobCase& c : bobCases) {
        SCOPED_TRACE(c.name);
        context()->initUserProfile(1);
        makeProfile(1, "Bob", 5);
        connectedMatch();
        for (size_t i = 0; i < c.counted.size(); ++i) store()->setIntegerForKey(keys[i], c.counted[i]);
        store()->setStringForKey("currentDuoGameInFlight_p1", c.inFlight ? duo::matchText(before) : "");
        store()->setStringForKey("guestName_p1", "Léa");
        store()->flush();
        pairWithBob();
        // What Bob offers is the match as last agreed: without its unchecked count.
        EXPECT_EQ(link.sent,
                  (std::vector<duowire::Message>{duowire::answer(true), duowire::gameInfo(before)}));
        // Léa's game sets up a new match: who she is comes first, and this continue waits for her answer.
        link.incoming.push_back(duowire::userInfo("Léa", 3));
        engine::Driver::wait(0.5f);
        ASSERT_NE(shown<DuoConnectScene>(), nullptr);
        EXPECT_TRUE(shown<DuoConnectScene>()->isPolling());
        link.incoming.push_back(duowire::gameInfo(ended));
        engine::Driver::wait(1);
        if (!c.goesOn) {
            ASSERT_NE(shown<DuoConnectScene>(), nullptr);
            EXPECT_EQ(shown<DuoConnectScene>()->getStatusLabel()->getString(),
                      gLocalizedString("DuoConnectBadContinu"));
            EXPECT_FALSE(store()->getBoolForKey("currentDuoNewGame_p1"));
            for (size_t i = 0; i < c.counted.size(); ++i)
                EXPECT_EQ(store()->getIntegerForKey(keys[i]), c.counted[i]) << keys[i];
            EXPECT_EQ(store()->getIntegerForKey("duo_play_count_p1"), 0);
            continue;
        }
        // The match ends at its standings: Léa ended it and leaves, and this game leaves her too;
        // the standings say the connected match is over, not that it goes on.
        ASSERT_NE(shown<GameHandlerScene>(), nullptr);
        EXPECT_EQ(link.state(), LinkState::Idle);
        auto shownTitles = [](const char* key) {
            return engine::Driver::findAll([key](engine::Node* n) {
                       auto* l = dynamic_cast<engine::Label*>(n);
                       return l && l->getString() == gLocalizedString(key) && engine::Driver::isOnScreen(n);
                   })
                .size();
        };
        EXPECT_EQ(shownTitles("GameHandlerTitleDuoConnectEnded"), 1u);
        EXPECT_EQ(shownTitles("GameHandlerTitleDuoConnect"), 0u);
        EXPECT_TRUE(store()->getBoolForKey("currentDuoNewGame_p1"));
        EXPECT_EQ(store()->getIntegerForKey("duo_play_count_p1"), 1);
        EXPECT_EQ(store()->getIntegerForKey("duo_win_count_p1"), 0);  // Léa won it
        EXPECT_EQ(store()->getStringForKey("finishedDuoMatch_p1"), duo::matchText(duo::mirrored(ended)));
        EXPECT_EQ(store()->getStringForKey("currentDuoGameInFlight_p1"), "");
    }
}

// The standings of a game counted here: this game's count goes to the partner, and the game is
// counted with the partner once the partner's count of it is the same; a count that differs
// stops the match there, with nothing of the game evaluated; an older partner that never sends
// its count is not waited for.
TEST_F(PartnerLostTest, TheStandingsCountTheGameWithThePartnerOnceBothCountsAreTheSame) {
    const duo::MatchState before = {4, 0, 1, 6, 0, 0, 0};
    const duo::MatchState counted = {4, 0, 2, 16, 0, 0, 0};  // ten points to this player
    struct Case {
        const char* name;
        bool partnerSendsCounts;
        std::vector<duowire::Message> partnerSends;  // once the standings wait
        bool evaluated;
        bool inFlightKept;
    };
    const Case cases[] = {
        {"the same count, already there", true, {}, true, false},
        {"the same count, waited for", true, {duowire::gameInfo(duo::mirrored(counted))}, true, false},
        {"another count", true, {duowire::gameInfo({4, 0, 2, 0, 0, 23, 0})}, false, true},
        {"an older partner", false, {}, true, true},
    };
    const char* keys[] = {"currentDuoRoundLength_p1", "currentDuoRound_p1",      "currentDuoGame_p1",
                          "currentDuoMyScore_p1",     "currentDuoMyRoundWon_p1", "currentDuoP2Score_p1",
                          "currentDuoP2RoundWon_p1"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        linkedFor(true);
        for (size_t i = 0; i < counted.size(); ++i) store()->setIntegerForKey(keys[i], counted[i]);
        store()->setStringForKey("currentDuoGameInFlight_p1", duo::matchText(before));
        store()->flush();
        link.sent.clear();
        bridge()->peerSendsCounts = c.partnerSendsCounts;
        // The first case: the partner's count came before the standings.
        const bool already = c.partnerSendsCounts && c.partnerSends.empty();
        if (already) ASSERT_TRUE(bridge()->receive(duowire::gameInfo(duo::mirrored(counted))));
        showScene(GameHandlerScene::scene());
        engine::Driver::wait(0.3f);
        if (!already && c.partnerSendsCounts) {
            // Nothing evaluated while the partner's count is awaited.
            EXPECT_TRUE(onScreen(engine::Driver::findLabelContaining("En attente de Bob")));
            EXPECT_EQ(engine::Driver::findLabelContaining("point"), nullptr);
            for (const duowire::Message& m : c.partnerSends) link.incoming.push_back(m);
            engine::Driver::wait(0.5f);
        }
        ASSERT_EQ(runningScreen(), "GameHandlerScene");
        EXPECT_FALSE(link.sent.empty());
        if (!link.sent.empty()) EXPECT_EQ(link.sent.front(), duowire::gameInfo(counted));
        EXPECT_EQ(onScreen(engine::Driver::findLabelContaining("16 points")), c.evaluated);
        const engine::Node* differs =
            engine::Driver::findLabelContaining("n’a pas compté la partie comme vous");
        EXPECT_EQ(onScreen(const_cast<engine::Node*>(differs)), !c.evaluated);
        if (differs) EXPECT_TRUE(static_cast<const engine::Label*>(differs)->fitsBox());
        if (!c.evaluated) EXPECT_TRUE(screenshot("duo/standings-counts-differ.png"));
        EXPECT_EQ(store()->getStringForKey("currentDuoGameInFlight_p1").empty(), !c.inFlightKept);
        for (size_t i = 0; i < counted.size(); ++i)
            EXPECT_EQ(store()->getIntegerForKey(keys[i]), counted[i]) << keys[i];
        bridge()->clearRecord();
    }
}

TEST_F(PartnerLostTest, EveryScreenOfAConnectedMatchShowsTheLossAndLeadsBackToTheDuoSetup) {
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
             bridge()->peerName = "Bob";
             bridge()->peerAvatar = 5;
             showScene(DuoScene::scene());
         },
         "DuoScene", "DuoSelectScene"},
        {"the standings", true, [this] { showScene(GameHandlerScene::scene()); }, "GameHandlerScene",
         "DuoScene"},
        {"the wait before a game", true,
         [this] {
             showScene(GameHandlerScene::scene());
             engine::Driver::tap(908, 52);
             engine::Driver::frames(1);
         },
         "GameHandlerScene", "DuoScene"},
        {"a numbers round", true, [this] { openNumbersRound(); }, "ChiffresScene", "DuoScene"},
        {"a letters round, the partner choosing", true, [this] { openLettersRound(); }, "LettresScene",
         "DuoScene"},
        {"the feedback of a round", true, [this] { openFeedback(); }, "FeedBackScene", "DuoScene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        linkedFor(c.matchInProgress);
        c.open();
        ASSERT_EQ(runningScreen(), c.screen);
        const std::string before = storedMatch();
        EXPECT_EQ(engine::Driver::findLabelContaining("connexion avec votre partenaire"), nullptr);

        link.set(LinkState::Lost);
        engine::Driver::wait(0.5f);
        engine::Node* text =
            engine::Driver::findLabelContaining("connexion avec votre partenaire est perdue");
        ASSERT_TRUE(onScreen(text));
        EXPECT_TRUE(static_cast<engine::Label*>(text)->fitsBox());
        EXPECT_EQ(onScreen(engine::Driver::findLabelContaining("Le match est conservé")), c.matchInProgress);
        // Nothing of the screen below takes a tap any more; the time stands still.
        EXPECT_FALSE(offered("GFX/COMMON/bt_menu"));
        engine::Driver::wait(8);
        EXPECT_EQ(runningScreen(), c.screen);
        EXPECT_TRUE(onScreen(text));
        if (std::string(c.screen) == "ChiffresScene") {
            EXPECT_TRUE(screenshot("duo/partner-lost.png"));
        }

        engine::Driver::tap(908, 52);
        engine::Driver::frames(1);
        EXPECT_EQ(runningScreen(), c.backTo);
        EXPECT_EQ(link.state(), LinkState::Idle);
        EXPECT_EQ(storedMatch(), before);
    }
}

// Through the duo server the partner may be away a while. It comes back with
// what it said meanwhile, which may change the screen in the same moment:
// the next screen still says it is back.
TEST_F(PartnerLostTest, ThePartnerBackIsSaidEvenWhenItsMessageChangesTheScreenAtOnce) {
    linkedFor(true);
    bridge()->peerName = "Bob";
    bridge()->peerAvatar = 5;
    showScene(GameHandlerScene::scene());
    engine::Driver::tap(908, 52);  // the next game: this game waits for its partner
    engine::Driver::frames(1);
    link.awaySeconds = 95;
    engine::Driver::wait(0.5f);
    auto* away = static_cast<engine::Label*>(engine::Driver::findLabelContaining("En attente de Bob"));
    ASSERT_TRUE(onScreen(away));
    EXPECT_NE(away->getString().find("1:35"), std::string::npos) << away->getString();
    EXPECT_TRUE(away->fitsBox());

    // Back, and ready for the game, in one frame.
    link.awaySeconds = -1;
    link.incoming.push_back(duowire::readyGoNext());
    engine::Driver::wait(0.1f);
    ASSERT_EQ(runningScreen(), "LettresScene");
    auto* back = static_cast<engine::Label*>(engine::Driver::findLabelContaining("Bob est de retour"));
    ASSERT_TRUE(onScreen(back));
    EXPECT_TRUE(back->fitsBox());
    EXPECT_TRUE(screenshot("duo/partner-back.png"));
    EXPECT_FALSE(onScreen(engine::Driver::findLabelContaining("En attente de Bob")));
    // Said a moment, then the round alone.
    engine::Driver::wait(3);
    EXPECT_FALSE(onScreen(engine::Driver::findLabelContaining("est de retour")));
    EXPECT_EQ(runningScreen(), "LettresScene");
}

// Every way out of a connected match, from every screen of it: one that
// leaves the match leaves the partner too (which then shows the loss), one
// that goes on keeps the link, so the two games never wait for each other
// from screens that cannot meet.
TEST_F(PartnerLostTest, EveryWayOutOfAConnectedMatchLeavesThePartnerOrKeepsInStep) {
    auto standings = [this] { showScene(GameHandlerScene::scene()); };
    auto numbersRound = [this] { openNumbersRound(); };
    auto lettersRound = [this] { openLettersRound(); };
    auto feedback = [this] { openFeedback(); };
    auto tap = [this](const char* picture) { return [this, picture] { tapButton(picture); }; };
    auto back = [] {
        engine::Driver::back();
        engine::Driver::frames(1);
    };
    auto then = [](std::function<void()> a, std::function<void()> b) {
        return [a, b] {
            a();
            b();
        };
    };

    struct Case {
        const char* name;
        bool matchInProgress;
        std::function<void()> open;
        std::function<void()> way;
        const char* leadsTo;
        bool keepsPartner;
    };
    const Case cases[] = {
        {"pairing, back", true, [this] { showScene(DuoConnectScene::scene()); }, tap("GFX/COMMON/bt_retour"),
         "DuoScene", false},
        {"pairing, back key", false, [this] { showScene(DuoConnectScene::scene()); }, back, "DuoSelectScene",
         false},
        {"setup, back", false, [this] { showScene(DuoScene::scene()); }, tap("GFX/COMMON/bt_retour"),
         "DuoSelectScene", false},
        {"setup, back key", false, [this] { showScene(DuoScene::scene()); }, back, "DuoSelectScene", false},
        {"setup, menu", false, [this] { showScene(DuoScene::scene()); }, tap("GFX/COMMON/bt_menu"),
         "MainMenuScene", false},
        {"setup, play", false, [this] { showScene(DuoScene::scene()); }, tap("GFX/COMMON/bt_play"),
         "GameHandlerScene", true},
        {"standings, back", true, standings, tap("GFX/COMMON/bt_retour"), "DuoScene", false},
        {"standings, back key", true, standings, back, "DuoScene", false},
        {"standings, menu", true, standings, tap("GFX/COMMON/bt_menu"), "MainMenuScene", false},
        {"standings, the next game", true, standings, tap("GFX/COMMON/bt_lettres"), "GameHandlerScene", true},
        {"the wait before a game, back key", true, then(standings, tap("GFX/COMMON/bt_lettres")), back,
         "DuoScene", false},
        {"numbers round, quit question, yes", true, numbersRound,
         then(tap("GFX/COMMON/bt_abandon"), tap("GFX/COMMON/bt_oui")), "MainMenuScene", false},
        {"numbers round, back key, yes", true, numbersRound, then(back, tap("GFX/COMMON/bt_oui")),
         "MainMenuScene", false},
        {"numbers round, back key, no", true, numbersRound, then(back, tap("GFX/COMMON/bt_non")),
         "ChiffresScene", true},
        {"letters round, back key, yes", true, lettersRound, then(back, tap("GFX/COMMON/bt_oui")),
         "MainMenuScene", false},
        {"feedback, back key", true, feedback, back, "FeedBackScene", true},
        {"feedback, next", true, feedback, tap("GFX/COMMON/bt_suite"), "GameHandlerScene", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        linkedFor(c.matchInProgress);
        bridge()->peerName = "Bob";
        bridge()->peerAvatar = 5;
        c.open();
        c.way();
        engine::Driver::frames(2);
        EXPECT_EQ(runningScreen(), c.leadsTo);
        EXPECT_EQ(link.state() == LinkState::Connected, c.keepsPartner);
        link.set(LinkState::Idle);
    }
}

// The host alone sets the game count: the other device shows it as it comes,
// cannot change it, and a play pressed before the host's waits for it.
TEST_F(PartnerLostTest, TheHostAloneSetsTheGameCount) {
    context()->setGameMode(2);
    link.host = false;
    linked();
    bridge()->peerName = "Ana";
    bridge()->peerAvatar = 5;
    showScene(DuoScene::scene());
    DuoScene* setup = shown<DuoScene>();
    EXPECT_EQ(setup->getRoundLength(), 12);
    EXPECT_TRUE(onScreen(engine::Driver::findLabelContaining("Ana choisit le nombre de parties")));
    // Its count button shows, locked: a tap changes nothing and sends nothing.
    ASSERT_TRUE(onScreen(button("GFX/AIDE/bt_12m")));
    EXPECT_FALSE(enabled(button("GFX/AIDE/bt_12m")));
    tapButton("GFX/AIDE/bt_12m");
    setup->setNormalNBGames();
    EXPECT_EQ(setup->getRoundLength(), 12);
    EXPECT_TRUE(link.sent.empty());

    // The host's choices arrive.
    ASSERT_TRUE(bridge()->receive(duowire::roundLength(8, false)));
    engine::Driver::frames(2);
    EXPECT_EQ(setup->getRoundLength(), 8);
    EXPECT_TRUE(onScreen(button("GFX/AIDE/bt_8m")));
    ASSERT_TRUE(bridge()->receive(duowire::roundLength(4, false)));
    engine::Driver::frames(2);
    EXPECT_EQ(setup->getRoundLength(), 4);

    // Play before the host's: it waits, says for whom, and starts with the host's final count.
    tapButton("GFX/COMMON/bt_play");
    EXPECT_EQ(runningScreen(), "DuoScene");
    EXPECT_TRUE(setup->isWaitingForHost());
    EXPECT_TRUE(onScreen(engine::Driver::findLabelContaining("En attente d’Ana")));
    EXPECT_TRUE(screenshot("duo/setup-guest-waits-for-host.png"));
    ASSERT_TRUE(bridge()->receive(duowire::roundLength(8, true)));
    engine::Driver::frames(2);
    EXPECT_EQ(runningScreen(), "GameHandlerScene");
    EXPECT_EQ(store()->getIntegerForKey("currentDuoRoundLength_p1"), 8);
    EXPECT_TRUE(store()->getBoolForKey("currentDuoGameConnected_p1"));
    for (const duowire::Message& m : link.sent) EXPECT_NE(m.type, duowire::Type::RoundLength);

    // On the host the count is its own, sent at each press and once more, final, at play;
    // a count sent by the other device is out of turn.
    link.sent.clear();
    link.host = true;
    link.set(LinkState::Idle);
    engine::Driver::frames(1);
    context()->initUserProfile(1);
    makeProfile(1, "Léa", 3);
    linked();
    bridge()->peerName = "Bob";
    bridge()->peerAvatar = 5;
    showScene(DuoScene::scene());
    tapButton("GFX/AIDE/bt_12m");
    tapButton("GFX/AIDE/bt_8m");
    tapButton("GFX/COMMON/bt_play");
    EXPECT_EQ(runningScreen(), "GameHandlerScene");
    EXPECT_EQ(store()->getIntegerForKey("currentDuoRoundLength_p1"), 4);
    std::vector<duowire::Message> counts;
    for (const duowire::Message& m : link.sent)
        if (m.type == duowire::Type::RoundLength) counts.push_back(m);
    EXPECT_EQ(counts,
              (std::vector<duowire::Message>{duowire::roundLength(12, false), duowire::roundLength(8, false),
                                             duowire::roundLength(4, false), duowire::roundLength(4, true)}));
    EXPECT_FALSE(bridge()->receive(duowire::roundLength(12, true)));
}

}  // namespace
