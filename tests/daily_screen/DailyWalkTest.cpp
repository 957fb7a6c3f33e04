// Walks through "Défi du jour" as a player takes it: from the main menu, the
// day's numbers and letters rounds played with the keyboard, the result
// against the best answers, a second play that is practice, the clock moved
// across midnight, put back and put forward, and the text shared.
#include <gtest/gtest.h>

#include <ctime>

#include "DailyWalkFixture.h"
#include "daily/DailyDraw.h"
#include "daily/DailyRun.h"
#include "daily/DailyScene.h"
#include "daily/DailyStore.h"
#include "engine/Clipboard.h"
#include "engine/Random.h"
#include "links/ScreenLinks.h"
#include "shell/MainMenuScene.h"

namespace {

// 2 January 2027, 10:00 in Paris: plates 4 2 9 3 3 50, target 803, letters woaelmslhi.
constexpr std::time_t kJan2 = 1798880400;
std::time_t gNow = kJan2;

class DailyWalk : public dailytest::DailyWalkTest {
  protected:
    void SetUp() override {
        DailyWalkTest::SetUp();
        gNow = kJan2;
        engine::Random::setTimeSource([] { return gNow; });
    }
};

TEST_F(DailyWalk, TheFirstPlayCountsAPlayAgainIsPractice) {
    showScene(newMainMenuScene());
    fastWait(2);
    ASSERT_TRUE(shown<MainMenuScene>()->showsDailyMark()) << "today's challenge is not played yet";
    tapButton(button("bt_main_defi"));
    ASSERT_TRUE(until("DailyScene", 2));
    EXPECT_TRUE(shows("Samedi 2 janvier"));

    playRounds({"4+9", "13+3", "16*50", "800+3"}, "amollies");
    const std::optional<daily::Result> counted = days().result(1, 20270102);
    ASSERT_TRUE(counted.has_value());
    EXPECT_EQ(counted->points, 18) << "the exact count and the longest word";
    EXPECT_EQ(counted->lines.size(), 4u);
    EXPECT_EQ(counted->word, "AMOLLIES");
    EXPECT_EQ(counted->name, "Léa");
    EXPECT_LE(counted->numbersTenths, 450);
    EXPECT_EQ(takeHostCalls("submitAchievement"),
              std::vector<std::string>{"submitAchievement(ZORM_CLA_DEFI_PREMIER)"});

    DailyScene* screen = shown<DailyScene>();
    ASSERT_TRUE(screen->showsResult());
    EXPECT_TRUE(shows("Compte : 803 avec 4 2 9 3 3 50"));
    EXPECT_TRUE(shows("16 × 50 = 800")) << "the player's line and the solver's";
    EXPECT_TRUE(shows("Les plus longs : AMOLLIES"));
    EXPECT_TRUE(shows("Meilleure série : 1 jour"));
    // No spoiler: how near and how long, never the lines or the word.
    EXPECT_EQ(screen->shareText().rfind("ZORM, défi du 2 janvier de Léa\u00a0: compte bon en ", 0), 0u)
        << screen->shareText();
    EXPECT_EQ(screen->shareText().find("AMOLLIES"), std::string::npos);
    EXPECT_EQ(screen->shareText().find("50"), std::string::npos);

    // Again the same day: practice; the day's result stays.
    playRounds({"50*4"}, "sale");
    EXPECT_EQ(days().result(1, 20270102)->points, 18);
    EXPECT_EQ(days().days(1), std::vector<int>{20270102});
    EXPECT_TRUE(shows("Entraînement : 11 points. Le résultat du jour reste 18 points."));
    EXPECT_TRUE(takeHostCalls("submitAchievement").empty());

    tapButton(button("GFX/COMMON/bt_menu"));
    ASSERT_TRUE(until("MainMenuScene", 2));
    EXPECT_FALSE(shown<MainMenuScene>()->showsDailyMark());
}

TEST_F(DailyWalk, TheClockAcrossMidnightBackAndForward) {
    gNow = kJan2 + 13 * 3600 + 50 * 60;  // 23:50 in Paris
    openFromMenu();
    playRounds({}, "");  // both rounds run out of time: a day played, no points
    EXPECT_EQ(days().result(1, 20270102)->points, 0);

    gNow += 20 * 60;  // 00:10, the 3rd
    tapButton(button("GFX/COMMON/bt_menu"));
    ASSERT_TRUE(until("MainMenuScene", 2));
    fastWait(2);
    EXPECT_TRUE(shown<MainMenuScene>()->showsDailyMark()) << "a new day, a new challenge";
    tapButton(button("bt_main_defi"));
    ASSERT_TRUE(until("DailyScene", 2));
    EXPECT_TRUE(shows("Série : 1 jour, meilleure série : 1 jour"));
    // The 3rd's draw is not the 2nd's: 308 from 1 8 9 2 6 4.
    playRounds({"8*9", "72*4"}, "");
    EXPECT_EQ(days().result(1, 20270103)->points, 7);
    EXPECT_TRUE(shows("7 points en " + std::to_string(days().result(1, 20270103)->tenths() / 10) +
                      "\u00a0s, série : 2 jours"));

    gNow -= 2 * 86400;  // put back to the 1st: that day can no longer count
    tapButton(button("GFX/COMMON/bt_menu"));
    ASSERT_TRUE(until("MainMenuScene", 2));
    fastWait(2);
    tapButton(button("bt_main_defi"));
    ASSERT_TRUE(until("DailyScene", 2));
    playRounds({}, "");
    EXPECT_FALSE(days().result(1, 20270101).has_value());
    EXPECT_TRUE(shows("Entraînement : 0 point. Ce jour ne compte plus."));
    EXPECT_FALSE(onScreen(button("GFX/DAILY/bt_partager")));

    gNow += 2 * 86400 + 5 * 86400;  // forward to the 8th: the streak is broken
    tapButton(button("GFX/COMMON/bt_menu"));
    ASSERT_TRUE(until("MainMenuScene", 2));
    fastWait(2);
    tapButton(button("bt_main_defi"));
    ASSERT_TRUE(until("DailyScene", 2));
    EXPECT_TRUE(shows("Série : 0 jour, meilleure série : 2 jours"));
    playRounds({}, "");
    EXPECT_EQ(days().days(1), (std::vector<int>{20270102, 20270103, 20270108}));
    EXPECT_TRUE(shows("Meilleure série : 2 jours"));
    // The calendar marks the three days played with their points.
    EXPECT_EQ(days().streak(1, daily::Day{2027, 1, 8}), 1);
}

TEST_F(DailyWalk, ARoundLeftByClosingTheGameCountsAsPlayed) {
    openFromMenu();
    tapButton(button("GFX/COMMON/bt_play"));
    ASSERT_TRUE(until("ChiffresScene", 2));
    // The game closes in the middle of the numbers round; it starts again.
    daily::currentRun() = daily::Run{};
    openFromMenu();
    EXPECT_TRUE(shown<DailyScene>()->showsResult()) << "the day is played, nothing counts twice";
    EXPECT_EQ(days().result(1, 20270102)->points, 0);
}

TEST_F(DailyWalk, TheResultIsSharedByMailOrCopied) {
    screenfixtures::recordHostCalls(hostCalls, [](const std::string& method) -> std::optional<int> {
        if (method == "canSendEmail" || method == "canShareSheet") return 1;
        return std::nullopt;
    });
    openFromMenu();
    playRounds({"50*4"}, "sale");
    DailyScene* screen = shown<DailyScene>();
    const std::string text = screen->shareText();
    EXPECT_EQ(text, "ZORM, défi du 2 janvier de Léa\u00a0: à 603 du compte en " +
                        std::to_string(days().result(1, 20270102)->numbersTenths / 10) +
                        "\u00a0s, mot de 4\u00a0lettres (le meilleur en avait 8). Série\u00a0: 1\u00a0jour.");
    tapButton(button("GFX/DAILY/bt_partager"));
    ASSERT_TRUE(screen->isShareShown());
    takeHostCalls("openEmail");
    tapButton(button("GFX/DAILY/bt_mail"));
    EXPECT_EQ(takeHostCalls("openEmail"),
              std::vector<std::string>{"openEmail(,ZORM, défi du 2 janvier," + text + ")"});
    tapButton(button("GFX/DAILY/bt_copier"));
    EXPECT_EQ(engine::lastClipboardText(), text);
    tapButton(button("GFX/COMMON/bt_share_sheet"));
    EXPECT_EQ(takeHostCalls("shareSheet"),
              std::vector<std::string>{"shareSheet(ZORM, défi du 2 janvier," + text + ",)"});
    engine::Driver::back();
    engine::Driver::frames(1);
    EXPECT_FALSE(screen->isShareShown());
}

}  // namespace
