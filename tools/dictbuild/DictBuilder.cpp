/*
 * Turns a word list into scrambled dictionary files in two stages that share the tables and the
 * commonness map. groupWords must run first: it checks each line and files its word by folded
 * length and sorted key. writeDictionary then goes length by length, has encodeTable build the
 * whole file in memory, and puts it on disk. The first failure stops the work with its reason in
 * `error`, and files already replaced for shorter lengths stay in place.
 */
#include "DictBuilder.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace dictbuild {

// The lead byte gives the number of continuation bytes and the smallest code point that needs that
// many; each continuation byte then adds six bits. For C3 A9, cp starts at 3 and becomes (3 << 6)
// | 0x29 = 0xE9, which is at least 0x80, so it passes. An empty string is valid.
bool isValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t extra;
        unsigned min;
        unsigned cp;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if ((c & 0xE0) == 0xC0) {
            extra = 1, min = 0x80, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, min = 0x800, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, min = 0x10000, cp = c & 0x07;
        } else {
            return false;
        }
        // Keeps s[i + k] in range: a three-byte sequence with two bytes left has 2 <= 2 and is
        // rejected.
        if (s.size() - i <= extra) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Rejects overlong forms, surrogates and values past U+10FFFF. C0 AF decodes to 0x2F,
        // below the 0x80 minimum for two bytes.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

bool groupWords(std::istream& in, Tables& tables, Counts& counts, std::string& error,
                Commonness* commonness) {
    std::string line;
    while (std::getline(in, line)) {
        ++counts.lines;
        // Must come before the tab is handled, or a CRLF list would give "2\r" as the digit and
        // fail the size check.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        int rank = dictionary::kDefaultCommonness;
        if (const std::size_t tab = line.find('\t'); tab != std::string::npos) {
            const std::string digit = line.substr(tab + 1);
            if (digit.size() != 1 || digit[0] < '0' + dictionary::kMostCommon ||
                digit[0] > '0' + dictionary::kLeastCommon) {
                error =
                    "line " + std::to_string(counts.lines) + ": the commonness after the tab is not 0 to 3";
                return false;
            }
            rank = digit[0] - '0';
            line.resize(tab);
        }
        if (line.empty()) continue;
        if (!isValidUtf8(line)) {
            error = "line " + std::to_string(counts.lines) + " is not UTF-8 text";
            return false;
        }
        const std::string folded = dictionary::foldWord(line);
        const int length = static_cast<int>(folded.size());
        // The range check guards the table index below. The length is in bytes, which equals
        // letters once isPlainLowerCase has passed.
        if (length < dictionary::kMinWordLength || length > dictionary::kMaxWordLength) continue;
        if (!dictionary::isPlainLowerCase(folded)) continue;
        std::vector<std::string>& words =
            tables[length - dictionary::kMinWordLength][dictionary::sortedKey(folded)];
        // Compares the spelling as listed, so two spellings that fold alike both stay under one
        // key. For a repeated spelling the first line wins, its commonness included.
        if (std::find(words.begin(), words.end(), line) != words.end()) continue;
        if (commonness && rank != dictionary::kDefaultCommonness) (*commonness)[line] = rank;
        words.push_back(line);
        ++counts.kept;
    }
    // getline also ends the loop on a read error, which would otherwise pass for the end of the
    // list.
    if (in.bad()) {
        error = "the word list could not be read";
        return false;
    }
    return true;
}

std::optional<std::string> encodeTable(const Table& table, std::span<const unsigned char> key,
                                       std::string& error, const Commonness* commonness) {
    std::string out;
    std::size_t lineNumber = 0;
    for (const auto& [k, words] : table) {
        ++lineNumber;
        std::string line = k + ":";
        std::string ranks;
        bool ranked = false;
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (i > 0) line += ',';
            line += words[i];
            int rank = dictionary::kDefaultCommonness;
            if (commonness) {
                if (auto it = commonness->find(words[i]); it != commonness->end()) rank = it->second;
            }
            ranked = ranked || rank != dictionary::kDefaultCommonness;
            ranks += static_cast<char>('0' + rank);
        }
        // One ranked word brings digits for the whole line, in word order: two words ranked 0 and
        // 3 end it with ":03". Added before scrambling, so the digits are scrambled too.
        if (ranked) line += ":" + ranks;
        dictionary::scrambleLine(line.data(), line.size(), key);
        // The explicit length 2 keeps the NUL in the search set; a plain literal would end before
        // it.
        const std::size_t bad = line.find_first_of(std::string_view("\n\0", 2));
        if (bad != std::string::npos) {
            error = "line " + std::to_string(lineNumber) + " (" + k + ") scrambles to a " +
                    (line[bad] == '\n' ? "line feed" : "NUL") + " byte at position " + std::to_string(bad);
            return std::nullopt;
        }
        out += line;
        out += '\n';
    }
    return out;
}

bool writeDictionary(const Tables& tables, const std::string& assetsDir, std::string& error,
                     const Commonness* commonness) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (int length = dictionary::kMinWordLength; length <= dictionary::kMaxWordLength; ++length) {
        const Table& table = tables[length - dictionary::kMinWordLength];
        std::string reason;
        std::optional<std::string> bytes = encodeTable(table, dictionary::kScrambleKey, reason, commonness);
        const fs::path path = fs::path(assetsDir) / dictionary::dictionaryFileName(length);
        if (!bytes) {
            error = path.string() + ": " + reason;
            return false;
        }
        fs::create_directories(path.parent_path(), ec);
        if (ec) {
            error = path.parent_path().string() + ": " + ec.message();
            return false;
        }
        const fs::path temporary = path.string() + ".tmp";
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
            // Closing before the test lets a failed final flush show in the stream state.
            out.close();
            if (!out) {
                error = temporary.string() + ": cannot be written";
                fs::remove(temporary, ec);
                return false;
            }
        }
        // The complete file takes the final name only here, so a failed write leaves the previous
        // dictionary untouched.
        fs::rename(temporary, path, ec);
        if (ec) {
            error = path.string() + ": " + ec.message();
            // `error` is built first because this call overwrites ec.
            fs::remove(temporary, ec);
            return false;
        }
    }
    return true;
}

}  // namespace dictbuild
