// The achievement identifiers and the stored award behind each.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/Achievements.h"
#include "engine/UserDefault.h"

namespace fs = std::filesystem;

TEST(AchievementsTest, EveryIdentifierOnce) {
    // insert() reports false for an identifier already in the set, which is how a duplicate shows
    // up.
    std::set<std::string> seen;
    for (const achievements::Achievement& a : achievements::all()) {
        EXPECT_TRUE(seen.insert(a.id).second) << a.id;
        // A search for the prefix at position 0 only: the result is 0 exactly when the identifier
        // starts with it.
        EXPECT_EQ(std::string(a.id).rfind("ZORM_CLA_", 0), 0u) << a.id;
    }
    // The first argument is the number of letters, the second the time limit counted from 0 with
    // the shortest first: 1 is 30 seconds, 2 is 60.
    EXPECT_EQ(achievements::lettersSpeed(9, 1)->id, std::string("ZORM_CLA_MOT_9_LETTRES_EN_30"));
    // The key still holds %i, the place where the player's number goes.
    EXPECT_EQ(achievements::lettersSpeed(10, 2)->key, std::string("lettre_quick_got_10_under60_p%i"));
    EXPECT_EQ(achievements::numbersSpeed(0)->id, std::string("ZORM_CLA_CHIFFRES_LCEB_EN_25"));
    // No award for seven letters and no fourth limit for numbers: the answer is null, so a caller
    // must check it before reading a field.
    EXPECT_EQ(achievements::lettersSpeed(7, 0), nullptr);
    EXPECT_EQ(achievements::numbersSpeed(3), nullptr);
}

TEST(AchievementsTest, TwoSetWinsAndCups) {
    EXPECT_EQ(achievements::twoSetWinId(3), "ZORM_CLA_GAGNE_EN_2M_ADV3");
    EXPECT_EQ(achievements::twoSetWinKey(3, 2), "medal_ADV2_p2");  // stored under the adversary's number - 1
    // An adversary without an award gives an empty string and no error.
    EXPECT_EQ(achievements::twoSetWinId(11), "");
    // The level comes first (1 to 3), then the cup from 1 for bronze to 4 for diamond.
    EXPECT_EQ(achievements::cupId(1, 4), "ZORM_CLA_DEBUTANT_COUPE_DIAMANT");
    EXPECT_EQ(achievements::cupId(3, 2), "ZORM_CLA_EXPERTS_COUPE_ARGENT");
    EXPECT_EQ(achievements::cupId(4, 1), "");
    // Both ends of the range are included. Below, 3 to 9 is cut off at the last cup and leaves
    // gold and diamond.
    EXPECT_EQ(achievements::cupIds(2, 1, 3),
              (std::vector<std::string>{"ZORM_CLA_CONFIRMES_COUPE_BRONZE", "ZORM_CLA_CONFIRMES_COUPE_ARGENT",
                                        "ZORM_CLA_CONFIRMES_COUPE_OR"}));
    EXPECT_EQ(achievements::cupIds(1, 3, 9),
              (std::vector<std::string>{"ZORM_CLA_DEBUTANT_COUPE_OR", "ZORM_CLA_DEBUTANT_COUPE_DIAMANT"}));
    EXPECT_EQ(achievements::fillKey("cup_ch%i_p%i", {2, 1}), "cup_ch2_p1");
}

TEST(AchievementsTest, StoredAwardBehindEachIdentifier) {
    std::string pattern = (fs::temp_directory_path() / "zorm-ach-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern holds the real directory name from
    // here on.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    {
        // The inner block ends the store's life before its directory is deleted.
        engine::UserDefault store(pattern);
        // The stored number is the highest cup won: 3 stands for bronze, silver and gold, but not
        // for diamond, and only at level 2.
        store.setIntegerForKey("cup_ch2_p1", 3);
        store.setIntegerForKey("medal_ADV4_p1", 2);
        store.setIntegerForKey("medal_ADV5_p1", 1);
        // Each time limit is looked up under its own flag, so this one does not bring the
        // 25-second award with it.
        store.setBoolForKey("chiffres_quick_lceb_under45_p1", true);
        store.setBoolForKey("lettre_quick_got_9_under60_p2", true);

        struct Case {
            int slot;
            const char* id;
            bool held;
        };
        // The last rows show that an unfilled pattern or an unknown identifier simply counts as
        // not held. The nine-letter word appears for both slots, since an award belongs to one
        // player.
        const Case cases[] = {
            {1, "ZORM_CLA_CONFIRMES_COUPE_BRONZE", true},
            {1, "ZORM_CLA_CONFIRMES_COUPE_ARGENT", true},
            {1, "ZORM_CLA_CONFIRMES_COUPE_OR", true},
            {1, "ZORM_CLA_CONFIRMES_COUPE_DIAMANT", false},
            {1, "ZORM_CLA_DEBUTANT_COUPE_BRONZE", false},
            {1, "ZORM_CLA_GAGNE_EN_2M_ADV5", true},   // medal_ADV4 holds 2
            {1, "ZORM_CLA_GAGNE_EN_2M_ADV6", false},  // medal_ADV5 holds 1: won in three sets
            {1, "ZORM_CLA_CHIFFRES_LCEB_EN_45", true},
            {1, "ZORM_CLA_CHIFFRES_LCEB_EN_25", false},
            {2, "ZORM_CLA_MOT_9_LETTRES_EN_60", true},
            {1, "ZORM_CLA_MOT_9_LETTRES_EN_60", false},
            {1, "ZORM_CLA_GAGNE_EN_2M_ADV%i", false},
            {1, "UNKNOWN", false},
        };
        for (const Case& c : cases)
            EXPECT_EQ(achievements::isHeld(store, c.slot, c.id), c.held) << c.id << " slot " << c.slot;
    }
    std::error_code ec;
    // With an error code the removal does not throw, so a failed clean-up cannot fail the test.
    fs::remove_all(pattern, ec);
}
