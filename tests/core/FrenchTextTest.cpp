// The French writing rules: elision before names, singular and plural after a
// number, the no-break spaces of punctuation, the signs of a calculation.
#include <gtest/gtest.h>

#include <string>

#include "core/FrenchText.h"
#include "match/FeedbackRules.h"

namespace {

const std::string kNbsp = "\u00A0";   // no-break space
const std::string kNnbsp = "\u202F";  // narrow no-break space

TEST(FrenchText, ElisionBeforeNamesThatStartWithAVowelSound) {
    struct Case {
        const char* text;
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"L’astuce de ", "Octave", "L’astuce d’Octave"},
        {"Le calcul de ", "Anatole", "Le calcul d’Anatole"},
        {"Profil de ", "Émile", "Profil d’Émile"},
        {"Les trophées de ", "Archibald", "Les trophées d’Archibald"},
        {"Profil de ", "émilie", "Profil d’émilie"},
        {"Profil de ", "Œdipe", "Profil d’Œdipe"},
        {"Profil de ", "Îlona", "Profil d’Îlona"},
        {"Profil de ", "Ugo", "Profil d’Ugo"},
        {"Profil de ", "Hugo", "Profil d’Hugo"},  // mute h
        {"Profil de ", "Hélène", "Profil d’Hélène"},
        {"Profil de ", "Yves", "Profil d’Yves"},   // y before a consonant: a vowel
        {"Profil de ", "Yann", "Profil de Yann"},  // y before a vowel: a consonant
        {"Profil de ", "Léon", "Profil de Léon"},
        {"Profil de ", "", "Profil de "},
        {"Profil de ", "4x4", "Profil de 4x4"},
        {"Profil de ", "H", "Profil de H"},
        {"Réponse de ", "Zélie", "Réponse de Zélie"},
        {"Contre le ", "Alpha", "Contre l’Alpha"},
        {"De ", "Octave", "D’Octave"},  // the case of the elided word is kept
        {"Plus fort que ", "Octave", "Plus fort qu’Octave"},
        {"Match contre ", "Octave", "Match contre Octave"},  // no eliding word
        {"Monde ", "Octave", "Monde Octave"},                // "de" only as a whole word
        {"Profil de", "Octave", "Profil deOctave"},          // no space, nothing to elide
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        french::appendName(text, c.name);
        EXPECT_EQ(text, c.expected) << c.text << " + " << c.name;
    }
    // A broken UTF-8 name is written as it is, never elided.
    std::string text = "Profil de ";
    french::appendName(text, "\xC3");
    EXPECT_EQ(text, "Profil de \xC3");
}

TEST(FrenchText, FormatsElideAndAgreeWithTheirNumbers) {
    using feedback::formatText;
    struct Case {
        const char* format;
        int number;
        const char* expected;
    };
    const Case cases[] = {
        {"Refusé (%i {lettre|lettres})", 0, "Refusé (0 lettre)"},
        {"Refusé (%i {lettre|lettres})", 1, "Refusé (1 lettre)"},
        {"Refusé (%i {lettre|lettres})", 2, "Refusé (2 lettres)"},
        {"Refusé (%i {lettre|lettres})", 10, "Refusé (10 lettres)"},
        {"{Partie jouée|Parties jouées} : %i", 1, "Partie jouée : 1"},
        {"{Partie jouée|Parties jouées} : %i", 12, "Parties jouées : 12"},
        {"%i {point|points}", -1, "-1 point"},
        {"%i {point|points}", -2, "-2 points"},
        {"Sans groupe {ni barre}", 2, "Sans groupe {ni barre}"},
        {"{a|b", 2, "{a|b"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatText(c.format, {c.number}), c.expected) << c.format;
    // Each group agrees with the number written just before it.
    EXPECT_EQ(formatText("{Mot possible|Mots possibles} : %i, de %i {lettre|lettres}", {1, 9}),
              "Mot possible : 1, de 9 lettres");
    EXPECT_EQ(formatText("{Mot possible|Mots possibles} : %i, de %i {lettre|lettres}", {3, 1}),
              "Mots possibles : 3, de 1 lettre");
    EXPECT_EQ(formatText("%s (%i {lettre|lettres})", {"ÉCRIT", 5}), "ÉCRIT (5 lettres)");
    EXPECT_EQ(formatText("Le calcul de %s", {"Octave"}), "Le calcul d’Octave");
    EXPECT_EQ(formatText("Les trophées de %s", {"Émile"}), "Les trophées d’Émile");
}

TEST(FrenchText, CapitalsKeepTheAccents) {
    EXPECT_EQ(french::capitals("fouée"), "FOUÉE");
    EXPECT_EQ(french::capitals("épi"), "ÉPI");
    EXPECT_EQ(french::capitals("cœur"), "CŒUR");
    EXPECT_EQ(french::capitals("aujourd’hui à l'île ça"), "AUJOURD’HUI À L'ÎLE ÇA");
    EXPECT_EQ(french::capitals("ÉTÉ 42"), "ÉTÉ 42");
}

TEST(FrenchText, TypesetPutsTheFrenchSpaces) {
    struct Case {
        // These are strings, not pointers as in the other tables, because the cases are
        // concatenated at run time and a pointer into such a temporary would dangle.
        std::string text;
        std::string expected;
    };
    // An ordinary space before a mark is exchanged, and a missing one is added ("Bravo!"). A run
    // such as "?!" gets one space before its first mark, and a mark that opens the text gets none.
    // Format codes and the _RC_ marker come through unchanged.
    const Case cases[] = {
        {"Le saviez-vous ?", "Le saviez-vous" + kNnbsp + "?"},
        {"Bonjour !", "Bonjour" + kNnbsp + "!"},
        {"Bravo!", "Bravo" + kNnbsp + "!"},
        {"les mots ; les calculs", "les mots" + kNnbsp + "; les calculs"},
        {"Objectif : %i", "Objectif" + kNbsp + ": %i"},
        {"Objectif: 5", "Objectif" + kNbsp + ": 5"},
        {"à 12:30", "à 12:30"},  // a time keeps its colon
        {"Touchez « Valider »", "Touchez «" + kNbsp + "Valider" + kNbsp + "»"},
        {"«Valider»", "«" + kNbsp + "Valider" + kNbsp + "»"},
        {"Aïe !_RC_Réessayez ?!", "Aïe" + kNnbsp + "!_RC_Réessayez" + kNnbsp + "?!"},
        {"Loin du compte...", "Loin du compte..."},
        {"(%.0f %%)", "(%.0f %%)"},
        {"Déjà ?", "Déjà" + kNnbsp + "?"},
        {"Mauvais" + kNbsp + "!", "Mauvais" + kNnbsp + "!"},  // the wrong no-break space is mended
        {"! au début", "! au début"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(french::typeset(c.text), c.expected) << c.text;
        // Typesetting must be idempotent: text that already has its no-break spaces must not gain
        // a second one.
        EXPECT_EQ(french::typeset(c.expected), c.expected) << "typeset twice: " << c.text;
    }
}

TEST(FrenchText, CalculationsShowTypographicSigns) {
    struct Case {
        const char* stored;
        const char* shown;
    };
    // A sign is exchanged when it stands between two spaces: "*" and "x" become ×, "-" becomes the
    // minus sign and "/" becomes ÷. Digits, "+", "=" and line feeds stay, so a calculation of
    // several lines keeps its lines.
    const Case cases[] = {
        {"100 * 10 = 1000", "100 \u00D7 10 = 1000"},
        {"7 x 50 = 350", "7 \u00D7 50 = 350"},
        {"1000 - 25 = 975", "1000 \u2212 25 = 975"},
        {"75 / 25 = 3", "75 \u00F7 25 = 3"},
        {"975 + 9 = 984\n75 / 25 = 3\n", "975 + 9 = 984\n75 \u00F7 25 = 3\n"},
        {"-3", "-3"},  // a sign not between spaces stays
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(french::displayCalculation(c.stored), c.shown) << c.stored;
}

}  // namespace
