// Numbers typed on a keyboard: which tile each run of digits picks, when it
// waits for more, and what is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "numbers/NumberTyping.h"

namespace {

// A board of tile values (-1: not free). A picked tile is used up, unless the
// board refuses it (as a line refuses a division that does not fall right).
class FakeBoard : public NumberTyping::Board {
  public:
    explicit FakeBoard(std::vector<int> values, std::vector<int> refusedTiles = {})
        : values_(std::move(values)), refused_(std::move(refusedTiles)) {}

    std::vector<int> freeValues() const override { return values_; }
    bool pick(int tile) override {
        for (int r : refused_)
            if (r == tile) return false;
        events += "t" + std::to_string(tile) + " ";
        values_[static_cast<size_t>(tile)] = -1;
        return true;
    }
    void refuse() override { events += "refused "; }

    std::string events;

  private:
    std::vector<int> values_;
    std::vector<int> refused_;
};

// Types the keys: digits, and "." for the pause (or an operator, or Enter).
std::string type(NumberTyping& typing, FakeBoard& board, const std::string& keys) {
    for (char k : keys) {
        if (k == '.')
            typing.finish(board);
        else
            typing.digit(k, board);
    }
    return board.events;
}

TEST(NumberTyping, DigitsPickTheTileTheyCanOnlyMean) {
    struct Case {
        const char* what;
        std::vector<int> values;  // six drawn tiles, then the results of lines 1 to 4
        const char* keys;
        const char* picked;  // the events, in order
        bool waiting;        // digits still waiting at the end
    };
    const Case cases[] = {
        {"a 7 with no 75 free, at once", {7, 3, 5, 10, 25, 1}, "7", "t0 ", false},
        {"a 7 while a 75 is free waits", {7, 75, 3, 10, 100, 5}, "7", "", true},
        {"... and the pause takes the 7", {7, 75, 3, 10, 100, 5}, "7.", "t0 ", false},
        {"... or the 5 makes it 75", {7, 75, 3, 10, 100, 5}, "75", "t1 ", false},
        {"... or a digit no tile goes on with ends the 7", {7, 75, 3, 10, 100, 5}, "73", "t0 t2 ", false},
        {"1 and 10 wait for 100", {1, 10, 100, 2, 3, 4}, "10", "", true},
        {"1 then the pause", {1, 10, 100, 2, 3, 4}, "1.", "t0 ", false},
        {"10 then the pause", {1, 10, 100, 2, 3, 4}, "10.", "t1 ", false},
        {"100 at once", {1, 10, 100, 2, 3, 4}, "100", "t2 ", false},
        {"1 of a 10 or a 100 with no 1 is no number", {10, 100, 2, 3, 4, 6}, "1.", "refused ", false},
        {"5 and 50", {5, 50, 8, 9, 6, 2}, "50", "t1 ", false},
        {"5, 5: the first 5, then the 50 may follow", {5, 50, 8, 9, 6, 2}, "55", "t0 ", true},
        {"... and the second 5 alone is no number", {5, 50, 8, 9, 6, 2}, "55.", "t0 refused ", false},
        {"two 7s: the first free one, then the other", {7, 2, 7, 8, 9, 6}, "77", "t0 t2 ", false},
        {"a used tile is skipped", {-1, 2, 7, 8, 9, 6}, "7", "t2 ", false},
        {"a digit no tile starts with", {7, 75, 3, 10, 100, 5}, "9", "refused ", false},
        {"the result of an earlier line counts as a tile",
         {-1, -1, 3, 8, 9, 6, 300, -1, -1, -1},
         "300",
         "t6 ",
         false},
        {"a drawn 2 waits for a result 25", {2, 8, 9, 6, 4, 1, 25, -1, -1, -1}, "25", "t6 ", false},
        {"a 0 result", {-1, -1, 3, 8, 9, 6, 0, -1, -1, -1}, "0", "t6 ", false},
        {"a result 7 after the drawn 7", {7, 8, 9, 6, 4, 1, 7, -1, -1, -1}, "77", "t0 t6 ", false},
        {"a four-digit result", {-1, -1, -1, 8, 9, 6, 1200, -1, -1, -1}, "1200", "t6 ", false},
        {"the pause with nothing typed does nothing", {7, 8, 9, 6, 4, 1}, "..", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NumberTyping typing;
        FakeBoard board(c.values);
        EXPECT_EQ(type(typing, board, c.keys), c.picked);
        EXPECT_EQ(typing.isWaiting(), c.waiting);
    }
}

TEST(NumberTyping, ATileTheBoardRefusesIsRefusedAndStaysFree) {
    // The 8 is refused (say 8 / 3 was on the line), the 75 after it is not.
    NumberTyping typing;
    FakeBoard board({8, 75, 3, 7, 1, 2}, {0});
    EXPECT_EQ(type(typing, board, "875"), "refused t1 ");
    EXPECT_EQ(board.freeValues()[0], 8);
}

TEST(NumberTyping, ClearForgetsTheDigitsWaiting) {
    NumberTyping typing;
    FakeBoard board({7, 75, 3, 10, 100, 5});
    type(typing, board, "7");
    typing.clear();
    EXPECT_FALSE(typing.isWaiting());
    EXPECT_EQ(type(typing, board, "."), "");
    EXPECT_EQ(type(typing, board, "3"), "t2 ");
}

TEST(NumberTyping, OperatorsHaveTheirCharacters) {
    const struct {
        const char* typed;
        int op;
    } cases[] = {{"+", 1}, {"-", 2}, {"\u2212", 2}, {"*", 3}, {"x", 3}, {"X", 3}, {"\u00D7", 3},
                 {"/", 4}, {":", 4}, {"\u00F7", 4}, {"=", 0}, {"7", 0}, {"", 0},  {"++", 0}};
    for (const auto& c : cases) EXPECT_EQ(NumberTyping::operatorFor(c.typed), c.op) << c.typed;
}

}  // namespace
