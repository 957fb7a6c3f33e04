// Several zorm-server nodes on one Redis: players on different nodes pair and
// play; a node killed or stopped at any moment of a match, or Redis stopped
// and started again, loses no message and delivers none twice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "../server/RoomClient.h"
#include "Cluster.h"

namespace {

using namespace clustertest;
using bridge::LinkState;
using bridge::RoomRequest;

// Node ports with `first` first: where a player connects, then where it goes next.
std::vector<unsigned short> from(const std::vector<std::unique_ptr<Node>>& nodes, std::size_t first) {
    std::vector<unsigned short> ports;
    for (std::size_t i = 0; i < nodes.size(); ++i) ports.push_back(nodes[(first + i) % nodes.size()]->port());
    return ports;
}

std::vector<std::unique_ptr<Node>> startNodes(const std::string& urls, int count) {
    std::vector<std::unique_ptr<Node>> nodes;
    for (int i = 0; i < count; ++i) nodes.push_back(std::make_unique<Node>(urls));
    return nodes;
}
std::vector<std::unique_ptr<Node>> startNodes(const RedisProcess& redis, int count) {
    return startNodes(redis.url(), count);
}

bool connected(Player& p) {
    return p.link().state() == LinkState::Connected;
}
bool lost(Player& p) {
    return p.link().state() == LinkState::Lost;
}

bool pairByCode(Player& host, Player& guest) {
    host.search({RoomRequest::Kind::Invite, ""});
    if (!serviceUntil({&host}, [&] { return !host.link().roomCode().empty(); })) return false;
    guest.search({RoomRequest::Kind::Join, host.link().roomCode()});
    return serviceUntil({&host, &guest}, [&] { return connected(host) && connected(guest); });
}

enum class Outcome { Mirrored, Lost, Hung, Differ };

// Turns from `first` to `last` (excluded), the host on even turns, each sent
// once the previous one arrived; `before(i)` runs before turn i.
Outcome play(Player& host, Player& guest, int first, int last, const std::function<void(int)>& before = {}) {
    for (int i = first; i < last; ++i) {
        if (before) before(i);
        Player& sender = i % 2 == 0 ? host : guest;
        Player& receiver = i % 2 == 0 ? guest : host;
        sender.send(turn(i));
        const bool arrived = serviceUntil(
            {&host, &guest},
            [&] { return receiver.received.size() >= sender.sent.size() || lost(host) || lost(guest); }, 20s);
        if (lost(host) || lost(guest)) return Outcome::Lost;
        if (!arrived) return Outcome::Hung;
    }
    // Nothing more on its way, nothing twice.
    serviceUntil(
        {&host, &guest}, [] { return false; }, 100ms);
    return host.received == guest.sent && guest.received == host.sent ? Outcome::Mirrored : Outcome::Differ;
}

std::string metrics(unsigned short port) {
    return servertest::httpRequest(port, boost::beast::http::verb::get, "/metrics").body();
}

TEST(Cluster, PlayersOnDifferentNodesPairByCodeOrAtRandomAndPlayAWholeMatch) {
    RedisProcess redis;
    auto nodes = startNodes(redis, 3);
    for (auto& n : nodes) ASSERT_NE(n->port(), 0) << n->process().log();

    Player zoe("Zoé", from(nodes, 0)), lea("Léa", from(nodes, 1));
    ASSERT_TRUE(pairByCode(zoe, lea));
    EXPECT_TRUE(zoe.link().isHost());
    EXPECT_FALSE(lea.link().isHost());
    EXPECT_EQ(zoe.link().partnerName(), "Léa");
    EXPECT_EQ(lea.link().partnerName(), "Zoé");

    Player ana("Ana", from(nodes, 1)), tom("Tom", from(nodes, 2));
    ana.search({RoomRequest::Kind::Random, ""});
    ASSERT_TRUE(serviceUntil({&ana}, [&] { return ana.link().state() == LinkState::Waiting; }));
    tom.search({RoomRequest::Kind::Random, ""});
    ASSERT_TRUE(serviceUntil({&ana, &tom}, [&] { return connected(ana) && connected(tom); }));
    EXPECT_NE(ana.link().isHost(), tom.link().isHost());

    EXPECT_EQ(play(zoe, lea, 0, 40), Outcome::Mirrored);
    Player& host = ana.link().isHost() ? ana : tom;
    Player& guest = ana.link().isHost() ? tom : ana;
    EXPECT_EQ(play(host, guest, 0, 40), Outcome::Mirrored);

    // Every node counts the rooms of all.
    std::this_thread::sleep_for(1500ms);
    const std::string m = metrics(nodes[2]->port());
    EXPECT_NE(m.find("zorm_store_available 1"), std::string::npos) << m;
    EXPECT_NE(m.find("zorm_rooms{state=\"playing\"} 2"), std::string::npos) << m;
}

// One run: a match between players on two nodes of three, one node SIGKILLed
// at a random turn and moment. Its players move to another node.
Outcome killRun(const std::string& urls, std::mt19937& random, std::string* story) {
    auto nodes = startNodes(urls, 3);
    const std::size_t hostNode = random() % 3, guestNode = (hostNode + 1 + random() % 2) % 3;
    const std::size_t victim = random() % 3;
    const int turns = 24, killAt = static_cast<int>(random() % turns);
    const auto pause = std::chrono::milliseconds(random() % 40);
    *story = "host on node " + std::to_string(hostNode) + ", guest on " + std::to_string(guestNode) +
             ", node " + std::to_string(victim) + " killed before turn " + std::to_string(killAt);
    Player host("Zoé", from(nodes, hostNode)), guest("Léa", from(nodes, guestNode));
    if (!pairByCode(host, guest)) return Outcome::Hung;
    const Outcome o = play(host, guest, 0, turns, [&](int i) {
        if (i != killAt) return;
        serviceUntil(
            {&host, &guest}, [] { return false; }, pause);
        nodes[victim]->killHard();
    });
    if (o == Outcome::Lost) *story += ": lost (" + host.link().lostReason() + guest.link().lostReason() + ")";
    return o;
}

// ZORM_KILL_RUNS=50 for the whole campaign, `runs` by default; ZORM_KILL_SEED replays one.
void killCampaign(const std::string& urls, int runs) {
    if (const char* env = std::getenv("ZORM_KILL_RUNS")) runs = std::max(1, std::atoi(env));
    const char* seedText = std::getenv("ZORM_KILL_SEED");
    const unsigned seed = seedText ? static_cast<unsigned>(std::atoi(seedText)) : std::random_device{}();
    std::mt19937 random(seed);
    int mirrored = 0, lostCount = 0;
    for (int run = 0; run < runs; ++run) {
        std::string story;
        const Outcome o = killRun(urls, random, &story);
        if (o == Outcome::Mirrored) ++mirrored;
        if (o == Outcome::Lost) ++lostCount;
        EXPECT_EQ(o, Outcome::Mirrored) << "seed " << seed << ", run " << run << ": " << story;
    }
    std::printf("kill campaign (seed %u): %d runs, %d mirrored, %d lost\n", seed, runs, mirrored, lostCount);
}

TEST(Cluster, ANodeKilledAtARandomMomentOfAMatchLosesNothing) {
    RedisProcess redis;
    killCampaign(redis.url(), 4);
}

TEST(Cluster, ANodeStoppedCleanlySendsItsPlayersToTheOthers) {
    RedisProcess redis;
    auto nodes = startNodes(redis, 2);
    Player host("Zoé", from(nodes, 0)), guest("Léa", from(nodes, 1));
    ASSERT_TRUE(pairByCode(host, guest));
    EXPECT_EQ(play(host, guest, 0, 10,
                   [&](int i) {
                       if (i == 5) EXPECT_EQ(nodes[0]->process().stop(), 0);
                   }),
              Outcome::Mirrored);
    EXPECT_NE(nodes[0]->process().log().find("telling 1 games to come back"), std::string::npos)
        << nodes[0]->process().log();
}

// A node that stops answering for longer than its heartbeat (a machine
// paused, a process stalled) is taken for gone, and its players for away;
// their connections are still there when it comes back, and so are they.
TEST(Cluster, ANodeBlockedPastItsHeartbeatHasItsPlayersBack) {
    RedisProcess redis;
    auto nodes = startNodes(redis, 2);
    Player host("Zoé", from(nodes, 0)), guest("Léa", from(nodes, 1));
    ASSERT_TRUE(pairByCode(host, guest));
    ASSERT_EQ(play(host, guest, 0, 6), Outcome::Mirrored);
    nodes[0]->process().signal(SIGSTOP);
    const bool seenAway = serviceUntil(
        {&guest}, [&] { return guest.link().partnerAwaySeconds() > 0; }, 15s);
    nodes[0]->process().signal(SIGCONT);
    ASSERT_TRUE(seenAway);
    EXPECT_TRUE(serviceUntil({&host, &guest}, [&] { return guest.link().partnerAwaySeconds() < 0; }));
    EXPECT_EQ(play(host, guest, 6, 16), Outcome::Mirrored);
    // Said by the node once its next sweep ran (the players may have moved on before).
    EXPECT_TRUE(serviceUntil(
        {&host, &guest},
        [&] { return nodes[0]->process().log().find("took it for gone") != std::string::npos; }, 5s))
        << nodes[0]->process().log();
}

// A player waiting for a random partner on a node taken for gone lost its
// place in the queue; it queues again when its node runs again.
TEST(Cluster, APlayerQueuedOnABlockedNodeIsPairedOnceItRunsAgain) {
    RedisProcess redis;
    auto nodes = startNodes(redis, 2);
    Player ana("Ana", from(nodes, 0)), tom("Tom", from(nodes, 1));
    ana.search({RoomRequest::Kind::Random, ""});
    ASSERT_TRUE(serviceUntil({&ana}, [&] { return ana.link().state() == LinkState::Waiting; }));
    nodes[0]->process().signal(SIGSTOP);
    // Past the heartbeat and the other node's next sweep: Ana's node is taken for gone.
    serviceUntil(
        {&ana}, [] { return false; }, 7s);
    tom.search({RoomRequest::Kind::Random, ""});
    const bool tomWaits = serviceUntil({&tom}, [&] { return tom.link().state() == LinkState::Waiting; });
    nodes[0]->process().signal(SIGCONT);
    ASSERT_TRUE(tomWaits);
    EXPECT_TRUE(serviceUntil({&ana, &tom}, [&] { return connected(ana) && connected(tom); }));
    EXPECT_EQ(ana.link().partnerName(), "Tom");
    EXPECT_EQ(tom.link().partnerName(), "Ana");
}

// What waits for a player is counted by every node, and no longer once acknowledged.
TEST(Cluster, EveryNodeCountsTheMessagesWaitingForPlayers) {
    using servertest::RoomClient;
    RedisProcess redis;
    auto nodes = startNodes(redis, 2);
    RoomClient host(nodes[0]->port()), guest(nodes[1]->port());
    ASSERT_TRUE(host.hello("Zoé"));
    host.send(roomwire::create());
    const auto room = host.expect(roomwire::Type::Room);
    ASSERT_TRUE(room);
    ASSERT_TRUE(guest.hello("Léa"));
    guest.send(roomwire::join(room->code));
    ASSERT_TRUE(guest.expect(roomwire::Type::Room));
    for (std::uint32_t seq = 1; seq <= 3; ++seq) host.send(roomwire::data(seq, {1, 2, 3}));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(guest.expect(roomwire::Type::Data));
    auto backlogIs = [&](const std::string& n) {
        const auto until = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < until) {
            if (metrics(nodes[1]->port()).find("zorm_backlog_messages " + n + "\n") != std::string::npos &&
                metrics(nodes[0]->port()).find("zorm_backlog_messages " + n + "\n") != std::string::npos)
                return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    };
    EXPECT_TRUE(backlogIs("3"));
    guest.send(roomwire::ack(2));
    EXPECT_TRUE(backlogIs("1"));
    guest.send(roomwire::leave());
    EXPECT_TRUE(backlogIs("0"));
}

TEST(Cluster, RedisStoppedAndStartedAgainMidMatch) {
    RedisProcess redis;
    auto nodes = startNodes(redis, 2);
    Player host("Zoé", from(nodes, 0)), guest("Léa", from(nodes, 1));
    ASSERT_TRUE(pairByCode(host, guest));
    ASSERT_EQ(play(host, guest, 0, 10), Outcome::Mirrored);

    redis.stop();
    // The match waits; a new room is refused, and the nodes say why.
    host.send(turn(10));
    Player late("Ana", from(nodes, 1));
    late.search({RoomRequest::Kind::Invite, ""});
    EXPECT_TRUE(
        serviceUntil({&host, &guest, &late}, [&] { return late.link().state() == LinkState::Unreachable; }));
    std::this_thread::sleep_for(1500ms);
    for (auto& n : nodes) {
        EXPECT_NE(n->process().log().find("unreachable: new rooms refused"), std::string::npos)
            << n->process().log();
        EXPECT_NE(metrics(n->port()).find("zorm_store_available 0"), std::string::npos);
    }
    serviceUntil(
        {&host, &guest}, [] { return false; }, 1s);
    EXPECT_FALSE(lost(host));
    EXPECT_FALSE(lost(guest));

    redis.start();
    // Turn 10 went out while Redis was away: it arrives now, once, and the match goes on.
    ASSERT_TRUE(serviceUntil(
        {&host, &guest}, [&] { return guest.received.size() == host.sent.size(); }, 20s));
    EXPECT_EQ(play(host, guest, 11, 20), Outcome::Mirrored);
    std::this_thread::sleep_for(1500ms);
    for (auto& n : nodes) {
        EXPECT_NE(n->process().log().find("answers again"), std::string::npos) << n->process().log();
        EXPECT_NE(metrics(n->port()).find("zorm_store_available 1"), std::string::npos);
    }
    Player again("Ana", from(nodes, 1));
    again.search({RoomRequest::Kind::Invite, ""});
    EXPECT_TRUE(serviceUntil({&again}, [&] { return again.link().state() == LinkState::Waiting; }));
}

// Two Redis instances, each room on the one its code hashes to.
class TwoRedis : public ::testing::Test {
  protected:
    std::string urls() const { return first.url() + "," + second.url(); }
    // The instance a room's keys are on: 0, 1, or -1 when on neither.
    int holder(const std::string& code) {
        for (int i = 0; i < 2; ++i)
            if ((i == 0 ? first : second).cli("EXISTS zorm:room:" + code).starts_with("1")) return i;
        return -1;
    }
    // A host and a guest on different nodes, their room on instance `wanted`
    // (codes are random: rooms are opened until one lands there).
    bool pairOn(int wanted, const std::vector<std::unique_ptr<Node>>& nodes, std::unique_ptr<Player>* host,
                std::unique_ptr<Player>* guest) {
        for (int attempt = 0; attempt < 20; ++attempt) {
            auto h = std::make_unique<Player>("Zoé", from(nodes, 0));
            h->search({RoomRequest::Kind::Invite, ""});
            if (!serviceUntil({h.get()}, [&] { return !h->link().roomCode().empty(); })) return false;
            if (holder(h->link().roomCode()) != wanted) continue;
            auto g = std::make_unique<Player>("Léa", from(nodes, 1));
            g->search({RoomRequest::Kind::Join, h->link().roomCode()});
            if (!serviceUntil({h.get(), g.get()}, [&] { return connected(*h) && connected(*g); }))
                return false;
            *host = std::move(h);
            *guest = std::move(g);
            return true;
        }
        return false;
    }

    RedisProcess first, second;
};

TEST_F(TwoRedis, PlayersOnDifferentNodesPlayInRoomsOfEitherInstanceAndPairAtRandom) {
    auto nodes = startNodes(urls(), 2);
    for (auto& n : nodes) ASSERT_NE(n->port(), 0) << n->process().log();
    std::unique_ptr<Player> zoe, lea, max, eva;
    ASSERT_TRUE(pairOn(0, nodes, &zoe, &lea));
    ASSERT_TRUE(pairOn(1, nodes, &max, &eva));
    EXPECT_EQ(lea->link().partnerName(), "Zoé");
    EXPECT_EQ(max->link().partnerName(), "Léa");

    // The random-partner queue, on the first instance, pairs players of both nodes.
    Player ana("Ana", from(nodes, 1)), tom("Tom", from(nodes, 0));
    ana.search({RoomRequest::Kind::Random, ""});
    ASSERT_TRUE(serviceUntil({&ana}, [&] { return ana.link().state() == LinkState::Waiting; }));
    tom.search({RoomRequest::Kind::Random, ""});
    ASSERT_TRUE(serviceUntil({&ana, &tom}, [&] { return connected(ana) && connected(tom); }));
    EXPECT_EQ(holder(ana.link().roomCode()), 0);

    EXPECT_EQ(play(*zoe, *lea, 0, 20), Outcome::Mirrored);
    EXPECT_EQ(play(*max, *eva, 0, 20), Outcome::Mirrored);
    Player& host = ana.link().isHost() ? ana : tom;
    Player& guest = ana.link().isHost() ? tom : ana;
    EXPECT_EQ(play(host, guest, 0, 20), Outcome::Mirrored);

    // A node counts the rooms of both instances (and the waiting ones the pairing above left).
    std::this_thread::sleep_for(1500ms);
    const std::string m = metrics(nodes[1]->port());
    EXPECT_NE(m.find("zorm_rooms{state=\"playing\"} 3"), std::string::npos) << m;
}

TEST_F(TwoRedis, ANodeKilledAtARandomMomentOfAMatchLosesNothing) {
    killCampaign(urls(), 2);
}

// The second instance stopped: the rooms it holds wait for it, those of the
// first play on, and new rooms go to the first; once it is back, its rooms go on.
TEST_F(TwoRedis, OneStoppedAndStartedAgainStopsOnlyItsOwnRooms) {
    auto nodes = startNodes(urls(), 2);
    std::unique_ptr<Player> zoe, lea, max, eva;
    ASSERT_TRUE(pairOn(0, nodes, &zoe, &lea));
    ASSERT_TRUE(pairOn(1, nodes, &max, &eva));
    ASSERT_EQ(play(*max, *eva, 0, 4), Outcome::Mirrored);

    second.stop();
    max->send(turn(4));
    EXPECT_EQ(play(*zoe, *lea, 0, 10), Outcome::Mirrored);
    EXPECT_TRUE(eva->received.size() < max->sent.size());
    for (int i = 0; i < 3; ++i) {
        Player late("Ana", from(nodes, 1));
        late.search({RoomRequest::Kind::Invite, ""});
        ASSERT_TRUE(
            serviceUntil({&late, max.get(), eva.get()}, [&] { return !late.link().roomCode().empty(); }))
            << "new room " << i;
        EXPECT_EQ(holder(late.link().roomCode()), 0);
    }
    // Each node says so once one of its calls went unanswered (its sweep's, within a second or so).
    for (auto& n : nodes)
        EXPECT_TRUE(serviceUntil(
            {zoe.get(), lea.get(), max.get(), eva.get()},
            [&] {
                return n->process().log().find("unreachable: its rooms wait, new rooms go to the others") !=
                       std::string::npos;
            },
            5s))
            << n->process().log();
    EXPECT_NE(metrics(nodes[0]->port()).find("zorm_store_available 0"), std::string::npos);
    EXPECT_FALSE(lost(*max));
    EXPECT_FALSE(lost(*eva));

    second.start();
    ASSERT_TRUE(serviceUntil(
        {max.get(), eva.get()}, [&] { return eva->received.size() == max->sent.size(); }, 20s));
    EXPECT_EQ(play(*max, *eva, 5, 12), Outcome::Mirrored);
    EXPECT_EQ(play(*zoe, *lea, 10, 14), Outcome::Mirrored);
}

}  // namespace
