// The rules behind the statistics and rewards screens: the statistics lines
// and their shares, the rewards list for a few campaign states, and the
// scrolling both lists share.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/LocalizedStrings.h"
#include "daily/DailyStore.h"
#include "engine/UserDefault.h"
#include "stats/RewardRules.h"
#include "stats/ScrollRules.h"
#include "stats/StatsRules.h"

namespace fs = std::filesystem;

namespace {

// A store of the test's own, and the game's texts file.
class RulesTest : public ::testing::Test {
  protected:
    // Each test gets a folder of its own, so counts and names written by one test can't show up in
    // another.
    void SetUp() override {
        // mkdtemp replaces the six X in place with the name it made, so the pattern has to be a
        // writable string and is read back afterwards.
        std::string pattern = (fs::temp_directory_path() / "zorm-stats-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        store_ = std::make_unique<engine::UserDefault>(dir_.string());
        // The texts come from the source tree, so the French sentences expected below must match
        // that file character for character; changing a wording there changes the tests too.
        std::ifstream in(fs::path(ZORM_TEST_SOURCE_DIR) / "assets/locale/fr/localizable.strings",
                         std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        texts_ = parseLocalizedStrings(content.str());
        // Without texts the later failures would all be misleading, so the test stops here.
        ASSERT_FALSE(texts_.empty());
    }
    // The store is released before its folder is deleted. The error_code overload keeps a failed
    // removal from throwing out of the teardown.
    void TearDown() override {
        store_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Builds the screen's lines for one profile, with the text lookup passed in as a callback. The
    // day is an argument with a fixed default, so the streak lines never depend on the clock of
    // the machine.
    std::array<std::string, stats::kLineCount> lines(int slot = 1, daily::Day today = {2027, 1, 2}) {
        return stats::statTexts(
            *store_, slot, [this](const std::string& key) { return lookupLocalizedString(texts_, key); },
            today);
    }

    fs::path dir_;
    std::unique_ptr<engine::UserDefault> store_;
    LocalizedStringMap texts_;
};

}  // namespace

// ---- statistics ----

TEST(StatsPercentage, TruncatedShareAndNothingPlayed) {
    struct Case {
        int count, total, percent;
    };
    // Shares are cut, not rounded: 2 of 3 is 66.67 and gives 66, 199 of 200 is 99.5 and gives 99,
    // so 100 is reached here only when the count equals the total. A total of zero gives 0
    // whatever the count. Two billion times 100 is far beyond a 32-bit int.
    const Case cases[] = {
        {0, 0, 0},   {5, 0, 0},      {1, 3, 33},
        {2, 3, 66},  {3, 3, 100},    {0, 7, 0},
        {1, 200, 0}, {199, 200, 99}, {2000000000, 2000000000, 100},  // the product does not overflow
    };
    for (const Case& c : cases)
        EXPECT_EQ(stats::percentage(c.count, c.total), c.percent) << c.count << " / " << c.total;
}

TEST_F(RulesTest, AFreshProfileShowsZeroEverywhere) {
    // Only the name is set; every count is read from a key that was never written and must come
    // out as 0.
    store_->setStringForKey("userName_p1", "Joueur");
    const auto texts = lines();
    EXPECT_EQ(texts[0], "Profil de Joueur");
    EXPECT_EQ(texts[1], "Entraînement aux lettres");
    EXPECT_EQ(texts[2], "Partie jouée\u00A0: 0");
    EXPECT_EQ(texts[3], "Mot de 8 lettres\u00A0: 0 (0 %)");
    EXPECT_EQ(texts[8], "Le compte est bon\u00A0: 0 fois (0 %)");
    EXPECT_EQ(texts[14], "Perdu\u00A0: 0 (0 %)");
    EXPECT_EQ(texts[18], "Défi terminé\u00A0: 0");
    EXPECT_EQ(texts[21], "Match gagné\u00A0: 0 (0 %)");
    // From here on the lines come from the daily challenge's records and not from plain counters;
    // with no day recorded they must still read as zeros.
    EXPECT_EQ(texts[22], "Défi du jour");
    EXPECT_EQ(texts[23], "Jour joué\u00A0: 0");
    EXPECT_EQ(texts[24], "Série en cours\u00A0: 0 jour");
    EXPECT_EQ(texts[26], "Points en moyenne\u00A0: 0");
    // Every format is filled.
    for (const std::string& t : texts)
        for (const char* unfilled : {"%i", "%s", "%.0f", "%%"})
            EXPECT_EQ(t.find(unfilled), std::string::npos) << t;
}

TEST_F(RulesTest, EachCountWithItsShareOfItsSection) {
    const int slot = 2;
    // The totals 8, 3, 7 and 6 differ from section to section, so a share worked out against the
    // wrong section's total gives a visibly wrong number.
    const std::pair<const char*, int> counts[] = {
        {"lettre_quick_play_count_p2", 8},
        {"lettre_quick_mlpl8_count_p2", 4},
        {"lettre_quick_mlpl9_count_p2", 2},
        {"lettre_quick_mlpl10_count_p2", 1},
        {"chiffre_quick_play_count_p2", 3},
        {"chiffre_quick_lceb_count_p2", 1},
        {"chiffre_quick_lppp_count_p2", 2},
        {"solo_play_count_p2", 7},
        {"solo_win_in_2_rounds_count_p2", 3},
        {"solo_win_in_3_rounds_count_p2", 1},
        {"solo_loose_count_p2", 3},
        {"solo_total_points_won_p2", 412},
        {"solo_ch_play_count_p2", 5},
        {"solo_ch_win_count_p2", 2},
        {"duo_play_count_p2", 6},
        {"duo_win_count_p2", 5},
        // Another profile's counts stay out of it.
        {"chiffre_quick_lceb_count_p1", 99},
    };
    for (const auto& [key, value] : counts) store_->setIntegerForKey(key, value);
    const auto texts = lines(slot);
    // Each share is taken of the games played in its own section: 1 of 8 is 12.5 and shows 12, 3
    // of 7 is 42.86 and shows 42, 5 of 6 shows 83. The wording follows the count, singular for 1
    // ("Mot de 10 lettres") and plural from 2. The points and the challenge counts are shown
    // without a share. The missing indexes 6, 10, 16 and 19 lie between the sections and are not
    // checked here.
    const std::pair<int, const char*> expected[] = {
        {2, "Parties jouées\u00A0: 8"},
        {3, "Mots de 8 lettres\u00A0: 4 (50 %)"},
        {4, "Mots de 9 lettres\u00A0: 2 (25 %)"},
        {5, "Mot de 10 lettres\u00A0: 1 (12 %)"},
        {7, "Parties jouées\u00A0: 3"},
        {8, "Le compte est bon\u00A0: 1 fois (33 %)"},
        {9, "Au plus proche\u00A0: 2 (66 %)"},
        {11, "Matchs joués\u00A0: 7"},
        {12, "Gagnés 2 manches à 0\u00A0: 3 (42 %)"},
        {13, "Gagné 2 manches à 1\u00A0: 1 (14 %)"},
        {14, "Perdus\u00A0: 3 (42 %)"},
        {15, "Points marqués\u00A0: 412"},
        {17, "Défis joués\u00A0: 5"},
        {18, "Défis terminés\u00A0: 2"},  // no share
        {20, "Matchs joués\u00A0: 6"},
        {21, "Matchs gagnés\u00A0: 5 (83 %)"},
    };
    for (const auto& [line, text] : expected) EXPECT_EQ(texts[static_cast<size_t>(line)], text) << line;
}

TEST_F(RulesTest, TheDailyChallengeLinesFollowTheDaysPlayed) {
    // Three days counted for profile 2: the 1st and 2nd in a row, then the 5th.
    daily::Store days(*store_);
    // Days are written as year, month, day in one number. The first element spells out std::pair
    // so that the others can be plain braces.
    for (const auto& [day, points] : {std::pair{20270101, 10}, {20270102, 15}, {20270105, 6}}) {
        daily::Result r;
        r.day = day;
        r.name = "Léa";
        r.points = points;
        // A refused record would shift every figure below, so the test stops at once if one is not
        // accepted.
        ASSERT_TRUE(days.record(2, r));
    }
    struct Case {
        daily::Day today;
        const char* streak;
    };
    // The streak depends on the day the screen is opened. On the 5th it is 1, since the 3rd and
    // 4th were missed; on the 6th the run ending yesterday still stands; on the 7th the 6th has
    // gone by unplayed and the streak falls to 0.
    const Case cases[] = {
        {{2027, 1, 5}, "Série en cours\u00A0: 1 jour"},
        {{2027, 1, 6}, "Série en cours\u00A0: 1 jour"},  // today's is not played yet
        {{2027, 1, 7}, "Série en cours\u00A0: 0 jour"},  // a day missed
    };
    for (const Case& c : cases) {
        // Only the streak moves with the date. The days played, the best run (the 1st and 2nd) and
        // the average, (10 + 15 + 6) / 3 = 10.33 shown as 10,3, stay the same for all three dates.
        const auto texts = lines(2, c.today);
        EXPECT_EQ(texts[23], "Jours joués\u00A0: 3");
        EXPECT_EQ(texts[24], c.streak) << c.today.number();
        EXPECT_EQ(texts[25], "Meilleure série\u00A0: 2 jours");
        EXPECT_EQ(texts[26], "Points en moyenne\u00A0: 10,3");
    }
    EXPECT_EQ(lines(1, {2027, 1, 5})[23], "Jour joué\u00A0: 0") << "another profile's days stay out of it";
}

TEST(StatsAverage, OneDecimalTheFrenchWay) {
    struct Case {
        int total, count;
        const char* text;
    };
    // Unlike the shares, the average is rounded: 29 / 3 is 9.67 and gives 9,7, and 1 / 20 gives
    // 0,1. A whole result drops its decimal, so 20 / 2 is "10" and not "10,0", and a count of zero
    // gives "0" instead of dividing.
    const Case cases[] = {
        {0, 0, "0"},    {31, 3, "10,3"}, {20, 2, "10"},
        {29, 3, "9,7"}, {1, 20, "0,1"},  {2000000000, 1, "2000000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stats::frenchAverage(c.total, c.count), c.text) << c.total << "/" << c.count;
}

TEST_F(RulesTest, TheNameOnlyFillsTheFormat) {
    // The player chooses the name, so it may hold printf codes. They must come out as typed:
    // reading the name as a format would fetch arguments that don't exist, and %n would even write
    // to memory.
    store_->setStringForKey("userName_p1", "%s%n%i 100%");
    EXPECT_EQ(lines()[0], "Profil de %s%n%i 100%");
}

// ---- rewards ----

TEST_F(RulesTest, AFreshProfileHasEveryRewardStillToWin) {
    const auto lines = rewards::rewardLines(*store_, 1);
    // One header, four section titles and 34 rewards. The tests below address lines by index, so
    // adding or moving a reward shifts their numbers.
    ASSERT_EQ(lines.size(), 39u);
    int rewardsCount = 0;
    for (const rewards::RewardLine& l : lines) {
        EXPECT_FALSE(l.won) << l.textKey;
        EXPECT_EQ(l.picture, rewards::kEmptyFrame) << l.textKey;
        // The header and the titles are never won and have no Before or After form, so the key
        // checks skip them.
        if (l.kind != rewards::LineKind::Reward) continue;
        ++rewardsCount;
        EXPECT_EQ(l.textKey.substr(l.textKey.size() - 6), "Before") << l.textKey;
        // Every text of the list is in the texts file.
        EXPECT_TRUE(texts_.count(l.textKey)) << l.textKey;
        // Swaps the six letters of "Before" for the ending of the won form. Medals take "After";
        // cups take no ending, as in RewardsSoloCH2WonCupLvl1, hence the test for "Cup".
        EXPECT_TRUE(texts_.count(l.textKey.substr(0, l.textKey.size() - 6) +
                                 (l.textKey.find("Cup") != std::string::npos ? "" : "After")))
            << l.textKey;
    }
    EXPECT_EQ(rewardsCount, 34);
    EXPECT_EQ(lines[0].kind, rewards::LineKind::Header);
    // These titles split the list into groups of 9, 3, 10 and 12 rewards, which add up to the 34
    // counted above.
    for (size_t i : {1u, 11u, 15u, 26u}) EXPECT_EQ(lines[i].kind, rewards::LineKind::Title) << i;
}

TEST_F(RulesTest, RewardsWonShowTheirMedalOrCup) {
    store_->setBoolForKey("lettre_quick_got_9_under30_p1", true);
    store_->setBoolForKey("chiffres_quick_lceb_under25_p1", true);
    // The medal keys count adversaries from 0 while the text keys count from 1, so medal_ADV0
    // decides the line RewardsSoloADV1. The cup keys count from 1 like their texts: cup_ch2 goes
    // with RewardsSoloCH2.
    store_->setIntegerForKey("medal_ADV0_p1", 2);  // adversary 1 beaten two sets to none
    store_->setIntegerForKey("medal_ADV4_p1", 1);  // adversary 5 beaten two sets to one: not yet
    store_->setIntegerForKey("cup_ch2_p1", 3);
    store_->setIntegerForKey("cup_ch3_p2", 4);  // another profile's
    const auto lines = rewards::rewardLines(*store_, 1);

    struct Case {
        size_t line;
        const char* key;
        const char* picture;
        float y;
    };
    const Case cases[] = {
        {1, "RewardsTrainLettresTitle", rewards::kEmptyFrame, 400},
        {2, "RewardsTrainLettresM8in60Before", rewards::kEmptyFrame, 290},
        {6, "RewardsTrainLettresM9in30After", "GFX/RECOMPENSES/ct_medal_9l_argent.png", -150},
        {7, "RewardsTrainLettresM9in15Before", rewards::kEmptyFrame, -260},
        {10, "RewardsTrainLettresM10in15Before", rewards::kEmptyFrame, -590},
        {11, "RewardsTrainChiffresTitle", rewards::kEmptyFrame, -690},
        {12, "RewardsTrainChiffresLCEBin90Before", rewards::kEmptyFrame, -800},
        {14, "RewardsTrainChiffresLCEBin25After", "GFX/RECOMPENSES/ct_medal_cb_or.png", -1020},
        {15, "RewardsSoloTitle", rewards::kEmptyFrame, -1120},
        {16, "RewardsSoloADV1WonIn2After", "GFX/SOLO/ct_medal.png", -1230},
        {20, "RewardsSoloADV5WonIn2Before", rewards::kEmptyFrame, -1670},
        {25, "RewardsSoloADV10WonIn2Before", rewards::kEmptyFrame, -2220},
        {26, "RewardsSoloChallengeTitle", rewards::kEmptyFrame, -2320},
        {27, "RewardsSoloCH1WonCupLvl1Before", rewards::kEmptyFrame, -2430},
        {31, "RewardsSoloCH2WonCupLvl1", "GFX/RECOMPENSES/ct_cup_bronze_big.png", -2870},
        {32, "RewardsSoloCH2WonCupLvl2", "GFX/RECOMPENSES/ct_cup_silver_big.png", -2980},
        {33, "RewardsSoloCH2WonCupLvl3", "GFX/RECOMPENSES/ct_cup_gold_big.png", -3090},
        {34, "RewardsSoloCH2WonCupLvl4Before", rewards::kEmptyFrame, -3200},
        {38, "RewardsSoloCH3WonCupLvl4Before", rewards::kEmptyFrame, -3640},
    };
    for (const Case& c : cases) {
        // Adds the line's index to the message of each check that fails below.
        SCOPED_TRACE(c.line);
        EXPECT_EQ(lines[c.line].textKey, c.key);
        EXPECT_EQ(lines[c.line].picture, c.picture);
        EXPECT_FLOAT_EQ(lines[c.line].y, c.y);
    }
    // A diamond cup holds all four lines of its challenge.
    const auto other = rewards::rewardLines(*store_, 2);
    for (size_t i = 35; i <= 38; ++i) EXPECT_TRUE(other[i].won) << i;
    // The picture belongs to the line's level and not to the best cup held: above, a level 3 cup
    // shows bronze, silver and gold on its three lines, and the fourth has a picture of its own.
    EXPECT_EQ(other[38].picture, "GFX/RECOMPENSES/ct_cup_cristal_big.png");
}

// ---- scrolling ----

TEST(Scrolling, ArrowStepsStopAtTheLimits) {
    // In the order used here: where the first line rests at the top of the list, where the last
    // line rests at the end, and the length of one arrow step.
    const scrolling::Limits limits{500, 80, 210};
    struct Case {
        bool towardsEnd;
        float y;  // the last line's (towards the end) or the first line's (towards the top)
        float dy;
        bool atLimit;
    };
    // A step is 210 unless less is left: from -10 the end at 80 is only 90 away, so the step is 90
    // and the limit is reported. From -130 the full step ends at 80 exactly, which must count as
    // reached too. Towards the top the moves are negative and stop at 500.
    const Case cases[] = {
        {true, -640, 210, false},   {true, -220, 210, false},  {true, -10, 90, true},
        {true, -130, 210, true},  // lands exactly on the limit
        {true, 80, 0, true},      // already there
        {false, 1220, -210, false}, {false, 800, -210, false}, {false, 590, -90, true},
        {false, 710, -210, true},   {false, 500, 0, true},
    };
    for (const Case& c : cases) {
        const scrolling::Step s =
            c.towardsEnd ? scrolling::stepTowardsEnd(limits, c.y) : scrolling::stepTowardsTop(limits, c.y);
        EXPECT_FLOAT_EQ(s.dy, c.dy) << c.towardsEnd << " " << c.y;
        EXPECT_EQ(s.atLimit, c.atLimit) << c.towardsEnd << " " << c.y;
    }
}

TEST(Scrolling, DragsAreCutAtBothEnds) {
    const scrolling::Limits limits{500, 80, 210};
    struct Case {
        float firstY, lastY, dy;
        float moved;
        bool atTop, atEnd;
    };
    // The first and last lines stay 1140 apart in every case, as in one list of fixed length. Its
    // first line can travel from 500 to 1220, so a huge drag is cut to what is left: 80 - (-440) =
    // 520 towards the end, 500 - 1220 = -720 towards the top.
    const Case cases[] = {
        {500, -640, 100, 100, false, false},   // down the list
        {500, -640, -50, 0, true, false},      // already at the top
        {600, -540, -300, -100, true, false},  // back to the top, no further
        {1180, 40, 100, 40, false, true},      // to the end, no further
        {1220, 80, 0, 0, false, true},         // resting at the end
        {700, -440, 5000, 520, false, true},  {1220, 80, -5000, -720, true, false},
    };
    for (const Case& c : cases) {
        // The flags describe the place after the cut move, so a drag that moves nothing still
        // reports the end it rests on.
        const scrolling::Drag d = scrolling::drag(limits, c.firstY, c.lastY, c.dy);
        EXPECT_FLOAT_EQ(d.dy, c.moved) << c.firstY << " " << c.dy;
        EXPECT_EQ(d.atTop, c.atTop) << c.firstY << " " << c.dy;
        EXPECT_EQ(d.atEnd, c.atEnd) << c.firstY << " " << c.dy;
    }
}
