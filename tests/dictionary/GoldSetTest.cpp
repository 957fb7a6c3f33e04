// The built dictionary against French checked by hand (tests/dictionary/gold):
// words it must know, strings it must refuse, and the inflections of verbs,
// nouns and adjectives. Every word is asked as a player types it, in plain
// letters (accents, hyphens and apostrophes folded away), and only words of
// 2 to 10 letters count, the lengths a round can hold.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "BuiltDictionary.h"
#include "core/WordDictionary.h"

namespace {

const std::string kGold = ZORM_TEST_SOURCE_DIR "/tests/dictionary/gold/";

// The lines of a gold file without its comments and blank lines.
std::vector<std::string> goldLines(const std::string& name) {
    std::ifstream in(kGold + name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        lines.push_back(line);
    }
    return lines;
}

bool playable(const std::string& word) {
    const std::string f = WordDictionary::convertWord(word);
    return f.size() >= 2 && f.size() <= 10 && dictionary::isPlainLowerCase(f);
}

class GoldSet : public BuiltDictionary<GoldSet> {
  protected:
    static bool accepted(const std::string& word) {
        return !dict->isMot(WordDictionary::convertWord(word)).empty();
    }
};

TEST_F(GoldSet, PrecisionAndRecall) {
    const std::vector<std::string> words = goldLines("words.txt");
    const std::vector<std::string> nonWords = goldLines("nonwords.txt");
    ASSERT_GE(words.size(), 300u);
    ASSERT_GE(nonWords.size(), 150u);

    int found = 0, measured = 0, wronglyAccepted = 0, nonMeasured = 0;
    std::string missed, accepted;
    for (const std::string& w : words) {
        ASSERT_TRUE(playable(w)) << w << " is no 2 to 10 letters once folded";
        ++measured;
        if (GoldSet::accepted(w)) {
            ++found;
        } else {
            missed += " " + w;
        }
    }
    for (const std::string& w : nonWords) {
        if (!playable(w)) continue;  // a fragment such as "ex-" folds to no playable length
        ++nonMeasured;
        if (GoldSet::accepted(w)) {
            ++wronglyAccepted;
            accepted += " " + w;
        }
    }
    const double precision = static_cast<double>(found) / (found + wronglyAccepted);
    const double recall = static_cast<double>(found) / measured;
    RecordProperty("precision", std::to_string(precision));
    RecordProperty("recall", std::to_string(recall));
    std::printf("gold set: %d words, %d non-words; precision %.3f, recall %.3f\n", measured, nonMeasured,
                precision, recall);
    EXPECT_GE(precision, 0.99) << "accepted:" << accepted;
    EXPECT_GE(recall, 0.98) << "missed:" << missed;
}

TEST_F(GoldSet, NoEnglishWordIsAccepted) {
    std::ifstream in(kGold + "nonwords.txt");
    bool english = false;
    int count = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("# --", 0) == 0) english = line.find("English") != std::string::npos;
        if (!english || line.empty() || line[0] == '#') continue;
        ++count;
        EXPECT_FALSE(accepted(line)) << line;
    }
    EXPECT_GE(count, 75);
}

// Each lemma with every form a player may play: all of them are words.
TEST_F(GoldSet, KnowsEveryInflection) {
    int forms = 0;
    for (const std::string& line : goldLines("inflections.txt")) {
        const std::size_t colon = line.find(':');
        ASSERT_NE(colon, std::string::npos) << line;
        const std::string lemma = line.substr(0, colon);
        std::istringstream in(line.substr(colon + 1));
        std::string missing;
        for (std::string form; in >> form;) {
            if (!playable(form)) continue;
            ++forms;
            if (!accepted(form)) missing += " " + form;
        }
        EXPECT_TRUE(missing.empty()) << lemma << ":" << missing;
    }
    EXPECT_GT(forms, 1000);
}

// A word of the letters æ and œ folds to "ae" and "oe", as a player spells it
// with the tiles, and is shown with its ligature.
TEST_F(GoldSet, LigaturesFoldToTwoLetters) {
    EXPECT_EQ(dict->isMot("caecum"), "cæcum");
    EXPECT_EQ(dict->isMot("coeur"), "cœur");
    EXPECT_EQ(dict->isMot("oeuvre"), "œuvre");
}

}  // namespace
