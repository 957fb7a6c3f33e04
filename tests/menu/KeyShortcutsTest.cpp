// The keys every screen shares: Enter presses the forward button that a tap
// could press, "O" and "N" answer a question; the tutorials turn their pages
// on Enter and the space bar and, with a keyboard, name the rounds' keys.
#include "MenuFixture.h"
#include "core/FocusRing.h"
#include "core/KeyShortcuts.h"
#include "core/Layout.h"
#include "shell/FirstPlayScene.h"
#include "shell/MainMenuScene.h"
#include "stats/TimeSelectScene.h"

using menutest::MenuTest;

namespace {

class KeyShortcutsTest : public MenuTest {
  protected:
    // The shortcuts are installed once the base fixture is ready and before a test sends its first
    // key.
    void SetUp() override {
        MenuTest::SetUp();
        KeyShortcuts::install();
    }
    // Takes one step per line, such as "key Return" or "type o", and plays them in order.
    static void script(const std::string& steps) { screenfixtures::playScript(steps); }

    // A screen of buttons that count their presses.
    class Screen : public engine::Layer {
      public:
        // The sender is the item inside the button, not the button itself, hence the comparison
        // with getButtonItem. Names are appended with a space, so a double press would read
        // "bt_play bt_play " and fail the comparison.
        void press(engine::Ref* sender) {
            for (auto& [name, button] : buttons)
                if (button->getButtonItem() == sender) pressed += name + " ";
        }
        // The button is remembered under the part of its path after the last slash:
        // "GFX/COMMON/bt_play" is reported as "bt_play".
        Button* add(const std::string& picture, engine::Vec2 at) {
            Button* b =
                Button::buttonWithImage(picture, this, engine::menuSelector(&Screen::press), false, at);
            addChild(b);
            buttons.emplace_back(picture.substr(picture.rfind('/') + 1), b);
            return b;
        }
        std::vector<std::pair<std::string, Button*>> buttons;
        std::string pressed;
    };
};

}  // namespace

// The cases build on each other and must stay in this order. Each change remains in force for
// those after it, which takes the forward buttons away one by one: bt_valider, then bt_suite, then
// bt_play.
TEST_F(KeyShortcutsTest, EnterPressesTheForwardButtonATapCouldPress) {
    engine::Scene* scene = engine::Scene::create();
    auto* screen = engine::createAutoreleased<Screen>();
    scene->addChild(screen);
    Button* play = screen->add("GFX/COMMON/bt_play", {300, 200});
    Button* next = screen->add("GFX/COMMON/bt_suite", {500, 200});
    Button* validate = screen->add("GFX/COMMON/bt_valider", {700, 200});
    // This button stays visible and enabled throughout, yet Enter must never press it: with the
    // three others out of reach the expected text is empty.
    screen->add("GFX/COMMON/bt_menu", {100, 500});
    showScene(scene);

    const struct {
        const char* what;
        std::function<void()> change;
        const char* pressed;
    } cases[] = {
        {"Valider first of all", [] {}, "bt_valider "},
        {"a disabled one is passed over", [&] { validate->setIsEnabled(false); }, "bt_suite "},
        {"so is a hidden one", [&] { next->setVisible(false); }, "bt_play "},
        {"and one parked off the screen", [&] { play->setPosition(layout::kParkedPosition); }, ""},
        {"or still at scale 0 before it pops in",
         [&] {
             // Put back in its place first, so that the scale of 0 is the one thing left to stop
             // the press.
             play->setPosition({300, 200});
             play->setScale(0);
         },
         ""},
        {"a held key is one press", [&] { play->setScale(1); }, "bt_play "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        screen->pressed.clear();
        // The script makes the first press, then the same key is sent straight to the director
        // marked as a repeat. This happens in every case, and the expected text has room for one
        // press at most.
        engine::KeyEvent held;
        held.code = engine::KeyCode::Return;
        script("key Return");
        held.repeat = true;
        engine::Director::getInstance()->handleKeyDown(held);
        EXPECT_EQ(screen->pressed, c.pressed);
    }
}

// The letters count only while the exit panel is open, in either case of letter for the first
// check and as capitals afterwards. "N" closes the panel and the game goes on; "O" ends it, so it
// has to come last.
TEST_F(KeyShortcutsTest, OAndNAnswerTheQuestion) {
    showScene(MainMenuScene::scene());
    engine::Driver::wait(1.5f);
    script("type o\ntype n");  // no question: nothing
    EXPECT_FALSE(shown<MainMenuScene>()->isExitScreenShown());
    script("key Escape\ntype N");
    EXPECT_FALSE(shown<MainMenuScene>()->isExitScreenShown());
    EXPECT_FALSE(engine::Director::getInstance()->isEnded());
    script("key Escape\ntype O");
    EXPECT_TRUE(engine::Director::getInstance()->isEnded());
}

TEST_F(KeyShortcutsTest, FromTheTimeSelectThroughTheTutorialIntoTheRoundByKeys) {
    // With the flag unset, the time select leads to the tutorial rather than straight to the
    // round.
    store()->setBoolForKey("firstPlayChiffreSeen_p1", false);
    context()->setPlayMode(kPlayModeTrainingNumbers);
    context()->setGameMode(0);
    showScene(TimeSelectScene::scene());
    script("key Return");
    engine::Driver::frames(1);
    ASSERT_EQ(runningScreen(), "FirstPlayScene");
    // With a keyboard the keys are named under the page.
    EXPECT_TRUE(onScreen(findText("FirstPlaySceneClavierChiffres")));
    script("key Return\nkey Space");
    // Pages are counted from 1 here: Enter and the space bar have each turned one, which leaves
    // the third and last numbers page. One more Enter writes the flag and opens the round.
    EXPECT_EQ(shown<FirstPlayScene>()->getPage(), 3);
    script("key Return\nwait 0.1");
    EXPECT_EQ(runningScreen(), "ChiffresScene");
    EXPECT_TRUE(store()->getBoolForKey("firstPlayChiffreSeen_p1"));
}

TEST_F(KeyShortcutsTest, TheTutorialsNameTheKeysOnlyWithAKeyboard) {
    const struct {
        int playMode;
        const char* keys;
    } cases[] = {{kPlayModeTrainingNumbers, "FirstPlaySceneClavierChiffres"},
                 {kPlayModeTrainingLetters, "FirstPlaySceneClavierLettres"}};
    for (bool keyboard : {true, false}) {
        // Set before the scene is built, so that the page is made with the right answer.
        backend_->setHasKeyboard(keyboard);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.keys);
            context()->setPlayMode(c.playMode);
            showScene(FirstPlayScene::scene());
            engine::Node* line = findText(c.keys);
            // Without a keyboard the line may not exist at all, so the pointer is tested before
            // its box is measured.
            EXPECT_EQ(onScreen(line), keyboard);
            // Within the frame, under the page's card.
            if (line) {
                EXPECT_LT(line->worldBoundingBox().size.width, 960);
            }
            if (keyboard && c.playMode == kPlayModeTrainingLetters) screenshot("first_play_letters_keys.png");
        }
    }
    context()->setPlayMode(kPlayModeHelpDuoTutorial);
    showScene(FirstPlayScene::scene());
    EXPECT_EQ(engine::Driver::findLabelContaining("clavier"), nullptr);
}

// Tab and the arrows move a visible focus round the main menu's buttons in
// reading order, Enter presses the one that has it; without focus Enter keeps
// its shortcut. Every button of the menu is reached.
TEST_F(KeyShortcutsTest, TheFocusGoesRoundTheMenuAndEnterPressesWhatHasIt) {
    showScene(MainMenuScene::scene());
    fastWait(1.6f);
    const std::vector<Button*> ring = FocusRing::ring();
    for (const char* name : {"GFX/MAIN_MENU/bt_avatar_main", "bt_training", "bt_main_solo", "bt_main_more",
                             "bt_main_stats", "bt_main_scores", "bt_main_changeprofil", "bt_main_help"})
        EXPECT_NE(std::find(ring.begin(), ring.end(), button(name)), ring.end()) << name;
    std::vector<Button*> visited;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        ASSERT_TRUE(engine::Driver::key("Tab"));
        Button* focused = FocusRing::shared().focused();
        ASSERT_NE(focused, nullptr);
        EXPECT_FLOAT_EQ(focused->getScale(), FocusRing::kFocusScale);
        for (Button* other : ring) {
            if (other != focused) {
                EXPECT_FLOAT_EQ(other->getScale(), 1.0f);
            }
        }
        visited.push_back(focused);
    }
    EXPECT_EQ(visited, ring);
    // Round again to the first, and back with Shift+Tab and the arrows.
    engine::Driver::key("Tab");
    EXPECT_EQ(FocusRing::shared().focused(), ring[0]);
    engine::Driver::key("Shift+Tab");
    EXPECT_EQ(FocusRing::shared().focused(), ring.back());
    engine::Driver::key("Left");
    EXPECT_EQ(FocusRing::shared().focused(), ring[ring.size() - 2]);
    engine::Driver::key("Down");
    EXPECT_EQ(FocusRing::shared().focused(), ring.back());
    // The last in reading order is the help, bottom right: Enter opens it.
    EXPECT_EQ(ring.back(), button("bt_main_help"));
    engine::Driver::key("Return");
    engine::Driver::frames(2);
    EXPECT_EQ(runningScreen(), "HelpScene");
    // A new screen starts without focus.
    EXPECT_EQ(FocusRing::shared().focused(), nullptr);
}
