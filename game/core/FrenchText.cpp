/*
 * Fits UTF-8 strings to French usage for display: elision before a name, capitals, singular or
 * plural, spacing of punctuation, and signs in calculations. The elision looks at a name's first
 * two code points, stripped of case and accents, and then edits the end of the caller's text.
 * Agreement scans a text for groups in braces and lets the count pick one side of each. The
 * remaining passes copy their input into a new string, working on bytes and keeping no state
 * between calls.
 */
#include "core/FrenchText.h"

#include <cstdint>
#include <string>

namespace french {

namespace {

constexpr const char* kNarrowNoBreakSpace = "\u202F";
constexpr const char* kNoBreakSpace = "\u00A0";

// The code point starting at `at`, advancing `at` past it; 0 at the end or on a broken sequence.
char32_t decode(const std::string& s, std::size_t& at) {
    if (at >= s.size()) return 0;
    const auto lead = static_cast<unsigned char>(s[at++]);
    if (lead < 0x80) return lead;
    // The lead byte's high bits give the number of continuation bytes; a stray continuation byte
    // or an invalid lead gives 0 and ends the decoding there.
    const int extra = (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : 0;
    if (extra == 0) return 0;
    // Keeps the lead's payload bits: 5, 4 or 3 of them for 1, 2 or 3 extra bytes. For é (C3 A9),
    // C3 leaves 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
    char32_t c = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i, ++at) {
        if (at >= s.size() || (static_cast<unsigned char>(s[at]) & 0xC0) != 0x80) return 0;
        c = (c << 6) | (static_cast<unsigned char>(s[at]) & 0x3F);
    }
    return c;
}

// The letter without its accent, in lower case, for the Latin letters French uses; 0 otherwise.
char baseLetter(char32_t c) {
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
    if (c >= 'a' && c <= 'z') return static_cast<char>(c);
    switch (c) {
        case U'À':
        case U'Â':
        case U'Ä':
        case U'à':
        case U'â':
        case U'ä':
        case U'Æ':
        case U'æ':
            return 'a';
        case U'É':
        case U'È':
        case U'Ê':
        case U'Ë':
        case U'é':
        case U'è':
        case U'ê':
        case U'ë':
            return 'e';
        case U'Î':
        case U'Ï':
        case U'î':
        case U'ï':
            return 'i';
        case U'Ô':
        case U'Ö':
        case U'ô':
        case U'ö':
        case U'Œ':
        case U'œ':
            return 'o';
        case U'Ù':
        case U'Û':
        case U'Ü':
        case U'ù':
        case U'û':
        case U'ü':
            return 'u';
        case U'Ÿ':
        case U'ÿ':
            return 'y';
        case U'Ç':
        case U'ç':
            return 'c';
        default:
            return 0;
    }
}

// Leaves y out, because startsWithVowelSound settles y by the letter after it.
bool isVowel(char letter) {
    return letter == 'a' || letter == 'e' || letter == 'i' || letter == 'o' || letter == 'u';
}

bool isAsciiLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

bool startsWithVowelSound(const std::string& word) {
    std::size_t at = 0;
    // The two calls share `at`, so their order matters: the second reads the code point after the
    // first. A one-letter word gives 0 for second.
    const char first = baseLetter(decode(word, at));
    const char second = baseLetter(decode(word, at));
    if (isVowel(first)) return true;
    if (first == 'h') return isVowel(second) || second == 'y';
    // A y counts as a vowel only before a consonant: "Yves" elides, "Yann" does not, nor does a
    // lone "Y".
    if (first == 'y') return second != 0 && !isVowel(second) && second != 'y';
    return false;
}

// Appends name to text, eliding a last "de", "le", "la" or "que" when the name starts with a vowel
// sound: "Le mot de " and "Alice" give "Le mot d’Alice". The text must end with a plain space for
// this; otherwise the name is simply added.
void appendName(std::string& text, const std::string& name) {
    static const char* const kEliding[] = {"de", "le", "la", "que"};
    if (startsWithVowelSound(name) && !text.empty() && text.back() == ' ') {
        for (const char* word : kEliding) {
            const std::string w(word);
            const std::size_t len = w.size() + 1;  // the word and its space
            if (text.size() < len) continue;
            const std::size_t start = text.size() - len;
            // The whole word: at the start or after a space, an apostrophe-free boundary.
            if (start > 0 && text[start - 1] != ' ' && text[start - 1] != '\n') continue;
            const char c0 = text[start];
            // Only the first letter may be a capital, so "De " elides like "de " while "DE "
            // stays.
            if (c0 != w[0] && c0 != w[0] - 'a' + 'A') continue;
            if (text.compare(start + 1, w.size() - 1, w, 1) != 0) continue;
            // "de " -> "d’" (the typographic apostrophe), keeping everything but the last vowel and the
            // space.
            text.erase(text.size() - 2);
            text += "\u2019";
            break;
        }
    }
    text += name;
}

std::string capitals(const std::string& text) {
    static const std::pair<const char*, const char*> kAccented[] = {
        {"à", "À"}, {"â", "Â"}, {"ä", "Ä"}, {"ç", "Ç"}, {"é", "É"}, {"è", "È"},
        {"ê", "Ê"}, {"ë", "Ë"}, {"î", "Î"}, {"ï", "Ï"}, {"ô", "Ô"}, {"ö", "Ö"},
        {"ù", "Ù"}, {"û", "Û"}, {"ü", "Ü"}, {"ÿ", "Ÿ"}, {"æ", "Æ"}, {"œ", "Œ"},
    };
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c >= 'a' && c <= 'z') {
            out += static_cast<char>(c - 'a' + 'A');
            ++i;
            continue;
        }
        bool done = false;
        // Matches whole UTF-8 sequences, since one accented letter takes several bytes and cannot
        // be compared as a char.
        for (const auto& [small, capital] : kAccented) {
            const std::size_t n = std::char_traits<char>::length(small);
            if (text.compare(i, n, small) == 0) {
                out += capital;
                i += n;
                done = true;
                break;
            }
        }
        // Anything else, including a multi-byte character not in the table, passes through byte by
        // byte unchanged.
        if (!done) out += text[i++];
    }
    return out;
}

// French keeps the singular for 0 as well as 1, and here for -1; the plural starts at 2 and -2.
// The result refers to one of the arguments, so a caller passing temporaries must use it within
// the same expression.
const std::string& pluralForm(int count, const std::string& singular, const std::string& plural) {
    return count >= -1 && count <= 1 ? singular : plural;
}

// Reads a group such as "{mot|mots}" at `at`, appends the side that fits count and moves `at` past
// the brace. When it returns false, `at` and out are untouched, so the caller can copy the
// character itself.
bool takePluralGroup(const std::string& text, std::size_t& at, int count, std::string& out) {
    if (at >= text.size() || text[at] != '{') return false;
    const std::size_t bar = text.find('|', at);
    const std::size_t close = text.find('}', at);
    // A second '{' before the close rejects the group, so groups do not nest; find's npos is
    // larger than any position and passes this test.
    if (bar == std::string::npos || close == std::string::npos || bar > close ||
        text.find('{', at + 1) < close)
        return false;
    out += pluralForm(count, text.substr(at + 1, bar - at - 1), text.substr(bar + 1, close - bar - 1));
    at = close + 1;
    return true;
}

// Applies one count to every group: "mot{|s}" gives "mot" for 1 and "mots" for 3. A brace that
// opens no valid group is copied as it is.
std::string agreeWith(const std::string& text, int count) {
    std::string out;
    for (std::size_t i = 0; i < text.size();)
        if (!takePluralGroup(text, i, count, out)) out += text[i++];
    return out;
}

std::string typeset(const std::string& text) {
    static const std::string kOpening = "\u00AB", kClosing = "\u00BB";
    static const char* const kSpaces[] = {" ", kNoBreakSpace, kNarrowNoBreakSpace};
    std::string out;
    out.reserve(text.size() + 16);
    auto endsWith = [&out](const std::string& t) {
        return out.size() >= t.size() && out.compare(out.size() - t.size(), t.size(), t) == 0;
    };
    // Takes a space (plain, no-break or narrow) off the end of out; whether there was one.
    auto dropSpace = [&]() {
        for (const char* sp : kSpaces) {
            if (endsWith(sp)) {
                out.erase(out.size() - std::char_traits<char>::length(sp));
                return true;
            }
        }
        return false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (text.compare(i, kOpening.size(), kOpening) == 0) {
            out += kOpening;
            i += kOpening.size();
            // Skips a space already present after the opening mark, so that the no-break space
            // added below does not double it.
            for (const char* sp : kSpaces)
                if (text.compare(i, std::char_traits<char>::length(sp), sp) == 0)
                    i += std::char_traits<char>::length(sp);
            out += kNoBreakSpace;
            // Steps back one byte because the loop's ++i follows.
            --i;
            continue;
        }
        const bool closing = text.compare(i, kClosing.size(), kClosing) == 0;
        const bool high = c == ';' || c == '!' || c == '?';
        if (!closing && !high && c != ':') {
            out += c;
            continue;
        }
        // The marks ; ! ? take the narrow space, the colon and closing guillemet the full no-break
        // one.
        const char* space = high ? kNarrowNoBreakSpace : kNoBreakSpace;
        if (dropSpace()) {
            out += space;
        } else if (!out.empty()) {
            const auto before = static_cast<unsigned char>(out.back());
            const char next = i + 1 < text.size() ? text[i + 1] : '\0';
            // A colon between two digits, as in "12:30", gets no space. After other punctuation
            // none is added either, so "?!" stays together.
            const bool time = c == ':' && isDigit(static_cast<char>(before)) && isDigit(next);
            if ((isAsciiLetterOrDigit(static_cast<char>(before)) || before >= 0x80) && !time) out += space;
        }
        if (closing) {
            out += kClosing;
            i += kClosing.size() - 1;
        } else {
            out += c;
        }
    }
    return out;
}

std::string displayCalculation(const std::string& calculation) {
    std::string out;
    out.reserve(calculation.size() + 16);
    for (std::size_t i = 0; i < calculation.size(); ++i) {
        const char c = calculation[i];
        // Only a sign with a space on both sides is an operator: "3 x 4 - 2" becomes "3 × 4 − 2",
        // while the hyphen of "-5" stays.
        const bool between =
            i > 0 && calculation[i - 1] == ' ' && i + 1 < calculation.size() && calculation[i + 1] == ' ';
        if (between && (c == '*' || c == 'x'))
            out += "\u00D7";
        else if (between && c == '-')
            out += "\u2212";
        else if (between && c == '/')
            out += "\u00F7";
        else
            out += c;
    }
    return out;
}

}  // namespace french
