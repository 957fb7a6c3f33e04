// The rules of the profile screen: avatars skipping the other slots', the
// set-length cycle, the name field's limit of eight characters.
#include <gtest/gtest.h>

#include <string>

#include "profiles/CreateProfileRules.h"

using namespace profiles;

TEST(Avatars, BrowsingSkipsTheOtherSlotsAvatarsAndWraps) {
    struct Case {
        int from, otherA, otherB, next, previous;
    };
    const Case cases[] = {
        {20, 1, 2, 3, 19},  {3, 1, 2, 4, 20},    {5, 6, 7, 8, 4},    {5, 7, 6, 8, 4},   {8, 6, 7, 9, 5},
        {19, 20, 1, 2, 18}, {2, 20, 1, 3, 19},   {1, 0, 0, 2, 20},   {20, 0, 0, 1, 19}, {10, 11, 11, 12, 9},
        {4, 5, 3, 6, 2},    {18, 19, 20, 1, 17}, {1, 19, 20, 2, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " with others " + std::to_string(c.otherA) + ", " +
                     std::to_string(c.otherB));
        EXPECT_EQ(nextAvatar(c.from, c.otherA, c.otherB), c.next);
        EXPECT_EQ(previousAvatar(c.from, c.otherA, c.otherB), c.previous);
    }
}

TEST(Avatars, TheScreenStartsOnTheStoredAvatarOrTheNextFreeOne) {
    struct Case {
        int stored, otherA, otherB, shown;
    };
    const Case cases[] = {
        {0, 0, 0, 1}, {0, 1, 0, 2}, {0, 1, 2, 3},   {0, 2, 1, 3}, {7, 1, 2, 7},
        {7, 7, 8, 9}, {7, 8, 7, 9}, {20, 20, 1, 2},  // past the last avatar, back to the first free one
    };
    for (const Case& c : cases)
        EXPECT_EQ(startingAvatar(c.stored, c.otherA, c.otherB), c.shown)
            << c.stored << " with others " << c.otherA << ", " << c.otherB;
}

TEST(Avatars, OtherSlotsInSlotOrder) {
    EXPECT_EQ(otherSlots(1), std::make_pair(2, 3));
    EXPECT_EQ(otherSlots(2), std::make_pair(1, 3));
    EXPECT_EQ(otherSlots(3), std::make_pair(1, 2));
}

TEST(SetLength, CyclesTwelveEightFour) {
    EXPECT_EQ(nextSetLength(12), 8);
    EXPECT_EQ(nextSetLength(8), 4);
    EXPECT_EQ(nextSetLength(4), 12);
}

TEST(NameInput, TakesWholeCharactersUpToEight) {
    struct Case {
        const char* current;
        const char* typed;
        const char* taken;
    };
    const Case cases[] = {
        {"", "Héloïse", "Héloïse"},  // seven characters, eleven bytes
        {"Héloïse", "s", "s"},       // the eighth
        {"Héloïses", "x", ""},       // the ninth is refused
        {"Héloïse", "éàü", "é"},     // only what fits, never half a character
        {"Héloïse", "😀😀", "😀"},      // four bytes are one character
        {"", "Bartholomew", "Bartholo"},
        {"abcdefgh", "😀", ""},
        {"", "%s %d", "%s %d"},
        {"", "  ", "  "},
        // Control characters are refused, with whatever came with them.
        {"", "a\tb", ""},
        {"", "\r", ""},
        {"ab", "\x7f", ""},
        {"ab", "\xc2\x85", ""},          // U+0085, next line
        {"ab", "\xc2\xa0", "\xc2\xa0"},  // U+00A0, a space that is no control
    };
    for (const Case& c : cases)
        EXPECT_EQ(acceptedNameInput(c.current, c.typed), c.taken)
            << "'" << c.current << "' + '" << c.typed << "'";
}
