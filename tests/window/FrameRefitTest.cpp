// The frame changing size while the game runs (a window resized, maximised or
// made fullscreen): every screen is refitted at once and looks and answers
// taps as if the game had started at the new size.
#include <functional>
#include <string>

#include "../numbers_screen/RoundFixture.h"
#include "shell/MainMenuScene.h"

namespace {

using engine::Driver;
using engine::Size;

class FrameRefitTest : public roundtest::RoundTest {
  protected:
    void SetUp() override {
        RoundTest::SetUp();
        // What the start sequence installs.
        engine::Director::getInstance()->setFrameSizeListener(layout::refitScreens);
        store()->setIntegerForKey("currentPlayer", 1);
        store()->setBoolForKey("profileCreated_p1", true);
        store()->setStringForKey("userName_p1", "Léa");
    }

    // The game again from nothing, on a device of this size.
    void restartAt(Size size) {
        TearDown();
        frameSize = size;
        SetUp();
    }

    // The window takes a new size and tells the director, as the desktop's event loop does.
    void resize(Size size) {
        backend_->setFrameSize(static_cast<int>(size.width), static_cast<int>(size.height));
        engine::Director::getInstance()->frameSizeChanged();
    }

    engine::Image frame() {
        engine::Image image;
        EXPECT_TRUE(backend_->readFrame(&image));
        return image;
    }

    // Pixels of a that are not those of b (every pixel when the sizes differ).
    static int differing(const engine::Image& a, const engine::Image& b) {
        if (a.width != b.width || a.height != b.height) return a.width * a.height;
        int n = 0;
        for (size_t i = 0; i + 3 < a.rgba.size(); i += 4)
            for (size_t c = 0; c < 3; ++c)
                if (std::abs(a.rgba[i + c] - b.rgba[i + c]) > 2) {
                    ++n;
                    break;
                }
        return n;
    }
};

// A screen state reached in two halves; the frame may change size between them.
struct Walk {
    const char* name;
    std::function<void()> before, after;
};

TEST_F(FrameRefitTest, EveryScreenRefitsAsIfStartedAtTheNewSize) {
    const Walk walks[] = {
        {"main menu while its buttons come in",
         [this] {
             showScene(MainMenuScene::scene());
             Driver::wait(0.5f);
         },
         [] { Driver::wait(2.5f); }},
        {"numbers round, the quit question over the board",
         [this] {
             openTraining(45, {25, 50, 75, 100, 3, 6}, 379);
             untilInterface();
             tapTile(0);
         },
         [] {
             Driver::back();
             Driver::wait(0.5f);
         }},
    };
    struct Change {
        Size from, to;
    };
    const Change changes[] = {
        {{1136, 720}, {1200, 656}},   // a window maximised on a 16:9 screen
        {{1136, 720}, {800, 600}},    // made smaller, 4:3
        {{1024, 768}, {2340, 1080}},  // from a tablet's shape to a very wide phone's
        {{2340, 1080}, {1280, 1024}},
    };
    for (const Walk& walk : walks)
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(walk.name) + ", " + std::to_string(int(change.from.width)) + "x" +
                         std::to_string(int(change.from.height)) + " to " +
                         std::to_string(int(change.to.width)) + "x" + std::to_string(int(change.to.height)));
            restartAt(change.to);
            walk.before();
            walk.after();
            const engine::Image started = frame();

            restartAt(change.from);
            walk.before();
            resize(change.to);
            walk.after();
            EXPECT_EQ(differing(frame(), started), 0);
        }
}

TEST_F(FrameRefitTest, TapsLandOnTheRefittedBoard) {
    openTraining(45, {25, 50, 75, 100, 3, 6}, 379);
    untilInterface();
    resize({1200, 656});  // before the refit, "Valider" stood below the bottom of this frame
    Button* validate = screenfixtures::findButton("GFX/COMMON/bt_valider");
    ASSERT_NE(validate, nullptr);
    EXPECT_TRUE(onScreen(validate));
    play("t1 x t3");
    EXPECT_EQ(boardLine(0), "50 × 100 = 5000");
    resize({800, 600});
    play("u");
    EXPECT_EQ(boardLine(0), "50 × _ = _");
}

}  // namespace
