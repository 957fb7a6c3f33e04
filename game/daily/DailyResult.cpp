/*
 * Checks, scores and serialises a player's answers. Text is read by small readers that consume a
 * string_view from the front, and decode assembles them into a Result while refusing malformed,
 * repeated or missing fields. Decoding judges form and range only: replay is what checks the
 * arithmetic against the plates, and madeOfLetters what checks a word against the draw. Failures
 * come back as an empty optional or false, with a reason where the caller passes a string for it.
 */
#include "daily/DailyResult.h"

#include <charconv>

namespace daily {
namespace {

void setWhy(std::string* why, std::string text) {
    if (why) *why = std::move(text);
}

// A decimal number of at most `digits` digits, without sign.
bool readNumber(std::string_view& s, int& out, int digits = 5) {
    // Scans one digit past the limit so that a longer number is refused instead of being cut: with
    // a limit of 5, "123456" stops at n = 6 and fails. On failure the view is left as it was.
    std::size_t n = 0;
    while (n < s.size() && n <= static_cast<std::size_t>(digits) && s[n] >= '0' && s[n] <= '9') ++n;
    if (n == 0 || n > static_cast<std::size_t>(digits)) return false;
    std::from_chars(s.data(), s.data() + n, out);
    s.remove_prefix(n);
    return true;
}

bool readLiteral(std::string_view& s, std::string_view literal) {
    if (s.substr(0, literal.size()) != literal) return false;
    s.remove_prefix(literal.size());
    return true;
}

std::optional<CalcLine> readLine(std::string_view s) {
    CalcLine line;
    // Each reader removes what it matched, so "75 * 4 = 300" shrinks to "* 4 = 300" before the
    // operator is read. The || chain stops at the first mismatch, and s.empty() guards the s[0]
    // below.
    if (!readNumber(s, line.left) || !readLiteral(s, " ") || s.empty()) return std::nullopt;
    line.op = s[0];
    if (line.op != '+' && line.op != '-' && line.op != '*' && line.op != '/') return std::nullopt;
    s.remove_prefix(1);
    if (!readLiteral(s, " ") || !readNumber(s, line.right) || !readLiteral(s, " = ") ||
        !readNumber(s, line.result) || !s.empty())
        return std::nullopt;
    return line;
}

// Code points of valid UTF-8 (shortest forms, no surrogates), or -1.
int utf8Length(std::string_view s, bool& control) {
    int count = 0;
    control = false;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        unsigned cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1, cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2, cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3, cp = c & 0x07;
        } else {
            return -1;
        }
        // A sequence cut short by the end of the text is refused before its missing bytes are
        // read.
        if (extra > 0 && i + static_cast<std::size_t>(extra) >= s.size()) return -1;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return -1;
            // Each continuation byte adds six bits: "É" is C3 89, so 3 becomes (3 << 6) | 9 =
            // 0xC9.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Refuses longer spellings of small code points, such as E0 80 80, and surrogates.
        // Two-byte forms need no such test because leads C0 and C1 were already refused.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return -1;
        if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) control = true;
        i += 1 + extra;
        ++count;
    }
    return count;
}

}  // namespace

std::optional<int> lineResult(int left, char op, int right) {
    long long r = 0;
    switch (op) {
        case '+':
            // Widened before the operation, since two large ints could overflow before the range
            // check below.
            r = static_cast<long long>(left) + right;
            break;
        case '-':
            r = static_cast<long long>(left) - right;
            break;
        case '*':
            r = static_cast<long long>(left) * right;
            break;
        case '/':
            // The divisor is tested first, so the remainder is never taken by zero. 7 / 2 leaves 1
            // and is refused.
            if (right < 1 || left % right != 0) return std::nullopt;
            r = left / right;
            break;
        default:
            return std::nullopt;
    }
    if (r < 0 || r > 9999) return std::nullopt;
    return static_cast<int>(r);
}

std::optional<int> replay(const std::array<int, 6>& plates, const std::vector<CalcLine>& lines,
                          std::string* why) {
    if (lines.size() > 5) {
        setWhy(why, "more than five lines");
        return std::nullopt;
    }
    // Six plates and at most five results make eleven slots, which is why the line count is
    // checked first.
    std::array<int, 11> numbers{};
    std::array<bool, 11> used{};
    std::size_t count = 0;
    for (int p : plates) numbers[count++] = p;
    auto take = [&](int value) {
        // Marks only the first free copy, so a value present twice on the board can be used twice
        // and no more.
        for (std::size_t i = 0; i < count; ++i)
            if (!used[i] && numbers[i] == value) return used[i] = true;
        return false;
    };
    int value = 0;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const CalcLine& line = lines[n];
        const std::string which = "line " + std::to_string(n + 1) + ": ";
        // The left operand is already used up when the right one is looked for, so "5 + 5" needs
        // two separate fives.
        if (!take(line.left) || !take(line.right)) {
            setWhy(why, which + "a number that is not on the board, or used already");
            return std::nullopt;
        }
        const std::optional<int> r = lineResult(line.left, line.op, line.right);
        if (!r) {
            setWhy(why, which + "an operation the board refuses");
            return std::nullopt;
        }
        if (*r != line.result) {
            setWhy(why,
                   which + "the result is " + std::to_string(*r) + ", not " + std::to_string(line.result));
            return std::nullopt;
        }
        // Added only after its operands were taken, so a line cannot use its own result, while a
        // later one can: 75 * 4 = 300, then 300 + 8 = 308.
        numbers[count++] = *r;
        value = *r;
    }
    return value;
}

bool madeOfLetters(std::string_view word, std::string_view letters) {
    std::array<int, 26> left{};
    for (char c : letters)
        if (c >= 'a' && c <= 'z') ++left[c - 'a'];
    for (char c : word) {
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        // The count is tested before it drops, so a second "e" fails when only one was drawn. An
        // empty word passes.
        if (lower < 'a' || lower > 'z' || left[lower - 'a']-- == 0) return false;
    }
    return true;
}

int numbersPoints(bool hasLine, int value, int target, int bestValue) {
    if (!hasLine) return 0;
    const int d = value > target ? value - target : target - value;
    const int dBest = bestValue > target ? bestValue - target : target - bestValue;
    // Distance decides, on either side of the target: with target 500 and best value 499, 501 also
    // earns 10, while 502 earns 7.
    return d == 0 || d <= dBest ? 10 : 7;
}

bool isAcceptableName(std::string_view name) {
    bool control = false;
    const int length = utf8Length(name, control);
    // The length test comes first because front() and back() need a non-empty name; it also
    // refuses the -1 of malformed UTF-8.
    return length >= 1 && length <= static_cast<int>(kMaxNameCharacters) && !control && name.front() != ' ' &&
           name.back() != ' ';
}

std::string lineText(const CalcLine& line) {
    return std::to_string(line.left) + " " + line.op + " " + std::to_string(line.right) + " = " +
           std::to_string(line.result);
}

std::optional<std::vector<CalcLine>> linesFromText(std::string_view text) {
    std::vector<CalcLine> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view one = text.substr(0, end);
        if (!one.empty()) {
            std::optional<CalcLine> line = readLine(one);
            // Blank lines are skipped and do not count; a sixth calculation voids the whole text.
            if (!line || lines.size() == 5) return std::nullopt;
            lines.push_back(*line);
        }
        // Unlike decode, this accepts a last line without a line feed.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string encode(const Result& r) {
    std::string s = "zorm-defi 1\nday " + std::to_string(r.day) + "\nname " + r.name + "\n";
    for (const CalcLine& line : r.lines) s += "line " + lineText(line) + "\n";
    // An empty word is written without a trailing space; decode reads a key without a space as
    // having an empty value.
    s += r.word.empty() ? std::string("word\n") : "word " + r.word + "\n";
    s += "time " + std::to_string(r.numbersTenths) + " " + std::to_string(r.lettersTenths) + "\n";
    s += "points " + std::to_string(r.points) + "\n";
    return s;
}

std::optional<Result> decode(std::string_view text, std::string* why) {
    if (text.size() > kMaxTextBytes) {
        setWhy(why, "too long");
        return std::nullopt;
    }
    Result r;
    bool seenDay = false, seenName = false, seenWord = false, seenTime = false, seenPoints = false;
    bool first = true;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            setWhy(why, "the last line has no line feed");
            return std::nullopt;
        }
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        ++lineNumber;
        auto fail = [&](const std::string& what) {
            setWhy(why, "line " + std::to_string(lineNumber) + ": " + what);
            return std::nullopt;
        };
        if (first) {
            if (line != "zorm-defi 1") return fail("not a daily challenge result of this version");
            first = false;
            continue;
        }
        // Only the first space separates key from value, so a name may contain spaces of its own.
        const std::size_t space = line.find(' ');
        const std::string_view key = line.substr(0, space);
        std::string_view value =
            space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
        if (key == "day") {
            if (seenDay) return fail("a second day");
            if (!readNumber(value, r.day, 8) || !value.empty()) return fail("a day is YYYYMMDD");
            seenDay = true;
        } else if (key == "name") {
            if (seenName) return fail("a second name");
            if (!isAcceptableName(value)) return fail("not a profile name");
            r.name = std::string(value);
            seenName = true;
        } else if (key == "line") {
            // Calculation lines must come before the word; the other fields may stand in any order
            // after the header.
            if (seenWord || r.lines.size() == 5) return fail("a line out of place");
            std::optional<CalcLine> calc = readLine(value);
            if (!calc) return fail("not a calculation line");
            r.lines.push_back(*calc);
        } else if (key == "word") {
            if (seenWord) return fail("a second word");
            if (value.size() > 10) return fail("a word of more than ten letters");
            for (char c : value)
                if (c < 'A' || c > 'Z') return fail("a word is written in capitals A to Z");
            r.word = std::string(value);
            seenWord = true;
        } else if (key == "time") {
            if (seenTime) return fail("a second time");
            // Three digits let 451 to 999 through the reader, so the upper bound is tested
            // separately.
            if (!readNumber(value, r.numbersTenths, 3) || !readLiteral(value, " ") ||
                !readNumber(value, r.lettersTenths, 3) || !value.empty() || r.numbersTenths > kMaxTenths ||
                r.lettersTenths > kMaxTenths)
                return fail("a time is two numbers of tenths of a second, 0 to 450");
            seenTime = true;
        } else if (key == "points") {
            if (seenPoints) return fail("a second count of points");
            if (!readNumber(value, r.points, 3) || !value.empty()) return fail("points are a number");
            seenPoints = true;
        } else {
            return fail("an unknown field");
        }
    }
    // Calculation lines are optional and are not asked for here; `first` is still true when the
    // text was empty.
    if (first || !seenDay || !seenName || !seenWord || !seenTime || !seenPoints) {
        setWhy(why, "a field is missing");
        return std::nullopt;
    }
    return r;
}

}  // namespace daily
