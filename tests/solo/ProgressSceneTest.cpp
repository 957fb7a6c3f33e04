// The progress map: medals of the adversaries beaten, the avatar at the
// frontier, padlocks beyond it, the legend, and the way back to where it was opened.
#include <string>
#include <vector>

#include "SoloFixture.h"
#include "engine/Label.h"
#include "shell/MainMenuScene.h"
#include "solo/ProgressScene.h"

using solotest::SoloTest;

namespace {

// The pictures of a kind on the map itself, not in its legend.
int onMap(const std::string& picture) {
    // The legend shows the same medal, check and padlock pictures as the map. Sprites whose direct
    // parent is the legend are left out, so its own padlock never adds to the count.
    engine::Node* legend = engine::Driver::findByName(ProgressScene::kLegendName);
    int count = 0;
    for (engine::Node* n : engine::Driver::findAll([&picture](engine::Node* n) {
             auto* s = dynamic_cast<engine::Sprite*>(n);
             return s && s->getPictureName() == picture;
         }))
        if (engine::Driver::isOnScreen(n) && n->getParent() != legend) ++count;
    return count;
}

class ProgressSceneTest : public SoloTest {
  protected:
    // The level is stored before the scene is built, so the map is drawn for it. Each call shows
    // another scene, so callers take the returned pointer again instead of keeping the earlier
    // one.
    ProgressScene* open(int unlocked) {
        store()->setIntegerForKey("unlockedLevel_p1", unlocked);
        showScene(ProgressScene::scene());
        return shown<ProgressScene>();
    }
    static constexpr const char* kPadlock = "GFX/SOLO/ct_lock_progression.png";
};

}  // namespace

TEST_F(ProgressSceneTest, TheAvatarStandsAtTheFrontierWithPadlocksBeyond) {
    struct Case {
        int unlocked;
        engine::Vec2 avatarAt;
        int padlocks;
    };
    // The padlocks are the adversaries beyond the avatar out of ten: at adversary 4 that leaves 10
    // - 4 = 6, at adversary 7 it leaves 3. A challenge has no place of its own, so from level 5 on
    // the level and adversary numbers drift apart.
    const Case cases[] = {
        {0, {130, 170}, 9},   // a new profile: adversary 1
        {4, {344, 330}, 6},   // challenge 1 counts as adversary 4
        {5, {492, 162}, 5},   // adversary 5
        {8, {654, 252}, 3},   // challenge 2 counts as adversary 7
        {12, {836, 464}, 0},  // all matches won: by adversary 10
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unlocked);
        ProgressScene* progress = open(c.unlocked);
        ASSERT_NE(progress, nullptr);
        EXPECT_EQ(progress->getAvatar()->getPosition(), c.avatarAt);
        EXPECT_FLOAT_EQ(progress->getAvatar()->getScale(), 0.66f);
        EXPECT_EQ(progress->getAvatar()->getPictureName(), "GFX/AVATARS/ct_avatar_03.png");
        EXPECT_EQ(onMap(kPadlock), c.padlocks);
        // Unlocking levels alone gives no medal; those come from the medal_ADV keys, which this
        // test leaves unset.
        EXPECT_EQ(onMap("GFX/SOLO/ct_medal.png") + onMap("GFX/SOLO/ct_check.png"), 0);
    }
    open(0);
    screenshot("progress_new_profile.png");
}

TEST_F(ProgressSceneTest, MedalsAndChecksOfTheAdversariesBeaten) {
    // Keys count from 0 and adversaries from 1, so medal_ADV0 is adversary 1. A 2 draws a medal
    // and a 1 draws a check: two of each here.
    const int medals[4] = {2, 1, 1, 2};
    for (int i = 0; i < 4; ++i) store()->setIntegerForKey("medal_ADV" + std::to_string(i) + "_p1", medals[i]);
    ProgressScene* progress = open(5);
    EXPECT_EQ(onMap("GFX/SOLO/ct_medal.png"), 2);
    EXPECT_EQ(onMap("GFX/SOLO/ct_check.png"), 2);
    for (engine::Node* n : engine::Driver::findAll([](engine::Node* n) {
             auto* s = dynamic_cast<engine::Sprite*>(n);
             return s && (s->getPictureName() == "GFX/SOLO/ct_medal.png");
         })) {
        // The legend's own medal has a place that is not on the map and would fail the check
        // below.
        if (n->getParent()->getName() == ProgressScene::kLegendName) continue;
        const engine::Vec2 at = n->getPosition();
        // The places of adversaries 1 and 4, the two with a stored 2. The order in which findAll
        // returns them does not matter.
        EXPECT_TRUE(at == engine::Vec2(164, 84) || at == engine::Vec2(344, 330)) << at.x << ", " << at.y;
    }
    // The avatar stands over the medals where both places coincide.
    store()->setIntegerForKey("medal_ADV4_p1", 2);
    // medal_ADV4 is adversary 5, and level 6 puts the avatar at adversary 6. No medal may lie at
    // that place.
    progress = open(6);
    engine::Node* avatar = progress->getAvatar();
    for (engine::Node* n : avatar->getParent()->getChildren())
        if (auto* s = dynamic_cast<engine::Sprite*>(n);
            s && s->getPictureName() == "GFX/SOLO/ct_medal.png" && s->getPosition() == engine::Vec2(478, 406))
            FAIL() << "adversary 6 has no medal";
    EXPECT_EQ(avatar->getPosition(), engine::Vec2(478, 406));
    screenshot("progress_level6.png");
}

TEST_F(ProgressSceneTest, TheAvatarBobsSideways) {
    ProgressScene* progress = open(0);
    engine::Driver::wait(0.7f);
    // Half a swing moves the avatar 16 points, from 130 to 146, and another 0.7 seconds bring it
    // back. The tolerance leaves room for frame steps; the height must not change at all.
    EXPECT_NEAR(progress->getAvatar()->getPosition().x, 146, 0.5f);
    engine::Driver::wait(0.7f);
    EXPECT_NEAR(progress->getAvatar()->getPosition().x, 130, 0.5f);
    EXPECT_FLOAT_EQ(progress->getAvatar()->getPosition().y, 170);
}

TEST_F(ProgressSceneTest, BackToWhereItWasOpenedFrom) {
    // The last scene decides where closing leads: 9 is what the main menu sets and 4 what the
    // level select sets.
    context()->setLastScene(9);
    open(0);
    tapButton(button("GFX/COMMON/bt_close"));
    EXPECT_EQ(runningScreen(), "MainMenuScene");

    context()->setLastScene(4);
    open(0);
    engine::Driver::back();
    engine::Driver::frames(1);
    EXPECT_EQ(runningScreen(), "SoloScene");
}

TEST_F(ProgressSceneTest, TheMainMenuAvatarOpensItAndItLeadsBack) {
    showScene(MainMenuScene::scene());
    engine::Driver::wait(1.5f);
    tapButton(button("GFX/MAIN_MENU/bt_avatar_main"));
    ASSERT_EQ(runningScreen(), "ProgressScene");
    EXPECT_EQ(context()->getLastScene(), 9);
    tapButton(button("GFX/COMMON/bt_close"));
    EXPECT_EQ(runningScreen(), "MainMenuScene");
}

TEST_F(ProgressSceneTest, TheLegendExplainsTheMedalTheCheckAndThePadlock) {
    open(0);
    engine::Node* legend = engine::Driver::findByName(ProgressScene::kLegendName);
    ASSERT_NE(legend, nullptr);
    std::vector<std::string> shown;
    // Children come in the order they were added, so the list also checks that each picture is
    // followed by its own text. A node that is neither sprite nor label is not listed but must
    // still be on screen.
    for (engine::Node* n : legend->getChildren()) {
        if (auto* s = dynamic_cast<engine::Sprite*>(n)) shown.push_back(s->getPictureName());
        if (auto* l = dynamic_cast<engine::Label*>(n)) shown.push_back(l->getString());
        EXPECT_TRUE(onScreen(n));
    }
    // The digit in the text key is not the stored medal value: Win2 goes with the medal, stored as
    // 2, and Win3 with the check, stored as 1.
    EXPECT_EQ(shown, (std::vector<std::string>{"GFX/SOLO/ct_medal.png", gLocalizedString("SoloSceneLVLWin2"),
                                               "GFX/SOLO/ct_check.png", gLocalizedString("SoloSceneLVLWin3"),
                                               "GFX/SOLO/ct_lock_progression.png",
                                               gLocalizedString("SoloSceneLVLLocked")}));
}
