// The training time select: the kind and time chosen show as locked buttons,
// the context follows each press, validation opens the round or its tutorial.
#include "MenuFixture.h"
#include "stats/TimeSelectScene.h"

using menutest::MenuTest;

namespace {

// The visible button of that picture (both unlimited buttons share theirs: the visible one is the kind's).
Button* visibleButton(const std::string& base) {
    // The search runs over the whole node tree and tests the picture before the visibility, so a
    // hidden button with the same picture is passed over and the walk goes on to the next one.
    for (engine::Node* n :
         engine::Driver::findAll([](engine::Node* n) { return dynamic_cast<Button*>(n); })) {
        // The filter of findAll keeps only nodes that are Buttons, so this cast needs no check of
        // its own.
        auto* b = static_cast<Button*>(n);
        if (b->getButtonItem()->getBaseName() == base && b->isVisible()) return b;
    }
    // With no visible match the caller gets null: tapButton turns that into a test failure,
    // marked() counts the button as not marked.
    return nullptr;
}

class TimeSelectTest : public MenuTest {
  protected:
    // The game mode starts at 0 on purpose: when a test then reads 1, the screen itself must have
    // set it.
    void open(int playMode) {
        context()->setPlayMode(playMode);
        context()->setGameMode(0);
        showScene(TimeSelectScene::scene());
    }
    // Which of a kind's time buttons is marked (disabled): 0, 1, 2, or -1 when none or several.
    static int marked(const char* const (&bases)[3]) {
        // A second locked button ends the search with -1, the same answer as no locked button.
        // With only the 90 s button locked, marked(kNumbers) is 1; with 45 s and 90 s both locked
        // it is -1.
        int found = -1;
        for (int i = 0; i < 3; ++i) {
            Button* b = visibleButton(bases[i]);
            // A null button, meaning hidden or absent, is skipped. The unlimited picture stands in
            // both lists, so it counts only through the button now visible.
            if (b && !enabled(b)) {
                if (found != -1) return -1;
                found = i;
            }
        }
        return found;
    }
    // The position in the list is the number marked() returns, so the order here must agree with
    // the indices the tests expect: 0 for 45 s, 1 for 90 s, 2 for unlimited.
    static constexpr const char* kNumbers[3] = {"GFX/COMMON/bt_select_45sec", "GFX/COMMON/bt_select_90sec",
                                                "GFX/COMMON/bt_select_illimite"};
    static constexpr const char* kLetters[3] = {"GFX/COMMON/bt_select_30sec", "GFX/COMMON/bt_select_60sec",
                                                "GFX/COMMON/bt_select_illimite"};
};

}  // namespace

TEST_F(TimeSelectTest, OpensOnTheKindOfThePlayMode) {
    open(2);
    EXPECT_EQ(context()->getPlayMode(), 2);
    EXPECT_EQ(context()->getGameMode(), 1);
    EXPECT_EQ(context()->getGameTime(), 45);
    EXPECT_FALSE(enabled(button("GFX/COMMON/bt_training_chiffres")));
    EXPECT_TRUE(enabled(button("GFX/COMMON/bt_training_lettres")));
    EXPECT_TRUE(onScreen(button("GFX/COMMON/bt_select_45sec")));
    EXPECT_FALSE(onScreen(button("GFX/COMMON/bt_select_30sec")));
    EXPECT_TRUE(onScreen(findSprite("GFX/CHIFFRES/ct_bg_chiffres.png")));
    EXPECT_FALSE(onScreen(findSprite("GFX/LETTRES/ct_bg_lettres.png")));
    // The chosen button shows its locked picture.
    auto* item = button("GFX/COMMON/bt_select_45sec")->getButtonItem();
    // The base name does not change with the state of the button, so the lock shows only in the
    // name of the image drawn, which ends in _lk. The cast relies on that image being a Sprite.
    EXPECT_EQ(static_cast<engine::Sprite*>(item->getShownImage())->getPictureName(),
              "GFX/COMMON/bt_select_45sec_lk.png");
    EXPECT_TRUE(onScreen(findText("TimeSelectTitle")));
    screenshot("time_select_numbers.png");

    // Modes 3, 4 and 0 must all end as mode 3 with 30 s: the screen writes the play mode back to
    // the context instead of leaving the one it was opened with.
    for (int playMode : {3, 4, 0}) {
        SCOPED_TRACE(playMode);
        open(playMode);
        EXPECT_EQ(context()->getPlayMode(), 3);
        EXPECT_EQ(context()->getGameTime(), 30);
        EXPECT_EQ(marked(kLetters), 0);
        EXPECT_FALSE(onScreen(button("GFX/COMMON/bt_select_45sec")));
        EXPECT_TRUE(onScreen(findSprite("GFX/LETTRES/ct_bg_lettres.png")));
    }
    screenshot("time_select_letters.png");
}

TEST_F(TimeSelectTest, EachTimeButtonMarksItselfAndSwitchingKindResetsTheTime) {
    open(2);
    struct Step {
        const char* tap;
        int playMode, gameTime, markedNumbers, markedLetters;
    };
    // The steps run on one open screen, each from the state the one before left, so their order
    // matters. The 90 s just before the switch to letters is what gives the last step its meaning:
    // coming back to numbers must give 45, index 0. Unlimited time is stored as -1 and has index 2
    // for both kinds.
    const Step steps[] = {
        {"GFX/COMMON/bt_select_90sec", 2, 90, 1, -1},
        {"GFX/COMMON/bt_select_illimite", 2, -1, 2, -1},
        {"GFX/COMMON/bt_select_45sec", 2, 45, 0, -1},
        {"GFX/COMMON/bt_select_90sec", 2, 90, 1, -1},
        {"GFX/COMMON/bt_training_lettres", 3, 30, -1, 0},
        {"GFX/COMMON/bt_select_60sec", 3, 60, -1, 1},
        {"GFX/COMMON/bt_select_illimite", 3, -1, -1, 2},
        {"GFX/COMMON/bt_training_chiffres", 2, 45, 0, -1},  // not 90 again
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.tap);
        // The press needs the visible button: a lookup by picture alone could find the unlimited
        // button of the other kind.
        tapButton(visibleButton(s.tap));
        EXPECT_EQ(context()->getPlayMode(), s.playMode);
        EXPECT_EQ(context()->getGameMode(), 1);
        EXPECT_EQ(context()->getGameTime(), s.gameTime);
        // A -1 in the table means that this kind's marks are not looked at in this step, not that
        // marked() must return -1.
        if (s.markedNumbers >= 0) {
            EXPECT_EQ(marked(kNumbers), s.markedNumbers);
        }
        if (s.markedLetters >= 0) {
            EXPECT_EQ(marked(kLetters), s.markedLetters);
        }
    }
    // A marked button cannot be pressed again: tapping it changes nothing.
    tapButton(visibleButton("GFX/COMMON/bt_select_45sec"));
    EXPECT_EQ(context()->getGameTime(), 45);
}

TEST_F(TimeSelectTest, ValidateOpensTheTutorialTheFirstTimeThenTheRound) {
    struct Case {
        const char* what;
        int playMode;
        bool seen;
        const char* time;
        int gameTime;
        // The screen is searched for inside the running screen's name, so a part of that name is
        // enough; the event must match as a whole.
        std::string screen, event;
    };
    // Both kinds are crossed with the tutorial seen or not. The event is the same either way, and
    // the time chosen must survive validation: the first case still has -1 once the tutorial is
    // open.
    const Case cases[] = {
        {"numbers, first time", 2, false, "GFX/COMMON/bt_select_illimite", -1, "FirstPlayScene",
         "flurryLogEvent(START_TRAIN_CHIFFRES_FULL)"},
        {"numbers, tutorial seen", 2, true, "GFX/COMMON/bt_select_90sec", 90, "ChiffresScene",
         "flurryLogEvent(START_TRAIN_CHIFFRES_FULL)"},
        {"letters, first time", 3, false, "GFX/COMMON/bt_select_60sec", 60, "FirstPlayScene",
         "flurryLogEvent(START_TRAIN_LETTRES_FULL)"},
        {"letters, tutorial seen", 3, true, "GFX/COMMON/bt_select_30sec", 30, "LettresScene",
         "flurryLogEvent(START_TRAIN_LETTRES_FULL)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store()->setBoolForKey("firstPlayChiffreSeen_p1", c.seen);
        store()->setBoolForKey("firstPlayLetterSeen_p1", c.seen);
        open(c.playMode);
        tapButton(visibleButton(c.time));
        // Calls recorded while opening the screen and choosing the time are taken out here, so the
        // events read after validation come from validation alone.
        takeHostCalls("flurryLogEvent");
        tapButton(button("GFX/COMMON/bt_valider"));
        EXPECT_NE(runningScreen().find(c.screen), std::string::npos) << runningScreen();
        EXPECT_EQ(context()->getPlayMode(), c.playMode);
        EXPECT_EQ(context()->getGameMode(), 1);
        EXPECT_EQ(context()->getGameTime(), c.gameTime);
        const auto events = takeHostCalls("flurryLogEvent");
        // Reading front() of an empty list is undefined, so the test stops here if nothing was
        // logged.
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.front(), c.event);
    }
}

TEST_F(TimeSelectTest, LettersStartOnAFreshTrainingPool) {
    store()->setBoolForKey("firstPlayLetterSeen_p1", false);
    context()->initPool(0);
    // Eight vowels drawn from the pool bring its count from 200 down to 192, so a pool left as it
    // was can be told from a fresh one.
    for (int i = 0; i < 8; ++i) context()->getVoyFromPool(0);
    ASSERT_EQ(store()->getIntegerForKey("voyTotalCountMode0_p1"), 192);

    open(3);
    // With the letters tutorial not yet seen, validation leads to the tutorial and not to the
    // round, so the count below is read before a round has opened.
    tapButton(button("GFX/COMMON/bt_valider"));
    EXPECT_EQ(store()->getIntegerForKey("voyTotalCountMode0_p1"), 200);
}

TEST_F(TimeSelectTest, MenuButtonAndBackKeyLeadToTheMainMenu) {
    open(2);
    tapButton(button("GFX/COMMON/bt_menu"));
    EXPECT_EQ(runningScreen(), "MainMenuScene");
    open(3);
    // tapButton runs a frame after its tap, but the back key is sent directly, so the frame that
    // lets the screen change has to be run here.
    engine::Driver::back();
    engine::Driver::frames(1);
    EXPECT_EQ(runningScreen(), "MainMenuScene");
}
