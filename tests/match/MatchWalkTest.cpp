// A player's solo match through the real screens: the level select, the game
// handler, a numbers round played with a scripted draw, its feedback, back to
// the game handler for the letters game; the match left and found again after
// the game is started anew; the end of the first set reached by a round's results.
#include <array>

#include "../solo/SoloFixture.h"
#include "match/FeedBackScene.h"
#include "match/GameHandlerScene.h"
#include "match/MatchRules.h"
#include "solo/SoloScene.h"

using solotest::SoloTest;

namespace {

const std::array<int, 6> kHundredSeven = {100, 7, 3, 2, 8, 10};  // 100 x 7 = 700 in one line

class MatchWalkTest : public SoloTest {
  protected:
    match::MatchState solo() { return match::load(*store(), match::Kind::Solo, 1); }

    // The game started anew on the same data folder: a new context and store read from disk.
    void restartTheGame() {
        Singleton::kill();
        engine::UserDefault::destroyInstance();
        Singleton* game = context();
        game->initDeviceResolutionSettings();
        engine::Driver::setReferenceFrame(game->getRefOriginPos(), game->getRefOriginScale());
        game->setSoloNbGames(4);
    }
};

}  // namespace

TEST_F(MatchWalkTest, FromTheLevelSelectThroughARoundToTheNextGame) {
    context()->setGameLevel(0);
    showScene(SoloScene::scene());
    tapButton(shownButton("GFX/COMMON/bt_play"));
    ASSERT_EQ(runningScreen(), "GameHandlerScene");
    EXPECT_TRUE(shows(text("GHNextChiffres", {1, 4})));

    // The numbers round: after the reveal, 100 x 7 = 700, validate.
    std::deque<int> draw = numbersDraw(kHundredSeven, 700);
    for (int n : {0, 1, 99}) draw.push_back(n);  // the music, then the computer's chance
    scriptRandom(draw);
    tapButton(shownButton("GFX/COMMON/bt_chiffres"));
    ASSERT_EQ(runningScreen(), "ChiffresScene");
    EXPECT_EQ(context()->getPlayMode(), 4);
    fastWait(5.8f);
    enterFirstTimesSecondAndValidate();
    ASSERT_TRUE(until("FeedBackScene", 5));
    EXPECT_EQ(context()->getPlayP1CHValue(), 700);
    EXPECT_EQ(context()->getPlayP1Result(), 1);
    const match::MatchState afterRound = solo();
    EXPECT_EQ(afterRound.game, 1);
    EXPECT_GT(afterRound.myScore, 0);
    engine::Driver::wait(1.6f);
    screenshot("walk_match_feedback.png");

    // Back to the game handler: the letters game comes next.
    tapButton(shownButton("GFX/COMMON/bt_suite"));
    ASSERT_EQ(runningScreen(), "GameHandlerScene");
    EXPECT_TRUE(shows(text("GHNextLettres", {2, 4})));
    EXPECT_TRUE(shows(text("GHscoreFormat", {afterRound.myScore})));
    EXPECT_EQ(context()->getPlayMode(), 5);
    EXPECT_TRUE(solo() == afterRound);
    screenshot("walk_match_next_game.png");

    // Left for the level select, the game closed and started again: the match is where it stopped.
    engine::Driver::back();
    engine::Driver::frames(1);
    ASSERT_EQ(runningScreen(), "SoloScene");
    restartTheGame();
    EXPECT_EQ(context()->getGameLevel(), 0);  // the level of the match in progress
    showScene(SoloScene::scene());
    EXPECT_TRUE(shows(gLocalizedString("SoloSceneLVLStarted")));
    tapButton(shownButton("GFX/COMMON/bt_play"));
    ASSERT_EQ(runningScreen(), "GameHandlerScene");
    EXPECT_TRUE(solo() == afterRound);
    EXPECT_TRUE(shows(text("GHNextLettres", {2, 4})));
    tapButton(shownButton("GFX/COMMON/bt_lettres"));
    ASSERT_EQ(runningScreen(), "LettresScene");
    EXPECT_EQ(context()->getGameTime(), 30);

    // The rest of the set, as the rounds leave it: the fourth game won by the player.
    match::save(*store(), match::Kind::Solo, 1, match::MatchState{0, 4, 42, 20, 0, 0});
    lettersMatch("ÉCRIRE", 1, "RIRE", 2, 10);
    showScene(FeedBackScene::scene());
    engine::Driver::wait(1.6f);  // the continue button pops in
    tapButton(shownButton("GFX/COMMON/bt_suite"));
    ASSERT_EQ(runningScreen(), "GameHandlerScene");
    EXPECT_TRUE(shows(text("GHP1WinRound", {"Léa", 1})));
    EXPECT_TRUE(solo() == (match::MatchState{1, 0, 0, 0, 1, 0}));
    tapButton(shownButton("GFX/COMMON/bt_suite"));
    EXPECT_TRUE(shows(text("GHroundCount", {2})));
    EXPECT_TRUE(shows(text("GHNextChiffres", {1, 4})));
    EXPECT_NE(shownButton("GFX/COMMON/bt_chiffres"), nullptr);
}
