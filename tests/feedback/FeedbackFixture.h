#pragma once
// The feedback screen opened directly, as a round leaves it: the profile in
// the store, the round's results in the game context.
#include <optional>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "ScreenFixtures.h"
#include "engine/Array.h"
#include "match/FeedBackScene.h"
#include "match/FeedbackRules.h"

namespace feedbacktest {

class FeedbackTest : public gametest::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        screenfixtures::setUpScreen(context());
        screenfixtures::recordHostCalls(hostCalls);
        store()->setIntegerForKey("currentPlayer", 1);
        store()->setStringForKey("userName_p1", "Léa");
        store()->setIntegerForKey("userAvatar_p1", 3);
        store()->setIntegerForKey("currentAdversaire_p1", 4);
        store()->setStringForKey("guestName_p1", "Tom");
        store()->setIntegerForKey("guestAvatar_p1", 7);
    }

    void TearDown() override {
        screenfixtures::stopRecordingHostCalls();
        GameTest::TearDown();
    }

    // The host calls of that method since the last call ("stageEnded(1,2,0)").
    std::vector<std::string> takeHostCalls(const std::string& method) {
        return screenfixtures::takeHostCalls(hostCalls, method);
    }

    std::vector<std::string> hostCalls;

    // A training numbers round: target, best value, the player's value, time limit and time used.
    void numbersTraining(int target, int best, int player, int gameTime, float passed, int timerColor = 1) {
        Singleton* g = context();
        g->setGameMode(1);
        g->setPlayMode(2);
        g->setLastScene(7);
        g->setGameTime(gameTime);
        g->setGamePassedTime(passed);
        g->setTimerColor(timerColor);
        g->setPlayWantedCHValue(target);
        g->setPlayBestCHValue(best);
        g->setPlayP1CHValue(player);
        g->setPlayBestCHCalc("25 x 4 = 100\n100 x 5 = 500\n500 + 3 = 503");
    }

    void lettersTraining(const std::string& best, const std::string& word, bool accepted, int gameTime,
                         float passed, int timerColor = 1) {
        Singleton* g = context();
        g->setGameMode(1);
        g->setPlayMode(3);
        g->setLastScene(8);
        g->setGameTime(gameTime);
        g->setGamePassedTime(passed);
        g->setTimerColor(timerColor);
        g->setPlayBestLTWord(best);
        g->setPlayP1LTWord(word);
        g->setPlayP1LTValidWord(accepted);
    }

    // A solo numbers game: both values and outcome codes, the points of the game.
    void numbersMatch(int p1Value, int p1Result, int p2Value, int p2Result, int points, int gameMode = 3) {
        Singleton* g = context();
        g->setGameMode(gameMode);
        g->setPlayMode(gameMode == 2 ? 6 : 4);
        g->setLastScene(7);
        g->setGameTime(45);
        g->setPlayWantedCHValue(503);
        g->setPlayBestCHValue(503);
        g->setPlayP1CHValue(p1Value);
        g->setPlayP2CHValue(p2Value);
        g->setPlayP1Result(p1Result);
        g->setPlayP2Result(p2Result);
        g->setPointsWon(points);
        g->setPlayCPUCHCalc("100 x 5 = 500\n500 + 3 = 503");
    }

    void lettersMatch(const std::string& p1Word, int p1Result, const std::string& p2Word, int p2Result,
                      int points, int gameMode = 3) {
        Singleton* g = context();
        g->setGameMode(gameMode);
        g->setPlayMode(gameMode == 2 ? 7 : 5);
        g->setLastScene(8);
        g->setGameTime(30);
        g->setPlayBestLTWord("écritures");
        g->setPlayP1LTWord(p1Word);
        g->setPlayP2LTWord(p2Word);
        g->setPlayP1LTValidWord(p1Result != 4);
        g->setPlayP2LTValidWord(p2Result != 4);
        g->setPlayP1Result(p1Result);
        g->setPlayP2Result(p2Result);
        g->setPointsWon(points);
    }

    // The first layer of the running scene, as a screen of type T.
    template <class T>
    T* shown() {
        engine::Scene* s = running();
        if (!s) return nullptr;
        for (engine::Node* child : s->getChildren())
            if (auto* t = dynamic_cast<T*>(child)) return t;
        return nullptr;
    }

    // The name of the screen now running ("ChiffresScene", "FeedBackScene").
    std::string runningScreen() {
        engine::Scene* s = running();
        if (!s || s->getChildren().empty()) return "";
        return s->getChildren().back()->describe();
    }

    static std::string text(const std::string& key, std::initializer_list<feedback::TextArg> args = {}) {
        return feedback::formatText(gLocalizedString(key), args);
    }

    int countOf(const std::vector<std::string>& sounds, const std::string& name) {
        int n = 0;
        for (const std::string& s : sounds) n += s == name;
        return n;
    }
};

}  // namespace feedbacktest
