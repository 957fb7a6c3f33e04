// The texts that name the player's gesture follow the device: "Cliquez" with a
// mouse, "Touchez" on a touch screen, each a key of its own.
#include "../menu/MenuFixture.h"
#include "duo/DuoConnectScene.h"
#include "shell/FirstPlayScene.h"
#include "shell/HelpScene.h"

using menutest::MenuTest;

namespace {

class GestureTextTest : public MenuTest, public ::testing::WithParamInterface<bool> {
  protected:
    GestureTextTest() { touchScreen = GetParam(); }
    // The key's own text on a touch screen, its "Click" text with a mouse.
    static std::string expected(const std::string& key) {
        return gLocalizedString(GetParam() ? key : key + "Click");
    }
};

TEST_P(GestureTextTest, TutorialsHelpAndConnectedDuoNameTheDevicesGesture) {
    EXPECT_EQ(engine::Director::getInstance()->pointerInput(), !GetParam());
    context()->setPlayMode(2);
    showScene(FirstPlayScene::scene());
    EXPECT_TRUE(onScreen(findLabel(expected("FirstPlaySceneContinue"))));

    showScene(HelpScene::scene());
    tapButton(button("GFX/AIDE/bt_aide_ch"));
    tapButton(button("GFX/AIDE/bt_aide_arrow_right"));
    EXPECT_TRUE(onScreen(findLabel(expected("HelpChiffresTextesP2"))));
    // A page without a gesture has one text for both.
    tapButton(button("GFX/AIDE/bt_aide_arrow_right"));
    EXPECT_TRUE(onScreen(findLabel(gLocalizedString("HelpChiffresTextesP3"))));

    showScene(DuoConnectScene::scene());
    EXPECT_TRUE(onScreen(findLabel(expected("DuoConnectText"))));
}

INSTANTIATE_TEST_SUITE_P(Devices, GestureTextTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "TouchScreen" : "Mouse");
                         });

}  // namespace
