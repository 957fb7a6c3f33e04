// The LAN link between games on the loopback address: two games pair with
// one host, messages arrive in order, a third game is refused, a partner that
// goes away or breaks the protocol is lost, and nothing a stranger sends to
// the port reaches the connection record.
#include <enet/enet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "bridge/MultipeerConnectivityInterface.h"
#include "bridge/PeerLinkService.h"
#include "lan/LanLink.h"

namespace {

using bridge::LinkState;
using duowire::Message;

// A game's link, with what it delivered.
struct Game {
    // open() gives the link its port, which is why caller() can read port() from a Game that has
    // not started searching. The check is EXPECT_TRUE because the ASSERT form returns from the
    // function, which a constructor does not allow. The error text goes into the failure message.
    explicit Game(lan::LanConfig config) : link(std::make_unique<lan::LanLink>(std::move(config))) {
        std::string error;
        EXPECT_TRUE(link->open(&error)) << error;
    }
    // Does nothing once a test has reset the link, so a game that has left can stay in a pump()
    // list. A message is recorded before the answer goes back, so one refused through acceptAll
    // still shows up in received.
    void service() {
        if (link)
            link->service([this](const Message& m) {
                received.push_back(m);
                return acceptAll;
            });
    }
    std::unique_ptr<lan::LanLink> link;
    std::vector<Message> received;
    // The answer the callback gives the link for every message. False stands for a message that
    // comes out of turn, and the link is then expected to end as Lost.
    bool acceptAll = true;
};

// The loopback's broadcast address, 127.255.255.255, in network order: a test
// announces there, never on the machine's real network.
std::uint32_t loopbackBroadcast() {
    return htonl(0x7FFFFFFFu);
}

// The base configuration of every game here. Discovery is off, so a partner has to be named by
// host and port, but the broadcast address is set all the same so that a test which turns
// discovery on stays on the loopback.
lan::LanConfig listener(double searchSeconds = 5) {
    lan::LanConfig c;
    c.port = 0;  // any free port: tests run side by side
    c.discovery = false;
    c.broadcastHost = loopbackBroadcast();
    c.searchSeconds = searchSeconds;
    return c;
}

// Reads the port of `to` at the moment of the call, so that game must exist and have its port
// already. The caller itself still listens on a free port of its own.
lan::LanConfig caller(const Game& to, double searchSeconds = 5) {
    lan::LanConfig c = listener(searchSeconds);
    c.peerHost = "127.0.0.1";
    c.peerPort = to.link->port();
    return c;
}

// Services every game, a little apart, until `done` or `seconds` of wall clock.
bool pump(std::initializer_list<Game*> games, const std::function<bool()>& done, double seconds = 8) {
    // Seconds become whole milliseconds, so 0.5 gives 500. The steady clock keeps the limit right
    // even if the system time is changed during a test.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
    while (std::chrono::steady_clock::now() < end) {
        // Every game is serviced before the condition is looked at, so `done` sees the states this
        // pass produced. Some tests also do work inside `done`, such as moving relay datagrams,
        // and rely on it being called once per pass.
        for (Game* g : games) g->service();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Running out of time is an ordinary result. With a condition that is never true, pump()
    // simply lets the games run for the given time.
    return false;
}

// The host starts first, so it is already looking when the guest's call arrives. An ASSERT failure
// returns from this helper only; the calling test carries on with the failure recorded.
void pairUp(Game& host, Game& guest) {
    host.link->startSearch("Ana");
    guest.link->startSearch("Bob");
    ASSERT_TRUE(pump({&host, &guest}, [&] {
        return host.link->state() == LinkState::Connected && guest.link->state() == LinkState::Connected;
    }));
}

TEST(LanLink, ListensOnNothingUntilThePlayerFirstLooksForAPartner) {
    // Built without Game, whose constructor calls open() and would give the link a port before the
    // first check.
    lan::LanLink link(listener());
    EXPECT_EQ(link.port(), 0);
    // No search has begun, so there is nothing to deliver and an empty callback will do. The call
    // must leave the link Idle.
    link.service(nullptr);
    EXPECT_EQ(link.state(), LinkState::Idle);
    link.startSearch("Ana");
    EXPECT_NE(link.port(), 0);
    EXPECT_EQ(link.state(), LinkState::Searching);
}

TEST(LanLink, TwoGamesPairWithOneHostAndSpeakInOrder) {
    Game a(listener());
    Game b(caller(a));
    pairUp(a, b);
    // The game that accepted hosts: never both.
    EXPECT_TRUE(a.link->isHost());
    EXPECT_FALSE(b.link->isHost());
    EXPECT_EQ(a.link->partnerName(), "Bob");
    EXPECT_EQ(b.link->partnerName(), "Ana");

    // All forty are sent before either game is serviced again, so they wait together and any
    // reordering would show. The values are 0 to 39, equal to their index in received.
    for (int v = 0; v < 40; ++v) b.link->send(duowire::chiffresUserResult(v));
    a.link->send(duowire::chiffresData(4, 2, 7, {1, 2, 25, 50, 75, 100}));
    ASSERT_TRUE(pump({&a, &b}, [&] { return a.received.size() == 40 && b.received.size() == 1; }));
    for (int v = 0; v < 40; ++v) EXPECT_EQ(a.received[v], duowire::chiffresUserResult(v));
    EXPECT_EQ(b.received[0], duowire::chiffresData(4, 2, 7, {1, 2, 25, 50, 75, 100}));
}

TEST(LanLink, ASearchFindsAPartnerWhoStartsLookingLaterOrEndsWithoutOne) {
    Game a(listener());
    // A search of 3 seconds, of which the next pump() uses about one, so b still has time left
    // when the other game begins to look.
    Game b(caller(a, 3));
    b.link->startSearch("Bob");  // the other game is not looking yet: it says so, and b tries again
    // The condition never holds, so this runs for the full second and returns false, which is why
    // the result is not checked.
    pump(
        {&a, &b}, [] { return false; }, 1);
    EXPECT_EQ(b.link->state(), LinkState::Searching);
    a.link->startSearch("Ana");
    ASSERT_TRUE(pump({&a, &b}, [&] { return b.link->state() == LinkState::Connected; }));

    Game lonely(caller(a, 0.5));
    // Both ends let go of the pair and a does not search again. The newcomer therefore meets a
    // game that is running but not looking, and has to end as NoPartner when its half second is
    // over, not as Refused.
    a.link->disconnect();
    b.link->disconnect();
    lonely.link->startSearch("Zoé");
    ASSERT_TRUE(pump({&a, &lonely}, [&] { return lonely.link->state() != LinkState::Searching; }));
    EXPECT_EQ(lonely.link->state(), LinkState::NoPartner);
}

TEST(LanLink, TwoGamesFindEachOtherByBroadcastWithOneHost) {
    // A discovery port of this test's own, so that no other game hears it.
    Game probe(listener());
    // The system picks a free port for the probe. Its number is kept and the probe closed, so that
    // the port can be bound again as the discovery port both games share.
    const int discoveryPort = probe.link->port();
    probe.link.reset();
    auto discovering = [&] {
        lan::LanConfig c = listener(6);
        c.discovery = true;
        c.discoveryPort = discoveryPort;
        return c;
    };
    // A listener of its own on the discovery port sees where the announcements go.
    const int watcher = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    ASSERT_GE(watcher, 0);
    const int on = 1;
    // Must be set before bind, because the games bind the same port while the watcher holds it.
    setsockopt(watcher, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // Makes the kernel attach the destination address to each datagram received. Without it the
    // watcher could learn the sender but not where an announcement was sent.
    setsockopt(watcher, IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
    // The address stays zero, which is INADDR_ANY, so datagrams sent to a broadcast address reach
    // this socket too.
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_port = htons(static_cast<std::uint16_t>(discoveryPort));
    ASSERT_EQ(bind(watcher, reinterpret_cast<sockaddr*>(&any), sizeof any), 0);
    std::vector<std::uint32_t> destinations;
    // Empties the socket: it does not block, so recvmsg fails as soon as nothing is waiting and
    // the loop ends. The message header is built anew each time because recvmsg overwrites its
    // lengths.
    auto watch = [&] {
        for (;;) {
            char data[128], control[128];
            iovec io{data, sizeof data};
            msghdr m{};
            m.msg_iov = &io;
            m.msg_iovlen = 1;
            m.msg_control = control;
            m.msg_controllen = sizeof control;
            if (recvmsg(watcher, &m, 0) < 0) return;
            // ipi_addr is the destination from the datagram's own header, in network order. The
            // payload is not looked at, so it does not matter if it is cut at 128 bytes.
            for (cmsghdr* c = CMSG_FIRSTHDR(&m); c; c = CMSG_NXTHDR(&m, c))
                if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO)
                    destinations.push_back(reinterpret_cast<in_pktinfo*>(CMSG_DATA(c))->ipi_addr.s_addr);
        }
    };

    Game a(discovering()), b(discovering());
    a.link->startSearch("Ana");
    b.link->startSearch("Bob");
    // The watcher is read on every pass, while the games are still announcing themselves.
    ASSERT_TRUE(pump({&a, &b}, [&] {
        watch();
        return a.link->state() == LinkState::Connected && b.link->state() == LinkState::Connected;
    }));
    close(watcher);
    // Without this check the loop below would pass with nothing collected.
    ASSERT_FALSE(destinations.empty());
    for (std::uint32_t to : destinations) EXPECT_EQ(to, loopbackBroadcast());
    // Either game may become the host when both search alike; what must hold is that exactly one
    // does.
    EXPECT_NE(a.link->isHost(), b.link->isHost());
    EXPECT_EQ(a.link->partnerName(), "Bob");
    EXPECT_EQ(b.link->partnerName(), "Ana");
}

TEST(LanLink, AThirdGameIsRefusedAndThePairPlaysOn) {
    Game a(listener());
    Game b(caller(a));
    pairUp(a, b);
    Game c(caller(a));
    c.link->startSearch("Zoé");
    ASSERT_TRUE(pump({&a, &b, &c}, [&] { return c.link->state() != LinkState::Searching; }));
    EXPECT_EQ(c.link->state(), LinkState::Refused);
    EXPECT_EQ(a.link->state(), LinkState::Connected);
    EXPECT_EQ(b.link->state(), LinkState::Connected);
    // The state alone could still say Connected on a link that no longer carries anything, so a
    // message has to cross after the refusal.
    b.link->send(duowire::readyGoNext());
    EXPECT_TRUE(pump({&a, &b}, [&] { return a.received.size() == 1; }));
}

// A relay between two games on the loopback address that also sends, before
// each datagram, a copy of it with one bit flipped: from the partner's own
// address, as the network could damage it or a stranger forge it.
class FlippingRelay {
  public:
    // The outer socket faces the calling game and the inner one faces the game at gamePort. Both
    // bind to port 0 on the loopback, so the system chooses their ports, and the called game sees
    // the inner socket as its partner's address.
    explicit FlippingRelay(int gamePort) : gamePort_(gamePort) {
        for (int* s : {&outer_, &inner_}) {
            *s = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            bind(*s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        }
    }
    ~FlippingRelay() {
        close(outer_);
        close(inner_);
    }
    // Where the calling game calls.
    int port() const {
        // The port was chosen by the kernel at bind, so it has to be asked for.
        sockaddr_in a{};
        socklen_t n = sizeof a;
        getsockname(outer_, reinterpret_cast<sockaddr*>(&a), &n);
        return ntohs(a.sin_port);
    }
    // Moves whatever is waiting, once in each direction, and has to be called over and over while
    // the games run. The caller's side goes first, so its address is known before an answer needs
    // it.
    void pump() {
        sockaddr_in game{};
        game.sin_family = AF_INET;
        game.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        game.sin_port = htons(static_cast<std::uint16_t>(gamePort_));
        relay(outer_, inner_, &caller_, &game, true);
        relay(inner_, outer_, nullptr, &caller_, false);
    }
    int flipped = 0;

  private:
    // Forwards datagrams until the source socket is empty. With `learn` set the sender's address
    // is stored in `remember`; otherwise `remember` is not touched and may be null.
    void relay(int from, int to, sockaddr_in* remember, const sockaddr_in* dest, bool learn) {
        for (;;) {
            std::uint8_t data[2048];
            sockaddr_in src{};
            socklen_t n = sizeof src;
            const ssize_t got = recvfrom(from, data, sizeof data, 0, reinterpret_cast<sockaddr*>(&src), &n);
            // A negative result means nothing is waiting. Stopping at zero as well keeps the copy
            // from being empty, which the modulo below needs.
            if (got <= 0) return;
            if (learn) *remember = src;
            // The port is zero until the calling game has sent something, so there is nowhere to
            // deliver yet and the datagram is dropped.
            if (dest->sin_port == 0) continue;
            std::vector<std::uint8_t> copy(data, data + got);
            // Picks a different place from datagram to datagram, but the same ones for the same
            // traffic. With flipped at 1 and 40 bytes, 7919 % 320 is 239, which is bit 7 of byte
            // 29.
            const std::size_t bit = (flipped * 7919u) % (copy.size() * 8);
            copy[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
            ++flipped;
            // The damaged copy goes out first: if the receiver took it as genuine, it would take
            // the place of the sound datagram that follows.
            sendto(to, copy.data(), copy.size(), 0, reinterpret_cast<const sockaddr*>(dest), sizeof *dest);
            sendto(to, data, static_cast<size_t>(got), 0, reinterpret_cast<const sockaddr*>(dest),
                   sizeof *dest);
        }
    }
    int gamePort_;
    int outer_ = -1, inner_ = -1;
    // The last sender seen on the outer socket. Port zero means that no one has called yet.
    sockaddr_in caller_{};
};

TEST(LanLink, DamagedDatagramsAreDroppedAndTheMatchPlaysOn) {
    Game a(listener());
    FlippingRelay relay(a.link->port());
    // b calls the relay's port, not a's, so everything between the two games passes through the
    // relay.
    lan::LanConfig c = listener();
    c.peerHost = "127.0.0.1";
    c.peerPort = relay.port();
    Game b(c);
    a.link->startSearch("Ana");
    b.link->startSearch("Bob");
    ASSERT_TRUE(pump({&a, &b}, [&] {
        relay.pump();
        return a.link->state() == LinkState::Connected && b.link->state() == LinkState::Connected;
    }));
    // Every message of a round or two, each datagram preceded by a damaged copy.
    std::vector<Message> sent = {
        duowire::userWord("TRIANGLE", true), duowire::longestWord("altérions"),
        duowire::chiffresBestResult(427, "75 * 5 = 375\n375 + 50 = 425\n425 + 2 = 427")};
    for (int v = 0; v < 60; ++v) sent.push_back(duowire::chiffresUserResult(v * 17));
    for (const Message& m : sent) b.link->send(m);
    a.link->send(duowire::chiffresData(4, 2, 7, {1, 2, 25, 50, 75, 100}));
    // Waits for at least the full count, and the exact count is asserted afterwards, so a message
    // delivered twice by then is caught too.
    ASSERT_TRUE(pump(
        {&a, &b},
        [&] {
            relay.pump();
            return a.received.size() >= sent.size() && !b.received.empty();
        },
        15));
    // Shows that the relay really did damage traffic; otherwise the test could pass without trying
    // anything.
    EXPECT_GT(relay.flipped, 60) << relay.flipped;
    EXPECT_EQ(a.link->state(), LinkState::Connected);
    EXPECT_EQ(b.link->state(), LinkState::Connected);
    ASSERT_EQ(a.received.size(), sent.size());
    // The expected message is passed through encode and decode as well, so a change made by the
    // wire form itself does not count as damage.
    for (size_t i = 0; i < sent.size(); ++i)
        EXPECT_EQ(a.received[i],
                  duowire::decode(duowire::encode(sent[i]).data(), duowire::encode(sent[i]).size()).message);
    EXPECT_EQ(b.received[0], duowire::chiffresData(4, 2, 7, {1, 2, 25, 50, 75, 100}));
}

TEST(LanLink, APartnerThatLeavesFallsSilentOrBreaksTheProtocolIsLost) {
    struct Case {
        const char* name;
        std::function<void(Game& partner)> fault;
        // False leaves the partner out of the pump, so it answers nothing and a has to notice the
        // loss by itself. True lets the bad bytes go out and lets the partner hear that the link
        // was closed.
        bool keepServicingPartner;
    };
    const Case cases[] = {
        {"leaves", [](Game& p) { p.link.reset(); }, false},
        {"falls silent (killed, cable pulled)", [](Game&) {}, false},
        {"sends garbage",
         [](Game& p) {
             p.link->sendRaw({0xff, 1, 2, 3});
         },
         true},
        {"says hello again",
         [](Game& p) { p.link->sendRaw(duowire::encode(duowire::hello("1.0", 9, "Bob"))); }, true},
        {"sends a message out of turn", [](Game& p) { p.link->send(duowire::readyGoNext()); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lan::LanConfig quick = listener();
        // Short timeouts on both ends, so that silence is noticed well within the 3 seconds
        // allowed below.
        quick.timeoutMinimumMs = 300;
        quick.timeoutMaximumMs = 800;
        Game a(quick);
        lan::LanConfig quickCaller = caller(a);
        quickCaller.timeoutMinimumMs = 300;
        quickCaller.timeoutMaximumMs = 800;
        Game b(quickCaller);
        pairUp(a, b);
        // Only this case needs a's game to refuse a message. In the others nothing may reach the
        // game at all, which the check on received confirms.
        a.acceptAll = std::string(c.name) != "sends a message out of turn";
        c.fault(b);
        const auto start = std::chrono::steady_clock::now();
        Game* partner = c.keepServicingPartner ? &b : nullptr;
        ASSERT_TRUE(
            pump(partner ? std::initializer_list<Game*>{&a, partner} : std::initializer_list<Game*>{&a},
                 [&] { return a.link->state() == LinkState::Lost; }));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
        if (a.acceptAll) {
            EXPECT_TRUE(a.received.empty());
        }
        // The partner of a link closed for its fault hears of it too.
        if (partner) {
            EXPECT_TRUE(pump({&a, &b}, [&] { return b.link->state() == LinkState::Lost; }));
        }
    }
}

// A raw ENet client, as a stranger on the network would be.
struct Stranger {
    // enet_initialize has to come before the host is created. A null address makes a host that
    // only calls out, here with one peer, one channel and no bandwidth limit. ENet drops datagrams
    // whose checksum does not match, so the function must be set before connecting.
    explicit Stranger(bool checksum = true) {
        enet_initialize();
        host = enet_host_create(nullptr, 1, 1, 0, 0);
        if (checksum) host->checksum = enet_crc32;  // as the game's own datagrams
    }
    // The host goes before the library is shut down, and takes its peer with it.
    ~Stranger() {
        enet_host_destroy(host);
        enet_deinitialize();
    }
    // Services until connected (true) or timed out (false).
    bool connect(int port, const std::function<void()>& meanwhile) {
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = static_cast<enet_uint16>(port);
        // This only starts the handshake. It completes while waitFor() services this host, and
        // `meanwhile` has to service the game, since both ends run on the same thread.
        peer = enet_host_connect(host, &address, 1, 0);
        return waitFor(ENET_EVENT_TYPE_CONNECT, meanwhile);
    }
    void send(const std::vector<std::uint8_t>& bytes) {
        // ENet takes over the packet once it is queued. The flush sends it at once instead of at
        // the next service call.
        enet_peer_send(peer, 0, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(host);
    }
    // Takes events without blocking for up to five seconds. Events of other types are used up and
    // forgotten, and received packets are destroyed here because ENet hands their ownership to the
    // receiver.
    bool waitFor(ENetEventType type, const std::function<void()>& meanwhile = {}) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end) {
            ENetEvent event;
            while (enet_host_service(host, &event, 0) > 0) {
                if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
                if (event.type == type) return true;
            }
            if (meanwhile) meanwhile();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
};

// The record, field by field, to compare before and after.
std::string recordOf(const MultipeerConnectivityInterface& r) {
    std::string s = std::to_string(r.isHost) + r.peerName + std::to_string(r.peerAvatar) +
                    std::to_string(r.userInfoReceived) + std::to_string(r.gameInfoReceived);
    // The commas keep neighbouring numbers apart, so that 1, 12 and 11, 2 do not give the same
    // text.
    for (int v : r.peerGameInfo) s += "," + std::to_string(v);
    for (int v : r.numbers) s += "," + std::to_string(v);
    for (int v : r.digits) s += "," + std::to_string(v);
    s += std::to_string(r.peerRoundLength) + std::to_string(r.roundLengthFinal) +
         std::to_string(r.roundLengthReceived) + std::to_string(r.peerReady) +
         std::to_string(r.numbersReady) + std::to_string(r.bestValue) + r.bestCalc +
         std::to_string(r.bestReady) + std::to_string(r.peerValue) + std::to_string(r.peerValueReceived) +
         r.letter + std::to_string(r.letterKind) + std::to_string(r.letterReceived) + r.longestWord +
         std::to_string(r.longestWordKnown) + r.peerWord + std::to_string(r.peerWordValid) +
         std::to_string(r.peerWordReceived);
    return s;
}

class LanRecordTest : public ::testing::Test {
  protected:
    // The record is one object shared by the whole process, so whatever a test leaves in it would
    // show in the next one. The link is detached first because it belongs to the test body, which
    // has ended by now.
    void TearDown() override {
        service.setLink(nullptr);
        bridge()->clearRecord();
        bridge()->isHost = false;
    }
    static MultipeerConnectivityInterface* bridge() {
        return MultipeerConnectivityInterface::sharedMultipeerConnectivity();
    }
    // The host's side of the link, which fills the record.
    bridge::PeerLinkService service;
};

TEST_F(LanRecordTest, StrangersOnThePortNeverReachTheRecord) {
    // A long search, because it has to last through both strangers and still be running when the
    // real partner calls.
    Game a(listener(20));
    // The service gets a plain pointer and the Game keeps ownership. From here on a is driven
    // through service.service(), so its messages go to the record and not to a.received.
    service.setLink(a.link.get());
    a.link->startSearch("Ana");
    service.service();
    // Taken after the search has started and been serviced once, so that anything those steps do
    // to the record is not blamed on the strangers.
    const std::string before = recordOf(*bridge());
    auto serviceGame = [&] { service.service(); };

    // Bytes that are not ENet at all.
    ENetSocket raw = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    ENetAddress to{};
    enet_address_set_host_ip(&to, "127.0.0.1");
    to.port = static_cast<enet_uint16>(a.link->port());
    // From a single byte to a nearly full datagram. Each is filled with its own size cut to a
    // byte, so the 1400-byte one holds 120. They are read once the game is next serviced.
    for (int size : {1, 4, 12, 100, 1400}) {
        std::vector<std::uint8_t> junk(size, static_cast<std::uint8_t>(size));
        ENetBuffer buffer{junk.data(), junk.size()};
        enet_socket_send(raw, &to, &buffer, 1);
    }
    enet_socket_destroy(raw);

    // An ENet client that speaks another protocol version, and one that sends garbage: both shown the door.
    Message otherVersion = duowire::hello("9.0", 5, "Eve");
    std::vector<std::uint8_t> v2 = duowire::encode(otherVersion);
    // Patched after encoding, so the rest of the hello stays well formed and only this byte can be
    // the reason for refusal.
    v2[6] = 2;
    for (const std::vector<std::uint8_t>& first : {v2, std::vector<std::uint8_t>{0xde, 0xad, 0xbe, 0xef}}) {
        Stranger eve;
        ASSERT_TRUE(eve.connect(a.link->port(), serviceGame));
        eve.send(first);
        // Waiting for the disconnect shows that the game closed the connection itself and did not
        // merely ignore the bytes.
        EXPECT_TRUE(eve.waitFor(ENET_EVENT_TYPE_DISCONNECT, serviceGame));
    }
    EXPECT_EQ(recordOf(*bridge()), before);
    EXPECT_EQ(a.link->state(), LinkState::Searching);  // strangers do not end the search

    // The real partner still gets through, and what it sends fills the record.
    Game b(caller(a));
    b.link->startSearch("Bob");
    // Only b is in the list; the host's side is serviced inside the condition, through the service
    // that fills the record.
    ASSERT_TRUE(pump({&b}, [&] {
        serviceGame();
        return service.isConnected() && b.link->state() == LinkState::Connected;
    }));
    EXPECT_TRUE(bridge()->isHost);
    b.link->send(duowire::userInfo("Bob", 7));
    ASSERT_TRUE(pump({&b}, [&] {
        serviceGame();
        return bridge()->userInfoReceived;
    }));
    EXPECT_EQ(bridge()->peerName, "Bob");
    EXPECT_EQ(bridge()->peerAvatar, 7);

    // Then garbage from the partner itself: the link closes, the record keeps what was sound.
    const std::string sound = recordOf(*bridge());
    // The first byte is a real message type, so it is the body that has to be found wrong.
    b.link->sendRaw({static_cast<std::uint8_t>(duowire::Type::UserInfo), 200, 'x'});
    ASSERT_TRUE(pump({&b}, [&] {
        serviceGame();
        return bridge()->linkState() == LinkState::Lost;
    }));
    EXPECT_FALSE(service.isConnected());
    EXPECT_EQ(recordOf(*bridge()), sound);
}

// A link made and the partner's first message delivered in the same service.
class PairAndSpeak : public bridge::PeerLink {
  public:
    void startSearch(const std::string&) override {}
    void disconnect() override { state_ = LinkState::Idle; }
    // The state changes before the message is delivered, so the receiver already sees a connected
    // link during the callback. The early return keeps the message from being delivered twice.
    void service(const std::function<bool(const Message&)>& deliver) override {
        if (state_ == LinkState::Connected) return;
        state_ = LinkState::Connected;
        deliver(duowire::userInfo("Bob", 7));
    }
    void send(const Message&) override {}
    LinkState state() const override { return state_; }
    bool isHost() const override { return false; }
    std::string partnerName() const override { return "Bob"; }

  private:
    LinkState state_ = LinkState::Idle;
};

TEST_F(LanRecordTest, ANewPartnerStartsFromAClearRecordWithoutLosingItsFirstMessage) {
    // Both fields are left over on purpose. The name must be replaced by the new partner's and the
    // flag must be gone, which works out only if the record is cleared before the first message is
    // stored.
    bridge()->peerName = "Ana";  // what an earlier partner sent
    bridge()->gameInfoReceived = true;
    PairAndSpeak link;
    service.setLink(&link);
    service.service();
    EXPECT_TRUE(service.isConnected());
    EXPECT_TRUE(bridge()->userInfoReceived);
    EXPECT_EQ(bridge()->peerName, "Bob");
    EXPECT_FALSE(bridge()->gameInfoReceived);
}

TEST_F(LanRecordTest, EachMessageFillsItsFieldsAndTheHostsOwnAreRefusedOnTheHost) {
    MultipeerConnectivityInterface* r = bridge();
    r->clearRecord();
    // The guest's role, since the numbers and the longest word are refused on the host. Messages
    // go straight to receive() here, with no link involved.
    r->isHost = false;
    ASSERT_TRUE(r->receive(duowire::userInfo("Bob", 7)));
    ASSERT_TRUE(r->receive(duowire::gameInfo({8, 1, 3, 20, 1, 14, 0})));
    ASSERT_TRUE(r->receive(duowire::roundLength(8, true)));
    ASSERT_TRUE(r->receive(duowire::readyGoNext()));
    ASSERT_TRUE(r->receive(duowire::chiffresData(3, 0, 7, {5, 5, 9, 1, 75, 100})));
    // The value and the calculation do not agree, 307 against 300; both are expected to be stored
    // as they were sent.
    ASSERT_TRUE(r->receive(duowire::chiffresBestResult(307, "75 x 4 = 300")));
    ASSERT_TRUE(r->receive(duowire::chiffresUserResult(306)));
    ASSERT_TRUE(r->receive(duowire::letter('k', 1)));
    ASSERT_TRUE(r->receive(duowire::longestWord("kayak")));
    ASSERT_TRUE(r->receive(duowire::userWord("kaki", true)));
    EXPECT_EQ(r->peerName, "Bob");
    EXPECT_EQ(r->peerAvatar, 7);
    EXPECT_TRUE(r->userInfoReceived);
    EXPECT_EQ(std::vector<int>(r->peerGameInfo, r->peerGameInfo + 7),
              (std::vector<int>{8, 1, 3, 20, 1, 14, 0}));
    EXPECT_TRUE(r->gameInfoReceived);
    EXPECT_EQ(r->peerRoundLength, 8);
    EXPECT_TRUE(r->roundLengthFinal && r->roundLengthReceived && r->peerReady);
    EXPECT_EQ(std::vector<int>(r->digits, r->digits + 3), (std::vector<int>{3, 0, 7}));
    EXPECT_EQ(std::vector<int>(r->numbers, r->numbers + 6), (std::vector<int>{5, 5, 9, 1, 75, 100}));
    EXPECT_TRUE(r->numbersReady);
    EXPECT_EQ(r->bestValue, 307);
    EXPECT_EQ(r->bestCalc, "75 x 4 = 300");
    EXPECT_TRUE(r->bestReady);
    EXPECT_EQ(r->peerValue, 306);
    EXPECT_TRUE(r->peerValueReceived);
    EXPECT_EQ(r->letter, "k");
    EXPECT_EQ(r->letterKind, 1);
    EXPECT_TRUE(r->letterReceived);
    EXPECT_EQ(r->longestWord, "kayak");
    EXPECT_TRUE(r->longestWordKnown);
    EXPECT_EQ(r->peerWord, "KAKI");  // in capitals, as a player's word is kept
    EXPECT_TRUE(r->peerWordValid && r->peerWordReceived);

    // A later round length without the flag clears it; the host never takes numbers or the best word.
    ASSERT_TRUE(r->receive(duowire::roundLength(4, false)));
    EXPECT_FALSE(r->roundLengthFinal);
    r->clearRecord();
    // Set after the clearing and before the snapshot, so the comparison below covers the refused
    // messages alone. Each must return false and also leave every field as it was.
    r->isHost = true;
    const std::string before = recordOf(*r);
    EXPECT_FALSE(r->receive(duowire::chiffresData(3, 0, 7, {5, 5, 9, 1, 75, 100})));
    EXPECT_FALSE(r->receive(duowire::longestWord("kayak")));
    EXPECT_FALSE(r->receive(duowire::hello("1.0", 3, "Bob")));
    EXPECT_EQ(recordOf(*r), before);
}

}  // namespace
