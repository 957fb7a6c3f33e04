#pragma once
// The rules of the letter draw of a letters round: which kind of letter the
// random draws take, which kind the computer picks on the choice screen, who
// chooses first, and the limits that keep at least two vowels and one
// consonant in a draw of ten.
#include <string_view>

class LetterDraw {
  public:
    enum Kind { kConsonant = 1, kVowel = 2 };

    static constexpr int kLetterCount = 10;
    // The choice screen closes the consonants at this many, else the vowels at this many.
    static constexpr int kMaxConsonants = 8;
    static constexpr int kMaxVowels = 9;
    static constexpr std::string_view kVowelLetters = "aeiouy";

    static bool isVowel(char letter) { return kVowelLetters.find(letter) != std::string_view::npos; }

    // A random draw (the training draw and the random button): a vowel once
    // six consonants are in, else a vowel one time in three while at most
    // five vowels are in, else a consonant. A draw of ten holds 4 to 6 vowels.
    static Kind randomKind(int consonants, int vowels, int r);

    // The computer's pick in solo: a vowel once eight consonants are in, else a
    // vowel for an odd r while at most eight vowels are in, else a consonant.
    static Kind computerKind(int consonants, int vowels, int r);

    // The second player chooses first when the count of games already played
    // in the set, plus one, is a multiple of four (games 3, 7, 11).
    static bool secondPlayerChoosesFirst(int gamesPlayed) { return (gamesPlayed + 1) % 4 == 0; }

    // Which choice buttons stay open: at eight consonants the consonant button
    // closes; otherwise at nine vowels the vowel button closes.
    struct Open {
        bool consonant = true;
        bool vowel = true;
    };
    static Open openChoices(int consonants, int vowels);

    // The letter bag's pool mode of a letters round: 0 training, 1 solo, 2 duo.
    static int poolModeForPlayMode(int playMode);
};
