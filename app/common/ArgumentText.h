#pragma once
// How the command-line programs quote what they were given in an error
// message: at most a short prefix (whole characters), between single quotes,
// with control bytes, NUL and bytes that are not UTF-8 written as escapes, so
// that a bad argument can neither flood the terminal nor drive it.
#include <cstddef>
#include <string>
#include <string_view>

namespace cli {

inline constexpr std::size_t kQuotedPrefixBytes = 40;

// Length of the valid UTF-8 sequence of two bytes or more at s[i], 0 when there is none.
inline std::size_t utf8Sequence(std::string_view s, std::size_t i) {
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = at(i);
    std::size_t len = c >= 0xC2 && c <= 0xDF   ? 2
                      : c >= 0xE0 && c <= 0xEF ? 3
                      : c >= 0xF0 && c <= 0xF4 ? 4
                                               : 0;
    if (len == 0 || i + len > s.size()) return 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
    if (at(i + 1) < lo || at(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < len; ++k)
        if (at(i + k) < 0x80 || at(i + k) > 0xBF) return 0;
    if (c == 0xC2 && at(i + 1) <= 0x9F) return 0;  // the C1 control characters
    return len;
}

// 'text' as an error message shows it: "'abc'", "'a\x1b[2J'", "'a\0b'", "'aaaa…'".
inline std::string quoted(std::string_view text) {
    static const char* kHex = "0123456789abcdef";
    std::string out = "'";
    std::size_t i = 0;
    while (i < text.size() && i < kQuotedPrefixBytes) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == 0) {
            out += "\\0";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else if (std::size_t len = c >= 0x80 ? utf8Sequence(text, i) : 0) {
            out.append(text.substr(i, len));
            i += len;
            continue;
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
        ++i;
    }
    if (i < text.size()) out += "…";
    return out + "'";
}

// A line of --batch input that holds nothing but blanks (spaces, tabs, a carriage return).
inline bool isBlankLine(std::string_view line) {
    return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

}  // namespace cli
