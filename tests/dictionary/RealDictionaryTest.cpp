// The dictionary the build makes from the French word list, read by the game's loader.
// (The gold set of GoldSetTest measures which words it knows.)
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <random>
#include <set>
#include <string>

#include "BuiltDictionary.h"
#include "core/WordDictionary.h"
#include "engine/Random.h"
#include "letters/WordSearch.h"

namespace {

class RealDictionary : public BuiltDictionary<RealDictionary> {};

using Counts = std::array<int, 26>;
// The letters must be a to z, as in draws and table keys: another byte would index outside the
// array.
Counts countsOf(std::string_view letters) {
    Counts c{};
    for (char ch : letters) ++c[static_cast<std::size_t>(ch - 'a')];
    return c;
}
// Multiplying before dividing keeps each division exact, because r is itself a binomial after each
// step. For n = 4 and k = 2, r goes 1, 3, 6. With k = 0 the result is 1, so a letter the word does
// not need leaves a product unchanged.
long long binomial(int n, int k) {
    long long r = 1;
    for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
    return r;
}

// Ten letters with the vowels a little more likely, as in a real draw.
std::string randomDraw(std::mt19937& rng) {
    // A letter's weight is the number of times it stands in the bag. Picks are independent, so a
    // draw can hold a letter more often than the bag does.
    static const std::string bag = "aaaaeeeeeeiiiioooouuuybcdfghjklmnpqrstvwxzssttrrnnll";
    std::uniform_int_distribution<std::size_t> pick(0, bag.size() - 1);
    std::string s;
    for (int i = 0; i < 10; ++i) s += bag[pick(rng)];
    return s;
}

TEST_F(RealDictionary, KnowsFrenchWordsAndRefusesOthers) {
    const std::pair<const char*, const char*> cases[] = {
        {"maison", "maison"},
        {"chien", "chien"},
        {"ordinateur", "ordinateur"},
        {"ecole", "école"},
        {"coeur", "cœur"},  // the dictionary spells it with its ligature
        {"caecum", "cæcum"},
        {"aujourdhui", "aujourd'hui"},
        {"zoo", "zoo"},
        {"ou", "ou"},
        {"xqzt", ""},
        {"maisonn", ""},
        {"aaaa", ""},
        {"élève", ""},
        {"anticonstitutionnellement", ""},
    };
    for (const auto& [word, spelling] : cases) EXPECT_EQ(dict->isMot(word), spelling) << word;
}

TEST_F(RealDictionary, HasAnAnagramTipForTheLongLengths) {
    // The main menu asks for tips of 8 to 10 letters.
    for (int length = 8; length <= 10; ++length) {
        for (int seed = 0; seed < 5; ++seed) {
            engine::Random::srand(static_cast<unsigned>(seed));
            const std::string tip = dict->getAnagrammeFromDictionary(length);
            const std::size_t plus = tip.find('+');
            ASSERT_NE(plus, std::string::npos) << tip;
            const std::string a = tip.substr(0, plus), b = tip.substr(plus + 1);
            const std::string foldedA = WordDictionary::convertWord(a),
                              foldedB = WordDictionary::convertWord(b);
            EXPECT_EQ(foldedA.size(), static_cast<std::size_t>(length)) << tip;
            EXPECT_NE(foldedA, foldedB);
            EXPECT_EQ(dictionary::sortedKey(foldedA), dictionary::sortedKey(foldedB)) << tip;
        }
    }
}

// The longest-word search against a plain reading of every table: the first
// length from 10 down whose keys fit in the draw, every word of them once.
TEST_F(RealDictionary, LongestWordsAreEveryWordOfTheLongestLengthThatFits) {
    std::mt19937 rng(20240601);
    for (int round = 0; round < 40; ++round) {
        const std::string draw = randomDraw(rng);
        const Counts have = countsOf(draw);
        std::set<std::string> expected;
        // The emptiness test runs between lengths, so every key of the first fitting length is
        // read and shorter lengths add nothing.
        for (int length = 10; length >= 2 && expected.empty(); --length) {
            const WordTable& table = dict->wordTable(length);
            for (std::size_t i = 0; i < table.size(); ++i) {
                const WordTable::Entry e = table.entry(i);
                const Counts need = countsOf(e.key);
                bool fits = true;
                for (int c = 0; c < 26; ++c) fits = fits && need[c] <= have[c];
                if (fits)
                    for (std::string_view w : e.words) expected.emplace(w);
            }
        }

        WordSearch search(*dict);
        search.setDrawnLetters(draw);
        const std::string best = search.selectLongestWord();
        const std::vector<std::string>& list = dict->longestWordList();
        // The set drops order and repeats. The size comparison below is what reveals a word listed
        // twice.
        const std::set<std::string> found(list.begin(), list.end());
        EXPECT_EQ(found, expected) << draw;
        EXPECT_EQ(found.size(), list.size()) << draw << ": a word is listed twice";
        EXPECT_EQ(best.empty(), expected.empty()) << draw;
        if (!best.empty()) {
            EXPECT_TRUE(expected.count(best)) << draw << " " << best;
        }
    }
}

// The computer's search against a plain reading: the first length from k down
// with a key that fits in the draw within the budget; each word as many times
// as there are ways to pick its letters among the drawn ones.
TEST_F(RealDictionary, ComputerWordsFitTheBudgetAndCountEveryCombination) {
    std::mt19937 rng(77);
    for (int round = 0; round < 40; ++round) {
        const std::string draw = randomDraw(rng);
        // d cycles through 1 to 4 and k through 2 to 10. As 4 and 9 share no factor, the first 36
        // rounds meet every pair once.
        const int d = 1 + round % 4;
        const int k = 2 + round % 9;
        const int budget = WordSearch::valueBudgetForDifficulty(d);
        const Counts have = countsOf(draw);

        std::map<std::string, long long> expected;
        for (int length = k; length >= 2 && expected.empty(); --length) {
            const WordTable& table = dict->wordTable(length);
            for (std::size_t i = 0; i < table.size(); ++i) {
                const WordTable::Entry e = table.entry(i);
                const Counts need = countsOf(e.key);
                // The product over the alphabet counts the choices of positions: a key with one e
                // in a draw with two gives 2. One letter in short supply makes it 0.
                long long ways = 1;
                int value = 0;
                for (int c = 0; c < 26; ++c) ways *= need[c] <= have[c] ? binomial(have[c], need[c]) : 0;
                for (char ch : e.key) value += WordSearch::letterValue(ch);
                // The budget itself is out of reach: a key worth exactly 10 fails a budget of 10.
                // Keys refused here leave expected empty, so the loop goes on to shorter lengths.
                if (ways > 0 && value < budget)
                    for (std::string_view w : e.words) expected[std::string(w)] += ways;
            }
        }

        WordSearch search(*dict);
        search.setDrawnLetters(draw);
        search.setValueBudget(budget);
        // Cleared each round, so that the tally and the returned count concern this draw alone.
        dict->responsesPossibilitiesIA().clear();
        const int n = search.findIAWordList(k);
        std::map<std::string, long long> found;
        for (const std::string& w : dict->responsesPossibilitiesIA()) ++found[w];
        EXPECT_EQ(n, static_cast<int>(dict->responsesPossibilitiesIA().size()));
        EXPECT_EQ(found, expected) << draw << " d=" << d << " k=" << k;
    }
    dict->responsesPossibilitiesIA().clear();
}

}  // namespace
