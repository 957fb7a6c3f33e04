// zorm-words from the command line: arguments, output, exit status.
#include <gtest/gtest.h>

#include <sstream>

#include "Fixture.h"

namespace {

// Runs zorm-words as a separate process and checks what it prints and the status it ends with. The
// fixture writes a small dictionary of lengths 2 to 10 into a temporary folder, and words() puts
// that folder behind --assets before the arguments of a test. The statuses checked are 0 for a run
// that worked, even without a word found, 1 for bad letters, 2 for bad arguments and 3 for a
// dictionary that cannot be read. The last test gives no folder and so depends on the dictionary
// built beside the program.
const std::string kProgram = ZORM_TEST_BINARY_DIR "/zorm-words";

class ZormWords : public ::testing::Test {
  protected:
    void SetUp() override {
        fixture::writeTable(dir / "assets", 2, {"ae:ae", "eu:eu"});
        fixture::writeTable(dir / "assets", 5, {"cehin:chien,niche", "ceoru:cœur"});
        // The other lengths get one word made of z alone, so a table exists for them but no
        // letters used with this fixture can make its word.
        for (int length : {3, 4, 6, 7, 8, 9, 10}) {
            const std::string z(static_cast<std::size_t>(length), 'z');
            fixture::writeTable(dir / "assets", length, {z + ":" + z});
        }
    }
    // The arguments go into the command unquoted, so a test must bring its own quotes for spaces,
    // accents or an empty string, and can use a shell substitution.
    fixture::RunResult words(const std::string& args, const std::string& input = "") {
        return fixture::run(kProgram + " --assets '" + (dir / "assets") + "' " + args, input);
    }

    fixture::TempDir dir;
};

TEST_F(ZormWords, PrintsTheLongestWordsOnceEach) {
    // With two e in the draw, each word can be made in two ways, yet it is printed once.
    const fixture::RunResult r = words("nicheeqqqq");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "chien\nniche\n");
    EXPECT_EQ(words("rocueqqqqq").out, "cœur\n");  // as the dictionary spells it
}

TEST_F(ZormWords, SaysSoWhenNoWordCanBeMade) {
    const fixture::RunResult r = words("qq");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("no word"), std::string::npos) << r.out;
}

TEST_F(ZormWords, AcceptsTheBinFolderAsAssets) {
    const fixture::RunResult r = fixture::run(kProgram + " --assets '" + (dir / "assets/BIN") + "' eaqq");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "ae\n");
}

TEST_F(ZormWords, BatchWritesLengthTabWords) {
    // The carriage return of the second line is not taken as a letter, and a line without words
    // still gives its 0 and tab, so results stay in step with the draws.
    const fixture::RunResult r = words("--batch", "nicheeqqqq\nqqqq\r\neauq\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "5\tchien,niche\n0\t\n2\tae,eu\n");
}

TEST_F(ZormWords, TakesCapitalsAndAccentedLettersAsPlainLetters) {
    const struct {
        const char* letters;
        const char* words;
    } cases[] = {
        {"NICHEEQQQQ", "chien\nniche\n"},
        {"'nîchéèqqqq'", "chien\nniche\n"},
        {"'RÔCÜÉQQQQQ'", "cœur\n"},
        {"'ŒURCQQQQQ'", "cœur\n"},  // the ligature is two letters
        {"'ÀË'", "ae\n"},
    };
    // ŒURCQQQQQ has nine characters but counts as ten letters, just within the limit; ÀË is four
    // bytes but two letters, the least allowed.
    for (const auto& c : cases) {
        const fixture::RunResult r = words(c.letters);
        EXPECT_EQ(r.status, 0) << c.letters << ": " << r.err;
        EXPECT_EQ(r.out, c.words) << c.letters;
    }
    EXPECT_EQ(words("--batch", "Ae\n").out, "2\tae\n");
}

TEST_F(ZormWords, RefusesBadLetters) {
    // The × sits among the accented capitals in Latin-1 but is no letter, so a plain range test
    // would let it through.
    for (const char* bad : {"a", "abcdefghijk", "ab1", "'é1'", "'ab cd'", "'a-b'", "''", "'ÀËÉ×'"}) {
        const fixture::RunResult r = words(bad);
        EXPECT_EQ(r.status, 1) << bad;
        EXPECT_NE(r.err.find("2 to 10 letters a-z"), std::string::npos) << bad << ": " << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(ZormWords, BatchNamesTheBadLineAndStopsThere) {
    const fixture::RunResult r = words("--batch", "nicheeqqqq\nniche!\neauq\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
    // The first line's result is out before the second is read as bad; the third gives nothing.
    EXPECT_EQ(r.out, "5\tchien,niche\n");
}

TEST_F(ZormWords, BatchSkipsBlankLines) {
    const fixture::RunResult r = words("--batch", "\nnicheeqqqq\n\n  \t\r\neauq\n\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "5\tchien,niche\n2\tae,eu\n");
    EXPECT_EQ(words("--batch", "\n").out, "");
}

TEST_F(ZormWords, ErrorsQuoteAShortPrefixWithControlBytesEscaped) {
    // The 40 characters kept include the dashes of an option, hence 38 x after them. The batch
    // input states its size of 6 because a plain literal would end at the zero byte.
    const struct {
        std::string args, input, quoted;
    } cases[] = {
        {std::string(5000, 'a'), "", "'" + std::string(40, 'a') + "…'"},
        {"\"$(printf 'ab\\033[2J')\"", "", "'ab\\x1b[2J'"},
        {"--batch", std::string("ab\0cd\n", 6), "line 1: 'ab\\0cd'"},
        {"--" + std::string(300, 'x'), "", "unknown option '--" + std::string(38, 'x') + "…'"},
    };
    for (const auto& c : cases) {
        const fixture::RunResult r = words(c.args, c.input);
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.err.find(c.quoted), std::string::npos) << r.err;
        EXPECT_LT(r.err.size(), 200u) << r.err;
    }
}

TEST_F(ZormWords, ArgumentErrors) {
    struct Case {
        std::string args;
        int status;
    };
    const Case cases[] = {
        {"", 2},                  // no letters
        {"abc def", 2},           // two letter strings
        {"--batch abc", 2},       // both
        {"--frobnicate abc", 2},  // unknown option
    };
    for (const Case& c : cases) {
        const fixture::RunResult r = words(c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_FALSE(r.err.empty()) << c.args;
    }
    // Run without words(), which would supply the missing folder.
    EXPECT_EQ(fixture::run(kProgram + " --assets").status, 2);
}

TEST_F(ZormWords, Help) {
    const fixture::RunResult r = fixture::run(kProgram + " --help");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Usage: zorm-words"), std::string::npos);
    EXPECT_NE(r.out.find("--batch"), std::string::npos);
    EXPECT_NE(r.out.find("--assets"), std::string::npos);
}

TEST_F(ZormWords, MissingDictionaryIsReported) {
    const fixture::RunResult r = fixture::run(kProgram + " --assets '" + (dir / "nowhere") + "' abcd");
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("cannot be read"), std::string::npos) << r.err;
}

TEST(ZormWordsBuilt, FindsTheBuiltDictionaryNextToItself) {
    // Six letters make "maison" and its anagrams; the four z add nothing.
    const fixture::RunResult r = fixture::run(kProgram + " maisonzzzz");
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    bool maison = false;
    for (std::string line; std::getline(lines, line);) {
        maison = maison || line == "maison";
        // The size is in bytes, which equals the letters only for words spelt without accents.
        EXPECT_EQ(line.size(), 6u) << line;
    }
    EXPECT_TRUE(maison) << r.out;
}

}  // namespace
