// The thinking time: the gauge's phases, the last seconds told once, the time up.
#include <gtest/gtest.h>

#include "round/RoundClock.h"

namespace {

TEST(RoundClock, TheGaugeTurnsYellowAtHalfTimeAndOrangeForTheLastFiveSeconds) {
    RoundClock clock(30);
    struct Step {
        float dt;
        int phase;
        bool lastSeconds, expired;
    };
    const Step steps[] = {
        {10, RoundClock::kGreen, false, false},  // 10 s
        {5, RoundClock::kGreen, false, false},   // 15 s: half time is passed only beyond it
        {0.5f, RoundClock::kYellow, false, false},
        {9.4f, RoundClock::kYellow, false, false},  // 24.9 s: 5.1 s left
        {0.2f, RoundClock::kOrange, true, false},   // 4.9 s left: told once
        {2, RoundClock::kOrange, false, false},
        {2.8f, RoundClock::kOrange, false, false},  // 29.9 s
        {0.2f, RoundClock::kOrange, false, true},
    };
    float elapsed = 0;
    for (const Step& s : steps) {
        elapsed += s.dt;
        const RoundClock::Tick tick = clock.advance(s.dt);
        EXPECT_EQ(clock.phase(), s.phase) << elapsed;
        EXPECT_EQ(tick.lastSeconds, s.lastSeconds) << elapsed;
        EXPECT_EQ(tick.expired, s.expired) << elapsed;
    }
    EXPECT_TRUE(clock.expired());
    EXPECT_FLOAT_EQ(clock.gaugeScale(368), 368) << "a full gauge once the time is up, never more";
}

TEST(RoundClock, ATickMovesTheGaugeByOnePhaseAtMost) {
    // A long frame past both marks at once: yellow first, orange on the next tick.
    RoundClock clock(8);
    clock.advance(5);
    EXPECT_EQ(clock.phase(), RoundClock::kYellow);
    EXPECT_TRUE(clock.advance(0.01f).lastSeconds);
    EXPECT_EQ(clock.phase(), RoundClock::kOrange);
}

TEST(RoundClock, TheGaugeGrowsWithTheTimeGoneAndOnePointPerTick) {
    RoundClock clock(45);
    EXPECT_TRUE(clock.timed());
    EXPECT_FLOAT_EQ(clock.tickInterval(368), 45.0f / 368);
    clock.advance(22.5f);
    EXPECT_FLOAT_EQ(clock.gaugeScale(368), 184);
    EXPECT_FALSE(RoundClock(-1).timed()) << "a round without a time limit";
}

}  // namespace
