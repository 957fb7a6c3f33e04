// The rules that turn the texts file into the key -> text map, the lookup, and
// the in-place replacement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/LocalizedStrings.h"
#include "engine/Log.h"

namespace {

// `what` names the rule under test and is printed when the case fails; `line` is given to the
// parser as the whole file.
struct LineCase {
    const char* what;
    std::string line;
    std::string key;
    std::string text;
};

class OneLine : public testing::TestWithParam<LineCase> {};

// The size check is an ASSERT because the next lines dereference begin(), which an empty map does
// not allow. It also proves that the line produced no second entry.
TEST_P(OneLine, StoresItsKeyAndText) {
    const LineCase& c = GetParam();
    const LocalizedStringMap texts = parseLocalizedStrings(c.line);
    ASSERT_EQ(texts.size(), 1u) << c.what;
    EXPECT_EQ(texts.begin()->first, c.key) << c.what;
    EXPECT_EQ(texts.begin()->second, c.text) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, OneLine,
    testing::Values(
        LineCase{"conventional line", R"l("Title" = "Bonjour";)l", "Title", "Bonjour"},
        LineCase{"UTF-8 passes unchanged", R"l("Nom" = "Zélie, cœur";)l", "Nom", "Zélie, cœur"},
        LineCase{"two slashes inside the quotes cut the closing quote away", R"l("Site" = "Voir http://x";)l",
                 "Site", "Voir http:"},
        LineCase{"a space before the slashes is kept", R"l("Site" = "Voir //x";)l", "Site", "Voir "},
        LineCase{"an equals sign ends the text", R"l("Calc" = "2 + 2 = 4";)l", "Calc", "2 + 2 "},
        LineCase{"a second equals sign and what follows are ignored", R"l("K" = "un" = "deux";)l", "K", "un"},
        LineCase{"the marker becomes a line break", R"l("K" = "deux_RC_lignes";)l", "K", "deux\nlignes"},
        LineCase{"the marker works in keys too", R"l("A_RC_B" = "x";)l", "A\nB", "x"},
        LineCase{"without quotes a part stays whole, spaces included", "Key = some text ", "Key ",
                 " some text "},
        LineCase{"a lone quote keeps what follows it", R"l(  "Key = "Text";)l", "Key ", "Text"},
        LineCase{"what follows the closing quote is dropped", R"l("K" = "Text"; // note)l", "K", "Text"},
        LineCase{"a carriage return after the closing quote is dropped", "\"K\" = \"Text\";\r", "K", "Text"},
        LineCase{"a carriage return stays in an unquoted text", "K=Text\r", "K", "Text\r"},
        LineCase{"an empty text", R"l("K" = "";)l", "K", ""},
        LineCase{"percent signs are plain bytes", R"l("K" = "%i (%.0f %%)";)l", "K", "%i (%.0f %%)"}));

// Two of these lines do hold an equals sign, but behind the slashes: they would add entries if the
// parser looked for the sign before cutting the comment. An empty input must give an empty map as
// well.
TEST(LocalizedStrings, LinesWithoutEqualsSignAddNothing) {
    const std::string content =
        "\n"
        "// Section = title\n"
        "[Menu]\n"
        "\"Key\" \"no sign\";\n"
        "\"Key\" // = behind the comment\n"
        "   \n";
    EXPECT_TRUE(parseLocalizedStrings(content).empty());
    EXPECT_TRUE(parseLocalizedStrings("").empty());
}

TEST(LocalizedStrings, ReadsEveryLineUpToTheFirstNul) {
    // Mixes both line endings and leaves the last line unterminated, so C is lost if the parser
    // only accepts lines closed by a line feed.
    std::string content = "\"A\" = \"1\";\r\n\"B\" = \"2\";\n\"C\" = \"3\";";  // no final line feed
    LocalizedStringMap texts = parseLocalizedStrings(content);
    EXPECT_EQ(texts, (LocalizedStringMap{{"A", "1"}, {"B", "2"}, {"C", "3"}}));

    // The count-and-character form of insert is needed, as a "\0" literal would be read as an
    // empty C string. The NUL lands just before the B line, so A survives while B and C, though
    // still in the std::string, are not read.
    content.insert(content.find("\"B\""), 1, '\0');
    texts = parseLocalizedStrings(content);
    EXPECT_EQ(texts, (LocalizedStringMap{{"A", "1"}}));
}

// Storing with an overwriting assignment would give "second" and fail here. The L line shows that
// a duplicate is skipped without ending the parse.
TEST(LocalizedStrings, FirstLineWithAKeyWins) {
    const LocalizedStringMap texts = parseLocalizedStrings(
        "\"K\" = \"premier\";\n"
        "\"K\" = \"second\";\n"
        "\"L\" = \"autre\";\n");
    EXPECT_EQ(texts, (LocalizedStringMap{{"K", "premier"}, {"L", "autre"}}));
}

// The bound is 2000 bytes, not characters. With 1999 letters, é would occupy bytes 2000 and 2001,
// so it is dropped whole and 1999 bytes remain. With 1998 letters, é ends exactly on the bound and
// stays, and only the b goes.
TEST(LocalizedStrings, ALongTextIsCutAtTheBoundBetweenWholeCharacters) {
    const std::string e = "\xC3\xA9";  // é, two bytes
    struct Case {
        std::string text, kept;
    } cases[] = {
        {std::string(2000, 'a'), std::string(2000, 'a')},
        {std::string(100000, 'a'), std::string(2000, 'a')},
        {std::string(1999, 'a') + e, std::string(1999, 'a')},  // é would cross the bound
        {std::string(1998, 'a') + e + "b", std::string(1998, 'a') + e},
    };
    std::string file;
    // All the cases go into one file under the keys K0 to K3, so each index ties a parsed text to
    // its expected one, and a cut text must not disturb the lines after it.
    for (size_t i = 0; i < std::size(cases); ++i)
        file += "\"K" + std::to_string(i) + "\" = \"" + cases[i].text + "\";\n";
    // The capture has to surround the parse, since the notice about a cut text is written to
    // stderr while parsing.
    testing::internal::CaptureStderr();
    const LocalizedStringMap texts = parseLocalizedStrings(file);
    const std::string logged = testing::internal::GetCapturedStderr();
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(texts.at("K" + std::to_string(i)), cases[i].kept) << i;
    // K0 is exactly 2000 bytes long, so it is within the bound and must not be reported; K1 is
    // over it and must be, with its original length.
    EXPECT_EQ(logged.find("K0"), std::string::npos);
    EXPECT_NE(logged.find("K1 is 100000 bytes, cut to 2000"), std::string::npos) << logged;
}

TEST(LocalizedStrings, LookupAnswersTheTextOrReportsTheMissingKey) {
    // The list of missing content is shared by the whole process: it is emptied here so that
    // earlier tests cannot affect the comparison, and again at the end so that these deliberate
    // misses do not reach later ones.
    engine::clearMissingContent();
    const LocalizedStringMap texts = parseLocalizedStrings("\"guestName\" = \"Invité\";\n");

    EXPECT_EQ(lookupLocalizedString(texts, "guestName"), "Invité");
    EXPECT_TRUE(engine::missingContent().empty());

    EXPECT_EQ(lookupLocalizedString(texts, "NoSuchKey"), "NoSuchKey");
    // The same miss a second time still returns the key, yet the list checked below holds "text
    // NoSuchKey" once: reports are not repeated, and they keep the order of first appearance.
    EXPECT_EQ(lookupLocalizedString(texts, "NoSuchKey"), "NoSuchKey");
    EXPECT_EQ(lookupLocalizedString(LocalizedStringMap{}, ""), "");
    EXPECT_EQ(engine::missingContent(), (std::vector<std::string>{"text NoSuchKey", "text "}));
    engine::clearMissingContent();
}

struct ReplaceCase {
    std::string text;
    std::string from;
    std::string to;
    std::string expected;
};

class ReplaceAll : public testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceAll, ReplacesEachOccurrenceOnce) {
    const ReplaceCase& c = GetParam();
    // Replace edits its argument in place and GetParam() is const, so the test works on a copy and
    // keeps the original for the failure message.
    std::string text = c.text;
    Replace(text, c.from, c.to);
    EXPECT_EQ(text, c.expected) << "'" << c.text << "': '" << c.from << "' -> '" << c.to << "'";
}

// The overlapping cases tell the direction of the search: in "aaa" the match for "aa" is taken at
// index 1, giving "ab", where a search from the left would give "ba". In "aabb" removing the inner
// "ab" joins a new "ab", which must remain. An empty `from` must change nothing, although it would
// match at every position.
INSTANTIATE_TEST_SUITE_P(Cases, ReplaceAll,
                         testing::Values(
                             // The game's own uses: line breaks and letter folding.
                             ReplaceCase{"a_RC_b_RC_c", "_RC_", "\n", "a\nb\nc"},
                             ReplaceCase{"_RC__RC_", "_RC_", "\n", "\n\n"},
                             ReplaceCase{"porte-clé", "-", "", "porteclé"},
                             ReplaceCase{"a--b-", "-", "", "ab"}, ReplaceCase{"élève", "é", "e", "elève"},
                             ReplaceCase{"cœur œil", "œ", "oe", "coeur oeil"},
                             // A longer replacement that contains what it replaces is not searched again.
                             ReplaceCase{"aaa", "a", "aa", "aaaaaa"}, ReplaceCase{"a", "a", "ba", "ba"},
                             ReplaceCase{"abc", "b", "xbx", "axbxc"},
                             // Nor is text brought together by a shorter one.
                             ReplaceCase{"aabb", "ab", "", "ab"},
                             // Overlapping occurrences: the one further right wins.
                             ReplaceCase{"aaa", "aa", "b", "ab"}, ReplaceCase{"aaaa", "aa", "b", "bb"},
                             // Nothing to do.
                             ReplaceCase{"abc", "", "x", "abc"}, ReplaceCase{"", "a", "b", ""},
                             ReplaceCase{"abc", "abcd", "x", "abc"}, ReplaceCase{"abc", "abc", "", ""}));

// Each a must be replaced exactly once, so 10000 bytes become 20000. A loop that searched its own
// output again would find a new a each time and never end.
TEST(Replace, EndsOnALongTextWithASelfContainingReplacement) {
    std::string text(10000, 'a');
    Replace(text, "a", "aa");
    EXPECT_EQ(text, std::string(20000, 'a'));
}

}  // namespace
