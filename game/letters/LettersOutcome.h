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
};
