/*
 * Checks the scene tree on very small trees: the order of children, the conversion between node
 * and world coordinates, inherited opacity, and what becomes of a node's actions and timers when
 * it enters or leaves the running scene. The tests on order, coordinates and opacity read their
 * values straight after setting them and need no scene. The others start a scene with run() and
 * step frames, since actions and timers only move with the clock.
 */
#include <vector>

#include "EngineFixture.h"
#include "engine/Action.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

using namespace engine;
using enginetest::EngineTest;

class NodeTest : public EngineTest {};

TEST_F(NodeTest, ChildrenAreOrderedByZThenInsertion) {
    Node* parent = Node::create();
    struct Add {
        int tag, z;
    };
    // The tags number the nodes in order of insertion. Sorted by z this gives 2 (z -1), then 3 and
    // 5 (z 0), then 1 and 4 (z 2), equal z keeping the order of insertion.
    for (Add a : {Add{1, 2}, Add{2, -1}, Add{3, 0}, Add{4, 2}, Add{5, 0}})
        parent->addChild(Node::create(), a.z, a.tag);
    std::vector<int> order;
    for (Node* n : parent->getChildren()) order.push_back(n->getTag());
    EXPECT_EQ(order, (std::vector<int>{2, 3, 5, 1, 4}));
    // Node 3 goes from z 0 to z 5, past the two nodes at z 2, and so comes last.
    parent->reorderChild(parent->getChildByTag(3), 5);
    order.clear();
    for (Node* n : parent->getChildren()) order.push_back(n->getTag());
    EXPECT_EQ(order, (std::vector<int>{2, 5, 1, 4, 3}));
}

TEST_F(NodeTest, TransformsGoBothWays) {
    Node* root = Node::create();
    root->setPosition(100, 50);
    // A point (x, y) in root lies at (100 + 2x, 50 + 0.5y) in the world, so the child's position
    // (10, 10) is (120, 55).
    root->setScale(2, 0.5f);
    Node* child = Node::create();
    child->setContentSize(Size(40, 20));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(10, 10);
    root->addChild(child);
    // The child's centre sits at its position in the parent.
    Vec2 centre = child->convertToWorldSpace(Vec2(20, 10));
    EXPECT_NEAR(centre.x, 100 + 2 * 10, 1e-4);
    EXPECT_NEAR(centre.y, 50 + 0.5f * 10, 1e-4);
    Vec2 local = child->convertToNodeSpace(Vec2(120, 55));
    EXPECT_NEAR(local.x, 20, 1e-4);
    EXPECT_NEAR(local.y, 10, 1e-4);
    // A quarter turn clockwise turns the child's +x axis to -y.
    child->setRotation(90);
    // The middle of the right edge, 20 units from the centre. After the turn it lies 20 below the
    // centre in root's units, which the vertical scale halves: 55 - 10 = 45.
    Vec2 right = child->convertToWorldSpace(Vec2(40, 10));
    EXPECT_NEAR(right.x, 120, 1e-3);
    EXPECT_NEAR(right.y, 55 - 0.5f * 20, 1e-3);
    // The box is measured in the parent's units: 40 x 20 turned is 20 x 40, without root's scale.
    Rect box = child->boundingBox();
    EXPECT_NEAR(box.size.width, 20, 1e-3);
    EXPECT_NEAR(box.size.height, 40, 1e-3);
}

TEST_F(NodeTest, OpacityCascadesOnlyFromNodesThatPassItOn) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    child->setOpacity(200);
    EXPECT_EQ(child->getDisplayedOpacity(), 200);
    parent->setCascadeOpacityEnabled(true);
    // Integer arithmetic: 25600 / 255 gives 100.
    EXPECT_EQ(child->getDisplayedOpacity(), 200 * 128 / 255);
}

TEST_F(NodeTest, RemovingANodeStopsItsActionsAndTimersAndFreesIt) {
    Scene* scene = Scene::create();
    run(scene);
    // Counted with the scene already running, so that only the node and what it brings along can
    // change the number.
    long before = Ref::liveCount();
    Node* n = Node::create();
    scene->addChild(n);
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, "tick", 0);
    n->runAction(MoveBy::create(10, Vec2(100, 0)));
    Driver::frames(3);
    // An interval of 0 means once per frame.
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    n->removeFromParent();
    Driver::frames(3);
    EXPECT_EQ(ticks, 3);
    // Back at the starting count, so neither the scheduler nor the unfinished action still holds
    // the node.
    EXPECT_EQ(Ref::liveCount(), before);
}

TEST_F(NodeTest, NodeAddedOutsideTheSceneWaitsForItsEntrance) {
    Scene* scene = Scene::create();
    run(scene);
    Node* n = Node::create();
    n->runAction(MoveTo::create(0.5f, Vec2(50, 0)));
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, "tick", 0);
    Driver::frames(10);
    // Ten frames are a sixth of a second; a running action would have covered a third of the way
    // by now, to about x = 16.7.
    EXPECT_EQ(n->getPosition(), Vec2(0, 0));
    EXPECT_EQ(ticks, 0);
    scene->addChild(n);
    // Longer than the half second of the move, so it ends exactly on its target.
    Driver::wait(1);
    EXPECT_EQ(n->getPosition(), Vec2(50, 0));
    EXPECT_GT(ticks, 0);
}
