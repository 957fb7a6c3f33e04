/*
 * Builds a day's plates, target and letters from one generator seeded with the date. Each number
 * taken moves that generator on, so the order and the count of the calls are part of the result:
 * one call more or fewer changes what follows it. Letters leave two local bags, which are filled
 * afresh for each draw.
 */
#include "daily/DailyDraw.h"

#include <span>

#include "core/LetterPool.h"
#include "engine/PortableRand.h"
#include "letters/LetterDraw.h"
#include "numbers/NumberDraw.h"

namespace daily {
namespace {

// A full bag of one kind, drawn from without putting back.
struct Bag {
    std::string_view letters;
    std::array<int, 26> counts{};
    int total = 0;

    Bag(std::string_view l, std::span<const int> full) : letters(l) {
        for (size_t i = 0; i < l.size(); ++i) total += counts[i] = full[i];
    }
    char take(int n) {
        // Needs letters left, as total is the divisor. The unsigned cast keeps the position from
        // going negative.
        const int index = LetterPool::walkIndex(std::span<const int>(counts.data(), letters.size()),
                                                static_cast<int>(static_cast<unsigned>(n) % total));
        --counts[index];
        --total;
        return letters[index];
    }
};

}  // namespace

Draw Draw::forDay(const Day& day) {
    engine::PortableRand generator(seedFor(day));
    const NumberDraw::Generator rand = [&generator] { return generator.next(); };
    Draw draw;
    draw.day = day;
    draw.plates = NumberDraw::drawNumbers(rand);
    draw.target = NumberDraw::targetFromDigits(NumberDraw::drawTargetDigits(rand));

    Bag vowels(LetterPool::kVowels, LetterPool::kVowelCounts);
    Bag consonants(LetterPool::kConsonants, LetterPool::kConsonantCounts);
    int v = 0, c = 0;
    for (int k = 0; k < LetterDraw::kLetterCount; ++k) {
        // The kind must be drawn before the letter; v and c feed the counts so far into the next
        // choice.
        const int r = rand();
        if (LetterDraw::randomKind(c, v, r) == LetterDraw::kVowel) {
            draw.letters += vowels.take(rand());
            ++v;
        } else {
            draw.letters += consonants.take(rand());
            ++c;
        }
    }
    return draw;
}

std::string Draw::summary() const {
    std::string s = std::to_string(day.number()) + " " + std::to_string(target);
    for (int p : plates) s += " " + std::to_string(p);
    return s + " " + letters;
}

}  // namespace daily
