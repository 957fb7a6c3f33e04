#pragma once
// What the tests of two real games playing a connected duo share: the
// players' scripts (from a profile already played to the pairing screen, the
// game handler, a numbers round, a letters round, the feedback), each player
// run as the real program with its own data folder and log, and what its
// store holds once its game ended.
//
// Players may answer for real: a referee reads the draw each game logs as a
// round starts, finds the answer its player means to give (the calculation
// that reaches the target, one that falls near it or one abandoned; the
// longest word, a short one, letters the dictionary refuses, or no word) and
// writes the steps that type it, which the game's script plays as they come.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/Singleton.h"
#include "core/WordDictionary.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "numbers/NumbersSolver.h"

extern char** environ;

namespace duoplay {

namespace fs = std::filesystem;

// ---- the players' scripts ----

// From the start of a profile already played to the main menu: the tip of the day, the welcome.
inline std::string toMainMenu() {
    return "until TipsScene 30\n"
           "wait 1\ntap 908 52\nwait 1\ntap 908 52\n"
           "until WelcomeScene 30\n"
           "wait 1\ntap 908 52\n"
           "until MainMenuScene 30\n";
}

// From the start of a profile already played to the pairing screen, then play.
inline std::string toPairing() {
    return toMainMenu() +
           "wait 2\ntap 680 300\n"
           "until DuoSelectScene 30\n"
           "wait 1\n";
}

// The pairing screen's question about the partner found, answered yes (Oui).
inline std::string confirmPartner(const std::string& name = "") {
    return "until-text 30 Jouer avec " + name + "\nwait 0.3\ntap 720 80\n";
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
    // The standings themselves (their points), not the wait for the partner's count before them.
    return "until GameHandlerScene 90\nuntil-text 90 point\n"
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

// What a player answers in a round.
enum class Answer {
    Exact,      // numbers: the solver's calculation, which reaches the target when it can
    Near,       // numbers: that calculation without its last line (or two plates added)
    Abandoned,  // numbers: a line entered, then the board cleared, and nothing validated but that
    Longest,    // letters: a longest word of the draw, one with an accent in its spelling when there is one
    Short,      // letters: a word of three to five letters
    Refused,    // letters: letters of the draw that the dictionary does not know
    NoWord,     // letters: nothing entered
};

// The steps of a player's answer to the k-th round a run of its game plays, written by the referee.
inline std::string answerFile(const fs::path& dir, const std::string& player, int run, int round) {
    return (dir / (player + "-" + std::to_string(run) + "-answer-" + std::to_string(round) + ".txt"))
        .string();
}

// A numbers round: once the board is there, the steps the referee wrote for it.
inline std::string numbersRound(const fs::path& dir, const std::string& player, int run, int round,
                                const std::string& shot = "") {
    std::string s = "until ChiffresScene 90\nwait 6.5\n";
    if (!shot.empty()) s += "screenshot " + shot + "\n";
    return s + "play-file 60 " + answerFile(dir, player, run, round) + "\n";
}

// A letters round: five choices each, on this player's turns, then the steps the referee wrote.
inline std::string lettersRound(const fs::path& dir, const std::string& player, int run, int round,
                                const std::string& shot = "") {
    std::string s = "until LettresScene 90\n";
    for (int pick = 0; pick < 5; ++pick)
        s += "until-text 60 À votre tour\n" + std::string(pick % 2 == 0 ? "tap 820 240\n" : "tap 140 240\n") +
             "wait 0.7\n";
    s += "play-file 60 " + answerFile(dir, player, run, round) + "\n";
    if (!shot.empty()) s += "screenshot " + shot + "\n";
    return s + "tap 840 60\n";
}

// ---- the referee ----

inline std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The keys that enter a calculation as the solver writes it ("75 * 5 = 375"
// a line), a pause after each line so that a number never runs into the next.
inline std::string typedCalculation(const std::vector<std::string>& lines) {
    std::string steps;
    for (const std::string& line : lines) {
        const std::vector<std::string> w = splitWords(line);
        if (w.size() < 3) continue;
        const std::string op = w[1] == "*" || w[1] == "x" || w[1] == "\u00d7" ? "x" : w[1];
        steps += "type " + w[0] + op + w[2] + "\nwait 1\n";
    }
    return steps;
}

// The answer a player gives to a draw. Numbers: "target p1 ... p6"; letters: the ten letters.
inline std::string answerSteps(Answer a, const std::string& draw, const WordDictionary& dictionary) {
    if (a == Answer::Exact || a == Answer::Near || a == Answer::Abandoned) {
        const std::vector<std::string> w = splitWords(draw);
        NumbersSolver::Values tiles{};
        for (int i = 0; i < 6; ++i) tiles[i] = std::stoi(w[1 + i]);
        NumbersSolver solver;
        solver.findSolution(std::stoi(w[0]), tiles);
        std::vector<std::string> lines;
        std::istringstream in(solver.bestText());
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) lines.push_back(line);
        if (a == Answer::Near) {
            if (lines.size() > 1)
                lines.pop_back();
            else
                lines = {w[1] + " + " + w[2] + " = 0"};
        }
        if (a == Answer::Abandoned)
            return typedCalculation({lines.front()}) + "key Delete\nwait 0.5\nkey Return\n";
        return typedCalculation(lines) + "key Return\n";
    }
    // Every word the letters make, by the letters taken.
    std::vector<std::string> words;
    for (int mask = 1; mask < (1 << draw.size()); ++mask) {
        std::string letters;
        for (size_t i = 0; i < draw.size(); ++i)
            if (mask & (1 << i)) letters += draw[i];
        if (letters.size() < 2) continue;
        WordDictionary& d = const_cast<WordDictionary&>(dictionary);
        d.initWordList();
        d.wordsForLetters(letters);
        for (const std::string& word : d.longestWordList()) words.push_back(word);
    }
    std::string word;
    if (a == Answer::Longest) {
        for (const std::string& w : words) {
            const size_t n = WordDictionary::convertWord(w).size(),
                         best = WordDictionary::convertWord(word).size();
            const bool accented = w.size() > n, bestAccented = word.size() > best;
            if (n > best || (n == best && accented && !bestAccented)) word = w;
        }
    } else if (a == Answer::Short) {
        // The shortest word of three letters or more: never as long as the longest.
        for (const std::string& w : words) {
            const size_t n = WordDictionary::convertWord(w).size();
            if (n >= 3 && (word.empty() || n < WordDictionary::convertWord(word).size())) word = w;
        }
    } else if (a == Answer::Refused) {
        // The drawn letters in their order, as many as it takes to make no word.
        for (size_t n = 4; n <= draw.size() && word.empty(); ++n)
            if (dictionary.isMot(draw.substr(0, n)).empty()) word = draw.substr(0, n);
    }
    std::string steps = "wait 2\n";
    if (!word.empty()) steps += "type " + WordDictionary::convertWord(word) + "\nwait 0.5\n";
    return steps;
}

// Reads each game's log as it grows; for each round a game logs, writes the
// steps of the answer its player gives there, by the player's plan.
class Referee {
  public:
    explicit Referee(fs::path dir) : dir_(std::move(dir)) { dictionary_.loadAll(ZORM_TEST_ASSETS); }
    ~Referee() { stop(); }

    void plan(const std::string& player, std::vector<Answer> answers) { plans_[player] = std::move(answers); }
    // The logs to read: each run of a player's game writes its own.
    struct Log {
        std::string player;
        int run;
        fs::path path;
    };
    void start(std::function<std::vector<Log>()> logs) {
        logs_ = std::move(logs);
        thread_ = std::thread([this] {
            while (!stopping_) {
                readLogs();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    void stop() {
        stopping_ = true;
        if (thread_.joinable()) thread_.join();
    }
    // The draws each player answered, in order ("numbers 427 100 25 3 7 5 1", "letters ertsanilou"),
    // and the steps of its answers.
    std::vector<std::string> answered(const std::string& player) {
        std::lock_guard<std::mutex> lock(mutex_);
        return answered_[player];
    }
    std::vector<std::string> answers(const std::string& player) {
        std::lock_guard<std::mutex> lock(mutex_);
        return answers_[player];
    }

  private:
    void readLogs() {
        for (const Log& log : logs_()) {
            std::ifstream in(log.path);
            if (!in) continue;
            in.seekg(static_cast<std::streamoff>(read_[log.path.string()]));
            for (std::string line; std::getline(in, line);) {
                if (in.eof()) break;  // a line still being written
                read_[log.path.string()] += line.size() + 1;
                answerRound(log, line);
            }
        }
    }
    void answerRound(const Log& log, const std::string& line) {
        const std::string& player = log.player;
        std::string draw;
        bool numbers = false;
        if (size_t at = line.find("duo: numbers round, target "); at != std::string::npos) {
            std::string rest = line.substr(at + 27);
            const size_t comma = rest.find(", plates ");
            if (comma == std::string::npos) return;
            draw = rest.substr(0, comma) + " " + rest.substr(comma + 9);
            numbers = true;
        } else if (size_t at2 = line.find("duo: letters round, letters "); at2 != std::string::npos) {
            draw = line.substr(at2 + 28);
        } else {
            return;
        }
        const int round = roundsOfRun_[log.path.string()]++;
        const int planned = rounds_[player]++;
        const std::vector<Answer>& plan = plans_[player];
        Answer a = planned < static_cast<int>(plan.size()) ? plan[planned] : Answer::NoWord;
        // A plan of one kind of round meets the other: its nearest answer of that kind.
        if (numbers && a >= Answer::Longest) a = Answer::Near;
        if (!numbers && a < Answer::Longest) a = Answer::Short;
        const std::string steps = answerSteps(a, draw, dictionary_);
        const fs::path file = answerFile(dir_, player, log.run, round);
        const fs::path draft = file.string() + ".draft";
        std::ofstream(draft) << steps;
        fs::rename(draft, file);
        std::lock_guard<std::mutex> lock(mutex_);
        answered_[player].push_back((numbers ? "numbers " : "letters ") + draw);
        answers_[player].push_back(steps);
    }

    fs::path dir_;
    WordDictionary dictionary_;
    std::map<std::string, std::vector<Answer>> plans_;
    std::map<std::string, int> rounds_, roundsOfRun_;
    std::map<std::string, size_t> read_;
    std::map<std::string, std::vector<std::string>> answered_, answers_;
    std::function<std::vector<Log>()> logs_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
};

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
    std::string peer;              // HOST:PORT of the game it calls, or empty: it waits for the call
    std::string server;            // the duo server (--duo-server), or empty: the local network
    std::vector<std::string> env;  // NAME=VALUE added to the test's own environment
    std::string program = ZORM_TEST_BINARY_DIR "/zorm";
    pid_t pid = -1;
    int runs = 0;

    fs::path log() const { return data.parent_path() / (name + "-" + std::to_string(runs) + ".log"); }

    void start(const std::string& script) {
        ++runs;
        const fs::path scriptFile = data.parent_path() / (name + "-" + std::to_string(runs) + ".txt");
        std::ofstream(scriptFile) << script << "quit\n";
        std::vector<std::string> args = {program,       "--offscreen", "--data-dir",
                                         data.string(), "--script",    scriptFile.string()};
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

// Writes into `s` a first profile NAME that has played before, the help screens seen.
inline void writePlayedProfile(engine::UserDefault* s, const std::string& name, int avatar) {
    for (const char* key : {"firstBootSeen_p1", "profileCreated_p1", "firstWelcomeSeen_p1",
                            "firstPlayDuoSeen_p1", "firstPlayChiffreSeen_p1", "firstPlayLetterSeen_p1"})
        s->setBoolForKey(key, true);
    s->setStringForKey("userName_p1", name);
    s->setIntegerForKey("userAvatar_p1", avatar);
    s->setIntegerForKey("tips1length", 8);
    s->setStringForKey("tips1word", "triangle+integral");
    s->setIntegerForKey("tips2length", 10);
    s->setStringForKey("tips2word", "crieraient+recreerait");
    s->flush();
}

// A player whose profile has played before, with the help screens seen, in DIR/ID.
inline Player playedProfile(const fs::path& dir, const std::string& id, const std::string& name, int avatar) {
    Player p;
    p.name = id;
    p.data = dir / id;
    engine::UserDefault::setStorageDirectory(p.data.string());
    engine::FileUtils::getInstance()->setSearchPaths({ZORM_TEST_ASSETS});
    Singleton::getInstance();  // the profile defaults
    writePlayedProfile(engine::UserDefault::getInstance(), name, avatar);
    Singleton::kill();
    engine::UserDefault::destroyInstance();
    return p;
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
        referee_ = std::make_unique<Referee>(dir_);
    }
    // The referee answers for both players, from the logs of every run of their games.
    void startReferee() {
        referee_->start([this] {
            std::vector<Referee::Log> logs;
            for (const Player* p : {&host_, &guest_})
                for (int run = 1; run <= kMaxRuns; ++run)
                    logs.push_back({p->name, run,
                                    p->data.parent_path() / (p->name + "-" + std::to_string(run) + ".log")});
            return logs;
        });
    }
    // A file of no steps that comes once `trigger` exists: a script that plays it waits for that.
    std::string releaseWhen(const std::string& trigger) {
        const fs::path release = dir_ / ("release-" + std::to_string(releases_.size()) + ".txt");
        releases_.emplace_back([this, trigger, release] {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(300);
            while (!fs::exists(trigger) && std::chrono::steady_clock::now() < end && !HasFailure())
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            std::ofstream(release.string() + ".draft") << "# go on\n";
            fs::rename(release.string() + ".draft", release);
        });
        return release.string();
    }
    void TearDown() override {
        for (std::thread& t : releases_) t.join();
        if (referee_) referee_->stop();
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
        return playedProfile(dir_, id, name, avatar);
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
        for (const char* key :
             {"currentDuoRoundLength_p1", "currentDuoRound_p1", "currentDuoGame_p1", "currentDuoMyScore_p1",
              "currentDuoMyRoundWon_p1", "currentDuoP2Score_p1", "currentDuoP2RoundWon_p1"})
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

    static constexpr int kMaxRuns = 4;
    fs::path dir_, shots_;
    Player host_, guest_;
    std::unique_ptr<Referee> referee_;
    std::vector<std::thread> releases_;
};

}  // namespace duoplay
