#include "core/FocusRing.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/Button.h"
#include "engine/Director.h"
#include "engine/Driver.h"

namespace {

void collect(engine::Node* node, std::vector<Button*>& out) {
    if (!node || !node->isVisible()) return;
    if (auto* button = dynamic_cast<Button*>(node)) {
        // Taking taps, and where a tap can reach it (not parked out of sight).
        if (button->takesTaps() && button->getButtonItem() &&
            engine::Driver::isOnScreen(button->getButtonItem()))
            out.push_back(button);
        return;
    }
    for (engine::Node* child : node->getChildren()) collect(child, out);
}

engine::Vec2 centre(Button* b) {
    const engine::Rect box =
        b->getButtonItem() ? b->getButtonItem()->worldBoundingBox() : b->worldBoundingBox();
    return {box.minX() + box.size.width / 2, box.minY() + box.size.height / 2};
}

}  // namespace

FocusRing& FocusRing::shared() {
    static FocusRing ring;
    return ring;
}

std::vector<Button*> FocusRing::ring() {
    std::vector<Button*> buttons;
    collect(engine::Director::getInstance()->getRunningScene(), buttons);
    // Reading order: rows from the top (a row is 40 points high), then from the left.
    std::stable_sort(buttons.begin(), buttons.end(), [](Button* a, Button* b) {
        const engine::Vec2 pa = centre(a), pb = centre(b);
        if (std::abs(pa.y - pb.y) > 40) return pa.y > pb.y;
        return pa.x < pb.x;
    });
    return buttons;
}

Button* FocusRing::focused() {
    if (!focused_) return nullptr;
    // Gone with its screen, or no longer one of the ring's: no focus.
    if (scene_ != engine::Director::getInstance()->getRunningScene()) {
        focused_ = nullptr;
        return nullptr;
    }
    const std::vector<Button*> buttons = ring();
    if (std::find(buttons.begin(), buttons.end(), focused_) == buttons.end()) return nullptr;
    return focused_;
}

void FocusRing::moveTo(Button* button) {
    if (Button* old = focused()) old->setScale(scaleBefore_);
    focused_ = button;
    scene_ = engine::Director::getInstance()->getRunningScene();
    if (button) {
        scaleBefore_ = button->getScale();
        button->setScale(scaleBefore_ * kFocusScale);
        const std::string name = button->spokenName();
        if (!name.empty()) engine::Director::getInstance()->announceAfter(name, kSayAfter);
    }
}

bool FocusRing::keyPressed(const engine::KeyEvent& event) {
    using engine::KeyCode;
    if (event.code == KeyCode::Return) {
        Button* button = focused();
        if (!button || event.repeat) return false;
        const engine::Vec2 stood = centre(button);
        engine::Node* scene = scene_;
        button->setScale(scaleBefore_);
        focused_ = nullptr;
        const engine::RefPtr<Button> kept(button);  // the press may take it off the screen
        const bool pressed = button->press();
        // Still on the same screen (a choice that shows its next value, a page
        // turned): the focus stays where it was, on whichever button now stands there.
        if (engine::Director::getInstance()->getRunningScene() == scene) {
            for (Button* b : ring()) {
                const engine::Vec2 c = centre(b);
                if (std::abs(c.x - stood.x) < 1 && std::abs(c.y - stood.y) < 1) {
                    moveTo(b);
                    break;
                }
            }
        }
        return pressed;
    }
    const bool back = (event.code == KeyCode::Tab && event.has(engine::kModShift)) ||
                      event.code == KeyCode::Left || event.code == KeyCode::Up;
    const bool forward = (event.code == KeyCode::Tab && !event.has(engine::kModShift)) ||
                         event.code == KeyCode::Right || event.code == KeyCode::Down;
    if (!back && !forward) return false;
    const std::vector<Button*> buttons = ring();
    if (buttons.empty()) return false;
    Button* current = focused();
    auto at = std::find(buttons.begin(), buttons.end(), current);
    std::size_t next;
    if (at == buttons.end())
        next = forward ? 0 : buttons.size() - 1;
    else {
        const std::size_t i = static_cast<std::size_t>(at - buttons.begin());
        next = forward ? (i + 1) % buttons.size() : (i + buttons.size() - 1) % buttons.size();
    }
    moveTo(buttons[next]);
    return true;
}
