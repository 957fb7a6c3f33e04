#pragma once
// The statistics and rewards screens opened directly on the offscreen game,
// with the profile of the menu tests (Léa in slot 1).
#include <string>

#include "../menu/MenuFixture.h"
#include "engine/Label.h"

namespace liststest {

class ListTest : public menutest::MenuTest {
  protected:
    static constexpr const char* kUp = "GFX/RECOMPENSES/ct_arrow_up_scroll";
    static constexpr const char* kDown = "GFX/RECOMPENSES/ct_arrow_dw_scroll";

    static float yOf(engine::Node* n) { return n->getPosition().y; }
    // The list's frame stands this much below the reference frame: a height
    // on screen is this much higher among the lines' own heights.
    static constexpr float kListDrop = 74;

    // Drags the list by dy with a finger in the middle of the panel.
    static void dragList(float dy) {
        const float from = dy > 0 ? 150 : 450;
        engine::Driver::drag(480, from, 480, from + dy);
        engine::Driver::frames(1);
    }

    // Whether a label lies across the window between x0 and x1 (reference frame).
    static bool withinX(engine::Label* label, float x0, float x1) {
        const engine::Vec2 p = label->getPosition();
        const float width = label->getTextSize().width;
        const float left = p.x - label->getAnchorPoint().x * width;
        return left >= x0 && left + width <= x1;
    }
};

}  // namespace liststest
