#pragma once
// The solo campaign: thirteen levels, ten simple matches against one computer
// adversary each and three challenges of four matches in a row; the medals
// won against the adversaries, the cups of the challenges, and the order in
// which winning opens the levels. Plain data and rules, no screen.
#include <array>
#include <string>

namespace campaign {

inline constexpr int kLevelCount = 13;  // levels 0 to 12
inline constexpr int kLastLevel = 12;
inline constexpr int kAdversaryCount = 10;  // adversaries 1 to 10
inline constexpr int kChallengeCount = 3;   // challenges 1 to 3
inline constexpr int kRosterSize = 4;       // matches of a challenge, positions 0 to 3

// One level: a simple match (challenge 0, one adversary) or a challenge (its
// four adversaries in the order they are met).
struct Level {
    int challenge;
    std::array<int, kRosterSize> adversaries;  // a simple match uses the first only
};

// The campaign, level by level. Consecutive challenges share one adversary.
inline constexpr std::array<Level, kLevelCount> kLevels = {{
    {0, {1, 0, 0, 0}},
    {0, {2, 0, 0, 0}},
    {0, {3, 0, 0, 0}},
    {0, {4, 0, 0, 0}},
    {1, {1, 2, 3, 4}},
    {0, {5, 0, 0, 0}},
    {0, {6, 0, 0, 0}},
    {0, {7, 0, 0, 0}},
    {2, {4, 5, 6, 7}},
    {0, {8, 0, 0, 0}},
    {0, {9, 0, 0, 0}},
    {0, {10, 0, 0, 0}},
    {3, {7, 8, 9, 10}},
}};

// The challenge of a level (0 for a simple match or a level outside 0..12).
int challengeOf(int level);
// The level of a challenge (4, 8, 12), -1 outside 1..3.
int levelOfChallenge(int challenge);
// The adversary of a simple match level; for a challenge level its first adversary; 0 outside 0..12.
int adversaryOf(int level);
// The adversary met at `position` (0..3) of a challenge; adversary 1 for a
// challenge or a position outside the table.
int rosterAdversary(int challenge, int position);

// The panel of the level select shows, for each level, the adversary index
// level, level - 1 or level - 2 (levels 0..4, 5..8, 9..12): adversary - 1 of a simple match.
int selectorAdversaryIndex(int level);

// The simple match that follows a won one: the challenge in between is skipped (3 -> 5, 7 -> 9).
int nextMatchLevel(int level);
// The value stored as the highest unlocked level when level `w` opens: a
// challenge level is never stored, the match after it is (4 -> 5, 8 -> 9).
int unlockedValueFor(int w);
// The adversary index (adversary - 1) of the highest simple match open at
// `unlocked`: 0, 1, 2, 3 for 0..3; 3, 4 for 4, 5; 5, 6, 6 for 6..8; 7, 8, 9, 9 for 9..12.
// A value outside 0..12 (a damaged store) counts as the nearest end.
int frontierAdversaryIndex(int unlocked);

// ---- medals and cups ----

// Medal values, per adversary, per level and per position of a challenge run.
inline constexpr int kNotWon = 0;
inline constexpr int kWonInThree = 1;  // won two sets to one: a check mark
inline constexpr int kWonInTwo = 2;    // won two sets to none: a medal

// The medal of a won match from the sets the player lost in it.
int medalForWin(int lostSets);
// A challenge's cup grade from its four run results: how many were won two sets to none (0..4).
int cupGrade(const std::array<int, kRosterSize>& runResults);

// Pictures; nullptr where a value shows nothing.
const char* medalPicture(int medal);    // level select and progress map: medal or check
const char* bannerIcon(int runResult);  // challenge banner: small medal, check or empty marker
const char* setMarker(bool won);        // standings: a set won, or still to win
const char* cupPicture(int grade);      // level select, grades 1..4
const char* cupBigPicture(int grade);   // end of a challenge
inline constexpr const char* kBigMedal = "GFX/RECOMPENSES/ct_medal_big.png";

// ---- adversaries ----

std::string adversaryNameKey(int adversary);  // "AdversaireName03"
// Whether the adversary is a woman (Margot, Capucine, Suzanne, Zélie): the
// texts that agree with her take their feminine form.
bool adversaryIsWoman(int adversary);
std::string adversaryBioKey(int adversary);   // "AdversaireBio03"
std::string adversaryPicture(int adversary);  // "GFX/SOLO/ct_avatar03.png"
std::string adversaryBigPicture(int adversary);
// A profile's avatar picture ("GFX/AVATARS/ct_avatar_07.png"); an avatar not
// chosen yet (0) shows the first one.
std::string playerAvatarPicture(int avatar);

// The analytics event of the first win that opens a level: "FIRST_WIN_ADV1_FULL"
// for adversary 1, "FIRST_WIN_ADV<n>" otherwise.
std::string firstWinEvent(int adversary);

// ---- store keys (the last number is the profile slot) ----

std::string unlockedLevelKey(int slot);
std::string adversaryMedalKey(int adversary, int slot);           // "medal_ADV<adversary - 1>_p<slot>"
std::string levelMedalKey(int level, int slot);                   // "medal_LVL<level>_p<slot>"
std::string runResultKey(int challenge, int position, int slot);  // "medal_ch<c>_LVL<pos>_p<slot>"
std::string cupKey(int challenge, int slot);                      // "cup_ch<c>_p<slot>"

}  // namespace campaign
