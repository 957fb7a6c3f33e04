// The menus after the main menu: each of their buttons that leads to another
// screen does so, and each choice is chosen, wherever a tap lands on it (its
// corners, the middles of its edges, its centre, a random point), with a
// finger and with the mouse.
#include <functional>
#include <string>

#include "MenuFixture.h"
#include "TapPoints.h"
#include "duo/DuoSelectScene.h"
#include "profiles/SelectProfileScene.h"
#include "shell/HelpScene.h"
#include "shell/ShareScene.h"
#include "solo/SoloScene.h"
#include "stats/ScoreScene.h"
#include "stats/TimeSelectScene.h"

using menutest::MenuTest;

namespace {

class MenuTapTest : public MenuTest {
  protected:
    // A small device: a frame costs its pixels.
    MenuTapTest() { frameSize = {568, 360}; }
};

}  // namespace

TEST_F(MenuTapTest, EveryMenuButtonTakesATapAnywhereOnIt) {
    store()->setBoolForKey("currentDuoNewGame_p1", true);
    store()->flush();
    const auto timeSelect = [this] {
        context()->setGameMode(1);
        context()->setPlayMode(2);
        return TimeSelectScene::scene();
    };
    const struct {
        const char* screen;
        std::function<engine::Scene*()> open;
        const char* button;
        const char* leadsTo;  // null: a choice, which stays shown as the one chosen (no longer pressable)
    } buttons[] = {
        {"match select", [] { return DuoSelectScene::scene(); }, "GFX/COMMON/bt_valider", "SoloScene"},
        {"match select", [] { return DuoSelectScene::scene(); }, "GFX/COMMON/bt_duo_samedevice", nullptr},
        {"match select", [] { return DuoSelectScene::scene(); }, "GFX/COMMON/bt_menu", "MainMenuScene"},
        {"level select", [] { return SoloScene::scene(); }, "GFX/COMMON/bt_play", "GameHandlerScene"},
        {"level select", [] { return SoloScene::scene(); }, "GFX/COMMON/bt_retour", "DuoSelectScene"},
        {"level select", [] { return SoloScene::scene(); }, "GFX/COMMON/bt_menu", "MainMenuScene"},
        {"time select", timeSelect, "GFX/COMMON/bt_menu", "MainMenuScene"},
        {"profiles", [] { return SelectProfileScene::scene(); }, "GFX/COMMON/bt_menu", "MainMenuScene"},
        {"help", [] { return HelpScene::scene(); }, "GFX/COMMON/bt_menu", "MainMenuScene"},
        {"share", [] { return ShareScene::scene(); }, "GFX/COMMON/bt_menu", "MainMenuScene"},
        {"statistics", [] { return ScoreScene::scene(); }, "GFX/COMMON/bt_menu", "MainMenuScene"},
    };
    unsigned seed = 1;
    for (const auto& b : buttons) {
        showScene(b.open());
        fastWait(1.6f, 0.4f);
        ASSERT_NE(button(b.button), nullptr) << b.screen << ": " << b.button;
        const std::vector<tappoints::TapPoint> points =
            tappoints::over(button(b.button)->getButtonItem(), seed++, 1);
        for (engine::TouchKind kind : tappoints::kinds())
            for (const tappoints::TapPoint& p : points) {
                SCOPED_TRACE(std::string(b.screen) + ", " + b.button + ", " + tappoints::describe(p, kind));
                showScene(b.open());
                fastWait(1.6f, 0.4f);
                engine::Driver::tap(p.at.x, p.at.y, kind);
                engine::Driver::frames(1);
                if (b.leadsTo)
                    EXPECT_EQ(runningScreen(), b.leadsTo);
                else
                    EXPECT_FALSE(enabled(button(b.button)));
            }
    }
}
