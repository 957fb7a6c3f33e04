// zorm-words: the longest words a draw of letters allows.
//   zorm-words LETTERS       the longest words, one a line
//   zorm-words --batch       one draw a line on the standard input; for each, the
//                            length in letters, a tab, and the words joined by ","
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "../common/ArgumentText.h"
#include "app/common/AppPaths.h"
#include "core/WordDictionary.h"
#include "letters/WordSearch.h"

namespace {

// Exit statuses, listed with the same numbers in the usage text: bad letters are kept apart from
// bad arguments.
constexpr int kBadInput = 1;
constexpr int kUsage = 2;
constexpr int kNoDictionary = 3;

void usage(std::FILE* to) {
    std::fprintf(
        to,
        "Usage: zorm-words [--assets DIR] LETTERS\n"
        "   or: zorm-words [--assets DIR] --batch\n"
        "\n"
        "Prints the longest French words that can be made from LETTERS (2 to 10 letters a-z,\n"
        "each letter used at most as often as it is given), spelled as in the dictionary, one a line,\n"
        "the most common first.\n"
        "Capitals and accented letters count as their plain letters (E, é and É are all e).\n"
        "\n"
        "  --batch       read one letter string a line from the standard input and write, for each,\n"
        "                the length of the longest words in letters, a tab, and the words joined by \",\"\n"
        "                (0 and no word when none can be made); blank lines are skipped\n"
        "  --assets DIR  the assets folder holding BIN/ressource_N.rsc (default: assets next to\n"
        "                this program, else the installed one, share/zorm beside its bin)\n"
        "  --help        this text\n"
        "  --version     the version\n"
        "\n"
        "Exit status: 0 done, 1 bad letters, 2 bad arguments, 3 dictionary files missing.\n");
}

// Accepts the assets folder, or its BIN folder itself.
std::string resolveAssetsDir(const std::string& dir) {
    namespace fs = std::filesystem;
    // With an error code, exists() answers false for a folder it cannot look into, where the other
    // form would throw.
    std::error_code ec;
    // File 2 serves as the probe. The folder as given wins; only when the file is missing there
    // but lies directly in dir is the parent taken, so "data/BIN" becomes "data". If neither holds
    // it, dir is returned unchanged and loading fails later with a message.
    if (!fs::exists(WordDictionary::dictionaryPath(dir, 2), ec) &&
        fs::exists(fs::path(dir) / "ressource_2.rsc", ec))
        return fs::path(dir).lexically_normal().parent_path().string();
    return dir;
}

// The letters as the game draws them: capitals taken as small letters, and an
// accented letter (é, È, ç, œ...) as its plain letter or letters. Anything else
// is left as it is, and refused by isDraw.
std::string plainLetters(std::string_view text) {
    // Works in two passes over UTF-8 bytes: capitals become small letters first, so that the
    // folding table is then applied to small letters.
    std::string lower;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // 0 at the end of the text, so a two-byte letter cut short matches no case below and is
        // copied as it is.
        const unsigned char next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (c >= 'A' && c <= 'Z') {
            lower += static_cast<char>(c - 'A' + 'a');
        } else if (c == 0xC3 && next >= 0x80 && next <= 0x9E && next != 0x97) {  // À to Þ, not ×
            // These small letters lie 0x20 above their capitals in the second byte: É is C3 89 and
            // é is C3 A9.
            lower += '\xC3';
            lower += static_cast<char>(next + 0x20);
            // The second byte has been used, so the loop must not see it again.
            ++i;
        } else if (c == 0xC5 && next == 0x92) {  // Œ
            lower += "\xC5\x93";
            ++i;
        } else if (c == 0xC5 && next == 0xB8) {  // Ÿ
            // ÿ has another first byte than Ÿ, so adding to the second byte would not do.
            lower += "\xC3\xBF";
            ++i;
        } else {
            // Small accented letters also pass here byte by byte, and the table folds them
            // afterwards.
            lower += static_cast<char>(c);
        }
    }
    // The folding of the accented letters, without its removal of hyphens, spaces and apostrophes.
    std::string plain = lower;
    for (const dictionary::Folding& rule : dictionary::kFoldingTable) {
        // A rule with an empty result would delete its text. Skipped, so that "a-b" keeps its
        // hyphen and is refused instead of being read as "ab".
        if (rule.to.empty()) continue;
        // The search goes on from the replaced text itself, so a rule's result must not contain
        // what it replaces, or the loop would not end.
        for (std::size_t at = plain.find(rule.from); at != std::string::npos; at = plain.find(rule.from, at))
            plain.replace(at, rule.from.size(), rule.to);
    }
    return plain;
}

// Expects text already through plainLetters. Plain letters take one byte each, so size() is the
// number of letters, counted after folding: a letter that folds to two counts as two.
bool isDraw(const std::string& letters) {
    return letters.size() >= 2 && letters.size() <= 10 && dictionary::isPlainLowerCase(letters);
}

// The longest words of the draw, each once, the most common first (in
// dictionary order among equally common ones), as the round details show them.
const std::vector<std::string>& longestWords(WordDictionary& dictionary, const std::string& letters) {
    // The search and the dictionary share the word list, so the order of these steps matters: the
    // list is prepared before the search fills it, and sorted last. The dictionary is reused from
    // draw to draw.
    WordSearch search(dictionary);
    search.setDrawnLetters(letters);
    dictionary.initWordList();
    search.findLongestWords(10);
    dictionary.cleanWordList(0);
    dictionary.orderByCommonness(dictionary.longestWordList());
    // A reference into the dictionary, not a copy: it must be used before the next call changes
    // the list.
    return dictionary.longestWordList();
}

// Answers are gathered in out and written in large blocks: when it grows past the limit, before an
// error, and at the end.
int runBatch(WordDictionary& dictionary) {
    std::string line;
    std::string out;
    long lineNumber = 0;
    while (std::getline(std::cin, line)) {
        ++lineNumber;
        if (cli::isBlankLine(line)) continue;
        // getline leaves the carriage return of a Windows line ending, which isDraw would refuse.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Kept so that an error quotes the line as it was typed, not as folded.
        const std::string raw = line;
        line = plainLetters(raw);
        if (!isDraw(line)) {
            // The answers still held in out belong to earlier lines, so they go out and are
            // flushed before the error is written.
            std::fwrite(out.data(), 1, out.size(), stdout);
            std::fflush(stdout);
            std::fprintf(stderr, "zorm-words: line %ld: %s is not 2 to 10 letters a-z\n", lineNumber,
                         cli::quoted(raw).c_str());
            return kBadInput;
        }
        const std::vector<std::string>& words = longestWords(dictionary, line);
        // The words keep their dictionary spelling, where "été" takes 5 bytes for 3 letters, so
        // the length is taken from the converted form. The first word is enough, as they all have
        // the same length. A draw without words gives "0", a tab and nothing more.
        out += std::to_string(words.empty() ? 0 : WordDictionary::convertWord(words.front()).size());
        out += '\t';
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (i > 0) out += ',';
            out += words[i];
        }
        out += '\n';
        // 1 << 16 is 65536 bytes; the test comes after a whole line is added, so a block always
        // ends at a line's end.
        if (out.size() > (1 << 16)) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string assetsDir;
    std::string letters;
    bool batch = false;
    bool haveLetters = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Arguments are handled from left to right: --help and --version end the program at once,
        // but a bad argument before them is reported first.
        if (arg == "--help" || arg == "-h") {
            usage(stdout);
            return 0;
        }
        if (arg == "--version") {
            std::printf("zorm-words (ZORM) %s\n", app::version());
            return 0;
        }
        if (arg == "--batch") {
            batch = true;
        } else if (arg == "--assets") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "zorm-words: --assets needs a folder\n");
                return kUsage;
            }
            // Steps over the folder so that it is not read as the letters. If --assets is
            // repeated, the last one counts.
            assetsDir = argv[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, "zorm-words: unknown option %s (see --help)\n", cli::quoted(arg).c_str());
            return kUsage;
        } else if (haveLetters) {
            std::fprintf(stderr, "zorm-words: give one letter string (see --help)\n");
            return kUsage;
        } else {
            letters = arg;
            haveLetters = true;
        }
    }
    // True when both are given or neither is: exactly one source of letters is needed, and batch
    // tells which message fits.
    if (batch == haveLetters) {
        std::fprintf(stderr, batch ? "zorm-words: --batch reads its letters from the standard input\n"
                                   : "zorm-words: no letters given (see --help)\n");
        return kUsage;
    }
    // Checked before the dictionary is loaded, so bad letters give status 1 even where the
    // dictionary files are missing. In batch mode the files are loaded before a line is read.
    if (haveLetters) {
        const std::string raw = letters;
        letters = plainLetters(raw);
        if (!isDraw(letters)) {
            std::fprintf(stderr, "zorm-words: %s is not 2 to 10 letters a-z\n", cli::quoted(raw).c_str());
            return kBadInput;
        }
    }

    if (assetsDir.empty()) {
        assetsDir = app::findAssetsDir(app::programDir());
        // When no folder is found the last candidate is taken all the same, so that the error
        // below can name a place.
        if (assetsDir.empty()) assetsDir = app::assetsCandidates(app::programDir()).back();
    }
    assetsDir = resolveAssetsDir(assetsDir);
    WordDictionary dictionary;
    if (!dictionary.loadAll(assetsDir)) {
        std::fprintf(stderr,
                     "zorm-words: the dictionary files in %s/BIN cannot be read (are the assets built?)\n",
                     assetsDir.c_str());
        return kNoDictionary;
    }

    if (batch) return runBatch(dictionary);

    const std::vector<std::string>& words = longestWords(dictionary, letters);
    // Finding no word is a valid answer: it goes to standard output with status 0. The letters
    // shown are the folded ones.
    if (words.empty()) {
        std::printf("no word of 2 letters or more can be made from %s\n", letters.c_str());
        return 0;
    }
    for (const std::string& word : words) std::printf("%s\n", word.c_str());
    return 0;
}
