// The engine's node tree drawn by the SDL backend: places, transforms, text,
// opacity and the no-border fit, read back from the offscreen frame.
#include <cmath>

#include "SceneFixture.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

using engine::Label;
using engine::Scene;
using engine::Sprite;
using engine::Vec2;
using sdltest::Rgba;

namespace {

// Builds small scenes from solid-colour pictures and labels, draws them with show() and compares
// the pixels that frame() reads back with positions and areas worked out by hand. The frame is
// cleared to black, so a count of non-black pixels is the painted area, and comparing it with the
// expected area catches stray or lost ink that single pixel probes would miss. At the default 1136
// x 720 frame one design point is one pixel, but design y grows upwards and frame y downwards,
// which is why the probes are written as 720 - y. The tests that change the frame size call
// startFrame() again, which replaces the backend and purges the Director, so scenes and Director
// pointers have to be made after it.
constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kYellow{255, 255, 0, 255}, kBlack{0, 0, 0, 255};

class RenderTest : public sdltest::SceneTest {
  protected:
    // The centred anchor makes (x, y) the middle of the picture, so the expected edges are half a
    // width or height away from it. The sprite is already a child of the scene when it is
    // returned, and callers turn, scale or move it before the frame is drawn.
    Sprite* place(Scene* scene, const char* picture, float x, float y) {
        Sprite* s = Sprite::create(picture);
        s->setAnchorPoint(Vec2(0.5f, 0.5f));
        s->setPosition(x, y);
        scene->addChild(s);
        return s;
    }

    // Frame pixels that are not black inside the design-space box (x0, y0)-(x1, y1).
    int inkInDesignBox(const engine::Image& img, float x0, float y0, float x1, float y1) {
        // Flipping y swaps top and bottom: the frame's upper left corner comes from (x0, y1) and
        // its lower right one from (x1, y0). Passing the design corners unswapped would give a box
        // with its rows reversed.
        Vec2 a = toFrame(x0, y1), b = toFrame(x1, y0);
        return sdltest::countDifferent(img, static_cast<int>(a.x), static_cast<int>(a.y),
                                       static_cast<int>(b.x), static_cast<int>(b.y), kBlack);
    }
};

TEST_F(RenderTest, SpriteShowsItsPictureAtItsPlace) {
    Scene* scene = Scene::create();
    place(scene, "GFX/red.png", 200, 100);  // 40 x 20, centred on (200, 100)
    show(scene);
    engine::Image img = frame();
    EXPECT_PIXEL(img, 200, 720 - 100, kRed);
    // The box covers x 180 to 220 and frame rows 610 to 630. These two probes lie just inside
    // opposite corners, at (182, 628) and (217, 612); the black ones below lie two or three pixels
    // outside an edge.
    EXPECT_PIXEL(img, 182, 720 - 92, kRed);
    EXPECT_PIXEL(img, 217, 720 - 108, kRed);
    EXPECT_PIXEL(img, 177, 720 - 100, kBlack);
    EXPECT_PIXEL(img, 223, 720 - 100, kBlack);
    EXPECT_PIXEL(img, 200, 720 - 112, kBlack);
    // The count is exact because the edges fall on whole pixels: 800 pixels, with no blended rim.
    EXPECT_EQ(sdltest::countDifferent(img, 0, 0, 1136, 720, kBlack), 40 * 20);
    // startFrame() empties this list, so an entry here would come from this test's own scene.
    EXPECT_TRUE(engine::missingContent().empty());
}

TEST_F(RenderTest, ChildrenDrawInZOrderThroughTheirParentsTransform) {
    Scene* scene = Scene::create();
    engine::Node* root = engine::Node::create();
    root->setPosition(300, 300);
    root->setScale(2);
    scene->addChild(root);
    Sprite* over = Sprite::create("GFX/green.png");
    over->setPosition(10, 0);  // anchor (0.5, 0.5): centred on (300 + 20, 300)
    // The higher z is added first on purpose: if children were drawn in the order they were added,
    // red would end up on top and the probe at x = 330 would fail.
    root->addChild(over, 2);
    Sprite* under = Sprite::create("GFX/red.png");
    under->setPosition(0, 0);
    root->addChild(under, 1);
    show(scene);
    engine::Image img = frame();
    // At scale 2 red spans 260 to 340 and green 280 to 360, so x = 330 lies in both, 270 only in
    // red and 355 only in green.
    EXPECT_PIXEL(img, 330, 720 - 300, kGreen);  // both: the higher z wins
    EXPECT_PIXEL(img, 270, 720 - 300, kRed);    // the red one alone, its left part
    EXPECT_PIXEL(img, 355, 720 - 300, kGreen);  // 80 wide at scale 2: 280 .. 360
    EXPECT_PIXEL(img, 300, 720 - 318, kGreen);  // 40 high: 280 .. 320
    EXPECT_PIXEL(img, 300, 720 - 322, kBlack);
}

TEST_F(RenderTest, RotatedAndScaledSpritesLandWhereTheTransformPutsThem) {
    struct Case {
        const char* what;
        // Scale works along the picture's own axes, before the turn. For the stretched case 100 x
        // 10 becomes 100 x 30 and then, turned, 30 x 100, hence half extents 15 and 50; turning
        // first would give 10 x 300 instead. A negative scale keeps the same box, and the mirrored
        // case checks that it is still drawn.
        float rotation, scaleX, scaleY;
        // Half extents of the box on screen, in pixels.
        float halfW, halfH;
    } cases[] = {
        {"upright", 0, 1, 1, 50, 5},        {"a quarter turn", 90, 1, 1, 5, 50},
        {"twice as wide", 0, 2, 1, 100, 5}, {"stretched and turned", 90, 1, 3, 15, 50},
        {"mirrored", 0, -1, 1, 50, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene* scene = Scene::create();
        Sprite* bar = place(scene, "GFX/bar.png", 568, 360);  // 100 x 10
        bar->setRotation(c.rotation);
        bar->setScale(c.scaleX, c.scaleY);
        show(scene);
        engine::Image img = frame();
        int cx = 568, cy = 720 - 360;
        EXPECT_PIXEL(img, cx, cy, kYellow);
        // Two pixels inside the lower right corner, and next the upper left one; the black probes
        // after them lie two pixels beyond the right and top edges. The margin keeps edge rounding
        // out of the result.
        EXPECT_PIXEL(img, static_cast<int>(cx + c.halfW - 2), static_cast<int>(cy + c.halfH - 2), kYellow);
        EXPECT_PIXEL(img, static_cast<int>(cx - c.halfW + 2), static_cast<int>(cy - c.halfH + 2), kYellow);
        EXPECT_PIXEL(img, static_cast<int>(cx + c.halfW + 2), cy, kBlack);
        EXPECT_PIXEL(img, cx, static_cast<int>(cy - c.halfH - 2), kBlack);
        // The area is (2 * halfW) * (2 * halfH), for instance 1000 pixels for the upright bar. The
        // 3 per cent leaves room for edge pixels that a turn or a scale may round either way.
        EXPECT_NEAR(sdltest::countDifferent(img, 0, 0, 1136, 720, kBlack), 4 * c.halfW * c.halfH,
                    4 * c.halfW * c.halfH * 0.03);
    }
}

TEST_F(RenderTest, SpriteTurnedByAnOddAngleCoversItsTurnedBox) {
    Scene* scene = Scene::create();
    Sprite* bar = place(scene, "GFX/bar.png", 568, 360);
    bar->setRotation(30);  // clockwise: the right end goes down
    show(scene);
    engine::Image img = frame();
    // Degrees to radians for the standard maths functions. With 30 degrees, 40 pixels along the
    // bar are about 34.6 across and 20 down, so the right probe is (602, 380) and the left one
    // (533, 340). A bar turned the other way would miss both.
    float a = 30 * 3.14159265f / 180;
    int cx = 568, cy = 720 - 360;
    // 40 px along the bar from the centre, on both sides (frame y grows downwards).
    EXPECT_PIXEL(img, static_cast<int>(cx + 40 * std::cos(a)), static_cast<int>(cy + 40 * std::sin(a)),
                 kYellow);
    EXPECT_PIXEL(img, static_cast<int>(cx - 40 * std::cos(a)), static_cast<int>(cy - 40 * std::sin(a)),
                 kYellow);
    // Where the upright bar's ends would be.
    EXPECT_PIXEL(img, cx + 45, cy, kBlack);
    EXPECT_PIXEL(img, cx - 45, cy, kBlack);
    // Turning keeps the area of 100 x 10 pixels; the wider allowance is for the stepped or blended
    // edges of a slanted box.
    EXPECT_NEAR(sdltest::countDifferent(img, 0, 0, 1136, 720, kBlack), 1000, 80);
}

TEST_F(RenderTest, OpacityAndTintBlendOverWhatIsBehind) {
    struct Case {
        const char* what;
        // Opacity 128 is a share of 128 / 255, about one half. White over green then gives red and
        // blue of 128 while green stays at 255; with the red tint the sprite adds 128 red and
        // leaves about 127 of the green behind it.
        uint8_t opacity;
        uint8_t parentOpacity;
        // Decides whether the parent's opacity is multiplied into the child's. The two cases with
        // a parent at 128 differ only in this flag, so they show that the value has no effect on
        // children unless it is set.
        bool cascade;
        engine::Color3B tint;
        Rgba want;  // the white sprite over the green one
    } cases[] = {
        {"opaque", 255, 255, false, {255, 255, 255}, {255, 255, 255, 255}},
        {"half", 128, 255, false, {255, 255, 255}, {128, 255, 128, 255}},
        {"invisible", 0, 255, false, {255, 255, 255}, kGreen},
        {"parent half, passed on", 255, 128, true, {255, 255, 255}, {128, 255, 128, 255}},
        {"parent half, kept to itself", 255, 128, false, {255, 255, 255}, {255, 255, 255, 255}},
        {"tinted red, half", 128, 255, false, {255, 0, 0}, {128, 128, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene* scene = Scene::create();
        place(scene, "GFX/green.png", 400, 400);
        engine::Node* parent = engine::Node::create();
        parent->setOpacity(c.parentOpacity);
        parent->setCascadeOpacityEnabled(c.cascade);
        scene->addChild(parent);
        Sprite* glass = place(scene, "GFX/white.png", 400, 400);
        // place() has already put the sprite into the scene, so it is taken out before it gets its
        // new parent. The parent sits at the origin without scale, so (400, 400) is still the same
        // point, and it was added after the green sprite, so the white one is drawn over it.
        glass->removeFromParentAndCleanup(false);
        parent->addChild(glass);
        glass->setOpacity(c.opacity);
        glass->setColor(c.tint);
        show(scene);
        EXPECT_PIXEL(frame(), 400, 720 - 400, c.want);
    }
}

TEST_F(RenderTest, LabelTextStaysInsideItsBox) {
    Scene* scene = Scene::create();
    Label* label = Label::create("Le compte est bon, bravo !", "Thonburi", 28, engine::Size(300, 120),
                                 engine::TextHAlign::Center, engine::TextVAlign::Center);
    label->setPosition(568, 360);  // anchor (0.5, 0.5): the box is 418 .. 718 x 300 .. 420
    scene->addChild(label);
    show(scene);
    engine::Image img = frame();
    int inside = inkInDesignBox(img, 418, 300, 718, 420);
    // Without a minimum of ink, a label that draws nothing would pass the next check with 0 equal
    // to 0.
    EXPECT_GT(inside, 300);
    // The whole frame holds as much ink as the box, so no glyph sticks out of it.
    EXPECT_EQ(sdltest::countDifferent(img, 0, 0, 1136, 720, kBlack), inside);
    // Two lines: the text wrapped at the box's width.
    EXPECT_GT(label->getTextSize().height, 28 * 1.8f);
    EXPECT_LE(label->getTextSize().width, 300.5f);
    EXPECT_TRUE(engine::missingContent().empty());
}

// Ten million characters of one line, as a damaged store could hand a label:
// drawn cut, not handed whole to the font library.
TEST_F(RenderTest, AHugeTextIsCutBeforeItIsDrawn) {
    Scene* scene = Scene::create();
    Label* label = Label::create(std::string(10'000'000, 'e'), "Thonburi", 20, engine::Size(400, 0),
                                 engine::TextHAlign::Left);
    label->setPosition(568, 360);
    scene->addChild(label);
    show(scene);
    // The bound assumes only 20 characters to a line of 400 points, that is 20 points for each
    // 'e', and a line height of 1.4 times the font size. Real lines hold more, so a text cut at
    // kMaxCharacters stays well below it.
    EXPECT_LT(label->getTextSize().height, 20 * 1.4f * Label::kMaxCharacters / 20);
    EXPECT_GT(label->getTextSize().height, 0);
}

TEST_F(RenderTest, LabelTakesItsColour) {
    Scene* scene = Scene::create();
    Label* label = Label::create("MMMM", "Thonburi", 60);
    label->setPosition(568, 360);
    label->setColor({142, 142, 142});
    scene->addChild(label);
    show(scene);
    engine::Image img = frame();
    int grey = 0, other = 0;
    // A window of 336 x 120 pixels around the label's centre. Glyph edges blend the grey with
    // black and keep three equal channels, so they count as neither grey nor other; a pixel with
    // unequal channels means the colour was applied wrongly.
    for (int y = 300; y < 420; ++y)
        for (int x = 400; x < 736; ++x) {
            Rgba p = sdltest::pixel(img, x, y);
            if (sdltest::near(p, {142, 142, 142, 255}, 2))
                ++grey;
            else if (p.r != p.g || p.g != p.b)
                ++other;
        }
    EXPECT_GT(grey, 200);
    EXPECT_EQ(other, 0);
}

// The no-border fit: the design area covers the frame, the overflow is cropped.
TEST_F(RenderTest, DesignAreaCoversFramesOfEveryShape) {
    struct Case {
        int w, h;
    } cases[] = {{1136, 720}, {2048, 1536}, {2340, 1080}, {960, 640}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        startFrame(c.w, c.h);
        // Fetched after startFrame(), which purges the previous Director.
        engine::Director* d = engine::Director::getInstance();
        // The larger ratio makes the design area cover the frame. For 2048 x 1536 the ratios are
        // 1.80 and 2.13, so 2.13 wins: the visible width is 2048 / 2.13 = 960 points, and 88 of
        // the 1136 are cropped on each side.
        float scale = std::max(c.w / 1136.0f, c.h / 720.0f);
        EXPECT_FLOAT_EQ(d->getContentScale(), scale);
        Vec2 origin = d->getVisibleOrigin();
        engine::Size visible = d->getVisibleSize();
        EXPECT_NEAR(visible.width, c.w / scale, 0.01);
        EXPECT_NEAR(visible.height, c.h / scale, 0.01);
        // A sprite at each corner of the visible area, one at the centre, one in the cropped part.
        Scene* scene = Scene::create();
        for (float fx : {0.0f, 1.0f})
            for (float fy : {0.0f, 1.0f}) {
                Sprite* s = Sprite::create("GFX/red.png");
                // Using the corner's own factors as the anchor puts the sprite's matching corner
                // on the visible corner, so it lies wholly inside the frame.
                s->setAnchorPoint(Vec2(fx, fy));
                s->setPosition(origin.x + fx * visible.width, origin.y + fy * visible.height);
                scene->addChild(s);
            }
        place(scene, "GFX/green.png", 568, 360);
        // The sprite is 40 wide, so its right edge ends one point short of the visible area. At
        // 960 x 640 the origin is only 28, too little to hold it, and the sprite is left out.
        if (origin.x > 40) place(scene, "GFX/green.png", origin.x - 21, 360);  // wholly cropped
        if (origin.y > 20) place(scene, "GFX/green.png", 568, origin.y - 11);
        show(scene);
        engine::Image img = frame();
        ASSERT_EQ(img.width, c.w);
        ASSERT_EQ(img.height, c.h);
        int in = static_cast<int>(5 * scale);  // a few design points into each corner
        EXPECT_PIXEL(img, in, in, kRed);
        EXPECT_PIXEL(img, c.w - 1 - in, in, kRed);
        EXPECT_PIXEL(img, in, c.h - 1 - in, kRed);
        EXPECT_PIXEL(img, c.w - 1 - in, c.h - 1 - in, kRed);
        EXPECT_PIXEL(img, c.w / 2, c.h / 2, kGreen);
        // The centre sprite is 40 x 20 design points, scaled.
        EXPECT_PIXEL(img, static_cast<int>(c.w / 2 + 19 * scale), c.h / 2, kGreen);
        EXPECT_PIXEL(img, static_cast<int>(c.w / 2 + 21 * scale), c.h / 2, kBlack);
        int painted = sdltest::countDifferent(img, 0, 0, c.w, c.h, kBlack);
        // Five visible sprites of 800 square points, times the scale squared. A cropped sprite
        // that showed up would add 20 per cent, well over the 5 allowed for edges.
        EXPECT_NEAR(painted, 5 * 40 * 20 * scale * scale, 5 * 40 * 20 * scale * scale * 0.05);
    }
}

TEST_F(RenderTest, PicturesLaidSideBySideMeetWithoutASeam) {
    for (int w : {960, 1000, 1700}) {  // scales below and above one, off whole pixels
        SCOPED_TRACE(w);
        // The height follows from the design's shape, rounded down and raised by one, so that it
        // sets the scale: a width of 960 gives 609 rows and a scale of 609 / 720, about 0.846.
        startFrame(w, 720 * w / 1136 + 1);
        Scene* scene = Scene::create();
        for (int i = 0; i < 12; ++i) {
            Sprite* tile = Sprite::create("GFX/red.png");  // 40 x 20
            tile->setPosition(100.3f + 40 * i, 300.7f);
            tile->setScale(1.013f);
            tile->setAnchorPoint(Vec2(0, 0));
            scene->addChild(tile);
            // The step is the scaled width, 40.52 points, so each tile starts exactly where the
            // one before it ends: the second at 140.82. These borders fall between pixels, where
            // rounding could leave a black column.
            tile->setPosition(100.3f + 40 * 1.013f * i, 300.7f);
        }
        show(scene);
        engine::Image img = frame();
        // The row runs near the tiles' middle height and stops over a point short of both outer
        // ends, so a partly covered end pixel is not taken for a gap.
        Vec2 from = toFrame(101.5f, 310), to = toFrame(100.3f + 40 * 1.013f * 12 - 1.5f, 310);
        int y = static_cast<int>(from.y);
        int gaps = 0;
        for (int x = static_cast<int>(from.x); x <= static_cast<int>(to.x); ++x)
            if (!sdltest::near(sdltest::pixel(img, x, y), kRed)) ++gaps;
        EXPECT_EQ(gaps, 0);
    }
}

TEST_F(RenderTest, TexturesGoWhenTheCacheDropsThem) {
    Scene* scene = Scene::create();
    place(scene, "GFX/red.png", 100, 100);
    place(scene, "GFX/green.png", 200, 100);
    Label* label = Label::create("Zorm", "Thonburi", 20);
    scene->addChild(label);
    show(scene);
    // Two pictures and the label's rendered text.
    EXPECT_EQ(backend_->textureCount(), 3u);
    show(Scene::create());
    engine::Driver::frames(1);
    EXPECT_EQ(backend_->textureCount(), 2u);  // the label's text went with it; the cache keeps the pictures
    // No sprite uses the two pictures any more, so the cache gives them up and the backend has to
    // free its copies as well.
    engine::TextureCache::getInstance()->removeUnusedTextures();
    EXPECT_EQ(backend_->textureCount(), 0u);
}

}  // namespace
