// The statistics screen: the profile's counts and shares, the list scrolled by
// its arrows and by a drag, bounded at both ends, and the way back.
#include "ListFixture.h"
#include "core/Layout.h"
#include "stats/ScoreScene.h"

namespace {

class ScoreSceneTest : public liststest::ListTest {
  protected:
    ScoreScene* screen() { return shown<ScoreScene>(); }
    float firstY() { return yOf(screen()->getStatLabel(0)); }
    float lastY() { return yOf(screen()->getStatLabel(stats::kLineCount - 1)); }
};

}  // namespace

TEST_F(ScoreSceneTest, ANewProfileShowsZeroCountsAndZeroShares) {
    showScene(ScoreScene::scene());
    EXPECT_TRUE(onScreen(findText("StatSceneTitle")));
    EXPECT_TRUE(onScreen(findLabel("Profil de Léa")));
    EXPECT_TRUE(onScreen(findLabel("Mot de 8 lettres\u00A0: 0 (0 %)")));
    EXPECT_TRUE(onScreen(findLabel("Mot de 10 lettres\u00A0: 0 (0 %)")));
    // Below the window, for now: not drawn at all, rather than cut by the panel's foot.
    EXPECT_FALSE(onScreen(findLabel("Le compte est bon\u00A0: 0 fois (0 %)")));
    EXPECT_FALSE(onScreen(findLabel("Match gagné\u00A0: 0 (0 %)")));
    EXPECT_FALSE(enabled(button(kUp)));
    EXPECT_TRUE(enabled(button(kDown)));
    screenshot("stats_new_profile.png");
}

TEST_F(ScoreSceneTest, LinesStandInTheirPlacesAndFitTheWindow) {
    store()->setIntegerForKey("chiffre_quick_play_count_p1", 3);
    store()->setIntegerForKey("chiffre_quick_lceb_count_p1", 1);
    store()->setIntegerForKey("solo_play_count_p1", 1234);
    store()->setIntegerForKey("solo_win_in_2_rounds_count_p1", 1000);
    store()->setIntegerForKey("solo_win_in_3_rounds_count_p1", 200);
    store()->setIntegerForKey("solo_loose_count_p1", 34);
    store()->setIntegerForKey("solo_total_points_won_p1", 123456);
    store()->setStringForKey("userName_p1", "Marguerite");
    showScene(ScoreScene::scene());
    ScoreScene* s = screen();

    auto* name = s->getStatLabel(0);
    EXPECT_EQ(name->getString(), "Profil de Marguerite");
    EXPECT_EQ(name->getFontName(), "Thonburi-Bold");
    EXPECT_EQ(name->getPosition(), engine::Vec2(480, 500));
    auto* lceb = s->getStatLabel(8);
    EXPECT_EQ(lceb->getString(), "Le compte est bon\u00A0: 1 fois (33 %)");
    EXPECT_EQ(lceb->getFontName(), "Thonburi");
    EXPECT_FLOAT_EQ(lceb->getFontSize(), 31.5f);
    EXPECT_EQ(lceb->getPosition(), engine::Vec2(230, 60));
    EXPECT_EQ(lceb->getAnchorPoint(), engine::Vec2(0, 0.5f));
    EXPECT_EQ(s->getStatLabel(12)->getString(), "Gagnés 2 manches à 0\u00A0: 1000 (81 %)");
    auto* soloTitle = s->getStatLabel(10);
    EXPECT_EQ(soloTitle->getFontName(), "Thonburi-Bold");
    EXPECT_FLOAT_EQ(soloTitle->getFontSize(), 38.5f);
    EXPECT_EQ(soloTitle->getPosition(), engine::Vec2(230, -60));

    // Each line, long numbers included, stays clear of the scroll arrows.
    for (int i = 0; i < stats::kLineCount; ++i) {
        auto* label = s->getStatLabel(i);
        EXPECT_EQ(label->getColor(), layout::kGrey) << i;
        EXPECT_TRUE(withinX(label, 120, 840)) << label->getString();
    }
    screenshot("stats_counts.png");
}

TEST_F(ScoreSceneTest, TheDownArrowReachesTheEndInFivePressesAndTheUpArrowComesBack) {
    showScene(ScoreScene::scene());
    // The last line's floor is 80 on screen, 74 higher in the list's own frame.
    const float lastAfter[5] = {-686, -476, -266, -56, 80 + kListDrop};
    for (float expected : lastAfter) {
        EXPECT_TRUE(enabled(button(kDown)));
        tapButton(button(kDown));
        EXPECT_FLOAT_EQ(lastY(), expected);
        EXPECT_TRUE(enabled(button(kUp)));
    }
    EXPECT_FALSE(enabled(button(kDown)));
    EXPECT_FLOAT_EQ(firstY(), 1476 + kListDrop);
    // The last line shows whole, inside the panel.
    engine::Node* last = findLabel("Points en moyenne\u00A0: 0");
    EXPECT_TRUE(onScreen(last));
    EXPECT_GE(engine::Driver::boxOf(last).minY(), 20);
    screenshot("stats_end.png");
    tapButton(button(kDown));  // disabled: nothing moves
    EXPECT_FLOAT_EQ(lastY(), 80 + kListDrop);

    const float firstAfter[5] = {1266 + kListDrop, 1056 + kListDrop, 846 + kListDrop, 636 + kListDrop, 500};
    for (float expected : firstAfter) {
        EXPECT_TRUE(enabled(button(kUp)));
        tapButton(button(kUp));
        EXPECT_FLOAT_EQ(firstY(), expected);
        EXPECT_TRUE(enabled(button(kDown)));
    }
    EXPECT_FALSE(enabled(button(kUp)));
    // The whole list moved as one block.
    EXPECT_FLOAT_EQ(yOf(screen()->getStatLabel(11)), -120);
}

TEST_F(ScoreSceneTest, ADragFollowsTheFingerAndStopsExactlyAtEitherEnd) {
    showScene(ScoreScene::scene());
    dragList(150);
    EXPECT_FLOAT_EQ(firstY(), 650);
    EXPECT_TRUE(enabled(button(kUp)));
    EXPECT_TRUE(enabled(button(kDown)));

    // Far past the end.
    for (int i = 0; i < 3; ++i) dragList(400);
    EXPECT_FLOAT_EQ(lastY(), 80 + kListDrop);
    EXPECT_FALSE(enabled(button(kDown)));
    EXPECT_TRUE(enabled(button(kUp)));

    // Far past the top.
    for (int i = 0; i < 3; ++i) dragList(-400);
    EXPECT_FLOAT_EQ(firstY(), 500);
    EXPECT_NEAR(lastY(), -896, 0.01);  // the whole list back, to the rounding of its moves
    EXPECT_FALSE(enabled(button(kUp)));
    EXPECT_TRUE(enabled(button(kDown)));
}

TEST_F(ScoreSceneTest, TheWheelScrollsWithinTheLimitsOfADrag) {
    showScene(ScoreScene::scene());
    engine::Driver::scroll(-1);  // towards the player: further down the list
    EXPECT_FLOAT_EQ(firstY(), 560);
    EXPECT_TRUE(enabled(button(kUp)));
    engine::Driver::scroll(0.5f);  // a touchpad, back half a notch
    EXPECT_FLOAT_EQ(firstY(), 530);
    engine::Driver::scroll(3);
    EXPECT_FLOAT_EQ(firstY(), 500);
    EXPECT_FALSE(enabled(button(kUp)));
    engine::Driver::scroll(-100);
    EXPECT_FLOAT_EQ(lastY(), 80 + kListDrop);
    EXPECT_FALSE(enabled(button(kDown)));
    EXPECT_TRUE(enabled(button(kUp)));
}

TEST_F(ScoreSceneTest, TheMenuButtonAndTheBackKeyLeadToTheMainMenu) {
    showScene(ScoreScene::scene());
    tapButton(button("GFX/COMMON/bt_menu"));
    EXPECT_EQ(runningScreen(), "MainMenuScene");

    showScene(ScoreScene::scene());
    engine::Driver::back();
    engine::Driver::frames(1);
    EXPECT_EQ(runningScreen(), "MainMenuScene");
}

namespace {

// A device much wider than the design, where the reference frame is drawn smaller.
class WideScoreSceneTest : public ScoreSceneTest {
  protected:
    // Set in the constructor, which runs before SetUp, so that the frame has this size when the
    // game is set up.
    WideScoreSceneTest() { frameSize = engine::Size(2400, 1000); }
};

}  // namespace

TEST_F(WideScoreSceneTest, TheListFollowsTheFingerOnASmallerFrame) {
    // Without a smaller scale this test would show nothing new, so it stops at once.
    ASSERT_LT(context()->getRefOriginScale(), 0.9f);
    showScene(ScoreScene::scene());
    dragList(150);
    // The finger's path goes through the scale and back, which can cost exact floats, hence the
    // tolerance. The limit below is a set value and is compared closely: 650 - 400 would be 250,
    // held at 500.
    EXPECT_NEAR(firstY(), 650, 0.01);
    dragList(-400);
    EXPECT_FLOAT_EQ(firstY(), 500);
    screenshot("stats_wide.png");
}

namespace {

// A 5:4 screen shows more than the frame above and below it.
class TallScoreSceneTest : public ScoreSceneTest {
  protected:
    TallScoreSceneTest() { frameSize = engine::Size(1280, 1024); }
};

}  // namespace

// Whatever the list's place, no line is drawn above the panel's window (where
// a tall screen shows the background) nor below its foot.
TEST_F(TallScoreSceneTest, NoLineShowsOutsideThePanelAtAnyPlaceOfTheList) {
    showScene(ScoreScene::scene());
    for (int press = 0; press <= 5; ++press) {
        SCOPED_TRACE(press);
        for (engine::Node* n : engine::Driver::findAll(
                 [](engine::Node* n) { return dynamic_cast<engine::Label*>(n) != nullptr; })) {
            auto* label = static_cast<engine::Label*>(n);
            if (!onScreen(label) || label->getString() == gLocalizedString("StatSceneTitle")) continue;
            const engine::Rect box = engine::Driver::boxOf(label);
            EXPECT_GE(box.minY(), 20) << label->getString();
            EXPECT_LE(box.maxY(), 470) << label->getString();
        }
        tapButton(button(kDown));
    }
}
