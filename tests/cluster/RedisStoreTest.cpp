// The Redis room store of two nodes, driven directly on a Redis of the test's
// own: what each node's connections are told when the nodes' calls cross.
#include <gtest/gtest.h>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <optional>

#include "Cluster.h"
#include "RedisRoomStore.h"

namespace {

using namespace std::chrono_literals;
using zserver::Seat;
using zserver::StoreStatus;

// A node's connection, as the store sees it: what it was told.
struct Told : zserver::MemberListener {
    std::vector<std::string> joined;
    std::vector<roomwire::GoneReason> gone;
    void entriesAdded() override {}
    void partnerJoined(const std::string& name) override { joined.push_back(name); }
    void partnerAway(zserver::WallClock::time_point) override {}
    void partnerBack() override {}
    void partnerGone(roomwire::GoneReason reason) override { gone.push_back(reason); }
    void replaced() override {}
};

class TwoNodes : public ::testing::Test {
  protected:
    explicit TwoNodes(zserver::StoreLimits limits = {}) {
        zserver::RedisAddress address;
        address.port = redis_.port();
        auto quiet = [](const std::string&) {};
        a = std::make_unique<zserver::RedisRoomStore>(io_.get_executor(), limits,
                                                      std::vector<zserver::RedisAddress>{address}, quiet);
        b = std::make_unique<zserver::RedisRoomStore>(io_.get_executor(), limits,
                                                      std::vector<zserver::RedisAddress>{address}, quiet);
    }
    // Runs the nodes' replies until `done`, five seconds at most.
    bool until(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!done() && std::chrono::steady_clock::now() < end) io_.run_for(5ms);
        return done();
    }
    Seat create(zserver::RedisRoomStore& store, const std::string& name) {
        std::optional<Seat> seat;
        store.createRoom(name, [&](StoreStatus s, Seat got) { seat = s == StoreStatus::Ok ? got : Seat{}; });
        EXPECT_TRUE(until([&] { return seat.has_value(); }));
        return seat.value_or(Seat{});
    }
    Seat join(zserver::RedisRoomStore& store, const std::string& code, const std::string& name) {
        std::optional<Seat> seat;
        store.joinRoom(code, name,
                       [&](StoreStatus s, Seat got) { seat = s == StoreStatus::Ok ? got : Seat{}; });
        EXPECT_TRUE(until([&] { return seat.has_value(); }));
        return seat.value_or(Seat{});
    }
    bool attach(zserver::RedisRoomStore& store, const zserver::MemberRef& m, std::shared_ptr<Told> told) {
        std::optional<StoreStatus> status;
        store.attach(m, told, [&](StoreStatus s) { status = s; });
        return until([&] { return status.has_value(); }) && *status == StoreStatus::Ok;
    }

    clustertest::RedisProcess redis_;
    boost::asio::io_context io_;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work_{io_.get_executor()};
    std::unique_ptr<zserver::RedisRoomStore> a, b;
};

TEST_F(TwoNodes, AHostWhosePartnerJoinedBeforeItsAttachIsToldOnceWhenItAttaches) {
    const Seat host = create(*a, "Zoé");
    ASSERT_FALSE(host.member.code.empty());
    // The guest joins on the other node before the host's node attached it.
    const Seat guest = join(*b, host.member.code, "Léa");
    EXPECT_EQ(guest.partnerName, "Zoé");
    auto told = std::make_shared<Told>();
    ASSERT_TRUE(attach(*a, host.member, told));
    EXPECT_TRUE(until([&] { return !told->joined.empty(); }));
    EXPECT_EQ(told->joined, std::vector<std::string>{"Léa"});
    // Attached again (its game reconnected): nothing more to tell.
    auto again = std::make_shared<Told>();
    ASSERT_TRUE(attach(*a, host.member, again));
    until([] { return false; }, 200ms);
    EXPECT_TRUE(again->joined.empty());
}

class ShortLivedRooms : public TwoNodes {
  protected:
    static zserver::StoreLimits limits() {
        zserver::StoreLimits l;
        l.codeLifetime = 1s;
        l.awayWindow = 1s;
        l.endedKept = 1s;
        return l;
    }
    ShortLivedRooms() : TwoNodes(limits()) {}
    zserver::StoreCounts countsAfterSweep() {
        a->sweep(zserver::WallClock::now());
        until([] { return false; }, 300ms);
        return a->counts();
    }
};

TEST_F(ShortLivedRooms, ARoomNobodyUsesForItsWholeKeepEndsAndIsNoLongerCounted) {
    const Seat host = create(*a, "Zoé");
    const Seat guest = join(*b, host.member.code, "Léa");
    auto toldHost = std::make_shared<Told>(), toldGuest = std::make_shared<Told>();
    ASSERT_TRUE(attach(*a, host.member, toldHost));
    ASSERT_TRUE(attach(*b, guest.member, toldGuest));
    EXPECT_EQ(countsAfterSweep().roomsPlaying, 1u);
    // Both present, nothing sent: no deadline of theirs ends the room, its
    // keys would simply expire (code lifetime + away + ended kept: 3 s).
    for (int i = 0; i < 40 && (toldHost->gone.empty() || toldGuest->gone.empty()); ++i) {
        a->sweep(zserver::WallClock::now());
        until([] { return false; }, 200ms);
    }
    EXPECT_FALSE(toldGuest->gone.empty());
    EXPECT_EQ(toldHost->gone, std::vector<roomwire::GoneReason>{roomwire::GoneReason::TimedOut});
    const zserver::StoreCounts c = countsAfterSweep();
    EXPECT_EQ(c.roomsPlaying, 0u);
    EXPECT_EQ(c.roomsWaiting, 0u);
}

// A player waiting for a partner.
struct Waiting : zserver::QueueListener {
    std::optional<Seat> seat;
    void paired(const Seat& s) override { seat = s; }
};

// Two nodes on two Redis instances: the queue on the first.
class TwoInstances : public ::testing::Test {
  protected:
    TwoInstances() {
        std::vector<zserver::RedisAddress> both(2);
        both[0].port = queue_.port();
        both[1].port = other_.port();
        auto quiet = [](const std::string&) {};
        a = std::make_unique<zserver::RedisRoomStore>(io_.get_executor(), zserver::StoreLimits{}, both,
                                                      quiet);
        b = std::make_unique<zserver::RedisRoomStore>(io_.get_executor(), zserver::StoreLimits{}, both,
                                                      quiet);
    }
    bool until(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!done() && std::chrono::steady_clock::now() < end) io_.run_for(5ms);
        return done();
    }
    // Queues `name` on `store`: the seat it was given at once (empty when it waits).
    std::optional<Seat> queue(zserver::RedisRoomStore& store, const std::string& name,
                              std::shared_ptr<Waiting> waiting) {
        std::optional<Seat> seat;
        store.queueForPartner(name, waiting, [&](StoreStatus s, Seat got) {
            EXPECT_EQ(s, StoreStatus::Ok);
            seat = got;
        });
        until([&] { return seat.has_value(); });
        return seat;
    }
    void sweep(zserver::RedisRoomStore& store) {
        store.sweep(zserver::WallClock::now());
        until([] { return false; }, 300ms);
    }

    clustertest::RedisProcess queue_, other_;
    boost::asio::io_context io_;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work_{io_.get_executor()};
    std::unique_ptr<zserver::RedisRoomStore> a, b;
};

// Ana's node is found taken for gone (by the second instance) while the
// queue's instance cannot be reached: her place is taken again once it answers.
TEST_F(TwoInstances, APlayerQueuedAgainWhileTheQueueIsUnreachableGetsItsPlaceOnceItAnswers) {
    sweep(*a);
    sweep(*b);
    auto ana = std::make_shared<Waiting>();
    const auto anaSeat = queue(*a, "Ana", ana);
    ASSERT_TRUE(anaSeat && anaSeat->member.code.empty());
    // What the others do to a node they take for gone: its place in the queue
    // dropped, and the node no longer among the living.
    ASSERT_TRUE(queue_.cli("DEL zorm:queue").starts_with("1"));
    ASSERT_TRUE(other_.cli("SREM zorm:nodes " + a->node()).starts_with("1"));
    queue_.stop();
    sweep(*a);  // the second instance says so: Ana is queued again, but the queue is away
    until([] { return false; }, 1500ms);
    queue_.start();
    until([] { return false; }, 2500ms);
    sweep(*a);
    sweep(*b);  // finds its connection to the restarted instance closed, and opens another
    auto tom = std::make_shared<Waiting>();
    const auto tomSeat = queue(*b, "Tom", tom);
    ASSERT_TRUE(tomSeat);
    EXPECT_EQ(tomSeat->partnerName, "Ana");
    EXPECT_TRUE(until([&] { return ana->seat.has_value(); }));
    if (ana->seat) {
        EXPECT_EQ(ana->seat->partnerName, "Tom");
        EXPECT_EQ(ana->seat->member.code, tomSeat->member.code);
    }
}

}  // namespace
