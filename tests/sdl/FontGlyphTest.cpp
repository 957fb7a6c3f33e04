// The game's fonts draw every character its texts use: the texts file, the
// no-break spaces of French punctuation and the signs of a calculation.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

// Decodes UTF-8 by hand into a set, so a character used many times is checked once. The lead byte
// tells how many bytes follow; nothing is validated, so the input must be well-formed.
std::set<char32_t> codePoints(const std::string& utf8) {
    std::set<char32_t> found;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or
        // three following bytes. E2 80 99 starts as 2, becomes 0x80, then 0x2019.
        char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < utf8.size(); ++k) c = (c << 6) | (utf8[i + k] & 0x3F);
        // Line ends and other control characters have no glyph to look for.
        if (c >= 0x20) found.insert(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return found;
}

TEST(FontGlyphs, BothFontsDrawEveryCharacterOfTheTexts) {
    std::ifstream in(ZORM_TEST_SOURCE_DIR "/assets/locale/fr/localizable.strings", std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    std::set<char32_t> wanted = codePoints(content.str());
    // A file that cannot be opened gives an empty set, and the font checks would then pass on
    // little more than the signs added below.
    ASSERT_GT(wanted.size(), 60u);
    for (char32_t c :
         {U'\u00A0', U'\u202F', U'\u00D7', U'\u2212', U'\u00F7', U'\u00AB', U'\u00BB', U'\u2019'})
        wanted.insert(c);
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    for (const char* font : {"Thonburi.ttf", "Thonburi-Bold.ttf"}) {
        SCOPED_TRACE(font);
        TTF_Font* f = TTF_OpenFont((std::string(ZORM_TEST_ASSETS) + "/fonts/" + font).c_str(), 24);
        ASSERT_NE(f, nullptr) << TTF_GetError();
        for (char32_t c : wanted)
            EXPECT_TRUE(TTF_GlyphIsProvided32(f, static_cast<Uint32>(c)))
                << "U+" << std::hex << std::uppercase << static_cast<unsigned>(c);
        TTF_CloseFont(f);
    }
    TTF_Quit();
}

}  // namespace
