#pragma once
// The outcome of a numbers round played against someone (the CPU in solo, the
// guest in a local duo): who is nearer the target, in which class the winning
// answer falls, the points it earns and where they are written.
//
// Classes of an answer v, with d(v) = |target - v| and dB the distance of the
// best reachable value: exact (d = 0, code 1, 10 points); best possible
// (d = dB, not 0; code 2, 10 points); nearer value (code 3, 7 points); lost
// (code 4, no points). Equal distances are a draw, on either side of the target.
#include <string>

#include "engine/UserDefault.h"

enum class NumbersOutcomeCase {
    IWinLCEB,
    IWinLRLPP,
    IWinValeurLPP,
    P2WinLCEB,
    P2WinLRLPP,
    P2WinValeurLPP,
    DrawLCEB,
    DrawLRLPP,
    DrawValeurLPP,
};

// What one outcome gives: the result codes of both sides and the points of the class.
struct NumbersAward {
    int p1Result;
    int p2Result;
    int points;
    bool playerScores;    // the player's match score (and, outside duo, the lifetime total) grows
    bool opponentScores;  // the opponent's match score grows
};

// The comparison of two answers, with what the adaptive-difficulty service is told.
struct NumbersVerdict {
    NumbersOutcomeCase outcome;
    int resultArg;  // 1 the player won, 0 lost, 3 draw
    int howArg;     // 1 a gap of at most 20 between the distances, 0 up to 99, 2 from 100
};

class NumbersOutcome {
  public:
    static NumbersVerdict classify(int playerValue, int opponentValue, int target, int bestValue);
    static int howArg(int gap);
    static NumbersAward award(NumbersOutcomeCase outcome);
    // The name of the round's function for the case ("goIWinLCEB").
    static const char* functionName(NumbersOutcomeCase outcome);

    // Adds the points of the case to the profile `slot`: the lifetime total
    // "solo_total_points_won_p%i" (not in duo) and the match scores
    // ("currentSolo..." or, in duo, "currentDuo...MyScore_p%i" / "P2Score_p%i"). Not
    // flushed: they reach the disk with the game counted (countMatchGame), in one write.
    static void addPoints(engine::UserDefault& store, int slot, NumbersOutcomeCase outcome, bool duo);
    // A training round's statistics: one more round played, and one more exact
    // result or best possible result when the player's value is the best value.
    static void countTrainingRound(engine::UserDefault& store, int slot, int playerValue, int bestValue,
                                   int target);
    // One more game in the match in progress ("currentSoloGame_p%i", or "currentDuoGame_p%i" in
    // duo); flushes, with the game's points.
    static void countMatchGame(engine::UserDefault& store, int slot, bool duo);
};
