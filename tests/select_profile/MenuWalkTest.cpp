// From the main menu into the match modes and the profiles, and back: the
// walks a player takes through the buttons the menu offers.
#include "../duo/ScreenFixture.h"
#include "shell/MainMenuScene.h"

namespace {

class MenuWalkTest : public screentest::ScreenTest {
  protected:
    void openMenu() {
        showScene(MainMenuScene::scene());
        engine::Driver::wait(1.5f);  // the buttons have come in
    }
};

TEST_F(MenuWalkTest, TheMatchButtonLeadsToADuoMatchAndBack) {
    openMenu();
    tapButton("bt_main_solo");
    ASSERT_EQ(runningScreen(), "DuoSelectScene");
    engine::Driver::tap(348, 250);  // duo on this device
    engine::Driver::tap(856, 36);   // validate
    ASSERT_EQ(runningScreen(), "DuoScene");
    engine::Driver::tap(908, 52);  // play
    EXPECT_EQ(runningScreen(), "GameHandlerScene");
    EXPECT_EQ(context()->getGameMode(), 2);
    EXPECT_FALSE(store()->getBoolForKey("currentDuoNewGame_p1"));

    // The match waits in the store; the menu's match button offers it again.
    showScene(MainMenuScene::scene());
    engine::Driver::wait(1.5f);
    tapButton("bt_main_solo");
    EXPECT_TRUE(offered("GFX/COMMON/bt_duo_encours"));
    engine::Driver::back();
    EXPECT_EQ(runningScreen(), "MainMenuScene");
}

TEST_F(MenuWalkTest, TheProfilesButtonLeadsToTheSelectionAndBack) {
    makeProfile(2, "Max", 8, 4);
    openMenu();
    tapButton("bt_main_changeprofil");
    ASSERT_EQ(runningScreen(), "SelectProfileScene");
    engine::Driver::tap(480, 460);  // Max
    engine::Driver::tap(480, 460);  // chosen
    ASSERT_EQ(runningScreen(), "MainMenuScene");
    EXPECT_EQ(store()->getIntegerForKey("currentPlayer"), 2);
    engine::Driver::wait(1.5f);
    EXPECT_TRUE(onScreen(findLabel("Max")));
    EXPECT_TRUE(shows("GFX/AVATARS/ct_avatar_08.png"));
}

}  // namespace
