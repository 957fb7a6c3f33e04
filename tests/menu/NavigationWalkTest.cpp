// A player's session through the training screens, on the real rounds:
// menu, training, numbers 45 s, the tutorial the first time, the round, the
// feedback, the details and back, then another round; and the way to the
// other kind of round and the back key on each screen.
#include "MenuFixture.h"
#include "core/FrenchText.h"
#include "match/FeedBackScene.h"
#include "shell/FirstPlayScene.h"
#include "shell/MainMenuScene.h"
#include "stats/DetailsScene.h"

using menutest::MenuTest;

namespace {

const std::array<int, 6> kHundredSeven = {100, 7, 3, 2, 8, 10};  // 100 x 7 = 700 in one line

class NavigationWalkTest : public MenuTest {};

}  // namespace

TEST_F(NavigationWalkTest, TrainingRoundFromTheMenuToTheDetailsAndAgain) {
    store()->setBoolForKey("firstPlayChiffreSeen_p1", false);
    context()->setPlayMode(2);
    showScene(MainMenuScene::scene());
    engine::Driver::wait(1.5f);

    // Training, numbers, 45 s.
    tapButton(button("bt_training"));
    ASSERT_EQ(runningScreen(), "TimeSelectScene");
    tapButton(button("GFX/COMMON/bt_select_90sec"));
    tapButton(button("GFX/COMMON/bt_select_45sec"));
    EXPECT_EQ(context()->getGameTime(), 45);
    tapButton(button("GFX/COMMON/bt_valider"));

    // The first time, the tutorial: three pages, then the round.
    ASSERT_EQ(runningScreen(), "FirstPlayScene");
    engine::Driver::tap(480, 320);
    engine::Driver::tap(200, 500);
    scriptRandom(numbersDraw(kHundredSeven, 700));
    engine::Driver::tap(800, 100);
    engine::Driver::frames(1);
    ASSERT_EQ(runningScreen(), "ChiffresScene");
    EXPECT_TRUE(store()->getBoolForKey("firstPlayChiffreSeen_p1"));

    // The round: after the reveal, 100 x 7 = 700, validate.
    fastWait(5.8f);
    enterFirstTimesSecondAndValidate();
    ASSERT_TRUE(until("FeedBackScene", 5));
    EXPECT_EQ(context()->getPlayP1CHValue(), 700);
    EXPECT_EQ(context()->getPlayBestCHValue(), 700);
    engine::Driver::wait(2);
    EXPECT_TRUE(onScreen(findLabel(text("FeedBackSceneCHAnswer", {700}))));
    EXPECT_TRUE(onScreen(findLabel(text("FeedBackSceneCH_Solution", {700}))));
    EXPECT_TRUE(onScreen(findSprite("GFX/RECOMPENSES/ct_medal_cb_or_big.png")));  // well under 25 s
    EXPECT_TRUE(store()->getBoolForKey("chiffres_quick_lceb_under25_p1"));
    EXPECT_EQ(takeHostCalls("stageEnded").size(), 1u);
    screenshot("walk_feedback.png");

    // The details of the best calculation, and back without the entrance.
    tapButton(button("GFX/COMMON/bt_plus"));
    ASSERT_EQ(runningScreen(), "DetailsScene");
    EXPECT_TRUE(onScreen(findLabel(french::displayCalculation(context()->getPlayBestCHCalc()))));
    screenshot("walk_details.png");
    tapButton(button("GFX/COMMON/bt_close"));
    ASSERT_EQ(runningScreen(), "FeedBackScene");
    EXPECT_TRUE(onScreen(findLabel(text("FeedBackSceneCHAnswer", {700}))));
    EXPECT_FLOAT_EQ(button("GFX/COMMON/bt_restart")->getScale(), 1.0f);
    EXPECT_EQ(takeHostCalls("stageEnded").size(), 0u);  // the round was reported once

    // Replay: the same kind and time, straight into the round now.
    tapButton(button("GFX/COMMON/bt_restart"));
    EXPECT_EQ(runningScreen(), "ChiffresScene");
    EXPECT_EQ(context()->getPlayMode(), 2);
    EXPECT_EQ(context()->getGameTime(), 45);
}

TEST_F(NavigationWalkTest, OtherKindButtonAndTheBackKeyOnEachScreen) {
    // Feedback of a numbers round: letters next, in the time select.
    numbersTraining(503, 503, 500, 45, 30);
    context()->setLastScene(6);
    showScene(FeedBackScene::scene());
    tapButton(button("GFX/COMMON/bt_lettres"));
    ASSERT_EQ(runningScreen(), "TimeSelectScene");
    EXPECT_EQ(context()->getPlayMode(), 3);
    EXPECT_EQ(context()->getGameTime(), 30);
    EXPECT_TRUE(onScreen(button("GFX/COMMON/bt_select_30sec")));

    // Back from the time select: the main menu, whose back key shows the exit panel.
    engine::Driver::back();
    engine::Driver::frames(1);
    ASSERT_EQ(runningScreen(), "MainMenuScene");
    engine::Driver::back();
    EXPECT_TRUE(shown<MainMenuScene>()->isExitScreenShown());
    engine::Driver::back();
    EXPECT_FALSE(shown<MainMenuScene>()->isExitScreenShown());

    // The tutorial takes no back key: only touches turn its pages.
    context()->setPlayMode(3);
    showScene(FirstPlayScene::scene());
    engine::Driver::back();
    engine::Driver::frames(1);
    ASSERT_EQ(runningScreen(), "FirstPlayScene");
    EXPECT_EQ(shown<FirstPlayScene>()->getPage(), 1);

    // Details: back to the feedback; a match's feedback keeps the back key to itself.
    numbersMatch(503, 1, 500, 4, 10);
    context()->setDetailsMode(3);
    showScene(DetailsScene::scene());
    engine::Driver::back();
    engine::Driver::frames(1);
    ASSERT_EQ(runningScreen(), "FeedBackScene");
    engine::Driver::back();
    engine::Driver::frames(1);
    EXPECT_EQ(runningScreen(), "FeedBackScene");
}
