// Two games on the loopback address, each run as the real program and driven
// by its own script, play connected duo matches: a whole match of two sets of
// four games, and matches broken by a partner killed in the middle of a
// numbers round and of a letters round, then continued once the killed game
// is started again, and matches left from the standings by Retour or the
// menu. Afterwards both stores hold the same match, mirrored. Both players
// answer for real (DuoPlayers.h's referee). A stranger who says hello during
// the search, even under the partner's name, is told apart by its device's
// mark, declined, and the real pair then plays.
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <thread>

#include "DuoPlayers.h"
#include "bridge/DuoWire.h"

namespace {

using namespace duoplay;

// ---- the players' scripts on the local network ----

std::string pairNewMatch(bool host, const std::string& shots) {
    return toPairing() + toConnectedDuo() + "wait 0.5\ntap 908 52\n" + confirmPartner(host ? "Bob" : "Ana") +
           setUpNewMatch(host, shots);
}

// The lost partner shown, then back to the duo setup and on to link again and continue.
std::string afterLoss(const std::string& shot) {
    return "until-text 30 connexion avec votre partenaire est perdue\n"
           "screenshot " +
           shot +
           "\n"
           "tap 908 52\n"
           "until DuoScene 30\nwait 0.5\ntap 908 52\n"
           "until DuoConnectScene 30\nwait 0.5\ntap 908 52\n" +
           confirmPartner() + "until GameHandlerScene 60\n";
}

// A game started again goes on with the match in progress.
std::string continueMatch() {
    return toPairing() +
           "tap 350 160\ntap 856 36\n"  // the match in progress, validate
           "until DuoScene 30\nwait 0.5\ntap 908 52\n"
           "until DuoConnectScene 30\nwait 0.5\ntap 908 52\n" +
           confirmPartner() + "until GameHandlerScene 60\n";
}

class DuoMatchTest : public DuoPlayersTest {
  protected:
    void SetUp() override {
        makePlayers("duo_lan");
        host_.port = freePort();
        guest_.port = freePort();
        guest_.peer = "127.0.0.1:" + std::to_string(host_.port);
    }
};

TEST_F(DuoMatchTest, TwoGamesPlayAWholeConnectedMatchAndKeepTheSameResult) {
    // Two sets of four games; the host answers better or as well in every game, and wins both sets.
    referee_->plan("ana", {Answer::Exact, Answer::Longest, Answer::Near, Answer::Longest,  //
                           Answer::Exact, Answer::Short, Answer::Exact, Answer::Longest});
    referee_->plan("bob", {Answer::Near, Answer::Short, Answer::Abandoned, Answer::Refused,  //
                           Answer::Exact, Answer::NoWord, Answer::Near, Answer::Longest});
    std::string hostScript = pairNewMatch(true, (shots_ / "match-host").string());
    std::string guestScript = pairNewMatch(false, (shots_ / "match-guest").string());
    for (int game = 0; game < 8; ++game) {
        const bool numbers = game % 2 == 0;
        const std::string tag = "-game" + std::to_string(game + 1);
        hostScript += startNextGame();
        guestScript += startNextGame();
        if (numbers) {
            hostScript += numbersRound(dir_, "ana", 1, game, game == 0 ? shot("match-host" + tag) : "");
            guestScript += numbersRound(dir_, "bob", 1, game, game == 0 ? shot("match-guest" + tag) : "");
        } else {
            hostScript += lettersRound(dir_, "ana", 1, game, game == 1 ? shot("match-host" + tag) : "");
            guestScript += lettersRound(dir_, "bob", 1, game, game == 1 ? shot("match-guest" + tag) : "");
        }
        hostScript += toFeedbackAndOn(game < 2 ? shot("match-host-feedback" + tag) : "");
        guestScript += toFeedbackAndOn(game < 2 ? shot("match-guest-feedback" + tag) : "");
    }
    const std::string end = "until GameHandlerScene 90\nsleep 0.5\n";
    // Each stays until the other has seen the end too: a game closed earlier would be a partner lost.
    fs::remove(shot("match-guest-end"));
    fs::remove(shot("match-host-end"));
    hostScript += end + "screenshot " + shot("match-host-end") + "\nplay-file 120 " +
                  releaseWhen(shot("match-guest-end")) + "\n";
    guestScript += end + "screenshot " + shot("match-guest-end") + "\nplay-file 120 " +
                   releaseWhen(shot("match-host-end")) + "\n";

    startReferee();
    host_.start(hostScript);
    guest_.start(guestScript);
    EXPECT_EQ(host_.finish(), 0);
    EXPECT_EQ(guest_.finish(), 0);
    referee_->stop();

    // Both games played the same eight draws, and every answer was a real one.
    const std::vector<std::string> hostDraws = referee_->answered("ana"),
                                   guestDraws = referee_->answered("bob");
    EXPECT_EQ(hostDraws.size(), 8u);
    EXPECT_EQ(hostDraws, guestDraws);
    for (const std::string& steps : referee_->answers("ana"))
        EXPECT_NE(steps.find("type "), std::string::npos);
    // No message was refused on the way, in either direction (the link goes when the games close, at the
    // end).
    for (const Player* p : {&host_, &guest_})
        for (const char* refused : {"not sent", "could not send", "a bad message", "out of turn"})
            EXPECT_EQ(p->output().find(refused), std::string::npos) << p->name << ": " << refused;

    const Stored a = stored(host_), b = stored(guest_);
    // The match is over on both: counted once each, won by the host, lost by the guest.
    EXPECT_TRUE(a.newGame);
    EXPECT_TRUE(b.newGame);
    EXPECT_EQ(a.played, 1);
    EXPECT_EQ(b.played, 1);
    EXPECT_EQ(a.won, 1);
    EXPECT_EQ(b.won, 0);
    EXPECT_NE(host_.output().find("linked with Bob"), std::string::npos);
    EXPECT_NE(guest_.output().find("linked with Ana"), std::string::npos);
}

TEST_F(DuoMatchTest, APartnerKilledInEitherRoundIsShownLostAndTheMatchGoesOnOnceBothAreBack) {
    const std::string guestInNumbers = shot("killed-guest-in-numbers");
    const std::string hostLost = shot("killed-host-sees-loss");
    const std::string hostInLetters = shot("killed-host-in-letters");
    const std::string guestLost = shot("killed-guest-sees-loss");
    for (const std::string& f : {guestInNumbers, hostLost, hostInLetters, guestLost}) fs::remove(f);

    // The guest is killed during the first numbers round; the host sees the loss and waits to go on.
    std::string hostScript = pairNewMatch(true, (shots_ / "killed-host").string()) + startNextGame() +
                             "until ChiffresScene 90\n" + afterLoss(hostLost) +
                             // Both back: the first game again, then killed in the letters round.
                             startNextGame() + numbersRound(dir_, "ana", 1, 1) + toFeedbackAndOn() +
                             startNextGame() + "until LettresScene 90\nwait 1\nscreenshot " + hostInLetters +
                             "\nsleep 120\n";
    std::string guestScript = pairNewMatch(false, (shots_ / "killed-guest").string()) + startNextGame() +
                              "until ChiffresScene 90\nwait 2\nscreenshot " + guestInNumbers +
                              "\nsleep 120\n";
    referee_->plan("ana", {Answer::Exact, Answer::Exact});
    referee_->plan("bob", {Answer::Near, Answer::Near});
    startReferee();
    host_.start(hostScript);
    guest_.start(guestScript);
    ASSERT_TRUE(waitForFile(guestInNumbers, guest_));
    guest_.kill();
    ASSERT_TRUE(waitForFile(hostLost, host_, 60));

    guest_.start(continueMatch() + startNextGame() + numbersRound(dir_, "bob", 2, 0) + toFeedbackAndOn() +
                 startNextGame() + "until LettresScene 90\n" + afterLoss(guestLost) +
                 "sleep 0.5\nscreenshot " + shot("killed-guest-continued") + "\n");
    ASSERT_TRUE(waitForFile(hostInLetters, host_));
    host_.kill();
    ASSERT_TRUE(waitForFile(guestLost, guest_, 60));
    host_.start(continueMatch() + "sleep 0.5\nscreenshot " + shot("killed-host-continued") + "\n");
    EXPECT_EQ(host_.finish(), 0);
    EXPECT_EQ(guest_.finish(), 0);

    // Both hold the match as it stood after the one game played through, mirrored,
    // still a connected match in progress.
    const Stored a = stored(host_), b = stored(guest_);
    EXPECT_FALSE(a.newGame);
    EXPECT_FALSE(b.newGame);
    EXPECT_TRUE(a.connected);
    EXPECT_TRUE(b.connected);
    EXPECT_EQ(a.match[0], 4);
    EXPECT_EQ(a.match[2], 1);  // one game counted, once
    EXPECT_GT(a.match[3], 0);  // the host's numbers
    EXPECT_EQ(a.match, mirrored(b.match));
    EXPECT_EQ(a.guest, "Bob");
    EXPECT_EQ(b.guest, "Ana");
}

// Leaving a connected match from its standings, by Retour or by the menu,
// leaves the partner at once, wherever it stands: it shows the loss and
// leads back to the setup; the two link again and the match goes on.
TEST_F(DuoMatchTest, RetourOrTheMenuOnTheStandingsLeavesThePartnerWhoCanGoOnWithTheMatch) {
    referee_->plan("ana", {Answer::Exact, Answer::Longest});
    referee_->plan("bob", {Answer::Abandoned, Answer::Refused});
    // The host leaves once the guest stands on the standings too (a tap of the guest on its
    // feedback would otherwise meet the loss panel's button).
    const std::string guestOnStandings1 = shot("retour-guest-standings-1"),
                      guestOnStandings2 = shot("retour-guest-standings-2");
    for (const std::string& f : {guestOnStandings1, guestOnStandings2}) fs::remove(f);
    const std::string toStandings = "until GameHandlerScene 90\nsleep 0.5\n";
    const std::string relink =
        "until DuoScene 30\nwait 0.5\ntap 908 52\n"
        "until DuoConnectScene 30\nwait 0.5\ntap 908 52\n" +
        confirmPartner() + "until GameHandlerScene 60\n";
    const std::string hostScript = pairNewMatch(true, (shots_ / "retour-host").string()) + startNextGame() +
                                   numbersRound(dir_, "ana", 1, 0) + toFeedbackAndOn() + toStandings +
                                   "play-file 120 " + releaseWhen(guestOnStandings1) + "\n" + "tap 52 52\n" +
                                   relink +  // Retour, then the pairing again
                                   startNextGame() + lettersRound(dir_, "ana", 1, 1) + toFeedbackAndOn() +
                                   toStandings + "play-file 120 " + releaseWhen(guestOnStandings2) + "\n" +
                                   "tap 52 586\nuntil MainMenuScene 30\n";  // the menu
    const std::string guestScript = pairNewMatch(false, (shots_ / "retour-guest").string()) +
                                    startNextGame() + numbersRound(dir_, "bob", 1, 0) + toFeedbackAndOn() +
                                    toStandings + "screenshot " + guestOnStandings1 + "\n" +
                                    afterLoss(shot("retour-guest-sees-loss")) + startNextGame() +
                                    lettersRound(dir_, "bob", 1, 1) + toFeedbackAndOn() + toStandings +
                                    "screenshot " + guestOnStandings2 + "\n" +
                                    "until-text 30 connexion avec votre partenaire est perdue\n"
                                    "screenshot " +
                                    shot("menu-guest-sees-loss") + "\ntap 908 52\nuntil DuoScene 30\n";
    startReferee();
    host_.start(hostScript);
    guest_.start(guestScript);
    EXPECT_EQ(host_.finish(120), 0);
    EXPECT_EQ(guest_.finish(120), 0);

    // Two games counted once each, on both, mirrored; the match still in progress.
    const Stored a = stored(host_), b = stored(guest_);
    EXPECT_FALSE(a.newGame);
    EXPECT_TRUE(a.connected && b.connected);
    EXPECT_EQ(a.match[2], 2);
    EXPECT_GT(a.match[3], b.match[3]);  // the host answered better in both
    EXPECT_EQ(a.match, mirrored(b.match));
}

// Another program on this machine that speaks the game's language and says hello as "Eve".
struct Eve {
    Eve() {
        enet_initialize();
        host = enet_host_create(nullptr, 1, 1, 0, 0);
        host->checksum = enet_crc32;
    }
    ~Eve() {
        enet_host_destroy(host);
        enet_deinitialize();
    }
    // What the game does with her within `seconds`, as messages; "gone" once it leaves her.
    std::vector<std::string> sayHello(int port, int seconds) {
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = static_cast<enet_uint16>(port);
        ENetPeer* peer = enet_host_connect(host, &address, 1, 0);
        std::vector<std::string> seen;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) {
            ENetEvent event;
            while (enet_host_service(host, &event, 0) > 0) {
                if (event.type == ENET_EVENT_TYPE_CONNECT) {
                    const auto bytes = duowire::encode(duowire::hello("1.0", kToken, name));
                    enet_peer_send(peer, 0,
                                   enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
                    enet_host_flush(host);
                } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                    const duowire::Decoded d = duowire::decode(event.packet->data, event.packet->dataLength);
                    if (d.ok() && d.message.type == duowire::Type::Hello)
                        seen.push_back("hello");
                    else if (d.ok() && d.message == duowire::answer(false))
                        seen.push_back("no");
                    else
                        seen.push_back(d.ok() ? "type " + std::to_string(static_cast<int>(d.message.type))
                                              : d.error);
                    enet_packet_destroy(event.packet);
                } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                    seen.push_back("gone");
                    return seen;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return seen;
    }
    static constexpr std::uint64_t kToken = 0x5eed;
    std::string name = "Eve";
    ENetHost* host = nullptr;
};

// Ana's standings ended the match once both counts of its last game were the same; Bob's game was
// stopped before it saw Ana's count. Ana sets up a new match, Bob goes on with his: Ana's game
// sends the match it ended, Bob's finds its own count there and its standings end the match
// there too, counted once on each side.
TEST_F(DuoMatchTest, AGameStoppedBeforeTheLastGameOfTheMatchIsBroughtForwardByItsPartner) {
    auto write = [](const Player& p, const std::function<void(engine::UserDefault*)>& keys) {
        engine::UserDefault::setStorageDirectory(p.data.string());
        keys(engine::UserDefault::getInstance());
        engine::UserDefault::getInstance()->flush();
        engine::UserDefault::destroyInstance();
    };
    write(host_, [](engine::UserDefault* s) {
        s->setStringForKey("finishedDuoMatch_p1", "4 1 4 30 1 12 0");  // won 2 sets to 0
        s->setIntegerForKey("duo_play_count_p1", 1);
        s->setIntegerForKey("duo_win_count_p1", 1);
    });
    write(guest_, [](engine::UserDefault* s) {
        // The last game, ten points to Ana, counted here and not yet checked with Ana's count.
        const int match[] = {4, 1, 4, 12, 0, 30, 1};
        s->setStringForKey("currentDuoGameInFlight_p1", "4 1 3 12 0 20 1");
        const char* keys[] = {"currentDuoRoundLength_p1", "currentDuoRound_p1",      "currentDuoGame_p1",
                              "currentDuoMyScore_p1",     "currentDuoMyRoundWon_p1", "currentDuoP2Score_p1",
                              "currentDuoP2RoundWon_p1"};
        for (int i = 0; i < 7; ++i) s->setIntegerForKey(keys[i], match[i]);
        s->setBoolForKey("currentDuoNewGame_p1", false);
        s->setBoolForKey("currentDuoGameConnected_p1", true);
        s->setStringForKey("guestName_p1", "Ana");
        s->setIntegerForKey("guestAvatar_p1", 3);
    });
    host_.start(toPairing() + toConnectedDuo() + "wait 0.5\ntap 908 52\n" + confirmPartner("Bob") +
                "until-text 30 n’avait pas vu la dernière partie\nwait 0.5\nscreenshot " +
                shot("caught-up-host") + "\n");
    // Bob's standings end the match with Ana gone: they say the connected duo is over.
    guest_.start(continueMatch() + "until-text 10 Fin du duo connecté\nwait 1\nscreenshot " +
                 shot("caught-up-guest") + "\n");
    EXPECT_EQ(host_.finish(120), 0) << host_.output();
    EXPECT_EQ(guest_.finish(120), 0) << guest_.output();
    EXPECT_NE(host_.output().find("its last game sent"), std::string::npos);
    EXPECT_NE(guest_.output().find("the game in flight counted alike by the partner, kept"),
              std::string::npos);
    EXPECT_NE(guest_.output().find("its end shown here alone"), std::string::npos);
    // The match over on both, counted once on each: Ana won it, Bob lost it.
    const Stored a = stored(host_), b = stored(guest_);
    EXPECT_TRUE(a.newGame);
    EXPECT_TRUE(b.newGame);
    EXPECT_EQ(a.played, 1);
    EXPECT_EQ(a.won, 1);
    EXPECT_EQ(b.played, 1);
    EXPECT_EQ(b.won, 0);
}

// The partner's game stops while this player is asked about it: the question goes within the
// link's few seconds of silence, the loss is said, and the search can start again at once.
TEST_F(DuoMatchTest, APartnerKilledWhileThePlayerIsAskedAboutItIsSeenLostAndTheSearchGoesOn) {
    const std::string guestAsked = shot("asked-guest"), hostLost = shot("asked-host-lost");
    for (const std::string& f : {guestAsked, hostLost}) fs::remove(f);
    const std::string toQuestion = toPairing() + toConnectedDuo() + "wait 0.5\ntap 908 52\n";
    host_.start(toQuestion +
                "until-text 30 Jouer avec Bob\n"
                "until-text 15 Connexion perdue avec votre partenaire\nscreenshot " +
                hostLost +
                "\n"
                "tap 908 52\nuntil-text 5 Recherche d’un partenaire\n");
    guest_.start(toQuestion + "until-text 30 Jouer avec Ana\nscreenshot " + guestAsked + "\nsleep 60\n");
    ASSERT_TRUE(waitForFile(guestAsked, guest_, 120));
    guest_.kill();
    EXPECT_EQ(host_.finish(60), 0) << host_.output();
    EXPECT_TRUE(fs::exists(hostLost));
    EXPECT_TRUE(stored(host_).newGame);
}

// What a game's question about the partner found showed: its name, its device's mark and this one's.
struct Asked {
    std::string name, partnerMark, ownMark;
};
std::vector<Asked> askedAbout(const std::string& log) {
    std::vector<Asked> out;
    const std::regex line("duo: asked about (\\S+), device (\\d{4}), this one (\\d{4})");
    for (std::sregex_iterator i(log.begin(), log.end(), line), e; i != e; ++i)
        out.push_back({(*i)[1], (*i)[2], (*i)[3]});
    return out;
}

TEST_F(DuoMatchTest, AStrangerWhoTakesThePartnersNameIsToldApartByItsDeviceMarkAndDeclined) {
    const fs::path searching = shots_ / "stranger-host-searching.png";
    const fs::path guestGo = dir_ / "guest-go.txt";
    fs::remove(searching);
    Eve eve;
    eve.name = "Bob";  // the real partner's name
    const std::string eveMark = duowire::deviceMark(Eve::kToken);
    // The host looks for a partner; a "Bob" is found first, whose device is not Bob's: the host
    // declines it by its mark, and the search goes on.
    const std::string hostScript = toPairing() +
                                   "tap 348 92\ntap 856 36\nuntil DuoConnectScene 30\n"
                                   "wait 0.5\ntap 908 52\nscreenshot " +
                                   searching.string() +
                                   "\n"
                                   "until-text 30 Son appareil\u00a0: n° " +
                                   eveMark + "\nscreenshot " + shot("stranger-host-asked") +
                                   "\ntap 240 80\n" + confirmPartner("Bob") +
                                   "until DuoScene 30\nwait 0.5\nsleep 2\ntap 908 52\n"
                                   "until GameHandlerScene 60\nwait 1\n";
    // The guest starts looking once the stranger has been sent away.
    const std::string guestScript = toPairing() +
                                    "tap 348 92\ntap 856 36\nuntil DuoConnectScene 30\n"
                                    "play-file 90 " +
                                    guestGo.string() +
                                    "\n"
                                    "until GameHandlerScene 60\nwait 1\n";
    host_.start(hostScript);
    guest_.start(guestScript);
    ASSERT_TRUE(waitForFile(searching, host_, 120));
    const std::vector<std::string> seen = eve.sayHello(host_.port, 60);
    // The game greets her, then tells her no and leaves her: she never gets a word of a match.
    EXPECT_EQ(seen, (std::vector<std::string>{"hello", "no", "gone"}));
    std::ofstream(guestGo) << "wait 0.5\ntap 908 52\n" + confirmPartner("Ana") +
                                  "until DuoScene 30\nwait 0.5\n"
                                  "sleep 2\ntap 908 52\n";
    EXPECT_EQ(host_.finish(), 0) << host_.output();
    EXPECT_EQ(guest_.finish(), 0) << guest_.output();
    const std::string hostLog = host_.output(), guestLog = guest_.output();
    EXPECT_NE(hostLog.find("the player declined the partner found"), std::string::npos);
    // Two "Bob"s asked about on the host: the stranger's device, then the real Bob's, whose
    // mark is the one the real Bob's own question shows as his; and the other way round.
    const std::vector<Asked> host = askedAbout(hostLog), guest = askedAbout(guestLog);
    ASSERT_EQ(host.size(), 2u) << hostLog;
    ASSERT_EQ(guest.size(), 1u) << guestLog;
    EXPECT_EQ(host[0].name, "Bob");
    EXPECT_EQ(host[0].partnerMark, eveMark);
    EXPECT_EQ(host[1].name, "Bob");
    EXPECT_EQ(host[1].partnerMark, guest[0].ownMark);
    EXPECT_NE(host[0].partnerMark, host[1].partnerMark);
    EXPECT_EQ(guest[0].name, "Ana");
    EXPECT_EQ(guest[0].partnerMark, host[1].ownMark);
    EXPECT_EQ(host[0].ownMark, host[1].ownMark);
    // Both set up the same match with each other.
    const Stored a = stored(host_), b = stored(guest_);
    EXPECT_EQ(a.guest, "Bob");
    EXPECT_EQ(b.guest, "Ana");
}

}  // namespace
