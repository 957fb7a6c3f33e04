// The main menu: its entrance, the buttons of the screens still to come, the
// exit panel on the back key, the music, and the anagram tips it prepares
// after the welcome screen.
#include <algorithm>
#include <fstream>

#include "MenuFixture.h"
#include "TapPoints.h"
#include "core/WordDictionary.h"
#include "engine/Audio.h"
#include "engine/Script.h"
#include "engine/SpriteFrame.h"
#include "links/ScreenLinks.h"
#include "shell/MainMenuScene.h"

using menutest::MenuTest;

namespace {

// Opens the main menu on the offscreen game and checks it from outside: node positions, recorded
// sounds and host calls, stored values and the screen a tap leads to. Tests that look at or press
// the settled menu first let game time pass, because the buttons move in during the entrance. The
// last scene number in the context is an input as well as an output: the menu reads it to decide
// whether to draw new tips, then overwrites it with its own. It therefore has to be set again
// before each showing that depends on it.
class MainMenuTest : public MenuTest {
  protected:
    MainMenuScene* menu() { return shown<MainMenuScene>(); }
};

}  // namespace

TEST_F(MainMenuTest, EntranceBringsTheButtonsInWithTheirSounds) {
    context()->setLastScene(8);
    showScene(MainMenuScene::scene());
    // The menu has replaced the 8 set above with its own number, 9.
    EXPECT_EQ(context()->getLastScene(), 9);
    // Read before any time passes: the button waits at x -240 and the entrance brings it to 280.
    EXPECT_EQ(button("bt_training")->getPosition(), engine::Vec2(-240, 300));
    EXPECT_EQ(engine::Audio::getInstance()->getBackgroundMusic(), "Sounds/amb.m4v");
    EXPECT_TRUE(engine::Audio::getInstance()->isBackgroundMusicPlaying());
    // Comparing the whole list means exactly one event is logged, not just at least one.
    EXPECT_EQ(takeHostCalls("flurryLogEvent"), std::vector<std::string>{"flurryLogEvent(OUVRIR_ECRAN_MENU)"});

    engine::Driver::wait(1.5f);
    EXPECT_EQ(button("bt_training")->getPosition(), engine::Vec2(280, 300));
    EXPECT_EQ(button("bt_main_solo")->getPosition(), engine::Vec2(680, 300));
    // Five options 192 apart, at 96, 288, 480, 672 and 864: the middles of five equal columns
    // across a width of 960.
    float x = 96;
    for (const char* option :
         {"bt_main_more", "bt_main_stats", "bt_main_scores", "bt_main_changeprofil", "bt_main_help"}) {
        EXPECT_EQ(button(option)->getPosition(), engine::Vec2(x, 72)) << option;
        x += 192;
    }
    EXPECT_FLOAT_EQ(findSprite("ct_bg_title.png")->getScale(), 1.0f);
    const auto sounds = takeSounds();
    // The counts are exact, so a sound played twice or left out during the entrance fails here.
    EXPECT_EQ(countOf(sounds, "Sounds/bt_mode_apparition.m4v"), 3);
    EXPECT_EQ(countOf(sounds, "Sounds/item_back.m4v"), 5);

    // Every button leads on.
    EXPECT_TRUE(enabled(button("bt_training")));
    for (const char* built : {"bt_main_solo", "bt_main_more", "bt_main_stats", "bt_main_scores",
                              "bt_main_changeprofil", "bt_main_help", "GFX/MAIN_MENU/bt_avatar_main"})
        EXPECT_TRUE(enabled(button(built))) << built;
    EXPECT_EQ(button("GFX/RECOMPENSES/bt_gamecenter"), nullptr);  // no achievement service here
    EXPECT_TRUE(onScreen(findLabel("Léa")));
    EXPECT_TRUE(onScreen(findSprite("GFX/AVATARS/ct_avatar_03.png")));
    screenshot("main_menu.png");
}

TEST_F(MainMenuTest, ThePlayersNameStandsUnderTheAvatarClearOfItAndOfTheEdge) {
    // A short name, one of eight letters and eight of a very wide letter, the case that pushes the
    // label against the left margin.
    for (const char* name : {"Léa", "Maximili", "WWWWWWWW"}) {
        store()->setStringForKey("userName_p1", name);
        showScene(MainMenuScene::scene());
        engine::Driver::wait(1.5f);
        const engine::Rect face = engine::Driver::boxOf(findSprite("GFX/AVATARS/ct_avatar_03.png"));
        const engine::Rect label = engine::Driver::boxOf(findLabel(name));
        // The y axis points up: minY is the avatar's lower edge and maxY the label's upper edge,
        // so the difference is the gap between them.
        EXPECT_GE(face.minY() - label.maxY(), 4) << name << ": a gap under the avatar";
        EXPECT_GE(label.minX(), 8) << name << ": inside the left margin";
        // Centred under the avatar as far as the margin allows.
        const float faceMiddle = face.minX() + face.size.width / 2;
        // The larger of two middles wins. With the avatar's middle at 80, a label 60 wide needs
        // only 16 + 30 = 46 and stays centred at 80, while one 200 wide needs 16 + 100 = 116 and
        // moves right until its left edge is at 16.
        EXPECT_NEAR(label.minX() + label.size.width / 2, std::max(faceMiddle, 16 + label.size.width / 2), 1)
            << name;
        EXPECT_LE(label.size.height, face.size.height / 2) << name << ": a name, not a heading";
    }
}

TEST_F(MainMenuTest, BackKeyTogglesTheExitPanel) {
    showScene(MainMenuScene::scene());
    engine::Driver::wait(1.5f);
    // The panel's nodes exist from the start and are merely not on screen, so this pointer serves
    // for all the checks below as the panel opens and closes.
    engine::Node* exitTitle = findText("menuExitTitle");
    ASSERT_NE(exitTitle, nullptr);
    EXPECT_FALSE(onScreen(exitTitle));

    engine::Driver::back();
    EXPECT_TRUE(menu()->isExitScreenShown());
    EXPECT_TRUE(onScreen(exitTitle));
    EXPECT_TRUE(onScreen(findText("menuExitText")));
    EXPECT_FALSE(onScreen(button("bt_training")));
    screenshot("main_menu_exit.png");

    engine::Driver::back();
    EXPECT_FALSE(menu()->isExitScreenShown());
    EXPECT_FALSE(onScreen(exitTitle));
    EXPECT_TRUE(onScreen(button("bt_training")));

    // The no button does the same; the menu still works after it.
    engine::Driver::back();
    tapButton(button("GFX/COMMON/bt_non"));
    EXPECT_FALSE(menu()->isExitScreenShown());
    EXPECT_TRUE(onScreen(button("bt_training")));
    EXPECT_TRUE(enabled(button("bt_training")));
    // Neither the back key nor the no button has ended the game so far; only then does the end
    // after the yes button prove anything.
    EXPECT_FALSE(engine::Director::getInstance()->isEnded());

    // Kept for last, because the yes button ends the game.
    engine::Driver::back();
    tapButton(button("GFX/COMMON/bt_oui"));
    EXPECT_TRUE(engine::Director::getInstance()->isEnded());
}

TEST_F(MainMenuTest, AScriptThatGoesOnAfterTheExitPanelFailsAndNamesTheStepNotReached) {
    showScene(MainMenuScene::scene());
    engine::Driver::wait(1.5f);
    engine::Driver::back();
    // The yes button's place is read with the panel open, then the panel is closed again so that
    // the script's own "back" opens it.
    const engine::Vec2 oui = engine::Driver::centerOf(button("GFX/COMMON/bt_oui")->getButtonItem());
    engine::Driver::back();

    engine::Script script;
    std::string error;
    ASSERT_TRUE(script.parse("back\nwait 0.5\ntap " + std::to_string(oui.x) + " " + std::to_string(oui.y) +
                                 "\n\nscreenshot never.png\n",
                             &error))
        << error;
    EXPECT_FALSE(script.play(&error));
    EXPECT_EQ(error, "line 5: not reached, the game ended at line 3");
    EXPECT_TRUE(engine::Director::getInstance()->isEnded());
    EXPECT_FALSE(std::filesystem::exists("never.png"));
}

TEST_F(MainMenuTest, MusicAlreadyPlayingIsNotRestarted) {
    engine::Audio::getInstance()->playBackgroundMusic("Sounds/amb.m4v", true);
    // Empties the record, otherwise the music started just above would be found by the loop and
    // fail the test.
    takeSounds();
    showScene(MainMenuScene::scene());
    for (const auto& p : engine::Audio::getInstance()->played()) EXPECT_NE(p.kind, "music") << p.name;
}

// A small device: the menu is built again for every tap.
class MainMenuTapTest : public MainMenuTest {
  protected:
    // googletest runs the constructor before SetUp, so the size is already in place for whatever
    // SetUp builds.
    MainMenuTapTest() { frameSize = {568, 360}; }
};

// Each button leads to its screen wherever a tap lands on it, finger or mouse.
TEST_F(MainMenuTapTest, EveryButtonTakesATapAnywhereOnIt) {
    const struct {
        const char* button;
        const char* screen;
    } buttons[] = {
        {"bt_training", "TimeSelectScene"}, {"bt_main_solo", "DuoSelectScene"},
        {"bt_main_more", "ShareScene"},     {"bt_main_stats", "ScoreScene"},
        {"bt_main_scores", "RewardScene"},  {"bt_main_changeprofil", "SelectProfileScene"},
        {"bt_main_help", "HelpScene"},      {"GFX/MAIN_MENU/bt_avatar_main", "ProgressScene"},
    };
    // Goes up once for each button and touch kind, so the random points differ between them yet
    // are the same on every run.
    unsigned seed = 1;
    for (const auto& b : buttons) {
        for (engine::TouchKind kind : tappoints::kinds()) {
            showScene(MainMenuScene::scene());
            // Four frames of 0.4 s are enough to bring the entrance to its end.
            fastWait(1.6f, 0.4f);
            ASSERT_NE(button(b.button), nullptr) << b.button;
            for (const tappoints::TapPoint& p :
                 tappoints::over(button(b.button)->getButtonItem(), seed++, 1)) {
                SCOPED_TRACE(std::string(b.button) + ", " + tappoints::describe(p, kind));
                // The previous tap left for another screen, so the menu is opened afresh for each
                // point. The points measured on the first menu still fit, as the button comes to
                // rest in the same place.
                showScene(MainMenuScene::scene());
                fastWait(1.6f, 0.4f);
                engine::Driver::tap(p.at.x, p.at.y, kind);
                engine::Driver::frames(1);
                EXPECT_EQ(runningScreen(), b.screen);
            }
        }
    }
}

// A dictionary file that could not be read makes a letters round nobody can
// win: the round is not opened, the player is told which file, over the menu.
TEST_F(MainMenuTest, ALettersRoundWithAnUnreadableDictionaryStopsWithAMessage) {
    const std::string junk = (dir_ / "ressource_7.rsc").string();
    std::ofstream(junk) << "this is no dictionary\n";
    // Capture starts before the load, since the load itself writes the message about the damaged
    // file.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(context()->getWordDictionary().loadGameDictionary(7, junk));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("abîmé"), std::string::npos);
    // The letters scene is asked for directly, without going through the menu, and the running
    // screen must still end up as the menu.
    showScene(newLettresScene());
    engine::Driver::wait(0.2f);
    EXPECT_EQ(runningScreen(), "MainMenuScene");
    EXPECT_TRUE(onScreen(findText("DictionaryUnreadableTitle")));
    EXPECT_NE(engine::Driver::findLabelContaining(junk), nullptr);
}

TEST_F(MainMenuTest, TrainingStopsTheMusicAndOpensTheTimeSelect) {
    showScene(MainMenuScene::scene());
    engine::Driver::wait(0.6f);
    // The frame has to be cached at this point, or finding it gone at the end would prove nothing.
    ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->hasSpriteFrame("bt_training_up.png"));
    tapButton(button("bt_training"));
    EXPECT_EQ(runningScreen(), "TimeSelectScene");
    EXPECT_FALSE(engine::Audio::getInstance()->isBackgroundMusicPlaying());
    // The menu's sheet went with it.
    EXPECT_FALSE(engine::SpriteFrameCache::getInstance()->hasSpriteFrame("bt_training_up.png"));
}

TEST_F(MainMenuTest, AfterTheWelcomeScreenTwoTipsOfDifferentLengths) {
    // The tips are drawn from the words of these three lengths, so their dictionaries must be
    // loaded before the menu is shown.
    for (int length : {8, 9, 10}) ASSERT_TRUE(context()->loadGameDictionary(length));
    // Six clock values one second apart give the random draw different starting points, so the
    // rule of two different lengths is tried on more than one draw.
    for (std::time_t now : {1766400000, 1766400001, 1766400002, 1766400003, 1766400004, 1766400005}) {
        SCOPED_TRACE(now);
        engine::Random::setTimeSource([now] { return now; });
        // Set on each pass, because showing the menu leaves 9 here and only 11 is expected to
        // bring new tips.
        context()->setLastScene(11);
        showScene(MainMenuScene::scene());
        const int first = store()->getIntegerForKey("tips1length");
        const int second = store()->getIntegerForKey("tips2length");
        EXPECT_GE(first, 8);
        EXPECT_LE(first, 10);
        EXPECT_GE(second, 8);
        EXPECT_LE(second, 10);
        EXPECT_NE(first, second);
        // Each tip is two words of its length joined by "+", spelled with their accents.
        for (const auto& [word, length] : {std::make_pair(store()->getStringForKey("tips1word"), first),
                                           std::make_pair(store()->getStringForKey("tips2word"), second)}) {
            // For "niche+chien" the sign is at index 5: the first word is the 5 characters before
            // it, the second starts at index 6.
            const size_t plus = word.find('+');
            ASSERT_NE(plus, std::string::npos) << word;
            // The stored words carry accents, which take two bytes each in UTF-8, so the raw size
            // would be too large; the length is counted on the converted word.
            EXPECT_EQ(static_cast<int>(WordDictionary::convertWord(word.substr(0, plus)).size()), length)
                << word;
            EXPECT_EQ(static_cast<int>(WordDictionary::convertWord(word.substr(plus + 1)).size()), length)
                << word;
        }
    }
}

TEST_F(MainMenuTest, ComingBackFromAnotherScreenKeepsTheTips) {
    // Length 5 lies outside the 8 to 10 of a fresh draw, so a tip drawn again could not pass for
    // the one kept.
    store()->setStringForKey("tips1word", "niche+chien");
    store()->setIntegerForKey("tips1length", 5);
    store()->setStringForKey("tips2word", "");
    store()->setIntegerForKey("tips2length", 0);
    for (int from : {-1, 6, 7, 8, 12}) {
        // Set on each pass, as the menu shown just before has put its own number there.
        context()->setLastScene(from);
        showScene(MainMenuScene::scene());
        EXPECT_EQ(store()->getStringForKey("tips1word"), "niche+chien") << from;
        EXPECT_EQ(store()->getIntegerForKey("tips1length"), 5) << from;
        // A length of 0 stays 0: the unset second tip is not filled in either.
        EXPECT_EQ(store()->getIntegerForKey("tips2length"), 0) << from;
    }
}
