#pragma once
// Numbers typed on a keyboard in the numbers round. Digits pick the first
// free tile (a drawn number, or the result of an earlier line) whose value
// they spell, as soon as they can mean no other: "7" picks a 7 at once, unless
// a 75 is free too; then it waits for the next digit or a short pause. A
// digit that no free tile goes on with ends the number before it: with a 7
// and a 75 free, "7" then "3" picks the 7, then the 3. The pause, an operator
// and Enter end the number typed so far. Digits that spell no free tile, and
// a tile the board refuses, are refused.
#include <string>
#include <vector>

class NumberTyping {
  public:
    // Seconds without a key after which the digits typed are the number meant.
    static constexpr float kPause = 0.6f;

    // The board the digits pick from.
    class Board {
      public:
        virtual ~Board() = default;
        // The value of each tile, in the order "first" goes by; -1 for a tile
        // that cannot be picked (used, or not there).
        virtual std::vector<int> freeValues() const = 0;
        // Picks tile i as a tap on it would; false when the board refuses it.
        virtual bool pick(int tile) = 0;
        // A key that picks nothing.
        virtual void refuse() = 0;
    };

    // A digit '0' to '9'.
    void digit(char d, Board& board);
    // The number typed so far is complete: its tile is picked, or the digits are refused.
    void finish(Board& board);
    // Forgets the digits typed.
    void clear() { typed_.clear(); }
    // Digits are typed that may still become a longer number; which.
    bool isWaiting() const { return !typed_.empty(); }
    const std::string& typed() const { return typed_; }

    // The operator of the board (1 +, 2 -, 3 x, 4 /) a typed character stands
    // for: "+"; "-" or "−"; "*", "x", "X" or "×"; "/", ":" or "÷". 0 for any other.
    static int operatorFor(const std::string& utf8Char);

  private:
    std::string typed_;
};
