// The word tables, their file format and the lookups, on small fixture dictionaries.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "Fixture.h"
#include "core/WordDictionary.h"
#include "engine/Random.h"

namespace {

using Words = std::vector<std::string>;

Words wordsOf(const WordTable& table, std::string_view key) {
    Words out;
    if (auto list = table.find(key))
        for (std::string_view w : *list) out.emplace_back(w);
    return out;
}

// A dictionary of a few words, written in the game's file format.
class FixtureDictionary : public ::testing::Test {
  protected:
    void SetUp() override {
        fixture::writeTable(dir.path(), 2, {"ai:ai", "eu:eu"});
        fixture::writeTable(dir.path(), 5,
                            {
                                "ceoru:cœur",
                                "cehin:chien,niche,chine",
                                "aelrt:alter,ralet",
                                "eeelv:élève",
                                "cehin:first line of a key wins",
                            });
        fixture::writeTable(dir.path(), 10, {"adhijoruuu:aujourd'hui"});
        for (int length : {2, 5, 10}) ASSERT_TRUE(dict.loadGameDictionary(length, path(length)));
    }
    void TearDown() override { engine::Random::clearScript(); }
    std::string path(int length) const { return WordDictionary::dictionaryPath(dir.path(), length); }

    fixture::TempDir dir;
    WordDictionary dict;
};

TEST(ConvertWord, FoldsAccentsLigatureAndPunctuation) {
    const std::pair<const char*, const char*> cases[] = {
        {"cœur", "coeur"},
        {"cæcum", "caecum"},
        {"aujourd'hui", "aujourdhui"},
        {"porte-clé", "portecle"},
        {"pomme de terre", "pommedeterre"},
        {"âàéèêëîïôöûüùç", "aaeeeeiioouuuc"},
        {"ÿäñóã", "yanoa"},
        {"Été", "Éte"},  // capitals are not folded
        {"naïveté", "naivete"},
        {"plain", "plain"},
    };
    for (const auto& [word, folded] : cases) EXPECT_EQ(WordDictionary::convertWord(word), folded) << word;
}

TEST(MinToMaj, CapitalisesLettersOnly) {
    EXPECT_EQ(WordDictionary::min_to_MAJ('a'), 'A');
    EXPECT_EQ(WordDictionary::min_to_MAJ('z'), 'Z');
    for (char c : {'A', '.', '0', '{', '`', '\xC3'}) EXPECT_EQ(WordDictionary::min_to_MAJ(c), c);
}

TEST_F(FixtureDictionary, IsMotAnswersTheDictionarySpelling) {
    const std::pair<const char*, const char*> cases[] = {
        {"coeur", "cœur"},  // the ligature folds to the same letters
        {"eleve", "élève"},
        {"niche", "niche"},
        {"chine", "chine"},
        {"aujourdhui", "aujourd'hui"},
        {"ai", "ai"},
        {"élève", ""},  // a word given with accents is compared as given
        {"cœur", ""},
        {"nihce", ""},  // right letters, not a word
        {"chiens", ""},
        {"a", ""},            // one letter
        {"aujourdhuii", ""},  // eleven letters
        {"", ""},
    };
    for (const auto& [word, spelling] : cases) EXPECT_EQ(dict.isMot(word), spelling) << word;
}

TEST_F(FixtureDictionary, FindNoSpecialCharComparesFoldedEntries) {
    const Words list = {"élève", "cœur", "coeur"};
    EXPECT_EQ(WordDictionary::findNoSpecialChar(list.begin(), list.end(), "coeur") - list.begin(), 1);
    EXPECT_EQ(WordDictionary::findNoSpecialChar(list.begin(), list.end(), "eleve") - list.begin(), 0);
    EXPECT_EQ(WordDictionary::findNoSpecialChar(list.begin(), list.end(), "élève"), list.end());
}

TEST_F(FixtureDictionary, WordsForLettersAppendsTheEntryInFileOrder) {
    dict.wordsForLetters("niche");
    dict.wordsForLetters("aeltr");  // any order of the letters
    dict.wordsForLetters("zzzzz");  // absent key
    dict.wordsForLetters("a");      // no table of one letter
    EXPECT_EQ(dict.longestWordList(), (Words{"chien", "niche", "chine", "alter", "ralet"}));
    EXPECT_TRUE(dict.responsesPossibilitiesIA().empty());

    dict.wordsForLettersIA("ia");
    dict.wordsForLettersIA("ia");
    EXPECT_EQ(dict.responsesPossibilitiesIA(), (Words{"ai", "ai"}));

    dict.initWordList();
    EXPECT_TRUE(dict.longestWordList().empty());
    EXPECT_EQ(dict.responsesPossibilitiesIA().size(), 2u);
}

TEST_F(FixtureDictionary, LoadingALengthTwiceIsRefusedAndLeavesTheTable) {
    fixture::writeTable(dir.path(), 2, {"ai:other"});
    testing::internal::CaptureStderr();
    EXPECT_FALSE(dict.loadGameDictionary(2, path(2)));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Erreur: dictionnaire de 2 lettres déjà chargé.\n");
    EXPECT_EQ(dict.isMot("ai"), "ai");
    EXPECT_EQ(dict.wordTable(2).size(), 2u);
}

TEST_F(FixtureDictionary, MissingOrEmptyFileLeavesTheTableEmpty) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(dict.loadGameDictionary(3, path(3)));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Erreur d'ouverture du dictionnaire " + path(3) + ".\n");

    fixture::writeFile(path(4), "");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(dict.loadGameDictionary(4, path(4)));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Erreur d'ouverture du dictionnaire " + path(4) + ".\n");

    EXPECT_TRUE(dict.wordTable(3).empty());
    EXPECT_EQ(dict.isMot("eau"), "");
    // A table that stayed empty can still be loaded later.
    fixture::writeTable(dir.path(), 3, {"aeu:eau"});
    EXPECT_TRUE(dict.loadGameDictionary(3, path(3)));
    EXPECT_EQ(dict.isMot("eau"), "eau");
}

// A file that is there but is no dictionary of its length (junk, or one cut
// short in a line) is refused whole and said, and named until a good one loads.
TEST_F(FixtureDictionary, ADamagedFileIsRefusedAndNamed) {
    // Accented words, a ligature and a hyphen count as their folded letters.
    const std::string good = fixture::scrambled({"aeu:eau", "eit:ite,tie", "eet:été", "aeo:œa", "aet:t-ea"});
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"junk", std::string("\x13\x7f garbage \xff\xfe\n\x01\x02", 16)},
        {"cut short in a line", good.substr(0, good.size() - 3)},
        {"a key of another length", fixture::scrambled({"aeu:eau", "aeiu:ouaie"})},
        {"a key out of order", fixture::scrambled({"uae:eau"})},
        {"a key without words", fixture::scrambled({"aeu:eau", "eit"})},
        {"a word not made of its key's letters", fixture::scrambled({"aeu:eau,tie"})},
        {"an accented word not made of them", fixture::scrambled({"aeu:été"})},
        {"a word of another length once folded", fixture::scrambled({"aeu:eaux"})},
        {"a word in capitals", fixture::scrambled({"aeu:EAU"})},
        {"a stray byte in a word", fixture::scrambled({"aeu:e\xA9au"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fixture::writeFile(path(3), c.bytes);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(dict.loadGameDictionary(3, path(3)));
        const std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_NE(logged.find("Erreur: dictionnaire " + path(3) + " abîmé"), std::string::npos) << logged;
        EXPECT_TRUE(dict.wordTable(3).empty());
        EXPECT_EQ(dict.unreadableFile(), path(3));
    }
    fixture::writeFile(path(3), good);
    EXPECT_TRUE(dict.loadGameDictionary(3, path(3)));
    EXPECT_EQ(dict.isMot("tie"), "tie");
    EXPECT_EQ(dict.unreadableFile(), "");
}

TEST_F(FixtureDictionary, NoTableOutsideTwoToTenLetters) {
    EXPECT_FALSE(dict.loadGameDictionary(1, path(2)));
    EXPECT_FALSE(dict.loadGameDictionary(11, path(2)));
    EXPECT_TRUE(dict.wordTable(11).empty());
}

TEST(WordTableFormat, ReadsLinesAsTheFilesWriteThem) {
    std::string bytes = fixture::scrambled({
        "abz:x,,y",         // an empty item between two commas is an empty word
        "abd:x,y,",         // a comma at the end adds nothing
        "abe:x:ignored,z",  // the text after a second colon is ignored
        "abf",              // no colon: a key with no words
        "abg:",             // a colon and nothing after it: no words
        "abc:first",
        "abc:second",  // the first line of a key wins, wherever it stands
    });
    bytes += '\0';
    bytes += fixture::scrambled({"abh:after the NUL"});
    const WordTable table = WordTable::fromFileData(std::vector<char>(bytes.begin(), bytes.end()));

    EXPECT_EQ(wordsOf(table, "abz"), (Words{"x", "", "y"}));
    EXPECT_EQ(wordsOf(table, "abd"), (Words{"x", "y"}));
    EXPECT_EQ(wordsOf(table, "abe"), (Words{"x"}));
    EXPECT_TRUE(table.find("abf").has_value());
    EXPECT_TRUE(wordsOf(table, "abf").empty());
    EXPECT_TRUE(wordsOf(table, "abg").empty());
    EXPECT_EQ(wordsOf(table, "abc"), (Words{"first"}));
    EXPECT_FALSE(table.find("abh").has_value());
    ASSERT_EQ(table.size(), 6u);

    // Entries come in key order.
    const char* order[] = {"abc", "abd", "abe", "abf", "abg", "abz"};
    for (std::size_t i = 0; i < table.size(); ++i) EXPECT_EQ(table.entry(i).key, order[i]);
}

// After the words, a second colon may give one digit per word: how common
// it is. A missing, short or unreadable field leaves the default.
TEST(WordTableFormat, ReadsHowCommonEachWordIs) {
    const std::string bytes = fixture::scrambled({
        "cehin:chien,niche,chine:302",
        "aeu:eau",            // no field
        "eil:lie,lei:1",      // one digit for two words
        "aei:aie:9",          // not 0 to 3
        "eet:été,ete:ab:01",  // not digits; a third colon ends the field
    });
    const WordTable table = WordTable::fromFileData(std::vector<char>(bytes.begin(), bytes.end()));
    EXPECT_EQ(wordsOf(table, "cehin"), (Words{"chien", "niche", "chine"}));
    const std::tuple<const char*, const char*, int> cases[] = {
        {"cehin", "chien", 3}, {"cehin", "niche", 0}, {"cehin", "chine", 2}, {"aeu", "eau", 2},
        {"eil", "lie", 1},     {"eil", "lei", 2},     {"aei", "aie", 2},     {"eet", "été", 2},
        {"cehin", "other", 2}, {"zzz", "none", 2},
    };
    for (const auto& [key, word, rank] : cases)
        EXPECT_EQ(table.commonness(key, word), rank) << key << " " << word;
}

TEST(WordTableFormat, LastLineWithoutLineFeedIsRead) {
    std::string line = "aeu:eau";
    dictionary::scrambleLine(line.data(), line.size());
    const WordTable table = WordTable::fromFileData(std::vector<char>(line.begin(), line.end()));
    EXPECT_EQ(wordsOf(table, "aeu"), (Words{"eau"}));
}

TEST(CleanWordList, KeepsFirstOccurrencesInOrder) {
    struct Case {
        Words list;
        int from;
        Words expected;
    };
    const Case cases[] = {
        {{"A", "B", "A", "C", "B"}, 0, {"A", "B", "C"}},
        {{"A", "A", "A"}, 0, {"A"}},
        {{"A", "B", "A", "B"}, 1, {"A", "B", "A"}},  // positions before `from` are kept as they are
        {{"A"}, 0, {"A"}},
        {{}, 0, {}},
        {{"A", "A"}, 5, {"A", "A"}},
    };
    for (const Case& c : cases) {
        WordDictionary dict;
        dict.longestWordList() = c.list;
        dict.cleanWordList(c.from);
        EXPECT_EQ(dict.longestWordList(), c.expected);
    }
}

TEST_F(FixtureDictionary, AnagramTipWalksForwardToAnEntryWithTwoDifferentWords) {
    // Keys in order: aelrt (alter, ralet), cehin (chien, niche, chine), ceoru (cœur), eeelv (élève).
    // Start at eeelv (one word), wrap to aelrt; first word ralet; second from ralet on, wrapping: alter.
    engine::Random::script({3, 1, 1});
    EXPECT_EQ(dict.getAnagrammeFromDictionary(5), "ralet+alter");
    // Start at cehin (three words): niche, then from chine on: chine.
    engine::Random::script({1, 1, 2});
    EXPECT_EQ(dict.getAnagrammeFromDictionary(5), "niche+chine");
    // Large random numbers are taken modulo the counts.
    engine::Random::script({4 * 1000 + 1, 3 * 7 + 2, 3 * 9 + 2});
    EXPECT_EQ(dict.getAnagrammeFromDictionary(5), "chine+chien");
    // The words come as the dictionary spells them, accents kept; they differ once folded.
    fixture::writeTable(dir.path(), 4, {"aemr:âmer,rame"});
    ASSERT_TRUE(dict.loadGameDictionary(4, path(4)));
    engine::Random::script({0, 0, 0});
    EXPECT_EQ(dict.getAnagrammeFromDictionary(4), "âmer+rame");
    engine::Random::script({0, 1, 1});
    EXPECT_EQ(dict.getAnagrammeFromDictionary(4), "rame+âmer");
}

TEST_F(FixtureDictionary, AnagramTipIsEmptyWhenNoEntryQualifies) {
    // Two words that fold the same do not make a tip; nor does an empty table.
    fixture::writeTable(dir.path(), 4, {"aaaa:aaaa", "ceou:coeu,cœu", "abcd:abcd"});
    ASSERT_TRUE(dict.loadGameDictionary(4, path(4)));
    engine::Random::script({1, 0, 0});
    EXPECT_EQ(dict.getAnagrammeFromDictionary(4), "");
    EXPECT_EQ(dict.getAnagrammeFromDictionary(8), "");
    EXPECT_EQ(dict.getAnagrammeFromDictionary(2), "");  // ai, eu: one word each
    EXPECT_EQ(dict.getAnagrammeFromDictionary(42), "");
}

}  // namespace
