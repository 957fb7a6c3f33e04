// The choices of the start-up screens: texts filled with names and counts, the
// adversary of a tip, the tip cut at its "+", the welcome status line.
#include <gtest/gtest.h>

#include <string>

#include "shell/StartupRules.h"

using namespace startup;

TEST(FillFormat, PutsTheValueInTheFirstPlaceholderLiterally) {
    struct Case {
        const char* format;
        const char* value;
        const char* shown;
    };
    const Case cases[] = {
        {"Bonjour %s !", "Zoé", "Bonjour Zoé !"},
        // A name holding format signs is shown as typed.
        {"Bonjour %s !", "%s%d%n", "Bonjour %s%d%n !"},
        {"Bonjour %s !", "100 %", "Bonjour 100 % !"},
        {"Bonjour %s !", "😀 a b", "Bonjour 😀 a b !"},
        {"Bonjour %s !", "", "Bonjour  !"},
        // Only the first placeholder is filled; "%%" is a percent sign.
        {"%s contre %s", "Léon", "Léon contre %s"},
        {"100 %% pour %s", "Hugo", "100 % pour Hugo"},
        {"Pas de nom", "Hugo", "Pas de nom"},
        {"Fin %", "Hugo", "Fin %"},
    };
    for (const Case& c : cases) EXPECT_EQ(fillFormat(c.format, c.value), c.shown) << c.format;
    // The integer form takes both %i and %d, and keeps the sign of a negative value.
    EXPECT_EQ(fillFormat("Parties d'entraînement : %i", 7), "Parties d'entraînement : 7");
    EXPECT_EQ(fillFormat("%d manches", -1), "-1 manches");
}

TEST(TipAdversary, EachLengthHasItsAdversaries) {
    struct Case {
        int length, randomValue, adversary;
    };
    // The rows agree with a remainder added to a first adversary: 8 letters give rand % 4 + 1, so
    // 6 gives 3; 9 letters give rand % 4 + 5, so 41 gives 6; 10 letters give rand % 2 + 9, so 8
    // gives 9. The other lengths here give adversary 1 whatever the random value.
    const Case cases[] = {
        {8, 0, 1},  {8, 3, 4},   {8, 6, 3},  {9, 0, 5}, {9, 7, 8}, {9, 41, 6},
        {10, 0, 9}, {10, 1, 10}, {10, 8, 9}, {7, 5, 1}, {0, 3, 1}, {11, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tipAdversary(c.length, c.randomValue), c.adversary)
            << c.length << " letters, rand " << c.randomValue;
    EXPECT_TRUE(tipAdversaryNeedsRandom(8));
    EXPECT_TRUE(tipAdversaryNeedsRandom(10));
    // These lengths have a single adversary, so no random number has to be drawn.
    EXPECT_FALSE(tipAdversaryNeedsRandom(7));
    EXPECT_FALSE(tipAdversaryNeedsRandom(0));
}

TEST(SplitTip, CutsAtTheFirstPlus) {
    EXPECT_EQ(splitTip("niche+chien"), std::make_pair(std::string("niche"), std::string("chien")));
    EXPECT_EQ(splitTip("anticonstitutionnel"),
              std::make_pair(std::string("anticonstitutionnel"), std::string("")));
    // A later plus stays in the second part; a text without one leaves that part empty.
    EXPECT_EQ(splitTip("a+b+c"), std::make_pair(std::string("a"), std::string("b+c")));
    EXPECT_EQ(splitTip(""), std::make_pair(std::string(""), std::string("")));
}

TEST(WelcomeStatus, SoloFirstThenDuoThenTraining) {
    // -1 stands for no solo match, and the flag is true when no duo is in progress. A solo match
    // wins over a duo, as (3, false) shows, and 0 counts as a solo match.
    EXPECT_EQ(welcomeStatus(-1, true), WelcomeStatus::TrainingCount);
    EXPECT_EQ(welcomeStatus(-1, false), WelcomeStatus::DuoAgainst);
    EXPECT_EQ(welcomeStatus(3, false), WelcomeStatus::SoloAgainst);
    EXPECT_EQ(welcomeStatus(0, true), WelcomeStatus::SoloAgainst);
    // 0 is taken as adversary 1, while 7 passes unchanged.
    EXPECT_EQ(welcomeAdversary(0), 1);
    EXPECT_EQ(welcomeAdversary(7), 7);
    EXPECT_EQ(adversaryNameKey(7), "AdversaireName07");
    EXPECT_EQ(adversaryNameKey(10), "AdversaireName10");
}
