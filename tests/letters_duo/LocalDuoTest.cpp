// A letters round of a duo on one device: both players think on paper while
// the time runs, then player 1 and the guest enter their words one after the
// other, each announced first; the round is judged for both and the feedback opens.
#include "DuoFixture.h"
#include "engine/Audio.h"

namespace {

using engine::Driver;
using lettersduotest::kAbandon;
using lettersduotest::kContinue;
using lettersduotest::kQuitNo;
using lettersduotest::kQuitYes;
using lettersduotest::kValidate;
using lettersduotest::LettersDuoTest;

class LocalDuoTest : public LettersDuoTest {
  protected:
    static int count(const std::vector<std::string>& sounds, const std::string& name) {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
    }
    // The announcement of a player: his avatar, his name and the instructions, the round parked.
    void expectAnnounced(LettresScene* r, const std::string& name, const std::string& avatar) {
        EXPECT_TRUE(shown(r->getDuoLayer()));
        EXPECT_FALSE(shown(r->getPlayLayer()));
        EXPECT_TRUE(onScreen(findLabel(name))) << name;
        EXPECT_TRUE(pictureOnScreen(avatar)) << avatar;
        EXPECT_TRUE(textOnScreen("ChiffresSceneDuoTitle"));
        EXPECT_TRUE(textOnScreen("ChiffresSceneDuoTexte"));
    }
};

TEST_F(LocalDuoTest, BothThinkThenEachEntersInTurnOnABoardClearedForTheGuest) {
    LettresScene* r = openDuoRound(1);  // game 1 of the set: player 1 chooses first
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->getDuoPhase(), 0);
    EXPECT_FALSE(shown(r->getDuoLayer()));
    chooseLetters("cvcvcvcvcc");
    ASSERT_EQ(r->getDrawnCount(), 10);

    // Both think on paper: the gauge and the music run, the tiles cannot be touched.
    EXPECT_FALSE(r->getInterfaceShown());
    EXPECT_TRUE(onScreen(r->getGauge()));
    const std::string music = engine::Audio::getInstance()->getBackgroundMusic();
    EXPECT_TRUE(music == "Sounds/tapis_30s_1.m4v" || music == "Sounds/tapis_30s_2.m4v") << music;
    EXPECT_TRUE(textOnScreen("LettresSceneDuoWait"));
    EXPECT_TRUE(pictureOnScreen("GFX/LETTRES/ct_support_carnet.png"));
    // The note alone: no answer board, whose empty slots showed around it.
    EXPECT_FALSE(pictureOnScreen("GFX/LETTRES/ct_bg_mode_lettres.png"));
    EXPECT_FALSE(pictureOnScreen("GFX/LETTRES/ct_letter_blank.png"));
    EXPECT_TRUE(onScreen(r->getValidateButton()));
    EXPECT_TRUE(onScreen(r->getAbandonButton()));
    EXPECT_FALSE(pictureOnScreen("GFX/COMMON/bt_annuler_up.png"));
    tapAt(LettresScene::homePosition(0));
    EXPECT_EQ(r->getAnswerCount(), 0);
    EXPECT_TRUE(allTilesHome(r));
    screenshot("letters_duo_thinking.png");

    // Validate: the thinking is over, player 1 is announced.
    Driver::wait(2);
    tapAt(kValidate);
    EXPECT_EQ(r->getDuoPhase(), 1);
    expectAnnounced(r, "Camille", "GFX/AVATARS/ct_avatar_03.png");
    EXPECT_FALSE(onScreen(r->getGauge()));
    EXPECT_EQ(findText("LettresSceneDuoWait"), nullptr);
    EXPECT_EQ(findSprite("GFX/LETTRES/ct_support_carnet.png"), nullptr);
    screenshot("letters_duo_player1.png");

    // Player 1 enters the best word, untimed.
    tapAt(kContinue);
    EXPECT_TRUE(r->getInterfaceShown());
    EXPECT_TRUE(shown(r->getPlayLayer()));
    EXPECT_FALSE(shown(r->getDuoLayer()));
    EXPECT_TRUE(onScreen(findLabel("Réponse de Camille")));
    EXPECT_TRUE(pictureOnScreen("GFX/AVATARS/ct_avatar_03.png"));
    EXPECT_FALSE(onScreen(r->getAbandonButton()));
    const std::string best = bestWord();
    ASSERT_GE(best.size(), 2u) << r->getDrawnLetters();
    const std::string word1 = enter(r, best);
    EXPECT_EQ(r->answerLetters(), best);
    screenshot("letters_duo_player1_entry.png");
    Driver::wait(40);
    EXPECT_EQ(round(), r);
    EXPECT_EQ(r->getDuoPhase(), 1);
    takeSounds();
    tapAt(kValidate);

    // The guest is announced; player 1's word is kept and the tiles have gone home.
    EXPECT_EQ(count(takeSounds(), "Sounds/item_back.m4v"), 10);
    EXPECT_EQ(r->getDuoPhase(), 2);
    expectAnnounced(r, "Bastien", "GFX/AVATARS/ct_avatar_05.png");
    EXPECT_FALSE(onScreen(findLabel("Camille")));
    EXPECT_FALSE(pictureOnScreen("GFX/AVATARS/ct_avatar_03.png"));
    EXPECT_EQ(context()->getPlayP1LTWord(), word1);
    EXPECT_TRUE(context()->getPlayP1LTValidWord());
    screenshot("letters_duo_player2.png");

    tapAt(kContinue);
    EXPECT_TRUE(allTilesHome(r));
    EXPECT_TRUE(onScreen(findLabel("Réponse de Bastien")));
    EXPECT_TRUE(pictureOnScreen("GFX/AVATARS/ct_avatar_05.png"));
    tapAt(LettresScene::homePosition(0));  // a one-letter answer
    EXPECT_EQ(r->getAnswerCount(), 1);
    screenshot("letters_duo_player2_entry.png");
    tapAt(kValidate);

    // Player 1's longest word against a refused one.
    ASSERT_TRUE(showing("FeedBackScene"));
    EXPECT_EQ(context()->getPlayP2LTWord().size(), 1u);
    EXPECT_FALSE(context()->getPlayP2LTValidWord());
    const int length = static_cast<int>(word1.size());
    EXPECT_EQ(context()->getPlayP1Result(), 1);
    EXPECT_EQ(context()->getPlayP2Result(), 4);
    EXPECT_EQ(context()->getPointsWon(), length);
    EXPECT_EQ(stored("currentDuoMyScore"), length);
    EXPECT_EQ(stored("currentDuoP2Score"), 0);
    EXPECT_EQ(stored("currentDuoGame"), 2);
    EXPECT_EQ(stored("solo_total_points_won"), 0);
    EXPECT_EQ(stored("currentSoloGame"), 0);
    Driver::wait(1.5f);
    screenshot("letters_duo_feedback.png");
}

TEST_F(LocalDuoTest, TheThinkingEndsAtOnceOnValidationOrWhenTheTimeRunsOut) {
    for (bool byValidation : {true, false}) {
        SCOPED_TRACE(byValidation ? "validated" : "time out");
        LettresScene* r = openDuoRound(1);
        ASSERT_NE(r, nullptr);
        drawAtRandom();
        ASSERT_EQ(r->getDuoPhase(), 0);
        ASSERT_TRUE(onScreen(r->getGauge()));
        if (byValidation) {
            Driver::wait(4);
            tapAt(kValidate);
            const float stopped = r->getElapsed();
            EXPECT_LT(stopped, 5);
            EXPECT_EQ(r->getDuoPhase(), 1);
            EXPECT_FALSE(onScreen(r->getGauge()));
            EXPECT_FALSE(engine::Audio::getInstance()->isBackgroundMusicPlaying());
            // The timer is stopped: the announcement waits as long as it takes.
            Driver::wait(35);
            EXPECT_EQ(r->getElapsed(), stopped);
            EXPECT_EQ(round(), r);
        } else {
            Driver::wait(29.4f);
            EXPECT_EQ(r->getDuoPhase(), 0);
            tapAt(LettresScene::homePosition(4));  // still thinking: the tiles do not move
            EXPECT_TRUE(allTilesHome(r));
            Driver::wait(0.8f);
            EXPECT_NEAR(r->getElapsed(), 30, 0.2);
            EXPECT_FALSE(onScreen(r->getGauge()));
            EXPECT_FALSE(engine::Audio::getInstance()->isBackgroundMusicPlaying());
        }
        EXPECT_EQ(r->getDuoPhase(), 1);
        expectAnnounced(r, "Camille", "GFX/AVATARS/ct_avatar_03.png");
        EXPECT_FALSE(r->getInterfaceShown());
        EXPECT_FALSE(r->getTile(4)->getIsActive());

        // The tiles move once continue has shown the board.
        tapAt(kContinue);
        EXPECT_TRUE(r->getInterfaceShown());
        EXPECT_FALSE(onScreen(r->getAbandonButton()));
        tapAt(LettresScene::homePosition(4));
        EXPECT_EQ(r->getAnswerCount(), 1);
        EXPECT_EQ(r->getDuoPhase(), 1);
    }
}

TEST_F(LocalDuoTest, TheOutcomeIsWrittenForBothPlayers) {
    // The round has given way to the feedback: what it decided is read in the context and the store.
    enum Entry { kNothing, kOneLetter, kBest };
    struct Case {
        const char* what;
        Entry p1, p2;
        int p1Result, p2Result;
        bool p1Scores, p2Scores;
    };
    const Case cases[] = {
        {"player 1's longest word against one letter", kBest, kOneLetter, 1, 4, true, false},
        {"nothing from player 1, the guest's longest word", kNothing, kBest, 4, 1, false, true},
        {"the same word twice", kBest, kBest, 2, 2, true, true},
        {"nothing from either", kNothing, kNothing, 4, 4, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store()->setIntegerForKey(key("currentDuoMyScore"), 7);
        store()->setIntegerForKey(key("currentDuoP2Score"), 3);
        LettresScene* r = openDuoRound(5);
        ASSERT_NE(r, nullptr);
        drawAtRandom();
        tapAt(kValidate);  // end of the thinking
        tapAt(kContinue);
        const std::string best = bestWord();
        ASSERT_GE(best.size(), 2u) << r->getDrawnLetters();
        const int length = static_cast<int>(best.size());
        auto enterEntry = [&](Entry e) {
            if (e == kBest) enter(r, best);
            if (e == kOneLetter) tapAt(LettresScene::homePosition(0));
        };
        enterEntry(c.p1);
        tapAt(kValidate);
        ASSERT_EQ(r->getDuoPhase(), 2);
        tapAt(kContinue);
        EXPECT_TRUE(allTilesHome(r));  // whatever player 1 entered
        enterEntry(c.p2);
        tapAt(kValidate);
        ASSERT_TRUE(showing("FeedBackScene"));

        EXPECT_EQ(context()->getPlayP1LTWord().size(), c.p1 == kBest ? best.size() : c.p1 == kOneLetter);
        EXPECT_EQ(context()->getPlayP1LTValidWord(), c.p1 == kBest);
        EXPECT_EQ(context()->getPlayP2LTWord().size(), c.p2 == kBest ? best.size() : c.p2 == kOneLetter);
        EXPECT_EQ(context()->getPlayP2LTValidWord(), c.p2 == kBest);
        EXPECT_EQ(context()->getPlayP1Result(), c.p1Result);
        EXPECT_EQ(context()->getPlayP2Result(), c.p2Result);
        EXPECT_EQ(context()->getPointsWon(), c.p1Scores || c.p2Scores ? length : 0);
        EXPECT_EQ(stored("currentDuoMyScore"), 7 + (c.p1Scores ? length : 0));
        EXPECT_EQ(stored("currentDuoP2Score"), 3 + (c.p2Scores ? length : 0));
        EXPECT_EQ(stored("currentDuoGame"), 6);
        EXPECT_EQ(stored("solo_total_points_won"), 0);
        EXPECT_EQ(stored("currentSoloMyScore"), 0);
    }
}

TEST_F(LocalDuoTest, TheQuitQuestionStandsInForWhatIsShownAndComesBackToIt) {
    LettresScene* r = openDuoRound(1);
    ASSERT_NE(r, nullptr);
    drawAtRandom();

    // While thinking, the abandon button asks; "no" comes back to the round.
    tapAt(kAbandon);
    EXPECT_TRUE(r->getQuitShown());
    EXPECT_TRUE(textOnScreen("DuoQuitText"));
    EXPECT_FALSE(shown(r->getPlayLayer()));
    tapAt(kQuitNo);
    EXPECT_FALSE(r->getQuitShown());
    EXPECT_TRUE(shown(r->getPlayLayer()));

    // The time runs out behind the question: the announcement waits for it to close.
    tapAt(kAbandon);
    Driver::wait(31);
    EXPECT_EQ(r->getDuoPhase(), 1);
    EXPECT_TRUE(textOnScreen("DuoQuitText"));
    EXPECT_FALSE(shown(r->getDuoLayer()));
    EXPECT_FALSE(shown(r->getPlayLayer()));
    EXPECT_FALSE(onScreen(findLabel("Camille")));
    tapAt(kQuitNo);
    EXPECT_TRUE(shown(r->getDuoLayer()));
    EXPECT_TRUE(onScreen(findLabel("Camille")));
    EXPECT_FALSE(shown(r->getPlayLayer()));

    // Over an announcement the back key asks, and closes the question again.
    Driver::back();
    Driver::frames(1);
    EXPECT_TRUE(r->getQuitShown());
    EXPECT_TRUE(textOnScreen("DuoQuitText"));
    EXPECT_FALSE(onScreen(findLabel("Camille")));
    screenshot("letters_duo_quit_over_announcement.png");
    Driver::back();
    Driver::frames(1);
    EXPECT_FALSE(r->getQuitShown());
    EXPECT_TRUE(onScreen(findLabel("Camille")));
    EXPECT_FALSE(shown(r->getPlayLayer()));

    // During an entry the question covers the board and gives it back.
    tapAt(kContinue);
    Driver::back();
    Driver::frames(1);
    EXPECT_FALSE(shown(r->getPlayLayer()));
    tapAt(kQuitNo);
    EXPECT_TRUE(shown(r->getPlayLayer()));
    EXPECT_FALSE(shown(r->getDuoLayer()));
    tapAt(kValidate);

    // "Yes" over the guest's announcement leaves the match without counting the game.
    ASSERT_EQ(r->getDuoPhase(), 2);
    Driver::back();
    Driver::frames(1);
    EXPECT_FALSE(onScreen(findLabel("Bastien")));
    tapAt(kQuitYes);
    EXPECT_TRUE(showing("MainMenuScene"));
    EXPECT_EQ(stored("currentDuoGame"), 1);
    EXPECT_EQ(stored("currentDuoMyScore"), 0);
    EXPECT_EQ(stored("currentDuoP2Score"), 0);
}

}  // namespace
