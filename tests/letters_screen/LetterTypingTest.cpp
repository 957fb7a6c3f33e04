// Letters typed on a keyboard: the tile letter each character stands for.
#include <gtest/gtest.h>

#include "letters/LetterTyping.h"

// Passes typed strings to plainLetter and compares the tile letter it returns, where 0 means that
// no tile fits. Joined letters, signs, digits, an empty string and two letters at once all give 0.
TEST(LetterTyping, AccentsAndCapitalsCountAsTheirPlainLetter) {
    const struct {
        const char* typed;
        char letter;
    } cases[] = {
        {"a", 'a'},
        {"z", 'z'},
        {"A", 'a'},
        {"Q", 'q'},
        {"\u00E9", 'e'},
        {"\u00E8", 'e'},
        {"\u00EA", 'e'},
        {"\u00C9", 'e'},
        {"\u00E0", 'a'},
        {"\u00C0", 'a'},
        {"\u00E7", 'c'},
        {"\u00C7", 'c'},
        {"\u00EF", 'i'},
        {"\u00CE", 'i'},
        {"\u00F4", 'o'},
        {"\u00F9", 'u'},
        {"\u00DB", 'u'},
        {"\u00FF", 'y'},
        {"\u0178", 'y'},
        {"\u00F1", 'n'},
        // No tile for these.
        {"\u0153", 0},
        {"\u0152", 0},
        {"\u00DF", 0},
        {"\u00D7", 0},
        {"7", 0},
        {" ", 0},
        {"-", 0},
        {"'", 0},
        {"", 0},
        {"ab", 0},
        {"\u00E6", 0},
    };
    // Byte length can't tell one character from two: in UTF-8 an accented e takes two bytes and
    // gives e, while "ab" also takes two and gives 0.
    for (const auto& c : cases) EXPECT_EQ(LetterTyping::plainLetter(c.typed), c.letter) << c.typed;
}
