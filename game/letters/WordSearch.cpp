/*
 * Finds words by trying every combination: a recursion builds letter combinations from the drawn
 * letters, and the dictionary gathers the matches in its own lists, which are then counted and
 * drawn from here. The computer's search has the same shape but also cuts off prefixes by letter
 * value. The drawn letters, and for the computer the budget, must be set first: with the initial
 * budget of 0 no combination gets through. The computer's target length is drawn apart from the
 * searches, from percentage tables.
 */
#include "letters/WordSearch.h"

#include "core/WordDictionary.h"
#include "engine/Random.h"

// Every row adds up to 100, and nbLettersForDifficulty relies on it: a row with a smaller sum
// would send the remaining draws to its fallback length 2.
const std::array<WordSearch::LengthTable, 3> WordSearch::wordLengthTables = {{
    // Answer 1: shorter words.
    {{
        //   2   3   4   5   6   7   8   9  10
        {{0, 55, 40, 5, 0, 0, 0, 0, 0}},
        {{0, 15, 40, 40, 5, 0, 0, 0, 0}},
        {{0, 0, 15, 40, 40, 5, 0, 0, 0}},
        {{0, 0, 0, 0, 15, 10, 20, 30, 25}},
    }},
    // Answer 2: longer words.
    {{
        {{0, 45, 40, 15, 0, 0, 0, 0, 0}},
        {{0, 5, 40, 40, 15, 0, 0, 0, 0}},
        {{0, 0, 5, 40, 40, 15, 0, 0, 0}},
        {{0, 0, 0, 0, 5, 10, 20, 30, 35}},
    }},
    // Any other answer, and every mode outside solo.
    {{
        {{0, 50, 40, 10, 0, 0, 0, 0, 0}},
        {{0, 10, 40, 40, 10, 0, 0, 0, 0}},
        {{0, 0, 10, 40, 40, 10, 0, 0, 0}},
        {{0, 0, 0, 0, 10, 10, 20, 30, 30}},
    }},
}};

int WordSearch::valueBudgetForDifficulty(int d) {
    static constexpr int budgets[] = {10, 20, 50, 100};
    return (d >= 1 && d <= 4) ? budgets[d - 1] : 0;
}

int WordSearch::letterValue(char c) {
    for (std::size_t value = 0; value < letterValues.size(); ++value)
        if (letterValues[value].find(c) != std::string_view::npos) return static_cast<int>(value);
    return 0;
}

void WordSearch::combin_rec(std::string prefix, std::string rest, int k) {
    if (k <= 0) {
        if (k == 0) dictionary_.wordsForLetters(prefix);
        return;
    }
    const int n = static_cast<int>(rest.size());
    if (n - k + 1 < 1) return;
    // Stopping at n - k leaves enough letters after the one picked: from "abc" with k = 2 this
    // makes ab, ac and bc.
    for (int i = 0; i <= n - k; ++i) combin_rec(prefix + rest[i], rest.substr(i + 1), k - 1);
}

int WordSearch::findLongestWords(int k) {
    combin_rec(std::string(), drawnLetters_, k);
    const int found = static_cast<int>(dictionary_.longestWordList().size());
    // The count covers whatever the list already held, so leftover words would end the descent at
    // the first length tried.
    if (found > 0 || k <= 2) return found;
    return findLongestWords(k - 1);
}

std::string WordSearch::selectLongestWord() {
    dictionary_.initWordList();
    findLongestWords(10);
    dictionary_.cleanWordList(0);
    std::vector<std::string>& list = dictionary_.longestWordList();
    if (list.empty()) return {};
    // The best word is one of the most common longest words; the list shows
    // the common ones first.
    dictionary_.orderByCommonness(list);
    const long long size = static_cast<long long>(dictionary_.mostCommonCount(list));
    const long long r = engine::Random::rand();
    // The draw takes an index from the head of the list, so the ordering must come first. The
    // double modulo keeps it in range for a negative r: -7 with size 3 gives 2.
    return list[static_cast<std::size_t>(((r % size) + size) % size)];
}

void WordSearch::findListWords(std::string prefix, std::string rest, int k, int value) {
    if (k <= 0) {
        if (k == 0) dictionary_.wordsForLettersIA(prefix);
        return;
    }
    const int n = static_cast<int>(rest.size());
    if (n - k + 1 < 1) return;
    for (int i = 0; i <= n - k; ++i) {
        const int total = value + letterValue(rest[i]);
        // Letter values are never negative, so a prefix that reaches the budget can be dropped
        // with all its extensions. With budget 10, j (8) then e (1) makes 9 and goes on, while j
        // then d (2) makes 10 and stops.
        if (total < valueBudget_) findListWords(prefix + rest[i], rest.substr(i + 1), k - 1, total);
    }
}

int WordSearch::findIAWordList(int k) {
    findListWords(std::string(), drawnLetters_, k, 0);
    const int found = static_cast<int>(dictionary_.responsesPossibilitiesIA().size());
    if (found > 0 || k < 3) return found;
    return findIAWordList(k - 1);
}

int WordSearch::lengthTableFor(int gameMode, int bluDiff) {
    const bool solo = gameMode == 3 || gameMode == 4;
    if (solo && bluDiff == 1) return 0;
    if (solo && bluDiff == 2) return 1;
    return 2;
}

int WordSearch::nbLettersForDifficulty(int d, int gameMode, const std::function<int()>& getBLUDiff) {
    const bool solo = gameMode == 3 || gameMode == 4;
    const int answer = (solo && getBLUDiff) ? getBLUDiff() : 0;
    const LengthTable& table = wordLengthTables[static_cast<std::size_t>(lengthTableFor(gameMode, answer))];
    const int u = ((engine::Random::rand() % 100) + 100) % 100;
    if (d < 1 || d > 4) return 2;
    const std::array<int, 9>& row = table[static_cast<std::size_t>(d - 1)];
    int sum = 0;
    // Adds up the chances from the longest length down. For difficulty 1 in table 0, u from 0 to 4
    // gives 5 letters, 5 to 44 gives 4, and 45 to 99 gives 3.
    for (int length = 10; length >= 2; --length) {
        sum += row[static_cast<std::size_t>(length - 2)];
        if (u < sum) return length;
    }
    return 2;
}
