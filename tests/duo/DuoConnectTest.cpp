// The pairing screen of the connected duo on a platform whose link cannot
// connect: asking for a connection ends at once with the screen as it was,
// and the ways out (back, help) work.
#include <algorithm>

#include "ScreenFixture.h"
#include "bridge/MultipeerConnectivityInterface.h"
#include "core/Layout.h"
#include "duo/DuoConnectScene.h"
#include "engine/Label.h"

namespace {

constexpr float kPlayX = 908, kPlayY = 52;
constexpr float kBackX = 52, kBackY = 52;
constexpr float kHelpX = 480, kHelpY = 56;

class DuoConnectTest : public screentest::ScreenTest {
  protected:
    void open() {
        context()->setGameMode(2);
        showScene(DuoConnectScene::scene());
        ASSERT_EQ(runningScreen(), "DuoConnectScene");
    }
    DuoConnectScene* pairing() { return shown<DuoConnectScene>(); }
};

TEST_F(DuoConnectTest, ALinkThatCannotConnectGivesTheScreenBackAsItWas) {
    open();
    EXPECT_TRUE(showsText("DuoConnectTitle"));
    const engine::Label* status = pairing()->getStatusLabel();
    EXPECT_EQ(status->getString(), layout::gestureText("DuoConnectText"));
    EXPECT_TRUE(status->fitsBox());
    EXPECT_TRUE(onScreen(const_cast<engine::Label*>(status)));
    EXPECT_TRUE(screenshot("duo/connect.png"));

    // The poll reads the link every frame: its first tick, in the frame of the
    // tap, finds the attempt over and no peer; the buttons come back, the poll stops.
    engine::Driver::tap(kPlayX, kPlayY);
    EXPECT_FALSE(pairing()->isPolling());
    for (const char* b : {"GFX/COMMON/bt_play", "GFX/COMMON/bt_retour", "GFX/AIDE/bt_aide_bf"})
        EXPECT_TRUE(offered(b)) << b;
    EXPECT_EQ(status->getString(), layout::gestureText("DuoConnectText"));
    EXPECT_FALSE(store()->getBoolForKey("currentDuoGameConnected_p1"));
    const auto keys = store()->keys();
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "startsInDuoConnect_p1"), 0);  // nobody to pair with
    EXPECT_FALSE(MultipeerConnectivityInterface::sharedMultipeerConnectivity()->isConnected());

    // It may be asked again, as often as the player likes.
    engine::Driver::tap(kPlayX, kPlayY);
    engine::Driver::wait(0.2f);
    EXPECT_TRUE(offered("GFX/COMMON/bt_play"));
    EXPECT_EQ(runningScreen(), "DuoConnectScene");
}

TEST_F(DuoConnectTest, BackLeadsToTheModeSelectOrToTheMatchInProgress) {
    struct Case {
        const char* name;
        bool newGame;
        bool backKey;
        const char* screen;
    };
    const Case cases[] = {
        {"new match, back button", true, false, "DuoSelectScene"},
        {"new match, back key", true, true, "DuoSelectScene"},
        {"match in progress, back button", false, false, "DuoScene"},
        {"match in progress, back key, during an attempt", false, true, "DuoScene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store()->setBoolForKey("currentDuoNewGame_p1", c.newGame);
        store()->setBoolForKey("currentDuoGameConnected_p1", !c.newGame);
        open();
        if (!c.newGame) engine::Driver::tap(kPlayX, kPlayY);
        if (c.backKey)
            engine::Driver::back();
        else
            engine::Driver::tap(kBackX, kBackY);
        EXPECT_EQ(runningScreen(), c.screen);
        // Nothing of the match was touched.
        EXPECT_EQ(store()->getBoolForKey("currentDuoNewGame_p1"), c.newGame);
    }
}

TEST_F(DuoConnectTest, TheHelpButtonShowsTheDuoTutorialWhichComesBackHere) {
    open();
    engine::Driver::tap(kHelpX, kHelpY);
    EXPECT_EQ(runningScreen(), "FirstPlayScene");
    EXPECT_EQ(context()->getPlayMode(), 10);
    for (int page = 1; page <= 5; ++page) {
        char picture[64];
        std::snprintf(picture, sizeof picture, "GFX/FIRSTBOOT/ct_fb_duoc_0%i.png", page);
        EXPECT_TRUE(shows(picture)) << picture;
        engine::Driver::tap(480, 320);
        engine::Driver::frames(1);
    }
    EXPECT_EQ(runningScreen(), "DuoConnectScene");
    EXPECT_TRUE(store()->getBoolForKey("firstPlayDuoSeen_p1"));
}

}  // namespace
