// The server's limits as rules, on a clock the test moves: messages per
// second with a burst, connections and wrong codes per address; and the
// command line that sets them.
#include <gtest/gtest.h>

#include "Limits.h"
#include "Settings.h"

namespace {

using namespace std::chrono_literals;
using zserver::SteadyClock;

// Every case is a rate, a burst and a list of takes at offsets from t0. With rate 10 and burst 1,
// the take at 50 ms finds half a token and is refused; the one at 100 ms finds a whole one, so the
// refusal cost nothing. With burst 2, ten idle seconds would earn 100 tokens, but only 2 are
// there.
TEST(Limits, MessagesPerSecondAllowABurstThenTheRate) {
    const SteadyClock::time_point t0{};
    const struct {
        const char* what;
        double rate, burst;
        std::vector<std::pair<std::chrono::milliseconds, bool>> takes;  // when, whether allowed
    } cases[] = {
        {"a burst at once", 10, 3, {{0ms, true}, {0ms, true}, {0ms, true}, {0ms, false}}},
        {"refilled at the rate",
         10,
         1,
         {{0ms, true}, {50ms, false}, {100ms, true}, {150ms, false}, {200ms, true}}},
        {"never above the burst", 10, 2, {{0ms, true}, {10000ms, true}, {10000ms, true}, {10000ms, false}}},
        {"a steady pace at the rate", 2, 1, {{0ms, true}, {500ms, true}, {1000ms, true}, {1400ms, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A bucket starts full: the first case takes three at t0 itself, before any time has
        // passed to refill it.
        zserver::TokenBucket bucket(c.rate, c.burst, t0);
        for (const auto& [when, allowed] : c.takes)
            EXPECT_EQ(bucket.take(t0 + when), allowed) << when.count();
    }
}

TEST(Limits, ConnectionsPerAddressAreCountedAndGivenBack) {
    // At most two connections per address; the second argument, the wrong codes per minute, plays
    // no part here.
    zserver::AddressBook book(2, 10);
    EXPECT_TRUE(book.connect("10.0.0.1"));
    EXPECT_TRUE(book.connect("10.0.0.1"));
    // A refused connection is not counted: the count below is still 2, and a single disconnect
    // makes room for another.
    EXPECT_FALSE(book.connect("10.0.0.1"));
    EXPECT_TRUE(book.connect("10.0.0.2"));
    EXPECT_EQ(book.connections("10.0.0.1"), 2u);
    book.disconnect("10.0.0.1");
    EXPECT_TRUE(book.connect("10.0.0.1"));
    book.disconnect("10.0.0.1");
    book.disconnect("10.0.0.1");
    book.disconnect("10.0.0.2");
    book.disconnect("10.0.0.2");  // once too often: nothing below zero
    EXPECT_EQ(book.connections("10.0.0.2"), 0u);
    EXPECT_EQ(book.size(), 0u);  // nothing kept for addresses with nothing counted
}

TEST(Limits, WrongCodesPerAddressStopTriesForTheRestOfTheMinute) {
    // Three wrong codes per minute; the connection limit of 10 is not reached here.
    zserver::AddressBook book(10, 3);
    const SteadyClock::time_point t0 = SteadyClock::time_point{} + 1h;
    int wait = 0;
    for (int i = 0; i < 3; ++i) {
        // Asked before the code is reported wrong, so the third try is still allowed: only two are
        // counted by then.
        EXPECT_TRUE(book.mayTryCode("10.0.0.1", t0 + std::chrono::seconds(i), &wait));
        book.wrongCode("10.0.0.1", t0 + std::chrono::seconds(i));
    }
    EXPECT_FALSE(book.mayTryCode("10.0.0.1", t0 + 20s, &wait));
    // The wait ends 60 seconds after t0, when the first wrong code came, and not after the last
    // one at 2 seconds: 60 - 20 = 40.
    EXPECT_EQ(wait, 40);
    EXPECT_TRUE(book.mayTryCode("10.0.0.2", t0 + 20s, &wait));  // another address
    EXPECT_FALSE(book.mayTryCode("10.0.0.1", t0 + 59s, &wait));
    EXPECT_EQ(wait, 1);
    // The limit is lifted at exactly 60 seconds; at 59 there was still one to wait.
    EXPECT_TRUE(book.mayTryCode("10.0.0.1", t0 + 60s, &wait));
    // Sweeping drops addresses whose minute is over. The second address, which only asked, must
    // leave nothing behind either.
    book.sweep(t0 + 61s);
    EXPECT_EQ(book.size(), 0u);
}

TEST(Limits, TheCommandLineSetsEachLimit) {
    // The check is null where parsing must fail, since no settings are to be looked at then.
    const struct {
        std::vector<const char*> args;
        bool ok;
        std::function<bool(const zserver::Settings&)> check;
    } cases[] = {
        {{},
         true,
         [](const zserver::Settings& s) {
             // With no arguments, these are the defaults. Changing one in the server means
             // changing it here.
             return s.bind == "127.0.0.1" && s.port == 8080 && s.maxFrame == 4096 &&
                    s.store.awayWindow == 120s && s.store.codeLifetime == 900s &&
                    s.codeAttemptsPerMinute == 10;
         }},
        {{"--bind", "0.0.0.0", "--port=0"},
         true,
         [](const zserver::Settings& s) { return s.bind == "0.0.0.0" && s.port == 0; }},
        {{"--origin", "https://zorm.example/", "--origin", "http://localhost:8080"},
         true,
         [](const zserver::Settings& s) {
             // A repeated --origin adds to the list instead of replacing it, and the slash at the
             // end is cut off.
             return s.origins == std::vector<std::string>{"https://zorm.example", "http://localhost:8080"};
         }},
        {{"--max-frame", "1024", "--rate", "5", "--burst", "10", "--per-address", "4", "--max-rooms", "100"},
         true,
         [](const zserver::Settings& s) {
             return s.maxFrame == 1024 && s.messagesPerSecond == 5 && s.messageBurst == 10 &&
                    s.connectionsPerAddress == 4 && s.store.maxRooms == 100;
         }},
        {{"--away", "30", "--code-lifetime", "60", "--backlog", "8", "--idle", "10"},
         true,
         [](const zserver::Settings& s) {
             // --away, --code-lifetime and --idle are given in whole seconds.
             return s.store.awayWindow == 30s && s.store.codeLifetime == 60s && s.store.backlogEntries == 8 &&
                    s.idleTimeout == 10s;
         }},
        {{"--port", "70000"}, false, nullptr},
        {{"--port", "80x"}, false, nullptr},
        {{"--max-frame", "100000"}, false, nullptr},  // above what the protocol allows
        {{"--origin", "zorm.example"}, false, nullptr},
        {{"--rate"}, false, nullptr},
        {{"--colour", "red"}, false, nullptr},
    };
    for (const auto& c : cases) {
        // The first entry stands for the program's name, as in main(), and is not an option.
        std::vector<const char*> argv = {"zorm-server"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        zserver::Settings s;
        bool help = false;
        std::string error;
        const bool ok = zserver::parseSettings(static_cast<int>(argv.size()), argv.data(), &s, &help, &error);
        SCOPED_TRACE(c.args.empty() ? "defaults" : c.args[0]);
        EXPECT_EQ(ok, c.ok) << error;
        // An error text comes with each failure and with no success.
        EXPECT_EQ(error.empty(), c.ok);
        // Calling an empty std::function would throw, so the check is tested as well as the
        // result.
        if (ok && c.check) {
            EXPECT_TRUE(c.check(s));
        }
    }
}

}  // namespace
