#pragma once
// What the four start-up screens share: each shows an hourglass while it loads
// some lengths of the dictionary behind its drawn picture, then replaces the
// hourglass by the next button, which pops in; the player taps it to go on.
#include <functional>
#include <initializer_list>

#include "core/GameScreen.h"
#include "engine/Geometry.h"
#include "engine/Node.h"

class Button;
namespace engine {
class Sprite;
}

class LoadingScreen : public GameScreen {
  public:
    using engine::Layer::init;

    // The hourglass and the next button share the bottom-right corner.
    static constexpr engine::Vec2 kNextButtonPosition{908, 52};
    static constexpr const char* kHourglassPicture = "GFX/SPLASH2/ct_sablier.png";
    static constexpr const char* kNextButton = "GFX/COMMON/bt_suite";

  protected:
    // Adds the root sprite, the hourglass (showing) and the next button
    // (hidden, untappable), which runs pressNextBT.
    bool initLoadingScreen();

    // The next button was tapped.
    virtual void pressNextBT(engine::Ref* sender) = 0;

    // Runs `step` once the screen has been drawn: in the frame after the one it appears in.
    void runAfterFirstFrame(std::function<void()> step);
    // Runs `step` 0.1 s from now.
    void runAfterATenth(std::function<void()> step);

    // Loads these dictionary lengths, in this order (a length loaded already is left as it is).
    static void loadLengths(std::initializer_list<int> lengths);

    // Loading is over: the hourglass goes, the next button pops in.
    void showNextButton();
    // Loading again: the hourglass comes back, the next button goes.
    void hideNextButton();
    // The next button was taken: it takes no second tap.
    void disableNextButton();

    engine::Sprite* root = nullptr;
    engine::Sprite* hourglass = nullptr;
    Button* nextButton = nullptr;

  private:
    int framesShown_ = 0;
};
