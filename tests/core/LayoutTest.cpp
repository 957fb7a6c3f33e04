// The 960 x 640 reference frame fitted into the design area on screens of
// every shape, the overlay convention and the pop-in of a button.
#include <string>

#include "CoreFixture.h"
#include "core/Layout.h"
#include "engine/Sprite.h"

using coretest::CoreTest;
using engine::Size;
using engine::Vec2;

namespace {

// Checks the countdown's whole seconds, where the 960 x 640 frame lands in the 1136 x 720 design
// area, and the helpers that place sprites by that frame. Each fixture test starts the game first,
// because position and scale are worked out from the screen's frame size and read back from the
// context or the sprites. Animations are advanced by hand with Driver::wait, so each check on them
// belongs to a known moment.
class LayoutTest : public CoreTest {};

TEST(SecondsLeft, RoundedUpAndNeverBelowZero) {
    struct Case {
        float gameTime, elapsed;
        int left;
    };
    // 40.01 s of 45 leaves 4.99, shown as 5, and 44.99 leaves 0.01, still shown as 1, so 0 appears
    // only when the time is used up; 46 would give -1 and is held at 0.
    const Case cases[] = {{45, 0, 45},     {45, 0.1f, 45}, {45, 40.0f, 5}, {45, 40.01f, 5},
                          {45, 44.99f, 1}, {45, 45, 0},    {45, 46, 0},    {30, 15.2f, 15}};
    for (const Case& c : cases) EXPECT_EQ(layout::secondsLeft(c.gameTime, c.elapsed), c.left) << c.elapsed;
}

TEST_F(LayoutTest, ReferenceFrameForTheVisibleOriginOfEachScreenShape) {
    struct Case {
        const char* shape;
        Size frame;
        Vec2 visibleOrigin;
        Vec2 refOriginPos;
        float refOriginScale;
    };
    // For 2160 x 1080 the design area is scaled by 2160 / 1136, which leaves 568 of its 720 points
    // of height in view, from y = 76. The frame then shrinks by 568 / 640 = 0.8875 to 852 wide and
    // starts at x = (1136 - 852) / 2 = 142.
    const Case cases[] = {
        {"4:3, the whole height shows", {1024, 768}, {88, 0}, {88, 40}, 1},
        {"4:3 retina", {2048, 1536}, {88, 0}, {88, 40}, 1},
        {"a hair wider than 4:3", {2732, 2048}, {87.765625f, 0}, {88, 40}, 1},
        {"16:9, within a point of 640 high", {1920, 1080}, {0, 40.5f}, {88, 40}, 1},
        {"16:9 exactly 640 high", {1136, 640}, {0, 40}, {88, 40}, 1},
        {"design size: all of it shows, the frame grows", {1136, 720}, {0, 0}, {28, 0}, 1.125f},
        {"16:10", {1280, 800}, {0, 5}, {35.5f, 5}, 1.109375f},
        {"18:9, very wide", {2160, 1080}, {0, 76}, {142, 76}, 0.8875f},
        {"19.5:9, wider still", {2436, 1125}, {0, 97.68473f}, {174.5271f, 97.68473f}, 0.8197352f},
        {"5:4, narrower than 4:3", {1280, 1024}, {118, 0}, {118, 60}, 0.9375f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        Singleton* context = restart(c.frame);
        engine::Director* director = engine::Director::getInstance();
        const Vec2 origin = director->getVisibleOrigin();
        EXPECT_NEAR(origin.x, c.visibleOrigin.x, 1e-3);
        EXPECT_NEAR(origin.y, c.visibleOrigin.y, 1e-3);
        EXPECT_NEAR(context->getRefOriginPos().x, c.refOriginPos.x, 1e-3);
        EXPECT_NEAR(context->getRefOriginPos().y, c.refOriginPos.y, 1e-3);
        EXPECT_NEAR(context->getRefOriginScale(), c.refOriginScale, 1e-5);

        // Whatever the shape, the whole frame shows (to the rounding that keeps
        // scale 1) and sits in the middle of what shows.
        const Size visible = director->getVisibleSize();
        const Vec2 low = engine::Driver::referenceToDesign(Vec2(0, 0));
        const Vec2 high = engine::Driver::referenceToDesign(Vec2(960, 640));
        // The half point is needed at 1920 x 1080: 639 points of height show, from y = 40.5, yet
        // the frame keeps scale 1 and starts at 40.
        EXPECT_GE(low.x, origin.x - 0.5f);
        EXPECT_GE(low.y, origin.y - 0.5f);
        EXPECT_LE(high.x, origin.x + visible.width + 0.5f);
        EXPECT_LE(high.y, origin.y + visible.height + 0.5f);
        const Vec2 centre = engine::Driver::referenceToDesign(layout::kReferenceCenter);
        EXPECT_NEAR(centre.x, 568, 0.5);
        EXPECT_NEAR(centre.y, 360, 0.5);
    }
}

TEST_F(LayoutTest, RootSpritesAndOverlaysFollowTheReferenceFrame) {
    // A shape whose scale is not 1, so that a sprite left at its default scale would fail.
    Singleton* context = start(Size(2160, 1080));
    engine::Sprite* root = layout::createRootSprite();
    EXPECT_EQ(root->getPosition(), context->getRefOriginPos());
    EXPECT_FLOAT_EQ(root->getScale(), 0.8875f);

    engine::Sprite* overlay = layout::createOverlay();
    EXPECT_FLOAT_EQ(overlay->getScale(), 0.8875f);
    EXPECT_TRUE(layout::isParked(overlay));

    layout::showOverlay(overlay, root);
    EXPECT_EQ(overlay->getPosition(), context->getRefOriginPos());
    // The root is parked while the overlay shows; hiding the overlay swaps the two back.
    EXPECT_EQ(root->getPosition(), Vec2(-4000, -4000));
    layout::hideOverlay(overlay, root);
    EXPECT_EQ(overlay->getPosition(), Vec2(-4000, -4000));
    EXPECT_EQ(root->getPosition(), context->getRefOriginPos());
}

TEST_F(LayoutTest, PopInGrowsPastFullSizeMovesSettlesThenSounds) {
    start();
    engine::Scene* scene = emptyScreen();
    engine::Sprite* arrow = engine::Sprite::create();
    // Parked first, so that the position tells when the move takes place.
    arrow->setPosition(-4000, -4000);
    scene->addChild(arrow);
    engine::Audio* audio = engine::Audio::getInstance();
    audio->clearPlayed();

    layout::popIn(arrow, Vec2(908, 52));
    EXPECT_EQ(arrow->getScale(), 0);
    engine::Driver::wait(0.1f);
    // Halfway through the 0.2 s of growth, hence the wide bounds; the button is still parked and
    // silent.
    EXPECT_GT(arrow->getScale(), 0.3f);
    EXPECT_LT(arrow->getScale(), 1.2f);
    EXPECT_EQ(arrow->getPosition(), Vec2(-4000, -4000));
    EXPECT_TRUE(audio->played().empty());

    engine::Driver::wait(0.15f);  // 0.2 s of growth done, the move at once, part of the settling
    EXPECT_EQ(arrow->getPosition(), Vec2(908, 52));
    EXPECT_GT(arrow->getScale(), 1.0f);

    engine::Driver::wait(0.1f);
    // By 0.35 s in all the settling is over and the one sound has been played.
    EXPECT_FLOAT_EQ(arrow->getScale(), 1.0f);
    ASSERT_EQ(audio->playedNames(), std::vector<std::string>{"Sounds/bt_overlay_apparition.m4v"});
    EXPECT_EQ(arrow->getNumberOfRunningActions(), 0u);
}

}  // namespace
