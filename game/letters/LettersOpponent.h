#pragma once
// The computer adversary of a solo letters round: its letter difficulty, how
// often it blunders, and the word it answers. Its letter difficulty fixes the
// length it aims for (through the word search's length tables), how costly
// its letters may be (the value budget) and its blunder chance.
#include <functional>
#include <string>

class WordDictionary;

class LettersOpponent {
  public:
    // Letter difficulty 1 to 4 of adversary 1 to 10 (an adversary outside
    // that range plays like the first).
    static int letterDifficulty(int adversary);
    // The computer blunders when (random number mod 100) is at most this:
    // 6, 5, 4, 3 for difficulty 1 to 4 (a chance of 7 %, 6 %, 5 %, 4 %).
    static int blunderThreshold(int difficulty);
    // A blunder: one full stop per letter of the aimed length, never a word.
    static std::string blunderWord(int length) { return std::string(static_cast<std::size_t>(length), '.'); }

    struct Answer {
        std::string word;  // plain capitals, a blunder of full stops, or empty
        bool valid = false;
        int aimedLength = 0;
        bool blundered = false;
    };

    // The computer's answer over the drawn letters (lower case a..z): takes
    // the value budget of the difficulty, draws the aimed length, then either blunders
    // or takes one of the most common words found within the budget at that
    // length or the first shorter one (a word found twice is twice as likely), folded to
    // plain capitals; an empty refused word when none exists. The computer's
    // candidate list is empty again afterwards.
    static Answer chooseWord(WordDictionary& dictionary, const std::string& drawnLetters, int difficulty,
                             int gameMode, const std::function<int()>& getBLUDiff);
};
