// The match-mode select as a player uses it: solo or a new duo match, or the
// duo match in progress, then validate; the menu button and the back key.
#include "ScreenFixture.h"
#include "duo/DuoSelectScene.h"

namespace {

constexpr float kDuoX = 348, kDuoY = 250;  // a new duo match
constexpr float kContinueX = 350, kContinueY = 160;
constexpr float kSoloX = 730, kSoloY = 250;  // beside a new duo
constexpr float kValidateX = 856, kValidateY = 36;
constexpr float kMenuX = 52, kMenuY = 586;

class DuoSelectTest : public screentest::ScreenTest {
  protected:
    // Every call builds the screen anew from the store, so keys that decide which buttons appear
    // must be set before it.
    void open() {
        showScene(DuoSelectScene::scene());
        // A failed ASSERT leaves open() but not the test that called it, so the checks after the
        // call still run.
        ASSERT_EQ(runningScreen(), "DuoSelectScene");
    }
    // The modes seen in these tests are 1 for solo, 2 for a new duo match on this device, 3 for
    // the connected duo and 4 for the duo match in progress.
    int selectedMode() { return shown<DuoSelectScene>()->getSelectedMode(); }
};

TEST_F(DuoSelectTest, SoloIsChosenFirstAndValidateOpensTheLevelSelect) {
    open();
    for (const char* key :
         {"SoloSelectTitle", "SoloSelectSubTitle", "SoloSelectDuoMode", "SoloSelectSoloMode"})
        EXPECT_TRUE(showsText(key)) << key;
    EXPECT_TRUE(shows("GFX/COMMON/ct_mode_duo_icon.png"));
    EXPECT_TRUE(shows("GFX/COMMON/ct_mode_solo_icon.png"));
    EXPECT_FALSE(showsText("SoloSelectConinuDuo"));
    // The button for continuing is not created at all when there is no match to continue, which is
    // a stronger check than being hidden or disabled.
    EXPECT_EQ(button("GFX/COMMON/bt_duo_encours"), nullptr);
    // The chosen mode is the locked button.
    EXPECT_FALSE(enabled(button("GFX/COMMON/bt_duo_solo")));
    EXPECT_TRUE(shows("GFX/COMMON/bt_duo_solo_lk.png"));
    EXPECT_TRUE(offered("GFX/COMMON/bt_duo_samedevice"));
    EXPECT_EQ(selectedMode(), 1);
    EXPECT_TRUE(screenshot("duo/select-new.png"));

    engine::Driver::tap(kValidateX, kValidateY);
    EXPECT_EQ(runningScreen(), "SoloScene");
}

TEST_F(DuoSelectTest, ANewDuoMatchOpensTheDuoSetupInDuoMode) {
    open();
    // Choosing a mode locks its button and frees the one chosen before, so exactly one of the two
    // is disabled after each tap.
    engine::Driver::tap(kDuoX, kDuoY);
    EXPECT_EQ(selectedMode(), 2);
    EXPECT_FALSE(enabled(button("GFX/COMMON/bt_duo_samedevice")));
    EXPECT_TRUE(offered("GFX/COMMON/bt_duo_solo"));
    // A tap on the chosen mode does nothing; solo can be chosen again, and duo after it.
    engine::Driver::tap(kDuoX, kDuoY);
    EXPECT_EQ(selectedMode(), 2);
    engine::Driver::tap(kSoloX, kSoloY);
    EXPECT_EQ(selectedMode(), 1);
    EXPECT_TRUE(offered("GFX/COMMON/bt_duo_samedevice"));
    engine::Driver::tap(kDuoX, kDuoY);

    engine::Driver::tap(kValidateX, kValidateY);
    EXPECT_EQ(runningScreen(), "DuoScene");
    EXPECT_EQ(context()->getGameMode(), 2);
    EXPECT_TRUE(showsText("DuoSceneNewGame"));
}

TEST_F(DuoSelectTest, ADuoMatchInProgressIsOfferedInsteadOfANewOne) {
    // This one flag swaps the button of a new duo match for the one that continues the match in
    // progress.
    store()->setBoolForKey("currentDuoNewGame_p1", false);
    store()->setStringForKey("guestName_p1", "Tom");
    open();
    EXPECT_TRUE(showsText("SoloSelectConinuDuo"));
    EXPECT_EQ(button("GFX/COMMON/bt_duo_samedevice"), nullptr);
    EXPECT_TRUE(offered("GFX/COMMON/bt_duo_encours"));
    EXPECT_TRUE(screenshot("duo/select-continue.png"));

    engine::Driver::tap(kContinueX, kContinueY);
    EXPECT_EQ(selectedMode(), 4);
    EXPECT_FALSE(enabled(button("GFX/COMMON/bt_duo_encours")));
    EXPECT_TRUE(offered("GFX/COMMON/bt_duo_solo"));
    engine::Driver::tap(kValidateX, kValidateY);
    EXPECT_EQ(runningScreen(), "DuoScene");
    // Mode 4 ends in the same scene and the same game mode as a new match; the text of the setup
    // is what tells the two apart.
    EXPECT_EQ(context()->getGameMode(), 2);
    EXPECT_TRUE(showsText("DuoSceneContinuGame"));
}

TEST_F(DuoSelectTest, TheMenuButtonAndTheBackKeyLeadToTheMainMenu) {
    open();
    engine::Driver::tap(kMenuX, kMenuY);
    EXPECT_EQ(runningScreen(), "MainMenuScene");

    open();
    // Duo is chosen here before leaving, so the game mode of 0 below shows that a choice is not
    // applied until it is validated.
    engine::Driver::tap(kDuoX, kDuoY);
    engine::Driver::back();
    EXPECT_EQ(runningScreen(), "MainMenuScene");
    EXPECT_EQ(context()->getGameMode(), 0);  // nothing was started
}

TEST_F(DuoSelectTest, TheConnectedDuoGoesThroughItsTutorialTheFirstTime) {
    struct Case {
        bool tutorialSeen;
        const char* screen;
    };
    for (const Case& c : {Case{false, "FirstPlayScene"}, Case{true, "DuoConnectScene"}}) {
        SCOPED_TRACE(c.screen);
        store()->setBoolForKey("firstPlayDuoSeen_p1", c.tutorialSeen);
        // The play mode starts at 2 as a marker: the tutorial changes it to 10, while going
        // straight to the pairing leaves it alone.
        context()->setPlayMode(2);
        open();
        // The mode is set by a direct call rather than a tap, so the test does not need the
        // connect button on the screen.
        shown<DuoSelectScene>()->goToDuoConnect();
        EXPECT_EQ(selectedMode(), 3);
        EXPECT_TRUE(offered("GFX/COMMON/bt_duo_solo"));
        engine::Driver::tap(kValidateX, kValidateY);
        EXPECT_EQ(runningScreen(), c.screen);
        EXPECT_EQ(context()->getGameMode(), 2);
        EXPECT_EQ(context()->getPlayMode(), c.tutorialSeen ? 2 : 10);
    }
}

}  // namespace
