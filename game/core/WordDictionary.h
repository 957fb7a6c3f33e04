#pragma once
// The French word list as nine anagram tables, one per word length from 2 to
// 10, and the lookups the letters round, the feedback and details screens and
// the main menu use. The game context owns one instance and forwards its
// operations of the same names to it.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/DictionaryFormat.h"

// One anagram table: from a key (a word's folded letters, sorted) to the
// dictionary words with those letters, in the order of the dictionary file.
// The entries are kept sorted by key in one flat array over the file's own
// text, so a lookup is one binary search and the table costs little more
// memory than the file.
class WordTable {
  public:
    using WordList = std::span<const std::string_view>;
    struct Entry {
        std::string_view key;
        WordList words;
    };

    WordTable() = default;
    WordTable(const WordTable&) = delete;
    WordTable& operator=(const WordTable&) = delete;
    WordTable(WordTable&&) noexcept = default;
    WordTable& operator=(WordTable&&) noexcept = default;

    // Builds a table from the bytes of a dictionary file (scrambled): the text
    // up to the first NUL, split at line feeds; the first line of a key wins.
    static WordTable fromFileData(std::vector<char> data);

    bool empty() const { return slots_.empty(); }
    std::size_t size() const { return slots_.size(); }
    // The entry at `index` in key order (0 <= index < size()).
    Entry entry(std::size_t index) const;
    // The words of `key`, or nothing when the key is absent.
    std::optional<WordList> find(std::string_view key) const;
    // How common the word spelled `word` under `key` is (0 most common to 3);
    // the default for a word the table does not hold.
    int commonness(std::string_view key, std::string_view word) const;

  private:
    struct Slot {
        std::string_view key;
        std::uint32_t first;  // index of the first word in words_
        std::uint32_t count;
    };
    WordList wordsOf(const Slot& slot) const { return WordList(words_.data() + slot.first, slot.count); }

    std::vector<char> text_;                // the file's text, unscrambled; keys and words point into it
    std::vector<std::string_view> words_;   // every word, grouped by line
    std::vector<std::uint8_t> commonness_;  // how common each word of words_ is
    std::vector<Slot> slots_;               // sorted by key, one per key
};

class WordDictionary {
  public:
    static constexpr int kMinLength = dictionary::kMinWordLength;
    static constexpr int kMaxLength = dictionary::kMaxWordLength;

    // "BIN/ressource_N.rsc": the file of the words of `length` letters, relative to the assets folder.
    static std::string dictionaryFileName(int length) { return dictionary::dictionaryFileName(length); }
    // The same file inside the assets folder `assetsDir`.
    static std::string dictionaryPath(const std::string& assetsDir, int length);

    // Loads the table for `length` (2 to 10) from the dictionary file at `path`.
    // Returns false, with a message on the standard error stream, when the table
    // already has entries or when the file is missing, empty or damaged (a line
    // that is not an entry of `length` letters: junk, or a file cut short); the
    // table is then unchanged.
    bool loadGameDictionary(int length, const std::string& path);
    // The file of the first length whose table could not be loaded (missing,
    // empty or damaged), "" while every load succeeded.
    std::string unreadableFile() const;
    // Loads every length from the assets folder; true when all nine loaded.
    bool loadAll(const std::string& assetsDir);

    // The table of words of `length` letters (2 to 10).
    const WordTable& wordTable(int length) const;

    // A copy of the word with accents folded to plain letters, "œ" to "oe",
    // and hyphens, spaces and apostrophes removed.
    static std::string convertWord(std::string_view word);

    // The dictionary spelling of a word given in plain lower-case letters, or
    // the empty string when it is not a word.
    std::string isMot(std::string_view word) const;

    // The first position in [first, last) whose entry, folded, equals `word`
    // byte for byte; `last` when none does.
    template <class It>
    static It findNoSpecialChar(It first, It last, std::string_view word) {
        for (; first != last; ++first)
            if (convertWord(*first) == word) return first;
        return last;
    }

    // How common a word spelled as the dictionary spells it is, from 0 (among
    // the most frequent words) to 3 (a rare tense); 2 for a word the
    // dictionary does not rank or does not hold. No word is refused for it.
    int commonness(std::string_view spelling) const;
    // Reorders the words, the most common first, keeping the order of words
    // equally common.
    void orderByCommonness(std::vector<std::string>& words) const;
    // How many of the words are as common as the most common of them.
    std::size_t mostCommonCount(const std::vector<std::string>& words) const;

    // Append every word whose key is exactly these letters (plain lower case,
    // any order) to longestWordList, or to responsesPossibilitiesIA.
    void wordsForLetters(std::string_view letters);
    void wordsForLettersIA(std::string_view letters);

    // Empties longestWordList.
    void initWordList() { longestWordList_.clear(); }
    // Removes repeated words from longestWordList from position `from` on,
    // keeping first occurrences and the order.
    void cleanWordList(int from);

    // a..z to A..Z; any other byte unchanged.
    static char min_to_MAJ(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

    // Two different words of the same letters, spelled as in the dictionary
    // (accents kept) and joined by "+" ("niche+chien", "abreuvée+ébavurée"):
    // they differ once folded. The empty string when the table of that length
    // holds no entry with two words that fold differently.
    std::string getAnagrammeFromDictionary(int length) const;

    std::vector<std::string>& longestWordList() { return longestWordList_; }
    const std::vector<std::string>& longestWordList() const { return longestWordList_; }
    std::vector<std::string>& responsesPossibilitiesIA() { return responsesPossibilitiesIA_; }
    const std::vector<std::string>& responsesPossibilitiesIA() const { return responsesPossibilitiesIA_; }

  private:
    void appendWords(std::string_view letters, std::vector<std::string>& target) const;

    std::array<WordTable, dictionary::kTableCount> wordTables_;
    std::array<std::string, dictionary::kTableCount> unreadable_;  // the file of each length that failed
    std::vector<std::string> longestWordList_;
    std::vector<std::string> responsesPossibilitiesIA_;
};
