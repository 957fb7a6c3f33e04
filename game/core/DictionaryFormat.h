#pragma once
// What the dictionary builder and the game's dictionary loader share: the
// letter folding, the sorted key of a word, the file names and the scrambling
// of the dictionary files. Header only, so that the builder (a host tool) uses
// the very same definitions without linking the game.
//
// A dictionary file "BIN/ressource_N.rsc" holds the words of N letters, one
// line per key:
//     key ":" word ( "," word )* [ ":" commonness ] "\n"
// where key is the word's folded letters sorted by byte value and the words
// are spelled as in the word list (UTF-8, accents, hyphens, apostrophes). The
// commonness, when present, is one digit per word, in the order of the words:
// how common the word is, from 0 (among the most frequent) to 3 (a rare
// tense no list knows); a line without it has every word at
// kDefaultCommonness. The line feeds are stored in clear; every other byte of
// a line is XORed with the scrambling key, restarting at the key's first byte
// on every line.
#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace dictionary {

inline constexpr int kMinWordLength = 2;
inline constexpr int kMaxWordLength = 10;
inline constexpr int kTableCount = kMaxWordLength - kMinWordLength + 1;

// How common a word is: lower is more common. The game prefers the most
// common of the best words it shows and plays; it refuses none for its rank.
inline constexpr int kMostCommon = 0;
inline constexpr int kDefaultCommonness = 2;  // a word no frequency list knows
inline constexpr int kLeastCommon = 3;

// The dictionary file of words of `length` letters, relative to the assets folder.
inline std::string dictionaryFileName(int length) {
    return "BIN/ressource_" + std::to_string(length) + ".rsc";
}

// The scrambling key. Each of its bytes, and each byte XORed with a line feed,
// is a byte that never occurs in UTF-8 text (0xF5 to 0xFF), so no scrambled
// byte of a UTF-8 line can come out as a line feed or NUL. The builder checks
// it anyway.
inline constexpr std::array<unsigned char, 4> kScrambleKey = {0xF6, 0xFD, 0xF5, 0xFC};

// Scrambles (or unscrambles: XOR is its own inverse) one line in place: byte
// i of the line is XORed with byte (i modulo the key's length) of the key.
inline void scrambleLine(char* line, std::size_t size, std::span<const unsigned char> key) {
    if (key.empty()) return;
    for (std::size_t i = 0, k = 0; i < size; ++i) {
        line[i] = static_cast<char>(static_cast<unsigned char>(line[i]) ^ key[k]);
        if (++k == key.size()) k = 0;
    }
}
inline void scrambleLine(char* line, std::size_t size) {
    scrambleLine(line, size, kScrambleKey);
}

// The folding that makes accented words comparable with plain letter tiles,
// applied rule by rule in this order, each to every occurrence.
struct Folding {
    std::string_view from;
    std::string_view to;
};
inline constexpr std::array<Folding, 24> kFoldingTable = {{
    {"\xC3\xA2", "a"},                                            // â
    {"\xC3\xA0", "a"},                                            // à
    {"\xC3\xA9", "e"},                                            // é
    {"\xC3\xA8", "e"},                                            // è
    {"\xC3\xAA", "e"},                                            // ê
    {"\xC3\xAB", "e"},                                            // ë
    {"\xC3\xAE", "i"},                                            // î
    {"\xC3\xAF", "i"},                                            // ï
    {"\xC3\xB4", "o"},                                            // ô
    {"\xC3\xB6", "o"},                                            // ö
    {"\xC3\xBB", "u"},                                            // û
    {"\xC3\xBC", "u"},                                            // ü
    {"\xC3\xB9", "u"},                                            // ù
    {"\xC3\xA7", "c"},                                            // ç
    {"\xC5\x93", "oe"},                                           // œ
    {"\xC3\xA6", "ae"},                                           // æ
    {"-", ""},          {" ", ""}, {"'", ""}, {"\xC3\xBF", "y"},  // ÿ
    {"\xC3\xA4", "a"},                                            // ä
    {"\xC3\xB1", "n"},                                            // ñ
    {"\xC3\xB3", "o"},                                            // ó
    {"\xC3\xA3", "a"},                                            // ã
}};

// A copy of the word with the folding table applied. Upper-case letters are kept.
inline std::string foldWord(std::string_view word) {
    std::string out(word);
    bool plain = std::none_of(out.begin(), out.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x80 || c == '-' || c == ' ' || c == '\'';
    });
    if (plain) return out;
    for (const Folding& rule : kFoldingTable) {
        std::size_t pos = 0;
        while ((pos = out.find(rule.from, pos)) != std::string::npos) {
            out.replace(pos, rule.from.size(), rule.to);
            pos += rule.to.size();
        }
    }
    return out;
}

// The key of a word's letters: its bytes sorted by byte value, ascending.
inline std::string sortedKey(std::string_view letters) {
    std::string key(letters);
    std::sort(key.begin(), key.end(),
              [](char a, char b) { return static_cast<unsigned char>(a) < static_cast<unsigned char>(b); });
    return key;
}

// True when every byte is a letter from a to z.
inline bool isPlainLowerCase(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

}  // namespace dictionary
