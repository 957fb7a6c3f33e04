// Two desktop games through a real zorm-server on the loopback address, each
// run as the real program and driven by its own script, play connected duo
// matches by the internet's way in: Ana invites and sends the invitation by
// mail (the mail client is a recording script on PATH), Bob types the code
// the mail gives. A whole match ends the same on both; a guest whose process
// stops in a numbers round and in a letters round comes back and the match
// goes on, every game counted once; a guest stopped past the server's away
// window takes the loss path on both sides; a "no" to the partner found
// reaches the partner before the game that said it leaves the room; a game
// that types wrong codes is stopped by the server's limit, and a server of a
// later protocol version tells the game to update.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "DuoPlayers.h"
#include "ServerProcess.h"
#include "TlsFront.h"
#include "bridge/RoomWire.h"

namespace {

using namespace duoplay;

// ---- the players' scripts through the duo server ----

// "Par Internet", then "Inviter"; the code shown, the invitation sent by mail.
std::string invite(const std::string& shots) {
    return toPairing() + toConnectedDuo() +
           "wait 0.5\ntap 660 210\n"  // "Par Internet"
           "wait 0.5\ntap 251 236\n"  // "Inviter", off its centre
           "until-text 30 Donnez ce code\nwait 0.5\n"
           "screenshot " +
           shots +
           "-code.png\n"
           "tap 480 170\nwait 0.3\n"  // "Partager l'invitation"
           "tap 245 170\n";           // "Par mail"
}

// "Par Internet", then "Rejoindre" and the code typed as a friend reads it out.
std::string join(const std::string& code) {
    return toPairing() + toConnectedDuo() +
           "wait 0.5\ntap 660 210\n"
           "wait 0.5\ntap 470 262\n"  // "Rejoindre"
           "wait 0.3\ntype " +
           code.substr(0, 3) + " " + code.substr(3) +
           "\n"
           "key Return\n";
}

// The whole match, two sets of four games, from the first game handler on.
void wholeMatch(std::string* hostScript, std::string* guestScript, const std::string& stopFile = "",
                int stopGame = -1, const std::string& stopFile2 = "", int stopGame2 = -1) {
    for (int game = 0; game < 8; ++game) {
        const bool numbers = game % 2 == 0;
        *hostScript += startNextGame();
        *guestScript += startNextGame();
        const std::string mark = game == stopGame ? stopFile : game == stopGame2 ? stopFile2 : "";
        if (numbers) {
            *hostScript += numbersRound(true);
            // The partner away is shown with the time the server keeps its place, then back:
            // its answer comes with it, and the screen goes on to the feedback at once.
            if (game == stopGame)
                *hostScript += "until-text 60 En attente de Bob\nscreenshot " + stopFile +
                               "-away.png\nuntil-text 60 Bob est de retour\nscreenshot " + stopFile +
                               "-back.png\n";
            // A moment between the mark and the answer, for the stop to land before it.
            *guestScript += mark.empty() ? numbersRound(false)
                                         : "until ChiffresScene 90\nwait 6.5\nscreenshot " + mark +
                                               "\nsleep 1\ntap 704 32\n";
        } else {
            *hostScript += lettersRound();
            *guestScript += lettersRound(mark);
        }
        *hostScript += toFeedbackAndOn();
        *guestScript += toFeedbackAndOn();
    }
    const std::string end = "until GameHandlerScene 90\nsleep 0.5\n";
    *hostScript += end;
    *guestScript += end;
}

class InternetMatchTest : public DuoPlayersTest {
  protected:
    void SetUp() override {
        makePlayers("duo_internet");
        // The mail client: records the address it is asked to open.
        bin_ = dir_ / "bin";
        fs::create_directories(bin_);
        mails_ = dir_ / "mails.txt";
        std::ofstream(bin_ / "xdg-open")
            << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << mails_.string() << "'\n";
        fs::permissions(bin_ / "xdg-open", fs::perms::owner_all);
        host_.env = {
            "PATH=" + bin_.string() + ":" + std::string(std::getenv("PATH") ? std::getenv("PATH") : ""),
            "DISPLAY=:" + std::to_string(9000 + getpid() % 1000)};
    }

    void startServer(std::vector<std::string> args = {}) {
        // Acknowledgements grouped as a deployed server groups them.
        args.insert(args.end(), {"--ack-delay", "2"});
        server_ = std::make_unique<servertest::ServerProcess>(args);
        ASSERT_NE(server_->port(), 0) << server_->log();
        const std::string address = "ws://127.0.0.1:" + std::to_string(server_->port()) + "/duo";
        host_.server = guest_.server = address;
    }

    void TearDown() override {
        if (HasFailure() && server_) std::cerr << "---- server\n" << server_->log().substr(0, 4000) << "\n";
        DuoPlayersTest::TearDown();
    }

    // The room's code, from the invitation's mail once it is sent.
    std::string codeFromMail(int seconds = 60) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) {
            std::ifstream in(mails_);
            std::stringstream text;
            text << in.rdbuf();
            std::smatch m;
            const std::string s = text.str();
            if (std::regex_search(s, m, std::regex("#duo(?:=|%3D)([A-Z0-9]{6})")) ||
                std::regex_search(s, m, std::regex("%23duo%3D([A-Z0-9]{6})")))
                return m[1];
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return {};
    }

    // Stops the guest's process for `seconds` once its script has written `mark`.
    void stopGuestAt(const std::string& mark, int seconds) {
        ASSERT_TRUE(waitForFile(mark, guest_, 300)) << "the guest never reached " << mark;
        ::kill(guest_.pid, SIGSTOP);
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        ::kill(guest_.pid, SIGCONT);
    }

    // Both started: Ana invites, Bob joins with the code of her mail.
    void pairAndPlay(const std::string& hostRest, const std::string& guestRest) {
        host_.start(invite((shots_ / "host").string()) + confirmPartner() +
                    setUpNewMatch(true, (shots_ / "host").string()) + hostRest);
        const std::string code = codeFromMail();
        ASSERT_EQ(code.size(), 6u) << "no invitation mailed";
        guest_.start(join(code) + confirmPartner() + setUpNewMatch(false, (shots_ / "guest").string()) +
                     guestRest);
    }

    fs::path bin_, mails_;
    std::unique_ptr<servertest::ServerProcess> server_;
};

TEST_F(InternetMatchTest, InvitedByMailTwoGamesPlayAWholeMatchThroughTheServer) {
    startServer();
    std::string hostScript, guestScript;
    wholeMatch(&hostScript, &guestScript);
    pairAndPlay(hostScript + "screenshot " + shot("match-host-end") + "\n",
                guestScript + "screenshot " + shot("match-guest-end") + "\n");
    EXPECT_EQ(host_.finish(), 0);
    EXPECT_EQ(guest_.finish(), 0);

    const Stored a = stored(host_), b = stored(guest_);
    EXPECT_TRUE(a.newGame);
    EXPECT_TRUE(b.newGame);
    EXPECT_EQ(a.played, 1);
    EXPECT_EQ(b.played, 1);
    EXPECT_EQ(a.won + b.won, 1);
    EXPECT_EQ(a.won, 1);  // the host's numbers always come nearer
    EXPECT_NE(host_.output().find("linked with Bob"), std::string::npos);
    // The mail names the web game's address on the server's own site.
    std::ifstream in(mails_);
    std::stringstream mail;
    mail << in.rdbuf();
    EXPECT_NE(mail.str().find("127.0.0.1%3A" + std::to_string(server_->port())), std::string::npos)
        << mail.str();
}

TEST_F(InternetMatchTest, AGuestStoppedInANumbersAndALettersRoundComesBackAndTheMatchGoesOn) {
    // The server drops a silent connection after 4 s; the guest stays stopped 9 s each time.
    startServer({"--idle", "4"});
    const std::string inNumbers = shot("stopped-in-numbers"), inLetters = shot("stopped-in-letters");
    for (const std::string& f : {inNumbers, inLetters, inNumbers + "-away.png"}) fs::remove(f);
    std::string hostScript, guestScript;
    wholeMatch(&hostScript, &guestScript, inNumbers, 0, inLetters, 3);
    // Meanwhile the host sees its partner away, then back.
    pairAndPlay(hostScript, guestScript);
    stopGuestAt(inNumbers, 9);
    if (HasFatalFailure()) return;
    stopGuestAt(inLetters, 9);
    EXPECT_EQ(host_.finish(), 0);
    EXPECT_EQ(guest_.finish(), 0);

    const Stored a = stored(host_), b = stored(guest_);
    // Over on both, mirrored, every game counted once.
    EXPECT_TRUE(a.newGame);
    EXPECT_TRUE(b.newGame);
    EXPECT_EQ(a.played, 1);
    EXPECT_EQ(b.played, 1);
    EXPECT_EQ(a.won, 1);
    EXPECT_EQ(b.won, 0);
    EXPECT_NE(guest_.output().find("back in the room"), std::string::npos);
}

TEST_F(InternetMatchTest, AGuestStoppedPastTheAwayWindowIsLostOnBothSides) {
    startServer({"--idle", "4", "--away", "3"});
    const std::string inNumbers = shot("gone-in-numbers"), hostSaw = shot("gone-host-sees-loss"),
                      guestSaw = shot("gone-guest-sees-loss");
    for (const std::string& f : {inNumbers, hostSaw, guestSaw}) fs::remove(f);
    pairAndPlay(startNextGame() +
                    "until ChiffresScene 90\n"
                    "until-text 60 n’est pas revenu à temps\nscreenshot " +
                    hostSaw +
                    "\n"
                    "tap 908 52\nuntil DuoScene 30\n",
                startNextGame() + "until ChiffresScene 90\nwait 2\nscreenshot " + inNumbers +
                    "\n"
                    "until-text 60 connexion avec votre partenaire est perdue\nscreenshot " +
                    guestSaw +
                    "\n"
                    "tap 908 52\nuntil DuoScene 30\n");
    stopGuestAt(inNumbers, 12);
    EXPECT_EQ(host_.finish(), 0);
    EXPECT_EQ(guest_.finish(), 0);
    // The match is kept on both, as it stood before the game under way.
    const Stored a = stored(host_), b = stored(guest_);
    EXPECT_FALSE(a.newGame);
    EXPECT_FALSE(b.newGame);
    EXPECT_TRUE(a.connected);
    EXPECT_EQ(a.match, mirrored(b.match));
}

TEST_F(InternetMatchTest, ANoToThePartnerFoundReachesItBeforeTheGameLeavesTheRoom) {
    startServer();
    // Ana says yes; Bob says no (off the button's centre), which also leaves the room at once.
    host_.start(invite((shots_ / "host").string()) + confirmPartner() +
                "until-text 30 a refusé de jouer avec vous\nwait 0.5\nscreenshot " + shot("declined-host") +
                "\n");
    const std::string code = codeFromMail();
    ASSERT_EQ(code.size(), 6u) << "no invitation mailed";
    // Bob is back on the server's menu, which no longer says it is connecting.
    guest_.start(join(code) + "until-text 30 Jouer avec Ana\nwait 1\ntap 280 95\nwait 2\n" +
                 "until-text 10 Invitez un ami\nscreenshot " + shot("declined-guest") + "\n");
    EXPECT_EQ(host_.finish(), 0);
    EXPECT_EQ(guest_.finish(), 0);
    EXPECT_NE(guest_.output().find("duo: the player declined the partner found"), std::string::npos);
    // The "no" came first: Ana is told Bob declined, not that the link was lost.
    EXPECT_NE(host_.output().find("duo: the partner declined"), std::string::npos);
    // Nothing of a match was said or stored on either side.
    for (const Player* p : {&host_, &guest_}) {
        EXPECT_TRUE(stored(*p).newGame) << p->name;
        EXPECT_FALSE(stored(*p).connected) << p->name;
    }
}

// Behind a TLS front (nginx with the sample configuration, certificates made
// by the test), the games reach the server at wss://: they check that the
// certificate comes from an authority they trust and bears the name they
// asked for, which they send in the handshake (SNI). A certificate that
// fails either is refused, and the player is told so.
TEST_F(InternetMatchTest, ThroughATlsFrontTheGamesCheckTheServersCertificate) {
    startServer();
    tlsfront::TlsFront front(dir_ / "tls", server_->port());
    ASSERT_NE(front.port(), 0) << front.log();
    const std::string port = std::to_string(front.port());
    const std::vector<std::string> env = host_.env;
    auto trusting = [&](const fs::path& authorities) {
        std::vector<std::string> e = env;
        e.push_back("ZORM_DUO_AUTHORITIES=" + authorities.string());
        return e;
    };

    struct Case {
        const char* name;
        std::string server;
        fs::path authorities;
        const char* logged;
    };
    const Case refused[] = {
        {"of an authority the game does not trust", "wss://localhost:" + port + "/duo",
         front.otherAuthority(), "certificate is refused ("},
        {"made out to another name than the address asked", "wss://127.0.0.1:" + port + "/duo",
         front.authority(), "address mismatch)"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        host_.server = c.server;
        host_.env = trusting(c.authorities);
        host_.start(toPairing() + toConnectedDuo() +
                    "wait 0.5\ntap 660 210\n"  // "Par Internet"
                    "wait 0.5\ntap 251 236\n"  // "Inviter"
                    "until-text 30 certificat valable\nscreenshot " +
                    shot("tls-refused") + "\n");
        EXPECT_EQ(host_.finish(), 0) << host_.output().substr(0, 4000);
        EXPECT_NE(host_.output().find(c.logged), std::string::npos) << host_.output().substr(0, 4000);
    }

    // Trusting the test's authority, both reach the server through the front and pair.
    host_.server = guest_.server = "wss://localhost:" + port + "/duo";
    host_.env = trusting(front.authority());
    guest_.env.push_back("ZORM_DUO_AUTHORITIES=" + front.authority().string());
    pairAndPlay("", "");
    EXPECT_EQ(host_.finish(), 0);
    EXPECT_EQ(guest_.finish(), 0);
    EXPECT_NE(host_.output().find("linked with Bob"), std::string::npos) << host_.output().substr(0, 4000);
    EXPECT_NE(guest_.output().find("linked with Ana"), std::string::npos) << guest_.output().substr(0, 4000);
    // The invitation leads to the page behind the front.
    std::ifstream in(mails_);
    std::stringstream mail;
    mail << in.rdbuf();
    EXPECT_NE(mail.str().find("https%3A%2F%2Flocalhost%3A" + port), std::string::npos) << mail.str();
}

// Wrong codes are counted per address: past the server's limit a code is
// refused even when it is a room's own, so codes cannot be found by trying
// them. The game says so with its own text, and the room stays open for the
// partner who holds its code.
TEST_F(InternetMatchTest, TypingWrongCodesPastTheServersLimitIsRefusedEvenForTheRightCode) {
    startServer({"--code-attempts", "2"});
    const fs::path hostGoesOn = dir_ / "host-goes-on.txt";
    host_.start(invite((shots_ / "host").string()) + "play-file 120 " + hostGoesOn.string() + "\n");
    const std::string code = codeFromMail();
    ASSERT_EQ(code.size(), 6u) << "no invitation mailed";
    // Two codes of the room's alphabet that are not the room's (its first letter changed).
    auto wrong = [&](char c) { return std::string(1, code[0] == c ? c + 1 : c) + code.substr(1); };
    const std::string unknown = "until-text 30 Aucune partie n’a ce code\n";
    const std::string again = "wait 0.5\ntap 455 250\nwait 0.3\n";  // "Rejoindre", off its centre
    guest_.start(join(wrong('A')) + unknown + "screenshot " + shot("wrong-code") + "\n" + again + "type " +
                 wrong('M') + "\nkey Return\n" + unknown + again + "type " + code +
                 "\nkey Return\nuntil-text 30 Trop de codes erronés\nwait 0.3\nscreenshot " +
                 shot("too-many-codes") + "\n");
    EXPECT_EQ(guest_.finish(), 0) << guest_.output().substr(0, 4000);
    EXPECT_NE(guest_.output().find("too many wrong codes from here"), std::string::npos)
        << guest_.output().substr(0, 4000);
    EXPECT_EQ(guest_.output().find("linked with"), std::string::npos);
    // The host still shows its code, nobody joined.
    std::ofstream(hostGoesOn) << "until-text 5 Donnez ce code\nwait 0.5\n";
    EXPECT_EQ(host_.finish(), 0) << host_.output().substr(0, 4000);
    EXPECT_EQ(host_.output().find("linked with"), std::string::npos);
    EXPECT_NE(server_->log().find("refused"), std::string::npos) << server_->log().substr(0, 4000);
}

// A server of a later protocol version: it reads the game's hello and answers
// as the room protocol says a server answers another version, with its own
// version, then closes.
class NewerServer {
  public:
    NewerServer() : acceptor_(io_, {boost::asio::ip::make_address("127.0.0.1"), 0}) {
        thread_ = std::thread([this] { serve(); });
    }
    ~NewerServer() {
        stop_ = true;
        boost::system::error_code ec;
        // Wakes the accept up with a connection of its own.
        boost::asio::ip::tcp::socket s(io_);
        s.connect({boost::asio::ip::make_address("127.0.0.1"), port()}, ec);
        thread_.join();
    }
    unsigned short port() const { return acceptor_.local_endpoint().port(); }
    int hellos() const { return hellos_; }
    std::uint16_t versionHeard() const { return version_; }

  private:
    void serve() {
        while (!stop_) {
            boost::asio::ip::tcp::socket socket(io_);
            boost::system::error_code ec;
            acceptor_.accept(socket, ec);
            if (ec || stop_) return;
            boost::beast::websocket::stream<boost::asio::ip::tcp::socket> ws(std::move(socket));
            ws.accept(ec);
            if (ec) continue;
            boost::beast::flat_buffer buffer;
            ws.read(buffer, ec);
            if (ec) continue;
            const auto* bytes = static_cast<const std::uint8_t*>(buffer.cdata().data());
            const roomwire::Decoded hello = roomwire::decode(bytes, buffer.size());
            if (hello.ok() && hello.message.type == roomwire::Type::Hello) {
                ++hellos_;
                version_ = hello.message.version;
            }
            const auto answer =
                roomwire::encode(roomwire::error(roomwire::ErrorCode::WrongVersion, kVersion));
            ws.binary(true);
            ws.write(boost::asio::buffer(answer), ec);
            ws.close(boost::beast::websocket::close_code::normal, ec);
        }
    }

    static constexpr std::uint16_t kVersion = roomwire::kProtocolVersion + 1;
    boost::asio::io_context io_;
    boost::asio::ip::tcp::acceptor acceptor_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> hellos_{0};
    std::atomic<std::uint16_t> version_{0};
};

TEST_F(InternetMatchTest, AServerOfALaterVersionAsksThePlayerToUpdateTheGame) {
    NewerServer newer;
    host_.server = "ws://127.0.0.1:" + std::to_string(newer.port()) + "/duo";
    host_.start(toPairing() + toConnectedDuo() +
                "wait 0.5\ntap 660 210\n"  // "Par Internet"
                "wait 0.5\ntap 715 262\n"  // "Au hasard"
                "until-text 30 Mettez votre jeu à jour\nwait 0.3\nscreenshot " +
                shot("outdated") + "\n");
    EXPECT_EQ(host_.finish(), 0) << host_.output().substr(0, 4000);
    EXPECT_NE(
        host_.output().find("the server speaks version " + std::to_string(roomwire::kProtocolVersion + 1)),
        std::string::npos)
        << host_.output().substr(0, 4000);
    // The game said hello in its own version, and did not try again and again.
    EXPECT_EQ(newer.versionHeard(), roomwire::kProtocolVersion);
    EXPECT_EQ(newer.hellos(), 1);
}

}  // namespace
