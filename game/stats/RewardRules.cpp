/*
 * Turns one profile's stored results into the flat list of lines a rewards screen shows, without
 * touching any node. rewardLines goes down the sections in order, and the small builders title,
 * reward and addTraining give each entry its text key, picture and height. The store is only read,
 * through keys filled in with the profile's slot. The order in which lines are added matters,
 * since the screen measures its scroll limits on the first and the last.
 */
#include "stats/RewardRules.h"

#include "core/Achievements.h"
#include "core/ProfileKeys.h"

namespace rewards {

namespace {

namespace keys = profile::keys;

// ---- the training medals, in list order ----

struct TrainingReward {
    // A pattern, not yet a usable key: addTraining fills in the slot before reading it.
    const char* storeKey;  // a bool of the profile
    const char* textKey;   // followed by "After" when won, "Before" otherwise
    const char* picture;
};

constexpr TrainingReward kLettersRewards[9] = {
    {keys::letters8Under60.pattern, "RewardsTrainLettresM8in60", "GFX/RECOMPENSES/ct_medal_8l_bronze.png"},
    {keys::letters8Under30.pattern, "RewardsTrainLettresM8in30", "GFX/RECOMPENSES/ct_medal_8l_argent.png"},
    {keys::letters8Under15.pattern, "RewardsTrainLettresM8in15", "GFX/RECOMPENSES/ct_medal_8l_or.png"},
    {keys::letters9Under60.pattern, "RewardsTrainLettresM9in60", "GFX/RECOMPENSES/ct_medal_9l_bronze.png"},
    {keys::letters9Under30.pattern, "RewardsTrainLettresM9in30", "GFX/RECOMPENSES/ct_medal_9l_argent.png"},
    {keys::letters9Under15.pattern, "RewardsTrainLettresM9in15", "GFX/RECOMPENSES/ct_medal_9l_or.png"},
    {keys::letters10Under60.pattern, "RewardsTrainLettresM10in60", "GFX/RECOMPENSES/ct_medal_10l_bronze.png"},
    {keys::letters10Under30.pattern, "RewardsTrainLettresM10in30", "GFX/RECOMPENSES/ct_medal_10l_argent.png"},
    {keys::letters10Under15.pattern, "RewardsTrainLettresM10in15", "GFX/RECOMPENSES/ct_medal_10l_or.png"},
};

constexpr TrainingReward kNumbersRewards[3] = {
    {keys::exactUnder90.pattern, "RewardsTrainChiffresLCEBin90", "GFX/RECOMPENSES/ct_medal_cb_bronze.png"},
    {keys::exactUnder45.pattern, "RewardsTrainChiffresLCEBin45", "GFX/RECOMPENSES/ct_medal_cb_argent.png"},
    {keys::exactUnder25.pattern, "RewardsTrainChiffresLCEBin25", "GFX/RECOMPENSES/ct_medal_cb_or.png"},
};

// ---- the solo rewards ----

constexpr int kAdversaries = 10;
constexpr const char* kAdversaryMedal = "GFX/SOLO/ct_medal.png";
// The stored medal of a match won two sets to none; one won two sets to one does not count.
constexpr int kWonInTwoSets = 2;

constexpr int kChallenges = 3;
// By cup level 1..4: bronze, silver, gold, diamond (the crystal cup).
constexpr const char* kCupPictures[4] = {
    "GFX/RECOMPENSES/ct_cup_bronze_big.png",
    "GFX/RECOMPENSES/ct_cup_silver_big.png",
    "GFX/RECOMPENSES/ct_cup_gold_big.png",
    "GFX/RECOMPENSES/ct_cup_cristal_big.png",
};

// ---- heights of the labels ----

constexpr float kHeaderY = 500;
// Each title stands 100 below the line before it, and its first reward 110 below the title. The
// nine letters rewards end at 290 - 8 * 110 = -590, which puts the numbers title at -690. A reward
// added to one section therefore shifts every height after it.
constexpr float kLettersTitleY = 400;
constexpr float kLettersFirstY = 290;
constexpr float kNumbersTitleY = -690;
constexpr float kNumbersFirstY = -800;
constexpr float kSoloTitleY = -1120;
constexpr float kAdversaryFirstY = -1230;
constexpr float kChallengeTitleY = -2320;
constexpr float kCupFirstY = -2430;
constexpr float kLineStep = 110;

// Carries the empty frame although it has no reward, because the screen creates a picture for
// every line and hides this one.
RewardLine title(const char* key, float y) {
    return {LineKind::Title, key, kEmptyFrame, false, y};
}

// Takes both keys complete, since the sections form them differently.
RewardLine reward(bool won, const std::string& wonKey, const std::string& toWinKey, const char* picture,
                  float y) {
    return {LineKind::Reward, won ? wonKey : toWinKey, won ? picture : kEmptyFrame, won, y};
}

void addTraining(std::vector<RewardLine>& lines, const engine::UserDefault& store, int slot,
                 const TrainingReward& r, float y) {
    const bool won = store.getBoolForKey(achievements::fillKey(r.storeKey, {slot}));
    lines.push_back(
        reward(won, std::string(r.textKey) + "After", std::string(r.textKey) + "Before", r.picture, y));
}

}  // namespace

std::vector<RewardLine> rewardLines(const engine::UserDefault& store, int slot) {
    std::vector<RewardLine> lines;
    // 1 header + 4 titles + 9 + 3 + 10 + 12 rewards = 39. RewardScene sizes its arrays with the
    // same constant and ignores lines beyond it, so it has to follow any change in the sections.
    lines.reserve(kLineCount);
    lines.push_back({LineKind::Header, "RewardsName", kEmptyFrame, false, kHeaderY});

    lines.push_back(title("RewardsTrainLettresTitle", kLettersTitleY));
    for (int k = 0; k < 9; ++k)
        addTraining(lines, store, slot, kLettersRewards[k],
                    kLettersFirstY - kLineStep * static_cast<float>(k));

    lines.push_back(title("RewardsTrainChiffresTitle", kNumbersTitleY));
    for (int k = 0; k < 3; ++k)
        addTraining(lines, store, slot, kNumbersRewards[k],
                    kNumbersFirstY - kLineStep * static_cast<float>(k));

    lines.push_back(title("RewardsSoloTitle", kSoloTitleY));
    for (int a = 1; a <= kAdversaries; ++a) {
        // Adversaries count from 1 in the keys but from 0 in the heights: number 10 stands at
        // -1230 - 9 * 110 = -2220.
        const bool won = store.getIntegerForKey(achievements::twoSetWinKey(a, slot)) == kWonInTwoSets;
        const std::string key = "RewardsSoloADV" + std::to_string(a) + "WonIn2";
        lines.push_back(reward(won, key + "After", key + "Before", kAdversaryMedal,
                               kAdversaryFirstY - kLineStep * static_cast<float>(a - 1)));
    }

    lines.push_back(title("RewardsSoloChallengeTitle", kChallengeTitleY));
    for (int c = 1; c <= kChallenges; ++c) {
        // One integer per challenge holds the cup level reached, and it covers the lower cups too:
        // 3 wins bronze, silver and gold and leaves diamond to win, 0 leaves all four. The pattern
        // takes the challenge first, then the slot.
        const int cup = store.getIntegerForKey(achievements::fillKey(keys::challengeCup.pattern, {c, slot}));
        for (int level = 1; level <= 4; ++level) {
            // Position among the twelve cups, from 0: challenge 2, level 3 gives 4 + 2 = 6, so y =
            // -2430 - 660 = -3090.
            const int m = 4 * (c - 1) + (level - 1);
            const std::string key = "RewardsSoloCH" + std::to_string(c) + "WonCupLvl" + std::to_string(level);
            // Here the text of a cup won is the bare key, with no "After".
            lines.push_back(reward(cup >= level, key, key + "Before", kCupPictures[level - 1],
                                   kCupFirstY - kLineStep * static_cast<float>(m)));
        }
    }
    return lines;
}

}  // namespace rewards
