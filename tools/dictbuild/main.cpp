// zorm-dictbuild: writes the game's nine dictionary files from a French word list.
//   zorm-dictbuild --input build/dictionary/words.txt --output build/assets
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "DictBuilder.h"

namespace {
// The caller picks the stream: stdout when help was asked for, stderr after a bad command line.
void usage(std::FILE* to) {
    std::fprintf(to,
                 "usage: zorm-dictbuild --input WORDLIST --output ASSETS_DIR\n"
                 "Reads a UTF-8 word list (one word a line, optionally followed by a tab and how\n"
                 "common the word is, 0 to 3) and writes ASSETS_DIR/BIN/ressource_N.rsc for the\n"
                 "words of N = 2 to 10 letters.\n");
}
}  // namespace

// Exits with 0 on success or help, 1 when reading or writing fails, and 2 for a bad command line.
int main(int argc, char** argv) {
    std::string input;
    std::string output;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            usage(stdout);
            return 0;
        }
        // An option in last place has no value and falls through to the unexpected-argument error.
        // The next argument is taken as the value whatever it looks like: "--input --output x"
        // sets input to "--output", then stops at "x". A repeated option keeps its last value.
        if ((arg == "--input" || arg == "--output") && i + 1 < argc) {
            (arg == "--input" ? input : output) = argv[++i];
            continue;
        }
        std::fprintf(stderr, "zorm-dictbuild: unexpected argument '%s'\n", arg.c_str());
        usage(stderr);
        return 2;
    }
    if (input.empty() || output.empty()) {
        usage(stderr);
        return 2;
    }

    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "zorm-dictbuild: cannot open the word list %s\n", input.c_str());
        return 1;
    }
    dictbuild::Tables tables;
    dictbuild::Counts counts;
    dictbuild::Commonness commonness;
    std::string error;
    // The whole list is grouped before any file is written, so a bad line leaves the output
    // directory as it was.
    if (!dictbuild::groupWords(in, tables, counts, error, &commonness)) {
        std::fprintf(stderr, "zorm-dictbuild: %s: %s\n", input.c_str(), error.c_str());
        return 1;
    }
    if (!dictbuild::writeDictionary(tables, output, error, &commonness)) {
        std::fprintf(stderr, "zorm-dictbuild: %s\n", error.c_str());
        return 1;
    }
    // Tables hold keys of different lengths, so no key is counted twice.
    std::size_t keys = 0;
    for (const auto& table : tables) keys += table.size();
    std::printf("zorm-dictbuild: %zu lines read, %zu words under %zu keys written to %s/BIN\n", counts.lines,
                counts.kept, keys, output.c_str());
    return 0;
}
