// The text a player shares: no spoiler, French as it is written.
#include <gtest/gtest.h>

#include "daily/DailyShare.h"

namespace {

// Builds the facts of four challenges and compares the whole shared text with the French expected,
// then the text with a link added and the subject line, which leaves the player's name out.
TEST(ShareText, ReadsAsFrench) {
    const std::string nb = "\u00a0";  // no-break space
    // The target is fixed at 500, so value and best alone decide how the count is worded.
    auto facts = [](daily::Day day, std::string name, bool hasLine, int value, int best, int seconds,
                    int word, int bestWord, int streak) {
        return daily::ShareFacts{day,  std::move(name), hasLine, value,    500,
                                 best, seconds,         word,    bestWord, streak};
    };
    struct Case {
        daily::ShareFacts facts;
        std::string text;
    };
    const daily::Day jan2{2027, 1, 2};
    // 503 with a best of 503 reads as the closest possible, 3 off; 480 with 500 in reach is simply
    // 20 off. Émile and Hugo take d’, Yann takes de, and 0 and 1 keep "jour" singular. Without a
    // count the time is left out, and a best word of 0 drops the bracket.
    const Case cases[] = {
        {facts(jan2, "", true, 500, 500, 24, 8, 9, 5),
         "ZORM, défi du 2 janvier" + nb + ": compte bon en 24" + nb + "s, mot de 8" + nb +
             "lettres (le meilleur en avait 9). Série" + nb + ": 5" + nb + "jours."},
        {facts(daily::Day{2027, 8, 1}, "Émile", true, 503, 503, 45, 9, 9, 1),
         "ZORM, défi du 1er août d’Émile" + nb + ": au plus près possible, à 3 du compte, en 45" + nb +
             "s, mot de 9" + nb + "lettres (le plus long possible). Série" + nb + ": 1" + nb + "jour."},
        {facts(jan2, "Hugo", true, 480, 500, 3, 0, 7, 0),
         "ZORM, défi du 2 janvier d’Hugo" + nb + ": à 20 du compte en 3" + nb +
             "s, pas de mot (le meilleur en avait 7). Série" + nb + ": 0" + nb + "jour."},
        {facts(jan2, "Yann", false, 0, 500, 45, 2, 0, 30),
         "ZORM, défi du 2 janvier de Yann" + nb + ": pas de compte, mot de 2" + nb + "lettres. Série" + nb +
             ": 30" + nb + "jours."},
    };
    // An empty link adds nothing; a given one goes on a line of its own.
    for (const Case& c : cases) EXPECT_EQ(daily::shareText(c.facts, ""), c.text);
    EXPECT_EQ(daily::shareText(cases[0].facts, "https://zorm.qvk.fr"),
              cases[0].text + "\nhttps://zorm.qvk.fr");
    EXPECT_EQ(daily::shareSubject(jan2), "ZORM, défi du 2 janvier");
}

}  // namespace
