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
        a = std::make_unique<zserver::RedisRoomStore>(io_.get_executor(), limits, address, quiet);
        b = std::make_unique<zserver::RedisRoomStore>(io_.get_executor(), limits, address, quiet);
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

}  // namespace
