/*
 * Turns two answers into one of nine outcomes, then into points added to a profile's stored
 * counters. The distances to the target select a row of a constant table, and that row alone
 * decides the points and which side scores. Nothing is kept between calls except in the store,
 * where each call adds again, so a round must be counted once.
 */
#include "numbers/NumbersOutcome.h"

#include <array>
#include <cstdlib>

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

// The enum value is the index with no range check, so a new case needs its row at the same
// position.
const CaseRow& row(NumbersOutcomeCase outcome) {
    return kCases[static_cast<size_t>(outcome)];
}

// The class of the nearer answer (or of both in a draw): 0 exact, 1 best possible, 2 nearer value.
int classOf(int distance, int bestDistance) {
    if (distance == 0) return 0;
    // With an exact best value, bestDistance is 0 and a miss can only be class 2.
    return distance == bestDistance ? 1 : 2;
}

void addTo(engine::UserDefault& store, const std::string& key, int points) {
    store.setIntegerForKey(key, store.getIntegerForKey(key) + points);
}

}  // namespace

int NumbersOutcome::howArg(int gap) {
    if (gap <= 20) return 1;
    return gap < 100 ? 0 : 2;
}

// The enum is laid out in three groups of three (player wins, opponent wins, draw), so a case is
// the group's start, 0, 3 or 6, plus the class. With target 800, best 799, player 801 and opponent
// 790, the distances are 1 and 10: class 1, so IWinLRLPP, with a gap of 9 and howArg 1.
NumbersVerdict NumbersOutcome::classify(int playerValue, int opponentValue, int target, int bestValue) {
    const int d1 = std::abs(target - playerValue);
    const int d2 = std::abs(target - opponentValue);
    const int dB = std::abs(bestValue - target);
    const int how = howArg(std::abs(d2 - d1));
    if (d1 < d2) return {static_cast<NumbersOutcomeCase>(classOf(d1, dB)), 1, how};
    if (d2 < d1) return {static_cast<NumbersOutcomeCase>(3 + classOf(d2, dB)), 0, how};
    return {static_cast<NumbersOutcomeCase>(6 + classOf(d1, dB)), 3, how};
}

NumbersAward NumbersOutcome::award(NumbersOutcomeCase outcome) {
    return row(outcome).award;
}

const char* NumbersOutcome::functionName(NumbersOutcomeCase outcome) {
    return row(outcome).function;
}

std::string NumbersOutcome::profileKey(const char* name, int slot) {
    return std::string(name) + "_p" + std::to_string(slot);
}

void NumbersOutcome::addPoints(engine::UserDefault& store, int slot, NumbersOutcomeCase outcome, bool duo) {
    const NumbersAward a = award(outcome);
    // Both flags are set in a draw, so these are two separate tests and each side gets the full
    // points.
    if (a.playerScores) {
        if (!duo) addTo(store, profileKey("solo_total_points_won", slot), a.points);
        addTo(store, profileKey(duo ? "currentDuoMyScore" : "currentSoloMyScore", slot), a.points);
    }
    if (a.opponentScores)
        addTo(store, profileKey(duo ? "currentDuoP2Score" : "currentSoloP2Score", slot), a.points);
}

void NumbersOutcome::countTrainingRound(engine::UserDefault& store, int slot, int playerValue, int bestValue,
                                        int target) {
    addTo(store, profileKey("chiffre_quick_play_count", slot), 1);
    // Values are compared here, not distances: with target 800 and best 799, an answer of 801 adds
    // only to the rounds played.
    if (playerValue == bestValue)
        addTo(store,
              profileKey(bestValue == target ? "chiffre_quick_lceb_count" : "chiffre_quick_lppp_count", slot),
              1);
    store.flush();
}

void NumbersOutcome::countMatchGame(engine::UserDefault& store, int slot, bool duo) {
    addTo(store, profileKey(duo ? "currentDuoGame" : "currentSoloGame", slot), 1);
    store.flush();
}
