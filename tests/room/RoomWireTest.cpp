// The room protocol's codec: every message comes back as it was sent, and a
// frame with anything wrong in it is refused with its reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/RoomWire.h"

namespace {

using roomwire::Message;
using Bytes = std::vector<std::uint8_t>;

// For an empty vector the size is 0 and the pointer may be null, so decode must look at the size
// first.
roomwire::Decoded decodeBytes(const Bytes& b) {
    return roomwire::decode(b.data(), b.size());
}

// encode returns no bytes when it refuses a message and puts the reason in the string. The check
// reports that reason but does not stop the test, so a caller may get an empty frame.
Bytes encoded(const Message& m) {
    std::string problem;
    Bytes b = roomwire::encode(m, &problem);
    EXPECT_FALSE(b.empty()) << problem;
    return b;
}

// Sixteen different bytes, so one that is lost, doubled or moved shows up in the comparison. The
// first is 0 and the last 0xff, the two ends of a byte.
const roomwire::Token kToken = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0xa, 0xb, 0xc, 0xd, 0xe, 0xff};

TEST(RoomWire, EveryMessageComesBackAsItWasSent) {
    using namespace roomwire;
    // Includes the ends of the ranges: sequence numbers 0 and 0xffffffff, payloads of one byte and
    // of kMaxPayload. The resumed messages cover the three partner states: None has no name, and
    // Away alone has time left.
    const Message messages[] = {
        hello("Zoé"),
        hello("Amélie78"),
        create(),
        join("ABC234"),
        join("ZZZZZZ"),
        roomwire::random(),
        resume(kToken, 0),
        resume(kToken, 0xffffffffu),
        leave(),
        data(1, {0x0b}),
        data(0xffffffffu, Bytes(kMaxPayload, 0x5a)),
        ack(0),
        ack(77),
        welcome(120, 4091),
        room("HJKMNP", kToken, Role::Host),
        room("QRSTUV", kToken, Role::Guest),
        queued(),
        partner("Léa"),
        resumed("WXY789", Role::Guest, 12, PartnerState::Present, 0, "Léa"),
        resumed("WXY789", Role::Host, 0, PartnerState::None, 0, ""),
        resumed("WXY789", Role::Host, 3, PartnerState::Away, 95, "Zoé"),
        partnerAway(120),
        partnerBack(),
        partnerGone(GoneReason::Left),
        partnerGone(GoneReason::Closed),
        error(ErrorCode::WrongVersion, kProtocolVersion),
        error(ErrorCode::GoingAway, 5),
        error(ErrorCode::Unavailable),
    };
    for (const Message& m : messages) {
        SCOPED_TRACE(static_cast<int>(m.type));
        const Bytes bytes = encoded(m);
        // Matters most for the data message with a full payload: kMaxPayload and the bytes in
        // front of it must fit in one frame.
        EXPECT_LE(bytes.size(), kMaxFrame);
        const Decoded back = decodeBytes(bytes);
        EXPECT_TRUE(back.ok()) << back.problem;
        EXPECT_EQ(back.message, m);
        // Either side will do, and both may be true, as for Data and Ack.
        EXPECT_TRUE(sentByGame(m.type) || sentByServer(m.type));
    }
}

TEST(RoomWire, EachSideSendsOnlyItsOwnMessages) {
    using roomwire::Type;
    // The types are listed by hand, so a new one is not covered until it is added to the right
    // list.
    for (Type t : {Type::Hello, Type::Create, Type::Join, Type::Random, Type::Resume, Type::Leave}) {
        EXPECT_TRUE(roomwire::sentByGame(t));
        EXPECT_FALSE(roomwire::sentByServer(t));
    }
    for (Type t : {Type::Welcome, Type::Room, Type::Queued, Type::Partner, Type::Resumed, Type::PartnerAway,
                   Type::PartnerBack, Type::PartnerGone, Type::Error}) {
        EXPECT_FALSE(roomwire::sentByGame(t));
        EXPECT_TRUE(roomwire::sentByServer(t));
    }
    // The game's traffic and its acknowledgements go both ways, so these two types belong to both
    // sides.
    EXPECT_TRUE(roomwire::sentByGame(Type::Data) && roomwire::sentByServer(Type::Data));
    EXPECT_TRUE(roomwire::sentByGame(Type::Ack) && roomwire::sentByServer(Type::Ack));
}

// Frames written by hand, each with one thing wrong.
TEST(RoomWire, FramesWithAnythingWrongAreRefused) {
    // A valid frame to start from, so that each altered copy has a single fault and is not refused
    // for some other reason.
    const Bytes goodHello = encoded(roomwire::hello("Zoé"));
    Bytes longHello = goodHello;
    longHello.push_back(0);
    Bytes badMagic = goodHello;
    // Byte 0 is the type, so byte 1 is the first letter of the "ZROM" mark.
    badMagic[1] = 'X';
    Bytes oversized(roomwire::kMaxFrame + 1, 0);
    oversized[0] = static_cast<std::uint8_t>(roomwire::Type::Data);
    // The number takes bytes 1 to 4, highest first, so this makes it 1. Left at 0 the frame would
    // be refused for its number and not for its size.
    oversized[4] = 1;
    // The first byte is the type and numbers have their highest byte first. A valid welcome would
    // be {20, 0, 1, 0, 120, 0x0f, 0xfb}: version 1, 120 seconds away, payload limit 0x0ffb = 4091;
    // the case with 0x10, 0x00 asks for 4096. Names follow their length in bytes. In the UTF-8
    // cases, 0xc3 lacks its second byte, and 0xc0 0xaf is a two-byte form of "/", which must be
    // written in one.
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"unknown type", {99}},
        {"type between the ranges", {15}},
        {"type zero", {0}},
        {"hello cut short", Bytes(goodHello.begin(), goodHello.end() - 1)},
        {"hello with a byte after it", longHello},
        {"hello of another game", badMagic},
        {"hello with an empty name", {1, 'Z', 'R', 'O', 'M', 0, 1, 0}},
        {"hello with nine characters",
         {1, 'Z', 'R', 'O', 'M', 0, 1, 9, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i'}},
        {"hello with a control character", {1, 'Z', 'R', 'O', 'M', 0, 1, 2, 'a', '\n'}},
        {"hello with broken UTF-8", {1, 'Z', 'R', 'O', 'M', 0, 1, 2, 'a', 0xc3}},
        {"hello with an overlong form", {1, 'Z', 'R', 'O', 'M', 0, 1, 2, 0xc0, 0xaf}},
        {"join with a look-alike", {3, 'A', 'B', 'C', '2', '3', '0'}},
        {"join in small letters", {3, 'a', 'b', 'c', '2', '3', '4'}},
        {"join with a short code", {3, 'A', 'B', 'C', '2', '3'}},
        {"join with a long code", {3, 'A', 'B', 'C', '2', '3', '4', '5'}},
        {"resume with a short token", {5, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 0, 0, 0}},
        {"data numbered 0", {6, 0, 0, 0, 0, 42}},
        {"data without payload", {6, 0, 0, 0, 1}},
        {"data above the frame limit", oversized},
        {"ack cut short", {7, 0, 0, 1}},
        {"leave with a byte after it", {8, 0}},
        {"welcome of another version", {20, 0, 2, 0, 120, 0x0f, 0xfb}},
        {"welcome without an away window", {20, 0, 1, 0, 0, 0x0f, 0xfb}},
        {"welcome with a payload limit above the frame", {20, 0, 1, 0, 120, 0x10, 0x00}},
        {"room with an unknown role",
         {21, 'A', 'B', 'C', '2', '3', '4', 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 2}},
        {"partner without a name", {23, 0}},
        {"resumed with nobody yet but a name",
         {24, 'A', 'B', 'C', '2', '3', '4', 0, 0, 0, 0, 0, 0, 0, 0, 1, 'Z'}},
        {"resumed away without time left",
         {24, 'A', 'B', 'C', '2', '3', '4', 0, 0, 0, 0, 0, 2, 0, 0, 1, 'Z'}},
        {"resumed with an unknown state", {24, 'A', 'B', 'C', '2', '3', '4', 0, 0, 0, 0, 0, 3, 0, 0, 1, 'Z'}},
        {"away without time left", {25, 0, 0}},
        {"gone for an unknown reason", {27, 9}},
        {"gone for reason zero", {27, 0}},
        {"an unknown error", {28, 99, 0, 0}},
        {"an error cut short", {28, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const roomwire::Decoded d = decodeBytes(c.bytes);
        EXPECT_FALSE(d.ok());
        EXPECT_FALSE(d.problem.empty());
        // Holds for the welcome of version 2 as well: the flag is kept for a hello, and other
        // frames with a wrong version are plainly refused.
        EXPECT_FALSE(d.wrongVersion);
    }
}

// Another version's hello is told apart from a broken frame, whatever follows
// its number, so the server can answer with the version it speaks.
TEST(RoomWire, AHelloOfAnotherVersionIsReadAsSuch) {
    // Versions 2, 65535 and 0, followed by nothing, by bytes that make no valid name, and by a
    // well-formed name: the version must be judged before the rest is read.
    for (const Bytes& b :
         {Bytes{1, 'Z', 'R', 'O', 'M', 0, 2}, Bytes{1, 'Z', 'R', 'O', 'M', 0xff, 0xff, 1, 2, 3},
          Bytes{1, 'Z', 'R', 'O', 'M', 0, 0, 3, 'Z', 'o', 'e'}}) {
        const roomwire::Decoded d = decodeBytes(b);
        EXPECT_FALSE(d.ok());
        EXPECT_TRUE(d.wrongVersion);
        // The message carries the version that was read even though the frame is refused.
        EXPECT_NE(d.message.version, roomwire::kProtocolVersion);
    }
}

// encode keeps the same limits as decode, so a wrong field is caught by the sender and not first
// by the other side.
TEST(RoomWire, MessagesWithFieldsOutOfRangeAreNotWritten) {
    using namespace roomwire;
    Message unknown = create();
    // No function builds an unknown type, so a valid message is changed afterwards; the version
    // below is changed in the same way.
    unknown.type = static_cast<Type>(42);
    Message otherVersion = hello("Zoé");
    otherVersion.version = 2;
    const struct {
        const char* what;
        Message message;
    } cases[] = {
        {"a name too long", hello("Alexandra")},
        {"an empty name", hello("")},
        {"a code with a look-alike", join("ABCDE1")},
        {"a code too short", room("ABC", kToken, Role::Host)},
        {"data numbered 0", data(0, {1})},
        {"empty data", data(1, {})},
        {"data above the frame", data(1, Bytes(kMaxPayload + 1, 0))},
        {"a welcome without away window", welcome(0, 100)},
        {"an away partner without time", partnerAway(0)},
        {"a resumed partner without name", resumed("ABC234", Role::Host, 0, PartnerState::Present, 0, "")},
        {"an unknown type", unknown},
        {"another version", otherVersion},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string problem;
        // An empty result is the sign of refusal. It cannot be taken for a frame, since even the
        // shortest has its type byte.
        EXPECT_TRUE(encode(c.message, &problem).empty());
        EXPECT_FALSE(problem.empty());
    }
}

TEST(RoomWire, TheCodeAlphabetHasNoLookAlikes) {
    const std::string alphabet = roomwire::kCodeAlphabet;
    EXPECT_EQ(alphabet.size(), 31u);
    for (char c : std::string("0O1IL")) EXPECT_EQ(alphabet.find(c), std::string::npos) << c;
    for (char c : alphabet) EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '2' && c <= '9')) << c;
}

TEST(RoomWire, WhatAPlayerTypesBecomesACode) {
    // Small letters become capitals, and spaces and dashes are dropped, before the six characters
    // are checked. Anything else gives an empty string: a look-alike such as the 0 in "ABC230" is
    // refused, not replaced by a guess, and a code that is too long is not cut.
    const struct {
        const char* typed;
        const char* code;
    } cases[] = {
        {"ABC234", "ABC234"},  {"abc234", "ABC234"},
        {"abc-234", "ABC234"}, {" AB C2 34 ", "ABC234"},
        {"ABC23", ""},         {"ABC2345", ""},
        {"ABC230", ""},        {"ABCDEL", ""},
        {"ABCDé2", ""},        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(roomwire::normalizeCode(c.typed), c.code) << c.typed;
}

}  // namespace
