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
#include "DailyWalkFixture.h"
#include "bridge/DailyLink.h"
#include "core/AppDelegate.h"
#include "core/WordDictionary.h"
#include "daily/DailyVerifier.h"
#include "engine/Random.h"
#include "internet/BeastHttp.h"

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

    // Another player's honest result, posted the way the game posts it.
    int postOther(unsigned short port, const std::string& name, int tenths) {
        std::string capitals;
        for (char c : word()) capitals += WordDictionary::min_to_MAJ(c);
        daily::Result other{today_.number(), name, {}, capitals, tenths, tenths, 0};
        other.points = daily::pointsFor(other, facts_, context()->getWordDictionary()).total();
        const int id = http_.send(loopback(port), {"POST", "/daily/result", daily::encode(other)});
        std::vector<bridge::HttpClient::Answer> answers;
        for (int i = 0; i < 1000 && answers.empty(); ++i) {
            http_.poll(&answers);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return answers.empty() || answers[0].id != id ? 0 : answers[0].status;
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
