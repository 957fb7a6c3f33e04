/*
 * Turns two answers into an outcome case, then into points in the store. classify compares the
 * distances to the target and computes the case as a number, which award and functionName use as
 * an index into one table. addPoints writes what the table row says without flushing, so
 * countMatchGame has to follow it for the points to be flushed.
 */
#include "numbers/NumbersOutcome.h"

#include <array>
#include <cstdlib>

#include "core/Profile.h"

namespace {

struct CaseRow {
    const char* function;
    NumbersAward award;
};

// In the order of NumbersOutcomeCase.
constexpr std::array<CaseRow, 9> kCases = {{
    {"goIWinLCEB", {1, 4, 10, true, false}},
    {"goIWinLRLPP", {2, 4, 10, true, false}},
    {"goIWinValeurLPP", {3, 4, 7, true, false}},
    {"goP2WinLCEB", {4, 1, 10, false, true}},
    {"goP2WinLRLPP", {4, 2, 10, false, true}},
    {"goP2WinValeurLPP", {4, 3, 7, false, true}},
    {"goDrawLCEB", {1, 1, 10, true, true}},
    {"goDrawLRLPP", {2, 2, 10, true, true}},
    {"goDrawValeurLPP", {3, 3, 7, true, true}},
}};

const CaseRow& row(NumbersOutcomeCase outcome) {
    return kCases[static_cast<size_t>(outcome)];
}

// The class of the nearer answer (or of both in a draw): 0 exact, 1 best possible, 2 nearer value.
int classOf(int distance, int bestDistance) {
    // Zero is tested first: when the target can be reached, bestDistance is 0 too, and an exact
    // answer would otherwise fall in class 1.
    if (distance == 0) return 0;
    return distance == bestDistance ? 1 : 2;
}

namespace keys = profile::keys;

void addTo(engine::UserDefault& store, int slot, profile::IntKey key, int points) {
    profile::Profile(store, slot).add(key, points);
}

}  // namespace

int NumbersOutcome::howArg(int gap) {
    if (gap <= 20) return 1;
    return gap < 100 ? 0 : 2;
}

// With target 500, player 498, opponent 510 and best 499, the distances are 2, 10 and 1. The
// player wins with class 2 (IWinValeurLPP), and the gap of 8 gives how 1.
NumbersVerdict NumbersOutcome::classify(int playerValue, int opponentValue, int target, int bestValue) {
    const int d1 = std::abs(target - playerValue);
    const int d2 = std::abs(target - opponentValue);
    const int dB = std::abs(bestValue - target);
    const int how = howArg(std::abs(d2 - d1));
    if (d1 < d2) return {static_cast<NumbersOutcomeCase>(classOf(d1, dB)), 1, how};
    // The enum runs in blocks of three, so 3 and 6 are where the guest's wins and the draws begin.
    // Reordering the enum breaks this arithmetic.
    if (d2 < d1) return {static_cast<NumbersOutcomeCase>(3 + classOf(d2, dB)), 0, how};
    return {static_cast<NumbersOutcomeCase>(6 + classOf(d1, dB)), 3, how};
}

NumbersAward NumbersOutcome::award(NumbersOutcomeCase outcome) {
    return row(outcome).award;
}

const char* NumbersOutcome::functionName(NumbersOutcomeCase outcome) {
    return row(outcome).function;
}

void NumbersOutcome::addPoints(engine::UserDefault& store, int slot, NumbersOutcomeCase outcome, bool duo) {
    const NumbersAward a = award(outcome);
    if (a.playerScores) {
        if (!duo) addTo(store, slot, keys::soloTotalPoints, a.points);
        addTo(store, slot, duo ? keys::duoMyScore : keys::soloMyScore, a.points);
    }
    if (a.opponentScores) addTo(store, slot, duo ? keys::duoP2Score : keys::soloP2Score, a.points);
}

void NumbersOutcome::countTrainingRound(engine::UserDefault& store, int slot, int playerValue, int bestValue,
                                        int target) {
    addTo(store, slot, keys::numberPlayCount, 1);
    // Values are compared here, not distances: with target 500 and best 499, an answer of 501 adds
    // to the rounds played and to nothing else.
    if (playerValue == bestValue)
        addTo(store, slot, bestValue == target ? keys::numberExactCount : keys::numberClosestCount, 1);
    store.flush();
}

void NumbersOutcome::countMatchGame(engine::UserDefault& store, int slot, bool duo) {
    addTo(store, slot, duo ? keys::duoGame : keys::soloGame, 1);
    store.flush();
}
