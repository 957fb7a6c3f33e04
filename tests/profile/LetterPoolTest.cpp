/*
 * Checks the bags of vowels and consonants that letters are drawn from, one pair per game mode and
 * player slot, kept as integer keys in a store on disk. Each test fills or alters a bag, scripts
 * the random numbers, draws or removes letters, then compares counts and totals with worked
 * values. The bags live in the store, so a second pool or a reopened store sees them, while the
 * last letter drawn belongs to the pool object. That is why tests build a new pool wherever a
 * repeat must not trigger a second try.
 */
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../store/ScratchDir.h"
#include "core/LetterPool.h"
#include "engine/Random.h"
#include "engine/UserDefault.h"

using engine::Random;
using engine::UserDefault;

namespace {

// The order matters: a draw walks the letters in this order, and the count tables below are
// indexed by it.
const std::string kVowels = "aeiouy";
const std::string kConsonants = "bcdfghjklmnpqrstvwxz";
// These add up to 200, so in a full bag a holds positions 0-37, e 38-109, i 110-144, o 145-172, u
// 173-196 and y 197-199.
const std::vector<int> kFullVowels = {38, 72, 35, 28, 24, 3};
// Also 200 in all. The first 194 positions run from b to v, w has only position 194, x has 195-197
// and z 198-199.
const std::vector<int> kFullConsonants = {6, 12, 9, 5, 6, 6, 2, 2, 18, 12, 20, 12, 4, 25, 30, 20, 5, 1, 3, 2};

class LetterPoolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The script is shared by the whole program, so it is cleared before and after each test
        // to keep leftover numbers out of the next one.
        Random::clearScript();
        store_ = std::make_unique<UserDefault>(dir_.path());
        // The pool takes its slot from this key, hence the _p1 keys throughout and the default
        // slot of the helpers below.
        store_->setIntegerForKey("currentPlayer", 1);
        pool_ = std::make_unique<LetterPool>(*store_);
    }
    void TearDown() override { Random::clearScript(); }

    std::vector<int> vowelCounts(int mode, int slot = 1) const {
        std::vector<int> counts;
        for (char c : kVowels)
            counts.push_back(store_->getIntegerForKey(LetterPool::vowelCountKey(c, mode, slot)));
        return counts;
    }
    std::vector<int> consonantCounts(int mode, int slot = 1) const {
        std::vector<int> counts;
        for (char c : kConsonants)
            counts.push_back(store_->getIntegerForKey(LetterPool::consonantCountKey(c, mode, slot)));
        return counts;
    }
    int vowelTotal(int mode, int slot = 1) const {
        return store_->getIntegerForKey(LetterPool::vowelTotalKey(mode, slot));
    }
    int consonantTotal(int mode, int slot = 1) const {
        return store_->getIntegerForKey(LetterPool::consonantTotalKey(mode, slot));
    }
    // Every key and its value as text (a type change shows too).
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> all;
        for (const auto& key : store_->keys()) all[key] = store_->getStringForKey(key);
        return all;
    }

    // Members are destroyed in reverse order: the pool goes before the store it was built on, and
    // the store before its directory.
    ScratchDir dir_;
    std::unique_ptr<UserDefault> store_;
    std::unique_ptr<LetterPool> pool_;
};

}  // namespace

TEST_F(LetterPoolTest, AFullBagIsWrittenUnderItsKeysAndFlushed) {
    pool_->initPool(1);
    // The comparison includes order: the slot key from SetUp, then the vowels and their total,
    // then the consonants and theirs.
    const std::vector<std::string> expected = {
        "currentPlayer",          "voyaCountMode1_p1",  "voyeCountMode1_p1",  "voyiCountMode1_p1",
        "voyoCountMode1_p1",      "voyuCountMode1_p1",  "voyyCountMode1_p1",  "voyTotalCountMode1_p1",
        "consbCountMode1_p1",     "conscCountMode1_p1", "consdCountMode1_p1", "consfCountMode1_p1",
        "consgCountMode1_p1",     "conshCountMode1_p1", "consjCountMode1_p1", "conskCountMode1_p1",
        "conslCountMode1_p1",     "consmCountMode1_p1", "consnCountMode1_p1", "conspCountMode1_p1",
        "consqCountMode1_p1",     "consrCountMode1_p1", "conssCountMode1_p1", "constCountMode1_p1",
        "consvCountMode1_p1",     "conswCountMode1_p1", "consxCountMode1_p1", "conszCountMode1_p1",
        "consTotalCountMode1_p1",
    };
    EXPECT_EQ(store_->keys(), expected);

    // The new store is opened before the old one is destroyed, so it finds the bag only if
    // initPool has already flushed it.
    store_ = std::make_unique<UserDefault>(dir_.path());  // what the disk holds
    EXPECT_EQ(store_->keys(), expected);
    EXPECT_EQ(vowelCounts(1), kFullVowels);
    EXPECT_EQ(consonantCounts(1), kFullConsonants);
    EXPECT_EQ(vowelTotal(1), 200);
    EXPECT_EQ(consonantTotal(1), 200);
}

TEST_F(LetterPoolTest, ScriptedNumbersGiveTheLetterOfTheWalk) {
    // Each draw: the mode, the numbers scripted, the letter expected, how many
    // numbers it takes. The draws of a case follow each other on one bag.
    struct Draw {
        char kind;  // 'v' vowel, 'c' consonant
        int mode;
        std::deque<int> numbers;
        char letter;
        size_t taken;
    };
    struct Case {
        const char* name;
        std::vector<Draw> draws;
        int vowelTotal = 200, consonantTotal = 200;  // totals written over the full bag
    };
    // A draw takes two numbers. The first, modulo the total, is walked along the counts: 238 % 200
    // = 38 is the first e. The second matters only when the walk runs off the end, and then
    // indexes the alphabet: 13 % 6 = 1 gives e, 21 % 20 = 1 gives c. A third is taken when the
    // letter repeats the last one of its kind. That try happens once, so it may repeat the letter
    // again, and it changes nothing if it runs off the end, as 298 does with only 199 letters
    // left.
    const Case cases[] = {
        {"first position is a", {{'v', 0, {0, 0}, 'a', 2}}},
        {"last position of a", {{'v', 0, {37, 0}, 'a', 2}}},
        {"first position of e", {{'v', 0, {38, 0}, 'e', 2}}},
        {"last e, first i", {{'v', 0, {109, 0}, 'e', 2}, {'v', 0, {109, 0}, 'i', 2}}},
        {"the number is taken modulo the total", {{'v', 0, {238, 0}, 'e', 2}}},
        {"last position is y", {{'v', 0, {199, 0}, 'y', 2}}},
        {"first consonant is b", {{'c', 0, {0, 0}, 'b', 2}}},
        {"the one w", {{'c', 0, {194, 0}, 'w', 2}}},
        {"last consonant is z", {{'c', 0, {199, 0}, 'z', 2}}},
        {"a repeated vowel draws once more",
         // a leaves 37: a 0-36, e 37-108, i 109-143, o 144-171 of 199
         {{'v', 0, {0, 0}, 'a', 2}, {'v', 0, {0, 0, 150}, 'o', 3}}},
        {"the second try may give the same vowel again",
         {{'v', 0, {0, 0}, 'a', 2}, {'v', 0, {1, 0, 2}, 'a', 3}}},
        {"a different vowel takes no second try", {{'v', 0, {0, 0}, 'a', 2}, {'v', 0, {100, 0, 7}, 'e', 2}}},
        {"the last vowel counts whatever the mode",
         {{'v', 0, {0, 0}, 'a', 2}, {'v', 1, {0, 0, 150}, 'o', 3}}},
        {"a repeated consonant draws once more", {{'c', 0, {0, 0}, 'b', 2}, {'c', 0, {0, 0, 10}, 'c', 3}}},
        {"past the last vowel: the second number picks it", {{'v', 0, {250, 13}, 'e', 2}}, 300},
        {"past the last consonant: the second number modulo 20 picks it",
         {{'c', 0, {250, 21}, 'c', 2}},
         200,
         300},
        {"a second try past the end keeps the letter",
         {{'v', 0, {250, 1}, 'e', 2}, {'v', 0, {251, 1, 298}, 'e', 3}},
         300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pool_ = std::make_unique<LetterPool>(*store_);  // no last letter yet
        // Both modes are filled because one case draws from mode 0 and then from mode 1. A total
        // of 300 over 200 letters leaves positions 200-299 past the last letter.
        for (int mode = 0; mode < 2; ++mode) {
            pool_->initPool(mode);
            store_->setIntegerForKey(LetterPool::vowelTotalKey(mode, 1), c.vowelTotal);
            store_->setIntegerForKey(LetterPool::consonantTotalKey(mode, 1), c.consonantTotal);
        }
        for (const Draw& d : c.draws) {
            Random::script(d.numbers);
            char got = d.kind == 'v' ? pool_->getVoyFromPool(d.mode) : pool_->getConsFromPool(d.mode);
            EXPECT_EQ(got, d.letter);
            // Counting the numbers left tells a second try from none, even where the letter would
            // be the same.
            EXPECT_EQ(Random::scriptedLeft(), d.numbers.size() - d.taken);
        }
    }
}

TEST_F(LetterPoolTest, EveryPositionOfAFreshBagGivesTheLettersInProportion) {
    std::map<char, int> seen;
    for (int position = 0; position < 200; ++position) {
        // A new pool has no last letter, so neighbouring positions that give the same vowel don't
        // set off a second try.
        LetterPool fresh(*store_);
        fresh.initPool(0);
        // The 0 is consumed although the walk always finds a letter here.
        Random::script({position, 0});
        ++seen[fresh.getVoyFromPool(0)];
    }
    for (size_t i = 0; i < kVowels.size(); ++i) EXPECT_EQ(seen[kVowels[i]], kFullVowels[i]) << kVowels[i];
}

TEST_F(LetterPoolTest, TheFirstVowelOfAFreshBagIsEAboutOneTimeInThree) {
    // A fixed seed makes the run repeatable. With a new pool for each draw, no second try can
    // lower the share of e.
    Random::srand(20240601);
    const int draws = 1000;
    int e = 0;
    for (int i = 0; i < draws; ++i) {
        LetterPool fresh(*store_);
        fresh.initPool(0);
        if (fresh.getVoyFromPool(0) == 'e') ++e;
    }
    // 72/200 = 0.36; four standard deviations of 1000 draws is 0.06.
    EXPECT_NEAR(e / double(draws), 0.36, 0.06);
}

TEST_F(LetterPoolTest, ADrawTakesTheLetterFromTheBagAndFlushes) {
    pool_->initPool(0);
    Random::script({40, 0});
    EXPECT_EQ(pool_->getVoyFromPool(0), 'e');
    // A second store on the same directory, opened while the first is still alive, shows that the
    // draw itself wrote to disk.
    UserDefault onDisk(dir_.path());
    EXPECT_EQ(onDisk.getIntegerForKey("voyeCountMode0_p1"), 71);
    EXPECT_EQ(onDisk.getIntegerForKey("voyTotalCountMode0_p1"), 199);
    EXPECT_EQ(consonantCounts(0), kFullConsonants);
    EXPECT_EQ(consonantTotal(0), 200);
}

// The stored total decides, not the sum of the counts, which is 20 in all four cases. The limit is
// strict: 19 refills, 20 does not.
TEST_F(LetterPoolTest, BelowTwentyLettersBothBagsOfTheModeAreRefilledFirst) {
    struct Case {
        int total;
        bool refilled;
    };
    for (Case c : {Case{19, true}, Case{0, true}, Case{-3, true}, Case{20, false}}) {
        SCOPED_TRACE("vowel total " + std::to_string(c.total));
        pool_ = std::make_unique<LetterPool>(*store_);
        pool_->initPool(2);
        pool_->initPool(0);
        // A worn bag: few vowels, a consonant bag that is not full either.
        for (char v : kVowels) store_->setIntegerForKey(LetterPool::vowelCountKey(v, 2, 1), 3);
        store_->setIntegerForKey(LetterPool::vowelCountKey('e', 2, 1), 5);
        store_->setIntegerForKey(LetterPool::vowelTotalKey(2, 1), c.total);
        // This count and the total of 150 show whether a vowel draw also resets the consonant bag.
        store_->setIntegerForKey(LetterPool::consonantCountKey('s', 2, 1), 4);
        store_->setIntegerForKey(LetterPool::consonantTotalKey(2, 1), 150);

        Random::script({0, 0});
        EXPECT_EQ(pool_->getVoyFromPool(2), 'a');
        if (c.refilled) {
            std::vector<int> expected = kFullVowels;
            // The refill comes before the draw, so a goes from 38 to 37 and the total ends at 199.
            expected[0] -= 1;
            EXPECT_EQ(vowelCounts(2), expected);
            EXPECT_EQ(vowelTotal(2), 199);
            EXPECT_EQ(consonantCounts(2), kFullConsonants);
            EXPECT_EQ(consonantTotal(2), 200);
        } else {
            // The draw takes a from 3 to 2. The total is now 19, below the limit, yet nothing is
            // refilled after a draw.
            EXPECT_EQ(vowelCounts(2), (std::vector<int>{2, 5, 3, 3, 3, 3}));
            EXPECT_EQ(vowelTotal(2), 19);
            EXPECT_EQ(store_->getIntegerForKey(LetterPool::consonantCountKey('s', 2, 1)), 4);
            EXPECT_EQ(consonantTotal(2), 150);
        }
        EXPECT_EQ(vowelCounts(0), kFullVowels);  // another mode's bag
    }
}

TEST_F(LetterPoolTest, ALetterRemovedFromAFullDuoBagCanNoLongerBeWalkedOnto) {
    pool_->initPool(0);
    pool_->initPool(2);
    pool_->removeConsFromPool('w', 2);
    EXPECT_EQ(store_->getIntegerForKey("conswCountMode2_p1"), 0);
    EXPECT_EQ(store_->getIntegerForKey("consTotalCountMode2_p1"), 199);
    EXPECT_EQ(UserDefault(dir_.path()).getIntegerForKey("conswCountMode2_p1"), 0);  // flushed
    EXPECT_EQ(consonantCounts(0), kFullConsonants);

    // Without w: v ends at 193, x takes 194 to 196, z 197 and 198.
    const std::pair<int, char> walks[] = {{193, 'v'}, {194, 'x'}, {196, 'x'}, {197, 'z'}, {198, 'z'}};
    for (auto [position, letter] : walks) {
        // Each draw takes a letter out, so the bag is rebuilt for every position. The new pool
        // below keeps two x in a row from asking for a third number.
        pool_->initPool(2);
        pool_->removeConsFromPool('w', 2);
        LetterPool fresh(*store_);
        Random::script({position, 0});
        EXPECT_EQ(fresh.getConsFromPool(2), letter) << position;
    }
}

TEST_F(LetterPoolTest, RemovingNeitherRefillsNorForgetsTheLastLetter) {
    pool_->initPool(0);
    Random::script({0, 0});
    ASSERT_EQ(pool_->getVoyFromPool(0), 'a');
    // A total of 5 would make a draw refill. Removing y four times instead takes the total to 1
    // and y from 3 to -1, with no floor at zero. a staying at 37 shows that no refill happened,
    // and the last vowel is still the one drawn, not the one removed.
    store_->setIntegerForKey("voyTotalCountMode0_p1", 5);
    for (int i = 0; i < 4; ++i) pool_->removeVoyFromPool('y', 0);
    EXPECT_EQ(store_->getIntegerForKey("voyyCountMode0_p1"), -1);
    EXPECT_EQ(store_->getIntegerForKey("voyTotalCountMode0_p1"), 1);
    EXPECT_EQ(store_->getIntegerForKey("voyaCountMode0_p1"), 37);
    EXPECT_EQ(pool_->lastVowel(), 'a');
}

TEST_F(LetterPoolTest, ANegativeCountIsWalkedAsEmpty) {
    pool_->initPool(0);
    for (int i = 0; i < 45; ++i) pool_->removeVoyFromPool('a', 0);  // a at -7, total 155
    // Positions of e 0-71, i 72-106, o 107-134, u 135-158, y 159-161.
    Random::script({154, 0});
    EXPECT_EQ(pool_->getVoyFromPool(0), 'u');
}

TEST_F(LetterPoolTest, ALetterOfTheOtherKindIsNotRemoved) {
    pool_->initPool(0);
    // The snapshot holds every key, so a stray key written for a wrong letter would show as well
    // as a changed count.
    auto before = snapshot();
    testing::internal::CaptureStderr();
    pool_->removeVoyFromPool('b', 0);
    pool_->removeConsFromPool('e', 0);
    // The null character and the capital W must both be refused: matching is exact, although
    // lower-case w is a consonant.
    pool_->removeConsFromPool('\0', 0);
    pool_->removeConsFromPool('W', 0);
    std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_EQ(snapshot(), before);
    EXPECT_NE(logged.find("is not a vowel"), std::string::npos);
}

TEST_F(LetterPoolTest, BagsOfModesAndSlotsAreSeparate) {
    for (int mode = 0; mode < 3; ++mode) pool_->initPool(mode);
    // Two numbers for each of the two draws, which take an a and a b from mode 1.
    Random::script({0, 0, 0, 0});
    pool_->getVoyFromPool(1);
    pool_->getConsFromPool(1);
    EXPECT_EQ(vowelTotal(0), 200);
    EXPECT_EQ(vowelTotal(1), 199);
    EXPECT_EQ(vowelTotal(2), 200);
    EXPECT_EQ(consonantTotal(1), 199);
    EXPECT_EQ(consonantCounts(2), kFullConsonants);

    // Slot 2 has no bag yet: its first draw fills its own.
    auto slot1 = snapshot();
    // The same pool is kept, so the slot must be read again at the draw. The missing total reads
    // as 0, which is below 20, so both bags of mode 1 are filled for slot 2, and position 10 falls
    // in c (6-17). Mode 0 gets no keys there.
    store_->setIntegerForKey("currentPlayer", 2);
    Random::script({10, 0});
    EXPECT_EQ(pool_->getConsFromPool(1), 'c');
    EXPECT_EQ(consonantTotal(1, 2), 199);
    EXPECT_EQ(vowelTotal(1, 2), 200);
    EXPECT_FALSE(store_->hasKey("voyTotalCountMode0_p2"));
    for (const auto& [key, value] : slot1) {
        // The one key this test changed itself.
        if (key == "currentPlayer") continue;
        EXPECT_EQ(store_->getStringForKey(key), value) << key;
    }
}

TEST_F(LetterPoolTest, SavingAndLoadingLeaveTheStoreAsItIs) {
    pool_->initPool(2);
    auto before = snapshot();
    pool_->savePool(2);
    pool_->loadPool(2);
    // Mode 0 has no bag yet, and loading it must not create one.
    pool_->loadPool(0);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(UserDefault(dir_.path()).keys(), store_->keys());
}
