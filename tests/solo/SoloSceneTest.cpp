// The level select: locked, playable, in progress and won levels; browsing
// with the arrows and by swiping; starting, resuming and deleting a match.
#include "SoloFixture.h"
#include "engine/Touch.h"
#include "match/CampaignRules.h"
#include "solo/SoloScene.h"

using solotest::SoloTest;

namespace {

// Opens the level select at a chosen level, acts through its buttons, swipes or the back key, and
// compares the panel shown with the stored match. Levels run from 0 to 12 and unlockedLevel_p1 is
// the highest playable one. A test writes its progress to the store first, because open() builds
// the scene from it. The match itself lives in the currentSolo keys, which inProgress() fills and
// which play, restart and the confirmation change. After browsing, a test waits for the slide to
// end before it looks at the panel's status.
class SoloSceneTest : public SoloTest {
  protected:
    // The level goes into the context before the scene is built, since that is where the screen
    // starts. The returned pointer is for this scene; after another open() the new one must be
    // used.
    SoloScene* open(int level) {
        context()->setGameLevel(level);
        showScene(SoloScene::scene());
        return shown<SoloScene>();
    }
    // The wait outlasts the slide. While a panel is moving, arrows and swipes do nothing and the
    // play button is not there yet.
    void right() {
        tapButton(shownButton("GFX/SOLO/bt_selecteur_right"));
        fastWait(1.1f);
    }
    void left() {
        tapButton(shownButton("GFX/SOLO/bt_selecteur_left"));
        fastWait(1.1f);
    }
    // Puts a match under way straight into the store, without playing it. Game 3 and score 17 are
    // marks: they must survive a resume and be gone after a restart. The set counts from 0, so 1
    // is shown as round 2. Clearing the new-game flag is what makes the match count as started.
    void inProgress(int level, int adversary, int set, int challenge = 0, int position = 0) {
        store()->setIntegerForKey("currentSoloLevel_p1", level);
        store()->setIntegerForKey("currentAdversaire_p1", adversary);
        store()->setIntegerForKey("currentSoloRound_p1", set);
        store()->setIntegerForKey("currentSoloChallenge_p1", challenge);
        store()->setIntegerForKey("currentSoloChallengePos_p1", position);
        store()->setIntegerForKey("currentSoloGame_p1", 3);
        store()->setIntegerForKey("currentSoloMyScore_p1", 17);
        store()->setBoolForKey("currentSoloNewGame_p1", false);
    }
    int key(const std::string& k) { return store()->getIntegerForKey(k); }
    std::string adversary(int n) { return gLocalizedString(campaign::adversaryNameKey(n)); }
};

}  // namespace

TEST_F(SoloSceneTest, NewProfileCanPlayOnlyTheFirstLevel) {
    open(0);
    // Level 0 is the match against adversary 1: levels count from 0, adversaries from 1.
    EXPECT_TRUE(shows(text("SoloLevelTitleMatch", {adversary(1)})));
    EXPECT_TRUE(shows(gLocalizedString("AdversaireBio01")));
    EXPECT_TRUE(shows(gLocalizedString("SoloSceneLVLNotWin")));
    EXPECT_NE(shownButton("GFX/COMMON/bt_play"), nullptr);
    EXPECT_EQ(shownButton("GFX/COMMON/bt_restart"), nullptr);
    EXPECT_EQ(shownButton("GFX/SOLO/bt_selecteur_left"), nullptr);
    EXPECT_FALSE(showsSprite("GFX/SOLO/ct_medal.png"));
    EXPECT_FALSE(showsSprite("GFX/SOLO/ct_check.png"));
    EXPECT_FALSE(showsSprite("GFX/SOLO/ct_lock2.png"));
    screenshot("solo_level0_new_profile.png");

    right();
    // A locked level can be looked at, only not played. Browsing also moves the level held in the
    // context.
    EXPECT_EQ(shown<SoloScene>()->getLevel(), 1);
    EXPECT_EQ(context()->getGameLevel(), 1);
    EXPECT_TRUE(shows(text("SoloLevelTitleMatch", {adversary(2)})));
    EXPECT_TRUE(showsSprite("GFX/SOLO/ct_lock2.png"));
    EXPECT_TRUE(shows(gLocalizedString("SoloSceneLVLLocked")));
    EXPECT_EQ(shownButton("GFX/COMMON/bt_play"), nullptr);
    EXPECT_NE(shownButton("GFX/SOLO/bt_selecteur_left"), nullptr);
    screenshot("solo_level1_locked.png");
}

TEST_F(SoloSceneTest, UnlockedLevelFiveOpensTheFirstChallenge) {
    store()->setIntegerForKey("unlockedLevel_p1", 5);
    for (int level = 0; level <= 6; ++level) {
        SCOPED_TRACE(level);
        SoloScene* solo = open(level);
        // The unlocked level itself is included: with 5 stored, levels 0 to 5 can be played and 6
        // is the first with a lock.
        const bool playable = level <= 5;
        EXPECT_EQ(shownButton("GFX/COMMON/bt_play") != nullptr, playable);
        EXPECT_EQ(showsSprite("GFX/SOLO/ct_lock2.png"), !playable);
        // Level 4 is the only challenge in this range; an ordinary match reports 0.
        EXPECT_EQ(solo->getChallenge(), level == 4 ? 1 : 0);
    }
    // The challenge panel: its title and its four adversaries, no status label.
    open(4);
    EXPECT_TRUE(shows(gLocalizedString("SoloLevelTitleChallenge1")));
    for (int n = 1; n <= 4; ++n) {
        EXPECT_TRUE(shows(adversary(n))) << n;
        EXPECT_TRUE(showsSprite(campaign::adversaryPicture(n))) << n;
    }
    EXPECT_FALSE(shows(gLocalizedString("SoloSceneLVLNotWin")));
    screenshot("solo_challenge1.png");
}

TEST_F(SoloSceneTest, WonLevelsShowTheirMedalAndChallengesTheirCup) {
    store()->setIntegerForKey("unlockedLevel_p1", 12);
    // For a single match 2 means the medal and 1 the check. Challenges keep a cup under their own
    // key instead, where 3 is the gold one.
    store()->setIntegerForKey("medal_LVL0_p1", 2);
    store()->setIntegerForKey("medal_LVL1_p1", 1);
    store()->setIntegerForKey("cup_ch2_p1", 3);
    open(0);
    EXPECT_TRUE(shows(gLocalizedString("SoloSceneLVLWin2")));
    EXPECT_TRUE(showsSprite("GFX/SOLO/ct_medal.png"));
    EXPECT_FALSE(showsSprite("GFX/SOLO/ct_check.png"));
    screenshot("solo_level0_medal.png");
    open(1);
    EXPECT_TRUE(shows(gLocalizedString("SoloSceneLVLWin3")));
    EXPECT_TRUE(showsSprite("GFX/SOLO/ct_check.png"));
    EXPECT_FALSE(showsSprite("GFX/SOLO/ct_medal.png"));
    open(8);
    EXPECT_NE(shownButton("GFX/COMMON/bt_play"), nullptr);
    EXPECT_TRUE(showsSprite("GFX/RECOMPENSES/ct_cup_gold.png"));
    EXPECT_FALSE(showsSprite("GFX/RECOMPENSES/ct_cup_silver.png"));
    // A challenge shows its cup alone, so none of the status texts of a single match may appear.
    for (const char* status : {"SoloSceneLVLWin2", "SoloSceneLVLWin3", "SoloSceneLVLNotWin"})
        EXPECT_FALSE(shows(gLocalizedString(status))) << status;
    open(12);
    EXPECT_EQ(shownButton("GFX/SOLO/bt_selecteur_right"), nullptr);
    EXPECT_NE(shownButton("GFX/SOLO/bt_selecteur_left"), nullptr);
    // The gold cup belongs to challenge 2. Here no cup is stored, so none may show, although the
    // level is unlocked.
    for (const char* cup : {"GFX/RECOMPENSES/ct_cup_bronze.png", "GFX/RECOMPENSES/ct_cup_silver.png",
                            "GFX/RECOMPENSES/ct_cup_gold.png", "GFX/RECOMPENSES/ct_cup_cristal.png"})
        EXPECT_FALSE(showsSprite(cup)) << cup;
}

TEST_F(SoloSceneTest, ANewMatchIsSetUpOnceAndResumedAsItStands) {
    open(0);
    tapButton(shownButton("GFX/COMMON/bt_play"));
    EXPECT_EQ(runningScreen(), "GameHandlerScene");
    EXPECT_EQ(context()->getGameMode(), 3);
    EXPECT_EQ(context()->getLastScene(), 4);
    // Play writes the level and its adversary, then clears the new-game flag, so the next visit
    // resumes instead of setting up again.
    EXPECT_EQ(key("currentSoloLevel_p1"), 0);
    EXPECT_EQ(key("currentAdversaire_p1"), 1);
    EXPECT_FALSE(store()->getBoolForKey("currentSoloNewGame_p1"));
    // A full solo letter bag.
    const int vowels = key("voyTotalCountMode1_p1"), consonants = key("consTotalCountMode1_p1");
    EXPECT_GT(vowels, 0);
    EXPECT_GT(consonants, 0);

    // Back on the level select, the level is in progress; play resumes it untouched.
    inProgress(0, 1, 1);
    open(0);
    EXPECT_NE(shownButton("GFX/COMMON/bt_restart"), nullptr);
    EXPECT_TRUE(shows(gLocalizedString("SoloSceneLVLStarted")));
    // The stored set is 1 and the text says 2.
    EXPECT_TRUE(shows(text("SoloSceneLVLRound", {2})));
    EXPECT_FALSE(shows(gLocalizedString("SoloSceneLVLNotWin")));
    screenshot("solo_level0_in_progress.png");
    // A mark in the letter bag: filling it again would replace the 3, so finding it unchanged
    // proves that play only resumed.
    store()->setIntegerForKey("voyTotalCountMode1_p1", 3);
    tapButton(shownButton("GFX/COMMON/bt_play"));
    EXPECT_EQ(runningScreen(), "GameHandlerScene");
    EXPECT_EQ(key("currentSoloRound_p1"), 1);
    EXPECT_EQ(key("currentSoloGame_p1"), 3);
    EXPECT_EQ(key("currentSoloMyScore_p1"), 17);
    EXPECT_EQ(key("voyTotalCountMode1_p1"), 3);  // the bag is not refilled
}

TEST_F(SoloSceneTest, StartingAnotherLevelAsksBeforeDeletingTheMatchInProgress) {
    store()->setIntegerForKey("unlockedLevel_p1", 5);
    // The match under way is at level 2 against adversary 3, while the screen opens at level 3.
    // Play can therefore not resume it and has to ask.
    inProgress(2, 3, 1);
    SoloScene* solo = open(3);
    tapButton(shownButton("GFX/COMMON/bt_play"));
    ASSERT_TRUE(solo->isConfirmShown());
    EXPECT_TRUE(shows(gLocalizedString("SoloLooseProgressTitle")));
    // The question names adversary 3, whose match would be lost, not adversary 4, who would be
    // played next.
    EXPECT_TRUE(shows(text("SoloLooseProgressText", {adversary(3)})));
    screenshot("solo_confirm_delete.png");
    // Under the question the levels stay put: yes starts the level it was asked for.
    engine::Driver::drag(700, 300, 300, 300);
    // Long enough for a slide to finish, had the drag started one.
    fastWait(1.1f);
    EXPECT_EQ(solo->getLevel(), 3);

    // No: everything stays.
    tapButton(shownButton("GFX/COMMON/bt_non"));
    EXPECT_FALSE(solo->isConfirmShown());
    EXPECT_EQ(runningScreen(), "SoloScene");
    EXPECT_EQ(key("currentSoloLevel_p1"), 2);
    EXPECT_EQ(key("currentSoloRound_p1"), 1);

    // Yes: the level-2 match goes, level 3 starts.
    tapButton(shownButton("GFX/COMMON/bt_play"));
    tapButton(shownButton("GFX/COMMON/bt_oui"));
    EXPECT_EQ(runningScreen(), "GameHandlerScene");
    EXPECT_EQ(key("currentSoloLevel_p1"), 3);
    EXPECT_EQ(key("currentAdversaire_p1"), 4);
    // Set and score are back at 0 instead of the 1 and 17 of the deleted match.
    EXPECT_EQ(key("currentSoloRound_p1"), 0);
    EXPECT_EQ(key("currentSoloMyScore_p1"), 0);
}

TEST_F(SoloSceneTest, RestartingTheLevelInProgressStartsItAgain) {
    store()->setIntegerForKey("unlockedLevel_p1", 9);
    struct Case {
        int level, adversary, challenge, position, firstAdversary, mode;
    };
    // The second case is challenge 2 at its third adversary. Position 2 is adversary 6, so
    // position 0 is 6 - 2 = 4, where a restart has to begin again. Mode 3 is a single match, mode
    // 4 a challenge.
    for (const Case& c : {Case{2, 3, 0, 0, 3, 3}, Case{8, 6, 2, 2, 4, 4}}) {
        SCOPED_TRACE(c.level);
        inProgress(c.level, c.adversary, 1, c.challenge, c.position);
        // Stored in both cases, so restarting the single match at level 2 must clear a challenge
        // medal as well.
        store()->setIntegerForKey("medal_ch2_LVL0_p1", 2);
        store()->setIntegerForKey("voyTotalCountMode1_p1", 3);
        open(c.level);
        tapButton(shownButton("GFX/COMMON/bt_restart"));
        EXPECT_TRUE(shown<SoloScene>()->isConfirmShown());
        tapButton(shownButton("GFX/COMMON/bt_oui"));
        EXPECT_EQ(runningScreen(), "GameHandlerScene");
        EXPECT_EQ(context()->getGameMode(), c.mode);
        EXPECT_EQ(key("currentSoloLevel_p1"), c.level);
        EXPECT_EQ(key("currentAdversaire_p1"), c.firstAdversary);
        EXPECT_EQ(key("currentSoloChallenge_p1"), c.challenge);
        EXPECT_EQ(key("currentSoloChallengePos_p1"), 0);
        EXPECT_EQ(key("currentSoloRound_p1"), 0);
        EXPECT_EQ(key("medal_ch2_LVL0_p1"), 0);
        // Anything above the 3 stored before shows that the bag was filled again, the opposite of
        // a resume.
        EXPECT_GT(key("voyTotalCountMode1_p1"), 3);
    }
}

TEST_F(SoloSceneTest, SwipesOfMoreThanTwentyPointsBrowse) {
    store()->setIntegerForKey("unlockedLevel_p1", 12);
    SoloScene* solo = open(5);
    // Distances in the engine's design points, as the touches arrive.
    auto swipe = [solo](float fromX, float toX) {
        // Calls the scene's touch methods directly, so the distance is exactly toX - fromX. A drag
        // through the Driver takes the longer way by the dispatcher and is tested further down.
        engine::Touch touch;
        touch.setTouchInfo(0, {fromX, 300});
        solo->touchBegan(&touch);
        touch.setTouchInfo(0, {toX, 300});
        solo->touchEnded(&touch);
    };
    swipe(500, 480);  // exactly 20: nothing
    // The other direction, at once and without a wait. If the first swipe had counted, this one
    // would fall into its slide and the level would be 6; if only this one counted, it would be 4.
    swipe(480, 500);
    fastWait(1.1f);
    EXPECT_EQ(solo->getLevel(), 5);
    swipe(500, 479);  // 21 to the left: the next level
    // The level changes as soon as the swipe ends, before the panel has arrived. That is why no
    // wait is needed here.
    EXPECT_EQ(solo->getLevel(), 6);
    swipe(500, 400);  // during the slide: nothing
    EXPECT_EQ(solo->getLevel(), 6);
    fastWait(1.1f);
    swipe(400, 421);  // 21 to the right: back
    EXPECT_EQ(solo->getLevel(), 5);
    fastWait(1.1f);
    EXPECT_EQ(context()->getGameLevel(), 5);
    EXPECT_TRUE(shows(text("SoloLevelTitleMatch", {adversary(5)})));
    EXPECT_NE(shownButton("GFX/COMMON/bt_play"), nullptr);

    // A player's swipe across the panel reaches the screen through the touch dispatcher.
    engine::Driver::drag(700, 300, 300, 300);
    EXPECT_EQ(solo->getLevel(), 6);
    fastWait(1.1f);
    engine::Driver::drag(300, 300, 700, 300);
    EXPECT_EQ(solo->getLevel(), 5);
    fastWait(1.1f);

    // An arrow during a slide does nothing either; the status comes when the panel has arrived.
    tapButton(shownButton("GFX/SOLO/bt_selecteur_right"));
    // Tapped while the first slide is running. If it counted, the level would be 7 and not 6.
    tapButton(shownButton("GFX/SOLO/bt_selecteur_right"));
    EXPECT_EQ(solo->getLevel(), 6);
    // Level 6 is unlocked, so the button is missing only because the panel is still moving.
    EXPECT_EQ(shownButton("GFX/COMMON/bt_play"), nullptr);
    fastWait(1.1f);
    EXPECT_NE(shownButton("GFX/COMMON/bt_play"), nullptr);
    EXPECT_TRUE(onScreen(solo->getCurrentPanel()));
}

TEST_F(SoloSceneTest, ArrowsStopAtBothEnds) {
    store()->setIntegerForKey("unlockedLevel_p1", 12);
    SoloScene* solo = open(11);
    right();
    EXPECT_EQ(solo->getLevel(), 12);
    EXPECT_EQ(shownButton("GFX/SOLO/bt_selecteur_right"), nullptr);
    // 200 points to the left are far more than a swipe needs, so only the end of the list can hold
    // the level at 12.
    engine::Driver::drag(600, 300, 400, 300);
    fastWait(1.1f);
    EXPECT_EQ(solo->getLevel(), 12);
    left();
    EXPECT_EQ(solo->getLevel(), 11);
    EXPECT_NE(shownButton("GFX/SOLO/bt_selecteur_right"), nullptr);

    // A new scene is shown, so the pointer is taken again before the other end is tried.
    solo = open(1);
    left();
    EXPECT_EQ(solo->getLevel(), 0);
    EXPECT_EQ(shownButton("GFX/SOLO/bt_selecteur_left"), nullptr);
    engine::Driver::drag(400, 300, 600, 300);
    fastWait(1.1f);
    EXPECT_EQ(solo->getLevel(), 0);
}

TEST_F(SoloSceneTest, WaysOut) {
    open(0);
    tapButton(shownButton("GFX/COMMON/bt_synthese"));
    EXPECT_EQ(runningScreen(), "ProgressScene");
    // The level select leaves 4 as the last scene, the value that leads the progress map back
    // here.
    EXPECT_EQ(context()->getLastScene(), 4);

    open(0);
    tapButton(shownButton("GFX/COMMON/bt_menu"));
    EXPECT_EQ(runningScreen(), "MainMenuScene");

    open(0);
    tapButton(shownButton("GFX/COMMON/bt_retour"));
    // Looks for the name inside the text that runningScreen() returns instead of comparing the
    // whole. The back key below must lead to the same screen as this button.
    EXPECT_NE(runningScreen().find("DuoSelectScene"), std::string::npos) << runningScreen();

    open(0);
    engine::Driver::back();
    // One frame passes before the running screen is read, so that the change asked for by the key
    // can take effect.
    engine::Driver::frames(1);
    EXPECT_NE(runningScreen().find("DuoSelectScene"), std::string::npos) << runningScreen();
}

TEST_F(SoloSceneTest, EveryBiographyFitsItsBox) {
    store()->setIntegerForKey("unlockedLevel_p1", 12);
    for (int level = 0; level <= 12; ++level) {
        // A challenge has several adversaries and no single biography, so its levels are skipped.
        if (campaign::challengeOf(level) != 0) continue;
        open(level);
        // Taken from the campaign rules and not from level + 1, which holds only up to level 3:
        // level 5 is adversary 5, because the challenge at level 4 takes up a number.
        const int n = campaign::adversaryOf(level);
        auto* bio = dynamic_cast<engine::Label*>(findLabel(gLocalizedString(campaign::adversaryBioKey(n))));
        // The cast also gives null when no label was found. The number in the message is the
        // adversary, not the level.
        ASSERT_NE(bio, nullptr) << n;
        EXPECT_TRUE(bio->fitsBox()) << n;
        EXPECT_TRUE(onScreen(bio)) << n;
    }
}
