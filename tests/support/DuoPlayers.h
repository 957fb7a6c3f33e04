#pragma once
// What the tests of two real games playing a connected duo share: the
// players' scripts (from a profile already played to the pairing screen, the
// game handler, a numbers round, a letters round, the feedback), each player
// run as the real program with its own data folder and log, and what its
// store holds once its game ended.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <netinet/in.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/Singleton.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"

extern char** environ;

namespace duoplay {

namespace fs = std::filesystem;

// ---- the players' scripts ----

// From the start of a profile already played to the pairing screen, then play.
inline std::string toPairing() {
    return "until TipsScene 30\n"
           "wait 1\ntap 908 52\nwait 1\ntap 908 52\n"
           "until WelcomeScene 30\n"
           "wait 1\ntap 908 52\n"
           "until MainMenuScene 30\n"
           "wait 2\ntap 680 300\n"
           "until DuoSelectScene 30\n"
           "wait 1\n";
}

// From the match-mode select to the pairing screen of the connected duo.
inline std::string toConnectedDuo() {
    return "tap 348 92\n"  // "Duo connecté"
           "tap 856 36\n"  // validate
           "until DuoConnectScene 30\n";
}

// Once paired, the duo setup of a new match: the host sets four games (the
// guest's screen follows) and starts.
inline std::string setUpNewMatch(bool host, const std::string& shots) {
    std::string s = "until DuoScene 60\nwait 0.5\n";
    if (host) {
        s += "tap 320 120\nwait 0.5\ntap 320 120\nwait 0.5\nsleep 2\n";
        s += "screenshot " + shots + "-setup.png\n";
        s += "tap 908 52\n";
    } else {
        s += "sleep 2\nscreenshot " + shots + "-setup.png\ntap 908 52\n";
    }
    return s;
}

// The game handler of the next game: past the set result when there is one, then start.
inline std::string startNextGame() {
    return "until GameHandlerScene 90\n"
           "sleep 0.3\ntap 908 52\n"
           "sleep 0.3\ntap 908 52\n";
}

// A numbers round: the host answers 1st plate + 2nd plate, the guest nothing;
// the host is always nearer the target (at least 101, at most 200 away from 0).
inline std::string numbersRound(bool host, const std::string& shot = "") {
    std::string s = "until ChiffresScene 90\nwait 6.5\n";
    if (!shot.empty()) s += "screenshot " + shot + "\n";
    if (host) s += "tap 68 508\ntap 894 398\ntap 234 508\n";
    s += "tap 704 32\n";
    return s;
}

// A letters round: five choices each, on this player's turns, then no word from
// either (validated empty, or the time runs out): a drawn game.
inline std::string lettersRound(const std::string& shot = "") {
    std::string s = "until LettresScene 90\n";
    for (int pick = 0; pick < 5; ++pick)
        s += "until-text 60 À votre tour\n" + std::string(pick % 2 == 0 ? "tap 820 240\n" : "tap 140 240\n") +
             "wait 0.7\n";
    if (!shot.empty()) s += "screenshot " + shot + "\n";
    return s + "sleep 1.5\ntap 840 60\n";
}

inline std::string toFeedbackAndOn(const std::string& shot = "") {
    std::string s = "until FeedBackScene 120\nwait 3\n";
    if (!shot.empty()) s += "screenshot " + shot + "\n";
    return s + "tap 908 52\n";
}

// ---- the programs ----

inline int freePort() {
    int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    close(s);
    return ntohs(a.sin_port);
}

struct Player {
    std::string name;
    fs::path data;
    int port = 0;
    std::string peer;    // HOST:PORT of the game it calls, or empty: it waits for the call
    std::string server;  // the duo server (--duo-server), or empty: the local network
    std::vector<std::string> env;  // NAME=VALUE added to the test's own environment
    pid_t pid = -1;
    int runs = 0;

    fs::path log() const { return data.parent_path() / (name + "-" + std::to_string(runs) + ".log"); }

    void start(const std::string& script) {
        ++runs;
        const fs::path scriptFile = data.parent_path() / (name + "-" + std::to_string(runs) + ".txt");
        std::ofstream(scriptFile) << script << "quit\n";
        std::vector<std::string> args = {ZORM_TEST_BINARY_DIR "/zorm", "--offscreen", "--data-dir", data.string(),
                                         "--script", scriptFile.string()};
        if (port) {
            args.push_back("--duo-port");
            args.push_back(std::to_string(port));
        }
        if (!peer.empty()) {
            args.push_back("--duo-peer");
            args.push_back(peer);
        }
        if (!server.empty()) {
            args.push_back("--duo-server");
            args.push_back(server);
        }
        std::vector<std::string> environment = env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('=') + 1);
            bool replaced = false;
            for (const std::string& mine : env) replaced = replaced || mine.rfind(name, 0) == 0;
            if (!replaced) environment.push_back(entry);
        }
        std::vector<char*> envp;
        for (std::string& e : environment) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, log().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        ASSERT_EQ(posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&files);
    }

    // The exit status, or -1 when it did not end in time (it is then killed).
    int finish(int seconds = 600) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        int status = 0;
        while (std::chrono::steady_clock::now() < end) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        kill();
        return -1;
    }

    void kill() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }

    std::string output() const {
        std::ifstream in(log());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// Until the player's script has written `file`; false when its game ended first or after `seconds`.
inline bool waitForFile(const fs::path& file, Player& player, int seconds = 300) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (fs::exists(file)) return true;
        if (player.pid > 0 && waitpid(player.pid, nullptr, WNOHANG) == player.pid) {
            player.pid = -1;
            return fs::exists(file);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

class DuoPlayersTest : public ::testing::Test {
  protected:
    // Two players with their profiles in a new folder; screenshots go to build/screenshots/SHOTS.
    void makePlayers(const std::string& shots) {
        std::string pattern = (fs::temp_directory_path() / "zorm-duo-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        shots_ = fs::path(ZORM_TEST_BINARY_DIR) / "screenshots" / shots;
        fs::create_directories(shots_);
        host_ = makePlayer("ana", "Ana", 3);
        guest_ = makePlayer("bob", "Bob", 11);
    }
    void TearDown() override {
        host_.kill();
        guest_.kill();
        if (HasFailure()) {
            for (const Player* p : {&host_, &guest_})
                for (int run = 1; run <= p->runs; ++run) {
                    Player copy = *p;
                    copy.runs = run;
                    std::cerr << "---- " << copy.log() << "\n" << copy.output().substr(0, 6000) << "\n";
                }
        }
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // A profile that has played before, with the help screens seen.
    Player makePlayer(const std::string& id, const std::string& name, int avatar) {
        Player p;
        p.name = id;
        p.data = dir_ / id;
        engine::UserDefault::setStorageDirectory(p.data.string());
        engine::FileUtils::getInstance()->setSearchPaths({ZORM_TEST_ASSETS});
        Singleton::getInstance();  // the profile defaults
        engine::UserDefault* s = engine::UserDefault::getInstance();
        for (const char* key : {"firstBootSeen_p1", "profileCreated_p1", "firstWelcomeSeen_p1", "firstPlayDuoSeen_p1",
                                "firstPlayChiffreSeen_p1", "firstPlayLetterSeen_p1"})
            s->setBoolForKey(key, true);
        s->setStringForKey("userName_p1", name);
        s->setIntegerForKey("userAvatar_p1", avatar);
        s->setIntegerForKey("tips1length", 8);
        s->setStringForKey("tips1word", "triangle+integral");
        s->setIntegerForKey("tips2length", 10);
        s->setStringForKey("tips2word", "crieraient+recreerait");
        s->flush();
        Singleton::kill();
        engine::UserDefault::destroyInstance();
        return p;
    }

    // The store of a player after its game ended.
    struct Stored {
        std::vector<int> match;  // game count, set, game, my score, my sets, its score, its sets
        bool newGame, connected;
        int played, won;
        std::string guest;
    };
    Stored stored(const Player& p) {
        engine::UserDefault::setStorageDirectory(p.data.string());
        engine::UserDefault* s = engine::UserDefault::getInstance();
        Stored out;
        for (const char* key : {"currentDuoRoundLength_p1", "currentDuoRound_p1", "currentDuoGame_p1",
                                "currentDuoMyScore_p1", "currentDuoMyRoundWon_p1", "currentDuoP2Score_p1",
                                "currentDuoP2RoundWon_p1"})
            out.match.push_back(s->getIntegerForKey(key));
        out.newGame = s->getBoolForKey("currentDuoNewGame_p1");
        out.connected = s->getBoolForKey("currentDuoGameConnected_p1");
        out.played = s->getIntegerForKey("duo_play_count_p1");
        out.won = s->getIntegerForKey("duo_win_count_p1");
        out.guest = s->getStringForKey("guestName_p1");
        engine::UserDefault::destroyInstance();
        return out;
    }
    static std::vector<int> mirrored(const std::vector<int>& m) {
        return {m[0], m[1], m[2], m[5], m[6], m[3], m[4]};
    }

    std::string shot(const std::string& name) const { return (shots_ / (name + ".png")).string(); }

    fs::path dir_, shots_;
    Player host_, guest_;
};

}  // namespace duoplay
