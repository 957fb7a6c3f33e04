// Rooms through a real zorm-server on loopback: invitation by code, the
// random partner, relaying both ways, and a player whose network drops coming
// back with nothing lost or delivered twice.
#include <gtest/gtest.h>

#include <thread>

#include "RoomClient.h"
#include "ServerProcess.h"
#include "bridge/DuoWire.h"

namespace {

using namespace servertest;
using roomwire::ErrorCode;
using roomwire::GoneReason;
using roomwire::Message;
using roomwire::Type;

// What the games say to each other, as the duo writes it.
Bytes duo(const duowire::Message& m) {
    return duowire::encode(m);
}
// The server hands these on without changing a byte, so the tests compare payloads with the very
// same constants.
const Bytes kUserInfo = duo(duowire::userInfo("Zoé", 3));
const Bytes kReady = duo(duowire::readyGoNext());
const Bytes kDraw = duo(duowire::chiffresData(4, 2, 7, {100, 75, 8, 3, 6, 2}));
const Bytes kWord = duo(duowire::userWord("orange", true));
const Bytes kBest = duo(duowire::chiffresBestResult(427, "100 x 4 = 400\n400 + 27 = 427"));

// The clients are held by pointer because a RoomClient cannot be moved: its io_context cannot, and
// Pair is returned by value. The two messages keep each side's code, role and token.
struct Pair {
    std::unique_ptr<RoomClient> host, guest;
    Message hostRoom, guestRoom;
};

// A room made by invitation: the host creates it, the guest joins by its code.
Pair invite(unsigned short port, const std::string& hostName = "Zoé", const std::string& guestName = "Léa") {
    Pair p;
    p.host = std::make_unique<RoomClient>(port);
    p.guest = std::make_unique<RoomClient>(port);
    EXPECT_TRUE(p.host->hello(hostName));
    p.host->send(roomwire::create());
    // The host's Room must be in before the guest can join, since it brings the code.
    p.hostRoom = p.host->expect(Type::Room).value_or(Message{});
    EXPECT_TRUE(p.guest->hello(guestName));
    p.guest->send(roomwire::join(p.hostRoom.code));
    p.guestRoom = p.guest->expect(Type::Room).value_or(Message{});
    return p;
}

// Sends a Data and waits for the server's acknowledgement of it.
void sendData(RoomClient& c, std::uint32_t seq, const Bytes& payload) {
    c.send(roomwire::data(seq, payload));
    std::optional<Message> ack;
    do ack = c.expect(Type::Ack);  // acknowledgements of resent messages may come first
    while (ack && ack->seq < seq);
    ASSERT_TRUE(ack.has_value());
    EXPECT_EQ(ack->seq, seq);
}

TEST(Rooms, AnInvitedPartnerJoinsByCodeAndMessagesGoBothWays) {
    ServerProcess server;
    ASSERT_NE(server.port(), 0) << server.log();
    Pair p = invite(server.port());
    EXPECT_TRUE(roomwire::isValidCode(p.hostRoom.code));
    EXPECT_EQ(p.hostRoom.role, roomwire::Role::Host);
    EXPECT_EQ(p.guestRoom.role, roomwire::Role::Guest);
    EXPECT_EQ(p.guestRoom.code, p.hostRoom.code);
    // The code is shared, but the token belongs to one player: it is what resume() presents to get
    // that player's place back.
    EXPECT_NE(p.guestRoom.token, p.hostRoom.token);
    auto guestSees = p.guest->expect(Type::Partner);
    ASSERT_TRUE(guestSees);
    EXPECT_EQ(guestSees->name, "Zoé");
    auto hostSees = p.host->expect(Type::Partner);
    ASSERT_TRUE(hostSees);
    EXPECT_EQ(hostSees->name, "Léa");

    // Both sides use number 1: the two directions are counted separately.
    sendData(*p.host, 1, kUserInfo);
    sendData(*p.host, 2, kDraw);
    sendData(*p.guest, 1, kWord);
    // Received in the order they were sent, although both were acknowledged before the guest read
    // either.
    for (const Bytes& expected : {kUserInfo, kDraw}) {
        auto m = p.guest->expect(Type::Data);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->payload, expected);
    }
    auto m = p.host->expect(Type::Data);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->seq, 1u);
    EXPECT_EQ(m->payload, kWord);
    EXPECT_EQ(duowire::decode(m->payload.data(), m->payload.size()).message,
              duowire::userWord("orange", true));
}

TEST(Rooms, CodesThatCannotBeJoinedHaveTheirOwnAnswers) {
    // Codes last one second, so that the expiry at the end comes quickly. The room of the first
    // pair has its guest, and its code must answer that it is full.
    ServerProcess server({"--code-lifetime", "1"});
    ASSERT_NE(server.port(), 0) << server.log();
    Pair p = invite(server.port());
    // Once the partner is announced the room has both its players, so the third one is sure to
    // find it full.
    ASSERT_TRUE(p.guest->expect(Type::Partner));

    RoomClient third(server.port());
    ASSERT_TRUE(third.hello("Max"));
    third.send(roomwire::join(p.hostRoom.code));
    auto full = third.expect(Type::Error);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->error, ErrorCode::RoomFull);
    // The connection stays: the player may type another code.
    third.send(roomwire::join(p.hostRoom.code == "ZZZZZZ" ? "YYYYYY" : "ZZZZZZ"));
    auto unknown = third.expect(Type::Error);
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->error, ErrorCode::UnknownCode);

    // A code nobody joins lasts its lifetime; the host is told, a late partner too.
    RoomClient lonely(server.port());
    ASSERT_TRUE(lonely.hello("Jo"));
    lonely.send(roomwire::create());
    auto room = lonely.expect(Type::Room);
    ASSERT_TRUE(room);
    // Four seconds leave a good margin over the lifetime of one second.
    auto gone = lonely.expect(Type::PartnerGone, 4000ms);
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->gone, GoneReason::TimedOut);
    third.send(roomwire::join(room->code));
    auto expired = third.expect(Type::Error);
    ASSERT_TRUE(expired);
    // An expired code is told apart from one that never existed, so the server must still
    // recognise it after the room is gone.
    EXPECT_EQ(expired->error, ErrorCode::Expired);
}

TEST(Rooms, TheRandomQueuePairsTwoWaitingPlayers) {
    ServerProcess server;
    ASSERT_NE(server.port(), 0) << server.log();
    RoomClient a(server.port()), b(server.port());
    ASSERT_TRUE(a.hello("Zoé"));
    a.send(roomwire::random());
    // Waiting for Queued before the second player asks makes sure which of the two was first, and
    // so which one is the host.
    ASSERT_TRUE(a.expect(Type::Queued));
    ASSERT_TRUE(b.hello("Léa"));
    b.send(roomwire::random());
    auto bRoom = b.expect(Type::Room);
    auto aRoom = a.expect(Type::Room);
    ASSERT_TRUE(aRoom && bRoom);
    EXPECT_EQ(aRoom->code, bRoom->code);
    EXPECT_EQ(aRoom->role, roomwire::Role::Host);  // the one who waited
    EXPECT_EQ(bRoom->role, roomwire::Role::Guest);
    EXPECT_EQ(a.expect(Type::Partner).value_or(Message{}).name, "Léa");
    EXPECT_EQ(b.expect(Type::Partner).value_or(Message{}).name, "Zoé");
    sendData(b, 1, kReady);
    EXPECT_EQ(a.expect(Type::Data).value_or(Message{}).payload, kReady);

    // A player who gives up waiting leaves the queue: the next one waits too.
    RoomClient c(server.port()), d(server.port());
    ASSERT_TRUE(c.hello("Max"));
    c.send(roomwire::random());
    ASSERT_TRUE(c.expect(Type::Queued));
    // Closes with a handshake, so the server has been told before the next player asks for a
    // partner.
    c.close();
    ASSERT_TRUE(d.hello("Jo"));
    d.send(roomwire::random());
    // Plain receive(), so that the very next message is judged: expect() would set a Room aside
    // and go on looking for Queued.
    auto waits = d.receive();
    ASSERT_TRUE(waits);
    EXPECT_EQ(waits->type, Type::Queued);
}

// Both directions are interrupted at once: the host's messages 4 and 5 are sent while the guest is
// away, and the guest's message 2 goes out just before the drop. Every number must then arrive
// exactly once.
TEST(Rooms, APlayerWhoDropsComesBackWithNothingLostOrTwice) {
    ServerProcess server;
    ASSERT_NE(server.port(), 0) << server.log();
    Pair p = invite(server.port());
    ASSERT_TRUE(p.host->expect(Type::Partner));
    ASSERT_TRUE(p.guest->expect(Type::Partner));
    sendData(*p.guest, 1, kUserInfo);
    ASSERT_TRUE(p.host->expect(Type::Data));
    const Bytes sent[] = {kUserInfo, kDraw, kBest, kReady, kWord};
    sendData(*p.host, 1, sent[0]);
    sendData(*p.host, 2, sent[1]);
    sendData(*p.host, 3, sent[2]);
    // The guest reads all three but acknowledges only two, sends its second
    // message, and its network drops before the server's answer.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(p.guest->expect(Type::Data));
    // The server now believes that message 3 may be lost, although the guest has it; the count
    // given on resuming has to settle that.
    p.guest->send(roomwire::ack(2));
    p.guest->send(roomwire::data(2, kReady));
    p.guest->drop();

    auto away = p.host->expect(Type::PartnerAway);
    ASSERT_TRUE(away) << server.log();
    // The default window is 120 seconds. The announced time may be a little less, never more, so a
    // range is checked.
    EXPECT_GT(away->seconds, 100);
    EXPECT_LE(away->seconds, 120);
    // Meanwhile the host plays on.
    sendData(*p.host, 4, sent[3]);
    sendData(*p.host, 5, sent[4]);

    RoomClient back(server.port());
    ASSERT_TRUE(back.hello("Léa"));
    // 3 is the last message the guest has read, not the last it acknowledged, so the server must
    // go on from 4.
    back.send(roomwire::resume(p.guestRoom.token, 3));
    auto resumed = back.expect(Type::Resumed);
    ASSERT_TRUE(resumed);
    EXPECT_EQ(resumed->code, p.guestRoom.code);
    EXPECT_EQ(resumed->role, roomwire::Role::Guest);
    EXPECT_EQ(resumed->partner, roomwire::PartnerState::Present);
    EXPECT_EQ(resumed->name, "Zoé");
    // What it sent last may or may not have arrived: it sends again what came
    // after the server's count, and the partner gets it once.
    if (resumed->seq < 2) back.send(roomwire::data(2, kReady));
    // Sent once more in either case, so the server surely sees message 2 twice and has to drop
    // one.
    back.send(roomwire::data(2, kReady));
    // The first Data must be number 4: a 3 here would mean that the server went by the
    // acknowledgement.
    for (std::uint32_t seq : {4u, 5u}) {
        auto m = back.expect(Type::Data);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->seq, seq);
        EXPECT_EQ(m->payload, sent[seq - 1]);
    }
    EXPECT_TRUE(p.host->expect(Type::PartnerBack));
    // The message may have come before or after PartnerBack; expect() finds it either way, as it
    // searches what was set aside.
    auto again = p.host->expect(Type::Data);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->seq, 2u);
    EXPECT_EQ(again->payload, kReady);
    // And nothing more: no message twice.
    sendData(*p.host, 6, kWord);
    auto next = back.expect(Type::Data);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->seq, 6u);
    // The same proof for the other direction. The acknowledgements of the resent message 2 may
    // still be on their way; sendData() passes over them.
    sendData(back, 3, kBest);
    auto third = p.host->expect(Type::Data);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->seq, 3u);
    // Data taken by expect() leaves the list, so any still in it would be one that the test never
    // asked for.
    for (const Message& m : p.host->skipped()) EXPECT_NE(m.type, Type::Data) << m.seq;
    for (const Message& m : back.skipped()) EXPECT_NE(m.type, Type::Data) << m.seq;
}

TEST(Rooms, APlayerAwayTooLongEndsTheRoom) {
    // A window of one second, so that the end of the room can be waited for.
    ServerProcess server({"--away", "1"});
    ASSERT_NE(server.port(), 0) << server.log();
    Pair p = invite(server.port());
    ASSERT_TRUE(p.guest->expect(Type::Partner));
    p.guest->drop();
    auto away = p.host->expect(Type::PartnerAway);
    ASSERT_TRUE(away);
    EXPECT_EQ(away->seconds, 1);
    auto gone = p.host->expect(Type::PartnerGone, 4000ms);
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->gone, GoneReason::TimedOut);

    RoomClient late(server.port());
    ASSERT_TRUE(late.hello("Léa"));
    // The guest has read no Data, hence 0. Its token must still be recognised, since the answer
    // says that the room has ended.
    late.send(roomwire::resume(p.guestRoom.token, 0));
    auto refused = late.expect(Type::Error);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->error, ErrorCode::RoomEnded);
}

// The message and the leave go out back to back, with no wait for an acknowledgement: the server
// has to deliver the first before it announces the departure.
TEST(Rooms, APlayerWhoLeavesIsGoneAfterWhatItSent) {
    ServerProcess server;
    ASSERT_NE(server.port(), 0) << server.log();
    Pair p = invite(server.port());
    ASSERT_TRUE(p.host->expect(Type::Partner));
    p.guest->send(roomwire::data(1, kWord));
    p.guest->send(roomwire::leave());
    auto word = p.host->expect(Type::Data);
    ASSERT_TRUE(word);
    EXPECT_EQ(word->payload, kWord);
    auto gone = p.host->expect(Type::PartnerGone);
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->gone, GoneReason::Left);
}

TEST(Rooms, MoreThanTheServerKeepsForAnAwayPlayerEndsTheRoom) {
    // Three messages are kept for a player who is away; the fourth is one too many.
    ServerProcess server({"--backlog", "3"});
    ASSERT_NE(server.port(), 0) << server.log();
    Pair p = invite(server.port());
    ASSERT_TRUE(p.host->expect(Type::Partner));
    p.guest->drop();
    // The host sends only once the server has noticed the drop, so all of its messages go to the
    // backlog.
    ASSERT_TRUE(p.host->expect(Type::PartnerAway));
    for (std::uint32_t seq = 1; seq <= 3; ++seq) sendData(*p.host, seq, kReady);
    // Sent without waiting for an acknowledgement, unlike the three before, because this message
    // ends the room.
    p.host->send(roomwire::data(4, kReady));
    auto gone = p.host->expect(Type::PartnerGone);
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->gone, GoneReason::Overflow);
}

// A game's messages are acknowledged together: an acknowledgement waits a
// moment for the next ones, or goes at once when it covers sixteen. The
// partner gets each message at once all the same.
TEST(Rooms, AcknowledgementsWaitAMomentToCoverTheMessagesThatFollow) {
    {
        // The inner block gives this server and its clients their own lifetime: they are gone
        // before the second server starts.
        ServerProcess server({"--ack-delay", "1"});
        ASSERT_NE(server.port(), 0) << server.log();
        Pair p = invite(server.port());
        ASSERT_TRUE(p.host->expect(Type::Partner));
        // Taken before the first send, so the time measured cannot come out shorter than the
        // server's own delay.
        const auto sent = std::chrono::steady_clock::now();
        for (std::uint32_t seq = 1; seq <= 3; ++seq) p.host->send(roomwire::data(seq, kReady));
        for (std::uint32_t seq = 1; seq <= 3; ++seq)
            EXPECT_EQ(p.guest->expect(Type::Data).value_or(Message{}).seq, seq);
        auto ack = p.host->expect(Type::Ack);
        ASSERT_TRUE(ack);
        // The first acknowledgement to arrive already says 3: one for all three messages, none for
        // 1 or 2 alone.
        EXPECT_EQ(ack->seq, 3u);
        // The delay is one second; 900 ms leaves some room for the timer.
        EXPECT_GE(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(900));
    }
    // With a delay of 30 seconds, an acknowledgement within the three seconds that expect() waits
    // can come only from the count of sixteen.
    ServerProcess server({"--ack-delay", "30"});
    ASSERT_NE(server.port(), 0) << server.log();
    Pair p = invite(server.port());
    ASSERT_TRUE(p.host->expect(Type::Partner));
    // One short of sixteen, so these must stay unacknowledged while the guest already gets them.
    for (std::uint32_t seq = 1; seq <= 15; ++seq) p.host->send(roomwire::data(seq, kReady));
    EXPECT_EQ(p.guest->expect(Type::Data).value_or(Message{}).seq, 1u);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // an acknowledgement would have come
    p.host->send(roomwire::data(16, kReady));
    auto ack = p.host->expect(Type::Ack);
    ASSERT_TRUE(ack);
    // Had the fifteen been acknowledged during the pause, that acknowledgement would be first in
    // line and show a lower number.
    EXPECT_EQ(ack->seq, 16u);
}

TEST(Rooms, ThePlayerResumingElsewhereReplacesItsOldConnection) {
    ServerProcess server;
    ASSERT_NE(server.port(), 0) << server.log();
    Pair p = invite(server.port());
    ASSERT_TRUE(p.guest->expect(Type::Partner));
    // The old connection looks alive to the server (a network that changed).
    RoomClient fresh(server.port());
    ASSERT_TRUE(fresh.hello("Léa"));
    fresh.send(roomwire::resume(p.guestRoom.token, 0));
    ASSERT_TRUE(fresh.expect(Type::Resumed));
    auto replaced = p.guest->expect(Type::Error);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->error, ErrorCode::Replaced);
    // Sent after the change, so its arrival shows that the room now delivers to the new
    // connection.
    sendData(*p.host, 1, kDraw);
    EXPECT_EQ(fresh.expect(Type::Data).value_or(Message{}).payload, kDraw);
    // The partner never saw it away.
    for (const Message& m : p.host->skipped()) EXPECT_NE(m.type, Type::PartnerAway);
}

TEST(Rooms, StoppingTheServerTellsEveryGameToComeBack) {
    // The grace time serves as a marker: the same 7 has to come back in the farewell message.
    ServerProcess server({"--shutdown-grace", "7"});
    ASSERT_NE(server.port(), 0) << server.log();
    Pair p = invite(server.port());
    ASSERT_TRUE(p.host->expect(Type::Partner));
    // The ordinary request to terminate, which the server can handle: it has to say goodbye before
    // it exits.
    server.signal(SIGTERM);
    for (RoomClient* c : {p.host.get(), p.guest.get()}) {
        auto bye = c->expect(Type::Error);
        ASSERT_TRUE(bye);
        EXPECT_EQ(bye->error, ErrorCode::GoingAway);
        EXPECT_EQ(bye->value, 7);
        // This read fails because the server closes, and only a failed read records the close
        // reason checked next.
        EXPECT_FALSE(c->receive());
        EXPECT_EQ(c->closeReason().code, websocket::close_code::going_away);
    }
    // The exit status must be 0: stopping on a signal counts as a normal end.
    EXPECT_EQ(server.stop(), 0) << server.log();
}

}  // namespace
