#pragma once
// The draw of a numbers round: six plates out of the 24 and a target from 101
// to 999, both drawn through engine::Random::rand(). The round seeds the
// generator, draws the plates when the tiles are created, and draws the target
// digits when the counter starts rolling.
#include <array>
#include <functional>
#include <string>

class NumberDraw {
  public:
    static constexpr int kTileCount = 6;
    static constexpr int kMinTarget = 101;
    static constexpr int kMaxTarget = 999;

    // The 24 plates: every small number twice, each large number once.
    static constexpr std::array<int, 24> kPlates = {1, 2, 3, 4, 5, 6, 7, 8,  9,  10, 1,  2,
                                                    3, 4, 5, 6, 7, 8, 9, 10, 25, 50, 75, 100};

    // How many plates of this value the game has (0 for a value that is no plate).
    static int plateCopies(int value);

    // Six plates in draw order. For each tile an index rand() % 24 is picked, and
    // picked again while it names a plate already taken; the numbers are not sorted.
    static std::array<int, kTileCount> drawNumbers();

    // Hundreds, tens and units of the target: rand() % 9 + 1, rand() % 10, then a
    // third rand(), always taken, that gives % 9 + 1 after hundreds 1 and tens 0
    // (so the target is never 100) and % 10 otherwise.
    static std::array<int, 3> drawTargetDigits();

    // The same two draws from another generator than the round's (the daily
    // challenge's, seeded from the date): `rand` answers numbers as rand() does.
    using Generator = std::function<int()>;
    static std::array<int, kTileCount> drawNumbers(const Generator& rand);
    static std::array<int, 3> drawTargetDigits(const Generator& rand);

    // What is wrong with a draw received from outside (a peer, the command
    // line): a target outside 101..999, a number that is no plate, more copies
    // of a plate than the game has. Empty when the draw could come from drawNumbers
    // and drawTargetDigits.
    static std::string drawProblem(int target, const std::array<int, kTileCount>& tiles);

    // hundreds * 100 + tens * 10 + units.
    static int targetFromDigits(const std::array<int, 3>& digits);
};
