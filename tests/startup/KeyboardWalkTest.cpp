// A player with a keyboard and no mouse: from the first start of the game to
// the end of a solo match by keys only. Tab moves the focus to the button the
// player wants, Enter presses it (or the screen's forward button when nothing
// has the focus), Escape goes back; the rounds are played by typing the
// calculations and the words.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "GameHarness.h"
#include "ScreenFixtures.h"
#include "ScreenName.h"
#include "core/Button.h"
#include "core/FocusRing.h"
#include "core/KeyShortcuts.h"
#include "letters/LettresScene.h"
#include "match/MatchRules.h"
#include "numbers/ChiffresScene.h"

using gametest::GameTest;
using startuptest::runningScreen;

namespace {

using engine::Driver;

class KeyboardWalk : public GameTest {
  protected:
    // A small device: a frame costs its pixels.
    KeyboardWalk() { frameSize = {568, 360}; }

    static void key(const std::string& name) {
        Driver::key(name);
        Driver::frames(1);
    }
    // Runs the game on until `screen` shows, at most `seconds` of its time.
    bool until(const std::string& screen, float seconds = 10) {
        for (float t = 0; t < seconds; t += 0.1f) {
            if (runningScreen() == screen) return true;
            Driver::wait(0.1f);
        }
        return runningScreen() == screen;
    }
    static std::string focusedName() {
        Button* b = FocusRing::shared().focused();
        return b && b->getButtonItem() ? b->getButtonItem()->getBaseName() : "";
    }
    // Tab until the button whose picture name ends with `name` has the focus
    // (the ring goes round once at most), then Enter. The focus must show: the
    // Tab that gave it changed what the frame shows of the button.
    bool press(const std::string& name) {
        const std::size_t most = FocusRing::ring().size() + 1;
        auto focusedIs = [&name] {
            const std::string f = focusedName();
            return f.size() >= name.size() && f.compare(f.size() - name.size(), name.size(), name) == 0;
        };
        engine::Image before, after;
        bool tabbed = false;
        for (std::size_t i = 0; i < most && !focusedIs(); ++i) {
            EXPECT_TRUE(backend_->readFrame(&before));
            key("Tab");
            tabbed = true;
        }
        if (!focusedIs()) return false;
        if (tabbed) {
            EXPECT_TRUE(backend_->readFrame(&after));
            EXPECT_TRUE(focusShows(before, after, FocusRing::shared().focused()))
                << name << " on " << runningScreen();
        }
        key("Return");
        return true;
    }
    // Whether a tenth of the pixels of the button's box changed between two frames.
    static bool focusShows(const engine::Image& before, const engine::Image& after, Button* button) {
        if (!button || !button->getButtonItem() || before.width != after.width ||
            before.height != after.height)
            return false;
        engine::Director* director = engine::Director::getInstance();
        const engine::Rect box = button->getButtonItem()->worldBoundingBox();
        const engine::Vec2 a = director->convertToFrame(engine::Vec2(box.minX(), box.maxY()));
        const engine::Vec2 b = director->convertToFrame(engine::Vec2(box.maxX(), box.minY()));
        const int x0 = std::max(0, static_cast<int>(a.x)), y0 = std::max(0, static_cast<int>(a.y));
        const int x1 = std::min(after.width, static_cast<int>(b.x)),
                  y1 = std::min(after.height, static_cast<int>(b.y));
        int changed = 0, all = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++all) {
                const std::size_t at = (static_cast<std::size_t>(y) * after.width + x) * 4;
                int d = 0;
                for (int c = 0; c < 3; ++c)
                    d = std::max(d, std::abs(after.rgba[at + c] - before.rgba[at + c]));
                if (d >= 24) ++changed;
            }
        return all > 0 && changed * 10 >= all;
    }
};

}  // namespace

TEST_F(KeyboardWalk, FromTheFirstStartToTheEndOfASoloMatchByKeysOnly) {
    startGame();
    Driver::wait(0.5f);
    ASSERT_EQ(runningScreen(), "Splash2Scene");
    key("Return");
    ASSERT_TRUE(until("IntroScene"));
    Driver::wait(0.5f);  // its Suite pops in
    key("Return");
    ASSERT_TRUE(until("CreateProfileScene"));

    // The name typed into its field; the set length brought down to 4 games,
    // the focus staying on the length button as it shows each value.
    ASSERT_TRUE(press("bt_nom"));
    Driver::type("Léa");
    key("Return");
    ASSERT_TRUE(press("bt_12m"));
    EXPECT_EQ(focusedName(), "GFX/AIDE/bt_8m");
    key("Return");
    EXPECT_EQ(focusedName(), "GFX/AIDE/bt_4m");
    ASSERT_TRUE(press("bt_continue"));
    ASSERT_TRUE(until("WelcomeScene"));
    EXPECT_EQ(store()->getStringForKey("userName_p1"), "Léa");
    EXPECT_EQ(store()->getIntegerForKey("userRoundLenght_p1"), 4);
    Driver::wait(0.5f);
    key("Return");
    ASSERT_TRUE(until("MainMenuScene"));
    Driver::wait(1.5f);

    // A look at the statistics, and Escape back.
    ASSERT_TRUE(press("bt_main_stats"));
    ASSERT_TRUE(until("ScoreScene"));
    key("Escape");
    ASSERT_TRUE(until("MainMenuScene"));
    Driver::wait(1.5f);

    // Match, solo, the first level.
    ASSERT_TRUE(press("bt_main_solo"));
    ASSERT_TRUE(until("DuoSelectScene"));
    ASSERT_TRUE(press("bt_valider"));
    ASSERT_TRUE(until("SoloScene"));
    Driver::wait(1.5f);
    key("Return");  // Jouer
    ASSERT_TRUE(until("GameHandlerScene"));

    // Game after game: Enter starts the next one from the standings and goes on
    // from each result; the tutorials' pages turn on Enter too.
    int numbersRounds = 0, lettersRounds = 0;
    for (int step = 0; step < 80; ++step) {
        const std::string screen = runningScreen();
        if (screen == "SoloScene") break;  // the match over, back to the levels
        if (screen == "GameHandlerScene" && KeyShortcuts::shownButton({"GFX/COMMON/bt_chiffres"})) {
            // The draw: 100 x 7 makes the 700 in one line; the computer misses.
            std::deque<int> draw = screenfixtures::numbersDrawScript({100, 7, 3, 2, 8, 10}, 700);
            for (int n : {0, 1, 99}) draw.push_back(n);
            scriptRandom(draw);
        }
        if (screen == "ChiffresScene") {
            auto* r = runningLayer<ChiffresScene>();
            for (int i = 0; i < 80 && !r->isInterfaceShown(); ++i) Driver::wait(0.1f);
            ASSERT_TRUE(r->isInterfaceShown());
            Driver::type("100x7");
            key("Return");
            ASSERT_TRUE(until("FeedBackScene"));
            EXPECT_EQ(context()->getPlayP1CHValue(), 700);
            ++numbersRounds;
        } else if (screen == "LettresScene") {
            auto* r = runningLayer<LettresScene>();
            // Consonant, vowel, then the rest at random, as the turns come.
            for (int i = 0; i < 60 && r->getDrawnCount() < 10; ++i) {
                Driver::type(i % 3 == 0 ? "c" : i % 3 == 1 ? "v" : " ");
                Driver::wait(0.6f);
            }
            for (int i = 0; i < 40 && !r->getInterfaceShown(); ++i) Driver::wait(0.25f);
            ASSERT_TRUE(r->getInterfaceShown());
            // The longest word of the draw, typed.
            const std::string word = context()->convertWord(context()->getPlayBestLTWord());
            ASSERT_GE(word.size(), 2u) << r->getDrawnLetters();
            Driver::type(word);
            EXPECT_EQ(r->answerLetters(), word);
            key("Return");
            ASSERT_TRUE(until("FeedBackScene"));
            EXPECT_TRUE(context()->getPlayP1LTValidWord()) << word;
            ++lettersRounds;
        } else {
            ASSERT_TRUE(screen == "GameHandlerScene" || screen == "FeedBackScene" ||
                        screen == "FirstPlayScene")
                << screen;
            Driver::wait(2);
            key("Return");
            Driver::wait(0.5f);
        }
    }
    // Two sets of four games won: the match is over, the first level's
    // adversary beaten, and the level select shows again.
    ASSERT_EQ(runningScreen(), "SoloScene");
    EXPECT_EQ(numbersRounds, 4);
    EXPECT_EQ(lettersRounds, 4);
    EXPECT_TRUE(match::load(*store(), match::Kind::Solo, 1) == match::MatchState{});
    EXPECT_GE(store()->getIntegerForKey("unlockedLevel_p1"), 1);
}
