/*
 * Runs a ProfileStore against a real UserDefault in a scratch directory and checks which keys it
 * writes, in what order and with what values. A table of expected profile defaults drives the
 * initialisation tests, and a helper fills a slot with values that differ from that table, so a
 * reset that skips a key is noticed. Snapshots taken before an operation show what it must leave
 * alone, and reopening the directory as a second store shows what reached the disk. The last tests
 * plant unusable values, run the range pass, then read back the store, the log and the returned
 * count.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../store/ScratchDir.h"
#include "core/ProfileStore.h"
#include "engine/UserDefault.h"
#include "match/CampaignRules.h"

using engine::UserDefault;

namespace {

// The keys a profile holds after its initialisation, in the order written,
// with the value each reads as text ("true"/"false" for flags).
std::vector<std::pair<std::string, std::string>> profileDefaults(int slot, const std::string& player,
                                                                 const std::string& guest) {
    // The order of the rows matters: tests compare it with store.keys() as a vector, so a default
    // moved here must also move in the initialisation. Names stay bare until the slot suffix is
    // added at the end.
    std::vector<std::pair<std::string, std::string>> rows = {
        {"firstBootSeen", "false"},        {"firstWelcomeSeen", "false"},
        {"firstPlayChiffreSeen", "false"}, {"firstPlayLetterSeen", "false"},
        {"firstPlayDuoSeen", "false"},     {"userRoundLenght", "12"},
        {"profileCreated", "false"},       {"userName", player},
        {"userDefaultName", "true"},       {"userAvatar", "0"},
        {"profileUsed", "false"},          {"unlockedLevel", "0"},
    };
    for (const char* counter :
         {"lettre_quick_play_count", "lettre_quick_mlpl8_count", "lettre_quick_mlpl9_count",
          "lettre_quick_mlpl10_count", "chiffre_quick_play_count", "chiffre_quick_lceb_count",
          "chiffre_quick_lppp_count", "solo_play_count", "solo_win_in_2_rounds_count",
          "solo_win_in_3_rounds_count", "solo_loose_count", "solo_total_points_won", "solo_ch_play_count",
          "solo_ch_win_count", "duo_play_count", "duo_win_count"})
        rows.push_back({counter, "0"});
    for (const char* reward :
         {"lettre_quick_got_8_under60", "lettre_quick_got_8_under30", "lettre_quick_got_8_under15",
          "lettre_quick_got_9_under60", "lettre_quick_got_9_under30", "lettre_quick_got_9_under15",
          "lettre_quick_got_10_under60", "lettre_quick_got_10_under30", "lettre_quick_got_10_under15",
          "chiffres_quick_lceb_under90", "chiffres_quick_lceb_under45", "chiffres_quick_lceb_under25"})
        rows.push_back({reward, "false"});
    // Both bounds are inclusive: levels 0 to 12 give 13 medals, and adversaries 0 to 9 give 10.
    for (int level = 0; level <= 12; ++level) rows.push_back({"medal_LVL" + std::to_string(level), "0"});
    for (int adversary = 0; adversary <= 9; ++adversary)
        rows.push_back({"medal_ADV" + std::to_string(adversary), "0"});
    // Challenges are numbered from 1, unlike levels, adversaries and challenge positions, which
    // start at 0.
    for (int challenge = 1; challenge <= 3; ++challenge)
        rows.push_back({"cup_ch" + std::to_string(challenge), "0"});
    // the achievements and the adaptive difficulty kept on the device: a reset forgets them
    for (const char* key : {"achievements", "difficulty_numbers", "difficulty_letters"})
        rows.push_back({key, ""});
    // the last connected match ended here
    rows.push_back({"finishedDuoMatch", ""});
    // the solo match and campaign
    for (const char* key : {"currentSoloRound", "currentSoloGame", "currentSoloMyScore",
                            "currentSoloMyRoundWon", "currentSoloP2Score", "currentSoloP2RoundWon"})
        rows.push_back({key, "0"});
    // The default is -1, not 0, because 0 is itself a number in use: medal_ADV0 exists, and so
    // does level 0 for currentSoloLevel below.
    rows.push_back({"currentAdversaire", "-1"});
    rows.push_back({"currentSoloNewGame", "true"});
    rows.push_back({"currentSoloLevel", "-1"});
    rows.push_back({"currentSoloChallengePos", "0"});
    rows.push_back({"currentSoloChallenge", "0"});
    // Three challenges with four positions make 12 medals, named from medal_ch1_LVL0 to
    // medal_ch3_LVL3, with the position changing fastest.
    for (int challenge = 1; challenge <= 3; ++challenge)
        for (int position = 0; position <= 3; ++position)
            rows.push_back({"medal_ch" + std::to_string(challenge) + "_LVL" + std::to_string(position), "0"});
    // the duo match
    rows.push_back({"currentDuoRoundLength", "12"});
    for (const char* key : {"currentDuoRound", "currentDuoGame", "currentDuoMyScore", "currentDuoMyRoundWon",
                            "currentDuoP2Score", "currentDuoP2RoundWon"})
        rows.push_back({key, "0"});
    rows.push_back({"currentDuoNewGame", "true"});
    rows.push_back({"currentDuoGameConnected", "false"});
    rows.push_back({"guestName", guest});
    rows.push_back({"guestAvatar", "0"});
    rows.push_back({"currentDuoGameInFlight", ""});

    // The suffix goes on last, in one place, so that no row can miss it: for slot 2, "userName"
    // becomes "userName_p2".
    for (auto& row : rows) row.first += "_p" + std::to_string(slot);
    return rows;
}

// Drops the values and keeps the order, for comparison with store.keys(). A caller interested only
// in keys can therefore pass any player and guest names to profileDefaults.
std::vector<std::string> keysOf(const std::vector<std::pair<std::string, std::string>>& rows) {
    std::vector<std::string> keys;
    for (const auto& row : rows) keys.push_back(row.first);
    return keys;
}

// Gives each test its own directory, store and ProfileStore, so no test sees keys left by another.
// Texts come from a small table instead of the game's translations, and the text keys requested
// are recorded in asked_.
class ProfileStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        store_ = std::make_unique<UserDefault>(dir_.path());
        // The callback looks in texts_ at the moment it is called, so a test may change a text
        // after this point and see the new one used. An unknown key comes back as its own name,
        // which makes an unexpected request visible in the stored value.
        profiles_ = std::make_unique<ProfileStore>(*store_, [this](const std::string& key) {
            asked_.push_back(key);
            auto it = texts_.find(key);
            return it == texts_.end() ? key : it->second;
        });
    }

    // Every key and its value as text (a type change shows too).
    static std::map<std::string, std::string> snapshot(const UserDefault& store) {
        // A map sorts by key, so two snapshots compare equal whatever order the keys were written
        // in. Tests about the order use keys() directly.
        std::map<std::string, std::string> all;
        for (const auto& key : store.keys()) all[key] = store.getStringForKey(key);
        return all;
    }
    std::map<std::string, std::string> snapshot() const { return snapshot(*store_); }
    // The disk holds what the store holds: the operation flushed.
    void expectFlushed() const { EXPECT_EQ(snapshot(UserDefault(dir_.path())), snapshot()); }

    // A slot in use, every value different from its default.
    void playSlot(int slot) {
        // The default's text decides how a key is filled. A flag is inverted, so "true" is stored
        // as false; a name becomes "Nom " and its key; the rest gets 7, which is no key's default,
        // even where the default is an empty text. The names passed are empty because only the
        // keys and the flag values are used. Any new default of 7 would break the promise that
        // every value differs.
        for (const auto& [key, value] : profileDefaults(slot, "", "")) {
            if (value == "true" || value == "false")
                store_->setBoolForKey(key, value == "false");
            else if (key.rfind("userName", 0) == 0 || key.rfind("guestName", 0) == 0)
                store_->setStringForKey(key, "Nom " + key);
            else
                store_->setIntegerForKey(key, 7);
        }
    }

    // Members are destroyed in reverse order, so this order matters: profiles_ goes first, while
    // the store, texts and list it was built on still exist, and the directory goes last, after
    // the store has been closed.
    ScratchDir dir_;
    std::unique_ptr<UserDefault> store_;
    std::map<std::string, std::string> texts_ = {{"playerName", "Joueur"}, {"guestName", "Invité"}};
    std::vector<std::string> asked_;
    std::unique_ptr<ProfileStore> profiles_;
};

}  // namespace

// First boot writes 13 keys instead of a whole profile. The nine with a slot suffix are exactly
// the profile defaults that differ from 0, false and empty text; the others can stay absent
// because an absent key already reads as its default.
TEST_F(ProfileStoreTest, FirstBootWritesOnlyItsKeysInOrder) {
    profiles_->firstBootInitUsersData();
    EXPECT_EQ(store_->keys(), (std::vector<std::string>{
                                  "currentPlayer",
                                  "SoundOn",
                                  "tips1word",
                                  "tips2word",
                                  "userRoundLenght_p1",
                                  "userName_p1",
                                  "userDefaultName_p1",
                                  "currentAdversaire_p1",
                                  "currentSoloNewGame_p1",
                                  "currentSoloLevel_p1",
                                  "currentDuoRoundLength_p1",
                                  "currentDuoNewGame_p1",
                                  "guestName_p1",
                              }));
    // The vector above fixes the order and this map fixes the values. Reading them as text also
    // catches a change of type, since a flag reads "true" where a number would read "1".
    EXPECT_EQ(snapshot(), (std::map<std::string, std::string>{
                              {"currentPlayer", "1"},
                              {"SoundOn", "true"},
                              {"tips1word", ""},
                              {"tips2word", ""},
                              {"userRoundLenght_p1", "12"},
                              {"userName_p1", "Joueur"},
                              {"userDefaultName_p1", "true"},
                              {"currentAdversaire_p1", "-1"},
                              {"currentSoloNewGame_p1", "true"},
                              {"currentSoloLevel_p1", "-1"},
                              {"currentDuoRoundLength_p1", "12"},
                              {"currentDuoNewGame_p1", "true"},
                              {"guestName_p1", "Invité"},
                          }));
    // Types as the game reads them; the keys never written read as their defaults.
    EXPECT_EQ(store_->getIntegerForKey("currentSoloLevel_p1"), -1);
    EXPECT_TRUE(store_->getBoolForKey("SoundOn"));
    // These two keys are missing from the list above, so the 0 and the false come from the store's
    // own defaults, not from a written value.
    EXPECT_EQ(store_->getIntegerForKey("userAvatar_p1"), 0);
    EXPECT_FALSE(store_->getBoolForKey("firstBootSeen_p1"));
    // Each text is requested once, the player's before the guest's, in the order in which the
    // names are written.
    EXPECT_EQ(asked_, (std::vector<std::string>{"playerName", "guestName"}));
    expectFlushed();
}

TEST_F(ProfileStoreTest, AProfileGetsEveryDefaultInOrder) {
    auto expected = profileDefaults(2, "Joueur", "Invité");
    profiles_->initUserProfile(2);
    // The comparison is exact on a store that began empty, so it also shows that initialising a
    // profile does not write global keys such as currentPlayer or SoundOn.
    EXPECT_EQ(store_->keys(), keysOf(expected));
    for (const auto& [key, value] : expected) EXPECT_EQ(store_->getStringForKey(key), value) << key;
    expectFlushed();
}

// Slot 3 starts with no value at its default, so matching the defaults afterwards requires that
// every key was rewritten. Slot 1 is filled too, because an empty slot could not show an unwanted
// write to a value.
TEST_F(ProfileStoreTest, AProfileInUseIsResetWithoutTouchingTheOthers) {
    playSlot(1);
    playSlot(3);
    auto before = snapshot();
    profiles_->initUserProfile(3);
    for (const auto& [key, value] : profileDefaults(3, "Joueur", "Invité"))
        EXPECT_EQ(store_->getStringForKey(key), value) << key;
    for (const auto& [key, value] : before) {
        // The snapshot also holds slot 3, which has just changed on purpose, so only slot 1 is
        // compared with it.
        if (!key.ends_with("_p1")) continue;
        EXPECT_EQ(store_->getStringForKey(key), value) << key;
    }
}

TEST_F(ProfileStoreTest, ReinitialisingGoesBackToSlotOneAndKeepsSlotsTwoAndThree) {
    playSlot(1);
    playSlot(2);
    playSlot(3);
    // The current player is 3 and the global settings are moved off their defaults, so that going
    // back to slot 1, sound on and empty tips is a visible change.
    store_->setIntegerForKey("currentPlayer", 3);
    store_->setBoolForKey("SoundOn", false);
    store_->setStringForKey("tips1word", "ANAGRAMME");
    store_->setIntegerForKey("tips1length", 9);
    // This key is not among the profile defaults. It is set for slot 2 to show that the slots left
    // alone keep their other keys as well.
    store_->setIntegerForKey("voyaCountMode1_p2", 5);
    // Collected after the last write and before the call, so it holds exactly what slots 2 and 3
    // must still contain afterwards.
    std::map<std::string, std::string> others;
    for (const auto& [key, value] : snapshot())
        if (key.ends_with("_p2") || key.ends_with("_p3")) others[key] = value;

    profiles_->initUsersData();

    EXPECT_EQ(store_->getIntegerForKey("currentPlayer"), 1);
    for (const auto& [key, value] : profileDefaults(1, "Joueur", "Invité"))
        EXPECT_EQ(store_->getStringForKey(key), value) << key;
    EXPECT_TRUE(store_->getBoolForKey("SoundOn"));
    EXPECT_EQ(store_->getStringForKey("tips1word"), "");
    EXPECT_EQ(store_->getIntegerForKey("tips1length"), 0);
    EXPECT_EQ(store_->getStringForKey("tips2word"), "");
    EXPECT_EQ(store_->getIntegerForKey("tips2length"), 0);
    for (const auto& [key, value] : others) EXPECT_EQ(store_->getStringForKey(key), value) << key;
    expectFlushed();
}

// Unlike first boot, this writes the complete profile of slot 1, zeros and empty texts included,
// and the two tip lengths. The current player comes first, and the sound and tips follow the
// profile.
TEST_F(ProfileStoreTest, ReinitialisingAnEmptyStoreWritesInOrder) {
    profiles_->initUsersData();
    std::vector<std::string> expected = {"currentPlayer"};
    for (const auto& key : keysOf(profileDefaults(1, "", ""))) expected.push_back(key);
    for (const char* key : {"SoundOn", "tips1word", "tips1length", "tips2word", "tips2length"})
        expected.push_back(key);
    EXPECT_EQ(store_->keys(), expected);
}

TEST_F(ProfileStoreTest, ResettingTheSoloMatchKeepsTheCampaignUnlessFull) {
    // A sample of the campaign keys: the four that place the player in it and three of the 12
    // challenge medals. The partial reset must keep them.
    const std::string kept[] = {"currentSoloNewGame_p2",      "currentSoloLevel_p2",
                                "currentSoloChallengePos_p2", "currentSoloChallenge_p2",
                                "medal_ch1_LVL0_p2",          "medal_ch3_LVL3_p2",
                                "medal_ch2_LVL1_p2"};
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "full" : "not full");
        // The slots are filled again on each pass, because the partial reset has already zeroed
        // the match keys. Without this the full reset would start from values that were partly
        // right already. The snapshot below is retaken for the same reason.
        playSlot(2);
        playSlot(1);
        auto before = snapshot();
        profiles_->resetCurrentGameData(2, full);

        for (const char* key :
             {"currentSoloRound_p2", "currentSoloGame_p2", "currentSoloMyScore_p2",
              "currentSoloMyRoundWon_p2", "currentSoloP2Score_p2", "currentSoloP2RoundWon_p2"})
            EXPECT_EQ(store_->getIntegerForKey(key), 0) << key;
        // The adversary belongs to the match and not to the campaign, so it is cleared in both
        // modes, from 7 to -1.
        EXPECT_EQ(store_->getIntegerForKey("currentAdversaire_p2"), -1);
        if (!full) {
            for (const auto& key : kept) EXPECT_EQ(store_->getStringForKey(key), before[key]) << key;
        } else {
            // playSlot stored false here, so true proves that the flag was rewritten; in the
            // partial reset it has to stay false.
            EXPECT_TRUE(store_->getBoolForKey("currentSoloNewGame_p2"));
            EXPECT_EQ(store_->getIntegerForKey("currentSoloLevel_p2"), -1);
            EXPECT_EQ(store_->getIntegerForKey("currentSoloChallengePos_p2"), 0);
            EXPECT_EQ(store_->getIntegerForKey("currentSoloChallenge_p2"), 0);
            for (int c = 1; c <= 3; ++c)
                for (int p = 0; p <= 3; ++p)
                    EXPECT_EQ(store_->getIntegerForKey("medal_ch" + std::to_string(c) + "_LVL" +
                                                       std::to_string(p) + "_p2"),
                              0);
        }
        // Neither touches the level medals, the unlocked level, the duo or another slot.
        for (const char* key :
             {"medal_LVL4_p2", "unlockedLevel_p2", "currentDuoGame_p2", "currentSoloGame_p1"})
            EXPECT_EQ(store_->getStringForKey(key), before[key]) << key;
        expectFlushed();
    }
}

TEST_F(ProfileStoreTest, ResettingTheDuoFollowsTheCurrentGuestText) {
    playSlot(1);
    auto before = snapshot();
    // Changed after the ProfileStore was built, and the reset must still store the new text: the
    // guest's name has to be requested at each reset, not remembered from construction.
    texts_["guestName"] = "Second joueur";
    profiles_->resetDuoGameData(1);
    EXPECT_EQ(store_->getStringForKey("guestName_p1"), "Second joueur");
    EXPECT_EQ(store_->getIntegerForKey("guestAvatar_p1"), 0);
    EXPECT_EQ(store_->getIntegerForKey("currentDuoRoundLength_p1"), 12);
    EXPECT_TRUE(store_->getBoolForKey("currentDuoNewGame_p1"));
    EXPECT_FALSE(store_->getBoolForKey("currentDuoGameConnected_p1"));
    EXPECT_EQ(store_->getIntegerForKey("currentDuoP2RoundWon_p1"), 0);
    // The solo match and the player's name share the slot with the duo keys, so they show that the
    // reset stops at the duo's own data.
    EXPECT_EQ(store_->getStringForKey("currentSoloGame_p1"), before["currentSoloGame_p1"]);
    EXPECT_EQ(store_->getStringForKey("userName_p1"), before["userName_p1"]);
    expectFlushed();
}

TEST_F(ProfileStoreTest, ValuesReadFromTheStoreAreBroughtIntoRange) {
    struct Case {
        const char* key;
        int stored;
        int read;  // after the pass
    };
    // The lowest int is written as a subtraction because 2147483648 does not fit an int literal.
    // The ceiling for counters is taken from ProfileStore, so the table follows it if it changes.
    const int top = 2147483647, bottom = -2147483647 - 1, most = ProfileStore::kMaxCount;
    // Counters and bag counts are clamped to the nearest limit, whereas choices and positions
    // return to a default, since the nearest limit would be an arbitrary choice. Neighbouring
    // values pin the limits: avatar 20 is kept and 21 becomes 0, level 12 is kept and 13 becomes
    // -1, round length 4 is kept and 5 becomes 12.
    const Case cases[] = {
        // counters saturate, both ways
        {"lettre_quick_play_count_p1", top, most},
        {"solo_total_points_won_p2", top, most},
        {"currentDuoMyScore_p3", bottom, 0},
        {"chiffre_quick_play_count_p1", 41, 41},
        {"currentSoloGame_p1", most, most},
        // the others fall back to a valid value
        {"currentPlayer", 4, 1},
        {"userAvatar_p1", 21, 0},
        {"userAvatar_p2", 20, 20},
        {"guestAvatar_p3", -1, 0},
        {"userRoundLenght_p1", 5, 12},
        {"userRoundLenght_p2", 4, 4},
        {"currentDuoRoundLength_p1", 0, 12},
        {"currentSoloLevel_p1", 13, -1},
        {"currentSoloLevel_p2", 12, 12},
        {"unlockedLevel_p1", -1, 0},
        {"currentAdversaire_p1", 11, -1},
        {"currentAdversaire_p2", 0, 0},
        {"currentSoloChallengePos_p1", 4, 0},
        {"medal_LVL12_p1", 3, 0},
        {"medal_ch3_LVL3_p2", 2, 2},
        {"cup_ch2_p3", 5, 0},
        // the letter bags: never beyond a full bag
        {"voyaCountMode1_p1", top, 200},
        {"consTotalCountMode2_p3", bottom, -200},
        {"conszCountMode0_p2", -3, -3},
    };
    for (const Case& c : cases) store_->setIntegerForKey(c.key, c.stored);
    // Names are shortened to eight characters, not erased like the texts below. "Éloïse-M" has
    // eight characters but ten bytes in UTF-8, so a cut counted in bytes would give a different
    // result.
    store_->setStringForKey("userName_p1", std::string(10000, 'A'));
    store_->setStringForKey("guestName_p2", "Éloïse-Marie");  // cut between whole characters
    store_->setStringForKey("userName_p3", "Zoé");
    // Texts beyond what their use holds are forgotten; those within are kept.
    const struct {
        const char* key;
        std::string stored, read;
    } texts[] = {
        {"tips1word", std::string(100000, 'e'), ""},
        {"tips2word", "épelées+pelées", "épelées+pelées"},
        {"achievements_p2", std::string(20000, ','), ""},
        {"achievements_p1", "ZORM_CLA_LCEB=2026-12-24", "ZORM_CLA_LCEB=2026-12-24"},
        {"difficulty_letters_p3", "1:" + std::string(5000, 'W'), ""},
        {"difficulty_numbers_p1", "2:WWDL", "2:WWDL"},
        {"finishedDuoMatch_p2", "4 1 4 30 1 12 0", "4 1 4 30 1 12 0"},
        {"finishedDuoMatch_p3", std::string(200, '9'), ""},
    };
    // Stored before the pass along with the numbers and names, so one call has to deal with them
    // together. The rows that come back unchanged guard against limits set too tight for ordinary
    // contents.
    for (const auto& t : texts) store_->setStringForKey(t.key, t.stored);
    // Counted before the pass so that the check below can tell whether mending a value created a
    // key that had never been written.
    const size_t keys = store_->keys().size();

    // Only the pass itself is captured. Google Test allows one capture of stderr at a time, so it
    // must be ended by GetCapturedStderr before another begins.
    testing::internal::CaptureStderr();
    profiles_->bringStoredValuesIntoRange();
    const std::string logged = testing::internal::GetCapturedStderr();
    for (const Case& c : cases)
        EXPECT_EQ(store_->getIntegerForKey(c.key), c.read) << c.key << " " << c.stored;
    EXPECT_EQ(store_->getStringForKey("userName_p1"), "AAAAAAAA");
    EXPECT_EQ(store_->getStringForKey("guestName_p2"), "Éloïse-M");
    EXPECT_EQ(store_->getStringForKey("userName_p3"), "Zoé");
    for (const auto& t : texts) EXPECT_EQ(store_->getStringForKey(t.key), t.read) << t.key;
    // For a text that is too long the log gives its size, not its contents; for a number it gives
    // the old and the new value.
    EXPECT_NE(logged.find("tips1word held 100000 bytes"), std::string::npos) << logged;
    EXPECT_EQ(store_->keys().size(), keys);  // a key never written stays absent
    EXPECT_NE(logged.find("currentPlayer held 4, now 1"), std::string::npos) << logged;

    // Once in range, a second pass changes nothing.
    EXPECT_EQ(profiles_->bringStoredValuesIntoRange(), 0);
}

// A solo match in progress whose adversary is none (a foreign store) meets the
// adversary of its level again, or, without a level, is reset: the standings
// never show an adversary that does not exist.
TEST_F(ProfileStoreTest, ASoloMatchInProgressGetsTheAdversaryOfItsLevelBack) {
    // A plain match takes its adversary from the level, while the row with challenge 2 at position
    // 2 takes it from the challenge roster, although it has a level as well. Level 40 is out of
    // range and ends like no level at all: the match is reset and a new game is due.
    const struct Case {
        const char* name;
        int adversary, level, challenge, position;
        int adversaryAfter, levelAfter;
        bool newGameAfter;
    } cases[] = {
        {"a simple match", 99, 3, 0, 0, campaign::adversaryOf(3), 3, false},
        {"a challenge, third match", -1, 6, 2, 2, campaign::rosterAdversary(2, 2), 6, false},
        {"adversary 0", 0, 0, 0, 0, campaign::adversaryOf(0), 0, false},
        {"no level", 42, -1, 0, 0, -1, -1, true},
        {"a level out of range", 42, 40, 0, 0, -1, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // False marks a match in progress, the state in which an adversary is required. The store
        // is shared by the rows, so each one writes all six keys and inherits none from the row
        // before.
        store_->setBoolForKey("currentSoloNewGame_p2", false);
        store_->setIntegerForKey("currentAdversaire_p2", c.adversary);
        store_->setIntegerForKey("currentSoloLevel_p2", c.level);
        store_->setIntegerForKey("currentSoloChallenge_p2", c.challenge);
        store_->setIntegerForKey("currentSoloChallengePos_p2", c.position);
        // A game count of 3 tells the two outcomes apart: it survives when only the adversary is
        // mended and drops to 0 when the match is reset.
        store_->setIntegerForKey("currentSoloGame_p2", 3);
        testing::internal::CaptureStderr();
        profiles_->bringStoredValuesIntoRange();
        const std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_EQ(store_->getIntegerForKey("currentAdversaire_p2"), c.adversaryAfter);
        EXPECT_EQ(store_->getIntegerForKey("currentSoloLevel_p2"), c.levelAfter);
        EXPECT_EQ(store_->getBoolForKey("currentSoloNewGame_p2"), c.newGameAfter);
        EXPECT_EQ(store_->getIntegerForKey("currentSoloGame_p2"), c.newGameAfter ? 0 : 3);
        // Required on every row, so the row that stores adversary 0 has to be reported too, not
        // only those with -1, 42 or 99.
        EXPECT_NE(logged.find("currentAdversaire_p2 held"), std::string::npos) << logged;
    }
    // Between matches, no adversary is what the store holds: nothing to mend.
    store_->setBoolForKey("currentSoloNewGame_p2", true);
    // The same -1 that was mended during a match is legitimate here. The returned 0 covers the
    // whole store, so the values left by the last row must be in range as well.
    store_->setIntegerForKey("currentAdversaire_p2", -1);
    EXPECT_EQ(profiles_->bringStoredValuesIntoRange(), 0);
}
