/*
 * Draws the six plates and the target digits of a round, and checks draws that come from
 * elsewhere. The overloads without arguments hand the engine's generator to those that take one,
 * so both kinds of round go through the same steps. No state is kept between draws except in the
 * generator itself, so the same sequence of numbers gives the same plates and digits.
 */
#include "numbers/NumberDraw.h"

#include "engine/Random.h"

namespace {
// rand() modulo n. The generator never answers a negative number; a scripted one
// is taken by its bits rather than give a negative index.
int randomModulo(const NumberDraw::Generator& rand, unsigned n) {
    // The cast comes before the modulo: with a 32-bit int, -1 becomes 4294967295, which gives
    // index 15 for n = 24.
    return static_cast<int>(static_cast<unsigned>(rand()) % n);
}
const NumberDraw::Generator& roundGenerator() {
    static const NumberDraw::Generator generator = [] { return engine::Random::rand(); };
    return generator;
}
}  // namespace

int NumberDraw::plateCopies(int value) {
    int copies = 0;
    for (int plate : kPlates) copies += plate == value ? 1 : 0;
    return copies;
}

std::array<int, NumberDraw::kTileCount> NumberDraw::drawNumbers() {
    return drawNumbers(roundGenerator());
}

std::array<int, 3> NumberDraw::drawTargetDigits() {
    return drawTargetDigits(roundGenerator());
}

std::array<int, NumberDraw::kTileCount> NumberDraw::drawNumbers(const Generator& rand) {
    std::array<int, kPlates.size()> left = kPlates;
    std::array<int, kTileCount> tiles{};
    for (int& tile : tiles) {
        int index = randomModulo(rand, left.size());
        while (left[index] == 0) index = randomModulo(rand, left.size());
        tile = left[index];
        // Zero marks this plate as taken, which is unambiguous because no plate is worth 0. Equal
        // plates stay separate entries: a 7 can come from index 6 and again from index 16, never a
        // third time.
        left[index] = 0;
    }
    return tiles;
}

std::array<int, 3> NumberDraw::drawTargetDigits(const Generator& rand) {
    const int hundreds = randomModulo(rand, 9) + 1;
    const int tens = randomModulo(rand, 10);
    const int units = (hundreds == 1 && tens == 0) ? randomModulo(rand, 9) + 1 : randomModulo(rand, 10);
    return {hundreds, tens, units};
}

int NumberDraw::targetFromDigits(const std::array<int, 3>& digits) {
    return digits[0] * 100 + digits[1] * 10 + digits[2];
}

std::string NumberDraw::drawProblem(int target, const std::array<int, kTileCount>& tiles) {
    if (target < kMinTarget || target > kMaxTarget)
        return "target " + std::to_string(target) + " is outside " + std::to_string(kMinTarget) + ".." +
               std::to_string(kMaxTarget);
    for (int tile : tiles) {
        const int copies = plateCopies(tile);
        if (copies == 0)
            return "there is no plate " + std::to_string(tile) +
                   " (the plates are 1 to 10, 25, 50, 75 and 100)";
        int drawn = 0;
        // The count includes the tile itself, so a single 25 gives 1 and passes, while two give 2
        // against one copy and are reported.
        for (int other : tiles) drawn += other == tile ? 1 : 0;
        if (drawn > copies)
            return std::to_string(drawn) + " plates " + std::to_string(tile) + " but the game has " +
                   (copies == 1 ? "only one" : "only " + std::to_string(copies));
    }
    return {};
}
