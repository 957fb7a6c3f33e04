#pragma once
// How a letters round between two answers ends: which of the eight outcomes
// it is, what is reported to the adaptive-difficulty service, and what each
// outcome adds to the match scores and leaves for the feedback screen.
//
// A longer valid word always wins, whatever the other word; a longer refused
// word hands the win to the other word when it is valid; equal lengths draw
// when both words are valid. A win by fault scores the length of the refused
// word for the winner, while the player's running total grows by the length
// of his own word.
#include <string>
#include <string_view>

namespace engine {
class UserDefault;
}  // namespace engine

class LettersOutcome {
  public:
    enum Kind {
        kIWinLMLPL,         // player 1 won with a word as long as the longest possible
        kIWinMotLong,       // player 1 won with the longer word
        kIWinValeurFaute,   // player 1 won: the other word was refused
        kP2WinLMLPL,        // the second player won with a word as long as the longest possible
        kP2WinMotLong,      // the second player won with the longer word
        kP2WinValeurFaute,  // the second player won: player 1's word was refused
        kDrawMotLong,       // two valid words of the same length
        kDrawValeurFaute,   // nobody scores: the words left standing are refused
    };

    // The two answers and the best word, as lengths in letters.
    struct Answers {
        int l1 = 0, l2 = 0;  // player 1's and the second player's word
        int lb = 0;          // the longest possible word
        bool v1 = false, v2 = false;
    };

    // The outcome, with the result and the closeness to report (solo only).
    struct Decision {
        Kind kind = kDrawValeurFaute;
        int resultArg = 3;  // 0 the adversary won, 1 the player won, 3 draw
        int howArg = 0;     // 0 normal, 1 close, 2 wide or a refused word
    };

    // What an outcome writes: additions to the stored scores and the codes for
    // the feedback screen (1 best word, 2 won or drew, 3 lost with a valid word, 4 refused).
    struct Effects {
        int myScore = 0, p2Score = 0, total = 0;
        int p1Result = 4, p2Result = 4;
        int pointsWon = 0;
    };

    // Length in letters of a word: its letters once accents are folded
    // ("élève" has five). The answers are plain capitals already.
    static int lettersIn(std::string_view word);

    // The closeness of the outcome before the table adjusts it: 2 when the
    // lengths differ by more than two or a word is refused, 1 when they differ
    // by one, else 0 (a difference of two counts as an ordinary one).
    static int howFor(const Answers& a);

    static Decision decide(const Answers& a);
    static Effects effects(Kind kind, const Answers& a);

    // The outcome's method name ("goIWinLMLPL"), for logs and tests.
    static const char* name(Kind kind);

    // Adds an outcome's effects to the profile `slot`: the match scores
    // ("currentSolo..." or, in duo, "currentDuo...MyScore_p%i" / "P2Score_p%i")
    // and, outside duo, the lifetime total "solo_total_points_won_p%i". Not
    // flushed: they reach the disk with the game counted (countMatchGame), in one write.
    static void addPoints(engine::UserDefault& store, int slot, const Effects& effects, bool duo);
    // A training word's statistics: one more round played, and one more word
    // of 8, 9 or 10 letters when the word is valid and that long. Not flushed.
    static void countTrainingWord(engine::UserDefault& store, int slot, int letters, bool valid);
    // One more game in the match in progress ("currentSoloGame_p%i", or
    // "currentDuoGame_p%i" in duo); flushes, with the game's points.
    static void countMatchGame(engine::UserDefault& store, int slot, bool duo);
};
