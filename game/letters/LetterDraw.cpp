/*
 * Stateless rules that turn the counts of letters so far, and a number r supplied by the caller,
 * into a kind of letter.
 */
#include "letters/LetterDraw.h"

LetterDraw::Kind LetterDraw::randomKind(int consonants, int vowels, int r) {
    if (consonants >= 6) return kVowel;
    // With r = 5 and 5 vowels this gives a vowel; with 6 vowels, a consonant.
    if (r % 3 == 2 && vowels <= 5) return kVowel;
    return kConsonant;
}

LetterDraw::Kind LetterDraw::computerKind(int consonants, int vowels, int r) {
    if (consonants >= kMaxConsonants) return kVowel;
    if (r % 2 != 0 && vowels <= 8) return kVowel;
    return kConsonant;
}

LetterDraw::Open LetterDraw::openChoices(int consonants, int vowels) {
    Open open;
    // At most one kind closes, so a choice remains.
    if (consonants >= kMaxConsonants)
        open.consonant = false;
    else if (vowels >= kMaxVowels)
        open.vowel = false;
    return open;
}

int LetterDraw::poolModeForPlayMode(int playMode) {
    switch (playMode) {
        case 5:
            return 1;
        case 7:
            return 2;
        default:
            return 0;
    }
}
