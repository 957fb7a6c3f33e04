#pragma once
// One player's daily challenge: what the game stores for the day and what it
// posts to the ranking server, the rules that score it, and the text form it
// travels in.
//
// Scoring, the usual one of each round with no opponent to beat:
//   numbers: the value is the result of the last line (no line, no value, no
//            points); 10 points for the target, 10 for the best value the
//            draw allows, 7 for any other value;
//   letters: a word made of the drawn letters and found in the dictionary
//            scores its length in letters; any other word scores nothing.
//
// The text form (every line ends with a line feed; at most 1024 bytes):
//
//   zorm-defi 1
//   day 20270102
//   name Émile
//   line 75 * 4 = 300        (0 to 5 lines, in order; + - * /)
//   line 300 + 8 = 308
//   word ARBRES              (capitals A to Z, at most 10; the line may be "word")
//   time 245 310             (tenths of a second used in each round, 0 to 450)
//   points 17                (what the player's game counted)
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace daily {

inline constexpr int kRoundSeconds = 45;
inline constexpr int kMaxTenths = kRoundSeconds * 10;
inline constexpr std::size_t kMaxNameCharacters = 8;
inline constexpr std::size_t kMaxTextBytes = 1024;

struct CalcLine {
    int left = 0;
    char op = '+';  // '+', '-', '*' or '/'
    int right = 0;
    int result = 0;
    bool operator==(const CalcLine&) const = default;
};

struct Result {
    int day = 0;  // YYYYMMDD
    std::string name;
    std::vector<CalcLine> lines;  // at most 5
    std::string word;             // capitals, as the letters round keeps the answer
    int numbersTenths = 0;
    int lettersTenths = 0;
    int points = 0;
    bool operator==(const Result&) const = default;

    int tenths() const { return numbersTenths + lettersTenths; }
};

// Numbers and letters points, and the total.
struct Points {
    int numbers = 0;
    int letters = 0;
    int total() const { return numbers + letters; }
};

// The line's result as the board computes it: nothing for a division by 0 or
// with a remainder, a negative result or one above 9999, an unknown operator.
std::optional<int> lineResult(int left, char op, int right);

// Replays the lines on the six plates: each operand must be a plate or an
// earlier result not used yet, each line's result what the board gives. The
// value (the last line's result, 0 without lines), or nothing with `why` set.
std::optional<int> replay(const std::array<int, 6>& plates, const std::vector<CalcLine>& lines,
                          std::string* why = nullptr);

// Whether `word` (capitals or lower case) can be laid with the drawn letters,
// each used once.
bool madeOfLetters(std::string_view word, std::string_view letters);

int numbersPoints(bool hasLine, int value, int target, int bestValue);
inline int lettersPoints(bool validWord, int length) {
    return validWord ? length : 0;
}

// A profile name fit for the ranking: 1 to 8 characters of valid UTF-8, no
// control character, no space at either end.
bool isAcceptableName(std::string_view name);

// The line "75 * 4 = 300", as the game stores calculations.
std::string lineText(const CalcLine& line);
// A stored calculation text ("75 * 4 = 300\n300 + 8 = 308\n") as lines;
// nothing when a line does not read as one.
std::optional<std::vector<CalcLine>> linesFromText(std::string_view text);

std::string encode(const Result& result);
// The result a text holds, or nothing (with `why` set) when it is not one:
// every field checked for form and range, nothing trusted for its meaning.
std::optional<Result> decode(std::string_view text, std::string* why = nullptr);

}  // namespace daily
