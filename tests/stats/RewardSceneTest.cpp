// The rewards screen: every reward still to win on a new profile, the medals
// and cups won, the long list scrolled by its arrows and by a drag, bounded
// at both ends, and the way back.
#include "ListFixture.h"
#include "stats/RewardScene.h"

namespace {

class RewardSceneTest : public liststest::ListTest {
  protected:
    // Looked up at each call rather than kept, so the helpers follow the scene that the latest
    // showScene put up.
    RewardScene* screen() { return shown<RewardScene>(); }
    // Heights here and in lastY are in the list's own frame, which is why a screen height needs
    // kListDrop added before it is compared.
    float headerY() { return yOf(screen()->getRewardLabel(0)); }
    float lastY() { return yOf(screen()->getRewardLabel(38)); }

    // Every reward of the profile won: the longest texts of the list.
    void winEverything() {
        for (const char* key : {"lettre_quick_got_8_under60_p1", "lettre_quick_got_8_under30_p1",
                                "lettre_quick_got_8_under15_p1", "lettre_quick_got_9_under60_p1",
                                "lettre_quick_got_9_under30_p1", "lettre_quick_got_9_under15_p1",
                                "lettre_quick_got_10_under60_p1", "lettre_quick_got_10_under30_p1",
                                "lettre_quick_got_10_under15_p1", "chiffres_quick_lceb_under90_p1",
                                "chiffres_quick_lceb_under45_p1", "chiffres_quick_lceb_under25_p1"})
            store()->setBoolForKey(key, true);
        // The medal keys count adversaries from 0 while the cup keys below count from 1. A medal
        // must be 2 to win the reward line, since 1 stands for a match won two sets to one; a cup
        // of 4 reaches the highest level.
        for (int a = 0; a < 10; ++a) store()->setIntegerForKey("medal_ADV" + std::to_string(a) + "_p1", 2);
        for (int c = 1; c <= 3; ++c) store()->setIntegerForKey("cup_ch" + std::to_string(c) + "_p1", 4);
    }

    // Each reward label fits its box, and each title the panel.
    void expectTextsFit() {
        RewardScene* s = screen();
        // Only widths and boxes are read, so the lines outside the window are checked too, without
        // scrolling.
        for (int i = 0; i < rewards::kLineCount; ++i) {
            auto* label = s->getRewardLabel(i);
            // A width of 0 means the label has no box to fit, so the extent of its text is
            // measured against the panel instead.
            if (label->getDimensions().width > 0)
                EXPECT_TRUE(label->fitsBox()) << label->getString();
            else
                EXPECT_TRUE(withinX(label, 120, 840)) << label->getString();
        }
    }
};

}  // namespace

TEST_F(RewardSceneTest, ANewProfileHasEveryRewardStillToWin) {
    showScene(RewardScene::scene());
    EXPECT_TRUE(onScreen(findText("RewardSceneTitle")));
    EXPECT_TRUE(onScreen(findLabel("Les trophées de Léa")));
    EXPECT_TRUE(onScreen(findText("RewardsTrainLettresM8in60Before")));
    RewardScene* s = screen();
    // Pictures and labels share one index, the header included, so picture i can be checked
    // against label i.
    for (int i = 0; i < rewards::kLineCount; ++i) {
        auto* picture = s->getRewardPicture(i);
        EXPECT_TRUE(engine::Driver::findSprite(rewards::kEmptyFrame)) << i;
        // Each picture stands beside its label.
        EXPECT_EQ(picture->getPosition(),
                  engine::Vec2(220, yOf(s->getRewardLabel(i)) + rewards::kPictureRise))
            << i;
        const std::string text = s->getRewardLabel(i)->getString();
        EXPECT_EQ(text.find("!"), std::string::npos) << text;  // no reward text of a won one
    }
    EXPECT_EQ(s->getRewardPicture(0)->getOpacity(), 0);  // the header's frame is unseen
    EXPECT_EQ(s->getRewardPicture(2)->getOpacity(), 255);
    EXPECT_FALSE(enabled(button(kUp)));
    EXPECT_TRUE(enabled(button(kDown)));
    // No achievement service on this platform.
    EXPECT_EQ(button("GFX/RECOMPENSES/bt_gamecenter"), nullptr);
    expectTextsFit();
    screenshot("rewards_new_profile.png");
}

TEST_F(RewardSceneTest, MedalsAndCupsWonAreShownWithTheirTexts) {
    store()->setBoolForKey("lettre_quick_got_8_under60_p1", true);
    store()->setBoolForKey("lettre_quick_got_8_under30_p1", true);
    store()->setIntegerForKey("medal_ADV0_p1", 2);
    store()->setIntegerForKey("medal_ADV1_p1", 1);  // two sets to one: not this reward
    store()->setIntegerForKey("cup_ch2_p1", 3);
    showScene(RewardScene::scene());
    RewardScene* s = screen();
    EXPECT_EQ(s->getRewardLabel(2)->getString(), gLocalizedString("RewardsTrainLettresM8in60After"));
    EXPECT_TRUE(onScreen(findSprite("GFX/RECOMPENSES/ct_medal_8l_bronze.png")));
    EXPECT_TRUE(onScreen(findSprite("GFX/RECOMPENSES/ct_medal_8l_argent.png")));
    EXPECT_EQ(s->getRewardLabel(4)->getString(), gLocalizedString("RewardsTrainLettresM8in15Before"));
    EXPECT_EQ(s->getRewardLabel(16)->getString(), gLocalizedString("RewardsSoloADV1WonIn2After"));
    EXPECT_EQ(s->getRewardLabel(17)->getString(), gLocalizedString("RewardsSoloADV2WonIn2Before"));
    EXPECT_EQ(s->getRewardLabel(33)->getString(), gLocalizedString("RewardsSoloCH2WonCupLvl3"));
    EXPECT_EQ(s->getRewardLabel(34)->getString(), gLocalizedString("RewardsSoloCH2WonCupLvl4Before"));
    // This line is near the foot of a long list, so the sprite is only required to exist, not to
    // be on screen.
    EXPECT_NE(findSprite("GFX/RECOMPENSES/ct_cup_gold_big.png"), nullptr);
    EXPECT_EQ(findSprite("GFX/RECOMPENSES/ct_cup_cristal_big.png"), nullptr);
    screenshot("rewards_some_won.png");
}

TEST_F(RewardSceneTest, EveryTextWonFitsItsBox) {
    winEverything();
    showScene(RewardScene::scene());
    expectTextsFit();
    // Five steps of 385 move the list by 1925, about half of its whole travel of 3848.
    for (int i = 0; i < 5; ++i) tapButton(button(kDown));
    screenshot("rewards_all_won_middle.png");
}

TEST_F(RewardSceneTest, TheDownArrowStepsBy385UntilTheLastLineStandsAt134) {
    showScene(RewardScene::scene());
    float expected = -3640;
    for (int press = 1; press <= 9; ++press) {
        tapButton(button(kDown));
        expected += 385;
        ASSERT_FLOAT_EQ(lastY(), expected) << press;
        EXPECT_TRUE(enabled(button(kDown))) << press;
        EXPECT_TRUE(enabled(button(kUp))) << press;
    }
    // Nine steps bring the last line to -3640 + 3465 = -175. A tenth full step would give 210, so
    // it is cut to 383 to stop at 134 + 74 = 208.
    tapButton(button(kDown));
    EXPECT_FLOAT_EQ(lastY(), 134 + kListDrop);
    EXPECT_FALSE(enabled(button(kDown)));
    // Pictures moved with their labels.
    EXPECT_FLOAT_EQ(yOf(screen()->getRewardPicture(38)), 134 + kListDrop + rewards::kPictureRise);
    EXPECT_TRUE(onScreen(findText("RewardsSoloCH3WonCupLvl4Before")));
    screenshot("rewards_end.png");

    int presses = 0;
    // The cap of 20 ends the loop even if the arrow never becomes disabled.
    while (enabled(button(kUp)) && presses < 20) {
        tapButton(button(kUp));
        ++presses;
    }
    // The way up is the same 3848, so it also takes nine full steps and a shortened one: the
    // header goes from 4348 to 883, then stops at 500 instead of 498.
    EXPECT_EQ(presses, 10);
    EXPECT_FLOAT_EQ(headerY(), 500);
    EXPECT_FLOAT_EQ(lastY(), -3640);
    EXPECT_TRUE(enabled(button(kDown)));
}

TEST_F(RewardSceneTest, ADragStopsWithTheHeaderAt500AndTheLastLineAt134) {
    showScene(RewardScene::scene());
    // A negative drag pulls the list back towards its top, where it already stands, so nothing may
    // move.
    dragList(-300);  // past the top at once
    EXPECT_FLOAT_EQ(headerY(), 500);
    EXPECT_FALSE(enabled(button(kUp)));

    dragList(250);
    EXPECT_FLOAT_EQ(headerY(), 750);
    EXPECT_FLOAT_EQ(yOf(screen()->getRewardPicture(0)), 750 + rewards::kPictureRise);
    EXPECT_TRUE(enabled(button(kUp)));
    // From 750 a full move would put the header at 350; the limit holds it at 500.
    dragList(-400);
    EXPECT_FLOAT_EQ(headerY(), 500);
    EXPECT_FALSE(enabled(button(kUp)));

    // Twelve drags ask for 4800, well over the 3848 available, so the last ones push against the
    // lower limit.
    for (int i = 0; i < 12; ++i) dragList(400);
    EXPECT_FLOAT_EQ(lastY(), 134 + kListDrop);
    EXPECT_FALSE(enabled(button(kDown)));
    EXPECT_TRUE(enabled(button(kUp)));
}

TEST_F(RewardSceneTest, TheWheelStopsWhereADragStops) {
    showScene(RewardScene::scene());
    // A negative scroll goes down the list and a positive one back up; both amounts are large
    // enough to hit the limits.
    engine::Driver::scroll(-1000);
    EXPECT_FLOAT_EQ(lastY(), 134 + kListDrop);
    EXPECT_FALSE(enabled(button(kDown)));
    engine::Driver::scroll(1000);
    EXPECT_FLOAT_EQ(headerY(), 500);
    EXPECT_FALSE(enabled(button(kUp)));
}

TEST_F(RewardSceneTest, TheMenuButtonAndTheBackKeyLeadToTheMainMenu) {
    showScene(RewardScene::scene());
    tapButton(button("GFX/COMMON/bt_menu"));
    EXPECT_EQ(runningScreen(), "MainMenuScene");

    // The menu button has left the rewards screen, so it is opened again for the back key.
    showScene(RewardScene::scene());
    engine::Driver::back();
    engine::Driver::frames(1);
    EXPECT_EQ(runningScreen(), "MainMenuScene");
}
