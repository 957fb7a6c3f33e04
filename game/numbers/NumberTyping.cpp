/*
 * Turns typed digits into picks on the board, waiting only while another digit could still lead to
 * a free value. The free values are read again at each step because a pick can change them. A
 * value's position in that list is its tile index, and negative entries never match.
 */
#include "numbers/NumberTyping.h"

#include <algorithm>

namespace {

bool spells(int value, const std::string& digits) {
    return value >= 0 && std::to_string(value) == digits;
}

// A free value whose digits begin with these.
bool startsWith(int value, const std::string& digits) {
    return value >= 0 && std::to_string(value).compare(0, digits.size(), digits) == 0;
}

}  // namespace

void NumberTyping::digit(char d, Board& board) {
    const std::vector<int> values = board.freeValues();
    const std::string digits = typed_ + d;
    if (std::none_of(values.begin(), values.end(), [&](int v) { return startsWith(v, digits); })) {
        if (typed_.empty()) {
            board.refuse();
            return;
        }
        // The digits before were the whole number; this one begins the next.
        finish(board);
        // With 1, 10 and 5 free, "1" waits; "5" then fits nothing as "15", so 1 is picked and 5
        // starts afresh. typed_ is now empty, so this recurses only once.
        digit(d, board);
        return;
    }
    typed_ = digits;
    const bool longer = std::any_of(values.begin(), values.end(),
                                    [&](int v) { return startsWith(v, digits) && !spells(v, digits); });
    if (!longer) finish(board);
}

void NumberTyping::finish(Board& board) {
    if (typed_.empty()) return;
    const std::vector<int> values = board.freeValues();
    // Among equal values the first one is picked.
    const auto it = std::find_if(values.begin(), values.end(), [&](int v) { return spells(v, typed_); });
    typed_.clear();
    if (it == values.end() || !board.pick(static_cast<int>(it - values.begin()))) board.refuse();
}

int NumberTyping::operatorFor(const std::string& c) {
    static const struct {
        const char* character;
        int op;
    } kOperators[] = {{"+", 1}, {"-", 2},      {"\u2212", 2}, {"*", 3}, {"x", 3},
                      {"X", 3}, {"\u00D7", 3}, {"/", 4},      {":", 4}, {"\u00F7", 4}};
    for (const auto& o : kOperators)
        if (c == o.character) return o.op;
    return 0;
}
