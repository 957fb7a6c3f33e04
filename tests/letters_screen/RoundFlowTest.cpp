// A letters round from the drawn letters to the feedback screen: the timer,
// validation in training and in solo, what the outcome writes, quitting.
#include <algorithm>

#include "FlushLog.h"
#include "LettersFixture.h"
#include "engine/Audio.h"

using letterstest::LettersTest;

namespace {

using engine::Driver;

class RoundFlowTest : public LettersTest {
  protected:
    // A small device: these rounds run for long, and a frame costs its pixels.
    RoundFlowTest() { frameSize = {568, 360}; }

    // Taps the tiles of the round's best word; answers the word tapped, in capitals.
    std::string enterBestWord(LettresScene* r) {
        // The converted word is in plain lower-case letters, the form of the drawn letters, so the
        // two can be compared character by character.
        const std::string best = context()->convertWord(context()->getPlayBestLTWord());
        std::vector<bool> used(10, false);
        std::string typed;
        for (char c : best) {
            for (int i = 0; i < 10; ++i) {
                // A tile already tapped is passed over, so a word with two e's taps two different
                // tiles. A letter with no free tile is skipped, which leaves the answer shorter
                // than the best word; the caller compares the lengths to notice it.
                if (used[static_cast<std::size_t>(i)] ||
                    r->getDrawnLetters()[static_cast<std::size_t>(i)] != c)
                    continue;
                used[static_cast<std::size_t>(i)] = true;
                // Tile i can be tapped at home(i) because it has not been placed yet; the used
                // flags guarantee that.
                tap(home(i));
                typed += static_cast<char>(c - 'a' + 'A');
                break;
            }
        }
        return typed;
    }
};

// The waits add up along one 30-second round: the phase changes at 15 s and again at 25 s, and the
// round ends at 30 s. Changing one wait shifts all the checks after it.
TEST_F(RoundFlowTest, ThirtySecondsChangeTheGaugeColourAndValidateByThemselves) {
    LettresScene* r = showTraining(30);
    ASSERT_NE(r, nullptr);
    // The letters come in first and the clock starts after them, so this wait is not part of the
    // 30 seconds.
    Driver::wait(3.55f);
    ASSERT_TRUE(r->getInterfaceShown());
    const auto sounds = takeSounds();
    const std::string music = engine::Audio::getInstance()->getBackgroundMusic();
    EXPECT_TRUE(music == "Sounds/boucle_1.m4v" || music == "Sounds/boucle_2.m4v" ||
                music == "Sounds/boucle_3.m4v")
        << music;
    EXPECT_EQ(r->getGauge()->getColor(), (engine::Color3B{142, 188, 62}));
    tap(home(2));
    tap(home(5));

    // Stops just short of 15 s; the next wait of 0.3 s crosses it. The same pair of waits brackets
    // 25 s and 30 s below.
    Driver::wait(14.9f);
    EXPECT_EQ(r->getTimerPhase(), 1);
    Driver::wait(0.3f);
    EXPECT_EQ(r->getTimerPhase(), 2);
    EXPECT_EQ(r->getGauge()->getColor(), (engine::Color3B{255, 227, 0}));
    // The gauge is 368 wide at full time and grows with the elapsed share: at 15.2 s it is 368 *
    // 15.2 / 30, about 186, which is within 8 of the half width 184.
    EXPECT_NEAR(r->getGauge()->getScaleX(), 368 * r->getElapsed() / 30, 0.01);
    EXPECT_NEAR(r->getGauge()->getScaleX(), 184, 8);
    // The number and the unit are joined by a no-break space, so an ordinary space would not
    // compare equal.
    EXPECT_EQ(r->getSecondsLabel()->getString(), "15\u00A0s");
    EXPECT_EQ(r->getSecondsLabel()->getColor(), (engine::Color3B{255, 227, 0}));
    Driver::wait(9.6f);  // 24.8 s
    EXPECT_EQ(r->getTimerPhase(), 2);
    Driver::wait(0.4f);
    EXPECT_EQ(r->getTimerPhase(), 3);
    EXPECT_EQ(r->getGauge()->getColor(), (engine::Color3B{236, 112, 46}));
    EXPECT_EQ(engine::Audio::getInstance()->getBackgroundMusic(), "Sounds/mus_fin.m4v");
    screenshot("letters_training_last_seconds.png");

    Driver::wait(4.5f);  // 29.8 s
    EXPECT_EQ(round(), r);
    Driver::wait(0.4f);
    EXPECT_TRUE(showing("FeedBackScene"));
    EXPECT_NEAR(context()->getGamePassedTime(), 30, 0.1);
    EXPECT_EQ(context()->getTimerColor(), 3);
    // Nobody pressed validate: the two tiles tapped at the start are stored as the answer when
    // time runs out.
    EXPECT_EQ(context()->getPlayP1LTWord().size(), 2u);
    EXPECT_FALSE(engine::Audio::getInstance()->isBackgroundMusicPlaying());
}

TEST_F(RoundFlowTest, ASoloRoundWonWithTheLongestWordScoresItsLength) {
    LettresScene* r = showSolo(1);
    ASSERT_NE(r, nullptr);
    tap({840, 60});  // the random button: ten letters, then the entry
    Driver::wait(5.2f);
    ASSERT_TRUE(r->getInterfaceShown());
    EXPECT_TRUE(onScreen(r->getValidateButton()));
    EXPECT_EQ(std::string(engine::Audio::getInstance()->getBackgroundMusic()).rfind("Sounds/tapis_30s_", 0),
              0u);

    const std::string typed = enterBestWord(r);
    const int best = LettersOutcome::lettersIn(context()->getPlayBestLTWord());
    ASSERT_EQ(static_cast<int>(typed.size()), best);
    screenshot("letters_solo_word.png");
    // Built before validating so that it watches the writes to these four keys; it is asked at the
    // end whether they went out together.
    gametest::FlushLog writes({key("currentSoloMyScore"), key("currentSoloP2Score"),
                               key("solo_total_points_won"), key("currentSoloGame")});
    tap({840, 60});  // validate
    // If this press counted, the checks below would find the score added twice or the game number
    // past 2.
    tap({840, 60});  // a second press is ignored
    EXPECT_EQ(context()->getPlayP1LTWord(), typed);
    EXPECT_TRUE(context()->getPlayP1LTValidWord());
    const std::string p2 = context()->getPlayP2LTWord();
    // The computer answers in capitals, or in full stops when it blunders.
    EXPECT_TRUE(std::all_of(p2.begin(), p2.end(), [](char c) { return (c >= 'A' && c <= 'Z') || c == '.'; }))
        << p2;
    EXPECT_LE(static_cast<int>(p2.size()), 10);

    Driver::wait(0.15f);
    ASSERT_TRUE(showing("FeedBackScene"));
    // The longest word wins outright, or draws against a computer word as long.
    const bool draw = context()->getPlayP2LTValidWord() && static_cast<int>(p2.size()) == best;
    EXPECT_EQ(context()->getPlayP1Result(), draw ? 2 : 1);
    EXPECT_EQ(store()->getIntegerForKey(key("currentSoloMyScore")), best);
    EXPECT_EQ(store()->getIntegerForKey(key("solo_total_points_won")), best);
    EXPECT_EQ(store()->getIntegerForKey(key("currentSoloP2Score")), draw ? best : 0);
    EXPECT_EQ(context()->getPointsWon(), best);
    EXPECT_EQ(store()->getIntegerForKey(key("currentSoloGame")), 2);
    EXPECT_TRUE(writes.wroteInOne());  // the game's result: its points and the game counted
    Driver::wait(1.5f);
    screenshot("letters_solo_feedback.png");
}

TEST_F(RoundFlowTest, TheOutcomeWritesTheScoresOfItsMode) {
    struct Case {
        bool duo;
        const char *myKey, *p2Key;
        int total;
    };
    // Each mode has its own pair of score keys. The total belongs to solo: it gains 4, the length
    // of RAME, and stays unchanged in duo.
    for (const Case& c : {Case{false, "currentSoloMyScore", "currentSoloP2Score", 4},
                          Case{true, "currentDuoMyScore", "currentDuoP2Score", 0}}) {
        LettresScene* r = c.duo ? showDuo(1) : showSolo(1);
        ASSERT_NE(r, nullptr);
        // Starting from 10 shows that the points are added to the stored value, not written over
        // it: 10 + 5 gives 15, and the loser's 10 stays.
        for (const char* k : {c.myKey, c.p2Key, "solo_total_points_won"})
            store()->setIntegerForKey(key(k), 10);
        // A valid four-letter word against a refused five-letter word: the refused length for the winner.
        context()->setPlayP1LTWord("RAME");
        context()->setPlayP1LTValidWord(true);
        context()->setPlayP2LTWord("ARMEZ");
        context()->setPlayP2LTValidWord(false);
        context()->setPlayBestLTWord("marée");
        // Called directly, with both answers already in the context, so the outcome is tested
        // without tiles, timer or a computer choice.
        r->setVictory();
        EXPECT_EQ(r->getLastOutcome(), LettersOutcome::kIWinValeurFaute) << c.duo;
        EXPECT_EQ(store()->getIntegerForKey(key(c.myKey)), 15) << c.duo;
        EXPECT_EQ(store()->getIntegerForKey(key(c.p2Key)), 10) << c.duo;
        EXPECT_EQ(store()->getIntegerForKey(key("solo_total_points_won")), 10 + c.total) << c.duo;
        EXPECT_EQ(context()->getPlayP1Result(), 2);
        EXPECT_EQ(context()->getPlayP2Result(), 4);
        EXPECT_EQ(context()->getPointsWon(), 5);
        // Reported in solo only.
        EXPECT_EQ(r->getResultArg(), c.duo ? 0 : 1) << c.duo;
        EXPECT_EQ(r->getHowArg(), c.duo ? 0 : 2) << c.duo;
    }
}

TEST_F(RoundFlowTest, TrainingAbandonedBeforeTheLettersAreInGoesStraightToTheMenu) {
    LettresScene* r = showTraining(-1);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->getHelpedArg(), 2);
    // One second is well before the letters are in; the tests below wait about 3.6 s. At this
    // stage abandoning leaves at once instead of opening the quit screen.
    Driver::wait(1);
    tap({854, 604});
    EXPECT_TRUE(showing("MainMenuScene"));
}

TEST_F(RoundFlowTest, TheTrainingQuitScreenPausesAndLeads) {
    LettresScene* r = showTraining(30);
    ASSERT_NE(r, nullptr);
    Driver::wait(3.6f);
    tap({854, 604});  // abandon
    EXPECT_TRUE(r->getQuitShown());
    // The play layer is parked, not destroyed, so closing the quit screen can bring the same round
    // back with its state.
    EXPECT_TRUE(layout::isParked(r->getPlayLayer()));
    EXPECT_FALSE(layout::isParked(r->getQuitLayer()));
    EXPECT_TRUE(onScreen(findText("LettresSceneQuitTitle")));
    Driver::wait(1.1f);  // the four buttons have popped in
    screenshot("letters_training_quit.png");
    const float elapsed = r->getElapsed();
    EXPECT_GT(elapsed, 1);  // the time runs on

    // The back key works both ways: it closes the quit screen when it is open and opens it when it
    // is closed.
    Driver::back();  // closes it
    Driver::frames(1);
    EXPECT_FALSE(r->getQuitShown());
    EXPECT_FALSE(layout::isParked(r->getPlayLayer()));
    Driver::back();  // opens it again
    Driver::frames(1);
    EXPECT_TRUE(r->getQuitShown());
    // The buttons pop in one after another, so they need this time before a tap on them counts.
    Driver::wait(1.1f);
    tap({736, 60});  // continue
    EXPECT_FALSE(r->getQuitShown());

    tap({854, 604});
    Driver::wait(1.1f);
    tap({222, 60});  // restart: a new training round
    LettresScene* again = round();
    ASSERT_NE(again, nullptr);
    // Restart replaces the scene, so the old pointer is compared here and not used again; from now
    // on the round is again.
    EXPECT_NE(again, r);
    EXPECT_EQ(context()->getPlayMode(), kPlayModeTrainingLetters);

    Driver::wait(3.6f);
    tap({854, 604});
    Driver::wait(1.1f);
    tap({480, 60});  // to the numbers
    EXPECT_TRUE(showing("TimeSelectScene"));
    // Going to the numbers changes the play mode but keeps the game mode, so the player is still
    // in training and picks a time next.
    EXPECT_EQ(context()->getPlayMode(), kPlayModeTrainingNumbers);
    EXPECT_EQ(context()->getGameMode(), kGameModeTraining);
}

TEST_F(RoundFlowTest, TheBackKeyDoesNothingInSoloAndAsksInDuo) {
    LettresScene* r = showSolo(1);
    ASSERT_NE(r, nullptr);
    Driver::back();
    Driver::frames(1);
    EXPECT_FALSE(r->getQuitShown());
    // The same scene must still be running: in solo the key neither leaves the round nor restarts
    // it.
    EXPECT_EQ(round(), r);

    r = showDuo(1);
    ASSERT_NE(r, nullptr);
    // Duo shows no abandon button, so the quit question is reached here through the back key.
    EXPECT_FALSE(onScreen(findSprite("GFX/COMMON/bt_abandon_up.png")));
    Driver::back();
    Driver::frames(1);
    EXPECT_TRUE(r->getQuitShown());
    EXPECT_TRUE(onScreen(findText("DuoQuitText")));
    screenshot("letters_duo_quit.png");
    // Answering no returns to the round, and the key must then be able to ask again.
    tap({240, 80});  // no
    EXPECT_FALSE(r->getQuitShown());
    Driver::back();
    Driver::frames(1);
    tap({720, 80});  // yes
    EXPECT_TRUE(showing("MainMenuScene"));
}

}  // namespace
