#pragma once
// The menu screens opened directly on the offscreen game (the fixture of the
// feedback tests: profile, context, recorded host calls), with the buttons at
// hand by their picture and time passed in long frames.
#include <array>
#include <deque>
#include <string>

#include "../feedback/FeedbackFixture.h"
#include "core/Button.h"
#include "numbers/NumberDraw.h"

namespace menutest {

class MenuTest : public feedbacktest::FeedbackTest {
  protected:
    // The button whose pictures have this base name ("GFX/COMMON/bt_menu" or a sheet frame "bt_training").
    static Button* button(const std::string& base) {
        for (engine::Node* n :
             engine::Driver::findAll([](engine::Node* n) { return dynamic_cast<Button*>(n); })) {
            auto* b = static_cast<Button*>(n);
            if (b->getButtonItem() && b->getButtonItem()->getBaseName() == base) return b;
        }
        return nullptr;
    }
    static bool enabled(Button* b) { return b && b->getButtonItem()->isEnabled(); }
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
        std::deque<int> script;
        std::array<bool, 24> taken{};
        for (int value : plates) {
            for (size_t i = 0; i < NumberDraw::kPlates.size(); ++i) {
                if (!taken[i] && NumberDraw::kPlates[i] == value) {
                    taken[i] = true;
                    script.push_back(static_cast<int>(i));
                    break;
                }
            }
        }
        const int h = target / 100, t = target / 10 % 10, u = target % 10;
        script.push_back(h - 1);
        script.push_back(t);
        script.push_back(h == 1 && t == 0 ? u - 1 : u);
        return script;
    }
};

}  // namespace menutest
