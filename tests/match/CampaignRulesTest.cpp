// The campaign table, the order in which wins open the levels, the place of
// the player on the progress map, cups, and the spelling of the campaign keys.
#include <gtest/gtest.h>

#include <vector>

#include "core/Profile.h"
#include "match/CampaignRules.h"
#include "match/MatchRules.h"

using namespace campaign;

// Levels 4, 8 and 12 are challenges 1, 2 and 3; the other ten levels are simple matches against
// adversaries 1 to 10 in turn. Each challenge passed shifts the level number one further from the
// adversary number.
TEST(CampaignTable, SimpleMatchesAndChallengesInTheirPlaces) {
    // Simple match L meets L + 1 up to 3, L from 5 to 7, L - 1 from 9 to 11.
    for (int level = 0; level < kLevelCount; ++level) {
        SCOPED_TRACE(level);
        const bool challengeLevel = level == 4 || level == 8 || level == 12;
        // Zero means that the level is no challenge, so challenge numbers start at 1.
        EXPECT_EQ(challengeOf(level), challengeLevel ? level / 4 : 0);
        if (challengeLevel) continue;
        // For example level 3 meets adversary 4, level 5 adversary 5, level 9 adversary 8 and
        // level 11 adversary 10.
        const int expected = level <= 3 ? level + 1 : level <= 7 ? level : level - 1;
        EXPECT_EQ(adversaryOf(level), expected);
        // The selector counts adversaries from 0, hence the difference of one.
        EXPECT_EQ(selectorAdversaryIndex(level), expected - 1);
    }
    // Rosters of four from adversary 1, 4 and 7: consecutive challenges share one adversary.
    const std::vector<std::vector<int>> rosters = {{1, 2, 3, 4}, {4, 5, 6, 7}, {7, 8, 9, 10}};
    // Challenges are counted from 1 but places in a roster from 0, which is why only c is reduced
    // when indexing the table.
    for (int c = 1; c <= kChallengeCount; ++c) {
        EXPECT_EQ(levelOfChallenge(c), 4 * c);
        for (int p = 0; p < kRosterSize; ++p)
            EXPECT_EQ(rosterAdversary(c, p), rosters[c - 1][p]) << c << " " << p;
    }
    // Outside the table the roster falls back on the first adversary.
    EXPECT_EQ(rosterAdversary(0, 1), 1);
    EXPECT_EQ(rosterAdversary(4, 0), 1);
    EXPECT_EQ(rosterAdversary(2, 4), 1);
    // The fallbacks differ: -1 for a missing challenge, because level 0 is a real level, but 0 for
    // a missing challenge number or adversary, as both are counted from 1.
    EXPECT_EQ(levelOfChallenge(0), -1);
    EXPECT_EQ(challengeOf(13), 0);
    EXPECT_EQ(adversaryOf(-1), 0);
}

TEST(CampaignTable, FirstWinsOpenTheLevelsInOrderAndChallengesOpenNothing) {
    // Each simple match won for the first time at the frontier, the way the game handler moves on.
    int unlocked = 0;
    // Records the unlocked value after each simple match, to be compared with the whole expected
    // sequence at the end.
    std::vector<int> opened;
    for (int level = 0; level < kLevelCount; ++level) {
        if (challengeOf(level) != 0) continue;
        // A simple match must already be open when its turn comes, without any challenge having
        // been won.
        ASSERT_LE(level, unlocked) << "level " << level << " is still locked";
        int gameLevel = level;
        switch (match::levelDecision(gameLevel, unlocked)) {
            case match::LevelDecision::NewLevel:
                gameLevel = nextMatchLevel(gameLevel);
                break;
            // Level 11 has no simple match after it, so its first win goes straight to the last
            // level.
            case match::LevelDecision::LastMatchFirstWin:
                gameLevel = kLastLevel;
                break;
            case match::LevelDecision::Replayed:
                FAIL() << "level " << level << " taken for a replay";
        }
        // The unlocked value is only ever raised. unlockedValueFor() steps over challenge levels,
        // turning 4 into 5 and 8 into 9.
        if (unlocked < gameLevel) unlocked = unlockedValueFor(gameLevel);
        opened.push_back(unlocked);
    }
    // The values 4 and 8 are missing because winning level 3 opens level 5 at once, and winning
    // level 7 opens level 9.
    EXPECT_EQ(opened, (std::vector<int>{1, 2, 3, 5, 6, 7, 9, 10, 11, 12}));
    // Challenges and replays leave the frontier where it is.
    for (int challengeLevel : {4, 8, 12})
        EXPECT_EQ(match::levelDecision(challengeLevel, 12), match::LevelDecision::Replayed);
    EXPECT_EQ(match::levelDecision(2, 5), match::LevelDecision::Replayed);
    EXPECT_EQ(unlockedValueFor(4), 5);
    EXPECT_EQ(unlockedValueFor(8), 9);
}

TEST(CampaignTable, LevelDecisionAfterAWin) {
    struct Case {
        int gameLevel, unlocked;
        match::LevelDecision decision;
    };
    // A win at the frontier, where both numbers are equal, opens a new level. Two equal pairs
    // differ: 11 and 11 is the first win of the last match, and 12 and 12 is a challenge, which
    // counts as a replay.
    const Case cases[] = {
        {0, 0, match::LevelDecision::NewLevel},   {3, 3, match::LevelDecision::NewLevel},
        {10, 10, match::LevelDecision::NewLevel}, {11, 11, match::LevelDecision::LastMatchFirstWin},
        {11, 12, match::LevelDecision::Replayed},  // the last match won again
        {0, 1, match::LevelDecision::Replayed},   {4, 5, match::LevelDecision::Replayed},  // challenge 1
        {12, 12, match::LevelDecision::Replayed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(match::levelDecision(c.gameLevel, c.unlocked), c.decision)
            << c.gameLevel << " / " << c.unlocked;
}

TEST(CampaignTable, FrontierAdversaryOfEachUnlockedLevel) {
    // Indexes count adversaries from 0. A challenge level keeps the index of the simple match
    // before it, so 3, 6 and 9 each appear twice, at levels 3 and 4, 7 and 8, 11 and 12.
    const int expected[kLevelCount] = {0, 1, 2, 3, 3, 4, 5, 6, 6, 7, 8, 9, 9};
    for (int unlocked = 0; unlocked < kLevelCount; ++unlocked)
        EXPECT_EQ(frontierAdversaryIndex(unlocked), expected[unlocked]) << unlocked;
    // Values no game writes (a damaged store) stay on the map of ten adversaries.
    for (int unlocked : {13, 99, 2147483647}) EXPECT_EQ(frontierAdversaryIndex(unlocked), 9) << unlocked;
    // The second value is the smallest int. It is written as a subtraction because 2147483648 does
    // not fit in an int, so it cannot simply be negated.
    for (int unlocked : {-1, -2147483647 - 1}) EXPECT_EQ(frontierAdversaryIndex(unlocked), 0) << unlocked;
}

TEST(CampaignTable, MedalsAndCups) {
    EXPECT_EQ(medalForWin(0), kWonInTwo);
    EXPECT_EQ(medalForWin(1), kWonInThree);
    // The grade is the number of 2s among the four results: three of them give 3, and four 1s give
    // no cup at all.
    EXPECT_EQ(cupGrade({2, 1, 2, 2}), 3);
    EXPECT_EQ(cupGrade({1, 1, 1, 1}), 0);
    EXPECT_EQ(cupGrade({2, 2, 2, 2}), 4);
    EXPECT_STREQ(medalPicture(2), "GFX/SOLO/ct_medal.png");
    EXPECT_STREQ(medalPicture(1), "GFX/SOLO/ct_check.png");
    EXPECT_EQ(medalPicture(0), nullptr);
    EXPECT_STREQ(bannerIcon(0), "GFX/SOLO/ct_medal_lk_small.png");
    // An index without a picture gives a null pointer, not an empty string, so callers have to
    // test for it.
    EXPECT_EQ(bannerIcon(3), nullptr);
    EXPECT_STREQ(cupPicture(4), "GFX/RECOMPENSES/ct_cup_cristal.png");
    EXPECT_STREQ(cupBigPicture(3), "GFX/RECOMPENSES/ct_cup_gold_big.png");
    EXPECT_EQ(cupPicture(0), nullptr);
    EXPECT_EQ(cupBigPicture(5), nullptr);
}

// The store keys are the only link to values already saved, so changing one spelling would leave a
// player's earlier progress unread.
TEST(CampaignTable, NamesOfTheStoreKeysTextsAndPictures) {
    EXPECT_EQ(unlockedLevelKey(2), "unlockedLevel_p2");
    // The adversary is passed counted from 1 but written counted from 0, so adversary 10 becomes
    // ADV9. The level in the key below is written unchanged.
    EXPECT_EQ(adversaryMedalKey(1, 3), "medal_ADV0_p3");
    EXPECT_EQ(adversaryMedalKey(10, 1), "medal_ADV9_p1");
    EXPECT_EQ(levelMedalKey(12, 1), "medal_LVL12_p1");
    // The arguments are challenge, level and player slot, in the order in which they appear in the
    // key.
    EXPECT_EQ(runResultKey(2, 3, 1), "medal_ch2_LVL3_p1");
    EXPECT_EQ(cupKey(3, 2), "cup_ch3_p2");
    // Names, biographies and pictures use the number counted from 1, padded to two digits.
    EXPECT_EQ(adversaryNameKey(3), "AdversaireName03");
    EXPECT_EQ(adversaryBioKey(10), "AdversaireBio10");
    EXPECT_EQ(adversaryPicture(7), "GFX/SOLO/ct_avatar07.png");
    EXPECT_EQ(adversaryBigPicture(7), "GFX/SOLO/ct_avatar07_big.png");
    EXPECT_EQ(playerAvatarPicture(12), "GFX/AVATARS/ct_avatar_12.png");
    // Avatar 0 has no picture of its own and falls back on the first.
    EXPECT_EQ(playerAvatarPicture(0), "GFX/AVATARS/ct_avatar_01.png");
    EXPECT_EQ(firstWinEvent(1), "FIRST_WIN_ADV1_FULL");
    // The tenth adversary's event has no _FULL ending, unlike the first's.
    EXPECT_EQ(firstWinEvent(10), "FIRST_WIN_ADV10");

    const match::MatchKeys& solo = match::keysOf(match::Kind::Solo);
    const match::MatchKeys& duo = match::keysOf(match::Kind::Duo);
    // The match keys are stored without a slot; slotted() appends _p and the slot number, so the
    // same key serves each player.
    EXPECT_EQ(profile::slotted(solo.round, 1), "currentSoloRound_p1");
    EXPECT_EQ(profile::slotted(solo.game, 1), "currentSoloGame_p1");
    EXPECT_EQ(profile::slotted(solo.myScore, 1), "currentSoloMyScore_p1");
    EXPECT_EQ(profile::slotted(solo.p2Score, 1), "currentSoloP2Score_p1");
    EXPECT_EQ(profile::slotted(solo.myRoundWon, 1), "currentSoloMyRoundWon_p1");
    EXPECT_EQ(profile::slotted(solo.p2RoundWon, 1), "currentSoloP2RoundWon_p1");
    EXPECT_EQ(profile::slotted(duo.round, 2), "currentDuoRound_p2");
    EXPECT_EQ(profile::slotted(duo.game, 2), "currentDuoGame_p2");
    EXPECT_EQ(profile::slotted(duo.myScore, 2), "currentDuoMyScore_p2");
    EXPECT_EQ(profile::slotted(duo.p2Score, 2), "currentDuoP2Score_p2");
    EXPECT_EQ(profile::slotted(duo.myRoundWon, 2), "currentDuoMyRoundWon_p2");
    EXPECT_EQ(profile::slotted(duo.p2RoundWon, 2), "currentDuoP2RoundWon_p2");
}
