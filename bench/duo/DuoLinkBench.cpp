// The connected duo's link between two games on the loopback address:
//   - the round trip of one message, both games servicing as fast as they can;
//   - the wall time a connected numbers round adds to a local one: the wait
//     before the round (both ready, the host's numbers) and after it (both
//     answers, the best result), with each game servicing its link once per
//     frame of 1/60 s and its screen reading the record at the game's own
//     interval (bridge::kRecordPollSeconds: every frame, the first arg), and,
//     to compare, with the polls of 0.1 s the rounds once had (arg 100 ms).
// A message sent during a frame is read at the partner's next frame at the earliest.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <thread>

#include "lan/LanLink.h"

namespace {

using bridge::LinkState;
using duowire::Message;
using duowire::Type;
using Clock = std::chrono::steady_clock;

struct Game {
    explicit Game(lan::LanConfig config) : link(std::move(config)) {
        std::string error;
        if (!link.open(&error)) std::abort();
    }
    void service() {
        link.service([this](const Message& m) {
            ++received[static_cast<int>(m.type)];
            return true;
        });
    }
    int take(Type t) {
        const int n = received[static_cast<int>(t)];
        received[static_cast<int>(t)] = 0;
        return n;
    }
    lan::LanLink link;
    int received[32] = {};
};

lan::LanConfig config(int peerPort = 0) {
    lan::LanConfig c;
    c.port = 0;
    c.discovery = false;
    if (peerPort) {
        c.peerHost = "127.0.0.1";
        c.peerPort = peerPort;
    }
    return c;
}

struct Pair {
    Pair() : host(config()), guest(config(host.link.port())) {
        host.link.startSearch("Ana");
        guest.link.startSearch("Bob");
        while (host.link.state() != LinkState::Connected || guest.link.state() != LinkState::Connected) {
            host.service();
            guest.service();
        }
    }
    Game host, guest;
};

void BM_LoopbackRoundTrip(benchmark::State& state) {
    Pair p;
    for (auto _ : state) {
        p.guest.link.send(duowire::chiffresUserResult(427));
        while (!p.host.take(Type::ChiffresUserResult)) p.host.service();
        p.host.link.send(duowire::chiffresUserResult(431));
        while (!p.guest.take(Type::ChiffresUserResult)) p.guest.service();
    }
}
BENCHMARK(BM_LoopbackRoundTrip)->Unit(benchmark::kMicrosecond);

// Frames of 1/60 s on the wall clock until `done`; each game services its link
// every frame and looks at what arrived at its screen's poll.
double framesUntil(Pair& p, double pollSeconds, const std::function<bool(double now)>& done) {
    const auto frame = std::chrono::microseconds(16667);
    const Clock::time_point start = Clock::now();
    // What a frame sent is read from the next frame on.
    Clock::time_point next = start + frame;
    std::this_thread::sleep_until(next);
    double lastPoll = 0;
    for (;;) {
        p.host.service();
        p.guest.service();
        const double now = std::chrono::duration<double>(Clock::now() - start).count();
        if (pollSeconds <= 0 || now - lastPoll >= pollSeconds) {
            lastPoll = now;
            if (done(now)) return now;
        }
        next += frame;
        std::this_thread::sleep_until(next);
    }
}

void BM_ConnectedNumbersRoundExtraTime(benchmark::State& state) {
    Pair p;
    const double poll = state.range(0) / 1000.0;
    for (auto _ : state) {
        // Both press start: each says it is ready, the host sends the draw.
        p.host.link.send(duowire::readyGoNext());
        p.guest.link.send(duowire::readyGoNext());
        p.host.link.send(duowire::chiffresData(4, 2, 7, {1, 2, 25, 50, 75, 100}));
        bool hostReady = false, guestReady = false, guestNumbers = false;
        const double before = framesUntil(p, poll, [&](double) {
            hostReady = hostReady || p.host.take(Type::ReadyGoNext);
            guestReady = guestReady || p.guest.take(Type::ReadyGoNext);
            guestNumbers = guestNumbers || p.guest.take(Type::ChiffresData);
            return hostReady && guestReady && guestNumbers;
        });
        // Both validate; the host, first, solves and sends the best result.
        p.host.link.send(duowire::chiffresUserResult(427));
        p.guest.link.send(duowire::chiffresUserResult(431));
        p.host.link.send(duowire::chiffresBestResult(427, "75 x 5 = 375\n375 + 50 = 425\n425 + 2 = 427"));
        bool hostAnswer = false, guestAnswer = false, guestBest = false;
        const double after = framesUntil(p, poll, [&](double) {
            hostAnswer = hostAnswer || p.host.take(Type::ChiffresUserResult);
            guestAnswer = guestAnswer || p.guest.take(Type::ChiffresUserResult);
            guestBest = guestBest || p.guest.take(Type::ChiffresBestResult);
            return hostAnswer && guestAnswer && guestBest;
        });
        state.SetIterationTime(before + after);
    }
}
BENCHMARK(BM_ConnectedNumbersRoundExtraTime)
    ->Arg(static_cast<int>(bridge::kRecordPollSeconds * 1000))
    ->Arg(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
