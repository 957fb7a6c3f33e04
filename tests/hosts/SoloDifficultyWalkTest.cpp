// Solo numbers rounds with the desktop host: the player loses round after
// round, the local rule answers for a less precise opponent, and the computer
// opponent of the next round plays as that answer says; the answer is kept
// over a restart.
#include "DesktopHostFixture.h"
#include "numbers/ChiffresScene.h"
#include "numbers/NumbersOpponent.h"
#include "numbers/NumbersSolver.h"
#include "solo/DifficultyRule.h"

using desktoptest::DesktopHostTest;

namespace {

const std::array<int, 6> kTiles = {25, 4, 3, 7, 2, 9};  // no simple construction of 107
constexpr int kTarget = 107;
constexpr int kAdversary = 1;
// After the draw: two music draws, then the opponent's exact chance (missed) and its pick.
const std::deque<int> kAfterDraw = {0, 0, 99, 3};

class SoloDifficultyWalk : public DesktopHostTest {
  protected:
    // What the opponent plays on this draw when the service answers `blu`.
    static CalculationObject opponentWith(int blu) {
        NumbersSolver solver;
        solver.findSolution(kTarget, kTiles);
        engine::Random::script({kAfterDraw[2], kAfterDraw[3]});
        CalculationObject cpu = NumbersOpponent::chooseCalculation(solver, kAdversary, [blu] { return blu; });
        engine::Random::clearScript();
        return cpu;
    }

    // One solo round in which the player validates an empty board (answers 0) and loses.
    void loseARound() {
        store()->setIntegerForKey("currentAdversaire_p1", kAdversary);
        store()->setIntegerForKey("currentSoloMyScore_p1", 0);
        store()->setIntegerForKey("currentSoloP2Score_p1", 0);
        context()->setGameMode(kGameModeSolo);
        context()->setPlayMode(kPlayModeSoloNumbers);
        context()->setGameTime(45);
        std::deque<int> script = numbersDraw(kTiles, kTarget);
        script.insert(script.end(), kAfterDraw.begin(), kAfterDraw.end());
        scriptRandom(script);
        showScene(ChiffresScene::scene());
        ASSERT_EQ(runningScreen(), "ChiffresScene");
        fastWait(5.8f);
        tapValidateRound();
        ASSERT_TRUE(until("FeedBackScene", 5));
    }
    std::string stateText() {
        return store()->getStringForKey(difficulty::storeKey(difficulty::RoundKind::Numbers, 1));
    }
};

}  // namespace

TEST_F(SoloDifficultyWalk, TheOpponentFollowsTheAnswerOfTheLocalRule) {
    const CalculationObject asItsLevel = opponentWith(0), lessPrecise = opponentWith(2);
    // The draw tells the two apart.
    ASSERT_NE(calculationText(asItsLevel), calculationText(lessPrecise));

    for (int round = 1; round <= difficulty::kTable.minRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        loseARound();
        EXPECT_EQ(context()->getPlayCPUCHCalc(), calculationText(asItsLevel));
    }
    EXPECT_EQ(stateText(), "2:LLLL");

    // The next round's opponent is less precise, and stays so after a restart.
    loseARound();
    EXPECT_EQ(context()->getPlayCPUCHCalc(), calculationText(lessPrecise));
    EXPECT_EQ(context()->getPlayP2CHValue(), lessPrecise.value);
    restart();
    loseARound();
    EXPECT_EQ(context()->getPlayCPUCHCalc(), calculationText(lessPrecise));
    EXPECT_EQ(stateText(), "2:LLLLLL");
}

TEST_F(SoloDifficultyWalk, TrainingRoundsAreNotCounted) {
    // A training round: its reports reach the service, which counts none of them.
    context()->setGameMode(kGameModeTraining);
    context()->setPlayMode(kPlayModeTrainingNumbers);
    context()->setGameTime(45);
    scriptRandom(numbersDraw(kTiles, kTarget));
    showScene(ChiffresScene::scene());
    fastWait(5.8f);
    tapValidateRound();
    ASSERT_TRUE(until("FeedBackScene", 5));
    EXPECT_EQ(stateText(), "");
}
