// A numbers round from the draw to the feedback: the reveal, the thinking
// time, validation, the quit screens and the back key, in training, solo and
// local duo.
#include <algorithm>

#include "FlushLog.h"
#include "RoundFixture.h"
#include "engine/Animation.h"
#include "engine/Audio.h"
#include "engine/SpriteFrame.h"
#include "numbers/NumbersOpponent.h"

namespace {

using roundtest::RoundTest;
using roundtest::Tiles;

// Plays whole rounds in simulated time, from the reveal to the feedback screen or the menu. A test
// opens a round with a fixed draw, sometimes with scripted random values, moves the clock on, taps
// at screen positions, then reads the scene, the shared context, the stored keys, the sounds and
// the calls made to the host. round() gives the running scene and turns null once it is left, so
// loops test it and a kept pointer is good only until then. The board takes taps only after
// untilInterface().
const Tiles kHundredSeven = {100, 7, 3, 2, 8, 10};  // 100 x 7 reaches 700 in one line

// Adds ways to read pictures by name and place, and a wait that follows the round's own timer
// instead of the clock.
class ChiffresFlowTest : public RoundTest {
  protected:
    // The digit picture shown at a place of the target.
    std::string digitAt(float x) {
        // Matches a sprite centred within 2 units of x and of the target's row whose picture name
        // begins with "ct_chiffres_". The last match wins, and the result is empty if there is
        // none. The hundreds, tens and units stand at x 74, 138 and 202.
        std::string name;
        for (engine::Node* n : engine::Driver::findAll(
                 [](engine::Node* n) { return dynamic_cast<engine::Sprite*>(n) != nullptr; })) {
            engine::Vec2 c = engine::Driver::centerOf(n);
            auto* s = static_cast<engine::Sprite*>(n);
            if (std::abs(c.x - x) < 2 && std::abs(c.y - 604) < 2 &&
                s->getPictureName().rfind("ct_chiffres_", 0) == 0)
                name = s->getPictureName();
        }
        return name;
    }
    bool operatorsShown() {
        // The plus button stands for all four operators. A missing button and one that is off the
        // screen both give false.
        engine::Node* plus = nullptr;
        for (engine::Node* n : engine::Driver::findAll([](engine::Node* n) {
                 auto* s = dynamic_cast<engine::Sprite*>(n);
                 return s && s->getPictureName() == "bt_chiffres_plus_up.png";
             }))
            plus = n;
        return plus && onScreen(plus);
    }
    // Runs the thinking time on until the timer has counted past `seconds`.
    void thinkUntil(float seconds) {
        while (round() && round()->getElapsed() < seconds - 0.6f) fastWait(0.5f, 0.125f);
        while (round() && round()->getElapsed() <= seconds) fastWait(0.05f, 0.05f);
    }
};

TEST_F(ChiffresFlowTest, TilesPopUpOneByOneThenTheTargetRolls) {
    // The scripted 1 settles the random choice of music, expected below as boucle_2.
    ASSERT_NE(openTraining(45, kHundredSeven, 700, {1}), nullptr);
    ChiffresScene* r = round();
    // Checks at 0.45 s and 0.55 s bracket the first tile's appearance; the second must not be
    // there yet.
    engine::Driver::wait(0.45f);
    EXPECT_FALSE(onScreen(r->getTile(0)->getLabel()));
    EXPECT_EQ(playedCount(takeSounds(), "Sounds/apparition.m4v"), 0);
    engine::Driver::wait(0.1f);
    EXPECT_TRUE(onScreen(r->getTile(0)->getLabel()));
    EXPECT_FALSE(onScreen(r->getTile(1)->getLabel()));
    // takeSounds empties the list at each call, so the six sounds counted below all came after the
    // 0.45 s check.
    engine::Driver::wait(2.0f);  // 2.55 s
    for (int k = 0; k < 6; ++k) EXPECT_TRUE(onScreen(r->getTile(k)->getLabel())) << k;
    EXPECT_EQ(playedCount(takeSounds(), "Sounds/apparition.m4v"), 6);
    EXPECT_EQ(digitAt(74), "ct_chiffres_0.png");

    // The three digits roll one after the other, each with its sound.
    const float rollStarts[] = {2.95f, 3.7f, 4.45f};
    float now = 2.55f;
    // Waits only for the difference between two starts, 0.4 s and then 0.75 s twice. As the sounds
    // are emptied each time, a count of 1 shows that exactly one roll began in that stretch.
    for (int digit = 0; digit < 3; ++digit) {
        engine::Driver::wait(rollStarts[digit] - now);
        now = rollStarts[digit];
        EXPECT_EQ(playedCount(takeSounds(), "Sounds/rolling.m4v"), 1) << "digit " << digit;
    }
    // At 4.45 s the units are only starting to roll, yet the hundreds already show their final
    // digit.
    EXPECT_EQ(digitAt(74), "ct_chiffres_7.png");  // the hundreds have settled
    engine::Driver::wait(5.2f - now);
    EXPECT_EQ(digitAt(74), "ct_chiffres_7.png");
    EXPECT_EQ(digitAt(138), "ct_chiffres_0.png");
    EXPECT_EQ(digitAt(202), "ct_chiffres_0.png");
    EXPECT_EQ(r->getTarget(), 700);

    // Then the thinking time with its gauge and music, and the board.
    engine::Driver::wait(0.4f);  // 5.6 s
    // Still hidden at 5.6 s and shown at 5.7 s, which pins the start of the thinking time to a
    // tenth of a second.
    EXPECT_FALSE(r->isInterfaceShown());
    EXPECT_FALSE(onScreen(r->getGauge()));
    engine::Driver::wait(0.1f);
    EXPECT_TRUE(r->isInterfaceShown());
    EXPECT_TRUE(operatorsShown());
    EXPECT_TRUE(onScreen(r->getGauge()));
    EXPECT_EQ(engine::Audio::getInstance()->getBackgroundMusic(), "Sounds/boucle_2.m4v");
    EXPECT_EQ(context()->getLastScene(), kSceneChiffres);
    screenshot("round_interface.png");
}

TEST_F(ChiffresFlowTest, FortyFiveSecondRoundChangesColourThenValidatesItself) {
    ASSERT_NE(openTraining(45, kHundredSeven, 700, {0}), nullptr);
    untilInterface();
    play("t0 x t1");
    ChiffresScene* r = round();
    // thinkUntil takes half-second steps up to 0.6 s before the mark, then steps of 0.05 s until
    // the timer has passed it. Here it stops at about 22.45 s at the latest, still short of the
    // colour change at 22.5 s, half of the round.
    thinkUntil(22.4f);
    EXPECT_EQ(r->getTimerPhase(), 1);
    EXPECT_EQ(r->getGauge()->getColor(), (engine::Color3B{142, 188, 62}));
    // The gauge grows with time and reaches a scale of 368 at 45 s; at 22.4 s it is at about 183.
    EXPECT_NEAR(r->getGauge()->getScaleX(), r->getElapsed() * 368 / 45, 1.0);
    // The seconds left beside the gauge, in its colour.
    EXPECT_TRUE(onScreen(r->getSecondsLabel()));
    EXPECT_EQ(r->getSecondsLabel()->getString(),
              std::to_string(layout::secondsLeft(45, r->getElapsed())) + "\u00A0s");
    EXPECT_EQ(r->getSecondsLabel()->getColor(), r->getGauge()->getColor());
    screenshot("round_gauge_green.png");
    thinkUntil(22.5f);
    EXPECT_EQ(r->getTimerPhase(), 2);
    EXPECT_EQ(r->getGauge()->getColor(), (engine::Color3B{255, 227, 0}));
    thinkUntil(39.9f);
    EXPECT_EQ(r->getTimerPhase(), 2);
    takeSounds();
    thinkUntil(40.0f);
    // The last phase begins 5 s before the end, at 40 s of 45.
    EXPECT_EQ(r->getTimerPhase(), 3);
    EXPECT_EQ(r->getGauge()->getColor(), (engine::Color3B{236, 112, 46}));
    // A little under 5 s is left here and the label still says 5, so the seconds are rounded up.
    EXPECT_EQ(r->getSecondsLabel()->getString(), "5\u00A0s");
    EXPECT_EQ(r->getSecondsLabel()->getColor(), r->getGauge()->getColor());
    EXPECT_EQ(engine::Audio::getInstance()->getBackgroundMusic(), "Sounds/mus_fin.m4v");
    screenshot("round_gauge_orange.png");

    // At 45 s the answer is validated: the wait screen, then the feedback.
    while (round() && !shown(r->getWaitLayer())) fastWait(0.05f, 0.05f);
    // r can still be read because the loop above stops at the wait screen, before the feedback
    // replaces the scene. The margin up to 45.3 s allows for the step in which the timer is
    // noticed.
    EXPECT_GT(r->getElapsed(), 45.0f);
    EXPECT_LT(r->getElapsed(), 45.3f);
    EXPECT_FALSE(shown(r->getPlayLayer()));
    EXPECT_EQ(engine::Audio::getInstance()->getBackgroundMusic(), "Sounds/wait.m4v");
    // If the scene has not changed yet, the right-hand side runs another 0.2 s and asks once more.
    EXPECT_TRUE(leftFor("FeedBackScene") || (fastWait(0.2f), leftFor("FeedBackScene")));
    EXPECT_NEAR(context()->getGamePassedTime(), 45.0f, 0.3f);
    EXPECT_EQ(context()->getTimerColor(), 3);
    EXPECT_EQ(context()->getPlayP1CHValue(), 700);
    EXPECT_EQ(context()->getPlayBestCHValue(), 700);
    // The stored text uses * and ends each line with a newline, unlike the × shown on the board.
    EXPECT_EQ(context()->getPlayBestCHCalc(), "100 * 7 = 700\n");
    EXPECT_EQ(context()->getPlayWantedCHValue(), 700);
    EXPECT_EQ(key("chiffre_quick_play_count"), 1);
    EXPECT_EQ(key("chiffre_quick_lceb_count"), 1);
    EXPECT_EQ(key("currentSoloGame"), 0) << "a training round is not a match game";
}

TEST_F(ChiffresFlowTest, AScreenReaderHearsTheDrawTheLastTenSecondsAndTheResult) {
    engine::Director* director = engine::Director::getInstance();
    // The list of announcements keeps growing, so each check looks only past a size noted earlier.
    const size_t before = director->announcements().size();
    ASSERT_NE(openTraining(45, kHundredSeven, 700, {0}), nullptr);
    untilInterface();
    play("t0 x t1");
    const auto saidSince = [&](size_t from) {
        const auto& all = director->announcements();
        // The min keeps the start within the list even if it has become shorter than the noted
        // size; the result is then empty.
        return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())),
                                        all.end());
    };
    std::vector<std::string> said = saidSince(before);
    ASSERT_FALSE(said.empty());
    EXPECT_NE(std::find(said.begin(), said.end(),
                        "Plaques\u00a0: 100, 7, 3, 2, 8, 10. Nombre à trouver\u00a0: 700."),
              said.end());
    const size_t atDraw = director->announcements().size();
    thinkUntil(34.0f);
    // front() on an empty list would be invalid, but the message is evaluated only when the check
    // fails, and then the list has an entry.
    EXPECT_TRUE(saidSince(atDraw).empty()) << saidSince(atDraw).front();
    thinkUntil(35.5f);
    // The warning is due at 35 s, ten before the end. Nothing was said by 34 s, and by 35.5 s it
    // must have been said exactly once.
    EXPECT_EQ(saidSince(atDraw), std::vector<std::string>{"Plus que 10\u00a0secondes."});
    // The feedback screen's texts, a second after it opens: the result among them.
    const size_t atTen = director->announcements().size();
    while (round()) fastWait(0.1f, 0.05f);
    fastWait(1.2f, 0.05f);
    said = saidSince(atTen);
    // All the texts of the feedback screen come as a single announcement.
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("700"), std::string::npos) << said[0];
}

TEST_F(ChiffresFlowTest, UntimedRoundHasNoGaugeNoMusicAndNoEnd) {
    ASSERT_NE(openTraining(-1, kHundredSeven, 700), nullptr);
    untilInterface();
    ChiffresScene* r = round();
    EXPECT_TRUE(r->isInterfaceShown());
    EXPECT_FALSE(onScreen(r->getGauge()));
    EXPECT_FALSE(engine::Audio::getInstance()->isBackgroundMusicPlaying());
    // Two minutes, longer than the 45 s and 90 s rounds, must pass without the scene being
    // replaced or validated.
    fastWait(120, 0.5f);
    ASSERT_EQ(round(), r);
    EXPECT_FALSE(shown(r->getWaitLayer()));
    EXPECT_EQ(r->getTimerPhase(), 1);
    for (const std::string& s : takeSounds()) EXPECT_EQ(s.find("boucle"), std::string::npos) << s;
}

TEST_F(ChiffresFlowTest, ValidatingTwiceRunsTheValidationOnce) {
    ASSERT_NE(openTraining(45, kHundredSeven, 700), nullptr);
    untilInterface();
    play("t0 x t1");
    takeSounds();
    ChiffresScene* r = round();
    tapValidate();
    // Calls the handler itself instead of tapping, so the second validation reaches it even with
    // the wait screen up. The handler has to ignore it, or the round would be counted twice.
    r->pressValidateBT(nullptr);  // the timer running out in the same frame
    EXPECT_TRUE(shown(r->getWaitLayer()));
    fastWait(0.3f, 0.05f);
    EXPECT_TRUE(leftFor("FeedBackScene"));
    EXPECT_EQ(playedCount(takeSounds(), "Sounds/wait.m4v"), 1);
    EXPECT_EQ(key("chiffre_quick_play_count"), 1);
}

TEST_F(ChiffresFlowTest, TrainingCountsExactAndBestPossibleAnswers) {
    struct Row {
        Tiles tiles;
        int target;
        const char* actions;
        int value, lceb, lppp;
    };
    // lceb rises for an exact answer and lppp for a best possible answer that is not exact; the
    // first row is both exact and best, and raises only lceb. The second row goes 1 + 2 = 3, 3 × 3
    // = 9, 9 × 3 = 27, 1 + 2 = 3, 27 × 3 = 81. In the third, the later 3 + 2 = 5 hides the 700
    // above it.
    const Row rows[] = {
        {kHundredSeven, 700, "t0 x t1", 700, 1, 0},
        // Nothing comes near 999: 81 is the best possible.
        {{1, 1, 2, 2, 3, 3}, 999, "t0 + t2 r0 x t4 r1 x t5 t1 + t3 r2 x r3", 81, 0, 1},
        // The answer is the last complete line, not the nearest one.
        {kHundredSeven, 700, "t0 x t1 t2 + t3", 5, 0, 0},
        {kHundredSeven, 700, "", 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.actions);
        // The counters are stored and carry over from row to row, so only their increase is
        // compared.
        const int before = key("chiffre_quick_play_count");
        const int lceb = key("chiffre_quick_lceb_count"), lppp = key("chiffre_quick_lppp_count");
        ASSERT_NE(openTraining(-1, row.tiles, row.target), nullptr);
        untilInterface();
        play(row.actions);
        tapValidate();
        fastWait(0.3f, 0.05f);
        EXPECT_TRUE(leftFor("FeedBackScene"));
        EXPECT_EQ(context()->getPlayP1CHValue(), row.value);
        EXPECT_EQ(key("chiffre_quick_play_count"), before + 1);
        EXPECT_EQ(key("chiffre_quick_lceb_count"), lceb + row.lceb);
        EXPECT_EQ(key("chiffre_quick_lppp_count"), lppp + row.lppp);
    }
}

TEST_F(ChiffresFlowTest, AbandonBeforeTheBoardLeavesAtOnceWithTheTimeIndex) {
    // Each pair is the round's time and the index reported as the last argument of stageEnded: 45
    // s is 0, 90 s is 1, untimed is 2.
    const int times[][2] = {{45, 0}, {90, 1}, {-1, 2}};
    for (const auto& t : times) {
        // The calls add up over the rows; without this, one from an earlier row could satisfy a
        // check.
        hostCalls.clear();
        ASSERT_NE(openTraining(t[0], kHundredSeven, 700), nullptr);
        EXPECT_TRUE(called("stageStarted(Numbers_Train)"));
        EXPECT_FALSE(called("askBLUDiff(Numbers_Train)"));
        // Two seconds in, the reveal is still running. The abandon button then leaves without
        // asking, whereas once the board is up the same tap opens the quit screen.
        fastWait(2.0f);
        engine::Driver::tap(854, 604);
        EXPECT_TRUE(leftFor("MainMenuScene")) << t[0];
        EXPECT_TRUE(called("stageEnded(2,0," + std::to_string(t[1]) + ")")) << t[0];
        // The round's pictures and its rolling animation go with it.
        EXPECT_FALSE(engine::SpriteFrameCache::getInstance()->hasSpriteFrame("ct_chiffres_0.png"));
        EXPECT_EQ(engine::AnimationCache::getInstance()->animationByName("random"), nullptr);
    }
}

TEST_F(ChiffresFlowTest, QuitScreenPausesNothingAndLeadsBackOrAway) {
    ASSERT_NE(openTraining(45, kHundredSeven, 700), nullptr);
    untilInterface();
    ChiffresScene* r = round();
    takeSounds();
    engine::Driver::tap(854, 604);
    EXPECT_TRUE(r->isQuitShown());
    EXPECT_TRUE(shown(r->getQuitLayer()));
    EXPECT_FALSE(shown(r->getPlayLayer()));
    EXPECT_TRUE(onScreen(findText("ChiffresQuitSceneTitle")));
    // The choices of the quit screen take about a second to appear, so the tests wait 1.1 s before
    // tapping one. The four sounds agree with its four choices: menu, restart, letters and
    // continue.
    fastWait(1.1f, 0.05f);
    EXPECT_EQ(playedCount(takeSounds(), "Sounds/bt_overlay_apparition.m4v"), 4);
    screenshot("round_quit.png");
    const float elapsed = r->getElapsed();
    engine::Driver::tap(736, 60);  // continue
    EXPECT_FALSE(r->isQuitShown());
    EXPECT_TRUE(shown(r->getPlayLayer()));
    EXPECT_GT(r->getElapsed(), elapsed - 1.2f + 1.0f) << "the timer ran while the quit screen was up";

    // The back key opens and closes it too.
    engine::Driver::back();
    EXPECT_TRUE(r->isQuitShown());
    engine::Driver::back();
    EXPECT_FALSE(r->isQuitShown());

    engine::Driver::back();
    // Opened again by the back key, the quit screen needs the same wait before its menu button is
    // tapped.
    fastWait(1.1f, 0.05f);
    engine::Driver::tap(52, 586);  // menu
    EXPECT_TRUE(leftFor("MainMenuScene"));
    EXPECT_TRUE(called("stageEnded(2,0,0)"));
}

TEST_F(ChiffresFlowTest, ARoundOpenedInPlaceOfAnotherKeepsItsPictures) {
    // A round replaced directly by the next, as a test walk or a screen that skips the result does.
    ASSERT_NE(openTraining(45, kHundredSeven, 700), nullptr);
    untilInterface();
    // Both rounds use the same pictures. The cleanup of the old one must not remove what the new
    // one has loaded, or the new board would lose its digits.
    ASSERT_NE(openTraining(45, kHundredSeven, 700), nullptr);
    untilInterface();
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->hasSpriteFrame("ct_chiffres_7.png"));
    EXPECT_EQ(engine::missingContent(), std::vector<std::string>{});
    engine::Driver::tap(854, 604);
    fastWait(1.1f, 0.05f);
    engine::Driver::tap(52, 586);  // menu
    EXPECT_TRUE(leftFor("MainMenuScene"));
    // Leaving for another kind of screen does free the pictures, so keeping them above is not a
    // leak.
    EXPECT_FALSE(engine::SpriteFrameCache::getInstance()->hasSpriteFrame("ct_chiffres_7.png"));
}

TEST_F(ChiffresFlowTest, QuitScreenRestartsOrGoesToLetters) {
    ASSERT_NE(openTraining(45, kHundredSeven, 700), nullptr);
    untilInterface();
    engine::Driver::tap(854, 604);
    fastWait(1.1f, 0.05f);
    engine::Driver::tap(222, 60);  // restart
    // The new scene takes over on the next frame, so round() is read only after one has run.
    engine::Driver::frames(1);
    ChiffresScene* again = round();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->isInterfaceShown()) << "a new round, its reveal just begun";
    EXPECT_EQ(context()->getPlayMode(), kPlayModeTrainingNumbers);
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->hasSpriteFrame("ct_chiffres_0.png"))
        << "kept for the new round";

    untilInterface();
    engine::Driver::tap(854, 604);
    fastWait(1.1f, 0.05f);
    engine::Driver::tap(480, 60);  // letters
    // The letters choice leads to the time selection, not straight into a round, and the play mode
    // has already changed by then.
    EXPECT_TRUE(leftFor("TimeSelectScene"));
    EXPECT_EQ(context()->getPlayMode(), kPlayModeTrainingLetters);
    EXPECT_EQ(context()->getGameMode(), kGameModeTraining);
}

TEST_F(ChiffresFlowTest, BackKeyDoesNothingInASoloMatchAndAsksInADuo) {
    // The opponent's number, padded to two digits, ends the stage tag: 4 gives Numbers_04.
    store()->setIntegerForKey("currentAdversaire_p1", 4);
    ASSERT_NE(openRound(kGameModeSolo, kPlayModeSoloNumbers, 45, kHundredSeven, 700), nullptr);
    untilInterface();
    ChiffresScene* r = round();
    engine::Driver::back();
    EXPECT_FALSE(r->isQuitShown());
    EXPECT_TRUE(shown(r->getPlayLayer()));
    EXPECT_EQ(findSprite("GFX/COMMON/bt_abandon_up.png"), nullptr) << "no abandon in a match";
    EXPECT_EQ(r->getStageTag(), "Numbers_04");

    hostCalls.clear();
    ASSERT_NE(openRound(kGameModeDuo, kPlayModeDuoNumbers, 45, kHundredSeven, 700), nullptr);
    r = round();
    // The duo is still in its reveal here, and the back key asks all the same; a training round at
    // that point is left at once by its abandon button.
    engine::Driver::back();
    EXPECT_TRUE(r->isQuitShown());
    EXPECT_TRUE(onScreen(findText("DuoQuitText")));
    screenshot("round_quit_duo.png");
    engine::Driver::tap(240, 80);  // no
    EXPECT_FALSE(r->isQuitShown());
    engine::Driver::tap(854, 604);  // abandon
    EXPECT_TRUE(r->isQuitShown());
    engine::Driver::tap(720, 80);  // yes
    EXPECT_TRUE(leftFor("MainMenuScene"));
    // Searching for "stage" covers both the start and the end reports, neither of which a duo may
    // send.
    for (const std::string& call : hostCalls) EXPECT_EQ(call.find("stage"), std::string::npos) << call;
}

TEST_F(ChiffresFlowTest, StrongestCPUAnswersWithTheSimpleConstruction) {
    store()->setIntegerForKey("currentAdversaire_p1", 9);
    // After the draw: the two music draws, then the CPU's simple chance.
    ASSERT_NE(openRound(kGameModeSolo, kPlayModeSoloNumbers, 45, kHundredSeven, 700, {0, 1, 99}), nullptr);
    EXPECT_TRUE(called("stageStarted(Numbers_09)"));
    EXPECT_TRUE(called("askBLUDiff(Numbers_09)"));
    untilInterface();
    EXPECT_EQ(engine::Audio::getInstance()->getBackgroundMusic(), "Sounds/tapis_45s_2.m4v");
    play("t0 x t1");
    std::vector<std::string> result;  // the game's result: its points and the game counted
    for (const char* k :
         {"currentSoloMyScore", "currentSoloP2Score", "solo_total_points_won", "currentSoloGame"})
        result.push_back(std::string(k) + "_p" + std::to_string(slot()));
    // Must be set up before the validation, since it watches the writes of these keys. The points
    // and the game count have to be stored together, so that a saved match cannot hold one without
    // the other.
    gametest::FlushLog writes(result);
    tapValidate();
    fastWait(0.4f, 0.05f);
    EXPECT_TRUE(leftFor("FeedBackScene"));
    EXPECT_TRUE(writes.wroteInOne());
    // Every scripted value was used, so a change in the number of random draws shows up here.
    EXPECT_EQ(engine::Random::scriptedLeft(), 0u);
    EXPECT_EQ(context()->getPlayP2CHValue(), 700);
    EXPECT_EQ(context()->getPlayCPUCHCalc(), "100 * 7 = 700\n");
    // The simple construction is chosen without needing the precision value, so it is never read,
    // although it was asked for when the round began.
    EXPECT_FALSE(called("getBLUDiff()"));
    // Both exact: a draw, ten points each and to the lifetime total.
    EXPECT_TRUE(called("stageEnded(3,1,0)"));
    EXPECT_EQ(context()->getPlayP1Result(), 1);
    EXPECT_EQ(context()->getPlayP2Result(), 1);
    EXPECT_EQ(context()->getPointsWon(), 10);
    EXPECT_EQ(key("currentSoloMyScore"), 10);
    EXPECT_EQ(key("currentSoloP2Score"), 10);
    EXPECT_EQ(key("solo_total_points_won"), 10);
    EXPECT_EQ(key("currentSoloGame"), 1);
    // A match game leaves the training counters alone.
    EXPECT_EQ(key("chiffre_quick_play_count"), 0);
}

TEST_F(ChiffresFlowTest, EachCPULevelAnswersAsItsRulesChoose) {
    // exactDraw and pick are fed to the random generator in that order; blu is the precision value
    // the host answers with.
    struct Row {
        int adversary, blu;
        int exactDraw, pick;
    };
    const Row rows[] = {
        {1, 2, 99, 3},  // level 1, less precise, misses its exact chance
        {4, 1, 5, 1},   // level 2, more precise, takes an exact chain
        {7, 0, 70, 0},  // level 3 misses its exact chance
        {10, 0, 0, 2},  // level 4
    };
    const Tiles tiles = {25, 4, 3, 7, 2, 9};  // no 100 nor 50: no simple construction
    for (const Row& row : rows) {
        SCOPED_TRACE("adversary " + std::to_string(row.adversary));
        store()->setIntegerForKey("currentAdversaire_p1", row.adversary);
        // The scores are stored and would add up over the rows. Starting from 0 lets the CPU's
        // score be compared with this game's points alone.
        store()->setIntegerForKey("currentSoloMyScore_p1", 0);
        store()->setIntegerForKey("currentSoloP2Score_p1", 0);
        blu = row.blu;
        hostCalls.clear();
        // Music, music, then the CPU's exact chance and its pick.
        ASSERT_NE(openRound(kGameModeChallenge, kPlayModeSoloNumbers, 45, tiles, 107,
                            {0, 0, row.exactDraw, row.pick}),
                  nullptr);
        untilInterface();
        tapValidate();  // an empty board: the player answers 0
        fastWait(0.4f, 0.05f);
        EXPECT_TRUE(leftFor("FeedBackScene"));
        EXPECT_TRUE(called("getBLUDiff()"));

        // The same choice made on the rules directly.
        NumbersSolver solver;
        solver.findSolution(107, tiles);
        // Only the last two values are scripted again, because the music draws belong to the scene
        // and not to the rules. The expected answer thus comes from NumbersOpponent itself: what
        // is tested is that the scene passes it the right opponent, precision and solver.
        engine::Random::script({row.exactDraw, row.pick});
        const CalculationObject cpu =
            NumbersOpponent::chooseCalculation(solver, row.adversary, [&row] { return row.blu; });
        EXPECT_EQ(context()->getPlayP2CHValue(), cpu.value);
        EXPECT_EQ(context()->getPlayCPUCHCalc(), calculationText(cpu));
        if (row.adversary == 1) {
            // The lowest level may not divide, so its calculation must hold no division sign.
            EXPECT_EQ(context()->getPlayCPUCHCalc().find('/'), std::string::npos);
        }

        // The player's 0 loses in every row; only the way of losing, howArg, depends on the CPU's
        // answer, so it is worked out rather than written in the table.
        const NumbersVerdict v = NumbersOutcome::classify(0, cpu.value, 107, context()->getPlayBestCHValue());
        EXPECT_EQ(v.resultArg, 0);
        EXPECT_TRUE(called("stageEnded(0," + std::to_string(v.howArg) + ",0)"));
        EXPECT_EQ(context()->getPlayP1Result(), 4);
        EXPECT_EQ(key("currentSoloMyScore"), 0);
        EXPECT_EQ(key("currentSoloP2Score"), context()->getPointsWon());
        EXPECT_EQ(key("solo_total_points_won"), 0);
    }
}

TEST_F(ChiffresFlowTest, LocalDuoThinkingTimeRunningOutAnnouncesPlayerOne) {
    ASSERT_NE(openRound(kGameModeDuo, kPlayModeDuoNumbers, 45, kHundredSeven, 700), nullptr);
    ChiffresScene* r = round();
    untilInterface();
    // The duo phase is 0 while both think, 1 for player 1's turn and 2 for player 2's.
    thinkUntil(44.7f);
    EXPECT_EQ(r->getDuoPhase(), 0);
    thinkUntil(45.0f);
    EXPECT_EQ(r->getDuoPhase(), 1);
    EXPECT_TRUE(shown(r->getDuoLayer()));
    // In a duo the end of the thinking time validates nothing, as no one has entered a line yet;
    // it only leads to player 1's announcement.
    EXPECT_FALSE(shown(r->getWaitLayer()));
    EXPECT_FALSE(engine::Audio::getInstance()->isBackgroundMusicPlaying());
    engine::Driver::tap(908, 52);
    EXPECT_TRUE(r->isInterfaceShown());
}

TEST_F(ChiffresFlowTest, LocalDuoTimeRunningOutUnderTheQuitQuestionKeepsTheQuestion) {
    ASSERT_NE(openRound(kGameModeDuo, kPlayModeDuoNumbers, 45, kHundredSeven, 700), nullptr);
    ChiffresScene* r = round();
    untilInterface();
    thinkUntil(44.0f);
    // The timer goes on under the question, so the phase changes while the play layer is hidden.
    engine::Driver::back();
    ASSERT_TRUE(r->isQuitShown());
    thinkUntil(45.0f);
    EXPECT_EQ(r->getDuoPhase(), 1);
    EXPECT_TRUE(onScreen(findText("DuoQuitText")));
    EXPECT_FALSE(shown(r->getDuoLayer())) << "the announcement waits behind the question";
    engine::Driver::tap(240, 80);  // no
    EXPECT_FALSE(r->isQuitShown());
    // Answering "no" shows the screen that the current phase calls for, not the play layer that
    // was up when the question was opened.
    EXPECT_TRUE(shown(r->getDuoLayer()));
    EXPECT_FALSE(shown(r->getPlayLayer()));
}

TEST_F(ChiffresFlowTest, LocalDuoBackKeyDuringTheCalculationAsksOverTheWaitScreen) {
    ASSERT_NE(openRound(kGameModeDuo, kPlayModeDuoNumbers, 45, kHundredSeven, 700), nullptr);
    ChiffresScene* r = round();
    untilInterface();
    // Validating during the thinking time ends it early and leads to the same announcement as the
    // timer does.
    tapValidate();
    engine::Driver::tap(908, 52);  // player 1 enters
    play("t0 x t1");
    tapValidate();
    ASSERT_TRUE(shown(r->getWaitLayer()));
    engine::Driver::back();  // at once, while the calculation runs
    EXPECT_TRUE(r->isQuitShown());
    EXPECT_FALSE(shown(r->getWaitLayer())) << "the question stands in for the wait screen";
    // Long enough for the calculation to finish. Its end must advance the phase without closing
    // the question or showing a layer beneath it.
    fastWait(0.3f, 0.05f);
    // The calculation ended under the question: player 2's announcement waits behind it.
    EXPECT_EQ(r->getDuoPhase(), 2);
    EXPECT_TRUE(r->isQuitShown());
    EXPECT_FALSE(shown(r->getDuoLayer()));
    EXPECT_FALSE(shown(r->getWaitLayer()));
    EXPECT_FALSE(shown(r->getPlayLayer()));
    engine::Driver::tap(240, 80);  // no
    EXPECT_FALSE(r->isQuitShown());
    EXPECT_TRUE(shown(r->getDuoLayer()));
    // The wait screen was hidden by the question and the calculation has ended since, so it must
    // not come back.
    EXPECT_FALSE(shown(r->getWaitLayer()));
    engine::Driver::tap(908, 52);  // player 2 enters
    EXPECT_TRUE(shown(r->getPlayLayer()));
    // Player 1's 100 × 7 was on this board and must not be there for player 2.
    EXPECT_EQ(boardLine(0), "_ _ _ = _");
}

TEST_F(ChiffresFlowTest, LocalDuoPlayersEnterOneAfterTheOther) {
    // The user's name and avatar go to player 1 and the guest's to player 2. Distinct avatars, 3
    // and 5, make a mix-up visible.
    store()->setStringForKey("userName_p1", "Alice");
    store()->setIntegerForKey("userAvatar_p1", 3);
    store()->setStringForKey("guestName_p1", "Bruno");
    store()->setIntegerForKey("guestAvatar_p1", 5);
    ASSERT_NE(openRound(kGameModeDuo, kPlayModeDuoNumbers, 45, kHundredSeven, 700), nullptr);
    EXPECT_FALSE(called("stageStarted()")) << "no stage in a duo";
    ChiffresScene* r = round();
    untilInterface();

    // Both think on paper: no board yet, only the validate button.
    EXPECT_FALSE(r->isInterfaceShown());
    EXPECT_FALSE(operatorsShown());
    EXPECT_TRUE(onScreen(findText("ChiffresSceneDuoWait")));
    EXPECT_TRUE(onScreen(r->getGauge()));
    screenshot("duo_thinking.png");
    // The tile is in view but must not react while the players are still thinking.
    play("t0");
    EXPECT_EQ(r->getHistory().size(), 0u);

    // Player 1 is announced, then enters without time limit.
    tapValidate();
    EXPECT_EQ(r->getDuoPhase(), 1);
    EXPECT_TRUE(shown(r->getDuoLayer()));
    EXPECT_TRUE(onScreen(findLabel("Alice")));
    EXPECT_TRUE(pictureOnScreen("GFX/AVATARS/ct_avatar_03.png"));
    EXPECT_FALSE(onScreen(r->getGauge()));
    // The thinking text is gone from the scene altogether, not just hidden, so the lookup gives
    // null.
    EXPECT_EQ(findText("ChiffresSceneDuoWait"), nullptr);
    screenshot("duo_player1.png");
    // Leaving is asked over the announcement too, and "no" comes back to it.
    engine::Driver::back();
    EXPECT_TRUE(onScreen(findText("DuoQuitText")));
    EXPECT_FALSE(onScreen(findLabel("Alice")));
    engine::Driver::tap(240, 80);
    EXPECT_TRUE(onScreen(findLabel("Alice")));
    // Coming back from the question must not open player 1's board early; that takes the tap that
    // follows.
    EXPECT_FALSE(shown(r->getPlayLayer()));
    engine::Driver::tap(908, 52);
    EXPECT_TRUE(operatorsShown());
    EXPECT_TRUE(onScreen(findLabel("Réponse d’Alice")));
    EXPECT_FALSE(pictureOnScreen("GFX/COMMON/bt_abandon_up.png"));
    play("t0 x t1");
    tapValidate();
    EXPECT_TRUE(shown(r->getWaitLayer()));
    fastWait(0.3f, 0.05f);

    // Player 2 is announced; the board is empty again.
    EXPECT_EQ(r->getDuoPhase(), 2);
    EXPECT_TRUE(shown(r->getDuoLayer()));
    EXPECT_FALSE(shown(r->getWaitLayer()));
    EXPECT_TRUE(onScreen(findLabel("Bruno")));
    EXPECT_TRUE(pictureOnScreen("GFX/AVATARS/ct_avatar_05.png"));
    // Player 1's answer is already in the context before player 2 starts, since the board that
    // gave it is emptied.
    EXPECT_EQ(context()->getPlayP1CHValue(), 700);
    engine::Driver::tap(908, 52);
    EXPECT_TRUE(onScreen(findLabel("Réponse de Bruno")));
    EXPECT_EQ(boardLine(0), "_ _ _ = _");
    EXPECT_EQ(usedTiles(), "");
    screenshot("duo_player2.png");
    play("t0 + t1");
    tapValidate();
    EXPECT_TRUE(leftFor("FeedBackScene"));

    // Player 1 exact, player 2 not: duo keys only, no report to the service.
    EXPECT_EQ(context()->getPlayP2CHValue(), 107);
    EXPECT_EQ(context()->getPlayP1Result(), 1);
    EXPECT_EQ(context()->getPlayP2Result(), 4);
    EXPECT_EQ(key("currentDuoMyScore"), 10);
    EXPECT_EQ(key("currentDuoP2Score"), 0);
    EXPECT_EQ(key("solo_total_points_won"), 0);
    // A duo has its own scores and game count; the solo game and the lifetime total must stay at
    // 0.
    EXPECT_EQ(key("currentDuoGame"), 1);
    EXPECT_EQ(key("currentSoloGame"), 0);
    for (const std::string& call : hostCalls) EXPECT_EQ(call.find("stage"), std::string::npos) << call;
}

}  // namespace
