#pragma once
// The letter bag of the letters round: 200 vowels and 200 consonants in French
// proportions, one bag per profile slot and per pool mode (0 training, 1 solo,
// 2 duo), kept in the user-defaults store so that a resumed match goes on with
// the same bag. Drawn letters leave the bag; a draw that finds fewer than 20
// letters of its kind refills both bags of the mode first. Every change is
// flushed. The game context owns one and forwards its operations of the same
// names to it.
//
// Store keys (int), for the current slot (the key currentPlayer, read at each
// operation) and the pool mode: "voy%cCountMode%i_p%i", "voyTotalCountMode%i_p%i",
// "cons%cCountMode%i_p%i", "consTotalCountMode%i_p%i".
#include <span>
#include <string>
#include <string_view>

#include "engine/UserDefault.h"

struct LetterPoolKind;  // vowels or consonants: letters, full counts, key names

class LetterPool {
  public:
    // Walk orders of the two kinds of letter.
    static constexpr std::string_view kVowels = "aeiouy";
    static constexpr std::string_view kConsonants = "bcdfghjklmnpqrstvwxz";
    // Count of each letter in a full bag, in walk order; each kind totals 200.
    static constexpr int kVowelCounts[6] = {38, 72, 35, 28, 24, 3};
    static constexpr int kConsonantCounts[20] = {6,  12, 9, 5,  6,  6,  2, 2, 18, 12,
                                                 20, 12, 4, 25, 30, 20, 5, 1, 3,  2};
    static constexpr int kFullTotal = 200;
    // A draw finding fewer letters than this of its kind refills the bag.
    static constexpr int kRefillBelow = 20;

    explicit LetterPool(engine::UserDefault& store);

    // Which letter a position in a bag falls on: the letters in walk order,
    // each taking as many positions as its count (a negative count none); -1
    // past the last one. The bag's draws walk it, as does the daily challenge's
    // draw from a full bag of its own.
    static int walkIndex(std::span<const int> counts, int position);

    // Writes the full bag of `mode` for the current slot and flushes.
    void initPool(int mode);
    // Draw one letter weighted by the remaining counts and take it from the bag.
    char getVoyFromPool(int mode);
    char getConsFromPool(int mode);
    // Take a letter drawn elsewhere (the peer device of a connected duo) from
    // the bag: its count and the total drop by one, without refill. A letter
    // that is not of the kind is ignored (and logged).
    void removeVoyFromPool(char letter, int mode);
    void removeConsFromPool(char letter, int mode);
    // The bag is always in the store: these do nothing.
    void savePool(int mode);
    void loadPool(int mode);

    // The letter the vowel or consonant draw returned last, whatever the mode
    // ('\0' before the first draw). Not persisted.
    char lastVowel() const { return lastVowel_; }
    char lastConsonant() const { return lastConsonant_; }

    static std::string vowelCountKey(char letter, int mode, int slot);
    static std::string vowelTotalKey(int mode, int slot);
    static std::string consonantCountKey(char letter, int mode, int slot);
    static std::string consonantTotalKey(int mode, int slot);

  private:
    char draw(const LetterPoolKind& kind, int mode, char& last);
    void remove(const LetterPoolKind& kind, char letter, int mode);
    void fill(const LetterPoolKind& kind, int mode, int slot);
    int currentSlot() const;

    engine::UserDefault& store_;
    char lastVowel_ = '\0';
    char lastConsonant_ = '\0';
};
