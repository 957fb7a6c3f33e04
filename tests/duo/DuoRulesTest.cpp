// The duo rules on their own: the guest's avatar around the player's, the
// game count, the match two devices compare, and the steps of the pairing poll.
#include <gtest/gtest.h>

#include <string>

#include "duo/DuoRules.h"

namespace {

// Checks the duo rules as plain functions, mostly through tables of cases: the guest's avatar, the
// game count, the comparison of two matches, the settling of a game that only one side may have
// counted, and the pairing poll. A match is held with the device's own player first, so two
// devices agree when one state equals the other with the two players swapped, and the match tests
// build on that. For the poll, input(), asked() and failed() prepare what a tick sees, and
// describe() turns the resulting step into words, so that one comparison also catches an action
// that should not be there. No test leaves state for another.
TEST(DuoRulesTest, TheGuestNeverTakesThePlayersAvatar) {
    struct Case {
        const char* name;
        int player, from, right, left;
    };
    // Avatars run from 1 to 20 in a ring, and the step that would land on the player's goes one
    // further. From 19 with the player on 20, right passes 20 and wraps to 1, while left is simply
    // 18. A player of 0 matches no avatar, so nothing is passed over.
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
        EXPECT_EQ(duo::nextGuestAvatar(c.from, c.player), c.right);
        EXPECT_EQ(duo::previousGuestAvatar(c.from, c.player), c.left);
    }
}

TEST(DuoRulesTest, TheGuestStartsOnTheStoredAvatarUnlessItIsThePlayers) {
    struct Case {
        int stored, player, expected;
    };
    // A stored 0 means no avatar yet and starts from 1. An avatar that is the player's moves one
    // to the right: 0 with the player on 1 gives 2, and 20 with the player on 20 wraps to 1.
    for (const Case& c : {Case{0, 3, 1}, Case{0, 1, 2}, Case{7, 3, 7}, Case{7, 7, 8}, Case{20, 20, 1}}) {
        SCOPED_TRACE(std::to_string(c.stored) + " with the player on " + std::to_string(c.player));
        EXPECT_EQ(duo::startingGuestAvatar(c.stored, c.player), c.expected);
    }
}

TEST(DuoRulesTest, TheGameCountCyclesAndAnUnknownCountStartsAtTwelve) {
    EXPECT_EQ(duo::nextRoundLength(12), 8);
    EXPECT_EQ(duo::nextRoundLength(8), 4);
    EXPECT_EQ(duo::nextRoundLength(4), 12);
    for (int stored : {12, 8, 4}) EXPECT_EQ(duo::startingRoundLength(stored), stored);
    // A count outside the cycle is replaced by 12, not moved to the nearest one: 6 does not become
    // 4 or 8.
    for (int stored : {0, -1, 6, 16}) EXPECT_EQ(duo::startingRoundLength(stored), 12) << stored;
}

TEST(DuoRulesTest, TheTwoDevicesHoldTheSameMatchSeenFromEachSide) {
    // Game count, set, game, own score, own sets won, opponent's score, opponent's sets won.
    const duo::MatchState mine{8, 1, 3, 40, 1, 25, 0};
    // Game count, set and game are equal on both sides; only the score and sets won change places,
    // so 40 and 1 here stand last in the peer's state.
    EXPECT_TRUE(duo::sameMatchAsPeer(mine, {8, 1, 3, 25, 0, 40, 1}));
    struct Case {
        const char* name;
        duo::MatchState peer;
    };
    // After the unswapped case, each row changes one field of the matching peer state, so a
    // comparison that forgot a field would fail on its row.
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

// Two devices that went apart (one was killed, or its partner) and come back: each
// sent where its match stands; they agree when equal once the standings have
// decided the set, or when one counted exactly one game more.
TEST(DuoRulesTest, TwoDevicesAGameApartAgreeAndTheOneBehindCatchesUp) {
    using duo::Agreement;
    struct Case {
        const char* name;
        duo::MatchState local, peer;  // each as its device keeps it: its own player first
        Agreement expected;
    };
    // In the Behind case the peer's 7 and 17 read 17 and 7 from here, so both players gained 7
    // since 10 and 0, which one game can give. A gain of 11 cannot come from one game, and a score
    // falling from 10 to 4 cannot come from play, so both give Differ. When the peer has begun the
    // next set its scores are back at 0: 30 to 12 after game 4 of 4 is first settled as a set won
    // here, and then equals the peer's state.
    const Case cases[] = {
        {"the same match", {4, 0, 2, 17, 0, 8, 0}, {4, 0, 2, 8, 0, 17, 0}, Agreement::Same},
        {"the peer counted the game this device did not",
         {4, 0, 1, 10, 0, 0, 0},
         {4, 0, 2, 7, 0, 17, 0},
         Agreement::Behind},
        {"this device counted the game the peer did not",
         {4, 0, 2, 17, 0, 7, 0},
         {4, 0, 1, 0, 0, 10, 0},
         Agreement::Ahead},
        {"the last game of a set counted, the standings not yet shown here",
         {4, 0, 4, 30, 0, 12, 0},
         {4, 1, 0, 0, 0, 0, 1},
         Agreement::Same},
        {"the last game of a set not counted here, the next set begun there",
         {4, 0, 3, 24, 0, 12, 0},
         {4, 1, 0, 0, 0, 0, 1},
         Agreement::Behind},
        {"a drawn set goes on: no decision to bring",
         {4, 0, 4, 20, 0, 20, 0},
         {4, 0, 4, 20, 0, 20, 0},
         Agreement::Same},
        {"two games apart", {4, 0, 1, 10, 0, 0, 0}, {4, 0, 3, 7, 0, 27, 0}, Agreement::Differ},
        {"one game apart, more points than a game gives",
         {4, 0, 1, 10, 0, 0, 0},
         {4, 0, 2, 11, 0, 10, 0},
         Agreement::Differ},
        {"one game apart, a score that went down",
         {4, 0, 1, 10, 0, 5, 0},
         {4, 0, 2, 10, 0, 4, 0},
         Agreement::Differ},
        {"another game count", {8, 0, 2, 17, 0, 8, 0}, {4, 0, 2, 8, 0, 17, 0}, Agreement::Differ},
        {"the same numbers, not swapped", {4, 0, 2, 17, 0, 8, 0}, {4, 0, 2, 17, 0, 8, 0}, Agreement::Differ},
        {"other sets won", {4, 1, 0, 0, 1, 0, 0}, {4, 1, 0, 0, 1, 0, 0}, Agreement::Differ},
    };
    for (const Case& c : cases) EXPECT_EQ(duo::agreement(c.local, c.peer), c.expected) << c.name;
    // Both devices come to the same answer, seen from each side.
    for (const Case& c : cases) {
        // Asked from the other side, Ahead and Behind must change places while Same and Differ
        // stay. If both devices found themselves behind, each would take the other's match; if
        // both were ahead, neither would catch up.
        const Agreement back = duo::agreement(c.peer, c.local);
        const Agreement mirror = c.expected == Agreement::Ahead    ? Agreement::Behind
                                 : c.expected == Agreement::Behind ? Agreement::Ahead
                                                                   : c.expected;
        EXPECT_EQ(back, mirror) << c.name;
    }
    // The last match a device ended, as its store keeps it.
    duo::MatchState read{};
    // Writing and reading back must keep the seven numbers in their order, since the own and the
    // opponent's fields have the same type and a swap would go unnoticed by the compiler.
    EXPECT_TRUE(duo::matchFromText(duo::matchText({4, 1, 4, 30, 1, 12, 0}), &read));
    EXPECT_EQ(read, (duo::MatchState{4, 1, 4, 30, 1, 12, 0}));
    // The text is taken only as a whole: too few numbers, one too many, a negative one or a word
    // makes the reading fail instead of giving a partly filled match.
    for (const char* bad : {"", "4 1 4 30 1 12", "4 1 4 30 1 12 0 0", "4 1 4 -30 1 12 0", "4 1 x 30 1 12 0"})
        EXPECT_FALSE(duo::matchFromText(bad, &read)) << bad;
    bool over = false;
    // Game 4 of 4 in the second set, won 30 to 12 by a player who already has one set, ends the
    // match. The state then comes back unchanged, with the sets won still at 1, and the flag alone
    // tells that it is over; a first set won moves on to the next set instead.
    EXPECT_EQ(duo::settled({4, 1, 4, 30, 1, 12, 0}, &over), (duo::MatchState{4, 1, 4, 30, 1, 12, 0}));
    EXPECT_TRUE(over);
    EXPECT_TRUE(duo::hasNoGame({8, 0, 0, 0, 0, 0, 0}));
    // A game counted at 0 to 0 is still a game, so it is the game number, not the score, that
    // makes the difference here.
    EXPECT_FALSE(duo::hasNoGame({8, 0, 1, 0, 0, 0, 0}));
}

// Two devices stopped around a game: each offers its match as agreed, each resolves the other's
// offer, and both go on from the same match (or neither goes on). A game counted on one side
// only is kept only where the other's own count of it is the same.
TEST(DuoRulesTest, AGameInFlightIsKeptWhereBothCountedItAlikeAndNeverTakenOnTrust) {
    using duo::Agreement;
    const duo::MatchState before = {4, 0, 2, 17, 0, 8, 0};      // Ana's side, as agreed
    const duo::MatchState anaCounted = {4, 0, 3, 27, 0, 8, 0};  // Ana's ten points counted
    // Seen from Bob's side the agreed match is 8 to 17 after two games, and Ana's count makes it 8
    // to 27 after three.
    const duo::MatchState bobBefore = duo::mirrored(before);
    const duo::MatchState bobCounted = duo::mirrored(anaCounted);
    // Bob's own score goes from 8 to 15 and Ana's stays at 17, so he is on the same game as her
    // count but with other points.
    const duo::MatchState bobOtherwise = {4, 0, 3, 15, 0, 17, 0};  // Bob gave himself seven more
    struct Case {
        const char* name;
        // A held match is the match as counted, whether its last count is still unchecked, and the
        // match agreed before that count.
        duo::HeldMatch ana, bob;
        bool goOn;
        duo::MatchState from;  // Ana's match then, when they go on
    };
    // Two unchecked counts fall back to the agreed match even when they are alike, because neither
    // device offers its own. When Ana's count is already checked she offers 27 to 8, and Bob can
    // go on from it only if he counted the same himself. In the last two cases Ana's side sees
    // just what it sees in the second, Bob's match one game back, so the refusal has to come from
    // Bob: his count is another, or he has none.
    const Case cases[] = {
        {"counted on both, checked on neither",
         {anaCounted, true, before},
         {bobCounted, true, bobBefore},
         true,
         before},
        {"counted and checked on Ana's, not yet checked on Bob's",
         {anaCounted, false, {}},
         {bobCounted, true, bobBefore},
         true,
         anaCounted},
        {"counted on Ana's only: played again",
         {anaCounted, true, before},
         {bobBefore, true, bobBefore},
         true,
         before},
        {"begun on both, counted on neither",
         {before, true, before},
         {bobBefore, true, bobBefore},
         true,
         before},
        {"counted otherwise on the two, checked on neither: played again",
         {anaCounted, true, before},
         {bobOtherwise, true, bobBefore},
         true,
         before},
        {"counted and kept on Ana's, counted otherwise on Bob's",
         {anaCounted, false, {}},
         {bobOtherwise, true, bobBefore},
         false,
         {}},
        {"counted on Ana's without a record, never on Bob's",
         {anaCounted, false, {}},
         {bobBefore, false, {}},
         false,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each side is given only the other's offer, as two devices would be, and not what the
        // other holds; the unchecked count of the partner is therefore unknown to it.
        const duo::Resolution a = duo::resolve(c.ana, duo::offered(c.bob));
        const duo::Resolution b = duo::resolve(c.bob, duo::offered(c.ana));
        // Behind would mean taking over a game this device did not count, which is what resolving
        // must not do. A device behind the offer either finds the same count of its own or
        // refuses.
        EXPECT_NE(a.agreement, Agreement::Behind);
        EXPECT_NE(b.agreement, Agreement::Behind);
        // One refusal is enough to stop both, so a single side's answer does not tell whether play
        // goes on.
        const bool goOn = a.agreement != Agreement::Differ && b.agreement != Agreement::Differ;
        EXPECT_EQ(goOn, c.goOn);
        // Without going on there is no common match to compare, and the expected one in those rows
        // is only an empty filler.
        if (!goOn || !c.goOn) continue;
        EXPECT_EQ(a.match, c.from);
        // Bob's match is Ana's seen from the other side, or a game behind hers that she keeps
        // and he has counted alike (he goes on from his own count).
        EXPECT_NE(duo::agreement(a.match, b.match), Agreement::Differ);
    }
    // What a device offers: the match without its unchecked count.
    EXPECT_EQ(duo::offered({anaCounted, true, before}), before);
    // With nothing unchecked the match itself is offered, and the empty agreed state beside it
    // must not be.
    EXPECT_EQ(duo::offered({anaCounted, false, {}}), anaCounted);
    // A game begun but not yet counted leaves the held and the agreed match equal, so the flag
    // makes no difference to the offer.
    EXPECT_EQ(duo::offered({before, true, before}), before);

    // At the standings: the partner's count of the same game.
    struct Check {
        const char* name;
        // Tells whether a count from the peer has arrived; while it is false the peer's state
        // beside it is empty and means nothing.
        bool sent;
        duo::MatchState peer;
        duo::CountCheck expected;
    };
    // A count of an earlier game or of a match with another game count says nothing about this
    // game, so the wait goes on. Only a count of the same game can disagree: 15 to 17 does, where
    // 8 to 27 is awaited. The peer's numbers must also be swapped, so Ana's own state sent back to
    // her is a disagreement.
    const Check checks[] = {
        {"nothing yet", false, {}, duo::CountCheck::Awaited},
        {"the count of the game before", true, bobBefore, duo::CountCheck::Awaited},
        {"the same count", true, bobCounted, duo::CountCheck::Agreed},
        {"another count of the same game", true, bobOtherwise, duo::CountCheck::Differ},
        {"the same numbers, not swapped", true, anaCounted, duo::CountCheck::Differ},
        {"another game count", true, {8, 0, 3, 8, 0, 27, 0}, duo::CountCheck::Awaited},
    };
    for (const Check& c : checks)
        EXPECT_EQ(duo::checkCount(anaCounted, c.sent, c.peer), c.expected) << c.name;
}

duo::PairingInput input(bool requested, bool connecting, bool connected, bool newGame, bool userInfo = false,
                        bool gameInfo = false, bool sameMatch = false) {
    // Fields not set below keep their defaults, so a tick needing more, such as an empty match or
    // a finished one, changes them on the returned value.
    duo::PairingInput in;
    in.connectRequested = requested;
    in.connecting = connecting;
    in.connected = connected;
    in.newGame = newGame;
    in.userInfoReceived = userInfo;
    in.gameInfoReceived = gameInfo;
    // The flag can only choose between Same and Differ; ticks about a device ahead or behind
    // overwrite the agreement afterwards.
    in.agreement = sameMatch ? duo::Agreement::Same : duo::Agreement::Differ;
    // Past the attempt, both players have said yes unless a tick says otherwise.
    in.confirmation = requested ? duo::Confirmation::None : duo::Confirmation::Started;
    return in;
}

// Connected, the question about the partner asked: this player's answer so far, the partner's.
duo::PairingInput asked(duo::Confirmation confirmation, bool peerAnswered, bool peerAccepted,
                        bool newGame = true, bool connected = true) {
    // The request is already cleared here, since the step that puts the question also clears it.
    // The confirmation input() fills in for that case is Started, which would skip the question,
    // so it is replaced next.
    duo::PairingInput in = input(false, false, connected, newGame);
    in.confirmation = confirmation;
    in.peerAnswered = peerAnswered;
    in.peerAccepted = peerAccepted;
    return in;
}

// An attempt over, without a partner, for that reason.
duo::PairingInput failed(duo::LinkFailure failure) {
    // Requested but neither connecting nor connected is how an attempt that has ended looks. The
    // reason decides the status shown; without one the buttons come back and the status stays as
    // it was.
    duo::PairingInput in = input(true, false, false, true);
    in.failure = failure;
    return in;
}

// What a step does, in its order, as words.
std::string describe(const duo::PairingStep& s) {
    std::string out;
    // Adds a word with a space before it unless it is the first, so a step that does nothing gives
    // an empty string.
    auto flag = [&](bool on, const std::string& name) {
        if (on) out += (out.empty() ? "" : " ") + name;
    };
    // The order of these lines is the order of words in the expected texts below, and a field
    // added to the step goes unnoticed by the table until it gets a line here.
    flag(s.clearRequest, "clearRequest");
    // A null status means the text on the screen is left alone. The name is built even when the
    // flag is off, so the inner test is needed to keep a null pointer out of the string.
    flag(s.status != nullptr, std::string("status=") + (s.status ? s.status : ""));
    flag(s.sendUserInfo, "sendUserInfo");
    flag(s.sendGameInfo, "sendGameInfo");
    flag(s.stopPolling, "stopPolling");
    flag(s.showButtons, "showButtons");
    flag(s.openDuoScene, "openDuoScene");
    flag(s.openGameHandler, "openGameHandler");
    flag(s.clearUserInfo, "clearUserInfo");
    flag(s.clearGameInfo, "clearGameInfo");
    flag(s.takePeerMatch, "takePeerMatch");
    flag(s.dropEmptyMatch, "dropEmptyMatch");
    flag(s.askPartner, "askPartner");
    flag(s.started, "started");
    flag(s.leavePartner, "leavePartner");
    flag(s.hideQuestion, "hideQuestion");
    flag(s.sendFinishedMatch, "sendFinishedMatch");
    return out;
}

TEST(DuoRulesTest, EachTickOfThePairingPollDoesWhatTheLinkReportsCallsFor) {
    struct Tick {
        const char* name;
        duo::PairingInput in;
        const char* expected;
    };
    // The rows are separate situations, not a sequence: each has its own input and nothing carries
    // over. An empty expectation means the poll simply goes on. Several rows differ in a single
    // input, such as a partner who sets up a new match: while connected this device waits for an
    // answer, and once the link is gone it reports that the matches do not fit.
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
        {"connected for a new match: this player is asked about the partner", input(true, false, true, true),
         "clearRequest askPartner"},
        {"connected to go on: this player is asked about the partner", input(true, false, true, false),
         "clearRequest askPartner"},
        {"what the peer sent waits for the attempt to be over", input(true, false, true, true, true),
         "clearRequest askPartner"},
        {"the question on the screen, the partner silent", asked(duo::Confirmation::Asking, false, false),
         ""},
        {"the partner said yes first: this player's answer awaited",
         asked(duo::Confirmation::Asking, true, true), ""},
        {"this player said yes: the partner's answer awaited",
         asked(duo::Confirmation::Accepted, false, false), ""},
        {"both said yes for a new match: who plays here", asked(duo::Confirmation::Accepted, true, true),
         "status=DuoConnectTryingToConnect sendUserInfo started"},
        {"both said yes to go on: where the match stands",
         asked(duo::Confirmation::Accepted, true, true, false),
         "status=DuoConnectTryingToConnect sendGameInfo started"},
        {"who the partner is, sent before any yes, is not taken",
         [] {
             // The function is called on the spot, which lets a row change fields that the helpers
             // do not take as arguments.
             duo::PairingInput in = asked(duo::Confirmation::Asking, false, false);
             in.userInfoReceived = true;
             return in;
         }(),
         ""},
        {"where the partner's match stands, sent before any yes, is not taken",
         [] {
             duo::PairingInput in = asked(duo::Confirmation::Accepted, false, false, false);
             in.gameInfoReceived = true;
             // Even a match that would be the same is left waiting until the partner's yes has
             // come.
             in.agreement = duo::Agreement::Same;
             return in;
         }(),
         ""},
        {"the partner said no while this player is asked", asked(duo::Confirmation::Asking, true, false),
         "clearRequest status=DuoConnectDeclined stopPolling showButtons leavePartner hideQuestion"},
        {"the partner said no to this player's yes", asked(duo::Confirmation::Accepted, true, false),
         "clearRequest status=DuoConnectDeclined stopPolling showButtons leavePartner hideQuestion"},
        {"the partner said no before the attempt was taken",
         [] {
             // The link is reported lost as well, but a refusal already received is the better
             // explanation, so the status is the declined one and not the lost one.
             duo::PairingInput in = input(true, false, false, true);
             in.peerAnswered = true;
             in.failure = duo::LinkFailure::Lost;
             return in;
         }(),
         "clearRequest status=DuoConnectDeclined stopPolling showButtons leavePartner hideQuestion"},
        {"the partner went away before any answer",
         asked(duo::Confirmation::Asking, false, false, true, false),
         "status=DuoConnectLost stopPolling showButtons leavePartner hideQuestion"},
        {"the partner went away after this player's yes",
         asked(duo::Confirmation::Accepted, false, false, false, false),
         "status=DuoConnectLost stopPolling showButtons leavePartner hideQuestion"},
        {"connected, the peer has not answered yet", input(false, false, true, true), ""},
        {"the peer is known: the setup opens", input(false, false, true, true, true),
         "stopPolling openDuoScene"},
        {"the peer wants to go on while this device starts anew",
         input(false, false, true, true, false, true),
         "status=DuoConnectBadNew stopPolling showButtons clearGameInfo leavePartner"},
        {"the same match on both devices: it goes on", input(false, false, true, false, false, true, true),
         "stopPolling openGameHandler clearGameInfo"},
        {"this device is the one ahead: it goes on, the peer catches up",
         [] {
             duo::PairingInput in = input(false, false, true, false, false, true);
             // Ahead leads to the same step as Same: this device keeps its match, and the peer is
             // the one that changes.
             in.agreement = duo::Agreement::Ahead;
             return in;
         }(),
         "stopPolling openGameHandler clearGameInfo"},
        {"this device is a game behind: it takes the peer's match and goes on",
         [] {
             duo::PairingInput in = input(false, false, true, false, false, true);
             // The only difference from being ahead is takePeerMatch, added so that play goes on
             // from the peer's later count.
             in.agreement = duo::Agreement::Behind;
             return in;
         }(),
         "stopPolling openGameHandler clearGameInfo takePeerMatch"},
        {"a new match here, the peer a game behind the match this device ended: it takes it from here",
         [] {
             duo::PairingInput in = input(false, false, true, true, false, true);
             // The agreement with the current match stays at Differ, since this device starts
             // anew; what counts is how the peer's match compares with the one that ended here.
             // The finished match is sent so that the peer can close its own.
             in.finishedAgreement = duo::Agreement::Ahead;
             return in;
         }(),
         "status=DuoConnectPartnerCaughtUp stopPolling showButtons clearGameInfo leavePartner "
         "sendFinishedMatch"},
        {"a new match here, the peer counted the last game of the match ended here but never saw its end",
         [] {
             duo::PairingInput in = input(false, false, true, true, false, true);
             in.finishedAgreement = duo::Agreement::Same;
             return in;
         }(),
         "status=DuoConnectPartnerCaughtUp stopPolling showButtons clearGameInfo leavePartner "
         "sendFinishedMatch"},
        {"a new match here, the peer's match another than the one ended here",
         [] {
             duo::PairingInput in = input(false, false, true, true, false, true);
             // A finished match that is behind the peer's cannot help it, so this ends like any
             // unfit match, with nothing sent.
             in.finishedAgreement = duo::Agreement::Behind;
             return in;
         }(),
         "status=DuoConnectBadNew stopPolling showButtons clearGameInfo leavePartner"},
        {"a new match here, one only set up on the peer: wait for it to leave it",
         [] {
             duo::PairingInput in = input(false, false, true, true, false, true);
             // Only the received match is cleared and the poll is not stopped, so a later tick can
             // still see what the peer sends next.
             in.peerMatchEmpty = true;
             return in;
         }(),
         "clearGameInfo"},
        {"this device's match was only set up, the peer has none: a new one together",
         [] {
             duo::PairingInput in = input(false, false, true, false, true);
             // A device going on has sent where its match stands and not who plays, so it must
             // send its user info now, before the setup opens. Its match without a game is dropped
             // on the way.
             in.localMatchEmpty = true;
             return in;
         }(),
         "sendUserInfo stopPolling openDuoScene dropEmptyMatch"},
        {"two different matches", input(false, false, true, false, false, true, false),
         "status=DuoConnectBadContinu stopPolling showButtons clearGameInfo"},
        {"the peer sets up a new match while this device goes on: its answer to this match awaited",
         input(false, false, true, false, true), ""},
        {"the peer sets up a new match and left: this match is not the one it ended",
         input(false, false, false, false, true),
         "status=DuoConnectBadContinu stopPolling showButtons clearUserInfo"},
        {"the link went away: the buttons come back", input(false, false, false, true),
         "status=DuoConnectLost stopPolling showButtons"},
        {"the link went away after the peer was known", input(false, false, false, true, true),
         "status=DuoConnectLost stopPolling showButtons openDuoScene"},
    };
    // The texts are compared by content because describe() returns a string, and the row's name
    // tells which situation failed.
    for (const Tick& t : ticks) EXPECT_EQ(describe(duo::pairingStep(t.in)), t.expected) << t.name;
}

}  // namespace
