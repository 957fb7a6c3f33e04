#pragma once
// The one seam through which the game draws random numbers and reads the clock.
// By default it is the C library (rand, srand, time). Tests script the numbers
// drawn and fix the clock; the desktop program's --fixed-time option fixes it too.
#include <ctime>
#include <deque>
#include <functional>

namespace engine {

class Random {
  public:
    // What the game calls in place of rand(), srand() and time(nullptr).
    static int rand();
    static void srand(unsigned seed);
    static std::time_t time();

    // Scripted numbers are handed out first, in order; then rand() falls back to
    // the C library. Seeding does not drop scripted numbers.
    static void script(const std::deque<int>& values);
    static void clearScript();
    static size_t scriptedLeft();

    // Replaces the clock; an empty function restores time(nullptr).
    static void setTimeSource(std::function<std::time_t()> source);

    // Counters a test can read: how many numbers were drawn, the last seed.
    static unsigned long drawCount();
    static unsigned lastSeed();
};

}  // namespace engine
