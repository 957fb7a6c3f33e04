/*
 * Chooses the computer's answer: it prepares a word search, rolls for a blunder, and otherwise
 * draws among the common words found. The search hands over its finds through a list owned by the
 * dictionary, which is emptied before use and again after the pick.
 */
#include "letters/LettersOpponent.h"

#include <vector>

#include "core/WordDictionary.h"
#include "engine/Random.h"
#include "letters/WordSearch.h"

namespace {

constexpr int kDifficultyOfAdversary[10] = {1, 2, 1, 2, 3, 2, 3, 4, 3, 4};
constexpr int kBlunderThreshold[4] = {6, 5, 4, 3};

int randomBelow(int n) {
    const int r = engine::Random::rand();
    // The second modulo handles a negative r: for r = -7 and n = 5, -2 becomes 3. n must be above
    // zero.
    return ((r % n) + n) % n;
}

}  // namespace

int LettersOpponent::letterDifficulty(int adversary) {
    if (adversary < 1 || adversary > 10) adversary = 1;
    return kDifficultyOfAdversary[adversary - 1];
}

int LettersOpponent::blunderThreshold(int difficulty) {
    if (difficulty < 1 || difficulty > 4) difficulty = 1;
    return kBlunderThreshold[difficulty - 1];
}

LettersOpponent::Answer LettersOpponent::chooseWord(WordDictionary& dictionary,
                                                    const std::string& drawnLetters, int difficulty,
                                                    int gameMode, const std::function<int()>& getBLUDiff) {
    Answer answer;
    WordSearch search(dictionary);
    search.setDrawnLetters(drawnLetters);
    search.setValueBudget(WordSearch::valueBudgetForDifficulty(difficulty));
    answer.aimedLength = WordSearch::nbLettersForDifficulty(difficulty, gameMode, getBLUDiff);

    // A reference, not a copy: the search below fills this same list.
    std::vector<std::string>& candidates = dictionary.responsesPossibilitiesIA();
    candidates.clear();
    if (randomBelow(100) <= blunderThreshold(difficulty)) {
        // An aimed length of 5 gives five full stops, and valid keeps its default of false.
        answer.word = blunderWord(answer.aimedLength);
        answer.blundered = true;
        return answer;
    }
    search.findIAWordList(answer.aimedLength);
    if (!candidates.empty()) {
        // The computer plays one of its most common words (a word reached
        // through two combinations keeps its double chance).
        dictionary.orderByCommonness(candidates);
        // The pick is made from the front of the list, so the ordering has to come first.
        const int common = static_cast<int>(dictionary.mostCommonCount(candidates));
        const std::string& chosen = candidates[static_cast<std::size_t>(randomBelow(common))];
        // chosen refers into the list, so the word is copied out before the list is cleared.
        std::string word = WordDictionary::convertWord(chosen);
        for (char& c : word) c = WordDictionary::min_to_MAJ(c);
        answer.word = std::move(word);
        answer.valid = true;
    }
    candidates.clear();
    return answer;
}
