// The first-play tutorials: the pages of each kind turned by any touch, the
// flag written after the last page and the screen that follows.
#include "MenuFixture.h"
#include "shell/FirstPlayScene.h"

using menutest::MenuTest;

namespace {

// Walks the tutorial scene page by page with plain taps and checks what it shows, what it stores
// and where it leads. The play mode put in the context before the scene is shown picks the set of
// pages, the flag and the next screen, so each case sets it first. One test follows every listed
// mode through to its exit, the other measures the pages and stays inside the tutorial.
class FirstPlayTest : public MenuTest {};

}  // namespace

TEST_F(FirstPlayTest, EachPlayModeShowsItsPagesThenWritesItsFlagAndLeadsOn) {
    struct Case {
        int playMode;
        const char* pictures;  // with the page number in place of "%i"
        int pages;
        const char* flag;
        std::string next;
    };
    const Case cases[] = {
        {2, "GFX/FIRSTBOOT/ct_fb_ch_0%i.png", 3, "firstPlayChiffreSeen_p1", "ChiffresScene"},
        {4, "GFX/FIRSTBOOT/ct_fb_ch_0%i.png", 3, "firstPlayChiffreSeen_p1", "ChiffresScene"},
        {3, "GFX/FIRSTBOOT/ct_fb_lt_0%i.png", 4, "firstPlayLetterSeen_p1", "LettresScene"},
        {7, "GFX/FIRSTBOOT/ct_fb_lt_0%i.png", 4, "firstPlayLetterSeen_p1", "LettresScene"},
        // From the help screen: back to it.
        {8, "GFX/FIRSTBOOT/ct_fb_ch_0%i.png", 3, "firstPlayChiffreSeen_p1", "HelpScene"},
        {9, "GFX/FIRSTBOOT/ct_fb_lt_0%i.png", 4, "firstPlayLetterSeen_p1", "HelpScene"},
        {10, "GFX/FIRSTBOOT/ct_fb_duoc_0%i.png", 5, "firstPlayDuoSeen_p1", "DuoConnectScene"},
        {11, "GFX/FIRSTBOOT/ct_fb_duo_0%i.png", 5, "firstPlayDuoSeen_p1", "HelpScene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playMode);
        // Cases share flags: modes 2, 4 and 8 write the same one. Without this reset the second of
        // them would start with it already true and fail the check made on each page.
        for (const char* f : {"firstPlayChiffreSeen_p1", "firstPlayLetterSeen_p1", "firstPlayDuoSeen_p1"})
            store()->setBoolForKey(f, false);
        context()->setGameMode(c.playMode == 4 || c.playMode == 5 ? 3 : c.playMode >= 6 ? 2 : 1);
        context()->setPlayMode(c.playMode);
        context()->setGameTime(c.playMode == 3 || c.playMode == 7 ? 30 : 45);
        showScene(FirstPlayScene::scene());
        // The touch point moves with the page, from (250, 180) on page 1 to (850, 500) on page 5,
        // so no page depends on one spot.
        for (int page = 1; page <= c.pages; ++page) {
            const std::string picture = achievements::fillKey(c.pictures, {page});
            EXPECT_TRUE(onScreen(findSprite(picture))) << picture;
            // Checked before the tap, so the flag must still be false while the last page is up.
            EXPECT_FALSE(store()->getBoolForKey(c.flag));
            // Any touch, wherever it ends.
            engine::Driver::tap(100.0f + 150.0f * static_cast<float>(page),
                                100.0f + 80.0f * static_cast<float>(page));
        }
        // The last tap asks for the next scene; a frame runs before the running screen is read.
        engine::Driver::frames(1);
        EXPECT_TRUE(store()->getBoolForKey(c.flag));
        EXPECT_NE(runningScreen().find(c.next), std::string::npos) << runningScreen();
    }
}

TEST_F(FirstPlayTest, PagesFillTheScreen) {
    // Every page covers the whole design area, to its corners, as a background does.
    const engine::Vec2 low = engine::Driver::designToReference(engine::Vec2(0, 0));
    // Both corners are converted because the node boxes below are compared in reference
    // coordinates, not design ones.
    const engine::Vec2 high = engine::Driver::designToReference(engine::Vec2(1136, 720));
    struct Case {
        int playMode;
        const char* pictures;
        int pages;
        const char* shot;  // the first page's screenshot
    };
    for (const Case& c :
         {Case{3, "GFX/FIRSTBOOT/ct_fb_lt_0%i.png", 4, "first_play_letters_1.png"},
          Case{2, "GFX/FIRSTBOOT/ct_fb_ch_0%i.png", 3, "first_play_numbers_1.png"},
          Case{10, "GFX/FIRSTBOOT/ct_fb_duoc_0%i.png", 5, "first_play_duo_connected_1.png"}}) {
        SCOPED_TRACE(c.playMode);
        context()->setPlayMode(c.playMode);
        showScene(FirstPlayScene::scene());
        screenshot(c.shot);
        for (int page = 1; page <= c.pages; ++page) {
            const std::string picture = achievements::fillKey(c.pictures, {page});
            engine::Node* shown = findSprite(picture);
            ASSERT_TRUE(shown) << picture;
            const engine::Rect box = engine::Driver::boxOf(shown);
            // The box is an upright rectangle, so holding two opposite corners means holding the
            // whole area.
            EXPECT_TRUE(box.containsPoint(low) && box.containsPoint(high))
                << picture << " spans " << box.minX() << "," << box.minY() << " to " << box.maxX() << ","
                << box.maxY();
            // The last page is not tapped, since that would leave the tutorial: three pages take
            // two taps.
            if (page < c.pages) engine::Driver::tap(480, 320);
        }
    }
}
