/*
 * Answers questions about the campaign by looking them up in kLevels or by small arithmetic on
 * level numbers, and keeps no state of its own. Levels, roster positions and adversary indexes
 * count from 0, while adversaries and challenges count from 1, so several functions convert
 * between the two. The picture functions turn medal and cup values into file names, and the key
 * functions build the names of store entries without reading or writing them.
 */
#include "match/CampaignRules.h"

#include <algorithm>
#include <cstdio>

#include "core/Profile.h"

namespace campaign {

namespace {

bool isLevel(int level) {
    return level >= 0 && level < kLevelCount;
}

// Pads to at least two digits: 3 gives "03" and 10 gives "10". A longer number is kept whole, and
// the buffer holds any 32-bit int.
std::string twoDigits(int n) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d", n);
    return buffer;
}

}  // namespace

int challengeOf(int level) {
    return isLevel(level) ? kLevels[level].challenge : 0;
}

int levelOfChallenge(int challenge) {
    // Simple matches carry challenge 0, so the test refuses 0; without that, 0 would be found at
    // level 0.
    for (int level = 0; level < kLevelCount; ++level)
        if (challenge != 0 && kLevels[level].challenge == challenge) return level;
    return -1;
}

int adversaryOf(int level) {
    return isLevel(level) ? kLevels[level].adversaries[0] : 0;
}

int rosterAdversary(int challenge, int position) {
    const int level = levelOfChallenge(challenge);
    if (level < 0 || position < 0 || position >= kRosterSize) return 1;
    return kLevels[level].adversaries[position];
}

// Each challenge level passed takes one off the level: 4 and 5 both give 4, 8 and 9 both give 7.
int selectorAdversaryIndex(int level) {
    if (level <= 4) return level;
    if (level <= 8) return level - 1;
    return level - 2;
}

// Only 3 and 7 jump; 11 gives 12, so the last challenge is not skipped.
int nextMatchLevel(int level) {
    return level == 3 || level == 7 ? level + 2 : level + 1;
}

// Level 12 has no match after it and comes back unchanged.
int unlockedValueFor(int w) {
    return w == 4 || w == 8 ? w + 1 : w;
}

int frontierAdversaryIndex(int unlocked) {
    // A damaged store may hold any number: the index stays on the map.
    if (unlocked < 0) unlocked = 0;
    if (unlocked > kLevelCount - 1) unlocked = kLevelCount - 1;
    // The challenge levels 12, 8 and 4 are taken out highest first, each test working on the value
    // already lowered: 12 goes to 11, 10, then 9, and 8 goes to 7, then 6. With the tests
    // reversed, 8 would stop at 7.
    int c = unlocked > 11 ? unlocked - 1 : unlocked;
    if (c > 7) c -= 1;
    return c > 3 ? c - 1 : c;
}

int medalForWin(int lostSets) {
    return lostSets == 0 ? kWonInTwo : kWonInThree;
}

// Wins in three sets add nothing: results 2, 1, 2, 0 give grade 2.
int cupGrade(const std::array<int, kRosterSize>& runResults) {
    return static_cast<int>(std::count(runResults.begin(), runResults.end(), kWonInTwo));
}

const char* medalPicture(int medal) {
    switch (medal) {
        case kWonInTwo:
            return "GFX/SOLO/ct_medal.png";
        case kWonInThree:
            return "GFX/SOLO/ct_check.png";
        default:
            return nullptr;
    }
}

const char* bannerIcon(int runResult) {
    switch (runResult) {
        case kWonInTwo:
            return "GFX/SOLO/ct_medal_small.png";
        case kWonInThree:
            return "GFX/SOLO/ct_check_small.png";
        case kNotWon:
            return "GFX/SOLO/ct_medal_lk_small.png";
        default:
            return nullptr;
    }
}

const char* setMarker(bool won) {
    return won ? "GFX/SOLO/ct_check_small.png" : "GFX/SOLO/ct_medal_lk_small.png";
}

const char* cupPicture(int grade) {
    static constexpr const char* kCups[] = {
        "GFX/RECOMPENSES/ct_cup_bronze.png", "GFX/RECOMPENSES/ct_cup_silver.png",
        "GFX/RECOMPENSES/ct_cup_gold.png", "GFX/RECOMPENSES/ct_cup_cristal.png"};
    // Grade 0 has no cup, so grade 1 takes the first entry.
    return grade >= 1 && grade <= 4 ? kCups[grade - 1] : nullptr;
}

const char* cupBigPicture(int grade) {
    static constexpr const char* kCups[] = {
        "GFX/RECOMPENSES/ct_cup_bronze_big.png", "GFX/RECOMPENSES/ct_cup_silver_big.png",
        "GFX/RECOMPENSES/ct_cup_gold_big.png", "GFX/RECOMPENSES/ct_cup_cristal_big.png"};
    return grade >= 1 && grade <= 4 ? kCups[grade - 1] : nullptr;
}

std::string adversaryNameKey(int adversary) {
    return "AdversaireName" + twoDigits(adversary);
}

bool adversaryIsWoman(int adversary) {
    static constexpr std::array<int, 4> kWomen = {2, 4, 6, 8};
    return std::find(kWomen.begin(), kWomen.end(), adversary) != kWomen.end();
}

std::string adversaryBioKey(int adversary) {
    return "AdversaireBio" + twoDigits(adversary);
}

std::string adversaryPicture(int adversary) {
    return "GFX/SOLO/ct_avatar" + twoDigits(adversary) + ".png";
}

std::string adversaryBigPicture(int adversary) {
    return "GFX/SOLO/ct_avatar" + twoDigits(adversary) + "_big.png";
}

std::string playerAvatarPicture(int avatar) {
    return "GFX/AVATARS/ct_avatar_" + twoDigits(avatar < 1 ? 1 : avatar) + ".png";
}

// The number is not padded here: adversary 3 gives "FIRST_WIN_ADV3".
std::string firstWinEvent(int adversary) {
    return adversary == 1 ? "FIRST_WIN_ADV1_FULL" : "FIRST_WIN_ADV" + std::to_string(adversary);
}

std::string unlockedLevelKey(int slot) {
    return profile::slotted(profile::keys::unlockedLevel, slot);
}

std::string adversaryMedalKey(int adversary, int slot) {
    return profile::slotted(profile::keys::adversaryMedal, slot, {adversary - 1});
}

std::string levelMedalKey(int level, int slot) {
    return profile::slotted(profile::keys::levelMedal, slot, {level});
}

std::string runResultKey(int challenge, int position, int slot) {
    return profile::slotted(profile::keys::challengeMedal, slot, {challenge, position});
}

std::string cupKey(int challenge, int slot) {
    return profile::slotted(profile::keys::challengeCup, slot, {challenge});
}

}  // namespace campaign
