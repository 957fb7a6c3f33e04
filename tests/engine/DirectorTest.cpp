/*
 * Checks the Director: how it fits the design area to a frame, when it switches scenes, when it
 * counts and draws frames, and what it frees on a purge. The tests change the state through the
 * Director, the nodes or the backend, then step frames with the Driver and read the counters or
 * the event log. Scene changes take effect only when a frame runs, so the number of frames stepped
 * is part of what is tested.
 */
#include <functional>
#include <vector>

#include "EngineFixture.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

using namespace engine;
using enginetest::EngineTest;

class DirectorTest : public EngineTest {};

TEST_F(DirectorTest, NoBorderFitGivesVisibleAreaForEachFrameShape) {
    struct Case {
        Size frame;
        // Only x is compared with this; the expected y is worked out from the visible height.
        Vec2 origin;
        Size visible;
        float scale;
    };
    // The larger of width/1136 and height/720 is the scale, so the frame is filled and the excess
    // cropped evenly. For 1024x768 that is 768/720: 1024 divided by it shows 960 units, leaving
    // (1136 - 960) / 2 = 88 cut off on each side.
    const Case cases[] = {
        {{1136, 720}, {0, 0}, {1136, 720}, 1.0f},
        {{1024, 768}, {88, 0}, {960, 720}, 768 / 720.0f},  // 4:3: sides cropped
        {{2048, 1536}, {88, 0}, {960, 720}, 1536 / 720.0f},
        {{1920, 1080}, {0, 0}, {1136, 1080 / (1920 / 1136.0f)}, 1920 / 1136.0f},
        {{2340, 1080}, {0, 0}, {1136, 524.308f}, 2340 / 1136.0f},  // very wide: top and bottom cropped
    };
    for (const Case& c : cases) {
        backend_.setFrameSize(c.frame);
        Director* d = Director::getInstance();
        SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height);
        EXPECT_NEAR(d->getContentScale(), c.scale, 1e-4);
        EXPECT_NEAR(d->getVisibleOrigin().x, c.origin.x, 0.01);
        EXPECT_NEAR(d->getVisibleOrigin().y, (720 - c.visible.height) / 2, 0.01);
        EXPECT_NEAR(d->getVisibleSize().width, c.visible.width, 0.01);
        EXPECT_NEAR(d->getVisibleSize().height, c.visible.height, 0.01);
        // The visible corners land on the frame's corners.
        Vec2 bottomLeft = d->convertToFrame(d->getVisibleOrigin());
        EXPECT_NEAR(bottomLeft.x, 0, 0.01);
        // Frame coordinates grow downwards and scene coordinates upwards, so the bottom edge lies
        // at the full frame height.
        EXPECT_NEAR(bottomLeft.y, c.frame.height, 0.01);
        // An off-centre point must survive the trip both ways. In the 1024x768 frame, (341.3, 192)
        // becomes (408, 540) and comes back.
        Vec2 back = d->convertToGL(Vec2(c.frame.width / 3, c.frame.height / 4));
        Vec2 again = d->convertToFrame(back);
        EXPECT_NEAR(again.x, c.frame.width / 3, 0.01);
        EXPECT_NEAR(again.y, c.frame.height / 4, 0.01);
    }
}

namespace {
// Shared by all tracing scenes and outliving them, so a test clears it before it starts.
std::vector<std::string> gEvents;

// Logs its entering, leaving and destruction under its label, which makes the order of a scene
// change visible.
class TracingScene : public Scene {
  public:
    static TracingScene* make(const std::string& name) {
        auto* s = new TracingScene();
        s->init();
        s->label_ = name;
        s->autorelease();
        return s;
    }
    void onEnter() override {
        Scene::onEnter();
        gEvents.push_back("enter " + label_);
    }
    void onExit() override {
        gEvents.push_back("exit " + label_);
        Scene::onExit();
    }
    ~TracingScene() override { gEvents.push_back("gone " + label_); }
    std::string label_;
};
}  // namespace

TEST_F(DirectorTest, ReplacedSceneLeavesAtTheNextFrameAndIsFreed) {
    gEvents.clear();
    Director* d = Director::getInstance();
    d->runWithScene(TracingScene::make("A"));
    EXPECT_TRUE(gEvents.empty());  // nothing happens before a frame runs
    Driver::frames(1);
    d->replaceScene(TracingScene::make("B"));
    EXPECT_EQ(gEvents, (std::vector<std::string>{"enter A"}));
    Driver::frames(1);
    // The old scene is left and destroyed before the new one enters, so the two are never active
    // together.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"enter A", "exit A", "gone A", "enter B"}));
    d->end();
    // After end() the main loop returns false to tell its caller to stop.
    EXPECT_FALSE(d->mainLoop(1 / 60.0f));
}

TEST_F(DirectorTest, StoppedAnimationRunsNoFrames) {
    Director* d = Director::getInstance();
    run(Scene::create());
    unsigned long before = d->frameCount();
    d->stopAnimation();
    // Frames asked for while stopped must not be counted, nor made up for after the restart.
    Driver::frames(5);
    EXPECT_EQ(d->frameCount(), before);
    d->startAnimation();
    Driver::frames(5);
    EXPECT_EQ(d->frameCount(), before + 5);
}

TEST_F(DirectorTest, AStillFrameIsNotDrawnAgainAndEveryChangeIs) {
    Director* d = Director::getInstance();
    Scene* scene = Scene::create();
    Sprite* box = Sprite::create("GFX/box.png");
    box->setPosition(100, 100);
    scene->addChild(box);
    run(scene);
    // This counts drawn frames, unlike frameCount(), which counts those run.
    const unsigned long first = d->drawnFrameCount();
    EXPECT_GE(first, 1u);
    Driver::frames(5);
    EXPECT_EQ(d->drawnFrameCount(), first) << "nothing changed";

    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    // The changes build on each other, so their order matters: the sprite must be hidden before
    // showing it again is a change.
    const Change changes[] = {
        {"a sprite moved", [&] { box->setPosition(101, 100); }},
        {"a sprite faded", [&] { box->setOpacity(128); }},
        {"a sprite hidden", [&] { box->setVisible(false); }},
        {"a sprite shown again", [&] { box->setVisible(true); }},
        {"another picture",
         [&] { box->setTexture(TextureCache::getInstance()->addImage("GFX/bt_ok_up.png")); }},
        {"the clear colour", [&] { d->setClearColor(Color4B(10, 20, 30, 255)); }},
        {"the frame's size", [&] { backend_.setFrameSize(Size(1024, 768)); }},
        {"a redraw asked for (the window lost its pixels)", [&] { d->setNeedsRedraw(); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        const unsigned long before = d->drawnFrameCount();
        c.apply();
        // Three frames follow each change but just one may be drawn: the change is picked up once,
        // then the picture is still again.
        Driver::frames(3);
        EXPECT_EQ(d->drawnFrameCount(), before + 1);
    }
}

TEST_F(DirectorTest, PurgeFreesEveryObject) {
    // Taken before the scene exists, so the purge must release the scene, its child and its
    // grandchild to get back to this number.
    long before = Ref::liveCount();
    {
        Scene* scene = Scene::create();
        Node* a = Node::create();
        scene->addChild(a);
        a->addChild(Node::create());
        run(scene);
        Driver::frames(3);
    }
    Director::purge();
    EXPECT_EQ(Ref::liveCount(), before);
}
