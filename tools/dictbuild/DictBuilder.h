#pragma once
// The dictionary builder's work: read a word list (UTF-8, one word a line),
// group its words under their sorted folded key, one table per length from 2
// to 10, and write the nine scrambled dictionary files the game loads.
#include <array>
#include <cstddef>
#include <istream>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/DictionaryFormat.h"

namespace dictbuild {

// One table: key -> the words with that key, in word-list order, each once.
using Table = std::map<std::string, std::vector<std::string>>;
// Index = word length - 2.
using Tables = std::array<Table, dictionary::kTableCount>;
// How common each word of the list is (0 to 3), for the words whose line gives it.
using Commonness = std::map<std::string, int>;

struct Counts {
    std::size_t lines = 0;  // lines read
    std::size_t kept = 0;   // words placed in a table
};

// Reads the word list: a word a line, optionally followed by a tab and how
// common it is (a digit 0 to 3, into `commonness`). A word is kept when its
// folded form is 2 to 10 letters a to z. Fails (with the line number in
// `error`) on a line that is not UTF-8 or whose commonness is not such a digit.
bool groupWords(std::istream& in, Tables& tables, Counts& counts, std::string& error,
                Commonness* commonness = nullptr);

// The bytes of one dictionary file: a line "key:word,word" per key, in key
// order, every line scrambled with `key`; a line with a word whose
// commonness is not the default ends with ":" and one digit per word.
// Nothing, with the reason in `error`, when a scrambled byte would be a line
// feed or NUL.
std::optional<std::string> encodeTable(const Table& table, std::span<const unsigned char> key,
                                       std::string& error, const Commonness* commonness = nullptr);

// Writes BIN/ressource_N.rsc for N = 2 to 10 under `assetsDir`.
bool writeDictionary(const Tables& tables, const std::string& assetsDir, std::string& error,
                     const Commonness* commonness = nullptr);

// True when `s` is well-formed UTF-8.
bool isValidUtf8(std::string_view s);

}  // namespace dictbuild
