/*
 * Sends simulated touches and keys into running scenes and checks who receives them. Layers are
 * asked in order of priority and may swallow a touch, while menus follow the item under the finger
 * and activate it on release. A test builds its scene, runs it, then drives it through Driver.
 * Layers report by appending to the shared gLog, which a test must clear before it relies on it,
 * and menu items by counting presses on a Target.
 */
#include <vector>

#include "EngineFixture.h"
#include "engine/Menu.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

using namespace engine;
using enginetest::EngineTest;

namespace {
std::vector<std::string> gLog;

class Pad : public Layer {
  public:
    // The pad is autoreleased before it is returned, so the caller has to add it to a scene, or
    // retain it, before the pool is drained.
    static Pad* make(const std::string& name, int priority, bool swallow, bool claim) {
        Pad* p = new Pad();
        p->init();
        p->name_ = name;
        p->claim_ = claim;
        p->setTouchPriority(priority);
        p->setTouchSwallows(swallow);
        p->setTouchEnabled(true);
        p->setKeypadEnabled(true);
        p->autorelease();
        return p;
    }
    bool touchBegan(Touch*) override {
        gLog.push_back(name_ + " began");
        return claim_;
    }
    void touchMoved(Touch*) override { gLog.push_back(name_ + " moved"); }
    void touchEnded(Touch* t) override {
        gLog.push_back(name_ + " ended");
        // Comes last in the method because leaving the parent may drop the final reference to this
        // pad.
        if (removeOnEnd) removeFromParent();
    }
    void keyBackClicked() override { gLog.push_back(name_ + " back"); }
    bool claim_ = true;
    bool removeOnEnd = false;
};

class Target : public Node {
  public:
    static Target* make() { return createAutoreleased<Target>(); }
    void pressed(Ref*) { ++presses; }
    int presses = 0;
};
}  // namespace

class TouchTest : public EngineTest {};

// Lower numbers are asked first, so watcher at -10 leads, then the two at 0 in the order they were
// added. A refuser gets no move or end and swallows nothing; first claims and swallows, so late at
// 5 never hears of the touch.
TEST_F(TouchTest, DelegatesAreAskedByPriorityAndSwallowingHidesTheTouch) {
    gLog.clear();
    Scene* scene = Scene::create();
    scene->addChild(Pad::make("late", 5, true, true));
    scene->addChild(Pad::make("watcher", -10, false, true));  // claims but lets others see it
    scene->addChild(Pad::make("refuser", 0, true, false));
    scene->addChild(Pad::make("first", 0, true, true));
    run(scene);
    Driver::drag(100, 100, 120, 100, 1 / 60.0f);
    EXPECT_EQ(gLog,
              (std::vector<std::string>{"watcher began", "refuser began", "first began", "watcher moved",
                                        "first moved", "watcher ended", "first ended"}));
    gLog.clear();
    Driver::back();
    // Swallowing does not apply to the back key: all four pads log it, even the one the touch
    // never reached.
    EXPECT_EQ(gLog.size(), 4u);
}

// Pad a leaves during its own touchEnded, in the middle of the round. Pad b must still get the end
// of that first touch, and the second tap reaches b alone.
TEST_F(TouchTest, LayerLeavingDuringATouchHearsNoMore) {
    gLog.clear();
    Scene* scene = Scene::create();
    Pad* a = Pad::make("a", 0, false, true);
    a->removeOnEnd = true;
    scene->addChild(a);
    scene->addChild(Pad::make("b", 1, false, true));
    run(scene);
    Driver::tap(10, 10);
    Driver::tap(10, 10);
    EXPECT_EQ(gLog,
              (std::vector<std::string>{"a began", "b began", "a ended", "b ended", "b began", "b ended"}));
}

TEST_F(TouchTest, MenuSelectsWhileTheTouchIsOnItsItemAndActivatesOnRelease) {
    Scene* scene = Scene::create();
    Target* target = Target::make();
    scene->addChild(target);
    auto* item =
        MenuItemSprite::create(Sprite::create("GFX/bt_ok_up.png"), Sprite::create("GFX/bt_ok_dw.png"),
                               nullptr, target, menuSelector(&Target::pressed));
    // Driver takes touches in reference coordinates and nodes use design ones, so the place is
    // converted. With the menu at (0, 0), the item's position needs no further shift.
    item->setPosition(Driver::referenceToDesign(Vec2(200, 200)));
    Menu* menu = Menu::create({item});
    menu->setPosition(0, 0);
    scene->addChild(menu);
    run(scene);

    Driver::touchDown(0, 200, 200);
    Driver::frames(1);
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(item->getShownImage(), item->getSelectedImage());
    Driver::touchMove(0, 400, 400);  // off the item: unselected, nothing activates
    EXPECT_FALSE(item->isSelected());
    Driver::touchUp(0, 400, 400);
    EXPECT_EQ(target->presses, 0);

    // The box runs from 150 to 250 across and from 175 to 225 up, so (240, 215) is in it and (260,
    // 200) is not.
    Driver::tap(240, 215);  // inside the 100 x 50 box around (200, 200)
    EXPECT_EQ(target->presses, 1);
    Driver::tap(260, 200);  // just outside
    EXPECT_EQ(target->presses, 1);

    item->setEnabled(false);
    Driver::tap(200, 200);
    EXPECT_EQ(target->presses, 1);
    // Enabled again before the menu is hidden, so that the next tap can fail only because of the
    // hiding.
    item->setEnabled(true);
    menu->setVisible(false);
    Driver::tap(200, 200);
    EXPECT_EQ(target->presses, 1);
}

// Each menu follows a finger of its own. The fingers lift in the reverse order, and both presses
// must still count.
TEST_F(TouchTest, TwoFingersOnTwoMenus) {
    Scene* scene = Scene::create();
    Target* target = Target::make();
    scene->addChild(target);
    MenuItemSprite* items[2];
    for (int i = 0; i < 2; ++i) {
        items[i] = MenuItemSprite::create(Sprite::create("GFX/bt_ok_up.png"), nullptr, nullptr, target,
                                          menuSelector(&Target::pressed));
        items[i]->setPosition(Driver::referenceToDesign(Vec2(200 + 300 * i, 200)));
        Menu* m = Menu::create({items[i]});
        m->setPosition(0, 0);
        scene->addChild(m);
    }
    run(scene);
    Driver::touchDown(1, 200, 200);
    Driver::touchDown(2, 500, 200);
    EXPECT_TRUE(items[0]->isSelected());
    EXPECT_TRUE(items[1]->isSelected());
    Driver::touchUp(2, 500, 200);
    Driver::touchUp(1, 200, 200);
    EXPECT_EQ(target->presses, 2);
}

// On a small screen an item answers over a fingertip's box around it, but never
// takes a touch that lands on another menu's item.
TEST_F(TouchTest, AFingertipsBoxAroundSmallItemsYieldsToTheItemsThemselves) {
    Scene* scene = Scene::create();
    Target* low = Target::make();
    Target* high = Target::make();
    scene->addChild(low);
    scene->addChild(high);
    // Two 100 x 50 items, one above the other, 15 points apart.
    for (auto [target, y] : {std::pair{low, 200.0f}, std::pair{high, 265.0f}}) {
        auto* item = MenuItemSprite::create(Sprite::create("GFX/bt_ok_up.png"), nullptr, nullptr, target,
                                            menuSelector(&Target::pressed));
        // The low item covers 175 to 225 in height and the high one 240 to 290, so 232 falls in
        // the gap between them.
        item->setPosition(Driver::referenceToDesign(Vec2(200, y)));
        Menu* menu = Menu::create({item});
        menu->setPosition(0, 0);
        scene->addChild(menu);
    }
    run(scene);
    // Taking the difference of two converted points cancels any offset and leaves the scale alone,
    // in design units for each reference point.
    const float perPoint = Driver::referenceToDesign(Vec2(1, 0)).x - Driver::referenceToDesign(Vec2(0, 0)).x;
    struct Case {
        float least;  // the least touch size, in reference points (0: none)
        Vec2 at;
        int low, high;  // presses expected
    };
    // With a least size of 90 the 50-high boxes grow to 155 to 245 and 220 to 310, so 165 and 300
    // hit and 320 misses. They overlap at 243, which lies on the high item itself, and that item
    // wins. The width of 100 already exceeds 90 and does not grow.
    const Case cases[] = {
        {0, {200, 200}, 1, 0},   // on the low item
        {0, {200, 165}, 0, 0},   // below it, no fingertip's box
        {0, {200, 232}, 0, 0},   // between them
        {90, {200, 165}, 1, 0},  // below it, within its box of 90
        {90, {290, 200}, 0, 0},  // wider than 90 already: to its right is nothing
        {90, {200, 243}, 0, 1},  // on the high item, within the low one's box: the high one
        {90, {200, 300}, 0, 1},  // above the high item, within its box
        {90, {200, 320}, 0, 0},  // past both boxes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.least) + " at " + std::to_string(c.at.x) + ", " +
                     std::to_string(c.at.y));
        setMinimumTouchSize(c.least * perPoint);
        // Both counters are cleared for each row, since presses would otherwise add up over the
        // table.
        low->presses = high->presses = 0;
        Driver::tap(c.at.x, c.at.y);
        EXPECT_EQ(low->presses, c.low);
        EXPECT_EQ(high->presses, c.high);
    }
    // The least size is not tied to this scene, so it is put back for whatever runs next.
    setMinimumTouchSize(0);
}
