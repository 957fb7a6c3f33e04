// The game's buttons: which pictures they show, the sounds and callbacks of a
// press, and one press at a time across the whole game.
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/Button.h"
#include "core/Layout.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"

using coretest::CoreTest;
using engine::Vec2;

namespace {

// A screen layer that counts the presses of its buttons.
class Pad : public engine::Layer {
  public:
    // The sender is ignored; the letter alone says which handler ran, so the list keeps the order
    // of the presses as well as their number.
    void pressA(engine::Ref*) { presses.push_back("A"); }
    void pressB(engine::Ref*) { presses.push_back("B"); }
    std::vector<std::string> presses;
};

// A null image and a node that is not a sprite both give "(none)", since dynamic_cast returns null
// for either.
std::string pictureOf(engine::Node* image) {
    auto* sprite = dynamic_cast<engine::Sprite*>(image);
    return sprite ? sprite->getPictureName() : "(none)";
}

// Each test starts with an empty pad on screen. Buttons are hung on root_ but call back to pad_,
// so the parent and the target of a button are different nodes.
class ButtonTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        start();
        pad_ = engine::createAutoreleased<Pad>();
        root_ = layout::createRootSprite();
        pad_->addChild(root_);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(pad_);
        engine::Director::getInstance()->replaceScene(scene);
        engine::Driver::frames(1);
        // Cleared last, so that the sounds and the missing content seen by a test come from its
        // own actions and not from the start or the scene change.
        engine::Audio::getInstance()->clearPlayed();
        engine::clearMissingContent();
    }

    // Writes the given pictures of GFX/T/<base> (suffixes "_up.png", "" for the bare name, ...).
    void pictures(const std::string& base, std::initializer_list<const char*> suffixes) {
        // The suffix is glued to the base as it stands: "ok" with "_up.png" writes
        // GFX/T/ok_up.png, while "" needs a base that already ends in ".png".
        for (const char* suffix : suffixes)
            coretest::writePng(contentDir() / ("GFX/T/" + base + suffix), 100, 60);
    }

    // The tests write the picture files before calling this, because the pictures a button gets
    // depend on which files exist. The name is the path without suffix, and a null handler will do
    // when only the pictures matter.
    Button* add(const std::string& name, engine::SEL_MenuHandler handler, Vec2 at, bool lockable = false) {
        Button* b = Button::buttonWithImage(name, pad_, handler, lockable, at);
        root_->addChild(b);
        return b;
    }

    std::vector<std::string> sounds() const { return engine::Audio::getInstance()->playedNames(); }

    // Plain pointers to nodes of the scene made in SetUp. A test that replaces that scene should
    // go on with its own nodes, not with these.
    Pad* pad_ = nullptr;
    engine::Sprite* root_ = nullptr;  // the screen's root sprite, on the reference frame
};

TEST_F(ButtonTest, PicturesFallBackToWhatExists) {
    struct Case {
        const char* what;
        std::string base;
        // A vector, which cannot be passed to pictures() and its initializer_list; that is why the
        // loop below writes the files itself.
        std::vector<const char*> files;
        bool lockable;
        std::string normal, pressed, disabled;  // picture names; disabled "(none)" when there is none
    };
    // Each row has its own base name, so files left by an earlier row cannot fill a gap that a
    // later row tests. In the last row the locked picture exists on disk, and only the lockable
    // flag keeps it unused.
    const Case cases[] = {
        {"the three pictures",
         "full",
         {"_up.png", "_dw.png", "_lk.png"},
         true,
         "GFX/T/full_up.png",
         "GFX/T/full_dw.png",
         "GFX/T/full_lk.png"},
        {"a single picture named by the base itself",
         "single.png",
         {""},
         false,
         "GFX/T/single.png",
         "GFX/T/single.png",
         "(none)"},
        {"no pressed picture",
         "nodw",
         {"_up.png"},
         false,
         "GFX/T/nodw_up.png",
         "GFX/T/nodw_up.png",
         "(none)"},
        {"a locked picture that the button does not ask for",
         "notlock",
         {"_up.png", "_dw.png", "_lk.png"},
         false,
         "GFX/T/notlock_up.png",
         "GFX/T/notlock_dw.png",
         "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* suffix : c.files)
            coretest::writePng(contentDir() / ("GFX/T/" + c.base + suffix), 100, 60);
        Button* b = add("GFX/T/" + c.base, nullptr, Vec2(480, 320), c.lockable);
        ButtonItem* item = b->getButtonItem();
        EXPECT_EQ(item->getIsLockable(), c.lockable);
        EXPECT_EQ(pictureOf(item->getNormalImage()), c.normal);
        EXPECT_EQ(pictureOf(item->getSelectedImage()), c.pressed);
        EXPECT_EQ(pictureOf(item->getDisabledImage()), c.disabled);

        // Disabled, a lockable button shows its locked picture; any other keeps its normal one.
        b->setIsEnabled(false);
        EXPECT_EQ(pictureOf(item->getShownImage()), c.lockable ? c.disabled : c.normal);
        // All the rows use the same spot, so each button goes before the next one comes.
        b->removeFromParent();
    }
    // Falling back is not an error: nodw_dw.png does not exist, yet nothing may be reported as
    // missing.
    EXPECT_TRUE(engine::missingContent().empty());
}

TEST_F(ButtonTest, SpriteFramePicturesFallBackToTheNormalFrame) {
    coretest::writePng(contentDir() / "GFX/T/sheet.png", 64, 64);
    engine::Texture2D* sheet = engine::TextureCache::getInstance()->addImage("GFX/T/sheet.png");
    ASSERT_NE(sheet, nullptr);
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // The four frames share one rectangle, since only their names are compared. "tile" has no
    // pressed frame and "plus" no locked one, so each button lacks a different picture.
    for (const char* name : {"tile_up.png", "tile_lk.png", "plus_up.png", "plus_dw.png"})
        frames->addSpriteFrame(engine::SpriteFrame::create(sheet, engine::Rect(0, 0, 32, 32), name), name);

    // Neither button is added to the screen; their images can be read without it.
    Button* tile = Button::buttonWithSpriteFrame("tile", pad_, nullptr, true, Vec2(100, 100));
    Button* plus = Button::buttonWithSpriteFrame("plus", pad_, nullptr, false, Vec2(200, 100));
    EXPECT_EQ(pictureOf(tile->getButtonItem()->getSelectedImage()), "tile_up.png");
    EXPECT_EQ(pictureOf(tile->getButtonItem()->getDisabledImage()), "tile_lk.png");
    EXPECT_EQ(pictureOf(plus->getButtonItem()->getSelectedImage()), "plus_dw.png");
    // Compared with null directly, because pictureOf would also answer "(none)" for a node that is
    // not a sprite.
    EXPECT_EQ(plus->getButtonItem()->getDisabledImage(), nullptr);
}

TEST_F(ButtonTest, APressSoundsShowsThePressedPictureAndCallsBackOnRelease) {
    pictures("ok", {"_up.png", "_dw.png"});
    Button* ok = add("GFX/T/ok", engine::menuSelector(&Pad::pressA), Vec2(480, 320));
    ButtonItem* item = ok->getButtonItem();
    Singleton* context = Singleton::getInstance();
    engine::Audio::getInstance()->clearPlayed();

    engine::Driver::touchDown(0, 480, 320);
    EXPECT_EQ(context->getTouchStarted(), 1);
    // The context holds the inner ButtonItem, not the Button around it.
    EXPECT_EQ(context->getPressedButton(), item);
    EXPECT_EQ(pictureOf(item->getShownImage()), "GFX/T/ok_dw.png");
    EXPECT_EQ(sounds(), std::vector<std::string>{"Sounds/touch_action.m4v"});

    engine::Driver::touchUp(0, 480, 320);
    EXPECT_EQ(context->getTouchStarted(), 0);
    EXPECT_EQ(pictureOf(item->getShownImage()), "GFX/T/ok_up.png");
    // touch_action plays when the finger goes down and touch_down when it lifts, whatever the
    // names suggest.
    EXPECT_EQ(sounds(), (std::vector<std::string>{"Sounds/touch_action.m4v", "Sounds/touch_down.m4v"}));
    EXPECT_EQ(pad_->presses, std::vector<std::string>{"A"});

    // Sliding off the button frees the press and calls nothing.
    engine::Driver::touchDown(0, 480, 320);
    // The press ends as soon as the finger leaves the button, so the checks come before the finger
    // is lifted.
    engine::Driver::touchMove(0, 800, 600);
    EXPECT_EQ(context->getTouchStarted(), 0);
    EXPECT_EQ(pictureOf(item->getShownImage()), "GFX/T/ok_up.png");
    engine::Driver::touchUp(0, 800, 600);
    EXPECT_EQ(pad_->presses, std::vector<std::string>{"A"});

    // Hidden or disabled, it takes no touch.
    ok->setIsVisible(false);
    engine::Driver::tap(480, 320);
    // Shown again before being disabled, so that each state is tried alone.
    ok->setIsVisible(true);
    ok->setIsEnabled(false);
    engine::Driver::tap(480, 320);
    EXPECT_EQ(pad_->presses, std::vector<std::string>{"A"});
    ok->setIsEnabled(true);
    engine::Driver::tap(480, 320);
    // Exactly one more "A": the two taps before it added nothing, and the button works again once
    // both states are undone.
    EXPECT_EQ(pad_->presses, (std::vector<std::string>{"A", "A"}));
}

TEST_F(ButtonTest, TwoFingersOnTwoButtonsPressOnlyTheFirstButBothCallBack) {
    pictures("a", {"_up.png", "_dw.png"});
    pictures("b", {"_up.png", "_dw.png"});
    Button* a = add("GFX/T/a", engine::menuSelector(&Pad::pressA), Vec2(200, 320));
    // The buttons are 500 apart with pictures 100 wide, so each finger lands on one button only.
    Button* b = add("GFX/T/b", engine::menuSelector(&Pad::pressB), Vec2(700, 320));
    Singleton* context = Singleton::getInstance();
    engine::Audio::getInstance()->clearPlayed();

    engine::Driver::touchDown(1, 200, 320);
    engine::Driver::touchDown(2, 700, 320);
    EXPECT_EQ(context->getPressedButton(), a->getButtonItem());
    EXPECT_EQ(pictureOf(a->getButtonItem()->getShownImage()), "GFX/T/a_dw.png");
    // B does receive the second touch, as its callback shows later, but it keeps its normal
    // picture and makes no press sound.
    EXPECT_EQ(pictureOf(b->getButtonItem()->getShownImage()), "GFX/T/b_up.png");
    EXPECT_EQ(sounds(), std::vector<std::string>{"Sounds/touch_action.m4v"});

    // The second finger lifts first: B's callback runs, A stays pressed.
    engine::Driver::touchUp(2, 700, 320);
    EXPECT_EQ(pad_->presses, std::vector<std::string>{"B"});
    // Only the finger that holds the press can free it; lifting the other one leaves the count and
    // the pressed button alone.
    EXPECT_EQ(context->getTouchStarted(), 1);
    EXPECT_EQ(context->getPressedButton(), a->getButtonItem());
    EXPECT_EQ(pictureOf(a->getButtonItem()->getShownImage()), "GFX/T/a_dw.png");

    engine::Driver::touchUp(1, 200, 320);
    EXPECT_EQ(pad_->presses, (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(context->getTouchStarted(), 0);
    // One press sound for two fingers, but a release sound for each callback.
    EXPECT_EQ(sounds(), (std::vector<std::string>{"Sounds/touch_action.m4v", "Sounds/touch_down.m4v",
                                                  "Sounds/touch_down.m4v"}));
}

TEST_F(ButtonTest, AScreenReplacedDuringAPressLeavesTheNextScreenPressable) {
    pictures("go", {"_up.png", "_dw.png"});
    add("GFX/T/go", engine::menuSelector(&Pad::pressA), Vec2(480, 320));
    engine::Driver::touchDown(0, 480, 320);
    ASSERT_EQ(Singleton::getInstance()->getTouchStarted(), 1);

    // The finger is still down when the screen goes.
    Pad* next = engine::createAutoreleased<Pad>();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(next);
    // Built by hand because add() would tie the button to pad_ and root_, which belong to the
    // screen being replaced. It sits exactly where the old button was, under the finger that is
    // still down.
    Button* b =
        Button::buttonWithImage("GFX/T/go", next, engine::menuSelector(&Pad::pressB), false, Vec2(480, 320));
    engine::Sprite* root = layout::createRootSprite();
    next->addChild(root);
    root->addChild(b);
    engine::Director::getInstance()->replaceScene(scene);
    engine::Driver::frames(2);
    // The old button never saw its finger lift, so the press must be freed by the change of
    // screen; otherwise the shared context would still count it and block the new button.
    EXPECT_EQ(Singleton::getInstance()->getTouchStarted(), 0);
    EXPECT_EQ(Singleton::getInstance()->getPressedButton(), nullptr);

    engine::Driver::touchUp(0, 480, 320);
    engine::Driver::tap(480, 320);
    // A single "B", from the tap. Had the late lift of the old finger counted as a press of the
    // new button, there would be two.
    EXPECT_EQ(next->presses, std::vector<std::string>{"B"});
}

TEST_F(ButtonTest, OpacityGoesThroughTheMenuToThePicture) {
    pictures("fade", {"_up.png"});
    Button* b = add("GFX/T/fade", nullptr, Vec2(480, 320));
    b->setOpacity(100);
    EXPECT_EQ(b->getMenu()->getOpacity(), 100);
    // The value must reach the picture once only: 100 applied at two levels and multiplied would
    // show as about 39 (100 * 100 / 255).
    EXPECT_EQ(b->getButtonItem()->getNormalImage()->getDisplayedOpacity(), 100);
}

}  // namespace
