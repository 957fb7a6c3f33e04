#pragma once
// The two searches of the letters round over the ten drawn letters: the
// longest words they allow, and the computer's words within its letter-value
// budget. Both enumerate subsequences of the letters (positions taken in
// increasing order, so two equal letters make two combinations) and look each
// one up in the dictionary. LettresScene forwards its methods of the same
// names here.
#include <array>
#include <functional>
#include <string>
#include <string_view>

class WordDictionary;

class WordSearch {
  public:
    // Value of the letters, by row: the value of a letter is the index of the row that holds it.
    static constexpr std::array<std::string_view, 11> letterValues = {
        "", "eainorstul", "dgm", "bcp", "fhv", "", "", "", "jq", "", "kwxyz"};

    // For each letter difficulty 1 to 4 (rows), the chance in percent of each
    // target length from 2 to 10 letters (columns). Table 0 is used when the
    // adaptive-difficulty service answers 1 (shorter words), table 1 when it
    // answers 2 (longer words), table 2 for any other answer and outside solo.
    using LengthTable = std::array<std::array<int, 9>, 4>;
    static const std::array<LengthTable, 3> wordLengthTables;

    explicit WordSearch(WordDictionary& dictionary) : dictionary_(dictionary) {}

    // The drawn letters, lower case a..z in draw order (ten in a round).
    void setDrawnLetters(std::string letters) { drawnLetters_ = std::move(letters); }
    const std::string& drawnLetters() const { return drawnLetters_; }

    // The exclusive upper bound on the letter values of a computer word.
    void setValueBudget(int budget) { valueBudget_ = budget; }
    int valueBudget() const { return valueBudget_; }
    // 10, 20, 50, 100 for letter difficulty 1 to 4 (0 for any other).
    static int valueBudgetForDifficulty(int d);

    // 1 to 10 for a..z (0 for a byte that is no letter).
    static int letterValue(char c);

    // Every combination of k letters of `rest` after `prefix`, each looked up
    // into the dictionary's longestWordList.
    void combin_rec(std::string prefix, std::string rest, int k);
    // From k letters down to 2, stops at the first length with a word; the
    // number of words then in longestWordList (repeats included).
    int findLongestWords(int k);
    // Runs the longest-word search over the drawn letters and answers, at
    // random, one of the most common of the longest words, as the dictionary
    // spells it, or the empty string when no word of two letters or more can
    // be made. longestWordList is left holding every longest word once, the
    // most common first.
    std::string selectLongestWord();

    // Like combin_rec, into responsesPossibilitiesIA, skipping every
    // combination whose letter values reach the budget; `value` is the value of `prefix`.
    void findListWords(std::string prefix, std::string rest, int k, int value);
    // From k letters down to 2, stops at the first length with a word within
    // the budget; the number of words then in responsesPossibilitiesIA (a word
    // reached through two combinations is there twice).
    int findIAWordList(int k);

    // Index into wordLengthTables: the service's answer counts only in a solo
    // match or challenge (game mode 3 or 4).
    static int lengthTableFor(int gameMode, int bluDiff);
    // The computer's target word length (2 to 10) for letter difficulty d.
    // `getBLUDiff` is asked for the service's answer only in a solo match or challenge.
    static int nbLettersForDifficulty(int d, int gameMode, const std::function<int()>& getBLUDiff);

  private:
    WordDictionary& dictionary_;
    std::string drawnLetters_;
    int valueBudget_ = 0;
};
