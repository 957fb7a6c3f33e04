// The help book: its main page, the five sections with their pages, arrows
// and dots, the tutorials opened from it and the way back to their section,
// the sound switch, and the back key.
#include "../menu/MenuFixture.h"
#include "core/Layout.h"
#include "core/Version.h"
#include "engine/Audio.h"
#include "engine/Label.h"
#include "match/FeedbackRules.h"
#include "shell/FirstPlayScene.h"
#include "shell/HelpScene.h"

using menutest::MenuTest;

namespace {

constexpr const char* kLeft = "GFX/AIDE/bt_aide_arrow_left";
constexpr const char* kRight = "GFX/AIDE/bt_aide_arrow_right";

// One row per section of the book, walked by the tests below. Its page count includes the keys
// page: for the numbers, pages 1 to 4 come from the texts pattern and page 5 from the keys text,
// while the solo section has five pages from its pattern alone.
struct SectionCase {
    int section;
    const char* button;
    const char* title;
    const char* texts;  // page n from 1
    int pages;          // with the keyboard the screen tests have
    const char* keys;   // the last of those pages, shown only with a keyboard (null: none)
};
// The order matters: tests take rows 0 and 1 by index as the two sections that have a keys page,
// and the keyboard test passes their keys text to a lookup, so a row without one must not move
// there.
const SectionCase kSections[] = {
    {HelpScene::kNumbers, "GFX/AIDE/bt_aide_ch", "HelpChiffresTitle", "HelpChiffresTextesP%i", 5,
     "HelpChiffresTextesClavier"},
    {HelpScene::kLetters, "GFX/AIDE/bt_aide_lt", "HelpLettresTitle", "HelpLettresTextesP%i", 5,
     "HelpLettresTextesClavier"},
    {HelpScene::kSolo, "GFX/AIDE/bt_aide_defi", "HelpSoloTitle", "HelpSoloTextesP%i", 5, nullptr},
    {HelpScene::kDuo, "GFX/AIDE/bt_aide_duo", "HelpDuoTitle", "HelpDuoTextesP%i", 5, nullptr},
    {HelpScene::kCredits, "GFX/AIDE/bt_aide_credits", "HelpCreditTitle", "HelpCreditTextesP%i", 2, nullptr},
};

class HelpSceneTest : public MenuTest {
  protected:
    // The stored sound setting decides which side of the switch the screen shows, so it is put on
    // before a test opens the screen. The base set-up goes first because the store and the context
    // are used right after it.
    void SetUp() override {
        MenuTest::SetUp();
        store()->setBoolForKey("SoundOn", true);
        context()->setPlayMode(2);
    }

    // Asked for again at each use rather than kept, because the tests replace the screen along the
    // way and an old pointer would not be the one showing.
    HelpScene* help() { return shown<HelpScene>(); }

    // Builds the text a page should show from the same string keys as the game, so the tests hold
    // no copy of the wording. For the numbers, page 2 fills the pattern to HelpChiffresTextesP2,
    // and page 5, being the last of a row with keys, returns the keys text directly.
    static std::string pageText(const SectionCase& s, int page) {
        if (s.keys && page == s.pages) return gLocalizedString(s.keys);
        std::string text = layout::gestureText(achievements::fillKey(s.texts, {page}));
        // The credits name their authors: here no team is set, so the game's developers.
        if (s.section == HelpScene::kCredits && page == 1)
            text += "\n\n" + feedback::formatText(gLocalizedString("HelpCreditTeam"),
                                                  {gLocalizedString("HelpCreditTeamDefault")});
        return text;
    }
    // The page text showing, if any.
    static engine::Label* shownText(const SectionCase& s, int page) {
        // The label is looked up by its whole text. Callers that care whether it is visible wrap
        // the result in onScreen, and it may be null when no label holds that text.
        return static_cast<engine::Label*>(findLabel(pageText(s, page)));
    }
    // The dots of the section: the current one and which grey one is hidden.
    static engine::Node* currentDot() {
        // Dots are recognised by the exact description of their sprite, so a renamed picture would
        // make this find nothing. The first one on screen is taken, and null means that no current
        // dot shows.
        for (engine::Node* n : engine::Driver::findAll(
                 [](engine::Node* n) { return n->describe() == "Sprite GFX/COMMON/ct_dot.png"; }))
            if (onScreen(n)) return n;
        return nullptr;
    }
    // Gives the x positions instead of the nodes, because the caller checks which place in the row
    // is missing. On page 1 of 5 it holds four values, and 424 is not among them.
    static std::vector<float> greyDotsShown() {
        std::vector<float> xs;
        for (engine::Node* n : engine::Driver::findAll(
                 [](engine::Node* n) { return n->describe() == "Sprite GFX/COMMON/ct_dot_lk.png"; }))
            if (onScreen(n)) xs.push_back(n->getPosition().x);
        return xs;
    }
    // The null test comes first so that a lookup that found nothing counts as not shown instead of
    // being dereferenced.
    static bool shownAndEnabled(Button* b) { return b && onScreen(b) && enabled(b); }
    // Each section has its own back button (and the numbers and letters their
    // tutorial button): the one of the section showing.
    static Button* shownButton(const std::string& base) {
        for (engine::Node* n :
             engine::Driver::findAll([](engine::Node* n) { return dynamic_cast<Button*>(n); })) {
            // The cast is valid because the search kept only nodes that are Buttons. A button may
            // have no item, so that is tested before its base name is read.
            auto* b = static_cast<Button*>(n);
            if (b->getButtonItem() && b->getButtonItem()->getBaseName() == base && onScreen(b)) return b;
        }
        return nullptr;
    }
};

}  // namespace

TEST_F(HelpSceneTest, TheMainPageOffersTheSectionsTheSoundSwitchAndTheMenu) {
    showScene(HelpScene::scene());
    EXPECT_EQ(help()->getOpenSection(), HelpScene::kMainPage);
    EXPECT_TRUE(onScreen(findText("HelpSceneTitle")));
    // The one version the build sets, the one --version prints.
    engine::Node* version = findLabel(std::string("V") + gameVersion());
    // An assert and not an expect, since the next line reads through the pointer.
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->getOpacity(), 130);
    for (const SectionCase& s : kSections) EXPECT_TRUE(shownAndEnabled(button(s.button))) << s.button;
    EXPECT_TRUE(shownAndEnabled(button("GFX/COMMON/bt_sound_on")));
    EXPECT_FALSE(onScreen(button("GFX/COMMON/bt_sound_off")));
    EXPECT_FALSE(onScreen(button(kLeft)));
    EXPECT_FALSE(onScreen(button(kRight)));
    EXPECT_FALSE(onScreen(findText("HelpChiffresTitle")));
    screenshot("help_main.png");

    tapButton(button("GFX/COMMON/bt_menu"));
    EXPECT_EQ(runningScreen(), "MainMenuScene");
}

TEST_F(HelpSceneTest, EachSectionTurnsItsPagesWithItsArrowsAndDots) {
    showScene(HelpScene::scene());
    // Each pass opens a section from the main page, goes to its last page and back to its first,
    // then returns to the main page. It must end there, as the next pass starts by tapping a
    // section button on it.
    for (const SectionCase& s : kSections) {
        SCOPED_TRACE(s.title);
        tapButton(button(s.button));
        EXPECT_EQ(help()->getOpenSection(), s.section);
        EXPECT_TRUE(onScreen(findText(s.title)));
        EXPECT_FALSE(onScreen(findText("HelpSceneTitle")));
        EXPECT_TRUE(onScreen(shownText(s, 1)));
        EXPECT_FALSE(onScreen(button(kLeft)));
        EXPECT_EQ(onScreen(button(kRight)), s.pages > 1);
        for (int page = 1; page <= s.pages; ++page) {
            SCOPED_TRACE(page);
            EXPECT_TRUE(onScreen(shownText(s, page)));
            if (s.pages > 1) {
                // The current dot in its place, the grey dot under it hidden.
                ASSERT_NE(currentDot(), nullptr);
                // The row starts at 424 whatever the number of pages, with 28 between dots: page 1
                // is at 424, page 3 at 424 + 56 = 480. These are whole numbers that a float holds
                // exactly, so the plain equality tests below are sound.
                const float x = 424 + 28 * static_cast<float>(page - 1);
                EXPECT_EQ(currentDot()->getPosition(), engine::Vec2(x, 50));
                const std::vector<float> grey = greyDotsShown();
                EXPECT_EQ(grey.size(), static_cast<size_t>(s.pages - 1));
                EXPECT_EQ(std::find(grey.begin(), grey.end(), x), grey.end());
            } else {
                EXPECT_EQ(currentDot(), nullptr);
                EXPECT_TRUE(greyDotsShown().empty());
            }
            EXPECT_EQ(shownAndEnabled(button(kLeft)), page > 1);
            EXPECT_EQ(shownAndEnabled(button(kRight)), page < s.pages);
            // The last page is not turned, so the loop leaves the section there for the checks
            // that follow.
            if (page < s.pages) tapButton(button(kRight));
        }
        // Past the last page: nothing turns.
        engine::Driver::tap(900, 320);
        engine::Driver::frames(1);
        // The right arrow is hidden on the last page, so its action is called directly to show
        // that it keeps the page within the section by itself.
        help()->goRightHelp();
        EXPECT_EQ(help()->getPage(s.section), s.pages);
        EXPECT_TRUE(onScreen(shownText(s, s.pages)));
        // And back to the first.
        for (int page = s.pages; page > 1; --page) tapButton(button(kLeft));
        EXPECT_TRUE(onScreen(shownText(s, 1)));
        EXPECT_FALSE(onScreen(button(kLeft)));
        // The same check at the other end: from page 1 the page number must not drop to 0.
        help()->goLeftHelp();
        EXPECT_EQ(help()->getPage(s.section), 1);

        tapButton(shownButton("GFX/COMMON/bt_retour"));
        EXPECT_EQ(help()->getOpenSection(), HelpScene::kMainPage);
        EXPECT_TRUE(onScreen(findText("HelpSceneTitle")));
        EXPECT_FALSE(onScreen(findText(s.title)));
        EXPECT_FALSE(onScreen(button(kLeft)));
        EXPECT_FALSE(onScreen(button(kRight)));
    }
}

TEST_F(HelpSceneTest, WithoutAKeyboardTheRoundsHaveNoKeysPage) {
    // Taken away before the screen is made, so that the screen is built without a keyboard.
    backend_->setHasKeyboard(false);
    showScene(HelpScene::scene());
    for (const SectionCase& s : {kSections[0], kSections[1]}) {
        SCOPED_TRACE(s.title);
        tapButton(button(s.button));
        // The rows count the keys page, so the last page here is pages - 1. With 5 in the row,
        // three taps lead from page 1 to page 4.
        for (int page = 1; page < s.pages - 1; ++page) tapButton(button(kRight));
        EXPECT_TRUE(onScreen(shownText(s, s.pages - 1)));
        EXPECT_FALSE(onScreen(button(kRight)));
        // Four pages remain, one of them under the current dot, which leaves 5 - 2 = 3 grey dots.
        EXPECT_EQ(greyDotsShown().size(), static_cast<size_t>(s.pages - 2));
        // The keys text must not exist in any label, which is stricter than being hidden.
        EXPECT_EQ(findText(s.keys), nullptr);
        engine::Driver::back();
    }
}

TEST_F(HelpSceneTest, ASectionKeepsItsPageWhileTheScreenLives) {
    showScene(HelpScene::scene());
    const SectionCase& numbers = kSections[0];
    tapButton(button(numbers.button));
    tapButton(button(kRight));
    tapButton(button(kRight));
    tapButton(shownButton("GFX/COMMON/bt_retour"));
    // Another section is opened in between to show that the page is kept for each section
    // separately: the letters start at page 1 while the numbers stay at page 3.
    tapButton(button(kSections[1].button));
    EXPECT_TRUE(onScreen(shownText(kSections[1], 1)));
    tapButton(shownButton("GFX/COMMON/bt_retour"));

    tapButton(button(numbers.button));
    EXPECT_TRUE(onScreen(shownText(numbers, 3)));
    EXPECT_TRUE(shownAndEnabled(button(kLeft)));
    EXPECT_TRUE(shownAndEnabled(button(kRight)));
    // Page 3 has its dot at 424 + 2 * 28 = 480.
    EXPECT_EQ(currentDot()->getPosition(), engine::Vec2(480, 50));
    screenshot("help_numbers_3.png");

    // A new visit starts again on the first pages.
    engine::Driver::back();
    // The first back closed the section, and this one leaves the screen.
    engine::Driver::back();
    engine::Driver::frames(1);
    EXPECT_EQ(runningScreen(), "MainMenuScene");
    showScene(HelpScene::scene());
    tapButton(button(numbers.button));
    EXPECT_TRUE(onScreen(shownText(numbers, 1)));
}

TEST_F(HelpSceneTest, EveryPageFitsItsBox) {
    showScene(HelpScene::scene());
    for (const SectionCase& s : kSections) {
        tapButton(button(s.button));
        for (int page = 1; page <= s.pages; ++page) {
            engine::Label* text = shownText(s, page);
            ASSERT_NE(text, nullptr) << s.texts << " " << page;
            EXPECT_TRUE(text->fitsBox()) << s.texts << " " << page;
            // Every page of every section uses the same box at the same place, so a longer text
            // has to fit it and cannot move or enlarge it.
            EXPECT_EQ(text->getDimensions(), engine::Size(660, 480));
            EXPECT_EQ(text->getPosition(), engine::Vec2(500, 280));
            if (page == 1) screenshot(std::string("help_") + s.title + ".png");
            if (page < s.pages) tapButton(button(kRight));
        }
        // Back to the main page, where the next section's button can be tapped.
        engine::Driver::back();
    }
    EXPECT_EQ(help()->getOpenSection(), HelpScene::kMainPage);
}

TEST_F(HelpSceneTest, TheTutorialsOpenedHereComeBackToTheirSection) {
    struct Case {
        const char* section;  // button of the section, or nullptr for the duo tutorial opened directly
        int playMode;
        int pages;
        // Store key that must be true once the tutorial has been gone through.
        const char* flag;
        int openAfter;
        const char* title;
    };
    const Case cases[] = {
        {"GFX/AIDE/bt_aide_ch", 8, 3, "firstPlayChiffreSeen_p1", HelpScene::kNumbers, "HelpChiffresTitle"},
        {"GFX/AIDE/bt_aide_lt", 9, 4, "firstPlayLetterSeen_p1", HelpScene::kLetters, "HelpLettresTitle"},
        {nullptr, 11, 5, "firstPlayDuoSeen_p1", HelpScene::kDuo, "HelpDuoTitle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playMode);
        // Cleared first, so that finding it true afterwards proves that this tutorial set it.
        store()->setBoolForKey(c.flag, false);
        // The previous case ended in mode 12, so each one starts again from the same mode.
        context()->setPlayMode(2);
        if (c.section) {
            showScene(HelpScene::scene());
            tapButton(button(c.section));
            tapButton(shownButton("GFX/AIDE/bt_aide_bf"));
            EXPECT_EQ(context()->getPlayMode(), c.playMode);
        } else {
            // The duo section has no tutorial button, so the mode that button would have set is
            // given by hand.
            context()->setPlayMode(c.playMode);
            showScene(FirstPlayScene::scene());
        }
        ASSERT_EQ(runningScreen(), "FirstPlayScene");
        // Each tap turns one page and the tap on the last page closes the tutorial, so a tutorial
        // of 3 pages takes exactly 3 taps.
        for (int page = 1; page <= c.pages; ++page) engine::Driver::tap(480, 320);
        engine::Driver::frames(1);
        ASSERT_EQ(runningScreen(), "HelpScene");
        EXPECT_TRUE(store()->getBoolForKey(c.flag));
        EXPECT_EQ(help()->getOpenSection(), c.openAfter);
        EXPECT_TRUE(onScreen(findText(c.title)));
        // The mode on return is 12 whichever tutorial was open; the section to reopen differs all
        // the same.
        EXPECT_EQ(context()->getPlayMode(), 12);
        // Back on the main page, then rebuilt: help opens on its main page again.
        engine::Driver::back();
        EXPECT_EQ(help()->getOpenSection(), HelpScene::kMainPage);
        showScene(HelpScene::scene());
        EXPECT_EQ(help()->getOpenSection(), HelpScene::kMainPage);
    }
    // The solo and duo sections have no tutorial button.
    showScene(HelpScene::scene());
    for (const char* section :
         {"GFX/AIDE/bt_aide_defi", "GFX/AIDE/bt_aide_duo", "GFX/AIDE/bt_aide_credits"}) {
        tapButton(button(section));
        EXPECT_EQ(shownButton("GFX/AIDE/bt_aide_bf"), nullptr) << section;
        engine::Driver::back();
    }
}

TEST_F(HelpSceneTest, TheSoundSwitchMutesTheGameAndIsKeptInTheStore) {
    engine::Audio* audio = engine::Audio::getInstance();
    showScene(HelpScene::scene());
    tapButton(button("GFX/COMMON/bt_sound_on"));
    EXPECT_TRUE(shownAndEnabled(button("GFX/COMMON/bt_sound_off")));
    EXPECT_FALSE(onScreen(button("GFX/COMMON/bt_sound_on")));
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0);
    // Written to disk at once: the next start reads it.
    {
        // A second store opened on the same folder reads the file, not the running game's memory.
        // The default is true, so only a false that was really written can pass.
        engine::UserDefault onDisk((dir_ / "data").string());
        EXPECT_FALSE(onDisk.getBoolForKey("SoundOn", true));
    }
    screenshot("help_sound_off.png");

    // The screen opened again shows the switch off, and switches it back on.
    showScene(HelpScene::scene());
    EXPECT_TRUE(shownAndEnabled(button("GFX/COMMON/bt_sound_off")));
    tapButton(button("GFX/COMMON/bt_sound_off"));
    EXPECT_TRUE(shownAndEnabled(button("GFX/COMMON/bt_sound_on")));
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 1);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 1);
    engine::UserDefault onDisk((dir_ / "data").string());
    EXPECT_TRUE(onDisk.getBoolForKey("SoundOn"));
}

TEST_F(HelpSceneTest, TheBackKeyLeavesASectionThenTheScreen) {
    showScene(HelpScene::scene());
    tapButton(button("GFX/AIDE/bt_aide_defi"));
    // Goes to page 2 first, to show that the back key closes the section at once instead of
    // turning back a page.
    tapButton(button(kRight));
    engine::Driver::back();
    engine::Driver::frames(1);
    EXPECT_EQ(runningScreen(), "HelpScene");
    EXPECT_EQ(help()->getOpenSection(), HelpScene::kMainPage);
    EXPECT_FALSE(onScreen(button(kLeft)));
    EXPECT_FALSE(onScreen(button(kRight)));
    EXPECT_TRUE(shownAndEnabled(button("GFX/AIDE/bt_aide_ch")));
    // With no section open, the same key now leaves the help screen for the menu.
    engine::Driver::back();
    engine::Driver::frames(1);
    EXPECT_EQ(runningScreen(), "MainMenuScene");
}
