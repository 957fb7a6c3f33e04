// zorm-solve: the best result of a numbers draw, from the command line.
//
//   zorm-solve TARGET N1 N2 N3 N4 N5 N6    the best value, then one line per step
//   zorm-solve --batch                     one draw per line of stdin, one answer per line
#include <charconv>
#include <iostream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "../common/ArgumentText.h"
#include "app/common/AppPaths.h"
#include "numbers/NumberDraw.h"
#include "numbers/NumbersSolver.h"

namespace {

// Exit status for refused arguments and for a refused batch line. The usage text promises the
// value 2, so the two have to change together.
constexpr int kBadInput = 2;

const char* const kUsage =
    "Usage: zorm-solve TARGET N1 N2 N3 N4 N5 N6\n"
    "   or: zorm-solve --batch\n"
    "   or: zorm-solve --help | --version\n"
    "\n"
    "Finds the best result of a numbers round: the target itself when it can be\n"
    "reached, otherwise the nearest value, with the fewest lines and then the\n"
    "simplest operators (fewer divisions, then multiplications, then subtractions).\n"
    "\n"
    "TARGET is 101 to 999. N1 to N6 are the six drawn plates, in draw order: 1 to\n"
    "10 (at most two of each), 25, 50, 75 and 100 (at most one of each).\n"
    "\n"
    "Prints the best value on the first line, then each step of its calculation\n"
    "as the game writes it, one a line (\"75 * 8 = 600\").\n"
    "\n"
    "--batch reads lines \"TARGET N1 N2 N3 N4 N5 N6\" from standard input and writes\n"
    "one line for each: the best value, a tab, then the steps joined by \";\"\n"
    "(nothing after the tab when there is no step). Blank lines are skipped.\n"
    "\n"
    "Bad input is reported on standard error (with its line number in --batch\n"
    "mode) and the exit status is 2; lines before it have been answered.\n";

// One parsed round. The tiles keep the order they were typed in, so tiles[0] is N1; the zeros are
// only a start value until parseDraw fills them.
struct Draw {
    int target = 0;
    NumbersSolver::Values tiles{};
};

// Reads tokens "TARGET N1 .. N6" into a draw, or answers what is wrong.
std::string parseDraw(const std::vector<std::string>& tokens, Draw& draw) {
    // Checked before the loop because numbers has exactly 1 + kTileCount slots: one token more
    // would write past its end, one fewer would leave a slot unset.
    if (tokens.size() != 1 + NumberDraw::kTileCount) {
        return "expected 7 numbers (TARGET N1 N2 N3 N4 N5 N6), got " + std::to_string(tokens.size());
    }
    int numbers[1 + NumberDraw::kTileCount];
    for (size_t k = 0; k < tokens.size(); ++k) {
        const std::string& token = tokens[k];
        const char* begin = token.data();
        const char* end = begin + token.size();
        // from_chars skips no spaces and takes no plus sign. On "12x" it reports no error but
        // stops at the x, which is why stop is compared with end below. "-5" does parse, and is
        // left to drawProblem.
        const auto [stop, error] = std::from_chars(begin, end, numbers[k]);
        // Tested before the general error so that digits too large for an int, such as
        // "99999999999", are not called "not a number".
        if (error == std::errc::result_out_of_range) return cli::quoted(token) + " is out of range";
        if (error != std::errc() || stop != end || token.empty())
            return cli::quoted(token) + " is not a number";
    }
    draw.target = numbers[0];
    // Shifted by one because numbers[0] is the target.
    for (int k = 0; k < NumberDraw::kTileCount; ++k) draw.tiles[k] = numbers[k + 1];
    // Only the form of the tokens was checked so far; which values are allowed is drawProblem's
    // matter. The callers take an empty text as an accepted draw, and draw is already filled even
    // when it is refused.
    return NumberDraw::drawProblem(draw.target, draw.tiles);
}

// Splits on any run of whitespace, so tabs, repeated spaces and a trailing carriage return leave
// no token. A batch line thus reaches parseDraw in the same shape as the command line's arguments.
std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

int solveOne(const std::vector<std::string>& args) {
    Draw draw;
    const std::string problem = parseDraw(args, draw);
    if (!problem.empty()) {
        std::cerr << "zorm-solve: " << problem << "\n"
                  << "Try 'zorm-solve --help'.\n";
        return kBadInput;
    }
    NumbersSolver solver;
    // Has to come before bestValue and bestCalc, which read the result this leaves in the solver.
    solver.findSolution(draw.target, draw.tiles);
    std::cout << solver.bestValue() << "\n";
    const CalculationObject& best = solver.bestCalc();
    // With a lineCount of 0 the best value stands alone on the output.
    for (int k = 0; k < best.lineCount; ++k) std::cout << calculationLineText(best, k) << "\n";
    return 0;
}

int solveBatch() {
    // One solver serves all the lines, so each result is printed before the next findSolution.
    NumbersSolver solver;
    std::string line;
    int lineNumber = 0;
    while (std::getline(std::cin, line)) {
        // Counted before blank lines are skipped, so that an error names the line as it stands in
        // the input.
        ++lineNumber;
        if (cli::isBlankLine(line)) continue;
        Draw draw;
        const std::string problem = parseDraw(splitWords(line), draw);
        if (!problem.empty()) {
            // Pushes out the earlier answers first, so that they come before the error when both
            // streams go to the same place. The batch then ends at this line, leaving the rest
            // unread.
            std::cout.flush();
            std::cerr << "zorm-solve: line " << lineNumber << ": " << problem << "\n";
            return kBadInput;
        }
        solver.findSolution(draw.target, draw.tiles);
        const CalculationObject& best = solver.bestCalc();
        std::string steps;
        for (int k = 0; k < best.lineCount; ++k) {
            // The separator goes before each step but the first: two steps give "75 * 8 = 600;600
            // + 1 = 601", with no ";" at either end.
            if (k > 0) steps += ';';
            steps += calculationLineText(best, k);
        }
        // The tab is written even when steps is empty, so a reader can split each answer at it.
        std::cout << solver.bestValue() << '\t' << steps << '\n';
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // The options count only when they stand alone. Beside other arguments they fall through to
    // the loop below, which refuses them.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    if (args.size() == 1 && args[0] == "--version") {
        std::cout << "zorm-solve (ZORM) " << app::version() << "\n";
        return 0;
    }
    if (args.size() == 1 && args[0] == "--batch") return solveBatch();
    for (const std::string& arg : args) {
        // A bare "--" or a word with a single dash is not treated as an option here: it goes on to
        // parseDraw, which judges it as a number.
        if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
            if (arg == "--batch" || arg == "--help" || arg == "--version")
                std::cerr << "zorm-solve: " << arg << " takes no other argument\n";
            else
                std::cerr << "zorm-solve: unknown option " << cli::quoted(arg) << "\n";
            std::cerr << "Try 'zorm-solve --help'.\n";
            return kBadInput;
        }
    }
    if (args.empty()) {
        // Without arguments the usage is an error: it goes to standard error with status 2, while
        // --help prints it on standard output with status 0.
        std::cerr << kUsage;
        return kBadInput;
    }
    return solveOne(args);
}
