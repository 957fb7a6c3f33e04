// How a letters round ends: the decision between two answers with what it
// reports and writes, and the computer's answer.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/DictionaryFormat.h"
#include "core/WordDictionary.h"
#include "engine/Random.h"
#include "letters/LettersOpponent.h"
#include "letters/LettersOutcome.h"
#include "letters/WordSearch.h"

namespace {

using Kind = LettersOutcome::Kind;

// Each row runs decide() and then effects() on the same answers. Where one side wins, the points
// equal the longer of the two lengths, refused or not: 7 refused against a valid 4 gives the
// computer 7. A valid 4 against a refused 5 gives the player 5 points, while the total keeps the
// player's own 4. In the r1 and r2 columns, 4 marks a refused word, 3 a valid word that lost, 1 a
// winner as long as the best word, and 2 a shorter word that won or drew.
TEST(LettersOutcomeTable, EveryRowWithItsReportAndWhatItWrites) {
    struct Case {
        int l1;
        bool v1;
        int l2;
        bool v2;
        int lb;
        Kind kind;
        int result, how;
        int my, p2, total, p1Result, p2Result, points;
    };
    // clang-format off
    const Case cases[] = {
        // l1 v1     l2 v2     lb  outcome                          res how  my p2 tot  r1 r2 pts
        {6, true,  4, true,  7, LettersOutcome::kIWinMotLong,       1, 0,   6, 0, 6,   2, 3, 6},  // a gap of 2 is ordinary
        {6, true,  4, true,  6, LettersOutcome::kIWinLMLPL,         1, 0,   6, 0, 6,   1, 3, 6},
        {6, true,  3, true,  7, LettersOutcome::kIWinMotLong,       1, 2,   6, 0, 6,   2, 3, 6},
        {6, true,  5, false, 8, LettersOutcome::kIWinMotLong,       1, 2,   6, 0, 6,   2, 4, 6},
        {7, true,  5, true,  8, LettersOutcome::kIWinMotLong,       1, 0,   7, 0, 7,   2, 3, 7},
        {7, false, 4, true,  8, LettersOutcome::kP2WinValeurFaute,  0, 2,   0, 7, 0,   4, 2, 7},
        {5, false, 4, false, 8, LettersOutcome::kDrawValeurFaute,   3, 0,   0, 0, 0,   4, 4, 0},
        {5, true,  6, true,  6, LettersOutcome::kP2WinLMLPL,        0, 1,   0, 6, 0,   3, 1, 6},
        {3, false, 6, true,  8, LettersOutcome::kP2WinMotLong,      0, 2,   0, 6, 0,   4, 2, 6},
        {4, true,  5, false, 8, LettersOutcome::kIWinValeurFaute,   1, 2,   5, 0, 4,   2, 4, 5},
        {4, false, 5, false, 8, LettersOutcome::kDrawValeurFaute,   3, 0,   0, 0, 0,   4, 4, 0},
        {5, true,  5, true,  8, LettersOutcome::kDrawMotLong,       3, 0,   5, 5, 5,   2, 2, 5},
        {4, true,  4, false, 8, LettersOutcome::kIWinValeurFaute,   1, 2,   4, 0, 4,   2, 4, 4},
        {4, false, 4, true,  8, LettersOutcome::kP2WinValeurFaute,  0, 2,   0, 4, 0,   4, 2, 4},
        {0, false, 0, false, 5, LettersOutcome::kDrawValeurFaute,   3, 2,   0, 0, 0,   4, 4, 0},
        {7, false, 0, false, 8, LettersOutcome::kDrawValeurFaute,   3, 0,   0, 0, 0,   4, 4, 0},  // empty computer word
    };
    // clang-format on
    for (const Case& c : cases) {
        // The aggregate takes both lengths, then the best length, then the two flags, whereas a
        // table row puts each flag next to its length.
        const LettersOutcome::Answers a{c.l1, c.l2, c.lb, c.v1, c.v2};
        // This label follows every expectation below, so a failure names its row, for example "7
        // refused vs 4, best 8".
        const std::string row = std::to_string(c.l1) + (c.v1 ? "" : " refused") + " vs " +
                                std::to_string(c.l2) + (c.v2 ? "" : " refused") + ", best " +
                                std::to_string(c.lb);
        const LettersOutcome::Decision d = LettersOutcome::decide(a);
        // Comparing names instead of enum values makes a failure print the readable outcome.
        EXPECT_STREQ(LettersOutcome::name(d.kind), LettersOutcome::name(c.kind)) << row;
        EXPECT_EQ(d.resultArg, c.result) << row;
        EXPECT_EQ(d.howArg, c.how) << row;
        // The effects are computed from the kind just decided, not from the expected one, so a
        // wrong decision can also show up as wrong scores in the same row.
        const LettersOutcome::Effects e = LettersOutcome::effects(d.kind, a);
        EXPECT_EQ(e.myScore, c.my) << row;
        EXPECT_EQ(e.p2Score, c.p2) << row;
        EXPECT_EQ(e.total, c.total) << row;
        EXPECT_EQ(e.p1Result, c.p1Result) << row;
        EXPECT_EQ(e.p2Result, c.p2Result) << row;
        EXPECT_EQ(e.pointsWon, c.points) << row;
    }
}

TEST(LettersOutcomeTable, TheBestWordCountsItsLettersWithoutAccents) {
    // In UTF-8 "été" takes five bytes, so a plain byte count would give 5 here instead of 3.
    EXPECT_EQ(LettersOutcome::lettersIn("été"), 3);
    // The ligature counts as two letters: c, o, e, u, r.
    EXPECT_EQ(LettersOutcome::lettersIn("cœur"), 5);
    // A valid three-letter word against the best word "été" is the longest word.
    const LettersOutcome::Answers a{3, 2, LettersOutcome::lettersIn("été"), true, true};
    // The player's 3 equals the best length 3, which makes it the longest word. Had the accents
    // been counted as bytes, the best would be 5 and the same answer would only be the longer of
    // the two.
    EXPECT_EQ(LettersOutcome::decide(a).kind, LettersOutcome::kIWinLMLPL);
}

// ---- the computer's answer ----

class LettersOpponentTest : public ::testing::Test {
  protected:
    // The script is static state of the random generator, so numbers left over from one test would
    // otherwise be drawn by the next.
    void TearDown() override { engine::Random::clearScript(); }

    static WordDictionary& realDictionary() {
        // Loaded on the first call and then shared by the tests of this process, because it is
        // never deleted. The list of found words lives inside it, so whoever fills that list has
        // to empty it again.
        static WordDictionary* dictionary = [] {
            auto* d = new WordDictionary();
            // EXPECT is used because ASSERT returns without a value, which a lambda returning a
            // pointer does not allow.
            EXPECT_TRUE(d->loadAll(ZORM_TEST_ASSETS));
            return d;
        }();
        return *dictionary;
    }

    // Looks for capitals only, which suits the computer's answers; a lowercase word would pass
    // unnoticed.
    static bool usesExpensiveLetter(const std::string& word) {
        return word.find_first_of("KWXYZ") != std::string::npos;
    }
};

TEST_F(LettersOpponentTest, AdversariesHaveTheirLetterDifficulty) {
    // Indexed by adversary number minus one. The difficulty does not climb steadily: adversary 3
    // is back at 1 after adversary 2 has 2, and only adversaries 8 and 10 reach 4.
    const int expected[] = {1, 2, 1, 2, 3, 2, 3, 4, 3, 4};
    for (int a = 1; a <= 10; ++a) EXPECT_EQ(LettersOpponent::letterDifficulty(a), expected[a - 1]) << a;
}

TEST_F(LettersOpponentTest, TheEasiestComputerNeverSpendsItsBudgetOnCostlyLetters) {
    WordDictionary& dictionary = realDictionary();
    // A fixed seed makes the 300 rounds draw the same numbers on each run.
    engine::Random::srand(12345);
    int words = 0;
    for (int round = 0; round < 300; ++round) {
        const LettersOpponent::Answer answer =
            LettersOpponent::chooseWord(dictionary, "kwxyzaeiou", 1, 1, nullptr);
        // Checked before refused answers are skipped, so chooseWord() must leave the shared list
        // empty on that path too.
        EXPECT_TRUE(dictionary.responsesPossibilitiesIA().empty());
        if (!answer.valid) continue;
        ++words;
        EXPECT_FALSE(usesExpensiveLetter(answer.word)) << answer.word;
        int value = 0;
        // letterValue() is given lowercase, so each capital is shifted back first: 'E' becomes
        // 'e'.
        for (char c : answer.word) value += WordSearch::letterValue(static_cast<char>(c - 'A' + 'a'));
        // The bound is strict: a word whose letters add up to 9 passes, one that reaches 10 fails.
        EXPECT_LT(value, 10) << answer.word;
    }
    // Without this floor the test would pass even if nearly every round were skipped as refused.
    EXPECT_GT(words, 200);
}

// The computer plays the most common of its words: over many rounds on the
// real dictionary, never a word rarer than the most common word it found.
TEST_F(LettersOpponentTest, TheComputerPlaysOneOfItsMostCommonWords) {
    WordDictionary& dictionary = realDictionary();
    engine::Random::srand(2026);
    const char* draws[] = {"aeioulnrst", "ebrsaituom", "cpdeaoiurs", "amnsteiorl"};
    int words = 0;
    for (int round = 0; round < 80; ++round) {
        const std::string draw = draws[round % 4];
        // The same remainder picks the draw and the difficulty, so each draw always meets one
        // difficulty: the first is played at 1, the fourth at 4, twenty rounds each.
        const int difficulty = 1 + round % 4;
        const LettersOpponent::Answer answer =
            LettersOpponent::chooseWord(dictionary, draw, difficulty, 1, nullptr);
        if (!answer.valid) continue;
        ++words;
        // What it could have played at that length within its budget.
        WordSearch search(dictionary);
        search.setDrawnLetters(draw);
        search.setValueBudget(WordSearch::valueBudgetForDifficulty(difficulty));
        // Searches at the length actually played, since the computer may have settled for a
        // shorter word than it aimed for.
        search.findIAWordList(static_cast<int>(answer.word.size()));
        // A lower rank means a more common word, so best starts at the least common rank and only
        // goes down. A played value of -1 means the answer has not been met in the list.
        int best = dictionary::kLeastCommon, played = -1;
        for (const std::string& w : dictionary.responsesPossibilitiesIA()) {
            if (WordDictionary::convertWord(w).size() != answer.word.size()) continue;
            const int rank = dictionary.commonness(w);
            best = std::min(best, rank);
            std::string caps = WordDictionary::convertWord(w);
            for (char& c : caps) c = WordDictionary::min_to_MAJ(c);
            // Words that differ only in accents give the same capitals, so the answer is credited
            // with the most common of them.
            if (caps == answer.word) played = played < 0 ? rank : std::min(played, rank);
        }
        // Emptied by hand because this search, unlike chooseWord(), leaves its words in the shared
        // dictionary.
        dictionary.responsesPossibilitiesIA().clear();
        EXPECT_EQ(played, best) << draw << " " << answer.word;
    }
    EXPECT_GT(words, 50);
}

TEST_F(LettersOpponentTest, ABlunderIsARunOfFullStopsOfTheAimedLength) {
    // Third table, difficulty 1: 0..9 aims for 5 letters; then 6 blunders, 7 does not.
    engine::Random::script({5, 6});
    LettersOpponent::Answer answer =
        LettersOpponent::chooseWord(realDictionary(), "aeioulnrst", 1, 1, nullptr);
    // The 5 aims for five letters and the 6 triggers the blunder, so the word is five full stops.
    EXPECT_EQ(answer.word, ".....");
    EXPECT_FALSE(answer.valid);
    EXPECT_TRUE(answer.blundered);

    // With 7 there is no blunder and the round goes on to a real word, for which a third number is
    // supplied.
    engine::Random::script({5, 7, 0});
    answer = LettersOpponent::chooseWord(realDictionary(), "aeioulnrst", 1, 1, nullptr);
    EXPECT_TRUE(answer.valid);
    EXPECT_FALSE(answer.blundered);
    EXPECT_EQ(answer.word.size(), 5u) << answer.word;
}

TEST_F(LettersOpponentTest, NoWordWithinTheBudgetGivesAnEmptyRefusedWord) {
    // The 99 rules out a blunder, so the empty word can only come from finding nothing in these
    // costly letters.
    engine::Random::script({0, 99});
    const LettersOpponent::Answer answer =
        LettersOpponent::chooseWord(realDictionary(), "kwxyzkwxyz", 1, 1, nullptr);
    EXPECT_EQ(answer.word, "");
    EXPECT_FALSE(answer.valid);
    // Against a refused player word, nobody scores.
    const LettersOutcome::Answers a{7, 0, 8, false, false};
    EXPECT_EQ(LettersOutcome::decide(a).kind, LettersOutcome::kDrawValeurFaute);
    EXPECT_EQ(LettersOutcome::effects(LettersOutcome::kDrawValeurFaute, a).pointsWon, 0);
}

TEST_F(LettersOpponentTest, TheStrongestAimsLongButFallsBackToShorterWords) {
    // Steps through 0, 7, 14 up to 98 to sample the whole range of the first number, which sets
    // the aimed length.
    for (int u = 0; u < 100; u += 7) {
        engine::Random::script({u, 50, 0});
        const LettersOpponent::Answer answer = LettersOpponent::chooseWord(
            realDictionary(), "aeiouaeiou", LettersOpponent::letterDifficulty(8), 1, nullptr);
        EXPECT_GE(answer.aimedLength, 6) << u;
        ASSERT_TRUE(answer.valid) << u;
        // The draw holds nothing but vowels, so each round must end on a word strictly shorter
        // than the aim, which proves the fallback ran.
        EXPECT_LT(static_cast<int>(answer.word.size()), answer.aimedLength) << answer.word;
    }
}

TEST_F(LettersOpponentTest, TheWordIsStoredInPlainCapitals) {
    // A dictionary of one three-letter word with accents.
    std::string pattern = (std::filesystem::temp_directory_path() / "zorm-letters-XXXXXX").string();
    // mkdtemp() replaces the X characters in the buffer itself, so pattern holds the real
    // directory name from here on.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // A dictionary line is the word's letters in alphabetical order without accents, a colon, then
    // the word as written.
    std::string line = "eet:été";
    // Scrambled in place before the line break is added, so the break itself stays plain in the
    // file.
    dictionary::scrambleLine(line.data(), line.size());
    const std::string path = pattern + "/ressource_3.rsc";
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // the dictionary reads it.
    std::ofstream(path, std::ios::binary) << line << '\n';
    WordDictionary dictionary;
    ASSERT_TRUE(dictionary.loadGameDictionary(3, path));

    engine::Random::script({20, 50, 0});
    // The draw holds e, t, e and seven q, so the only word in this dictionary can be formed.
    const LettersOpponent::Answer answer =
        LettersOpponent::chooseWord(dictionary, "eteqqqqqqq", 3, 1, nullptr);
    EXPECT_EQ(answer.word, "ETE");
    EXPECT_TRUE(answer.valid);
    std::filesystem::remove_all(pattern);
}

}  // namespace
