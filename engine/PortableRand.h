#pragma once
// The GNU C library's rand() (its additive feedback generator, the default
// TYPE_3 state of 31 words), written out so that a platform whose C library
// draws other numbers (the browser's) still draws, for a seed, the numbers
// the desktop draws: a fixed clock gives the same draws everywhere.
#include <array>
#include <cstdint>

namespace engine {

class PortableRand {
  public:
    explicit PortableRand(unsigned s = 1) { seed(s); }

    void seed(unsigned seed) {
        int32_t word = static_cast<int32_t>(seed == 0 ? 1 : seed);
        std::array<int32_t, 34> r{};
        r[0] = word;
        for (int i = 1; i < 31; ++i) {
            int64_t next = (16807LL * r[i - 1]) % 2147483647LL;
            if (next < 0) next += 2147483647LL;
            r[i] = static_cast<int32_t>(next);
        }
        for (int i = 31; i < 34; ++i) r[i] = r[i - 31];
        for (int i = 0; i < 31; ++i) state_[i] = static_cast<uint32_t>(r[i + 3]);
        front_ = 0;
        // The first 310 outputs are thrown away, as the C library does.
        for (int i = 34; i < 344; ++i) step();
    }

    // 0 .. 2^31 - 1, as rand() with RAND_MAX 2147483647.
    int next() { return static_cast<int>(step() >> 1); }

  private:
    // r[i] = r[i - 31] + r[i - 3], over a ring of the last 31 words.
    uint32_t step() {
        uint32_t value = state_[front_] + state_[(front_ + 28) % 31];
        state_[front_] = value;
        front_ = (front_ + 1) % 31;
        return value;
    }

    std::array<uint32_t, 31> state_{};
    int front_ = 0;
};

}  // namespace engine
