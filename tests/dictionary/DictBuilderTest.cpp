// The dictionary builder: folding and grouping a word list, scrambling the
// files, and the round trip through the game's loader.
#include <gtest/gtest.h>

#include <sstream>

#include "DictBuilder.h"
#include "Fixture.h"
#include "core/WordDictionary.h"

namespace {

using Words = std::vector<std::string>;

// Feeds word lists to the builder and checks what comes out at three levels: the tables in memory,
// the encoded bytes, and the files the program writes. Most tests group a list into one table per
// word length, then read a table directly or encode it and unscramble the lines. The last two run
// the program itself in a temporary folder, and the round trip loads its files as the game does.
// The sample list below is shared, so a word added to it changes the expected lists and the total
// of 10.
const char* kWordList =
    "a\n"  // one letter: dropped
    "chien\n"
    "niche\n"
    "chien\n"  // a repeat: kept once
    "été\n"
    "ete\n"
    "Été\n"  // a capital is not folded: dropped
    "cœur\n"
    "aujourd'hui\n"  // ten letters once folded
    "porte-clé\n"
    "anticonstitutionnel\n"  // too long
    "crème brûlée\n"         // eleven letters once folded: dropped
    "s.v.p\n"                // a full stop: dropped
    "mañana\n"
    "pot-au-feu\r\n"  // a carriage return is not part of the word
    "\n"
    "chine\n";

// EXPECT_TRUE rather than ASSERT_TRUE, because an ASSERT can't be used in a function that returns
// a value. After a failure the caller still gets whatever the tables hold.
dictbuild::Tables group(const std::string& list) {
    std::istringstream in(list);
    dictbuild::Tables tables;
    dictbuild::Counts counts;
    std::string error;
    EXPECT_TRUE(dictbuild::groupWords(in, tables, counts, error)) << error;
    return tables;
}

// Index 0 holds the two-letter words, so length 5 is index 3 and length 10 is index 8. Nothing
// checks the range, and the reference lives only as long as `tables`.
const dictbuild::Table& tableOf(const dictbuild::Tables& tables, int length) {
    return tables[length - 2];
}

// The clear lines of an encoded file.
Words clearLines(std::string bytes) {
    Words lines;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);) {
        // Scrambling is its own inverse, so the call that scrambles a line also clears it.
        // Splitting on line feeds first works only because the encoder refuses a line whose
        // scrambled bytes contain one.
        dictionary::scrambleLine(line.data(), line.size());
        lines.push_back(line);
    }
    return lines;
}

TEST(DictBuilder, GroupsFoldedWordsUnderTheirSortedKeyInListOrder) {
    const dictbuild::Tables tables = group(kWordList);
    EXPECT_EQ(tableOf(tables, 5).at("cehin"), (Words{"chien", "niche", "chine"}));
    EXPECT_EQ(tableOf(tables, 3).at("eet"), (Words{"été", "ete"}));
    EXPECT_EQ(tableOf(tables, 5).at("ceoru"), (Words{"cœur"}));
    EXPECT_EQ(tableOf(tables, 10).at("adhijoruuu"), (Words{"aujourd'hui"}));
    EXPECT_EQ(tableOf(tables, 8).at("ceeloprt"), (Words{"porte-clé"}));
    EXPECT_EQ(tableOf(tables, 8).at("aefoptuu"), (Words{"pot-au-feu"}));
    EXPECT_EQ(tableOf(tables, 6).at("aaamnn"), (Words{"mañana"}));

    std::size_t total = 0;
    for (const auto& table : tables)
        for (const auto& [key, words] : table) total += words.size();
    // The lookups above can't see a word kept by mistake under another key; the total can. Of the
    // 17 lines, six are dropped and one is a repeat, which leaves 10.
    EXPECT_EQ(total, 10u);
}

TEST(DictBuilder, WritesHowCommonEachWordIsAfterItsLine) {
    std::istringstream in("chien\t0\nniche\t3\nchine\neau\t2\nété\t1\n");
    dictbuild::Tables tables;
    dictbuild::Counts counts;
    dictbuild::Commonness commonness;
    std::string error;
    ASSERT_TRUE(dictbuild::groupWords(in, tables, counts, error, &commonness)) << error;
    EXPECT_EQ(tableOf(tables, 5).at("cehin"), (Words{"chien", "niche", "chine"}));
    auto lines = [&](int length) {
        const auto bytes =
            dictbuild::encodeTable(tableOf(tables, length), dictionary::kScrambleKey, error, &commonness);
        // A failed encoding gives an empty list, so the comparison fails instead of reading an
        // empty optional.
        return bytes ? clearLines(*bytes) : Words{};
    };
    // One digit per word, in the order of the words: chien 0, niche 3, and chine, which has no
    // number in the list, the default 2.
    EXPECT_EQ(lines(5), (Words{"cehin:chien,niche,chine:032"}));
    EXPECT_EQ(lines(3), (Words{"aeu:eau", "eet:été:1"}));  // every word at the default: no field

    for (const char* bad : {"chien\t4\n", "chien\t\n", "chien\t01\n", "chien\tx\n"}) {
        std::istringstream badIn(bad);
        dictbuild::Tables t;
        dictbuild::Counts c;
        EXPECT_FALSE(dictbuild::groupWords(badIn, t, c, error, &commonness)) << bad;
        EXPECT_NE(error.find("line 1"), std::string::npos) << error;
    }
}

TEST(DictBuilder, RefusesAWordListThatIsNotUtf8) {
    std::istringstream in("chien\nniche\n\xE9t\xE9\n");  // "été" in Latin-1
    dictbuild::Tables tables;
    dictbuild::Counts counts;
    std::string error;
    EXPECT_FALSE(dictbuild::groupWords(in, tables, counts, error));
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;
}

TEST(DictBuilder, Utf8Check) {
    for (const char* good : {"", "abc", "été", "cœur", "\xF0\x9F\x98\x80"})
        EXPECT_TRUE(dictbuild::isValidUtf8(good));
    // In order: a lead byte alone, a sequence cut short, a wrong second byte, an overlong form, a
    // surrogate, a value past U+10FFFF, and a byte UTF-8 never uses.
    for (const char* bad : {"\xE9", "\xC3", "\xC3(", "\xC0\xAF", "\xED\xA0\x80", "\xF5\x80\x80\x80", "\xFF"})
        EXPECT_FALSE(dictbuild::isValidUtf8(bad)) << bad;
}

TEST(DictBuilder, WritesOneScrambledLinePerKeyInKeyOrder) {
    const dictbuild::Tables tables = group(kWordList);
    std::string error;
    const auto bytes = dictbuild::encodeTable(tableOf(tables, 5), dictionary::kScrambleKey, error);
    ASSERT_TRUE(bytes) << error;
    EXPECT_EQ(bytes->find("chien"), std::string::npos);  // not in clear
    EXPECT_EQ(clearLines(*bytes), (Words{"cehin:chien,niche,chine", "ceoru:cœur"}));
}

TEST(DictBuilder, FailsWhenAScrambledByteWouldBeALineFeedOrNul) {
    dictbuild::Table table;
    // The line is "cehin:chien", with 'h' at positions 2 and 7. One is even and one odd, so a
    // two-byte key repeated along the line puts its second byte on one of them.
    table["cehin"] = {"chien"};
    std::string error;
    // 'h' (0x68) XOR 0x68 is NUL; 'h' XOR 0x62 is a line feed.
    const unsigned char nulKey[] = {0x01, 0x68};
    EXPECT_FALSE(dictbuild::encodeTable(table, nulKey, error));
    EXPECT_NE(error.find("NUL"), std::string::npos) << error;
    const unsigned char lineFeedKey[] = {0x01, 0x62};
    EXPECT_FALSE(dictbuild::encodeTable(table, lineFeedKey, error));
    EXPECT_NE(error.find("line feed"), std::string::npos) << error;
}

TEST(DictBuilder, RoundTripThroughTheProgramAndTheLoader) {
    fixture::TempDir dir;
    fixture::writeFile(dir / "words", kWordList);
    const fixture::RunResult r = fixture::run(std::string(ZORM_TEST_BINARY_DIR "/zorm-dictbuild --input '") +
                                              (dir / "words") + "' --output '" + (dir / "assets") + "'");
    ASSERT_EQ(r.status, 0) << r.err;

    WordDictionary dict;
    for (int length : {3, 5, 6, 8, 10})
        EXPECT_TRUE(dict.loadGameDictionary(length, WordDictionary::dictionaryPath(dir / "assets", length)));
    // A length without words gets an empty file, which loads as a missing one.
    EXPECT_EQ(fixture::readFile(WordDictionary::dictionaryPath(dir / "assets", 4)), "");
    EXPECT_EQ(dict.isMot("coeur"), "cœur");
    EXPECT_EQ(dict.isMot("ete"), "été");  // the first spelling of the entry
    EXPECT_EQ(dict.isMot("aujourdhui"), "aujourd'hui");
    EXPECT_EQ(dict.isMot("portecle"), "porte-clé");
    dict.wordsForLetters("eet");
    // "nichi" has no entry and adds nothing. The list builds up over the three calls, so the
    // expected words follow the order of the calls.
    dict.wordsForLetters("nichi");
    dict.wordsForLetters("niche");
    EXPECT_EQ(dict.longestWordList(), (Words{"été", "ete", "chien", "niche", "chine"}));
}

TEST(DictBuilder, ProgramReportsAMissingWordList) {
    fixture::TempDir dir;
    const fixture::RunResult r = fixture::run(std::string(ZORM_TEST_BINARY_DIR "/zorm-dictbuild --input '") +
                                              (dir / "none") + "' --output '" + dir.path() + "'");
    EXPECT_NE(r.status, 0);
    // The status alone proves little, since the shell also returns non-zero when it can't find the
    // program. The message shows that the program ran and refused the input.
    EXPECT_NE(r.err.find("cannot open"), std::string::npos) << r.err;
}

}  // namespace
