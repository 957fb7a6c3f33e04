#pragma once
// The number to find of a numbers round, on its play layer: a frame and three
// digits that show 0, then roll one after the other, each with its sound, and
// stop on the digits drawn.
#include <array>

namespace engine {
class Animation;
class Node;
class Sprite;
}  // namespace engine

class NumbersTarget {
  public:
    static constexpr const char* kRollSound = "Sounds/rolling.m4v";

    NumbersTarget() = default;
    NumbersTarget(const NumbersTarget&) = delete;
    NumbersTarget& operator=(const NumbersTarget&) = delete;
    ~NumbersTarget();

    // The frame and the three digits on `layer`, with the roll's animation (the sheet is loaded).
    void build(engine::Node* layer);
    // The three digits roll, then stop on `digits` (hundreds, tens, units).
    void roll(const std::array<int, 3>& digits);
    // The rolling sound ends.
    void stopSound();
    // The roll's animation is given back as the round leaves the screen.
    void unload();

    const std::array<int, 3>& digits() const { return digits_; }

  private:
    void setDigit(int index);

    engine::Node* layer_ = nullptr;
    std::array<int, 3> digits_{};
    std::array<engine::Sprite*, 3> sprites_{};
    engine::Animation* animation_ = nullptr;  // retained
    unsigned soundId_ = 0;
};
