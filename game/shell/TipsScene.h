#pragma once
// The first screen of a start once tips were prepared at an earlier run: two
// anagram tips, each told by an adversary of the solo campaign, while the
// dictionary loads in two steps. The first tap on next shows the second tip;
// the second leads to the welcome screen, or to the profile creation while the
// profile is not created.
#include <string>

#include "shell/LoadingScreen.h"

namespace engine {
class Label;
}

class TipsScene : public LoadingScreen {
  public:
    static engine::Scene* scene();
    bool init() override;
    std::string describe() const override { return "TipsScene"; }

    // Shows a tip of `length` letters with its adversary: the adversary's
    // picture and name, the tip cut at its "+" into the two word labels.
    void showTip(int length, const std::string& tip);
    // First loading step: audience measurement, lengths 2, 3, 4, 5 and 9, the next button.
    void loadFirstDictionaries();
    // Second loading step: lengths 6 and 10, the next button.
    void loadSecondDictionaries();
    // First tap on next: the hourglass, the second tip, the second step.
    void showSecondTip();
    // Second tap: welcome or profile creation.
    void goNextScene();

  protected:
    void pressNextBT(engine::Ref* sender) override;

  private:
    engine::Label* textLabel = nullptr;
    engine::Label* upperWordLabel = nullptr;
    engine::Label* lowerWordLabel = nullptr;
    engine::Sprite* adversarySprite = nullptr;
    int tipShown = 0;  // 1 or 2
};
