/*
 * Draws letters from two bags, vowels and consonants, whose remaining counts are kept in the user
 * store by letter, mode and profile slot. A draw picks a random position within the bag's total
 * and walks the counts to the letter holding it, so a letter with more left comes up more often.
 * Draws and removals lower the letter's count and the bag's total together, as the walk relies on
 * the two agreeing. Both kinds run through the same code, told apart by a LetterPoolKind.
 */
#include "core/LetterPool.h"

#include <algorithm>
#include <span>

#include "core/Profile.h"
#include "engine/Log.h"
#include "engine/Random.h"

// Describes one bag. letters and fullCounts run in parallel, the count at an index belonging to
// the letter at that index, and both are views that own nothing. prefix becomes part of the stored
// keys, so changing it would cut off counts already saved; name is used for the log.
struct LetterPoolKind {
    std::string_view letters;
    std::span<const int> fullCounts;
    const char* prefix;  // "voy" or "cons"
    const char* name;

    // Letter 'A' with prefix "voy", mode 1 and slot 0 gives "voyACountMode1_p0".
    std::string countKey(char letter, int mode, int slot) const {
        return prefix + std::string(1, letter) + "CountMode" + std::to_string(mode) + "_p" +
               std::to_string(slot);
    }
    std::string totalKey(int mode, int slot) const {
        return prefix + std::string("TotalCountMode") + std::to_string(mode) + "_p" + std::to_string(slot);
    }
};

namespace {

const LetterPoolKind kVowelKind{LetterPool::kVowels, LetterPool::kVowelCounts, "voy", "vowel"};
const LetterPoolKind kConsonantKind{LetterPool::kConsonants, LetterPool::kConsonantCounts, "cons",
                                    "consonant"};
const LetterPoolKind& vowels() {
    return kVowelKind;
}
const LetterPoolKind& consonants() {
    return kConsonantKind;
}

// rand() is never negative; numbers scripted by a test might be.
int nonNegativeModulo(int value, int divisor) {
    // The remainder takes the sign of the value in C++: -7 % 5 is -2, which becomes 3.
    int m = value % divisor;
    return m < 0 ? m + divisor : m;
}

}  // namespace

LetterPool::LetterPool(engine::UserDefault& store) : store_(store) {}

// With counts 2, 0, 3, positions 0 and 1 give index 0, positions 2 to 4 give index 2, and 5 gives
// -1.
int LetterPool::walkIndex(std::span<const int> counts, int position) {
    for (size_t i = 0; i < counts.size(); ++i) {
        // A stored count can drop below zero; subtracting it as it is would push the position
        // further along and distort the letters after it.
        const int count = std::max(counts[i], 0);
        if (position < count) return static_cast<int>(i);
        position -= count;
    }
    return -1;
}

int LetterPool::currentSlot() const {
    return profile::currentSlot(store_);
}

std::string LetterPool::vowelCountKey(char letter, int mode, int slot) {
    return vowels().countKey(letter, mode, slot);
}
std::string LetterPool::vowelTotalKey(int mode, int slot) {
    return vowels().totalKey(mode, slot);
}
std::string LetterPool::consonantCountKey(char letter, int mode, int slot) {
    return consonants().countKey(letter, mode, slot);
}
std::string LetterPool::consonantTotalKey(int mode, int slot) {
    return consonants().totalKey(mode, slot);
}

void LetterPool::fill(const LetterPoolKind& kind, int mode, int slot) {
    for (size_t i = 0; i < kind.letters.size(); ++i)
        store_.setIntegerForKey(kind.countKey(kind.letters[i], mode, slot), kind.fullCounts[i]);
    // The total is written from a constant, not summed from fullCounts. If the two differed,
    // positions past the real sum would match no letter and go to draw's fallback.
    store_.setIntegerForKey(kind.totalKey(mode, slot), kFullTotal);
}

// Refills both bags, so a draw that finds the vowels low resets the consonants of that mode and
// slot as well.
void LetterPool::initPool(int mode) {
    int slot = currentSlot();
    fill(vowels(), mode, slot);
    fill(consonants(), mode, slot);
    store_.flush();
}

char LetterPool::draw(const LetterPoolKind& kind, int mode, char& last) {
    const int slot = currentSlot();
    const std::string totalKey = kind.totalKey(mode, slot);
    int total = store_.getIntegerForKey(totalKey);
    if (total < kRefillBelow) {
        initPool(mode);
        // The refill has rewritten the stored total, so the copy read above is out of date.
        total = store_.getIntegerForKey(totalKey);
    }
    const int letterCount = static_cast<int>(kind.letters.size());
    auto drawPosition = [&] {
        int n = engine::Random::rand();
        // Guards against a modulo by zero, which is undefined.
        return total != 0 ? nonNegativeModulo(n, total) : n;
    };
    // Walks the letters, each taking as many positions as it has left (a
    // negative count takes none); -1 when the position is past the last one.
    int counts[26] = {};
    for (int i = 0; i < letterCount; ++i)
        counts[i] = store_.getIntegerForKey(kind.countKey(kind.letters[i], mode, slot));
    auto walk = [&](int position) {
        return walkIndex(std::span<const int>(counts, static_cast<size_t>(letterCount)), position);
    };

    const int position = drawPosition();
    // This number is drawn even when it goes unused. A scripted sequence therefore needs two
    // numbers a draw, and a third when the letter repeats the last one.
    const int fallback = nonNegativeModulo(engine::Random::rand(), letterCount);
    int index = walk(position);
    char letter = kind.letters[index >= 0 ? index : fallback];
    if (letter == last) {  // one more try against the same letter twice in a row
        // The second try uses the same counts and may land on the same letter again, which is then
        // accepted; a miss keeps the first letter.
        int again = walk(drawPosition());
        if (again >= 0) letter = kind.letters[again];
    }

    last = letter;
    const std::string countKey = kind.countKey(letter, mode, slot);
    // A fallback letter may have none left, in which case its count goes below zero and walkIndex
    // treats it as empty.
    store_.setIntegerForKey(countKey, store_.getIntegerForKey(countKey) - 1);
    store_.setIntegerForKey(totalKey, total - 1);
    store_.flush();
    return letter;
}

// Each kind has its own last letter, so drawing a consonant in between does not reset the check
// against a repeated vowel.
char LetterPool::getVoyFromPool(int mode) {
    return draw(vowels(), mode, lastVowel_);
}
char LetterPool::getConsFromPool(int mode) {
    return draw(consonants(), mode, lastConsonant_);
}

// Takes a given letter out without a random draw. It neither refills the bag nor changes the last
// letter drawn; a low total is dealt with by the next draw. A letter foreign to the kind is
// refused, as it would lower the total with no matching count in the walk.
void LetterPool::remove(const LetterPoolKind& kind, char letter, int mode) {
    if (kind.letters.find(letter) == std::string_view::npos) {
        engine::log("LetterPool: '%c' (%d) is not a %s; the bag is left as it is", letter,
                    static_cast<unsigned char>(letter), kind.name);
        return;
    }
    const int slot = currentSlot();
    const std::string countKey = kind.countKey(letter, mode, slot);
    const std::string totalKey = kind.totalKey(mode, slot);
    store_.setIntegerForKey(countKey, store_.getIntegerForKey(countKey) - 1);
    store_.setIntegerForKey(totalKey, store_.getIntegerForKey(totalKey) - 1);
    store_.flush();
}

void LetterPool::removeVoyFromPool(char letter, int mode) {
    remove(vowels(), letter, mode);
}
void LetterPool::removeConsFromPool(char letter, int mode) {
    remove(consonants(), letter, mode);
}

// These do nothing: the counts are held in the store, and the methods above flush each change as
// they make it.
void LetterPool::savePool(int) {}
void LetterPool::loadPool(int) {}
