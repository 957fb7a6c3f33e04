// The connected duo's wire format: every message comes back as it was sent,
// and a packet with anything wrong in it is refused with its reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/DuoWire.h"
#include "bridge/MultipeerConnectivityInterface.h"

namespace {

using duowire::Message;
using Bytes = std::vector<std::uint8_t>;

// An empty packet goes through here too: decode then gets a size of 0, so it must refuse on the
// size before it reads a first byte.
duowire::Decoded decodeBytes(const Bytes& b) {
    return duowire::decode(b.data(), b.size());
}

// Encoding has to succeed here, so a refusal fails the test with encode's own reason. EXPECT
// rather than ASSERT, because ASSERT returns without a value and can't be used in a function that
// returns bytes; after a failure the caller gets an empty vector.
Bytes encoded(const Message& m) {
    std::string error;
    Bytes b = duowire::encode(m, &error);
    EXPECT_FALSE(b.empty()) << error;
    return b;
}

TEST(DuoWire, EveryMessageComesBackAsItWasSent) {
    // Many values sit on the edge of what is allowed, and the refusals below take the next step
    // beyond. "Amélie78" is eight characters in nine bytes, so names are counted in characters;
    // avatar 20 passes and 21 doesn't; digits 1, 0, 1 make the target 101, while 100 is refused.
    // Plates 1, 2 and 3 may come twice, not three times. The calculation holds a line break, the
    // one control character seen to pass.
    const Message messages[] = {
        duowire::hello("1.0", 0x0123456789abcdefULL, "Zoé"),
        duowire::refuse(duowire::RefuseReason::Busy),
        duowire::refuse(duowire::RefuseReason::NotSearching),
        duowire::userInfo("Amélie78", 20),
        duowire::gameInfo({12, 2, 13, 99999, 1, 0, 2}),
        duowire::roundLength(4, true),
        duowire::roundLength(8, false),
        duowire::readyGoNext(),
        duowire::chiffresData(9, 9, 9, {100, 75, 50, 25, 10, 10}),
        duowire::chiffresData(1, 0, 1, {1, 1, 2, 2, 3, 3}),
        duowire::chiffresBestResult(937500000, "100 x 75 = 7500\n7500 x 50 = 375000"),
        duowire::chiffresBestResult(0, ""),
        duowire::chiffresUserResult(427),
        duowire::letter('y', 2),
        duowire::letter('z', 1),
        duowire::longestWord("abcdefghij"),
        duowire::longestWord("altérions"),
        duowire::longestWord("cœurs"),
        duowire::longestWord(""),
        duowire::userWord("zorm", true),
        duowire::userWord("", false),
        duowire::answer(true),
        duowire::answer(false),
    };
    for (const Message& m : messages) {
        SCOPED_TRACE(static_cast<int>(m.type));
        const Bytes bytes = encoded(m);
        // The size limit binds the sender as well, since decode refuses a packet of even one byte
        // more.
        EXPECT_LE(bytes.size(), duowire::kMaxPacket);
        const duowire::Decoded back = decodeBytes(bytes);
        EXPECT_TRUE(back.ok()) << back.error;
        // Compares the whole message, so a field that encode drops or decode leaves unset shows up
        // here.
        EXPECT_EQ(back.message, m);
    }
}

// A sound packet with one byte changed, cut or added.
Bytes patched(const Message& m, size_t at, std::uint8_t value) {
    Bytes b = encoded(m);
    // at() throws when the index lies outside the packet, so a failed encoding or a changed layout
    // fails the test instead of writing past the end.
    b.at(at) = value;
    return b;
}

// Builds a packet by hand as type, length byte, text and tail, so that it can hold text encode
// would refuse. The length counts bytes, not characters: "Zo\xe9" gives 3. It must fit one byte,
// so texts stay within 255.
Bytes withText(std::uint8_t type, const std::string& text, Bytes tail = {}) {
    // The braces make a vector of two elements; parentheses would make `type` copies of the
    // length.
    Bytes b{type, static_cast<std::uint8_t>(text.size())};
    b.insert(b.end(), text.begin(), text.end());
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
}

TEST(DuoWire, APacketWithAnythingWrongIsRefusedWithItsReason) {
    const Bytes hello = encoded(duowire::hello("1.0", 7, "Ana"));
    // One byte less leaves the hello incomplete, while one byte more, below, leaves something
    // after a complete message. The two have different reasons, "malformed" and "trailing".
    Bytes truncatedHello(hello.begin(), hello.end() - 1);
    Bytes longHello = hello;
    longHello.push_back(0);
    Bytes otherVersion = hello;
    otherVersion[6] = 2;  // protocol 2, whatever follows
    // Nothing is left after the version byte, so the version has to be judged before the rest is
    // read; otherwise the reason would be "malformed" and not the version.
    otherVersion.resize(7);
    const Bytes gameInfo = encoded(duowire::gameInfo({4, 0, 0, 0, 0, 0, 0}));
    Bytes negative = gameInfo;
    // Each value takes four bytes, highest first, after the type byte. The fourth starts at 1 + 3
    // * 4 = 13, and 0x80 there makes 2147483648, one more than a 32-bit int holds. By the same
    // count, index 4 below is the low byte of the first value and index 20 that of the fifth.
    negative[13] = 0x80;  // the fourth value's top byte: beyond an int

    struct Case {
        const char* name;
        Bytes bytes;
        const char* reason;
    };
    // Each packet is meant to break one rule, so that the reason proves which check refused it.
    // The oversized one is filled with 13, a known type, and must fail on its size, not as
    // "trailing". "cœurseulsa" has ten characters but eleven letters once œ counts as oe. The best
    // value 0x7f000000 is 2130706432: it fits an int, yet passes a billion. The 41-byte word is
    // "malformed" rather than "word", as its length is refused before its letters are looked at.
    const Case cases[] = {
        {"empty", {}, "empty"},
        {"too long", Bytes(duowire::kMaxPacket + 1, 13), "too long"},
        {"unknown type", {99}, "unknown message type 99"},
        {"type zero", {0}, "unknown message type 0"},
        {"hello cut short", truncatedHello, "malformed"},
        {"hello with a byte more", longHello, "trailing"},
        {"hello of another game", patched(duowire::hello("1.0", 7, "Ana"), 1, 'X'), "malformed"},
        {"another protocol version", otherVersion, "another protocol version (2)"},
        {"ready with a byte more", {13, 0}, "trailing"},
        {"name of nine characters", withText(10, "Alexandre", {3}), "name"},
        {"empty name", withText(10, "", {3}), "name"},
        {"name not UTF-8", withText(10, "Zo\xe9", {3}), "name"},
        {"name in overlong UTF-8", withText(10, "\xc0\xaf", {3}), "name"},
        {"name with a control character", withText(10, "a\tb", {3}), "name"},
        {"name with a surrogate", withText(10, "\xed\xa0\x80", {3}), "name"},
        {"avatar 0", withText(10, "Ana", {0}), "avatar"},
        {"avatar 21", withText(10, "Ana", {21}), "avatar"},
        {"round length 5", {12, 5, 0}, "round length"},
        {"final flag 2", {12, 4, 2}, "malformed"},
        {"match of 6 games", patched(duowire::gameInfo({4, 0, 0, 0, 0, 0, 0}), 4, 6), "match values"},
        {"third set won", patched(duowire::gameInfo({4, 0, 0, 0, 0, 0, 0}), 20, 3), "match values"},
        {"value beyond an int", negative, "malformed"},
        {"digit 10", {14, 10, 0, 0, 1, 2, 3, 4, 5, 6}, "digit"},
        {"target 100", {14, 1, 0, 0, 1, 2, 3, 4, 5, 6}, "not a draw"},
        {"no such plate", {14, 5, 0, 0, 11, 2, 3, 4, 5, 6}, "not a draw"},
        {"three plates of 1", {14, 5, 0, 0, 1, 1, 1, 4, 5, 6}, "not a draw"},
        {"two plates of 100", {14, 5, 0, 0, 100, 100, 3, 4, 5, 6}, "not a draw"},
        {"five numbers", {14, 5, 0, 0, 1, 2, 3, 4, 5}, "malformed"},
        {"calculation with a control character",
         {15, 0, 0, 0, 3, 6, '1', ' ', '+', ' ', '2', 1},
         "calculation"},
        {"best value beyond a billion", {15, 0x7f, 0, 0, 0, 0}, "value out of range"},
        {"vowel said to be a consonant", withText(17, "a", {1}), "letter"},
        {"consonant said to be a vowel", withText(17, "k", {2}), "letter"},
        {"capital letter", withText(17, "K", {1}), "letter"},
        {"kind 3", withText(17, "k", {3}), "letter"},
        {"two letters", withText(17, "ka", {1}), "malformed"},
        {"word of eleven letters", withText(18, "abcdefghijk"), "word"},
        {"word of eleven letters once folded", withText(18, "cœurseulsa"), "word"},
        {"word longer than any spelling", withText(18, std::string(41, 'a')), "malformed"},
        {"word with a capital", withText(18, "Zorm"), "word"},
        {"word with a digit", withText(19, "z0rm", {1}), "word"},
        {"word with a letter of another alphabet", withText(19, "\xce\xb1\xce\xb2", {1}), "word"},
        {"word not UTF-8", withText(19, "\xc3t\xc3", {1}), "word"},
        {"text longer than the packet", {18, 5, 'a', 'b'}, "malformed"},
        {"answer with no yes or no", {20}, "malformed"},
        {"answer neither yes nor no", {20, 2}, "malformed"},
        {"answer with a byte more", {20, 1, 0}, "trailing"},
        {"type after the answer", {21, 1}, "unknown message type 21"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const duowire::Decoded d = decodeBytes(c.bytes);
        EXPECT_FALSE(d.ok());
        // The reason need only appear within the error, so the wording around it can change
        // freely.
        EXPECT_NE(d.error.find(c.reason), std::string::npos) << d.error;
    }
}

TEST(DuoWire, NothingIsSentThatTheOtherSideWouldRefuse) {
    // Building a wrong message raises no error; encode is where it is refused. Digits 0, 5, 0 make
    // a target of 50, below the lowest. A capital letter is refused here although capital words
    // are put in small letters on their way out.
    const Message wrong[] = {
        duowire::userInfo("Alexandre", 3),
        duowire::roundLength(6, false),
        duowire::chiffresData(0, 5, 0, {1, 2, 3, 4, 5, 6}),
        duowire::chiffresUserResult(-1),
        duowire::letter('E', 2),
        duowire::userWord("anticonstitutionnellement", true),
    };
    for (const Message& m : wrong) {
        SCOPED_TRACE(static_cast<int>(m.type));
        std::string error;
        EXPECT_TRUE(duowire::encode(m, &error).empty());
        EXPECT_FALSE(error.empty());
    }
}

// The game keeps a player's word in capitals (TRIANGLE, from the tiles) and the
// best word as the dictionary spells it (altérions): both go out in small
// letters, and the partner's word comes back into the record in capitals.
TEST(DuoWire, WordsGoInSmallLettersWhateverCaseTheGameKeepsThemIn) {
    // In "ALTéRIONS" the é stays small: only the unaccented letters are raised for the record. The
    // empty word comes last, so it must also replace the word left by the case before it.
    struct Case {
        std::string kept, onTheWire, inTheRecord;
    };
    const Case cases[] = {
        {"EU", "eu", "EU"},
        {"RIEN", "rien", "RIEN"},
        {"TRIANGLE", "triangle", "TRIANGLE"},
        {"CRIERAIENT", "crieraient", "CRIERAIENT"},
        {"altérions", "altérions", "ALTéRIONS"},
        {"", "", ""},
    };
    MultipeerConnectivityInterface* record = MultipeerConnectivityInterface::sharedMultipeerConnectivity();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kept);
        // Both values in turn, so the flag in the record has to be overwritten and can't just stay
        // true from the previous pass.
        for (bool valid : {true, false}) {
            const duowire::Decoded d = decodeBytes(encoded(duowire::userWord(c.kept, valid)));
            ASSERT_TRUE(d.ok()) << d.error;
            EXPECT_EQ(d.message.text, c.onTheWire);
            ASSERT_TRUE(record->receive(d.message));
            EXPECT_EQ(record->peerWord, c.inTheRecord);
            EXPECT_EQ(record->peerWordValid, valid);
        }
        // The best word is checked on the wire only and is not passed to the record.
        const duowire::Decoded best = decodeBytes(encoded(duowire::longestWord(c.kept)));
        ASSERT_TRUE(best.ok()) << best.error;
        EXPECT_EQ(best.message.text, c.onTheWire);
    }
    // The record is one shared object that outlives this test, so it is emptied for whichever test
    // uses it next.
    record->clearRecord();
}

}  // namespace
