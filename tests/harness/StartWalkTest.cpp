// The harness itself: the game starts offscreen on the built assets and shows its first screen.
#include "GameHarness.h"

using gametest::GameTest;

class StartWalkTest : public GameTest {};

TEST_F(StartWalkTest, FirstStartShowsTheFirstScreenWithRealSizes) {
    Singleton* game = startGame();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(running(), nullptr);
    EXPECT_TRUE(store()->getBoolForKey("initSettingsDone"));
    EXPECT_TRUE(screenshot("start.png"));
}
