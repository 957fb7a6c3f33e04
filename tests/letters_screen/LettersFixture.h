#pragma once
// A letters round shown on its own: the game started offscreen, the nine word
// tables loaded, the context and the store set for the mode under test.
#include <cmath>
#include <string>
#include <typeinfo>

#include "GameHarness.h"
#include "ScreenFixtures.h"
#include "core/Button.h"
#include "core/Layout.h"
#include "engine/Director.h"
#include "engine/Driver.h"
#include "engine/Menu.h"
#include "letters/LetterElement.h"
#include "letters/LettresScene.h"

namespace letterstest {

class LettersTest : public gametest::GameTest {
  protected:
    void SetUp() override {
        gametest::GameTest::SetUp();
        if (HasFatalFailure()) return;
        startGame();
        for (int n = 2; n <= 10; ++n) ASSERT_TRUE(context()->loadGameDictionary(n)) << n;
        slot = store()->getIntegerForKey("currentPlayer");
        store()->setIntegerForKey(key("userAvatar"), 3);
        store()->setStringForKey(key("userName"), "Camille");
        store()->setIntegerForKey(key("guestAvatar"), 5);
        store()->setStringForKey(key("guestName"), "Bastien");
        store()->setIntegerForKey(key("currentAdversaire"), 4);
        store()->flush();
    }

    std::string key(const std::string& name) const { return name + "_p" + std::to_string(slot); }

    // A training round of `seconds` (-1: no time limit).
    LettresScene* showTraining(int seconds) {
        context()->setGameMode(kGameModeTraining);
        context()->setPlayMode(kPlayModeTrainingLetters);
        context()->setGameTime(seconds);
        return show();
    }
    // A solo letters round after `gamesPlayed` games of the set.
    LettresScene* showSolo(int gamesPlayed) {
        context()->setGameMode(kGameModeSolo);
        context()->setPlayMode(kPlayModeSoloLetters);
        context()->setGameTime(30);
        store()->setIntegerForKey(key("currentSoloGame"), gamesPlayed);
        store()->flush();
        return show();
    }
    // A letters round of a duo on one device.
    LettresScene* showDuo(int gamesPlayed) {
        context()->setGameMode(kGameModeDuo);
        context()->setPlayMode(kPlayModeDuoLetters);
        context()->setGameTime(30);
        store()->setIntegerForKey(key("currentDuoGame"), gamesPlayed);
        store()->flush();
        return show();
    }

    LettresScene* show() {
        showScene(LettresScene::scene());
        return round();
    }

    // The letters round running, if it is the screen shown.
    LettresScene* round() { return runningLayer<LettresScene>(); }

    static bool enabled(Button* b) { return screenfixtures::buttonEnabled(b); }

    // Finger points in the reference frame: on a tile at home, on an answer
    // slot, and where the finger carries a tile onto an answer slot.
    static engine::Vec2 home(int i) { return LettresScene::homePosition(i); }
    static engine::Vec2 slotAt(int k) { return LettresScene::slotPosition(k); }
    static engine::Vec2 dropAt(int k) { return {LettresScene::slotPosition(k).x, 140}; }

    static void tap(engine::Vec2 p) { engine::Driver::tap(p.x, p.y); }

    // Where a carried tile stands follows the finger through the frame's
    // pixels: equal to a point within a pixel of the smallest frame used.
    static bool near(engine::Vec2 a, engine::Vec2 b) {
        return std::abs(a.x - b.x) <= 2.5f && std::abs(a.y - b.y) <= 2.5f;
    }

    int slot = 1;
};

}  // namespace letterstest
