// The main menu's share, statistics, rewards and help buttons open their
// screens, and each screen's back key returns to the menu.
#include "../menu/MenuFixture.h"
#include "shell/MainMenuScene.h"

namespace {

class MenuLinksTest : public menutest::MenuTest {};

}  // namespace

TEST_F(MenuLinksTest, TheOptionButtonsOpenTheirScreensAndTheBackKeyReturns) {
    const std::pair<const char*, const char*> options[] = {
        {"bt_main_more", "ShareScene"},
        {"bt_main_stats", "ScoreScene"},
        {"bt_main_scores", "RewardScene"},
        {"bt_main_help", "HelpScene"},
    };
    for (const auto& [option, screen] : options) {
        SCOPED_TRACE(option);
        showScene(MainMenuScene::scene());
        engine::Driver::wait(1.5f);  // the options have risen
        tapButton(button(option));
        EXPECT_EQ(runningScreen(), screen);
        engine::Driver::back();
        engine::Driver::frames(1);
        EXPECT_EQ(runningScreen(), "MainMenuScene");
    }
}
