// A small screen of the test's own, walked the way a player would.
#include "EngineFixture.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"

using namespace engine;
using enginetest::EngineTest;

namespace {
// A layer with one button, a box to drag and a status text. init() builds the tree and switches on
// touches, keys and the timer; the handlers then change the public members, which the test reads
// directly.
class DemoLayer : public Layer {
  public:
    static Scene* scene() {
        Scene* s = Scene::create();
        auto* layer = new DemoLayer();
        layer->init();
        layer->autorelease();
        s->addChild(layer);
        return s;
    }
    bool init() override {
        Layer::init();
        // A sprite without a picture, used as the common parent. Positions below are relative to
        // it, and they match the coordinates given to the Driver: the button at (480, 100) is
        // tapped at (480, 100).
        root = Sprite::create();
        root->setPosition(88, 40);
        addChild(root);
        auto* item =
            MenuItemSprite::create(Sprite::create("GFX/bt_ok_up.png"), Sprite::create("GFX/bt_ok_dw.png"),
                                   nullptr, this, menuSelector(&DemoLayer::pressOk));
        item->setPosition(480, 100);
        // The name lets both the Driver and pressOk() find the button.
        item->setName("ok");
        menu = Menu::create({item});
        menu->setPosition(0, 0);
        root->addChild(menu);
        box = Sprite::create("GFX/box.png");
        box->setPosition(100, 500);
        root->addChild(box);
        status = Label::create("Prêt", "Thonburi", 24, Size(400, 60), TextHAlign::Center, TextVAlign::Center);
        status->setPosition(480, 320);
        root->addChild(status);
        setTouchEnabled(true);
        setKeypadEnabled(true);
        schedule(scheduleSelector(&DemoLayer::tick), 0.5f);
        return true;
    }
    void pressOk(Ref*) {
        Audio::getInstance()->playEffect("Sounds/click.m4v");
        ++presses;
        status->setString("Validé");
        box->runAction(MoveTo::create(1, Vec2(700, 500)));
        // Disabling the item here is what makes the second tap in the test count for nothing.
        static_cast<MenuItem*>(menu->getChildByName("ok"))->setEnabled(false);
    }
    void tick(float) { ++ticks; }
    bool touchBegan(Touch* t) override {
        // The bounding box is in the parent's space, so the touch is converted to root's space and
        // not the box's own.
        Vec2 p = root->convertTouchToNodeSpace(t);
        Size s = box->getContentSize();
        // Returning true claims the touch, so that its moves arrive. The width check turns down a
        // box left without a size.
        return box->boundingBox().containsPoint(p) && s.width > 0;
    }
    // The box's position jumps to the finger itself, with no offset kept from where it was
    // grabbed.
    void touchMoved(Touch* t) override { box->setPosition(root->convertTouchToNodeSpace(t)); }
    void keyBackClicked() override { box->setVisible(false); }

    Sprite* root;
    Sprite* box;
    Menu* menu;
    Label* status;
    int presses = 0, ticks = 0;
};
}  // namespace

class DriverSceneTest : public EngineTest {};

TEST_F(DriverSceneTest, PlayerWalksTheDemoScreen) {
    run(DemoLayer::scene());
    // The layer is the scene's first child, as scene() adds nothing else.
    auto* layer = static_cast<DemoLayer*>(Director::getInstance()->getRunningScene()->getChildren()[0]);
    Node* ok = Driver::findByName("ok");
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(Driver::isOnScreen(ok));
    EXPECT_NEAR(Driver::centerOf(ok).x, 480, 1e-3);
    EXPECT_NE(Driver::findLabel("Prêt"), nullptr);

    // The box follows a drag.
    Driver::drag(100, 500, 300, 450);
    // The drag starts at the box's centre, within its 40 by 20 area, and ends at (300, 450), where
    // the box must stay.
    EXPECT_NEAR(layer->box->getPosition().x, 300, 1e-3);
    EXPECT_NEAR(layer->box->getPosition().y, 450, 1e-3);

    // Tapping the button plays its sound, changes the text, moves the box, disables the button.
    Driver::tap(480, 100);
    EXPECT_EQ(layer->presses, 1);
    EXPECT_EQ(Audio::getInstance()->playedNames(), std::vector<std::string>{"Sounds/click.m4v"});
    EXPECT_NE(Driver::findLabel("Validé"), nullptr);
    EXPECT_FALSE(static_cast<MenuItem*>(ok)->isEnabled());
    // Slightly longer than the one-second move, which leaves room for its start frame.
    Driver::wait(1.1f);
    EXPECT_EQ(layer->box->getPosition(), Vec2(700, 500));
    Driver::tap(480, 100);
    EXPECT_EQ(layer->presses, 1);

    // The repeating callback ran every half second.
    EXPECT_GE(layer->ticks, 2);

    // The back key hides the box, and a hidden node doesn't count as on screen.
    Driver::back();
    EXPECT_FALSE(Driver::isOnScreen(layer->box));
    EXPECT_TRUE(missingContent().empty());
}
