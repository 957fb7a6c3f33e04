// Set and match decisions, and what the end of a solo match writes to the
// campaign: medals, unlocking, the run of a challenge and its cup, the restart.
#include <gtest/gtest.h>

#include "StoreFixture.h"
#include "match/MatchRules.h"

using match::Decision;
using match::MatchState;
using match::SetResult;

namespace {

// The arguments follow the field order of MatchState: the set from 0, the games played in it, the
// two scores, then the sets won by each side.
MatchState state(int round, int game, int myScore, int p2Score, int myWon, int p2Won) {
    return MatchState{round, game, myScore, p2Score, myWon, p2Won};
}

}  // namespace

// decide takes the state after a game and the set length, and returns both the verdict and the
// state to store next. It works without a store, so a row is a state, a length and the expected
// answer.
TEST(MatchDecision, AfterEachGame) {
    struct Case {
        const char* what;
        MatchState before;
        int setLength;
        SetResult set;
        bool over, playerWon;
        MatchState next;
        bool nextIsLetters;
    };
    // A set closes when at least the nominal number of games is played and the scores differ. At
    // length 4, 30 to 20 after four games closes it, 20 to 20 goes on, and 25 to 27 after the
    // fifth game closes it. A second set won ends the match.
    const Case cases[] = {
        {"first game to play", state(0, 0, 0, 0, 0, 0), 4, SetResult::Going, false, false,
         state(0, 0, 0, 0, 0, 0), false},
        {"second game: letters", state(0, 1, 10, 5, 0, 0), 4, SetResult::Going, false, false,
         state(0, 1, 10, 5, 0, 0), true},
        {"last nominal game to play", state(0, 3, 10, 5, 0, 0), 4, SetResult::Going, false, false,
         state(0, 3, 10, 5, 0, 0), true},
        {"set won, numbers again", state(0, 4, 30, 20, 0, 0), 4, SetResult::PlayerWon, false, false,
         state(1, 0, 0, 0, 1, 0), false},
        {"set lost", state(1, 4, 20, 30, 1, 0), 4, SetResult::OpponentWon, false, false,
         state(2, 0, 0, 0, 1, 1), false},
        {"drawn set: an extra numbers game", state(0, 4, 20, 20, 0, 0), 4, SetResult::Drawn, false, false,
         state(0, 4, 20, 20, 0, 0), false},
        {"still drawn: an extra letters game", state(0, 5, 25, 25, 0, 0), 4, SetResult::Drawn, false, false,
         state(0, 5, 25, 25, 0, 0), true},
        {"extra game decides", state(0, 5, 25, 27, 0, 0), 4, SetResult::OpponentWon, false, false,
         state(1, 0, 0, 0, 0, 1), false},
        {"won 2-0 after two sets", state(1, 8, 40, 10, 1, 0), 8, SetResult::PlayerWon, true, true,
         state(1, 8, 40, 10, 2, 0), false},
        {"lost 2-1 after three sets", state(2, 12, 10, 30, 1, 1), 12, SetResult::OpponentWon, true, false,
         state(2, 12, 10, 30, 1, 2), false},
        {"eight games a set", state(0, 7, 10, 5, 0, 0), 8, SetResult::Going, false, false,
         state(0, 7, 10, 5, 0, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Decision d = match::decide(c.before, c.setLength);
        EXPECT_EQ(d.set, c.set);
        EXPECT_EQ(d.matchOver, c.over);
        EXPECT_EQ(d.playerWonMatch, c.playerWon);
        // No row starts with two sets already won, so each of these verdicts is reached for the
        // first time.
        EXPECT_FALSE(d.alreadyDecided);
        // The verdict keeps the number of the set just looked at, because next may already hold
        // the following one.
        EXPECT_EQ(d.decidedSet, c.before.round);
        EXPECT_TRUE(d.next == c.next);
        // A decided match has no next game, so these two fields are checked for the other rows
        // alone.
        if (!c.over) {
            EXPECT_EQ(d.nextGame, c.next.game);
            EXPECT_EQ(d.nextIsLetters, c.nextIsLetters);
        }
    }
}

TEST(MatchDecision, TheSetScoresStayForTheResultOfTheSet) {
    // The result needs the old scores with the new set count, while the store needs the new set.
    // One call returns both states so that neither has to be rebuilt from the other.
    const Decision d = match::decide(state(0, 4, 30, 20, 0, 0), 4);
    EXPECT_TRUE(d.afterSet == state(0, 4, 30, 20, 1, 0));  // shown on the result layer
    EXPECT_TRUE(d.next == state(1, 0, 0, 0, 1, 0));        // then the new set starts from nothing
}

TEST(MatchDecision, AMatchFoundDecidedIsNotCountedAgain) {
    // A challenge match won, its result layer left with the back key: the keys still hold it.
    const Decision d = match::decide(state(1, 4, 30, 10, 2, 0), 4);
    // A state that already holds two sets won is recognised before anything is added. Otherwise
    // the count would reach three and the end of the match would be applied again.
    EXPECT_TRUE(d.alreadyDecided);
    EXPECT_TRUE(d.matchOver);
    EXPECT_TRUE(d.playerWonMatch);
    EXPECT_EQ(d.set, SetResult::PlayerWon);
    EXPECT_TRUE(d.afterSet == state(1, 4, 30, 10, 2, 0));
    // Nothing moves: the same state is returned for showing and for storing, which makes reopening
    // the screen harmless to the counts.
    EXPECT_TRUE(d.next == d.afterSet);
}

TEST(MatchDecision, PlayModesAndTimesOfTheNextGame) {
    // Letters use the mode right after numbers, 5 after 4 in solo and 7 after 6 in duo. The time
    // depends on the kind of game and not on the kind of match.
    EXPECT_EQ(match::playModeFor(match::Kind::Solo, false), 4);
    EXPECT_EQ(match::playModeFor(match::Kind::Solo, true), 5);
    EXPECT_EQ(match::playModeFor(match::Kind::Duo, false), 6);
    EXPECT_EQ(match::playModeFor(match::Kind::Duo, true), 7);
    EXPECT_EQ(match::gameTimeFor(false), 45);
    EXPECT_EQ(match::gameTimeFor(true), 30);
}

// ---- the end of a solo match ----

class SoloEndTest : public matchtest::StoreTest {
  protected:
    // The match as the game handler leaves it when it is decided.
    void decided(int level, int adversary, int challenge, int position, int myWon, int p2Won) {
        set("currentSoloLevel_p1", level);
        set("currentAdversaire_p1", adversary);
        set("currentSoloChallenge_p1", challenge);
        set("currentSoloChallengePos_p1", position);
        set("currentSoloMyRoundWon_p1", myWon);
        set("currentSoloP2RoundWon_p1", p2Won);
        set("currentSoloRound_p1", myWon + p2Won - 1);
        set("currentSoloGame_p1", 4);
        set("currentSoloMyScore_p1", myWon == 2 ? 30 : 10);
        set("currentSoloP2Score_p1", myWon == 2 ? 10 : 30);
        // The flag is false while a match is in progress. Forgetting the match must turn it back
        // to true.
        store().setBoolForKey("currentSoloNewGame_p1", false);
    }
    // Level and adversary go to -1, since level 0 is a real level and a zero there would look like
    // a match in progress. The challenge goes to 0, which means a simple match.
    void expectMatchForgotten() {
        EXPECT_EQ(get("currentSoloLevel_p1"), -1);
        EXPECT_EQ(get("currentAdversaire_p1"), -1);
        EXPECT_EQ(get("currentSoloChallenge_p1"), 0);
        EXPECT_EQ(get("currentSoloChallengePos_p1"), 0);
        EXPECT_EQ(get("currentSoloMyRoundWon_p1"), 0);
        EXPECT_EQ(get("currentSoloP2RoundWon_p1"), 0);
        EXPECT_EQ(get("currentSoloGame_p1"), 0);
        EXPECT_TRUE(store().getBoolForKey("currentSoloNewGame_p1"));
    }
};

// The simple match has challenge 0. The rows vary the medal held before, the sets lost and the
// level moved on to, since these decide the medal, the frontier, the event and the sound.
TEST_F(SoloEndTest, SimpleMatches) {
    struct Case {
        const char* what;
        int level, adversary, gameLevel;  // gameLevel as the level decision left it
        int heldMedal, unlockedBefore;
        int myWon, p2Won;
        int medal, unlocked;
        const char* event;
        const char* sound;
        bool bigMedal;
        match::EndButton button;
    };
    const Case cases[] = {
        {"first win, 2-1, against adversary 1", 0, 1, 1, 0, 0, 2, 1, 1, 1, "FIRST_WIN_ADV1_FULL",
         "Sounds/win_2a.m4v", false, match::EndButton::None},
        {"a later 2-0 win against adversary 1", 0, 1, 0, 1, 1, 2, 0, 2, 1, "", "Sounds/win_2b.m4v", true,
         match::EndButton::None},
        {"2-0 again: the medal is already held", 0, 1, 0, 2, 1, 2, 0, 2, 1, "", "Sounds/win_2a.m4v", false,
         match::EndButton::None},
        {"2-1 after a medal keeps the medal", 2, 3, 2, 2, 5, 2, 1, 2, 5, "", "Sounds/win_2a.m4v", false,
         match::EndButton::None},
        {"level 3 opens level 5 and challenge 1", 3, 4, 5, 0, 3, 2, 1, 1, 5, "FIRST_WIN_ADV4",
         "Sounds/win_2a.m4v", false, match::EndButton::None},
        {"level 7 opens level 9 and challenge 2", 7, 7, 9, 0, 7, 2, 0, 2, 9, "FIRST_WIN_ADV7",
         "Sounds/win_2b.m4v", true, match::EndButton::None},
        {"level 11 opens challenge 3", 11, 10, 12, 0, 11, 2, 1, 1, 12, "FIRST_WIN_ADV10", "Sounds/win_2a.m4v",
         false, match::EndButton::None},
        {"a defeat", 5, 5, 5, 0, 5, 1, 2, 0, 5, "", "", false, match::EndButton::Restart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one store, so the counters return to zero and the checks below can expect
        // exactly 0 or 1.
        for (const char* k :
             {"solo_win_in_2_rounds_count_p1", "solo_win_in_3_rounds_count_p1", "solo_loose_count_p1"})
            set(k, 0);
        set(campaign::adversaryMedalKey(c.adversary, 1), c.heldMedal);
        set(campaign::levelMedalKey(c.level, 1), c.heldMedal);
        set("unlockedLevel_p1", c.unlockedBefore);
        decided(c.level, c.adversary, 0, 0, c.myWon, c.p2Won);

        // The level passed in may already be the next one. In the row for level 3 it is 5, yet the
        // medal must go to level 3, so the level that was played has to come from the stored
        // match.
        const match::SoloEnd end = match::endSoloMatch(store(), 1, 0, c.adversary, c.gameLevel);

        // The better result stays: a 2-1 win after a medal leaves 2 in place, and a defeat leaves
        // 0.
        EXPECT_EQ(get(campaign::adversaryMedalKey(c.adversary, 1)), c.medal);
        EXPECT_EQ(get(campaign::levelMedalKey(c.level, 1)), c.medal);
        // The frontier follows the level passed in only when that is higher. The replay of level 2
        // with 5 unlocked leaves 5.
        EXPECT_EQ(get("unlockedLevel_p1"), c.unlocked);
        EXPECT_EQ(end.analyticsEvent, c.event);
        EXPECT_EQ(end.sound, c.sound);
        EXPECT_EQ(end.bigMedal, c.bigMedal);
        EXPECT_EQ(end.button, c.button);
        // The achievement goes with the big medal, when a win in two sets is gained and was not
        // held before. Winning 2-0 again gives neither.
        EXPECT_EQ(end.achievements, c.bigMedal ? std::vector<std::string>{"ZORM_CLA_GAGNE_EN_2M_ADV" +
                                                                          std::to_string(c.adversary)}
                                               : std::vector<std::string>{});
        const bool lost = c.myWon != 2;
        // The comparison gives 0 or 1, so a win adds to one of the two win counters by its number
        // of sets, and a defeat to neither.
        EXPECT_EQ(get("solo_win_in_2_rounds_count_p1"), !lost && c.p2Won == 0);
        EXPECT_EQ(get("solo_win_in_3_rounds_count_p1"), !lost && c.p2Won == 1);
        EXPECT_EQ(get("solo_loose_count_p1"), lost);
        expectMatchForgotten();
    }
}

TEST_F(SoloEndTest, AChallengeRunGoesOnAfterAWinBeforeItsLastMatch) {
    // Position 1 of challenge 2 is adversary 5, beaten by 2 to 1, so the run result to store is 1.
    decided(8, 5, 2, 1, 2, 1);
    const match::SoloEnd end = match::endSoloMatch(store(), 1, 2, 5, 8);
    EXPECT_EQ(get("medal_ch2_LVL1_p1"), 1);
    EXPECT_EQ(end.button, match::EndButton::NextAdversary);
    EXPECT_EQ(end.sound, "Sounds/win_2a.m4v");
    // A run is counted when it ends, by a defeat or by its fourth win, and not after a win on the
    // way.
    EXPECT_EQ(get("solo_ch_play_count_p1"), 0);
    // The finished match stays in the store until the next adversary is met.
    EXPECT_EQ(get("currentSoloMyRoundWon_p1"), 2);
    EXPECT_EQ(get("currentSoloLevel_p1"), 8);
    EXPECT_EQ(get("currentAdversaire_p1"), 5);

    // Moving on is a separate step after the end of the match: the position goes from 1 to 2,
    // which gives adversary 6, and the sets and scores are cleared.
    match::goToNextAdversary(store(), 1, 2);
    EXPECT_EQ(get("currentAdversaire_p1"), 6);
    EXPECT_EQ(get("currentSoloChallengePos_p1"), 2);
    EXPECT_EQ(get("currentSoloMyRoundWon_p1"), 0);
    EXPECT_EQ(get("currentSoloP2RoundWon_p1"), 0);
    EXPECT_EQ(get("currentSoloRound_p1"), 0);
    EXPECT_EQ(get("currentSoloGame_p1"), 0);
    EXPECT_EQ(get("currentSoloMyScore_p1"), 0);
    // The level and the challenge stay, since it is still the same run.
    EXPECT_EQ(get("currentSoloLevel_p1"), 8);
    EXPECT_EQ(get("currentSoloChallenge_p1"), 2);
    // The earlier results must survive the move, because the cup is worked out from all four at
    // the end.
    EXPECT_EQ(get("medal_ch2_LVL1_p1"), 1);
    EXPECT_FALSE(store().getBoolForKey("currentSoloNewGame_p1"));
}

TEST_F(SoloEndTest, ACompletedRunEarnsItsCup) {
    struct Case {
        const char* what;
        std::array<int, 3> earlier;  // results of positions 0 to 2
        int lastLostSets;
        int heldCup;
        bool improved;
        int cup;
        std::vector<std::string> achievements;
        const char* sound;
    };
    // The grade is compared with the cup already held. Grade 3 over cup 1 brings the achievements
    // of the two grades in between and reached, grade 3 over cup 3 brings none, and a first grade
    // 4 brings four.
    const Case cases[] = {
        {"2, 1, 2, 2 over a bronze cup",
         {2, 1, 2},
         0,
         1,
         true,
         3,
         {"ZORM_CLA_CONFIRMES_COUPE_ARGENT", "ZORM_CLA_CONFIRMES_COUPE_OR"},
         "Sounds/win_3b.m4v"},
        {"2, 1, 2, 2 over a gold cup", {2, 1, 2}, 0, 3, false, 3, {}, "Sounds/win_3a.m4v"},
        {"four 2-0 wins, first cup",
         {2, 2, 2},
         0,
         0,
         true,
         4,
         {"ZORM_CLA_CONFIRMES_COUPE_BRONZE", "ZORM_CLA_CONFIRMES_COUPE_ARGENT", "ZORM_CLA_CONFIRMES_COUPE_OR",
          "ZORM_CLA_CONFIRMES_COUPE_DIAMANT"},
         "Sounds/win_3b.m4v"},
        {"no 2-0 win: no cup", {1, 1, 1}, 1, 0, false, 0, {}, "Sounds/win_3a.m4v"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set("solo_ch_play_count_p1", 0);
        set("solo_ch_win_count_p1", 0);
        set("cup_ch2_p1", c.heldCup);
        // The test stores positions 0 to 2. The result of position 3 is left for endSoloMatch to
        // work out from the sets of the last match.
        for (int p = 0; p < 3; ++p) set(campaign::runResultKey(2, p, 1), c.earlier[p]);
        decided(8, 7, 2, 3, 2, c.lastLostSets);

        const match::SoloEnd end = match::endSoloMatch(store(), 1, 2, 7, 8);

        EXPECT_EQ(end.button, match::EndButton::ChallengeEnd);
        EXPECT_EQ(end.cupImproved, c.improved);
        EXPECT_EQ(end.cup, c.cup);
        // A cup that is not better leaves the store as it was, and a run that equals the held cup
        // is not an improvement.
        EXPECT_EQ(get("cup_ch2_p1"), c.improved ? c.cup : c.heldCup);
        EXPECT_EQ(end.achievements, c.achievements);
        EXPECT_EQ(end.sound, c.sound);
        // The results are read from the returned value because the stored ones are cleared by the
        // same call, as checked below.
        EXPECT_EQ(end.runResults[3],
                  campaign::medalForWin(c.lastLostSets));  // the run as it ended, for the banner
        EXPECT_EQ(get("solo_ch_play_count_p1"), 1);
        // The run counts as won even when it earns no cup, as in the row with four wins in three
        // sets.
        EXPECT_EQ(get("solo_ch_win_count_p1"), 1);
        for (int p = 0; p < 4; ++p) EXPECT_EQ(get(campaign::runResultKey(2, p, 1)), 0) << p;
        expectMatchForgotten();
        EXPECT_EQ(get("unlockedLevel_p1"), 0);  // challenges open nothing
    }
}

TEST_F(SoloEndTest, ALostChallengeRestartsFromItsFirstMatch) {
    set("medal_ch3_LVL0_p1", 2);
    set("medal_ch3_LVL1_p1", 1);
    // Position 2 of challenge 3 is adversary 9, lost by 1 to 2 after two matches won.
    decided(12, 9, 3, 2, 1, 2);
    const match::SoloEnd end = match::endSoloMatch(store(), 1, 3, 9, 12);
    EXPECT_EQ(end.button, match::EndButton::Restart);
    EXPECT_EQ(end.sound, "");
    EXPECT_EQ(get("solo_ch_play_count_p1"), 1);
    EXPECT_EQ(get("solo_ch_win_count_p1"), 0);
    // The two earlier wins are lost with the run. If they stayed, the next attempt would begin
    // with results it had not earned.
    EXPECT_EQ(get("medal_ch3_LVL0_p1"), 0);
    EXPECT_EQ(get("medal_ch3_LVL1_p1"), 0);
    expectMatchForgotten();

    // The stored match is already forgotten, so the challenge and the level are passed in again.
    // Although adversary 9 is given, the run restarts at position 0 with adversary 7.
    match::restartMatch(store(), 1, 3, 9, 12);
    EXPECT_EQ(get("currentAdversaire_p1"), 7);
    EXPECT_EQ(get("currentSoloChallenge_p1"), 3);
    EXPECT_EQ(get("currentSoloChallengePos_p1"), 0);
    EXPECT_EQ(get("currentSoloLevel_p1"), 12);
    EXPECT_FALSE(store().getBoolForKey("currentSoloNewGame_p1"));
}

TEST_F(SoloEndTest, ALostSimpleMatchRestartsAgainstTheSameAdversary) {
    decided(6, 6, 0, 0, 0, 2);
    match::endSoloMatch(store(), 1, 0, 6, 6);
    // Without a challenge the adversary passed in is the one met again. The order matters:
    // endSoloMatch clears the match, and restartMatch then writes it anew.
    match::restartMatch(store(), 1, 0, 6, 6);
    EXPECT_EQ(get("currentAdversaire_p1"), 6);
    EXPECT_EQ(get("currentSoloLevel_p1"), 6);
    EXPECT_EQ(get("currentSoloChallenge_p1"), 0);
    EXPECT_EQ(get("currentSoloMyRoundWon_p1"), 0);
    EXPECT_EQ(get("currentSoloP2RoundWon_p1"), 0);
    EXPECT_FALSE(store().getBoolForKey("currentSoloNewGame_p1"));
}

TEST_F(SoloEndTest, TheStoreIsFlushedAtTheEnd) {
    decided(0, 1, 0, 0, 2, 0);
    match::endSoloMatch(store(), 1, 0, 1, 1);
    store_.reset();
    // A second store opened on the same directory sees what was written to disk, not values held
    // in memory by the first one.
    engine::UserDefault reread(dir_.string());
    EXPECT_EQ(reread.getIntegerForKey("medal_ADV0_p1"), 2);
    // Level 0 was won with level 1 passed in as the next, so the frontier of 1 must be on disk
    // together with the medal and the forgotten match.
    EXPECT_EQ(reread.getIntegerForKey("unlockedLevel_p1"), 1);
    EXPECT_EQ(reread.getIntegerForKey("currentSoloLevel_p1"), -1);
}
