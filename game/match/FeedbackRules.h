#pragma once
// The rules of the round feedback: the training speed medals, the evaluation
// sentence and the stage-end report of a training round, the outcome labels
// and titles. Plain rules, no screen.
#include <initializer_list>
#include <string>
#include <vector>

#include "core/Achievements.h"
#include "core/TextFormat.h"

namespace feedback {

// The texts' formats are filled by the core texts (core/TextFormat.h).
using texts::formatText;
using texts::TextArg;

// ---- training speed medals ----

enum class Medal { None, Gold, Silver, Bronze };

struct SpeedMedal {
    Medal medal = Medal::None;
    // The awards won, each one a flag to set and an identifier to report, shortest limit first.
    std::vector<const achievements::Achievement*> awards;
    std::string picture;  // empty without a medal
};

// Numbers: only in a timed round (gameTime not -1) with the target reached
// exactly. Under 25 s gold (the 25, 45 and 90 s awards), under 45 s silver (45
// and 90), under 90 s bronze (90); nothing from 90 s on.
SpeedMedal numbersMedal(int gameTime, int target, int playerValue, float passedTime);
// Letters: only in a timed round with the word accepted and `length` (the
// word's letters as stored) 8, 9 or 10. Under 15 s gold, under 30 s silver,
// under 60 s bronze; nothing from 60 s on.
SpeedMedal lettersMedal(int gameTime, bool accepted, int length, float passedTime);

// ---- training evaluation and stage report ----

// The time index of a training round, the stage report's "helped": 2 untimed,
// 1 the long time (90 s numbers, 60 s letters), 0 otherwise.
int timeIndex(int playMode, int gameTime);

struct Evaluation {
    std::string key;   // text key, its phrasing index filled in
    bool hasArgument;  // whether the text takes `argument`
    int argument;      // the number the text is formatted with
    int result;        // stage report: 1 the best possible answer, 0 otherwise
    int how;
};

// Numbers: with dBest = |target - best| and d = |dBest - |target - player||,
// d >= 151 bad, 1..150 good, 0 exact (dBest 0) or best possible. `phrasing`
// is the random 0..2 choosing one of the three texts of the case.
Evaluation evaluateNumbers(int target, int best, int player, int gameTime, int timerColor, int phrasing);
// Letters: n the player's word length, e the best word's, both without accents.
Evaluation evaluateLetters(bool accepted, int n, int e, int gameTime, int timerColor, int phrasing);

// ---- match layouts ----

enum class RoundKind { Numbers, Letters };

// The label under a player's answer for an outcome code 1..4 (empty for another code).
std::string outcomeKey(RoundKind kind, int code);
// How far from the target a numbers result is far off: its label then says so
// even when it scored (14 against 797 is no "well played").
inline constexpr int kFarFromTarget = 151;
// The same for a numbers answer of this value against this target.
std::string numbersOutcomeKey(int code, int value, int target);
// Whether a letters answer holds no letter: empty, or the computer's blunder (full stops only).
bool isNoWord(const std::string& word);
// Whether that outcome scored: numbers 1..3, letters 1..2.
bool outcomeScored(RoundKind kind, int code);

// Title of a round's feedback and details: the training title after a
// training round (playMode 2 or 3), the connected or local duo title in a duo
// (gameMode 2), the solo title otherwise.
std::string titleKey(RoundKind kind, int playMode, int gameMode, bool connected);

}  // namespace feedback
