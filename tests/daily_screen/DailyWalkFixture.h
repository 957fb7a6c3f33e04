#pragma once
// The daily challenge walked as a player takes it: the screen opened from the
// main menu, its two rounds played with the keyboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../menu/MenuFixture.h"
#include "core/KeyShortcuts.h"
#include "daily/DailyScene.h"
#include "daily/DailyStore.h"
#include "links/ScreenLinks.h"

namespace dailytest {

class DailyWalkTest : public menutest::MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        KeyShortcuts::install();  // Enter validates, as in the game
        for (int n = 2; n <= 10; ++n) ASSERT_TRUE(context()->loadGameDictionary(n)) << n;
    }

    daily::Store days() { return daily::Store(*store()); }

    void openFromMenu() {
        showScene(newMainMenuScene());
        fastWait(2);
        tapButton(button("bt_main_defi"));
        ASSERT_TRUE(until("DailyScene", 2));
    }

    // Jouer (or Rejouer) on the challenge screen, then both rounds: the lines
    // and the word typed, or nothing when empty (the time runs out).
    void playRounds(const std::vector<std::string>& lines, const std::string& word) {
        DailyScene* screen = shown<DailyScene>();
        ASSERT_NE(screen, nullptr);
        tapButton(screen->showsResult() ? button("GFX/DAILY/bt_rejouer") : button("GFX/COMMON/bt_play"));
        ASSERT_TRUE(until("ChiffresScene", 2));
        fastWait(6.5f);
        for (const std::string& line : lines) screenfixtures::playScript("type " + line);
        if (!lines.empty()) screenfixtures::playScript("wait 1\nkey Return");
        ASSERT_TRUE(until("LettresScene", 60));
        fastWait(4.5f);
        if (!word.empty()) screenfixtures::playScript("type " + word + "\nwait 1");
        if (!word.empty()) screenfixtures::playScript("key Return");
        ASSERT_TRUE(until("DailyScene", 60));
    }
    // A text on screen, written here with plain spaces before the colons.
    bool shows(std::string text) {
        for (std::size_t at = text.find(" :"); at != std::string::npos; at = text.find(" :", at))
            text.replace(at, 1, "\u00a0");
        return onScreen(findLabel(text));
    }
};

}  // namespace dailytest
