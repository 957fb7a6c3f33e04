/*
 * Pins the stored spelling of the profile keys by using each key both as a literal string and
 * through Profile. Three tables pair key constants with their literals, and writeOldProfile stores
 * those literals directly in a UserDefault on a scratch directory. One test reads such a store
 * through Profile; the next writes the same values through Profile and compares the two stores key
 * by key. The last test fills several slots by hand to show that slot keys are kept apart while
 * device keys are common to all slots. Stores are flushed before another UserDefault is opened on
 * the same directory, since the tests hand data over through the files.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "../store/ScratchDir.h"
#include "core/Profile.h"
#include "core/ProfileKeys.h"
#include "engine/UserDefault.h"

using engine::UserDefault;
using profile::Profile;
namespace keys = profile::keys;

namespace {

// Every key of the game as profiles already on players' devices spell it,
// for slot 2 (device keys have no slot), with a value of its own.
struct IntRow {
    // The constant under test; Profile turns it, with the numbers and its slot, into the stored
    // spelling.
    profile::IntKey key;
    // Fills the places in the key's pattern, in order: {3} gives "medal_LVL3_p2" and {2, 1} gives
    // "medal_ch2_LVL1_p2". Empty for a key that has no such place.
    std::initializer_list<int> numbers;
    // Typed out by hand rather than built from the key, so a changed pattern cannot change both
    // sides at once. Odd spellings such as "userRoundLenght" must stay: they are the names under
    // which values are stored.
    const char* stored;
    // Differs from row to row, so two keys that swapped their spellings would read each other's
    // number and fail.
    int value;
};
// Needs neither numbers nor a value: these keys have no places to fill, and the tests store true
// for all the rows.
struct BoolRow {
    profile::BoolKey key;
    const char* stored;
};
struct TextRow {
    profile::TextKey key;
    std::initializer_list<int> numbers;
    // Also makes the row's text, "texte de " followed by this spelling, so no two rows hold the
    // same text.
    const char* stored;
};

// The value of the currentPlayer row must stay 2. It is stored like the others and is what makes
// Profile(store) choose slot 2, matching the "_p2" endings below; with 3, the slot keys would be
// looked up under "_p3".
const IntRow kIntRows[] = {
    {keys::currentPlayer, {}, "currentPlayer", 2},
    {keys::tips1length, {}, "tips1length", 12},
    {keys::tips2length, {}, "tips2length", 13},
    {keys::userRoundLength, {}, "userRoundLenght_p2", 14},
    {keys::userAvatar, {}, "userAvatar_p2", 15},
    {keys::unlockedLevel, {}, "unlockedLevel_p2", 16},
    {keys::letterPlayCount, {}, "lettre_quick_play_count_p2", 17},
    {keys::letterLongest8Count, {}, "lettre_quick_mlpl8_count_p2", 18},
    {keys::letterLongest9Count, {}, "lettre_quick_mlpl9_count_p2", 19},
    {keys::letterLongest10Count, {}, "lettre_quick_mlpl10_count_p2", 20},
    {keys::numberPlayCount, {}, "chiffre_quick_play_count_p2", 21},
    {keys::numberExactCount, {}, "chiffre_quick_lceb_count_p2", 22},
    {keys::numberClosestCount, {}, "chiffre_quick_lppp_count_p2", 23},
    {keys::soloPlayCount, {}, "solo_play_count_p2", 24},
    {keys::soloWinIn2Count, {}, "solo_win_in_2_rounds_count_p2", 25},
    {keys::soloWinIn3Count, {}, "solo_win_in_3_rounds_count_p2", 26},
    {keys::soloLossCount, {}, "solo_loose_count_p2", 27},
    {keys::soloTotalPoints, {}, "solo_total_points_won_p2", 28},
    {keys::challengePlayCount, {}, "solo_ch_play_count_p2", 29},
    {keys::challengeWinCount, {}, "solo_ch_win_count_p2", 30},
    {keys::duoPlayCount, {}, "duo_play_count_p2", 31},
    {keys::duoWinCount, {}, "duo_win_count_p2", 32},
    {keys::levelMedal, {3}, "medal_LVL3_p2", 33},
    {keys::adversaryMedal, {3}, "medal_ADV3_p2", 34},
    {keys::challengeCup, {3}, "cup_ch3_p2", 35},
    {keys::challengeMedal, {2, 1}, "medal_ch2_LVL1_p2", 36},
    {keys::soloRound, {}, "currentSoloRound_p2", 37},
    {keys::soloGame, {}, "currentSoloGame_p2", 38},
    {keys::soloMyScore, {}, "currentSoloMyScore_p2", 39},
    {keys::soloMyRoundWon, {}, "currentSoloMyRoundWon_p2", 40},
    {keys::soloP2Score, {}, "currentSoloP2Score_p2", 41},
    {keys::soloP2RoundWon, {}, "currentSoloP2RoundWon_p2", 42},
    {keys::adversary, {}, "currentAdversaire_p2", 43},
    {keys::soloLevel, {}, "currentSoloLevel_p2", 44},
    {keys::soloChallengePos, {}, "currentSoloChallengePos_p2", 45},
    {keys::soloChallenge, {}, "currentSoloChallenge_p2", 46},
    {keys::duoRoundLength, {}, "currentDuoRoundLength_p2", 47},
    {keys::duoRound, {}, "currentDuoRound_p2", 48},
    {keys::duoGame, {}, "currentDuoGame_p2", 49},
    {keys::duoMyScore, {}, "currentDuoMyScore_p2", 50},
    {keys::duoMyRoundWon, {}, "currentDuoMyRoundWon_p2", 51},
    {keys::duoP2Score, {}, "currentDuoP2Score_p2", 52},
    {keys::duoP2RoundWon, {}, "currentDuoP2RoundWon_p2", 53},
    {keys::guestAvatar, {}, "guestAvatar_p2", 54},
    {keys::dailyStarted, {}, "dailyStarted_p2", 55},
};
// The first three spellings have no "_p2" because they belong to the device. The prefix is
// "chiffres_quick" here but "chiffre_quick" in the integer table; both are stored names, so they
// must not be made alike.
const BoolRow kBoolRows[] = {
    {keys::soundOn, "SoundOn"},
    {keys::initSettingsDone, "initSettingsDone"},
    {keys::resetGamePreference, "resetGamePreference"},
    {keys::firstBootSeen, "firstBootSeen_p2"},
    {keys::firstWelcomeSeen, "firstWelcomeSeen_p2"},
    {keys::firstPlayChiffreSeen, "firstPlayChiffreSeen_p2"},
    {keys::firstPlayLetterSeen, "firstPlayLetterSeen_p2"},
    {keys::firstPlayDuoSeen, "firstPlayDuoSeen_p2"},
    {keys::profileCreated, "profileCreated_p2"},
    {keys::userDefaultName, "userDefaultName_p2"},
    {keys::profileUsed, "profileUsed_p2"},
    {keys::letters8Under60, "lettre_quick_got_8_under60_p2"},
    {keys::letters8Under30, "lettre_quick_got_8_under30_p2"},
    {keys::letters8Under15, "lettre_quick_got_8_under15_p2"},
    {keys::letters9Under60, "lettre_quick_got_9_under60_p2"},
    {keys::letters9Under30, "lettre_quick_got_9_under30_p2"},
    {keys::letters9Under15, "lettre_quick_got_9_under15_p2"},
    {keys::letters10Under60, "lettre_quick_got_10_under60_p2"},
    {keys::letters10Under30, "lettre_quick_got_10_under30_p2"},
    {keys::letters10Under15, "lettre_quick_got_10_under15_p2"},
    {keys::exactUnder90, "chiffres_quick_lceb_under90_p2"},
    {keys::exactUnder45, "chiffres_quick_lceb_under45_p2"},
    {keys::exactUnder25, "chiffres_quick_lceb_under25_p2"},
    {keys::soloNewGame, "currentSoloNewGame_p2"},
    {keys::duoNewGame, "currentDuoNewGame_p2"},
    {keys::duoGameConnected, "currentDuoGameConnected_p2"},
    {keys::startsInDuoConnect, "startsInDuoConnect_p2"},
    {keys::dailyFirst, "daily_first_p2"},
    {keys::dailyStreak7, "daily_streak7_p2"},
    {keys::dailyStreak30, "daily_streak30_p2"},
};
// A number goes before the slot: 10957 in slot 2 gives "dailyResult_10957_p2".
const TextRow kTextRows[] = {
    {keys::tips1word, {}, "tips1word"},
    {keys::tips2word, {}, "tips2word"},
    {keys::userName, {}, "userName_p2"},
    {keys::achievements, {}, "achievements_p2"},
    {keys::numbersDifficulty, {}, "difficulty_numbers_p2"},
    {keys::lettersDifficulty, {}, "difficulty_letters_p2"},
    {keys::guestName, {}, "guestName_p2"},
    {keys::dailyDays, {}, "dailyDays_p2"},
    {keys::dailyResult, {10957}, "dailyResult_10957_p2"},
    {keys::dailyPending, {}, "dailyPending_p2"},
    {keys::finishedDuoMatch, {}, "finishedDuoMatch_p2"},
    {keys::duoGameInFlight, {}, "currentDuoGameInFlight_p2"},
};

// A store file as the game wrote it before the keys had one header: the
// stored spellings above, written directly.
void writeOldProfile(const std::string& dir) {
    UserDefault old(dir);
    // Stores currentPlayer = 2 along with the rest, so the file itself says which slot is current.
    for (const IntRow& row : kIntRows) old.setIntegerForKey(row.stored, row.value);
    for (const BoolRow& row : kBoolRows) old.setBoolForKey(row.stored, true);
    for (const TextRow& row : kTextRows)
        old.setStringForKey(row.stored, std::string("texte de ") + row.stored);
    // Without this the stores opened later on the same directory could miss the values set here.
    old.flush();
}

}  // namespace

TEST(Profile, AProfileWrittenBeforeReadsTheSameThroughItsKeys) {
    ScratchDir dir;
    writeOldProfile(dir.path());
    UserDefault store(dir.path());
    // No slot is given, so it comes from the stored currentPlayer.
    const Profile profile(store);
    EXPECT_EQ(profile.slot(), 2);
    // The stored spelling is added to the message because the values alone would not tell which
    // row failed.
    for (const IntRow& row : kIntRows) EXPECT_EQ(profile.get(row.key, row.numbers), row.value) << row.stored;
    for (const BoolRow& row : kBoolRows) EXPECT_TRUE(profile.get(row.key)) << row.stored;
    for (const TextRow& row : kTextRows)
        EXPECT_EQ(profile.get(row.key, row.numbers), std::string("texte de ") + row.stored) << row.stored;
}

TEST(Profile, WritingThroughTheKeysGivesTheFileTheGameAlwaysWrote) {
    ScratchDir before, after;
    writeOldProfile(before.path());
    {
        // The inner block ends this store's life before the directory is opened again for the
        // comparison.
        UserDefault store(after.path());
        // The slot has to be given: this directory is still empty, so there is no currentPlayer to
        // take it from.
        const Profile profile(store, 2);
        // Written once here and skipped in the loop below by its pattern. It still has to be in
        // the file, or the key lists would differ.
        profile.set(keys::currentPlayer, 2);
        for (const IntRow& row : kIntRows)
            if (row.key.pattern != keys::currentPlayer.pattern) profile.set(row.key, row.value, row.numbers);
        for (const BoolRow& row : kBoolRows) profile.set(row.key, true);
        for (const TextRow& row : kTextRows)
            profile.set(row.key, std::string("texte de ") + row.stored, row.numbers);
        store.flush();
    }
    UserDefault old(before.path()), now(after.path());
    // Stops the test on a difference. The loop below walks the old keys alone, so an extra key in
    // the new file would be noticed here and nowhere else.
    ASSERT_EQ(now.keys(), old.keys());
    // Numbers and booleans are also compared as strings, which lets one loop cover the three
    // tables.
    for (const std::string& key : old.keys())
        EXPECT_EQ(now.getStringForKey(key), old.getStringForKey(key)) << key;
}

TEST(Profile, EachProfileReadsItsOwnSlotAndTheDeviceKeysAreShared) {
    ScratchDir dir;
    UserDefault store(dir.path());
    // Set by literal name, since the test needs values in two slots before a Profile exists.
    store.setIntegerForKey("currentPlayer", 3);
    store.setStringForKey("userName_p1", "Ana");
    store.setStringForKey("userName_p3", "Léo");
    store.setIntegerForKey("medal_ch2_LVL1_p3", 2);
    store.setBoolForKey("SoundOn", true);

    // The first Profile takes slot 3 from currentPlayer; the second is held to slot 1 whatever
    // currentPlayer says.
    const Profile current(store), first(store, 1);
    EXPECT_EQ(current.slot(), 3);
    EXPECT_EQ(current.get(keys::userName), "Léo");
    EXPECT_EQ(first.get(keys::userName), "Ana");
    EXPECT_EQ(current.get(keys::challengeMedal, {2, 1}), 2);
    // The medal was stored for slot 3 alone, so slot 1 gets 0 for a key that is missing.
    EXPECT_EQ(first.get(keys::challengeMedal, {2, 1}), 0);
    EXPECT_TRUE(current.get(keys::soundOn));
    EXPECT_TRUE(first.get(keys::soundOn));
    // has() tells a missing key from a stored 0, which get() alone cannot do.
    EXPECT_FALSE(first.has(keys::userAvatar));

    // The profile reads the store at each call: a slot chosen later is seen by a new Profile.
    store.setIntegerForKey("currentPlayer", 1);
    EXPECT_EQ(Profile(store).get(keys::userName), "Ana");
}
