// The longest-word search and the computer's search, on a fixture dictionary.
#include <gtest/gtest.h>

#include <numeric>

#include "Fixture.h"
#include "core/WordDictionary.h"
#include "engine/Random.h"
#include "letters/WordSearch.h"

namespace {

using Words = std::vector<std::string>;

class WordSearchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fixture::writeTable(dir.path(), 2, {"ae:ae", "ai:ai", "eu:eu", "ou:ou", "ak:ka", "zz:zz"});
        fixture::writeTable(dir.path(), 3, {"aei:aie", "aek:kea"});
        fixture::writeTable(dir.path(), 5, {"cehin:chien,niche"});
        fixture::writeTable(dir.path(), 9, {"kwwxxyyzz:zwy-xkzwxy"});
        fixture::writeTable(dir.path(), 10, {"kkwwxxyyzz:zwy-xkzwxyk"});
        for (int length : {2, 3, 5, 9, 10})
            ASSERT_TRUE(dict.loadGameDictionary(length, WordDictionary::dictionaryPath(dir.path(), length)));
    }
    void TearDown() override { engine::Random::clearScript(); }

    fixture::TempDir dir;
    WordDictionary dict;
    // Must stay after dict: members are built in the order they are declared, and the search is
    // given the dictionary.
    WordSearch search{dict};
};

TEST_F(WordSearchTest, LongestSearchVisitsCombinationsInPositionOrder) {
    // Pairs by position: ou, oa, oe, ua, ue (eu), ae, then pairs with q.
    search.setDrawnLetters("ouaeqqqqqq");
    // No key of 10 down to 3 letters fits this draw, so the search ends at pairs. The pair ua has
    // no key and adds nothing.
    EXPECT_EQ(search.findLongestWords(10), 3);
    EXPECT_EQ(dict.longestWordList(), (Words{"ou", "eu", "ae"}));
}

TEST_F(WordSearchTest, RepeatedLetterGivesRepeatedWordsUntilCleaned) {
    search.setDrawnLetters("nicheeqqqq");
    // The two e's give two ways to pick c, e, h, i, n, and each way appends both words of the
    // entry: 2 x 2 = 4.
    EXPECT_EQ(search.findLongestWords(10), 4);
    EXPECT_EQ(dict.longestWordList(), (Words{"chien", "niche", "chien", "niche"}));

    engine::Random::script({7});
    // The four words found above are still listed at this call, yet the list afterwards holds each
    // word once.
    EXPECT_EQ(search.selectLongestWord(), "niche");  // 7 mod 2
    EXPECT_EQ(dict.longestWordList(), (Words{"chien", "niche"}));
}

// Among the longest words the best one is drawn from the most common only,
// and the list shows them first; the rare ones stay words.
TEST_F(WordSearchTest, TheBestWordIsOneOfTheMostCommon) {
    fixture::TempDir ranked;
    fixture::writeTable(ranked.path(), 5, {"cehin:chien,niche,chine:302", "aeimr:aimer,maire:13"});
    fixture::writeTable(ranked.path(), 2, {"ae:ae"});
    WordDictionary d;
    for (int length : {2, 5})
        ASSERT_TRUE(d.loadGameDictionary(length, WordDictionary::dictionaryPath(ranked.path(), length)));
    WordSearch s{d};
    s.setDrawnLetters("chineqqqqq");
    for (int r : {0, 1, 2, 7}) {
        engine::Random::script({r});
        EXPECT_EQ(s.selectLongestWord(), "niche") << r;
        EXPECT_EQ(d.longestWordList(), (Words{"niche", "chine", "chien"}));
    }
    EXPECT_EQ(d.isMot("chien"), "chien");

    // Two words equally common: either, as the random number says.
    fixture::writeTable(ranked.path(), 6, {"aceinr:crenai,cerina,ancrie:020"});
    ASSERT_TRUE(d.loadGameDictionary(6, WordDictionary::dictionaryPath(ranked.path(), 6)));
    s.setDrawnLetters("ancrieqqqq");
    engine::Random::script({0});
    EXPECT_EQ(s.selectLongestWord(), "crenai");
    engine::Random::script({3});
    EXPECT_EQ(s.selectLongestWord(), "ancrie");
    EXPECT_EQ(d.longestWordList(), (Words{"crenai", "ancrie", "cerina"}));
}

TEST_F(WordSearchTest, NoWordGivesTheEmptyBestWord) {
    search.setDrawnLetters("qqqqqqqqqq");
    // The counter runs on from earlier tests, so only its change can be checked.
    const unsigned long draws = engine::Random::drawCount();
    EXPECT_EQ(search.selectLongestWord(), "");
    EXPECT_TRUE(dict.longestWordList().empty());
    EXPECT_EQ(engine::Random::drawCount(), draws);  // nothing to choose from, nothing drawn
}

TEST_F(WordSearchTest, LetterValues) {
    const std::pair<const char*, int> rows[] = {{"eainorstul", 1}, {"dgm", 2}, {"bcp", 3},
                                                {"fhv", 4},        {"jq", 8},  {"kwxyz", 10}};
    int letters = 0;
    for (const auto& [row, value] : rows)
        for (const char* c = row; *c; ++c, ++letters) EXPECT_EQ(WordSearch::letterValue(*c), value) << *c;
    // Catches a letter dropped from the rows above.
    EXPECT_EQ(letters, 26);
    EXPECT_EQ(WordSearch::valueBudgetForDifficulty(1), 10);
    EXPECT_EQ(WordSearch::valueBudgetForDifficulty(4), 100);
}

TEST_F(WordSearchTest, SmallBudgetNeverUsesCostlyLetters) {
    search.setDrawnLetters("kwxyzaeiou");
    search.setValueBudget(10);
    // The letters of aie add up to 3, those of kea to 10 + 1 + 1 = 12.
    EXPECT_EQ(search.findIAWordList(3), 1);
    EXPECT_EQ(dict.responsesPossibilitiesIA(), (Words{"aie"}));  // not kea: k is worth 10

    dict.responsesPossibilitiesIA().clear();
    search.setValueBudget(50);
    // Both sums are now below 50. The k stands first in the draw, so its combination is visited
    // before a, e, i.
    EXPECT_EQ(search.findIAWordList(3), 2);
    EXPECT_EQ(dict.responsesPossibilitiesIA(), (Words{"kea", "aie"}));
}

TEST_F(WordSearchTest, ComputerFallsBackToShorterLengthsAndKeepsRepeats) {
    // Nothing of 7 to 3 letters; two ways to make "ae"; "zz" costs 20, over the budget.
    search.setDrawnLetters("aezzeqqqqq");
    // A sum must be below the budget, so zz at exactly 20 is already refused.
    search.setValueBudget(20);
    EXPECT_EQ(search.findIAWordList(7), 2);
    EXPECT_EQ(dict.responsesPossibilitiesIA(), (Words{"ae", "ae"}));

    // Below length 2 there is nothing to try.
    dict.responsesPossibilitiesIA().clear();
    search.setDrawnLetters("qqqqqqqqqq");
    EXPECT_EQ(search.findIAWordList(10), 0);
}

TEST_F(WordSearchTest, BudgetOfAHundredOnlyStopsTenCostlyLetters) {
    search.setDrawnLetters("kwxyzkwxyz");
    search.setValueBudget(100);
    EXPECT_EQ(search.findIAWordList(10), 2);  // the nine-letter word, by two choices of k
    EXPECT_EQ(dict.responsesPossibilitiesIA(), (Words{"zwy-xkzwxy", "zwy-xkzwxy"}));
    dict.responsesPossibilitiesIA().clear();

    dict.initWordList();
    EXPECT_EQ(search.findLongestWords(10), 1);  // without a budget the ten letters make a word
    EXPECT_EQ(dict.longestWordList(), (Words{"zwy-xkzwxyk"}));
}

TEST(WordLengthTables, EveryRowSumsToAHundred) {
    // A row shares the hundred possible draws among the lengths. A smaller sum would leave some
    // draws without a length.
    for (const WordSearch::LengthTable& table : WordSearch::wordLengthTables)
        for (const auto& row : table) EXPECT_EQ(std::accumulate(row.begin(), row.end(), 0), 100);
}

TEST(NbLettersForDifficulty, WalksTheLengthsFromTenDown) {
    struct Case {
        int d, gameMode, answer, draw, length;
    };
    // Draws are chosen on both sides of each limit. At difficulty 1 the third table gives length 5
    // to draws 0 to 9, length 4 to 10 to 49 and length 3 to the rest. An answer of 7 leads to the
    // same limits as outside solo.
    const Case cases[] = {
        // Outside solo, the third table; the service is not asked.
        {1, 1, 1, 0, 5},
        {1, 1, 1, 9, 5},
        {1, 1, 1, 10, 4},
        {1, 1, 1, 49, 4},
        {1, 1, 1, 50, 3},
        {1, 2, 2, 99, 3},
        {4, 1, 1, 29, 10},
        {4, 1, 1, 30, 9},
        {4, 1, 1, 99, 6},
        // In a solo match or challenge, the service's answer picks the table.
        {4, 3, 1, 24, 10},
        {4, 3, 1, 25, 9},
        {4, 4, 2, 34, 10},
        {4, 4, 2, 99, 6},
        {1, 3, 1, 4, 5},
        {1, 3, 1, 5, 4},
        {1, 3, 7, 9, 5},
        {1, 3, 7, 10, 4},
        // The draw is taken modulo 100.
        {1, 1, 0, 1050, 3},
        // No row for that difficulty.
        {0, 1, 0, 0, 2},
        {5, 3, 1, 0, 2},
    };
    for (const Case& c : cases) {
        bool asked = false;
        engine::Random::script({c.draw});
        const int length = WordSearch::nbLettersForDifficulty(c.d, c.gameMode, [&] {
            asked = true;
            return c.answer;
        });
        EXPECT_EQ(length, c.length) << "d=" << c.d << " mode=" << c.gameMode << " answer=" << c.answer
                                    << " draw=" << c.draw;
        // This holds for the rows without a table row too: difficulty 5 in mode 3 still asks the
        // service.
        EXPECT_EQ(asked, c.gameMode == 3 || c.gameMode == 4);
    }
    // There is no fixture here to clear the script afterwards.
    engine::Random::clearScript();
}

TEST(NbLettersForDifficulty, ThirdTableAtDifficultyOneStaysWithinThreeToFive) {
    for (int u = 0; u < 100; ++u) {
        engine::Random::script({u});
        // Mode 2 does not ask the service, so no callable is needed.
        const int length = WordSearch::nbLettersForDifficulty(1, 2, nullptr);
        EXPECT_GE(length, 3);
        EXPECT_LE(length, 5);
    }
    engine::Random::clearScript();
}

}  // namespace
