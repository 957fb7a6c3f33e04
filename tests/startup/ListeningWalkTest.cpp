// A blind player: keys only, and only what the screen reader says. Tab moves
// the focus and the focused button is said by name a moment later; Enter
// presses it. From the main menu to a numbers training round, the calculation
// made from the plates and the operators by focus and Enter, validated, the
// result heard; then a letters round, its draw heard, a word typed and
// validated by its button, the result heard.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "DuoPlayers.h"
#include "GameHarness.h"
#include "ScreenFixtures.h"
#include "ScreenName.h"
#include "core/Button.h"
#include "core/FocusRing.h"
#include "numbers/ChiffresScene.h"

using gametest::GameTest;
using startuptest::runningScreen;

namespace {

using engine::Driver;

class ListeningWalk : public GameTest {
  protected:
    static engine::Director* director() { return engine::Director::getInstance(); }
    // What has been said since the last call.
    std::vector<std::string> heard() {
        const std::vector<std::string>& all = director()->announcements();
        const std::size_t fresh =
            std::min<std::size_t>(director()->announcedCount() - heardCount_, all.size());
        heardCount_ = director()->announcedCount();
        return std::vector<std::string>(all.end() - static_cast<std::ptrdiff_t>(fresh), all.end());
    }
    static void key(const std::string& name) {
        Driver::key(name);
        Driver::frames(1);
    }
    // Runs the game on until `screen` shows, at most `seconds` of its time.
    static bool until(const std::string& screen, float seconds = 10) {
        for (float t = 0; t < seconds && runningScreen() != screen; t += 0.1f) Driver::wait(0.1f);
        return runningScreen() == screen;
    }
    // The tip and the welcome of a second start, Enter on each, to the main menu.
    static bool toMenu() {
        for (int i = 0; i < 40 && runningScreen() != "MainMenuScene"; ++i) {
            Driver::wait(0.5f);
            if (runningScreen() != "MainMenuScene") key("Return");
        }
        return runningScreen() == "MainMenuScene";
    }
    // Tab, listening after each, until `name` is said (the ring goes round
    // once at most); false when it never is. Each Tab says one name.
    bool tabTo(const std::string& name) {
        heard();
        const std::size_t most = FocusRing::ring().size() + 1;
        for (std::size_t i = 0; i < most; ++i) {
            key("Tab");
            Driver::wait(0.4f);
            const std::vector<std::string> said = heard();
            EXPECT_EQ(said.size(), 1u) << "after a Tab toward " << name;
            names_.insert(names_.end(), said.begin(), said.end());
            if (!said.empty() && said.back() == name) return true;
        }
        return false;
    }
    bool pressNamed(const std::string& name) {
        if (!tabTo(name)) return false;
        key("Return");
        return true;
    }
    // The texts a screen says a second after it opens.
    std::string screenSays(float seconds = 1.5f) {
        heard();
        Driver::wait(seconds);
        std::string all;
        for (const std::string& s : heard()) all += s + " | ";
        return all;
    }
    // Every name heard so far, for a failure's message.
    std::string namesHeard() const {
        std::string all;
        for (const std::string& s : names_) all += "\"" + s + "\" ";
        return all;
    }

    unsigned long heardCount_ = 0;
    std::vector<std::string> names_;
};

void preparePlayedProfile() {
    Singleton::getInstance();
    duoplay::writePlayedProfile(engine::UserDefault::getInstance(), "Léa", 7);
    Singleton::kill();
}

}  // namespace

TEST_F(ListeningWalk, AFastRunOfTabsSaysOnlyWhereTheFocusStops) {
    preparePlayedProfile();
    startGame();
    ASSERT_TRUE(toMenu()) << runningScreen();
    screenSays();
    const std::vector<Button*> ring = FocusRing::ring();
    ASSERT_GE(ring.size(), 3u);
    for (int i = 0; i < 3; ++i) key("Tab");  // a frame each: faster than the focus is said
    EXPECT_TRUE(heard().empty());
    Driver::wait(0.4f);
    EXPECT_EQ(heard(), std::vector<std::string>{ring[2]->spokenName()});
    // Shift+Tab back: the one before is said.
    key("Tab");
    Driver::wait(0.05f);
    Driver::key("Shift+Tab");
    Driver::wait(0.4f);
    EXPECT_EQ(heard(), std::vector<std::string>{ring[2]->spokenName()});
    // A focus moved just before Enter opens another screen: nothing is said of the old one.
    ASSERT_TRUE(tabTo("Entraînement"));
    key("Tab");
    key("Shift+Tab");
    key("Return");
    ASSERT_TRUE(until("TimeSelectScene"));
    for (const std::string& s : heard()) EXPECT_EQ(s.find("Entraînement"), std::string::npos) << s;
}

TEST_F(ListeningWalk, EveryButtonOnTheWayToARoundAndInItHasASpokenName) {
    preparePlayedProfile();
    startGame();
    ASSERT_TRUE(toMenu()) << runningScreen();
    struct Stop {
        std::string screen, next;  // the screen, and the button that leads on from it
    };
    const Stop stops[] = {{"MainMenuScene", "Entraînement"},
                          {"TimeSelectScene", "Temps illimité"},
                          {"TimeSelectScene", "Valider"}};
    for (const Stop& stop : stops) {
        ASSERT_TRUE(until(stop.screen));
        Driver::wait(1.0f);
        for (Button* b : FocusRing::ring())
            EXPECT_NE(b->spokenName(), "") << b->describe() << " on " << stop.screen;
        ASSERT_TRUE(pressNamed(stop.next)) << namesHeard();
    }
    ASSERT_TRUE(until("ChiffresScene"));
    auto* r = runningLayer<ChiffresScene>();
    for (int i = 0; i < 80 && !r->isInterfaceShown(); ++i) Driver::wait(0.1f);
    for (Button* b : FocusRing::ring()) EXPECT_NE(b->spokenName(), "") << b->describe() << " in the round";
}

TEST_F(ListeningWalk, ANumbersRoundThenALettersRoundByKeysAndEars) {
    preparePlayedProfile();
    startGame();
    ASSERT_TRUE(toMenu()) << runningScreen();
    EXPECT_NE(screenSays().find("Léa"), std::string::npos);

    // Training, numbers, unlimited time: the draw is said when the round starts.
    ASSERT_TRUE(pressNamed("Entraînement")) << namesHeard();
    ASSERT_TRUE(until("TimeSelectScene"));
    screenSays();
    // The numbers are chosen already: only the letters' card is offered.
    EXPECT_FALSE(tabTo("Chiffres")) << namesHeard();
    scriptRandom(screenfixtures::numbersDrawScript({100, 7, 3, 2, 8, 10}, 700));
    ASSERT_TRUE(pressNamed("Temps illimité")) << namesHeard();
    ASSERT_TRUE(pressNamed("Valider")) << namesHeard();
    ASSERT_TRUE(until("ChiffresScene"));
    std::string said;
    for (int i = 0; i < 100 && said.find("Plaques") == std::string::npos; ++i) said += screenSays(0.1f);
    EXPECT_NE(said.find("Plaques\u00a0: 100, 7, 3, 2, 8, 10. Nombre à trouver\u00a0: 700."),
              std::string::npos)
        << said;

    // 100 × 7 = 700, by the plates and the operator.
    ASSERT_TRUE(pressNamed("plaque 100")) << namesHeard();
    ASSERT_TRUE(pressNamed("multiplié par")) << namesHeard();
    ASSERT_TRUE(pressNamed("plaque 7")) << namesHeard();
    Driver::wait(0.5f);
    // The plate the calculation made is one of the ring's now.
    ASSERT_TRUE(tabTo("plaque 700")) << namesHeard();
    ASSERT_TRUE(pressNamed("Valider")) << namesHeard();
    ASSERT_TRUE(until("FeedBackScene"));
    said = screenSays();
    EXPECT_NE(said.find("700"), std::string::npos) << said;
    EXPECT_EQ(context()->getPlayP1CHValue(), 700);

    // Back to the menu from the result, and a letters round.
    ASSERT_TRUE(pressNamed("Menu")) << namesHeard();
    ASSERT_TRUE(until("MainMenuScene"));
    screenSays();
    ASSERT_TRUE(pressNamed("Entraînement")) << namesHeard();
    ASSERT_TRUE(until("TimeSelectScene"));
    screenSays();
    ASSERT_TRUE(pressNamed("Lettres")) << namesHeard();
    ASSERT_TRUE(pressNamed("Temps illimité")) << namesHeard();
    ASSERT_TRUE(pressNamed("Valider")) << namesHeard();
    ASSERT_TRUE(until("LettresScene"));
    // Training draws the letters itself: they are said when the clock starts.
    said.clear();
    for (int i = 0; i < 100 && said.find("Lettres\u00a0:") == std::string::npos; ++i)
        said += screenSays(0.1f);
    ASSERT_NE(said.find("Lettres\u00a0:"), std::string::npos) << said;
    // The longest word of the draw, typed, and validated by its button.
    const std::string word = context()->convertWord(context()->getPlayBestLTWord());
    ASSERT_GE(word.size(), 2u) << said;
    std::string upper = word;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (char c : upper) EXPECT_NE(said.find(std::string(1, c)), std::string::npos) << c << " in " << said;
    Driver::type(word);
    ASSERT_TRUE(pressNamed("Valider")) << namesHeard();
    ASSERT_TRUE(until("FeedBackScene"));
    said = screenSays(2.5f);  // its buttons come in after its texts
    EXPECT_NE(said.find(upper), std::string::npos) << said;
    EXPECT_TRUE(context()->getPlayP1LTValidWord()) << word;
    // Rejouer starts the same training again.
    ASSERT_TRUE(pressNamed("Rejouer")) << namesHeard();
    EXPECT_TRUE(until("LettresScene"));
}
