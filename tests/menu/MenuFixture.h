#pragma once
// The menu screens opened directly on the offscreen game (the fixture of the
// feedback tests: profile, context, recorded host calls), with the buttons at
// hand by their picture, time passed in long frames and the taps of a walk
// through a numbers round.
#include <array>
#include <deque>
#include <string>

#include "../feedback/FeedbackFixture.h"
#include "ScreenFixtures.h"
#include "core/Button.h"

namespace menutest {

class MenuTest : public feedbacktest::FeedbackTest {
  protected:
    // The button whose pictures have this base name ("GFX/COMMON/bt_menu" or a sheet frame "bt_training").
    static Button* button(const std::string& base) { return screenfixtures::findButton(base); }
    static bool enabled(Button* b) { return screenfixtures::buttonEnabled(b); }
    static void tapButton(Button* b) {
        ASSERT_NE(b, nullptr);
        const engine::Vec2 at = engine::Driver::centerOf(b->getButtonItem());
        engine::Driver::tap(at.x, at.y);
        engine::Driver::frames(1);
    }

    // Game time in frames of `frame` seconds: long stretches pass quicker.
    static void fastWait(float seconds, float frame = 0.1f) {
        engine::Director* director = engine::Director::getInstance();
        const double normal = director->getAnimationInterval();
        director->setAnimationInterval(frame);
        engine::Driver::wait(seconds);
        director->setAnimationInterval(normal);
    }

    // The numbers rand() must hand out for a numbers round to draw these plates and this target.
    static std::deque<int> numbersDraw(const std::array<int, 6>& plates, int target) {
        return screenfixtures::numbersDrawScript(plates, target);
    }

    // A numbers round's board: the k-th plate, the times sign, the round's validate button.
    static void tapTile(int k) { screenfixtures::tapNumbersTile(k); }
    static void tapTimes() { screenfixtures::tapNumbersTimes(); }
    static void tapValidateRound() { screenfixtures::tapNumbersValidate(); }
    // The one-line calculation of the walks: the first plate times the second, validated.
    static void enterFirstTimesSecondAndValidate() {
        tapTile(0);
        tapTimes();
        tapTile(1);
        tapValidateRound();
    }
    // Runs frames until the screen shown is `screen`, or `seconds` have passed.
    bool until(const std::string& screen, float seconds) {
        for (float t = 0; t < seconds; t += 0.1f) {
            if (runningScreen() == screen) return true;
            fastWait(0.1f);
        }
        return runningScreen() == screen;
    }
};

}  // namespace menutest
