// The daily challenge with a ranking server: a real zorm-server started on
// loopback, the game's own HTTP client and link, and the day of the real
// clock (the server's). The result is posted once played, waits while the
// server cannot be reached and goes when it can, and a forged one is refused
// and dropped; the ranking panel shows the player's place among the others.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <thread>

#include "../server/ServerProcess.h"
#include "../startup/ScreenName.h"
#include "DailyWalkFixture.h"
#include "bridge/DailyLink.h"
#include "core/AppDelegate.h"
#include "core/WordDictionary.h"
#include "daily/DailyVerifier.h"
#include "engine/Random.h"
#include "internet/BeastHttp.h"
#include "profiles/SelectProfileRules.h"
#include "profiles/SelectProfileScene.h"

namespace {

using servertest::ServerProcess;

std::time_t gNow = 0;

// A loopback port free now (the server is started on it later).
unsigned short freePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t size = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
    close(s);
    return ntohs(a.sin_port);
}

duoserver::Address loopback(unsigned short port) {
    return duoserver::Address{false, "127.0.0.1", port, "/duo"};
}

class DailyServerWalk : public dailytest::DailyWalkTest {
  protected:
    void SetUp() override {
        DailyWalkTest::SetUp();
        gNow = std::time(nullptr);
        engine::Random::setTimeSource([] { return gNow; });
        today_ = daily::parisDay(gNow);
        facts_ = daily::DayFacts::forDay(today_, context()->getWordDictionary());
        ASSERT_FALSE(facts_.longestWords.empty());
        AppDelegate::scheduleHostFrames();  // the game services its links once a frame
    }
    void TearDown() override {
        bridge::DailyLink::install(nullptr);
        link_.reset();
        DailyWalkTest::TearDown();
    }

    // The game's link to the server on `port`, quick to try again.
    void connect(unsigned short port) {
        link_ = std::make_unique<bridge::DailyLink>(http_, loopback(port),
                                                    bridge::DailyLink::Options{0.2, 0.2, 0.5});
        bridge::DailyLink::install(link_.get());
    }

    // Runs the game until `done` holds, for at most `seconds` of the wall clock.
    bool runUntil(const std::function<bool()>& done, double seconds = 15) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            fastWait(0.1f);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    bool runUntilShown(const std::string& text) {
        return runUntil([&] { return shows(text); });
    }

    bool nothingPending() { return days().pending(1).empty(); }

    // An honest play of the day: the first two plates added, one of the longest words.
    void playHonestly() {
        const int a = facts_.draw.plates[0], b = facts_.draw.plates[1];
        playRounds({std::to_string(a) + "+" + std::to_string(b)}, word());
    }
    std::string word() const { return WordDictionary::convertWord(facts_.longestWords[0]); }

    // Another player's honest result, posted the way the game posts it: the
    // longest word, and the first two plates added when `counts`.
    int postOther(unsigned short port, const std::string& name, int tenths, bool counts = false) {
        std::string capitals;
        for (char c : word()) capitals += WordDictionary::min_to_MAJ(c);
        const int a = facts_.draw.plates[0], b = facts_.draw.plates[1];
        std::vector<daily::CalcLine> lines;
        if (counts) lines.push_back({a, '+', b, a + b});
        daily::Result other{today_.number(), name, lines, capitals, tenths, tenths, 0};
        other.points = daily::pointsFor(other, facts_, context()->getWordDictionary()).total();
        const int id = http_.send(loopback(port), {"POST", "/daily/result", daily::encode(other)});
        std::vector<bridge::HttpClient::Answer> answers;
        for (int i = 0; i < 1000 && answers.empty(); ++i) {
            http_.poll(&answers);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return answers.empty() || answers[0].id != id ? 0 : answers[0].status;
    }

    // The profile of the slot chosen on the profile screen: a tap on its
    // avatar selects it, a second chooses it and goes back to the main menu.
    void chooseProfile(int slot) {
        showScene(SelectProfileScene::scene());
        fastWait(1);
        for (int tap = 0; tap < 2; ++tap) {
            engine::Driver::tap(profiles::kSlotX[slot - 1], 460);
            fastWait(0.5f);
        }
        ASSERT_TRUE(until("MainMenuScene", 2)) << startuptest::runningScreen();
        ASSERT_EQ(store()->getIntegerForKey("currentPlayer"), slot);
    }

    void openRanking() {
        tapButton(button("GFX/DAILY/bt_classement"));
        ASSERT_TRUE(shown<DailyScene>()->isRankingShown());
    }
    void closeRanking() {
        // Retour, bottom right (the share panel, parked, has one of its own).
        engine::Driver::tap(890, 40);
        engine::Driver::frames(1);
        ASSERT_FALSE(shown<DailyScene>()->isRankingShown());
    }

    internet::BeastHttp http_;
    std::unique_ptr<bridge::DailyLink> link_;
    daily::Day today_;
    daily::DayFacts facts_;
};

TEST_F(DailyServerWalk, TheResultIsPostedOnceAndThePanelShowsThePlace) {
    ServerProcess server({"--assets", ZORM_TEST_ASSETS});
    ASSERT_NE(server.port(), 0) << server.log();
    ASSERT_EQ(postOther(server.port(), "Tom", 400), 200) << server.log();
    connect(server.port());

    openFromMenu();
    playHonestly();
    ASSERT_TRUE(runUntil([&] { return nothingPending(); })) << server.log();
    screenshot("daily_result.png");

    // Léa's line and the count are ahead of Tom, who only found the word.
    openRanking();
    EXPECT_TRUE(runUntilShown("Votre place : 1er sur 2 joueurs")) << server.log();
    EXPECT_TRUE(shows("Léa"));
    EXPECT_TRUE(shows("Tom"));
    EXPECT_TRUE(shows("2e"));
    screenshot("daily_ranking.png");
    closeRanking();

    // An answer lost on the way: the result is queued again, the server says it
    // has it already, and it is off the queue without counting twice.
    store()->setStringForKey(daily::Store::pendingKey(1), std::to_string(today_.number()));
    testing::internal::CaptureStderr();
    const bool drained = runUntil([&] { return nothingPending(); });
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(drained) << server.log();
    EXPECT_NE(log.find("was in the ranking already"), std::string::npos) << log;
    openRanking();
    EXPECT_TRUE(runUntilShown("Votre place : 1er sur 2 joueurs"));
    engine::Driver::back();
    engine::Driver::frames(1);
    EXPECT_FALSE(shown<DailyScene>()->isRankingShown()) << "the back key closes the panel";
}

TEST_F(DailyServerWalk, AResultWaitsOfflineAndGoesWhenTheServerAnswers) {
    const unsigned short port = freePort();
    connect(port);
    openFromMenu();
    playHonestly();
    // No server yet: the result waits, and the panel says so.
    fastWait(2);
    EXPECT_EQ(days().pending(1), std::vector<int>{today_.number()});
    openRanking();
    EXPECT_TRUE(
        runUntilShown("Le serveur du classement ne répond pas. Votre résultat est gardé et partira dès "
                      "que le réseau reviendra."));
    screenshot("daily_ranking_offline.png");

    // The server comes; the panel, left open, shows the place once the result is in.
    ServerProcess server({"--assets", ZORM_TEST_ASSETS, "--port", std::to_string(port)});
    ASSERT_EQ(server.port(), port) << server.log();
    EXPECT_TRUE(runUntil([&] { return nothingPending(); })) << server.log();
    EXPECT_TRUE(runUntilShown("Votre place : 1er sur 1 joueur")) << server.log();
}

TEST_F(DailyServerWalk, AForgedResultIsRefusedAndDropped) {
    ServerProcess server({"--assets", ZORM_TEST_ASSETS});
    ASSERT_NE(server.port(), 0) << server.log();
    // The day played, then its points raised in the store by hand.
    openFromMenu();
    playHonestly();
    std::optional<daily::Result> forged = days().result(1, today_.number());
    ASSERT_TRUE(forged.has_value());
    forged->points += 5;
    store()->setStringForKey(daily::Store::resultKey(today_.number(), 1), daily::encode(*forged));

    testing::internal::CaptureStderr();
    connect(server.port());
    const bool drained = runUntil([&] { return nothingPending(); });
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(drained) << server.log();
    EXPECT_NE(log.find("the server refused the result of " + std::to_string(today_.number()) +
                       " (refused forged points): it is dropped"),
              std::string::npos)
        << log;
    openRanking();
    EXPECT_TRUE(runUntilShown("Personne n’est encore classé ce jour-là."));
    EXPECT_EQ(days().result(1, today_.number())->points, forged->points) << "the day stays played";
}

TEST_F(DailyServerWalk, WithoutAServerThePanelSaysThereIsNoRanking) {
    openFromMenu();
    playRounds({}, "");
    openRanking();
    EXPECT_TRUE(shows("Aucun serveur de classement n’est réglé : le défi se joue sans classement."));
    EXPECT_EQ(days().pending(1), std::vector<int>{today_.number()}) << "kept for a server set later";
    screenshot("daily_ranking_no_server.png");
}

}  // namespace

// A crowded day: the panel lists the whole top 100 the server gives, equal
// results share a rank, the player's line is brought into view when the panel
// opens, and the list scrolls by keys, wheel, arrows, finger and mouse. Pushed
// beyond the hundredth, the player still reads their place.
TEST_F(DailyServerWalk, ACrowdedDayScrollsAndThePlayerBeyondTheHundredthStillSeesTheirPlace) {
    ServerProcess server({"--assets", ZORM_TEST_ASSETS});
    ASSERT_NE(server.port(), 0) << server.log();
    auto name = [](int n) {
        std::string s = std::to_string(n);
        return "J" + std::string(3 - s.size(), '0') + s;
    };
    // Forty ahead with the count and the word, two by two in equal times.
    for (int n = 1; n <= 40; ++n) ASSERT_EQ(postOther(server.port(), name(n), 100 + (n + 1) / 2, true), 200);
    // Sixty-four behind: the word only, in the whole time of both rounds.
    for (int n = 41; n <= 104; ++n) ASSERT_EQ(postOther(server.port(), name(n), 450), 200);
    connect(server.port());

    openFromMenu();
    playRounds({}, word());  // the word alone, the calculation left to the clock
    ASSERT_TRUE(runUntil([&] { return nothingPending(); })) << server.log();
    openRanking();
    ASSERT_TRUE(runUntilShown("Votre place : 41e sur 105 joueurs")) << server.log();
    const DailyScene* screen = shown<DailyScene>();
    const bridge::DailyRanking& ranking = link_->ranking();
    ASSERT_EQ(ranking.top.size(), 100u);
    EXPECT_EQ(ranking.top[0].rank, 1);
    EXPECT_EQ(ranking.top[1].rank, 1) << "equal points in equal time share the rank";
    EXPECT_EQ(ranking.top[2].rank, 3);
    EXPECT_EQ(ranking.top[40].name, "Léa");
    ASSERT_EQ(screen->rankingLineCount(), 100);
    EXPECT_EQ(screen->rankingOwnLine(), 40);
    EXPECT_TRUE(screen->rankingLineShown(40)) << "the player's line is in view on opening";
    EXPECT_FALSE(screen->rankingLineShown(0));
    EXPECT_TRUE(shows("Léa"));
    screenshot("daily_ranking_crowded.png");

    // Every way of scrolling moves the lines, and none goes past either end.
    auto first = [&] { return screen->rankingLineY(0); };
    struct Way {
        const char* what;
        std::function<void()> towardsEnd;
        std::function<void()> towardsTop;
    };
    const Way ways[] = {
        {"the arrow keys", [] { engine::Driver::key("Down"); }, [] { engine::Driver::key("Up"); }},
        {"the wheel", [] { engine::Driver::scroll(-1); }, [] { engine::Driver::scroll(1); }},
        {"the arrows", [&] { tapButton(button("GFX/RECOMPENSES/ct_arrow_dw_scroll")); },
         [&] { tapButton(button("GFX/RECOMPENSES/ct_arrow_up_scroll")); }},
        {"a finger", [] { engine::Driver::drag(400, 200, 420, 300); },
         [] { engine::Driver::drag(600, 300, 580, 200); }},
        {"the mouse",
         [] {
             engine::Driver::touchDown(1, 700, 150, engine::TouchKind::Mouse);
             engine::Driver::touchMove(1, 700, 250);
             engine::Driver::touchUp(1, 700, 250);
         },
         [] {
             engine::Driver::touchDown(1, 300, 400, engine::TouchKind::Mouse);
             engine::Driver::touchMove(1, 300, 300);
             engine::Driver::touchUp(1, 300, 300);
         }},
    };
    for (const Way& way : ways) {
        const float before = first();
        way.towardsEnd();
        engine::Driver::frames(1);
        EXPECT_GT(first(), before) << way.what;
        const float after = first();
        way.towardsTop();
        engine::Driver::frames(1);
        EXPECT_LT(first(), after) << way.what;
        for (int i = 0; i < 100; ++i) way.towardsEnd();
        engine::Driver::frames(1);
        EXPECT_TRUE(screen->rankingLineShown(99)) << way.what << ": the hundredth at the end";
        EXPECT_FALSE(screen->rankingLineShown(89)) << way.what;
        for (int i = 0; i < 100; ++i) way.towardsTop();
        engine::Driver::frames(1);
        EXPECT_TRUE(screen->rankingLineShown(0)) << way.what << ": the first at the top";
        EXPECT_FLOAT_EQ(first(), 430) << way.what;
        EXPECT_TRUE(screen->isRankingShown()) << way.what;
    }
    screenshot("daily_ranking_crowded_top.png");
    closeRanking();

    // Sixty more ahead: the player is 101st, off the list, and still reads it.
    for (int n = 105; n <= 164; ++n) ASSERT_EQ(postOther(server.port(), name(n), 150, true), 200);
    openRanking();
    ASSERT_TRUE(runUntilShown("Votre place : 101e sur 165 joueurs")) << server.log();
    EXPECT_EQ(link_->ranking().top.size(), 100u);
    EXPECT_EQ(link_->ranking().top[99].name, "J164") << "the hundredth shows, the 101st does not";
    EXPECT_EQ(screen->rankingOwnLine(), -1);
    EXPECT_EQ(screen->rankingLineCount(), 100);
    EXPECT_TRUE(screen->rankingLineShown(0));
    screenshot("daily_ranking_beyond.png");
}

// Two profiles of the same game play the day in turn, each through the
// profile screen, and each then finds the other in the ranking, in the order
// of their points: Léa's count puts her ahead of Max, who finds only the word.
TEST_F(DailyServerWalk, TwoProfilesPlayTheDayAndSeeEachOther) {
    ServerProcess server({"--assets", ZORM_TEST_ASSETS});
    ASSERT_NE(server.port(), 0) << server.log();
    connect(server.port());

    openFromMenu();
    playHonestly();
    ASSERT_TRUE(runUntil([&] { return nothingPending(); })) << server.log();

    // Max's turn: chosen on the profile screen (a tap selects, a second chooses).
    store()->setStringForKey("userName_p2", "Max");
    store()->setBoolForKey("userDefaultName_p2", false);
    store()->setIntegerForKey("userAvatar_p2", 8);
    store()->setBoolForKey("profileCreated_p2", true);
    store()->setBoolForKey("profileUsed_p2", true);
    store()->setBoolForKey("profileCreated_p1", true);  // Léa's, as the profile screen left it
    store()->setBoolForKey("profileUsed_p1", true);
    store()->flush();
    ASSERT_NO_FATAL_FAILURE(chooseProfile(2));
    openFromMenu();
    playRounds({}, word());
    ASSERT_TRUE(runUntil([&] { return days().pending(2).empty(); })) << server.log();
    openRanking();
    ASSERT_TRUE(runUntilShown("Votre place : 2e sur 2 joueurs")) << server.log();
    const DailyScene* screen = shown<DailyScene>();
    ASSERT_EQ(link_->ranking().top.size(), 2u);
    EXPECT_EQ(link_->ranking().top[0].name, "Léa");
    EXPECT_EQ(link_->ranking().top[1].name, "Max");
    EXPECT_EQ(screen->rankingOwnLine(), 1);
    EXPECT_TRUE(shows("Léa") && shows("Max"));
    screenshot("daily_ranking_two_profiles.png");
    closeRanking();

    // Back to Léa: she sees Max below her.
    tapButton(button("GFX/COMMON/bt_menu"));
    ASSERT_TRUE(until("MainMenuScene", 2));
    ASSERT_NO_FATAL_FAILURE(chooseProfile(1));
    openFromMenu();
    openRanking();
    ASSERT_TRUE(runUntilShown("Votre place : 1er sur 2 joueurs")) << server.log();
    EXPECT_EQ(shown<DailyScene>()->rankingOwnLine(), 0);
    EXPECT_TRUE(shows("Max"));
}
