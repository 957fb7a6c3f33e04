// A letters round of a duo on one device played by keys only: the two
// players' picks, the end of the thinking, both entries and the hand-over end
// as the same round tapped.
#include "DuoFixture.h"
#include "ScreenFixtures.h"

namespace {

using lettersduotest::kContinue;
using lettersduotest::kValidate;
using lettersduotest::LettersDuoTest;

class DuoKeysTest : public LettersDuoTest {
  protected:
    struct Outcome {
        std::string drawn, p1Word, p2Word;
        bool p1Valid = false, p2Valid = false;
        int p1Result = 0, p2Result = 0, points = 0, myScore = 0, p2Score = 0, games = 0;
        bool operator==(const Outcome&) const = default;
    };

    // A round on a fresh duo letter bag (so that both rounds draw alike), played by `play`.
    Outcome playRound(const std::function<void(LettresScene*)>& play) {
        context()->initPool(2);
        context()->savePool(2);
        const int myScore = stored("currentDuoMyScore"), p2Score = stored("currentDuoP2Score");
        Outcome o;
        // Kept alive past its screen, for its draw.
        const engine::RefPtr<LettresScene> r = openDuoRound(1);  // player 1 chooses first
        if (!r) return o;
        play(r.get());
        EXPECT_TRUE(showing("FeedBackScene"));
        o.drawn = r->getDrawnLetters();
        o.p1Word = context()->getPlayP1LTWord();
        o.p2Word = context()->getPlayP2LTWord();
        o.p1Valid = context()->getPlayP1LTValidWord();
        o.p2Valid = context()->getPlayP2LTValidWord();
        o.p1Result = context()->getPlayP1Result();
        o.p2Result = context()->getPlayP2Result();
        o.points = context()->getPointsWon();
        o.myScore = stored("currentDuoMyScore") - myScore;
        o.p2Score = stored("currentDuoP2Score") - p2Score;
        o.games = stored("currentDuoGame");
        return o;
    }
};

TEST_F(DuoKeysTest, ARoundByKeysEndsAsItsTaps) {
    const std::string kinds = "cvcvcvcvcc";
    std::string best, guest;
    const Outcome tapped = playRound([&](LettresScene* r) {
        chooseLetters(kinds);
        tapAt(kValidate);  // the thinking ends
        tapAt(kContinue);
        best = bestWord();
        enter(r, best);
        tapAt(kValidate);
        tapAt(kContinue);
        guest = best.substr(0, 2);
        enter(r, guest);
        tapAt(kValidate);
    });
    ASSERT_GE(best.size(), 3u) << tapped.drawn;

    const Outcome typed = playRound([&](LettresScene* r) {
        // Each player presses "C" or "V" in turn, as they would tap.
        std::string picks;
        for (char kind : kinds) picks += std::string("type ") + kind + "\nwait 0.6\n";
        screenfixtures::playScript(picks + "wait 0.5");
        ASSERT_EQ(r->getDrawnCount(), 10);
        ASSERT_EQ(r->getDuoPhase(), 0);
        screenfixtures::playScript("type " + best);  // thinking on paper: the tiles take nothing
        EXPECT_EQ(r->getAnswerCount(), 0);
        screenfixtures::playScript("key Return");  // the thinking ends
        EXPECT_EQ(r->getDuoPhase(), 1);
        EXPECT_TRUE(shown(r->getDuoLayer()));
        screenfixtures::playScript("type " + best);  // the announcement: still nothing
        EXPECT_EQ(r->getAnswerCount(), 0);
        screenfixtures::playScript("key Return\ntype " + best);
        EXPECT_EQ(r->answerLetters(), best);
        screenfixtures::playScript("key Return");  // player 1 done, the guest announced
        EXPECT_EQ(r->getDuoPhase(), 2);
        EXPECT_TRUE(shown(r->getDuoLayer()));
        screenfixtures::playScript("key Return\ntype " + guest + "\nkey Return");
    });
    EXPECT_EQ(typed, tapped);
    EXPECT_TRUE(typed.p1Valid);
    EXPECT_GT(typed.myScore, 0);
}

}  // namespace
