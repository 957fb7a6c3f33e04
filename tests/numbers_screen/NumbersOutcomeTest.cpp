// Who wins a numbers round, in which class, for how many points, and what it
// writes to the profile.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "numbers/NumbersOutcome.h"

namespace {

class Store {
  public:
    Store() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zorm-outcome-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir_ = pattern;
        store_ = std::make_unique<engine::UserDefault>(dir_);
    }
    ~Store() {
        store_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    engine::UserDefault& operator*() { return *store_; }
    int get(const char* name, int slot = 2) {
        return store_->getIntegerForKey(std::string(name) + "_p" + std::to_string(slot));
    }

  private:
    std::string dir_;
    std::unique_ptr<engine::UserDefault> store_;
};

struct OutcomeCase {
    int player, opponent, target, best;
    const char* function;
    int resultArg, howArg;
    int p1Result, p2Result, points;
    int playerGain,
        opponentGain;  // to the match scores (the player's also to the lifetime total outside duo)
};

// Target 503 unless said otherwise.
const OutcomeCase kOutcomes[] = {
    // The player nearer: exact, the best reachable, another value.
    {503, 512, 503, 503, "goIWinLCEB", 1, 1, 1, 4, 10, 10, 0},
    {500, 490, 503, 500, "goIWinLRLPP", 1, 1, 2, 4, 10, 10, 0},
    {500, 512, 503, 503, "goIWinValeurLPP", 1, 1, 3, 4, 7, 7, 0},
    // The opponent nearer.
    {300, 503, 503, 503, "goP2WinLCEB", 0, 2, 4, 1, 10, 0, 10},
    {0, 506, 503, 500, "goP2WinLRLPP", 0, 2, 4, 2, 10, 0, 10},
    {450, 520, 503, 503, "goP2WinValeurLPP", 0, 0, 4, 3, 7, 0, 7},
    // Draws: both exact, both the best value on either side, both as far off.
    {503, 503, 503, 503, "goDrawLCEB", 3, 1, 1, 1, 10, 10, 10},
    {499, 507, 503, 507, "goDrawLRLPP", 3, 1, 2, 2, 10, 10, 10},
    {520, 520, 503, 503, "goDrawValeurLPP", 3, 1, 3, 3, 7, 7, 7},
};

TEST(NumbersOutcome, NineCasesWithTheirCodesPointsAndKeys) {
    for (const OutcomeCase& c : kOutcomes) {
        SCOPED_TRACE(c.function);
        const NumbersVerdict v = NumbersOutcome::classify(c.player, c.opponent, c.target, c.best);
        EXPECT_STREQ(NumbersOutcome::functionName(v.outcome), c.function);
        EXPECT_EQ(v.resultArg, c.resultArg);
        EXPECT_EQ(v.howArg, c.howArg);
        const NumbersAward a = NumbersOutcome::award(v.outcome);
        EXPECT_EQ(a.p1Result, c.p1Result);
        EXPECT_EQ(a.p2Result, c.p2Result);
        EXPECT_EQ(a.points, c.points);

        for (bool duo : {false, true}) {
            Store store;
            (*store).setIntegerForKey("solo_total_points_won_p2", 100);
            (*store).setIntegerForKey(duo ? "currentDuoMyScore_p2" : "currentSoloMyScore_p2", 20);
            (*store).setIntegerForKey(duo ? "currentDuoP2Score_p2" : "currentSoloP2Score_p2", 30);
            NumbersOutcome::addPoints(*store, 2, v.outcome, duo);
            EXPECT_EQ(store.get("solo_total_points_won"), duo ? 100 : 100 + c.playerGain) << "duo " << duo;
            EXPECT_EQ(store.get(duo ? "currentDuoMyScore" : "currentSoloMyScore"), 20 + c.playerGain);
            EXPECT_EQ(store.get(duo ? "currentDuoP2Score" : "currentSoloP2Score"), 30 + c.opponentGain);
            // The other mode's keys and the other slots are left alone.
            EXPECT_EQ(store.get(duo ? "currentSoloMyScore" : "currentDuoMyScore"), 0);
            EXPECT_EQ(store.get("currentSoloMyScore", 1) + store.get("currentDuoMyScore", 1), 0);
        }
    }
}

TEST(NumbersOutcome, HowClearTheGapBetweenTheDistancesIs) {
    const int table[][2] = {{0, 1}, {20, 1}, {21, 0}, {99, 0}, {100, 2}, {898, 2}};
    for (const auto& row : table) EXPECT_EQ(NumbersOutcome::howArg(row[0]), row[1]) << "gap " << row[0];
    // The worked case: 500 and 512 for 503 are 3 and 9 away, a gap of 6.
    EXPECT_EQ(NumbersOutcome::classify(500, 512, 503, 503).howArg, 1);
    // The same distance on both sides of the target is a draw.
    EXPECT_EQ(NumbersOutcome::classify(499, 507, 503, 503).outcome, NumbersOutcomeCase::DrawValeurLPP);
    // No line at all is the value 0: any answer nearer than the target itself wins.
    EXPECT_EQ(NumbersOutcome::classify(0, 3, 503, 503).outcome, NumbersOutcomeCase::P2WinValeurLPP);
}

TEST(NumbersOutcome, TrainingCountsTheRoundAndTheBestAnswers) {
    struct Row {
        int player, best, target;
        int lceb, lppp;
    };
    const Row rows[] = {
        {700, 700, 700, 1, 0},  // exact
        {81, 81, 999, 0, 1},    // the best possible, which misses
        {80, 81, 999, 0, 0},    // neither
        {0, 700, 700, 0, 0},    // no line
    };
    for (const Row& r : rows) {
        Store store;
        NumbersOutcome::countTrainingRound(*store, 2, r.player, r.best, r.target);
        NumbersOutcome::countTrainingRound(*store, 2, r.player, r.best, r.target);
        EXPECT_EQ(store.get("chiffre_quick_play_count"), 2) << r.player;
        EXPECT_EQ(store.get("chiffre_quick_lceb_count"), 2 * r.lceb) << r.player;
        EXPECT_EQ(store.get("chiffre_quick_lppp_count"), 2 * r.lppp) << r.player;
    }
}

TEST(NumbersOutcome, AMatchGameIsCountedInItsMode) {
    Store store;
    NumbersOutcome::countMatchGame(*store, 2, false);
    NumbersOutcome::countMatchGame(*store, 2, false);
    NumbersOutcome::countMatchGame(*store, 2, true);
    EXPECT_EQ(store.get("currentSoloGame"), 2);
    EXPECT_EQ(store.get("currentDuoGame"), 1);
}

}  // namespace
