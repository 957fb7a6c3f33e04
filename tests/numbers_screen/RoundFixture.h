#pragma once
// A numbers round opened directly on the offscreen game, with its draw
// scripted, the host's calls recorded (and its difficulty answer chosen), and
// the board's buttons at hand by what they are.
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <optional>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "GameHarness.h"
#include "ScreenFixtures.h"
#include "core/Button.h"
#include "core/Layout.h"
#include "numbers/ChiffresScene.h"
#include "numbers/NumberDraw.h"
#include "numbers/NumberElement.h"
#include "numbers/NumbersOutcome.h"

namespace roundtest {

using Tiles = std::array<int, 6>;

// The numbers rand() must hand out for the draw to give these tiles (in this
// order) and this target.
inline std::deque<int> drawScript(const Tiles& tiles, int target) {
    return screenfixtures::numbersDrawScript(tiles, target);
}

class RoundTest : public gametest::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        screenfixtures::setUpScreen(context());
        // A created profile has its avatar, and a duo its guest's.
        store()->setIntegerForKey("userAvatar_p1", 1);
        store()->setIntegerForKey("guestAvatar_p1", 2);
        screenfixtures::recordHostCalls(hostCalls, [this](const std::string& method) -> std::optional<int> {
            if (method == "getBLUDiff") return blu;
            return std::nullopt;
        });
    }

    void TearDown() override {
        screenfixtures::stopRecordingHostCalls();
        GameTest::TearDown();
    }

    int slot() { return store()->getIntegerForKey("currentPlayer"); }
    int key(const char* name) {
        return store()->getIntegerForKey(std::string(name) + "_p" + std::to_string(slot()));
    }

    // Opens a round in this mode on this draw; `after` follows the draw's numbers in the script.
    ChiffresScene* openRound(int gameMode, int playMode, int gameTime, const Tiles& tiles, int target,
                             const std::deque<int>& after = {}) {
        context()->setGameMode(gameMode);
        context()->setPlayMode(playMode);
        context()->setGameTime(gameTime);
        std::deque<int> script = drawScript(tiles, target);
        script.insert(script.end(), after.begin(), after.end());
        scriptRandom(script);
        showScene(ChiffresScene::scene());
        return round();
    }
    ChiffresScene* openTraining(int gameTime, const Tiles& tiles, int target,
                                const std::deque<int>& after = {}) {
        return openRound(kGameModeTraining, kPlayModeTrainingNumbers, gameTime, tiles, target, after);
    }

    // The round on screen, or nullptr once it has been left.
    ChiffresScene* round() { return runningLayer<ChiffresScene>(); }
    // Game time in frames of `frame` seconds: long stretches pass quicker (the
    // round's timers and actions only need frames shorter than their steps).
    static void fastWait(float seconds, float frame = 0.1f) {
        engine::Director* director = engine::Director::getInstance();
        const double normal = director->getAnimationInterval();
        director->setAnimationInterval(frame);
        engine::Driver::wait(seconds);
        director->setAnimationInterval(normal);
    }
    // The reveal is over and the board can be used.
    static void untilInterface() { fastWait(5.8f); }

    static void tapTile(int k) {
        static constexpr std::array<float, 6> x = {68, 234, 404, 572, 734, 894};
        engine::Driver::tap(x[static_cast<size_t>(k)], 508);
    }
    static constexpr std::array<float, 5> kRowY = {414, 340, 264, 190, 114};
    // The result tile of line 0..4.
    static void tapResult(int line) { engine::Driver::tap(692, kRowY[static_cast<size_t>(line)]); }
    // 1 +, 2 -, 3 x, 4 /.
    static void tapOperator(int op) {
        static constexpr std::array<float, 4> y = {398, 284, 168, 54};
        engine::Driver::tap(894, y[static_cast<size_t>(op - 1)]);
    }
    static void tapUndo() { engine::Driver::tap(408, 32); }
    static void tapClearBoard() { engine::Driver::tap(108, 32); }
    static void tapValidate() { engine::Driver::tap(704, 32); }

    // The label of a plate or operator at a board place, "" when the place is empty.
    std::string boardText(float x, float y) {
        std::string text;
        for (engine::Node* n : engine::Driver::findAll(
                 [](engine::Node* n) { return dynamic_cast<engine::Label*>(n) != nullptr; })) {
            if (!onScreen(n)) continue;
            engine::Vec2 c = engine::Driver::centerOf(n);
            if (std::abs(c.x - x) < 20 && std::abs(c.y - y) < 20)
                text = static_cast<engine::Label*>(n)->getString();
        }
        return text;
    }
    // A line as the board shows it: "25 x 4 = 100", with "_" for an empty place.
    std::string boardLine(int line) {
        const float y = kRowY[static_cast<size_t>(line)];
        auto part = [&](float x) {
            std::string t = boardText(x, y);
            return t.empty() ? std::string("_") : t;
        };
        return part(114) + " " + part(280) + " " + part(446) + " = " + part(692);
    }

    // Plays taps written as words: "t2" tile 2, "r0" the result of line 0,
    // "+ - x /" the operators, "u" undo, "c" clear board.
    void play(const std::string& actions) {
        std::istringstream words(actions);
        std::string w;
        while (words >> w) {
            if (w[0] == 't')
                tapTile(std::stoi(w.substr(1)));
            else if (w[0] == 'r')
                tapResult(std::stoi(w.substr(1)));
            else if (w == "+")
                tapOperator(1);
            else if (w == "-")
                tapOperator(2);
            else if (w == "x")
                tapOperator(3);
            else if (w == "/")
                tapOperator(4);
            else if (w == "u")
                tapUndo();
            else if (w == "c")
                tapClearBoard();
            else
                ADD_FAILURE() << "unknown action " << w;
        }
    }

    // The drawn tiles that are greyed, as a string of their indices ("03").
    std::string usedTiles() {
        std::string used;
        for (int k = 0; k < 6; ++k) {
            NumberElement* tile = round()->getTile(k);
            const bool greyed = tile->getLabel()->getOpacity() == 120;
            EXPECT_EQ(greyed, !tile->getButton()->getButtonItem()->isEnabled()) << "tile " << k;
            if (greyed) used += std::to_string(k);
        }
        return used;
    }

    std::string history() {
        std::string h;
        for (int e : round()->getHistory()) h += std::to_string(e);
        return h;
    }

    // The round was left for this screen (a placeholder of that name or the screen itself).
    bool leftFor(const std::string& screen) {
        engine::Driver::frames(1);
        engine::Scene* scene = running();
        if (!scene || scene->getChildren().empty()) return false;
        engine::Node* layer = scene->getChildren().front();
        return layer->getName() == screen ||
               std::string(typeid(*layer).name()).find(screen) != std::string::npos;
    }
    // Some node showing this picture is on screen.
    static bool pictureOnScreen(const std::string& picture) {
        for (engine::Node* n : engine::Driver::findAll([&](engine::Node* n) {
                 auto* s = dynamic_cast<engine::Sprite*>(n);
                 return s && s->getPictureName() == picture;
             }))
            if (engine::Driver::isOnScreen(n)) return true;
        return false;
    }
    static bool shown(engine::Node* layer) { return layer && !layout::isParked(layer); }
    bool called(const std::string& call) {
        return std::find(hostCalls.begin(), hostCalls.end(), call) != hostCalls.end();
    }
    int playedCount(const std::vector<std::string>& sounds, const std::string& name) {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
    }

    std::vector<std::string> hostCalls;
    int blu = 0;
};

}  // namespace roundtest
