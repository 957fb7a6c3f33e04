// A numbers round played on the keyboard: whole rounds by keys only, in
// training and in a duo on one device, end as the same rounds played with
// taps; refused keys sound their refusal; keys do nothing where taps do nothing.
#include "RoundFixture.h"
#include "core/KeyShortcuts.h"

namespace {

using roundtest::RoundTest;
using roundtest::Tiles;

// What a round leaves behind: its results and what it added to the profile.
struct Outcome {
    int p1 = 0, p2 = 0, p1Result = 0, p2Result = 0, points = 0;
    std::map<std::string, int> added;
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    out << "p1 " << o.p1 << " p2 " << o.p2 << " results " << o.p1Result << "/" << o.p2Result << " points "
        << o.points;
    for (const auto& [k, v] : o.added) out << " " << k << "+" << v;
    return out;
}

class ChiffresKeysTest : public RoundTest {
  protected:
    void SetUp() override {
        RoundTest::SetUp();
        KeyShortcuts::install();
    }

    static void script(const std::string& steps) { screenfixtures::playScript(steps); }

    static constexpr const char* kKeys[] = {"chiffre_quick_play_count", "chiffre_quick_lceb_count",
                                            "chiffre_quick_lppp_count", "currentDuoMyScore",
                                            "currentDuoP2Score",        "currentDuoGame",
                                            "solo_total_points_won"};
    std::map<std::string, int> profile() {
        std::map<std::string, int> values;
        for (const char* k : kKeys) values[k] = key(k);
        return values;
    }
    // Plays a round with `play` and reads what it left once on the feedback screen.
    Outcome playRound(int gameMode, int playMode, const Tiles& tiles, int target,
                      const std::function<void()>& play) {
        const std::map<std::string, int> before = profile();
        Outcome o;
        if (!openRound(gameMode, playMode, 45, tiles, target)) return o;
        play();
        EXPECT_TRUE(leftFor("FeedBackScene"));
        o.p1 = context()->getPlayP1CHValue();
        o.p2 = context()->getPlayP2CHValue();
        o.p1Result = context()->getPlayP1Result();
        o.p2Result = context()->getPlayP2Result();
        o.points = context()->getPointsWon();
        for (const auto& [k, v] : profile())
            if (v != before.at(k)) o.added[k] = v - before.at(k);
        return o;
    }

    int refusals() {
        const std::vector<std::string> sounds = takeSounds();
        return playedCount(sounds, KeyShortcuts::kRefusedSound);
    }
};

TEST_F(ChiffresKeysTest, ATrainingRoundByKeysEndsAsItsTaps) {
    const Tiles tiles = {100, 75, 7, 5, 3, 10};
    const Outcome tapped = playRound(kGameModeTraining, kPlayModeTrainingNumbers, tiles, 522, [&] {
        untilInterface();
        play("t1 x t2 r0 - t4");
        EXPECT_EQ(boardLine(1), "525 \u2212 3 = 522");
        tapValidate();
        fastWait(0.3f, 0.05f);
    });
    const Outcome typed = playRound(kGameModeTraining, kPlayModeTrainingNumbers, tiles, 522, [&] {
        untilInterface();
        script(
            "type 7\n"
            "wait 1          # the pause: the 7, not the 75\n"
            "key BackSpace   # taken back\n"
            "type 75x7\n"
            "# the 5, or the 525 of the first line\n"
            "type 5\n"
            "type 25-3\n");
        EXPECT_EQ(boardLine(0), "75 \u00D7 7 = 525");
        EXPECT_EQ(boardLine(1), "525 \u2212 3 = 522");
        EXPECT_EQ(usedTiles(), "124");
        script("key Return\nwait 0.3\n");
    });
    EXPECT_EQ(typed, tapped);
    EXPECT_EQ(typed.p1, 522);
}

TEST_F(ChiffresKeysTest, ALocalDuoRoundByKeysEndsAsItsTaps) {
    store()->setStringForKey("userName_p1", "Alice");
    store()->setStringForKey("guestName_p1", "Bruno");
    const Tiles tiles = {100, 7, 3, 2, 8, 10};
    const Outcome tapped = playRound(kGameModeDuo, kPlayModeDuoNumbers, tiles, 700, [&] {
        untilInterface();
        tapValidate();
        engine::Driver::tap(908, 52);
        play("t0 x t1");
        tapValidate();
        fastWait(0.3f, 0.05f);
        engine::Driver::tap(908, 52);
        play("t0 + t1");
        tapValidate();
    });
    const Outcome typed = playRound(kGameModeDuo, kPlayModeDuoNumbers, tiles, 700, [&] {
        untilInterface();
        ChiffresScene* r = round();
        script("type 100\n");  // both think on paper: no board yet
        EXPECT_EQ(r->getHistory().size(), 0u);
        EXPECT_EQ(refusals(), 0);
        script("key Return   # the thinking ends\n");
        EXPECT_EQ(r->getDuoPhase(), 1);
        EXPECT_TRUE(shown(r->getDuoLayer()));
        // Leaving is asked; "N" answers no and gives the announcement back.
        script("key Escape");
        EXPECT_TRUE(r->isQuitShown());
        script("type n");
        EXPECT_FALSE(r->isQuitShown());
        EXPECT_TRUE(shown(r->getDuoLayer()));
        script(
            "key Return   # player 1 comes to the board\n"
            "type 100x7\n");
        EXPECT_EQ(boardLine(0), "100 \u00D7 7 = 700");
        script(
            "key Return\n"
            "wait 0.3\n");
        EXPECT_EQ(r->getDuoPhase(), 2);
        EXPECT_TRUE(onScreen(findLabel("Bruno")));
        script(
            "key Return   # the guest comes to an empty board\n"
            "type 100+7\n"
            "key Return\n");
    });
    EXPECT_EQ(typed, tapped);
    EXPECT_EQ(typed.p1, 700);
    EXPECT_EQ(typed.p2, 107);

    // Enter goes on from the feedback as its continue button does, once it is there.
    ASSERT_TRUE(showing("FeedBackScene"));
    script("key Return\n");
    EXPECT_TRUE(showing("FeedBackScene"));
    fastWait(2, 0.05f);
    script("key Return\n");
    EXPECT_TRUE(leftFor("GameHandlerScene"));
}

TEST_F(ChiffresKeysTest, KeysTheBoardRefusesSoundTheirRefusalAndChangeNothing) {
    ASSERT_NE(openTraining(-1, {8, 3, 75, 7, 2, 1}, 500), nullptr);
    untilInterface();
    takeSounds();
    // 8 / 3 does not fall right, no 9 was drawn, "a" is no key of the board, 1 - 75 is below 0.
    const struct {
        const char* steps;
        int line;
        const char* shows;  // that line afterwards
        int refusals;
    } cases[] = {
        {"type 8/", 0, "8 \u00F7 _ = _", 0},
        {"type 3", 0, "8 \u00F7 _ = _", 1},
        {"type 9", 0, "8 \u00F7 _ = _", 1},
        {"type a", 0, "8 \u00F7 _ = _", 1},
        {"type 2", 0, "8 \u00F7 2 = 4", 0},
        {"type 1-", 1, "1 \u2212 _ = _", 0},
        {"type 75", 1, "1 \u2212 _ = _", 1},
        {"key Delete", 0, "_ _ _ = _", 0},
        {"type 7\nwait 1\ntype 3\nkey Ctrl+BackSpace", 0, "_ _ _ = _", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        script(c.steps);
        EXPECT_EQ(boardLine(c.line), c.shows);
        EXPECT_EQ(refusals(), c.refusals);
    }
    EXPECT_EQ(usedTiles(), "");
}

TEST_F(ChiffresKeysTest, DigitsWaitingForMoreAreEndedByAnOperatorOrEnterAndTakenBackByBackSpace) {
    ASSERT_NE(openTraining(-1, {7, 75, 1, 10, 100, 5}, 500), nullptr);
    untilInterface();
    // The 7 waiting shows faded where it will go, but is not on the board yet.
    script("type 7");
    EXPECT_EQ(boardLine(0), "7 _ _ = _");
    EXPECT_EQ(history(), "");
    script("key BackSpace\nwait 1");  // the 7 never came
    EXPECT_EQ(boardLine(0), "_ _ _ = _");
    script("type 7+10");  // the operator ends the 7; the 10 waits for a 100
    EXPECT_EQ(history(), "21");
    EXPECT_EQ(boardLine(0), "7 + 10 = _");
    script("wait 1");  // the pause ends the 10
    EXPECT_EQ(boardLine(0), "7 + 10 = 17");
    script("type 1");
    script("key Return");  // Enter ends the 1 and validates
    EXPECT_EQ(history(), "2122");
    fastWait(0.3f, 0.05f);
    EXPECT_TRUE(leftFor("FeedBackScene"));
    EXPECT_EQ(context()->getPlayP1CHValue(), 17);
}

TEST_F(ChiffresKeysTest, KeysDoNothingWhereTapsDoNothing) {
    ChiffresScene* r = openTraining(45, {7, 75, 1, 10, 100, 5}, 500);
    // The reveal: the board is not there yet.
    engine::Driver::wait(1);
    takeSounds();
    script("type 7+1\nkey Return\nkey BackSpace");
    EXPECT_EQ(r->getHistory().size(), 0u);
    EXPECT_EQ(refusals(), 0);
    untilInterface();

    // Under the quit question.
    script("type 10\nwait 1\nkey Escape\ntype 100+5\nkey Delete");
    EXPECT_TRUE(r->isQuitShown());
    EXPECT_EQ(history(), "2");
    EXPECT_EQ(refusals(), 0);
    // Its continue button (Enter) gives the board back as it was.
    fastWait(1.2f, 0.05f);
    script("key Return");
    EXPECT_FALSE(r->isQuitShown());
    EXPECT_EQ(boardLine(0), "10 _ _ = _");
    script("type x5");
    EXPECT_EQ(boardLine(0), "10 \u00D7 5 = 50");
}

}  // namespace
