// Achievements with the desktop host: a training round wins one, a banner says
// so over the feedback screen, and after a restart the achievements screen,
// reached from the main menu or the rewards, lists it with its day; another
// profile has its own.
#include <array>

#include "DesktopHostFixture.h"
#include "bridge/AchievementInterface.h"
#include "shell/MainMenuScene.h"
#include "stats/AchievementBook.h"
#include "stats/AchievementsScene.h"
#include "stats/RewardScene.h"

using desktoptest::DesktopHostTest;

namespace {

const std::array<int, 6> kHundredSeven = {100, 7, 3, 2, 8, 10};  // 100 x 7 = 700 in one line
// The harness's clock: 2025-12-22.
constexpr const char* kToday = "22/12/2025";

class AchievementWalk : public DesktopHostTest {
  protected:
    // The achievements screen's line of an identifier.
    static int lineOf(const std::string& id) {
        const std::vector<std::string>& ids = achievementbook::identifiers();
        return static_cast<int>(std::find(ids.begin(), ids.end(), id) - ids.begin());
    }
    AchievementsScene* achievementsScreen() { return runningLayer<AchievementsScene>(); }
    std::string stateOf(const std::string& id) {
        return achievementsScreen()->getStateLabel(lineOf(id))->getString();
    }
    // The banner's line saying this text, on screen.
    static bool bannerSays(const std::string& text) {
        engine::Node* label = engine::Driver::findLabel(text);
        if (!label || !engine::Driver::isOnScreen(label)) return false;
        for (engine::Node* n = label; n; n = n->getParent())
            if (n->getName() == hostnotices::kBannerName) return true;
        return false;
    }
};

}  // namespace

TEST_F(AchievementWalk, ATrainingRoundUnlocksAchievementsThatOutliveARestart) {
    store()->setBoolForKey("firstPlayChiffreSeen_p1", true);
    context()->setPlayMode(2);
    showScene(MainMenuScene::scene());
    engine::Driver::wait(1.5f);
    // The desktop has achievements: the menu offers them.
    ASSERT_TRUE(onScreen(button("GFX/RECOMPENSES/bt_gamecenter")));

    tapButton(button("bt_training"));
    ASSERT_EQ(runningScreen(), "TimeSelectScene");
    tapButton(button("GFX/COMMON/bt_select_45sec"));
    scriptRandom(numbersDraw(kHundredSeven, 700));
    tapButton(button("GFX/COMMON/bt_valider"));
    ASSERT_EQ(runningScreen(), "ChiffresScene");
    fastWait(5.8f);
    enterFirstTimesSecondAndValidate();
    ASSERT_TRUE(until("FeedBackScene", 5));

    // Exact well under 25 s: three achievements, their banners one after the other.
    const std::string unlocked = gLocalizedString("AchievementUnlockedBanner");
    for (int i = 0; i < 40 && !bannerSays(unlocked); ++i) fastWait(0.1f, 0.05f);
    EXPECT_TRUE(bannerSays(unlocked));
    EXPECT_TRUE(bannerSays(AchievementsScene::titleOf("ZORM_CLA_CHIFFRES_LCEB_EN_25")));
    fastWait(hostnotices::kBannerIn, 0.05f);
    screenshot("hosts/banner.png");
    const float oneBanner = hostnotices::kBannerIn + hostnotices::kBannerStay + hostnotices::kBannerOut;
    fastWait(oneBanner + hostnotices::kBannerIn, 0.05f);
    EXPECT_TRUE(bannerSays(AchievementsScene::titleOf("ZORM_CLA_CHIFFRES_LCEB_EN_45")));
    EXPECT_EQ(runningScreen(), "FeedBackScene");  // the banners leave the screen as it is
    fastWait(2 * oneBanner, 0.05f);
    EXPECT_EQ(engine::Driver::findLabel(unlocked), nullptr);

    restart();
    showScene(MainMenuScene::scene());
    engine::Driver::wait(1.5f);
    tapButton(button("GFX/RECOMPENSES/bt_gamecenter"));
    ASSERT_EQ(runningScreen(), "AchievementsScene");
    EXPECT_TRUE(onScreen(findText("AchievementsSceneTitle")));
    EXPECT_EQ(achievementsScreen()->lineCount(), static_cast<int>(achievementbook::identifiers().size()));
    const std::string onToday = "Débloqué le " + std::string(kToday);
    for (const char* id :
         {"ZORM_CLA_CHIFFRES_LCEB_EN_25", "ZORM_CLA_CHIFFRES_LCEB_EN_45", "ZORM_CLA_CHIFFRES_LCEB_EN_90"})
        EXPECT_EQ(stateOf(id), onToday) << id;
    EXPECT_EQ(stateOf("ZORM_CLA_MOT_8_LETTRES_EN_15"), gLocalizedString("AchievementLocked"));
    EXPECT_EQ(achievementsScreen()->getTitleLabel(lineOf("ZORM_CLA_GAGNE_EN_2M_ADV1"))->getString(),
              "Léon battu en deux manches");
    screenshot("hosts/achievements.png");
    // Scrolled down, the unlocked lines; at its end, the list shows its last line.
    for (int i = 0; i < 2; ++i) engine::Driver::tap(880, 80);
    EXPECT_TRUE(onScreen(achievementsScreen()->getStateLabel(lineOf("ZORM_CLA_CHIFFRES_LCEB_EN_25"))));
    screenshot("hosts/achievements-unlocked.png");
    for (int i = 0; i < 10; ++i) engine::Driver::tap(880, 80);
    EXPECT_TRUE(onScreen(achievementsScreen()->getTitleLabel(achievementsScreen()->lineCount() - 1)));
    screenshot("hosts/achievements-end.png");
    tapButton(button("GFX/COMMON/bt_menu"));
    EXPECT_EQ(runningScreen(), "MainMenuScene");

    // From the rewards, the list leads back to them.
    showScene(RewardScene::scene());
    tapButton(button("GFX/RECOMPENSES/bt_gamecenter"));
    ASSERT_EQ(runningScreen(), "AchievementsScene");
    engine::Driver::back();
    engine::Driver::frames(1);
    EXPECT_EQ(runningScreen(), "RewardScene");

    // Another profile has unlocked nothing.
    store()->setIntegerForKey("currentPlayer", 2);
    showScene(AchievementsScene::scene());
    EXPECT_EQ(stateOf("ZORM_CLA_CHIFFRES_LCEB_EN_25"), gLocalizedString("AchievementLocked"));
}

TEST_F(AchievementWalk, AnAchievementHeldAlreadyShowsNoBannerAgain) {
    showScene(MainMenuScene::scene());
    AchievementInterface::sharedAchievements()->submitAchievement("ZORM_CLA_EXPERTS_COUPE_OR");
    engine::Driver::wait(0.5f);
    EXPECT_TRUE(bannerSays(AchievementsScene::titleOf("ZORM_CLA_EXPERTS_COUPE_OR")));
    fastWait(4, 0.05f);
    AchievementInterface::sharedAchievements()->submitAchievement("ZORM_CLA_EXPERTS_COUPE_OR");
    testing::internal::CaptureStderr();
    AchievementInterface::sharedAchievements()->submitAchievement("ZORM_CLA_NO_SUCH_THING");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("ZORM_CLA_NO_SUCH_THING"), std::string::npos);
    engine::Driver::wait(0.5f);
    EXPECT_EQ(engine::Driver::findLabel(gLocalizedString("AchievementUnlockedBanner")), nullptr);
    EXPECT_EQ(store()->getStringForKey(achievementbook::storeKey(1)), "ZORM_CLA_EXPERTS_COUPE_OR=2025-12-22");
}
