// The duo rules on their own: the guest's avatar around the player's, the
// game count, the match two devices compare, and the steps of the pairing poll.
#include <gtest/gtest.h>

#include <string>

#include "duo/DuoRules.h"

namespace {

// Avatars run from 1 to 20 as a ring, and a step that lands on the player's own avatar goes one
// further. With the player on 1 and the guest on 20, a step right wraps to 1, finds it taken and
// ends on 2; with the player on 20 and the guest on 1, a step left wraps to 20 and ends on 19.
TEST(DuoRulesTest, TheGuestNeverTakesThePlayersAvatar) {
    struct Case {
        const char* name;
        int player, from, right, left;
    };
    const Case cases[] = {
        {"player 1, guest 20: right skips 1", 1, 20, 2, 19},
        {"player 20, guest 19: right skips 20 and wraps", 20, 19, 1, 18},
        {"player 20, guest 1: left wraps past 20", 20, 1, 2, 19},
        {"player 1, guest 2: left wraps past 1", 1, 2, 3, 20},
        {"player 5, guest 4 and 6 around it", 5, 4, 6, 3},
        {"no avatar chosen yet: nothing to skip", 0, 20, 1, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The current guest avatar is the first argument and the player's the second, the reverse
        // of the order of the columns in the table.
        EXPECT_EQ(duo::nextGuestAvatar(c.from, c.player), c.right);
        EXPECT_EQ(duo::previousGuestAvatar(c.from, c.player), c.left);
    }
}

// A stored 0 stands for no guest avatar yet and counts as 1. The result then moves one to the
// right if it is the player's: stored 0 with the player on 1 gives 2, and stored 20 with the
// player on 20 wraps to 1.
TEST(DuoRulesTest, TheGuestStartsOnTheStoredAvatarUnlessItIsThePlayers) {
    struct Case {
        int stored, player, expected;
    };
    for (const Case& c : {Case{0, 3, 1}, Case{0, 1, 2}, Case{7, 3, 7}, Case{7, 7, 8}, Case{20, 20, 1}}) {
        SCOPED_TRACE(std::to_string(c.stored) + " with the player on " + std::to_string(c.player));
        EXPECT_EQ(duo::startingGuestAvatar(c.stored, c.player), c.expected);
    }
}

// The button steps down through 12, 8 and 4 and then returns to 12. A stored count outside these
// three is replaced by 12, not by the nearest one, so 6 and 16 both give 12.
TEST(DuoRulesTest, TheGameCountCyclesAndAnUnknownCountStartsAtTwelve) {
    EXPECT_EQ(duo::nextRoundLength(12), 8);
    EXPECT_EQ(duo::nextRoundLength(8), 4);
    EXPECT_EQ(duo::nextRoundLength(4), 12);
    for (int stored : {12, 8, 4}) EXPECT_EQ(duo::startingRoundLength(stored), stored);
    for (int stored : {0, -1, 6, 16}) EXPECT_EQ(duo::startingRoundLength(stored), 12) << stored;
}

TEST(DuoRulesTest, TheTwoDevicesHoldTheSameMatchSeenFromEachSide) {
    // Game count, set, game, own score, own sets won, opponent's score, opponent's sets won.
    const duo::MatchState mine{8, 1, 3, 40, 1, 25, 0};
    // The peer lists its own score first, so its 25 and 0 are what this device holds for the
    // opponent, and its 40 and 1 are what this device holds for itself. Count, set and game are
    // the same on both sides.
    EXPECT_TRUE(duo::sameMatchAsPeer(mine, {8, 1, 3, 25, 0, 40, 1}));
    struct Case {
        const char* name;
        duo::MatchState peer;
    };
    // Apart from the first row, each peer differs from the matching mirror image in a single
    // field, so a comparison that forgets a field fails on the row named after it.
    const Case different[] = {
        {"the same numbers, not swapped", {8, 1, 3, 40, 1, 25, 0}},
        {"another game count", {12, 1, 3, 25, 0, 40, 1}},
        {"another set", {8, 0, 3, 25, 0, 40, 1}},
        {"another game", {8, 1, 4, 25, 0, 40, 1}},
        {"another score of mine", {8, 1, 3, 25, 0, 41, 1}},
        {"other sets won by me", {8, 1, 3, 25, 0, 40, 0}},
        {"another score of the peer", {8, 1, 3, 26, 0, 40, 1}},
        {"other sets won by the peer", {8, 1, 3, 25, 1, 40, 1}},
    };
    for (const Case& c : different) EXPECT_FALSE(duo::sameMatchAsPeer(mine, c.peer)) << c.name;
}

// The last three flags tell what has arrived from the peer and default to nothing received. The
// failure reason is not a parameter: it keeps the default of the input type unless failed() sets
// it.
duo::PairingInput input(bool requested, bool connecting, bool connected, bool newGame, bool userInfo = false,
                        bool gameInfo = false, bool sameMatch = false) {
    duo::PairingInput in;
    in.connectRequested = requested;
    in.connecting = connecting;
    in.connected = connected;
    in.newGame = newGame;
    in.userInfoReceived = userInfo;
    in.gameInfoReceived = gameInfo;
    in.peerHasSameMatch = sameMatch;
    return in;
}

// An attempt over, without a partner, for that reason.
duo::PairingInput failed(duo::LinkFailure failure) {
    // Requested but neither connecting nor connected is how the poll recognises an attempt that
    // has ended without a partner.
    duo::PairingInput in = input(true, false, false, true);
    in.failure = failure;
    return in;
}

// What a step does, in its order, as words.
std::string describe(const duo::PairingStep& s) {
    // Words are joined by single spaces in the fixed order below, and a step that does nothing
    // gives an empty string, as the "still trying" tick expects.
    std::string out;
    auto flag = [&](bool on, const std::string& name) {
        if (on) out += (out.empty() ? "" : " ") + name;
    };
    flag(s.clearRequest, "clearRequest");
    // The name is built before flag() looks at its condition, so the inner test for null is needed
    // even when there is no status: a std::string must not be made from a null pointer.
    flag(s.status != nullptr, std::string("status=") + (s.status ? s.status : ""));
    flag(s.sendUserInfo, "sendUserInfo");
    flag(s.sendGameInfo, "sendGameInfo");
    flag(s.stopPolling, "stopPolling");
    flag(s.showButtons, "showButtons");
    flag(s.openDuoScene, "openDuoScene");
    flag(s.openGameHandler, "openGameHandler");
    flag(s.clearUserInfo, "clearUserInfo");
    flag(s.clearGameInfo, "clearGameInfo");
    return out;
}

// The poll has two phases. While a request is open, a tick waits for the attempt to end, then
// clears the request and sends this device's information; later ticks act on what the peer sent or
// on the loss of the link.
TEST(DuoRulesTest, EachTickOfThePairingPollDoesWhatTheLinkReportsCallsFor) {
    struct Tick {
        const char* name;
        duo::PairingInput in;
        const char* expected;
    };
    // A peer's answer that is already there during the first phase is left for a later tick: the
    // step still sends the user info and does not open the setup. When the peer goes on but this
    // device starts anew, the buttons return without stopPolling, so the poll keeps running,
    // unlike in the other mismatches.
    const Tick ticks[] = {
        {"still trying", input(true, true, false, true), ""},
        {"the attempt failed: the buttons come back", input(true, false, false, true),
         "clearRequest stopPolling showButtons"},
        {"nobody answered", failed(duo::LinkFailure::NoPartner),
         "clearRequest status=DuoConnectNoPartner stopPolling showButtons"},
        {"the partner found plays with someone else", failed(duo::LinkFailure::Refused),
         "clearRequest status=DuoConnectRefused stopPolling showButtons"},
        {"the partner did not speak our language", failed(duo::LinkFailure::Lost),
         "clearRequest status=DuoConnectLost stopPolling showButtons"},
        {"connected for a new match: who plays here", input(true, false, true, true),
         "clearRequest status=DuoConnectTryingToConnect sendUserInfo"},
        {"connected to go on: where the match stands", input(true, false, true, false),
         "clearRequest status=DuoConnectTryingToConnect sendGameInfo"},
        {"what the peer sent waits for the attempt to be over", input(true, false, true, true, true),
         "clearRequest status=DuoConnectTryingToConnect sendUserInfo"},
        {"connected, the peer has not answered yet", input(false, false, true, true), ""},
        {"the peer is known: the setup opens", input(false, false, true, true, true),
         "stopPolling openDuoScene"},
        {"the peer wants to go on while this device starts anew",
         input(false, false, true, true, false, true), "status=DuoConnectBadNew showButtons clearGameInfo"},
        {"the same match on both devices: it goes on", input(false, false, true, false, false, true, true),
         "stopPolling openGameHandler clearGameInfo"},
        {"two different matches", input(false, false, true, false, false, true, false),
         "status=DuoConnectBadContinu stopPolling showButtons clearGameInfo"},
        {"the peer wants a new match while this device goes on", input(false, false, true, false, true),
         "status=DuoConnectBadContinu stopPolling showButtons clearUserInfo"},
        {"the link went away: the buttons come back", input(false, false, false, true),
         "status=DuoConnectLost stopPolling showButtons"},
        {"the link went away after the peer was known", input(false, false, false, true, true),
         "status=DuoConnectLost stopPolling showButtons openDuoScene"},
    };
    // The whole text is compared, so an action too many fails the tick just as a missing one does.
    for (const Tick& t : ticks) EXPECT_EQ(describe(duo::pairingStep(t.in)), t.expected) << t.name;
}

}  // namespace
