// Clients that break the rules, and the limits of the server: each is refused
// with its own reason and logged, while a pair in a room plays on.
#include <gtest/gtest.h>

#include "RoomClient.h"
#include "ServerProcess.h"
#include "bridge/DuoWire.h"

#ifdef __has_feature
// Compilers without __has_feature cannot parse its call inside an #if, so the call is hidden
// behind this macro.
#define ZORM_HAS_FEATURE(x) __has_feature(x)
#else
// Here the macro is 0, and the sanitizer test further down rests on __SANITIZE_ADDRESS__ alone.
#define ZORM_HAS_FEATURE(x) 0
#endif

namespace {

using namespace servertest;
using roomwire::ErrorCode;
using roomwire::Message;
using roomwire::Type;

// Writes a token as text so that the test can search the server's log for it.
std::string hex(const roomwire::Token& t) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (std::uint8_t b : t) {
        // High half of the byte first, so 0x4f becomes "4f" and a small byte such as 0x05 keeps
        // its leading zero.
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

// One way to break the rules, with the answer it must get. act runs on a freshly opened connection
// that has not said hello, so a case that needs a hello sends it itself.
struct Refusal {
    const char* what;
    std::function<void(RoomClient&)> act;
    std::optional<ErrorCode> error;  // nothing: closed by the WebSocket layer itself
    websocket::close_code closeCode;
};

TEST(BadPeers, EachIsRefusedWithItsReasonWhileThePairPlaysOn) {
    // The limits leave room for the few messages of the pair and of the other cases, while the
    // flood goes well past them.
    ServerProcess server({"--rate", "20", "--burst", "40"});
    ASSERT_NE(server.port(), 0) << server.log();
    RoomClient host(server.port()), guest(server.port());
    ASSERT_TRUE(host.hello("Zoé"));
    host.send(roomwire::create());
    auto room = host.expect(Type::Room);
    ASSERT_TRUE(room);
    ASSERT_TRUE(guest.hello("Léa"));
    guest.send(roomwire::join(room->code));
    auto guestRoom = guest.expect(Type::Room);
    ASSERT_TRUE(guestRoom);
    // The word serves twice: as the payload that must cross unchanged, and as the content that
    // must not turn up in the log.
    const Bytes word = duowire::encode(duowire::longestWord("orange"));

    roomwire::Token stolen = guestRoom->token;
    // One flipped bit, 0x4f to 0x4e for instance, leaves the token well formed but wrong, so it is
    // refused as BadToken and not as malformed.
    stolen[0] ^= 1;
    const Refusal refusals[] = {
        {"junk bytes",
         [](RoomClient& c) {
             c.sendBytes({0xde, 0xad, 0xbe, 0xef});
         },
         ErrorCode::BadMessage, websocket::close_code::policy_error},
        {"a text frame", [](RoomClient& c) { c.sendText("{\"hello\":1}"); }, ErrorCode::BadMessage,
         websocket::close_code::policy_error},
        {"a server's message", [](RoomClient& c) { c.send(roomwire::partnerBack()); }, ErrorCode::BadMessage,
         websocket::close_code::policy_error},
        {"a frame above the limit", [](RoomClient& c) { c.sendBytes(Bytes(5000, 6)); }, std::nullopt,
         websocket::close_code::too_big},
        {"another version",
         [](RoomClient& c) {
             // Another version has its own error, so a client can tell it from plain junk.
             c.sendBytes({1, 'Z', 'R', 'O', 'M', 0, 9});
         },
         ErrorCode::WrongVersion, websocket::close_code::policy_error},
        {"data before the hello", [](RoomClient& c) { c.send(roomwire::data(1, {1})); }, ErrorCode::OutOfTurn,
         websocket::close_code::policy_error},
        {"data outside a room",
         [](RoomClient& c) {
             // With the hello done, what is refused is the missing room. The case above covers the
             // missing hello; both answer OutOfTurn.
             c.hello("Max");
             c.send(roomwire::data(1, {1}));
         },
         ErrorCode::OutOfTurn, websocket::close_code::policy_error},
        {"a stolen code with a wrong token",
         [&](RoomClient& c) {
             c.hello("Max");
             c.send(roomwire::resume(stolen, 0));
         },
         ErrorCode::BadToken, websocket::close_code::policy_error},
        {"a flood",
         [](RoomClient& c) {
             c.hello("Max");
             c.send(roomwire::create());
             // With the hello and the create this makes 102 messages against a burst of 40. Each
             // is valid in itself, so only their number can be refused.
             for (int i = 0; i < 100; ++i) c.send(roomwire::ack(0));
         },
         ErrorCode::RateLimited, websocket::close_code::policy_error},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        RoomClient bad(server.port());
        ASSERT_TRUE(bad.open());
        r.act(bad);
        // The oversized frame gets no error message, only the closing code.
        if (r.error) {
            auto e = bad.expect(Type::Error);
            ASSERT_TRUE(e);
            EXPECT_EQ(e->error, *r.error);
        }
        // Reads whatever is still on its way until the connection ends; the close code is checked
        // after that.
        while (bad.receive()) {
        }
        // receive() also fails when nothing comes in time, so this tells a connection the server
        // closed from one it left hanging.
        EXPECT_FALSE(bad.timedOut());
        EXPECT_EQ(bad.closeReason().code, r.closeCode);
    }

    // A member that skips a number is refused too; its partner sees it away.
    guest.send(roomwire::data(5, word));
    auto skipped = guest.expect(Type::Error);
    ASSERT_TRUE(skipped);
    EXPECT_EQ(skipped->error, ErrorCode::BadMessage);
    ASSERT_TRUE(host.expect(Type::PartnerAway));

    // The pair plays on: the guest comes back and the words go across.
    RoomClient back(server.port());
    ASSERT_TRUE(back.hello("Léa"));
    // The token alone brings the member back to its place, from a new connection and without the
    // room's code.
    back.send(roomwire::resume(guestRoom->token, 0));
    ASSERT_TRUE(back.expect(Type::Resumed));
    // The refused 5 did not count: the guest's numbering still starts at 1, and so does the host's
    // own in the other direction.
    back.send(roomwire::data(1, word));
    // If no message comes, value_or supplies an empty one, so the comparison fails instead of
    // reading an empty optional.
    EXPECT_EQ(host.expect(Type::Data).value_or(Message{}).payload, word);
    host.send(roomwire::data(1, word));
    EXPECT_EQ(back.expect(Type::Data).value_or(Message{}).payload, word);

    // Each refusal is logged; no token and no message content is.
    const std::string log = server.log();
    // The log is finer than the wire: data before the hello and data outside a room share one
    // error code, but are logged as "no hello" and "out of turn".
    for (const char* reason :
         {"malformed", "text", "frame", "version", "no hello", "out of turn", "token", "rate", "sequence"})
        EXPECT_NE(log.find(std::string("refused: ") + reason), std::string::npos) << reason << "\n" << log;
    EXPECT_EQ(log.find(hex(guestRoom->token)), std::string::npos);
    EXPECT_EQ(log.find(hex(stolen)), std::string::npos);
    EXPECT_EQ(log.find("orange"), std::string::npos);
    EXPECT_EQ(log.find(room->code), std::string::npos);
}

TEST(BadPeers, GuessingCodesIsStoppedAfterAFewWrongOnes) {
    ServerProcess server({"--code-attempts", "3"});
    ASSERT_NE(server.port(), 0) << server.log();
    RoomClient host(server.port());
    ASSERT_TRUE(host.hello("Zoé"));
    host.send(roomwire::create());
    auto room = host.expect(Type::Room);
    ASSERT_TRUE(room);

    RoomClient guesser(server.port());
    ASSERT_TRUE(guesser.hello("Max"));
    const char* guesses[] = {"AAAAAA", "BBBBBB", "CCCCCC"};
    for (const char* g : guesses) {
        // Should the room's code happen to be one of the guesses, joining with it would succeed,
        // so it is passed over.
        if (g == room->code) continue;
        guesser.send(roomwire::join(g));
        EXPECT_EQ(guesser.expect(Type::Error).value_or(Message{}).error, ErrorCode::UnknownCode) << g;
    }
    // Even the right code is refused for the rest of the minute, from any connection of that address.
    RoomClient again(server.port());
    // A new connection with its own hello, which shows that the wrong guesses are counted by
    // address and not by connection.
    ASSERT_TRUE(again.hello("Max"));
    again.send(roomwire::join(room->code));
    auto refused = again.expect(Type::Error);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->error, ErrorCode::TooManyAttempts);
    // The refusal carries the remaining wait in seconds, at least 1 and at most the whole minute.
    EXPECT_GT(refused->value, 0);
    EXPECT_LE(refused->value, 60);
}

TEST(BadPeers, ConnectionsAndRoomsHaveTheirLimits) {
    ServerProcess server({"--per-address", "3", "--max-rooms", "1"});
    ASSERT_NE(server.port(), 0) << server.log();
    RoomClient a(server.port()), b(server.port());
    ASSERT_TRUE(a.hello("Zoé"));
    a.send(roomwire::create());
    ASSERT_TRUE(a.expect(Type::Room));
    ASSERT_TRUE(b.hello("Léa"));
    b.send(roomwire::create());
    auto rooms = b.expect(Type::Error);
    ASSERT_TRUE(rooms);
    EXPECT_EQ(rooms->error, ErrorCode::TooManyRooms);
    // Nothing follows the error: the server closes the connection, with a code that invites a
    // later attempt, unlike the policy_error of the broken rules.
    EXPECT_FALSE(b.receive());
    EXPECT_EQ(b.closeReason().code, websocket::close_code::try_again_later);

    RoomClient c(server.port()), d(server.port()), e(server.port());
    // b's place became free when it was closed, so a, c and d fill the three allowed. That makes e
    // the fourth, refused before it has sent a hello.
    ASSERT_TRUE(c.open() && d.open());
    auto over = e.expect(Type::Error);
    ASSERT_TRUE(over);
    EXPECT_EQ(over->error, ErrorCode::TooManyConnections);
    EXPECT_FALSE(e.receive());
    EXPECT_EQ(e.closeReason().code, websocket::close_code::try_again_later);
    // Plain HTTP from that address is refused as well, until one closes.
    EXPECT_EQ(httpRequest(server.port(), beast::http::verb::get, "/healthz").result_int(), 503);
    c.close();
    // The server learns of the close a little later, so the page is asked for again up to 100
    // times, 10 ms apart.
    for (int i = 0; i < 100; ++i) {
        if (httpRequest(server.port(), beast::http::verb::get, "/healthz").result_int() == 200) break;
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(httpRequest(server.port(), beast::http::verb::get, "/healthz").result_int(), 200);
}

TEST(BadPeers, PagesOfOtherOriginsCannotOpenTheDuo) {
    ServerProcess server({"--origin", "https://zorm.example"});
    ASSERT_NE(server.port(), 0) << server.log();
    // A page served by this very server is accepted without being named in --origin. The port is
    // part of the origin, which is why it is built from the running server.
    const std::string own = "http://127.0.0.1:" + std::to_string(server.port());
    for (const std::string& origin : {own, std::string("https://zorm.example"), std::string()}) {
        RoomClient c(server.port(), origin);
        EXPECT_TRUE(c.open()) << origin;
        EXPECT_TRUE(c.hello("Zoé")) << origin;
    }
    // The second of these has the server's own host but another port, and that is enough to be
    // refused.
    for (const std::string& origin :
         {std::string("https://evil.example"), std::string("http://127.0.0.1:1"), std::string("null")}) {
        RoomClient c(server.port(), origin);
        EXPECT_FALSE(c.open()) << origin;
        // The refusal comes as an HTTP answer to the handshake, so no WebSocket is opened and
        // there is no close code to read.
        EXPECT_EQ(c.handshakeResponse().result_int(), 403) << origin;
    }
    EXPECT_NE(server.log().find("refused: origin https://evil.example"), std::string::npos);
}

TEST(BadPeers, SilentConnectionsAreClosed) {
    ServerProcess server({"--hello-timeout", "1", "--lobby-timeout", "1"});
    ASSERT_NE(server.port(), 0) << server.log();
    // Two kinds of silence: mute never says hello and meets the hello timeout, while idle says
    // hello, enters no room and meets the lobby timeout.
    RoomClient mute(server.port()), idle(server.port());
    ASSERT_TRUE(idle.hello("Zoé"));
    for (RoomClient* c : {&mute, &idle}) {
        // The wait of three seconds leaves a margin over the timeouts of one second.
        auto e = c->expect(Type::Error, 3000ms);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->error, ErrorCode::Idle);
    }
}

TEST(BadPeers, AServerOutOfDescriptorsWaitsQuietlyAndServesOnceSomeAreFree) {
#if defined(__SANITIZE_ADDRESS__) || ZORM_HAS_FEATURE(address_sanitizer)
    // The sanitizers' runtime opens a pipe to check memory it reads, so in a process with no
    // descriptor left it reports sound objects as broken and stops the server.
    GTEST_SKIP() << "a server out of descriptors cannot run under the sanitizers";
#endif
    // A server allowed 40 files, and 60 connections held open against it.
    ServerProcess server({"--per-address", "1000"}, {}, 40);
    // The limit per address is raised to 1000 so that the descriptors run out first, with 60
    // connections against 40 files.
    ASSERT_NE(server.port(), 0) << server.log();
    net::io_context io;
    std::vector<tcp::socket> held;
    for (int i = 0; i < 60; ++i) {
        held.emplace_back(io);
        beast::error_code ec;
        // Connecting succeeds even when the server cannot accept: the system completes the
        // connection and keeps it in the listening queue.
        held.back().connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), server.port()), ec);
        ASSERT_FALSE(ec) << ec.message();
    }
    // Time enough for a server that retried without pause to fill its log.
    std::this_thread::sleep_for(1500ms);
    const auto countOf = [](const std::string& text, const std::string& what) {
        std::size_t n = 0;
        // Searches on from one character past each match until find() gives npos; a text that does
        // not occur counts 0.
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    const std::string full = server.log();
    EXPECT_EQ(countOf(full, "Too many open files"), 1u) << full.substr(0, 2000);  // said once, no spinning
    // Destroying the sockets closes them, which lets the server free the descriptors it held for
    // them.
    held.clear();
    int status = 0;
    for (int i = 0; i < 100 && status != 200; ++i) {
        // A request may still fail while the server recovers, and the exception then means only
        // another try after 50 ms, up to 100 tries in all.
        try {
            status = httpRequest(server.port(), beast::http::verb::get, "/healthz").result_int();
        } catch (const std::exception&) {
            std::this_thread::sleep_for(50ms);
        }
    }
    EXPECT_EQ(status, 200);
    // The log must also tell when accepting resumed, the counterpart of the single line about too
    // many open files.
    EXPECT_NE(server.log().find("accept: accepting again"), std::string::npos);
}

}  // namespace
