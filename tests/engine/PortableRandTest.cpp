// The browser's generator draws, seed for seed, what the desktop's C library draws.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/PortableRand.h"

#if defined(__GLIBC__)
TEST(PortableRand, DrawsWhatTheCLibraryDrawsForEachSeed) {
    // 0 counts as 1; seeds past 2^31 are negative words inside the generator.
    for (unsigned seed : {0u, 1u, 42u, 1700000000u, 2147483647u, 2147483648u, 4294967295u}) {
        std::srand(seed);
        engine::PortableRand portable(seed);
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(portable.next(), std::rand()) << "seed " << seed << " draw " << i;
    }
}
#endif

TEST(PortableRand, SeedingAgainStartsTheSameDrawsOver) {
    engine::PortableRand rand(7);
    int first[3] = {rand.next(), rand.next(), rand.next()};
    rand.seed(7);
    for (int value : first) EXPECT_EQ(rand.next(), value);
}
