#pragma once
// The draws of a day's challenge, from the date alone, the same on every
// device: the generator is engine::PortableRand (the C library's rand()
// written out, so the browser draws what the desktop draws), seeded with the
// day's number YYYYMMDD. From it, in this order:
//
//   1. the six plates and the three digits of the target, as a numbers round
//      draws them (NumberDraw);
//   2. ten letters, as a training round draws them: for each, one number r
//      chooses the kind (LetterDraw::randomKind), then one number n picks the
//      letter in a full bag of that kind (the letter bag's counts), at
//      position n modulo the letters left of the kind; the letter leaves the
//      bag. The profiles' own bags are not touched.
#include <array>
#include <string>

#include "daily/DailyDay.h"

namespace daily {

struct Draw {
    Day day;
    std::array<int, 6> plates{};
    int target = 0;
    std::string letters;  // ten lower-case letters, in draw order

    // The seed of the day's generator.
    static unsigned seedFor(const Day& day) { return static_cast<unsigned>(day.number()); }
    static Draw forDay(const Day& day);

    // "20270102 379 25 50 75 100 3 6 ertsanilou": the day, target, plates and
    // letters on one line, as the tests of every build compare them.
    std::string summary() const;
};

}  // namespace daily
