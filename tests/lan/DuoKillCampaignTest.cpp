// The kill campaign: two real games on the loopback address play a connected
// match, one is killed at a random moment and then the other, and their two
// stores are read: they must agree by the rules both games apply at the next
// pairing (the same match, or one game apart, a game in flight counted alike
// or dropped on both, or the match one of them ended a game ahead of the
// other; a game counted on one side only is never taken on trust), and the
// next run goes on from there through the
// real pairing, each game as its store says (the match in progress when it
// has one, else a new match), which must take it. Kills land anywhere:
// in a round, on the standings, in the setup, and inside a flush of the store
// (its temporary file is then found beside it): half the runs aim the first
// kill at the moment the game starts a write of its store.
//
// A short campaign runs with the other tests; a long one on demand:
//   ZORM_KILL_RUNS=200 ZORM_KILL_PAIRS=4 build/tests/zorm_lan_tests --gtest_filter='DuoKillCampaign.*'
// (with ZORM_KILL_GAME_DIR=DIR, a folder holding copies of build/zorm,
// build/libzorm.so and build/assets, the build may change meanwhile).
// It prints its figures: runs, kills, kills inside a flush, disagreements,
// continues refused.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <random>
#include <thread>

#include "DuoPlayers.h"
#include "duo/DuoRules.h"

namespace {

using namespace duoplay;

std::mutex gStoreMutex;  // the store and the game context are one per process

int fromEnvironment(const char* name, int fallback) {
    const char* v = std::getenv(name);
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : fallback;
}

struct Figures {
    std::atomic<int> runs{0}, kills{0}, killsInFlush{0}, disagreements{0}, refusedContinues{0}, continues{0},
        broughtForward{0}, inFlightKept{0}, inFlightPlayedAgain{0};
};

// A pair of players with their own folder, ports and stores.
class Pair {
  public:
    Pair(const fs::path& dir, std::uint32_t seed) : dir_(dir), random_(seed) {
        fs::create_directories(dir_);
        host_ = makePlayer("ana", "Ana", 3);
        guest_ = makePlayer("bob", "Bob", 11);
        host_.port = freePort();
        guest_.port = freePort();
        guest_.peer = "127.0.0.1:" + std::to_string(host_.port);
        // A copy of the game made for a long campaign (its program, library and assets in one
        // folder), so that the build may change meanwhile.
        if (const char* game = std::getenv("ZORM_KILL_GAME_DIR"))
            for (Player* p : {&host_, &guest_}) {
                p->program = std::string(game) + "/zorm";
                p->env = {"LD_LIBRARY_PATH=" + std::string(game)};
            }
    }
    ~Pair() {
        host_.kill();
        guest_.kill();
    }

    // One run: both games started from their stores, killed one after the other at random moments.
    void run(Figures& f, std::string* problem) {
        const Match a = read(host_), b = read(guest_);
        // Each player goes on with the match his game holds, or sets up a new one.
        const bool continuing = a.inProgress || b.inProgress;
        // The match they go on from: a game in flight is kept or played again at the pairing.
        const duo::MatchState from = a.inProgress && b.inProgress
                                         ? duo::resolve(a.held(), duo::offered(b.held())).match
                                         : duo::offered((a.inProgress ? a : b).held());
        const int parity = continuing ? duo::settled(from)[2] % 2 : 0;
        host_.start(script(true, a.inProgress, parity));
        guest_.start(script(false, b.inProgress, parity));
        std::uniform_int_distribution<int> firstKill(1500, 20000), secondKill(0, 2500);
        const bool hostFirst = random_() % 2 == 0;
        // Half the runs aim the first kill at the moment a write of the store begins.
        const bool atAWrite = random_() % 2 == 0;
        Player& first = hostFirst ? host_ : guest_;
        Player& second = hostFirst ? guest_ : host_;
        if (atAWrite) {
            sleepMs(firstKill(random_) / 2);
            killAtNextWrite(first, firstKill(random_) / 2);
        } else {
            sleepMs(firstKill(random_));
        }
        killCounting(first, f);
        sleepMs(secondKill(random_));
        killCounting(second, f);
        const bool refused = continuing && (refusedContinue(host_) || refusedContinue(guest_));
        if (broughtForward(host_) || broughtForward(guest_)) ++f.broughtForward;
        // A game in flight at the pairing, as each game resolved it.
        for (const Player* p : {&host_, &guest_}) {
            const std::string out = p->output();
            if (out.find("the game in flight counted alike by the partner, kept") != std::string::npos)
                ++f.inFlightKept;
            if (out.find("the game in flight not counted by the partner, played again") != std::string::npos)
                ++f.inFlightPlayedAgain;
        }
        ++f.runs;
        if (continuing) ++f.continues;
        if (refused) {
            ++f.refusedContinues;
            *problem += "a continue refused at run " + std::to_string(f.runs.load()) + "\n";
        }

        const Match x = read(host_), y = read(guest_);
        if (!agree(x, y)) {
            ++f.disagreements;
            *problem += "stores apart after run " + std::to_string(f.runs.load()) + ": " + describe(x) +
                        " / " + describe(y) + "\n";
            reset();  // the next run starts a new match
        } else if (x.inProgress != y.inProgress && !caughtUpNext(x, y)) {
            // One match only set up, or decided on the device that holds it, the other device
            // without the match ended: the next pairing leaves it, or its standings end it there
            // alone (both shown by the rules' tests). A new match next.
            reset();
        }
    }

  private:
    struct Match {
        bool inProgress = false;
        bool over = false;  // decided, its standings not yet shown
        duo::MatchState state{};
        bool hasFinished = false;  // the last connected match this device ended
        duo::MatchState finished{};
        bool inFlight = false;  // a game began and was not yet counted with the partner
        duo::MatchState before{};
        duo::HeldMatch held() const { return {state, inFlight, before}; }
        // Decided, its standings shown here alone: no count left to check with the partner.
        bool overAlone() const { return over && !held().unchecked(); }
    };

    Match read(const Player& p) {
        std::lock_guard<std::mutex> lock(gStoreMutex);
        engine::UserDefault::setStorageDirectory(p.data.string());
        engine::UserDefault* s = engine::UserDefault::getInstance();
        Match m;
        m.inProgress = !s->getBoolForKey("currentDuoNewGame_p1");
        const char* keys[] = {"currentDuoRoundLength_p1", "currentDuoRound_p1",      "currentDuoGame_p1",
                              "currentDuoMyScore_p1",     "currentDuoMyRoundWon_p1", "currentDuoP2Score_p1",
                              "currentDuoP2RoundWon_p1"};
        for (size_t i = 0; i < m.state.size(); ++i) m.state[i] = s->getIntegerForKey(keys[i]);
        duo::settled(m.state, &m.over);
        m.over = m.inProgress && m.over;
        m.hasFinished = duo::matchFromText(s->getStringForKey("finishedDuoMatch_p1"), &m.finished);
        m.inFlight = duo::matchFromText(s->getStringForKey("currentDuoGameInFlight_p1"), &m.before);
        engine::UserDefault::destroyInstance();
        return m;
    }

    // What the next pairing makes of the two stores.
    static bool agree(const Match& a, const Match& b) {
        if (!a.inProgress && !b.inProgress) return true;
        if (a.inProgress && b.inProgress) {
            const duo::Resolution x = duo::resolve(a.held(), duo::offered(b.held()));
            const duo::Resolution y = duo::resolve(b.held(), duo::offered(a.held()));
            const bool goOn = x.agreement != duo::Agreement::Differ && y.agreement != duo::Agreement::Differ;
            return goOn || (a.overAlone() && b.overAlone());
        }
        const Match& held = a.inProgress ? a : b;
        return duo::hasNoGame(duo::offered(held.held())) || held.overAlone() || caughtUpNext(a, b);
    }

    // One device ended the match the other still holds, a game behind or its last game counted:
    // the next pairing brings the one behind forward from the ended match.
    static bool caughtUpNext(const Match& a, const Match& b) {
        if (a.inProgress == b.inProgress) return false;
        const Match& held = a.inProgress ? a : b;
        const Match& ended = a.inProgress ? b : a;
        if (!ended.hasFinished || held.overAlone() || duo::hasNoGame(duo::offered(held.held()))) return false;
        const duo::Agreement k = duo::agreement(ended.finished, duo::offered(held.held()));
        return (k == duo::Agreement::Same || k == duo::Agreement::Ahead) &&
               duo::resolve(held.held(), ended.finished).agreement != duo::Agreement::Differ;
    }

    static std::string describe(const Match& m) {
        if (!m.inProgress) return "no match";
        std::string s;
        for (int v : m.state) s += std::to_string(v) + " ";
        if (m.inFlight) s += "(game in flight from " + duo::matchText(m.before) + ") ";
        return s + (m.over ? "(over)" : "");
    }

    // Both stores back to no match in progress.
    void reset() {
        std::lock_guard<std::mutex> lock(gStoreMutex);
        for (const Player* p : {&host_, &guest_}) {
            engine::UserDefault::setStorageDirectory(p->data.string());
            engine::FileUtils::getInstance()->setSearchPaths({ZORM_TEST_ASSETS});
            Singleton::getInstance()->resetDuoGameData(1);
            engine::UserDefault::getInstance()->flush();
            Singleton::kill();
            engine::UserDefault::destroyInstance();
        }
    }

    // The pairing (a new match of four games a set, or the match in progress), then games until killed.
    std::string script(bool host, bool continuing, int parity) const {
        std::string s = toPairing();
        if (continuing) {
            s += "tap 350 160\ntap 856 36\n"
                 "until DuoScene 30\nwait 0.5\ntap 908 52\n"
                 "until DuoConnectScene 30\nwait 0.5\ntap 908 52\n" +
                 confirmPartner() + "until GameHandlerScene 60\n";
        } else {
            s += "tap 348 92\ntap 856 36\nuntil DuoConnectScene 30\nwait 0.5\ntap 908 52\n" +
                 confirmPartner() + "until DuoScene 30\nwait 0.5\n";
            s += host ? "tap 320 120\nwait 0.3\ntap 320 120\nwait 0.3\nsleep 1\ntap 908 52\n"
                      : "sleep 1\ntap 908 52\n";
        }
        // Games until the kill: numbers and letters alike, each screen passed as it comes.
        for (int game = 0; game < 12; ++game)
            s += startNextGame() + ((game + parity) % 2 == 0 ? numbersRound(host) : lettersRound()) +
                 toFeedbackAndOn();
        return s;
    }

    // The pairing said the two matches differ, or that one goes on while the other starts anew.
    static bool refusedContinue(const Player& p) {
        const std::string out = p.output();
        return out.find("the continue is refused") != std::string::npos ||
               out.find("the partner goes on with a match") != std::string::npos;
    }

    // The pairing brought the partner forward from the match this game ended.
    static bool broughtForward(const Player& p) {
        return p.output().find("its last game sent") != std::string::npos;
    }

    void killCounting(Player& p, Figures& f) {
        if (p.pid <= 0) return;
        p.kill();
        ++f.kills;
        if (fs::exists(p.data / "UserDefault.xml.tmp")) {
            ++f.killsInFlush;
            fs::remove(p.data / "UserDefault.xml.tmp");
        }
    }

    // Kills the game as soon as it starts a write of its store (its temporary file appears),
    // or after `ms` without one. The kill then lands inside the write, or just after it.
    static void killAtNextWrite(Player& p, int ms) {
        const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (watch < 0 || inotify_add_watch(watch, p.data.c_str(), IN_CREATE | IN_MODIFY) < 0) {
            if (watch >= 0) ::close(watch);
            sleepMs(ms);
            return;
        }
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        alignas(inotify_event) char events[4096];
        bool seen = false;
        while (!seen && std::chrono::steady_clock::now() < end) {
            pollfd one{watch, POLLIN, 0};
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (poll(&one, 1, static_cast<int>(std::max<long long>(1, left.count()))) <= 0) continue;
            const ssize_t n = ::read(watch, events, sizeof events);
            for (ssize_t at = 0; n > 0 && at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(events + at);
                if (e->len && std::string(e->name) == "UserDefault.xml.tmp") seen = true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        if (seen && p.pid > 0) ::kill(p.pid, SIGKILL);  // at once; killCounting reaps it
        ::close(watch);
    }

    static void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

    Player makePlayer(const std::string& id, const std::string& name, int avatar) {
        std::lock_guard<std::mutex> lock(gStoreMutex);
        return playedProfile(dir_, id, name, avatar);
    }

    fs::path dir_;
    std::mt19937 random_;
    Player host_, guest_;
};

TEST(DuoKillCampaign, TwoGamesKilledAtRandomMomentsAlwaysAgree) {
    const int runs = fromEnvironment("ZORM_KILL_RUNS", 3);
    const int pairs = fromEnvironment("ZORM_KILL_PAIRS", 1);
    const std::uint32_t seed =
        static_cast<std::uint32_t>(fromEnvironment("ZORM_KILL_SEED", std::random_device{}()));
    std::string pattern = (fs::temp_directory_path() / "zorm-kill-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;

    Figures f;
    std::vector<std::string> problems(static_cast<size_t>(pairs));
    std::vector<std::thread> threads;
    std::atomic<int> next{0};
    for (int i = 0; i < pairs; ++i)
        threads.emplace_back([&, i] {
            Pair pair(dir / ("pair" + std::to_string(i)), seed + static_cast<std::uint32_t>(i));
            while (next++ < runs) pair.run(f, &problems[static_cast<size_t>(i)]);
        });
    for (std::thread& t : threads) t.join();

    std::cout << "kill campaign (seed " << seed << "): " << f.runs << " runs, " << f.kills << " kills, "
              << f.killsInFlush << " inside a flush, " << f.disagreements << " disagreements, " << f.continues
              << " continues, " << f.refusedContinues << " refused, " << f.broughtForward
              << " brought forward from an ended match, " << f.inFlightKept << " games in flight kept, "
              << f.inFlightPlayedAgain << " played again\n";
    for (const std::string& p : problems) EXPECT_EQ(p, "");
    EXPECT_EQ(f.disagreements, 0);
    EXPECT_EQ(f.refusedContinues, 0);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
