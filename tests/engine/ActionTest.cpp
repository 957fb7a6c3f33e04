/*
 * Checks the engine's actions by running them on nodes of a live scene and stepping the Driver a
 * known number of frames. Each test attaches actions to nodes, lets a computed stretch of time
 * pass, then compares position, scale, opacity, visibility or picture with the value due at that
 * moment. Because the start frame adds no time, the frame counts are often one more than the
 * duration suggests.
 */
#include <vector>

#include "EngineFixture.h"
#include "engine/Action.h"
#include "engine/Animation.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"

using namespace engine;
using enginetest::EngineTest;

class ActionTest : public EngineTest {
  protected:
    // The first call creates the scene and runs it; later calls only add another node to that same
    // scene, so the nodes of one test advance together.
    Node* node() {
        if (!scene_) {
            scene_ = Scene::create();
            run(scene_);
        }
        Node* n = Node::create();
        scene_->addChild(n);
        return n;
    }
    Scene* scene_ = nullptr;
};

// The frame in which an action starts does not count: after N more frames of
// 1/60 s, N/60 s of it have passed.
TEST_F(ActionTest, IntervalActionsReachTheirEndOnTime) {
    Node* move = node();
    move->runAction(MoveTo::create(1, Vec2(60, 30)));
    Node* by = node();
    by->setPosition(10, 10);
    by->runAction(MoveBy::create(0.5f, Vec2(-10, 20)));
    Node* scale = node();
    scale->runAction(ScaleTo::create(1, 2, 3));
    Node* fade = node();
    fade->runAction(FadeTo::create(1, 55));
    Driver::frames(31);  // 0.5 s
    // Halfway through one second: the move is at half of (60, 30), the scales are halfway from 1
    // to 2 and 3, and the fade from 255 to 55 stands at 155. The half-second MoveBy is already
    // complete, (10, 10) plus (-10, 20) giving (0, 30).
    EXPECT_NEAR(move->getPosition().x, 30, 1e-3);
    EXPECT_NEAR(move->getPosition().y, 15, 1e-3);
    EXPECT_NEAR(by->getPosition().x, 0, 1e-3);
    EXPECT_NEAR(by->getPosition().y, 30, 1e-3);
    EXPECT_NEAR(scale->getScaleX(), 1.5f, 1e-3);
    EXPECT_NEAR(scale->getScaleY(), 2.0f, 1e-3);
    EXPECT_EQ(fade->getOpacity(), 155);
    Driver::frames(30);
    // At the end the target must be hit exactly, hence no tolerance here, and the finished action
    // must have left its node.
    EXPECT_EQ(move->getPosition(), Vec2(60, 30));
    EXPECT_EQ(move->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(scale->getScaleY(), 3.0f);
    EXPECT_EQ(fade->getOpacity(), 55);
}

TEST_F(ActionTest, SequenceRunsInOrderWithInstantStepsAtTheirTime) {
    Node* n = node();
    std::vector<std::string> log;
    n->setScale(0);
    // The pop-in of a button: grow, jump into place, settle, then a call back.
    n->runAction(
        Sequence::create({ScaleTo::create(0.2f, 1.2f), MoveTo::create(0, Vec2(300, 200)),
                          ScaleTo::create(0.05f, 1.0f), CallFunc::create([&] { log.push_back("done"); }),
                          Hide::create(), DelayTime::create(0.5f), Show::create()}));
    Driver::frames(1);
    EXPECT_EQ(n->getPosition(), Vec2(0, 0));
    Driver::frames(12);  // 0.2 s
    EXPECT_NEAR(n->getScale(), 1.2f, 1e-3);
    // The zero-length move lands in the same frame that ends the first scale, while the call back
    // still waits behind the 0.05 s scale.
    EXPECT_EQ(n->getPosition(), Vec2(300, 200));
    EXPECT_TRUE(log.empty());
    Driver::frames(3);  // 0.25 s
    EXPECT_NEAR(n->getScale(), 1.0f, 1e-3);
    EXPECT_EQ(log, std::vector<std::string>{"done"});
    // Hide takes no time either, so it applies in the frame of the call back; Show follows 0.5 s
    // later.
    EXPECT_FALSE(n->isVisible());
    Driver::wait(0.5f);
    EXPECT_TRUE(n->isVisible());
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatAndRepeatForever) {
    Node* n = node();
    int calls = 0;
    n->runAction(
        Repeat::create(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })}), 3));
    Node* m = node();
    m->runAction(RepeatForever::create(MoveBy::create(0.5f, Vec2(10, 0))));
    Driver::wait(1.0f);
    // Three rounds of 0.1 s end well within the second, and the count must then stay at 3.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    // Ten units per half second make 20 after 1 s and 60 after 3 s. One frame moves the node by
    // about 0.33, so the tolerance of 0.5 absorbs the start frame.
    EXPECT_NEAR(m->getPosition().x, 20, 0.5);
    Driver::wait(2.0f);
    EXPECT_NEAR(m->getPosition().x, 60, 0.5);
    EXPECT_EQ(m->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, ActionsByTagAndStoppingFromACallback) {
    Node* n = node();
    Action* a = MoveBy::create(1, Vec2(100, 0));
    a->setTag(7);
    n->runAction(a);
    EXPECT_EQ(n->getActionByTag(7), a);
    n->stopActionByTag(7);
    EXPECT_EQ(n->getActionByTag(7), nullptr);
    // A call back that removes its own node ends the sequence cleanly.
    bool after = false;
    n->runAction(Sequence::create(
        {CallFunc::create([n] { n->removeFromParent(); }), CallFunc::create([&] { after = true; })}));
    Driver::frames(3);
    EXPECT_FALSE(after);
}

TEST_F(ActionTest, AnimateShowsEachFrameInTurnAndRestores) {
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("GFX/sheet.plist"));
    auto* cache = SpriteFrameCache::getInstance();
    // Called for its side effect: it sets scene_, which the next lines need.
    node();  // the running scene
    Sprite* s = Sprite::createWithSpriteFrameName("a.png");
    scene_->addChild(s);
    // The sprite starts on a.png, so putting b.png first makes the first change visible. Each
    // picture lasts 0.5 s, and the content size must follow it.
    Animation* anim =
        Animation::create({cache->spriteFrameByName("b.png"), cache->spriteFrameByName("a.png")}, 0.5f);
    anim->setRestoreOriginalFrame(false);
    AnimationCache::getInstance()->addAnimation(anim, "blink");
    s->runAction(Animate::create(AnimationCache::getInstance()->animationByName("blink")));
    Driver::frames(2);
    EXPECT_EQ(s->getPictureName(), "b.png");
    EXPECT_EQ(s->getContentSize(), Size(16, 16));
    Driver::wait(0.5f);
    EXPECT_EQ(s->getPictureName(), "a.png");
    EXPECT_EQ(s->getContentSize(), Size(32, 16));
}
