#pragma once
// The identifiers under which the game reports its awards to the platform's
// achievement service (AchievementInterface::submitAchievement), and the award
// kept in the profile store behind each. The screens that win an award report
// it at that moment: the round feedback for the training speed medals, the end
// of a solo match for the two-set wins and the cups.
//
// Keys are patterns whose last "%i" is the profile slot. Time awards add up: a
// word found in less than 15 seconds also holds the 30 and 60 second awards.
#include <span>
#include <string>
#include <vector>

#include "engine/UserDefault.h"

namespace achievements {

enum class AwardKind {
    Flag,       // a bool of the profile, true once won
    TwoSetWin,  // "medal_ADV%i_p%i" of adversary n - 1 equal to 2: the match won in two sets
    Cup,        // "cup_ch%i_p%i" of the challenge at least the grade
};

struct Achievement {
    const char* id;  // "ZORM_CLA_MOT_8_LETTRES_EN_15"; for two-set wins a pattern of the adversary
    AwardKind kind;
    const char* key;    // the stored award, a pattern of the slot (and of the adversary or challenge)
    int challenge = 0;  // cups: 1 DEBUTANT, 2 CONFIRMES, 3 EXPERTS
    int grade = 0;      // cups: 1 BRONZE, 2 ARGENT, 3 OR, 4 DIAMANT
};

// Every identifier of the game, once: nine letters speed awards, three numbers
// speed awards, the two-set win (one pattern for the ten adversaries), twelve cups.
std::span<const Achievement> all();

// Training speed awards. Letters: a word of `length` letters (8, 9 or 10)
// within the limit of index `limit` (0: 15 s, 1: 30 s, 2: 60 s). Numbers: the
// exact target within 25, 45 or 90 s (index 0, 1, 2). nullptr out of range.
inline constexpr int kLettersSpeedLimits[3] = {15, 30, 60};
inline constexpr int kNumbersSpeedLimits[3] = {25, 45, 90};
const Achievement* lettersSpeed(int length, int limit);
const Achievement* numbersSpeed(int limit);

// "ZORM_CLA_GAGNE_EN_2M_ADV%i" for adversary 1..10, and its store key
// ("medal_ADV<n - 1>_p<slot>"); empty out of range.
std::string twoSetWinId(int adversary);
std::string twoSetWinKey(int adversary, int slot);

// The cup identifier of a challenge (1..3) and grade (1..4); empty out of range.
std::string cupId(int challenge, int grade);
// The identifiers of a challenge from grade `from` to grade `to`, both
// included, lowest first (a grade reached reports the grades it passes).
std::vector<std::string> cupIds(int challenge, int from, int to);

// A key pattern with its "%i" filled in order: fillKey("cup_ch%i_p%i", {2, 1}) is "cup_ch2_p1".
std::string fillKey(const std::string& pattern, std::initializer_list<int> values);

// Whether the profile in `slot` holds the award behind `id` (two-set wins by
// their full identifier, "ZORM_CLA_GAGNE_EN_2M_ADV3"); false for an unknown identifier.
bool isHeld(const engine::UserDefault& store, int slot, const std::string& id);

}  // namespace achievements
