/*
 * Runs node timers on the simulated clock and checks how often they fire, which elapsed time they
 * are given, and what happens when a callback drops itself or another one during a frame.
 * SchedulerTest::ticker() supplies a Ticker inside a running scene, and the Ticker records the
 * calls made through its selectors. Callbacks scheduled under a text key count in local variables
 * of the test instead.
 */
#include <vector>

#include "EngineFixture.h"
#include "engine/Node.h"

using namespace engine;
using enginetest::EngineTest;

namespace {
class Ticker : public Node {
  public:
    static Ticker* make() { return createAutoreleased<Ticker>(); }
    void tick(float dt) {
        times.push_back(dt);
        // Drops the timer from inside its own callback. With stopAfter at -1 the sizes never match
        // and the timer goes on.
        if (static_cast<int>(times.size()) == stopAfter) unschedule(scheduleSelector(&Ticker::tick));
    }
    void once(float) { ++onceCalls; }
    std::vector<float> times;
    int stopAfter = -1;
    int onceCalls = 0;
};
}  // namespace

class SchedulerTest : public EngineTest {
  protected:
    Ticker* ticker() {
        Scene* scene = Scene::create();
        // The scene runs before the ticker is added, so the ticker enters at once and its timers
        // start with the next frame.
        run(scene);
        Ticker* t = Ticker::make();
        scene->addChild(t);
        return t;
    }
};

TEST_F(SchedulerTest, RepeatingCallbackGetsTheTimeSinceItLastRan) {
    Ticker* t = ticker();
    t->schedule(scheduleSelector(&Ticker::tick), 0.1f);
    Driver::wait(1.0f);
    // At 60 frames a second a 0.1 s timer runs every 6 or 7 frames; together its dt add up to the time run.
    ASSERT_GE(t->times.size(), 9u);
    ASSERT_LE(t->times.size(), 10u);
    float sum = 0;
    for (float dt : t->times) {
        EXPECT_GE(dt, 0.1f - 1e-4f);
        sum += dt;
    }
    // The time since the last call has not been handed out yet, so the sum may fall short of the
    // full second by about one interval.
    EXPECT_LE(sum, 1.0f + 1e-3f);
    EXPECT_GE(sum, 0.9f - 1e-3f);
}

TEST_F(SchedulerTest, CallbackCanUnscheduleItselfAndOneShotRunsOnce) {
    Ticker* t = ticker();
    t->stopAfter = 3;
    t->schedule(scheduleSelector(&Ticker::tick), 0);
    t->scheduleOnce(scheduleSelector(&Ticker::once), 0.25f);
    // Twelve frames, enough for twelve ticks if the timer had not stopped at three, and still
    // short of the 0.25 s of the one-shot.
    Driver::wait(0.2f);
    EXPECT_EQ(t->times.size(), 3u);
    EXPECT_FALSE(t->isScheduled(scheduleSelector(&Ticker::tick)));
    EXPECT_EQ(t->onceCalls, 0);
    Driver::wait(1);
    EXPECT_EQ(t->onceCalls, 1);
    EXPECT_EQ(t->times.size(), 3u);
}

TEST_F(SchedulerTest, KeyedCallbacksRepeatACountAndCanBeDropped) {
    Ticker* t = ticker();
    int a = 0, b = 0;
    t->schedule([&](float) { ++a; }, "a", 0, 2);  // first run plus two repeats
    t->schedule([&](float) { ++b; }, "b", 0);
    Driver::frames(5);
    EXPECT_EQ(a, 3);
    // "b" has run in each of the five frames so far and must stay at 5 through the next five.
    t->unschedule("b");
    Driver::frames(5);
    EXPECT_EQ(b, 5);
    // A callback dropping another one scheduled after it: the other does not run this frame.
    int c = 0;
    // "d" is dropped before its first turn. In the second and third frame the key is already gone,
    // and dropping it again has no effect.
    t->schedule([&](float) { t->unschedule("d"); }, "c", 0);
    t->schedule([&](float) { ++c; }, "d", 0);
    Driver::frames(3);
    EXPECT_EQ(c, 0);
}
