#include "core/WordDictionary.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace {

// The whole file, or nothing when it cannot be read. Only a regular file of a
// bounded size is read (a FIFO in its place is never waited on).
std::optional<std::vector<char>> readWholeFile(const std::string& path) {
    engine::FileRead read = engine::readRegularFile(path, engine::FileUtils::kMaxFileData);
    if (!read.ok()) {
        if (read.status != engine::FileRead::Outcome::Missing)
            engine::log("dictionary: %s: %s", path.c_str(), read.reason.c_str());
        return std::nullopt;
    }
    return std::vector<char>(read.data.begin(), read.data.end());
}

// The path as the messages name it: absolute and without "." or "..", whether
// the file is there or not.
std::string fullPathText(const std::string& path) {
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    return ec ? path : full.lexically_normal().string();
}

// A random index in [0, n), n > 0.
std::size_t randomIndex(std::size_t n) {
    long long r = engine::Random::rand();
    long long m = static_cast<long long>(n);
    return static_cast<std::size_t>(((r % m) + m) % m);
}

}  // namespace

// ---------------------------------------------------------------------------
// WordTable

WordTable WordTable::fromFileData(std::vector<char> data) {
    WordTable table;
    data.erase(std::find(data.begin(), data.end(), '\0'), data.end());
    // Offsets into the text are kept in 32 bits; a dictionary file is a few megabytes.
    if (data.size() > std::numeric_limits<std::uint32_t>::max()) return table;
    table.text_ = std::move(data);
    char* text = table.text_.data();
    const std::size_t size = table.text_.size();

    // First pass: unscramble every line in place and count lines and commas,
    // so that the arrays are allocated once.
    std::size_t lines = 0;
    std::size_t commas = 0;
    for (std::size_t pos = 0; pos < size;) {
        std::size_t end = pos;
        while (end < size && text[end] != '\n') ++end;
        dictionary::scrambleLine(text + pos, end - pos);
        commas += static_cast<std::size_t>(std::count(text + pos, text + end, ','));
        ++lines;
        pos = end + 1;
    }
    table.slots_.reserve(lines);
    table.words_.reserve(lines + commas);
    table.commonness_.reserve(lines + commas);

    // Second pass: "key:word,word,...". Only the text between the first and
    // the second colon is the word list; a line without a colon is a key with
    // no words. An empty item between two commas is an empty word; a comma at
    // the end adds nothing.
    const std::string_view all(text, size);
    for (std::size_t pos = 0; pos < size;) {
        std::size_t end = all.find('\n', pos);
        if (end == std::string_view::npos) end = size;
        std::string_view line = all.substr(pos, end - pos);
        pos = end + 1;

        Slot slot{line, static_cast<std::uint32_t>(table.words_.size()), 0};
        std::size_t colon = line.find(':');
        if (colon != std::string_view::npos) {
            slot.key = line.substr(0, colon);
            std::string_view list = line.substr(colon + 1);
            const std::size_t second = list.find(':');
            std::string_view ranks =
                second == std::string_view::npos ? std::string_view() : list.substr(second + 1);
            ranks = ranks.substr(0, ranks.find(':'));
            list = list.substr(0, second);
            while (!list.empty()) {
                std::size_t comma = list.find(',');
                table.words_.push_back(list.substr(0, comma));
                if (comma == std::string_view::npos) break;
                list.remove_prefix(comma + 1);
            }
            slot.count = static_cast<std::uint32_t>(table.words_.size() - slot.first);
            // One digit per word; a missing or unreadable digit is the default.
            for (std::size_t i = 0; i < slot.count; ++i) {
                const char c = i < ranks.size() ? ranks[i] : '\0';
                const bool digit = c >= '0' + dictionary::kMostCommon && c <= '0' + dictionary::kLeastCommon;
                table.commonness_.push_back(
                    static_cast<std::uint8_t>(digit ? c - '0' : dictionary::kDefaultCommonness));
            }
        }
        table.slots_.push_back(slot);
    }

    // The files are written in key order; sort only when one is not, keeping
    // the first line of each key.
    auto byKey = [](const Slot& a, const Slot& b) { return a.key < b.key; };
    auto notAfter = [](const Slot& a, const Slot& b) { return !(a.key < b.key); };
    if (std::adjacent_find(table.slots_.begin(), table.slots_.end(), notAfter) != table.slots_.end()) {
        std::stable_sort(table.slots_.begin(), table.slots_.end(), byKey);
        auto sameKey = [](const Slot& a, const Slot& b) { return a.key == b.key; };
        table.slots_.erase(std::unique(table.slots_.begin(), table.slots_.end(), sameKey),
                           table.slots_.end());
    }
    return table;
}

int WordTable::commonness(std::string_view key, std::string_view word) const {
    auto it = std::lower_bound(slots_.begin(), slots_.end(), key,
                               [](const Slot& slot, std::string_view k) { return slot.key < k; });
    if (it == slots_.end() || it->key != key) return dictionary::kDefaultCommonness;
    for (std::uint32_t i = 0; i < it->count; ++i)
        if (words_[it->first + i] == word) return commonness_[it->first + i];
    return dictionary::kDefaultCommonness;
}

WordTable::Entry WordTable::entry(std::size_t index) const {
    const Slot& slot = slots_[index];
    return Entry{slot.key, wordsOf(slot)};
}

std::optional<WordTable::WordList> WordTable::find(std::string_view key) const {
    auto it = std::lower_bound(slots_.begin(), slots_.end(), key,
                               [](const Slot& slot, std::string_view k) { return slot.key < k; });
    if (it == slots_.end() || it->key != key) return std::nullopt;
    return wordsOf(*it);
}

// ---------------------------------------------------------------------------
// WordDictionary

std::string WordDictionary::dictionaryPath(const std::string& assetsDir, int length) {
    std::string path = assetsDir;
    if (!path.empty() && path.back() != '/') path += '/';
    return path + dictionaryFileName(length);
}

namespace {
// Whether a word is made of the letters of a key (its letters in order).
bool sameLetters(std::string_view word, std::string_view key) {
    std::array<unsigned char, dictionary::kMaxWordLength> letters;
    if (word.size() != key.size() || word.size() > letters.size()) return false;
    std::copy(word.begin(), word.end(), letters.begin());
    std::sort(letters.begin(), letters.begin() + static_cast<std::ptrdiff_t>(word.size()));
    return std::equal(key.begin(), key.end(), letters.begin(),
                      [](char k, unsigned char l) { return static_cast<unsigned char>(k) == l; });
}

using LetterCounts = std::array<int, 26>;

// The folding table's rules by the one or two bytes they replace, for a pass
// over a word without copying it. Every rule replaces one ASCII byte or one
// two-byte character by plain letters, so the order they are applied in does
// not change what a word folds to.
struct FoldingIndex {
    std::array<const std::string_view*, 128> oneByte{};
    std::array<const std::string_view*, 32 * 64> twoBytes{};  // lead 0xC0-0xDF, then 0x80-0xBF
    FoldingIndex() {
        for (const dictionary::Folding& rule : dictionary::kFoldingTable) {
            const auto* from = reinterpret_cast<const unsigned char*>(rule.from.data());
            if (rule.from.size() == 1 && from[0] < 0x80)
                oneByte[from[0]] = &rule.to;
            else if (rule.from.size() == 2 && (from[0] & 0xE0) == 0xC0 && (from[1] & 0xC0) == 0x80)
                twoBytes[(from[0] - 0xC0) * 64 + (from[1] - 0x80)] = &rule.to;
        }
    }
};

// Whether the word, once folded, has exactly the letters counted. Nothing for
// a byte the index does not know (an upper-case letter, another character):
// the caller then folds the word the long way.
std::optional<bool> foldsToLetters(std::string_view word, LetterCounts counts) {
    static const FoldingIndex index;
    auto take = [&counts](std::string_view letters) {
        for (char c : letters) --counts[static_cast<std::size_t>(c - 'a')];
    };
    for (std::size_t i = 0; i < word.size(); ++i) {
        const auto c = static_cast<unsigned char>(word[i]);
        if (c >= 'a' && c <= 'z') {
            --counts[c - 'a'];
        } else if (c < 0x80) {
            if (!index.oneByte[c]) return std::nullopt;
            take(*index.oneByte[c]);
        } else {
            const auto next = i + 1 < word.size() ? static_cast<unsigned char>(word[i + 1]) : 0;
            if ((c & 0xE0) != 0xC0 || (next & 0xC0) != 0x80) return std::nullopt;
            const std::string_view* to = index.twoBytes[(c - 0xC0) * 64 + (next - 0x80)];
            if (!to) return std::nullopt;
            take(*to);
            ++i;
        }
    }
    return std::all_of(counts.begin(), counts.end(), [](int n) { return n == 0; });
}
}  // namespace

bool WordDictionary::loadGameDictionary(int length, const std::string& path) {
    if (length < kMinLength || length > kMaxLength) {
        engine::log("dictionary: no table for words of %d letters", length);
        return false;
    }
    WordTable& table = wordTables_[length - kMinLength];
    if (!table.empty()) {
        std::fprintf(stderr, "Erreur: dictionnaire de %d lettres déjà chargé.\n", length);
        return false;
    }
    std::optional<std::vector<char>> data = readWholeFile(path);
    if (!data || data->empty()) {
        std::fprintf(stderr, "Erreur d'ouverture du dictionnaire %s.\n", fullPathText(path).c_str());
        unreadable_[length - kMinLength] = fullPathText(path);
        return false;
    }
    WordTable read = WordTable::fromFileData(std::move(*data));
    // Every line is an entry: its key the word's `length` letters in order, and words.
    std::size_t damaged = 0;
    for (std::size_t i = 0; i < read.size(); ++i) {
        const WordTable::Entry e = read.entry(i);
        bool good = e.key.size() == static_cast<std::size_t>(length) && dictionary::isPlainLowerCase(e.key) &&
                    std::is_sorted(e.key.begin(), e.key.end()) && !e.words.empty();
        // Each word is made of the key's letters once folded.
        LetterCounts keyLetters{};
        if (good)
            for (char c : e.key) ++keyLetters[static_cast<std::size_t>(c - 'a')];
        for (std::size_t w = 0; good && w < e.words.size(); ++w) {
            const std::string_view word = e.words[w];
            const std::optional<bool> folds = foldsToLetters(word, keyLetters);
            good = folds ? *folds : sameLetters(convertWord(word), e.key);
        }
        if (!good) ++damaged;
    }
    if (damaged > 0 || read.empty()) {
        std::fprintf(
            stderr,
            "Erreur: dictionnaire %s abîmé (%zu lignes sur %zu ne sont pas des mots de %d lettres).\n",
            fullPathText(path).c_str(), damaged, read.size(), length);
        unreadable_[length - kMinLength] = fullPathText(path);
        return false;
    }
    table = std::move(read);
    unreadable_[length - kMinLength].clear();
    return true;
}

std::string WordDictionary::unreadableFile() const {
    for (const std::string& file : unreadable_)
        if (!file.empty()) return file;
    return {};
}

bool WordDictionary::loadAll(const std::string& assetsDir) {
    bool all = true;
    for (int length = kMinLength; length <= kMaxLength; ++length)
        all = loadGameDictionary(length, dictionaryPath(assetsDir, length)) && all;
    return all;
}

const WordTable& WordDictionary::wordTable(int length) const {
    static const WordTable none;
    if (length < kMinLength || length > kMaxLength) return none;
    return wordTables_[length - kMinLength];
}

std::string WordDictionary::convertWord(std::string_view word) {
    return dictionary::foldWord(word);
}

std::string WordDictionary::isMot(std::string_view word) const {
    std::string folded = convertWord(word);
    int length = static_cast<int>(folded.size());
    if (length < kMinLength || length > kMaxLength) return {};
    std::optional<WordTable::WordList> list = wordTable(length).find(dictionary::sortedKey(folded));
    if (!list) return {};
    auto it = findNoSpecialChar(list->begin(), list->end(), word);
    return it == list->end() ? std::string() : std::string(*it);
}

int WordDictionary::commonness(std::string_view spelling) const {
    const std::string folded = convertWord(spelling);
    return wordTable(static_cast<int>(folded.size())).commonness(dictionary::sortedKey(folded), spelling);
}

void WordDictionary::orderByCommonness(std::vector<std::string>& words) const {
    std::vector<std::pair<int, std::string>> ranked;
    ranked.reserve(words.size());
    for (std::string& w : words) ranked.emplace_back(commonness(w), std::move(w));
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < words.size(); ++i) words[i] = std::move(ranked[i].second);
}

std::size_t WordDictionary::mostCommonCount(const std::vector<std::string>& words) const {
    if (words.empty()) return 0;
    int best = dictionary::kLeastCommon + 1;
    std::vector<int> ranks;
    ranks.reserve(words.size());
    for (const std::string& w : words) {
        ranks.push_back(commonness(w));
        best = std::min(best, ranks.back());
    }
    return static_cast<std::size_t>(std::count(ranks.begin(), ranks.end(), best));
}

void WordDictionary::appendWords(std::string_view letters, std::vector<std::string>& target) const {
    int length = static_cast<int>(letters.size());
    if (length < kMinLength || length > kMaxLength) return;
    std::optional<WordTable::WordList> list = wordTable(length).find(dictionary::sortedKey(letters));
    if (!list) return;
    for (std::string_view w : *list) target.emplace_back(w);
}

void WordDictionary::wordsForLetters(std::string_view letters) {
    appendWords(letters, longestWordList_);
}

void WordDictionary::wordsForLettersIA(std::string_view letters) {
    appendWords(letters, responsesPossibilitiesIA_);
}

void WordDictionary::cleanWordList(int from) {
    std::vector<std::string>& list = longestWordList_;
    if (from < 0) from = 0;
    for (std::size_t i = static_cast<std::size_t>(from); i + 1 < list.size(); ++i)
        list.erase(std::remove(list.begin() + static_cast<std::ptrdiff_t>(i) + 1, list.end(), list[i]),
                   list.end());
}

std::string WordDictionary::getAnagrammeFromDictionary(int length) const {
    const WordTable& table = wordTable(length);
    if (table.empty()) return {};

    // From a random entry on, wrapping round once, the first entry with three
    // words or more, or with two words that fold differently.
    const std::size_t entries = table.size();
    const std::size_t start = randomIndex(entries);
    std::optional<WordTable::WordList> found;
    for (std::size_t step = 0; step < entries && !found; ++step) {
        WordTable::WordList words = table.entry((start + step) % entries).words;
        if (words.size() >= 3 || (words.size() == 2 && convertWord(words[0]) != convertWord(words[1])))
            found = words;
    }
    if (!found) return {};

    // The words as the dictionary spells them (accents included), chosen by their folded letters.
    const WordTable::WordList words = *found;
    const std::string_view first = words[randomIndex(words.size())];
    const std::string firstFolded = convertWord(first);
    // From a random word on, wrapping round, the first that folds differently;
    // when none does, the word the walk started from.
    const std::size_t from = randomIndex(words.size());
    std::string_view second = words[from];
    for (std::size_t step = 0; step < words.size(); ++step) {
        const std::string_view word = words[(from + step) % words.size()];
        if (convertWord(word) != firstFolded) {
            second = word;
            break;
        }
    }
    return std::string(first) + "+" + std::string(second);
}
