#pragma once
// The first screen of a start without tips: the game's picture while the
// short and the nine-letter words load, then the next button to the introduction.
#include "shell/LoadingScreen.h"

class Splash2Scene : public LoadingScreen {
  public:
    static engine::Scene* scene();
    bool init() override;
    std::string describe() const override { return "Splash2Scene"; }

    // Loading step: the audience measurement, lengths 2, 3, 4, 5 and 9, the next button.
    void loadDictionaries();
    // Next button: on to the introduction.
    void goToIntro();

  protected:
    void pressNextBT(engine::Ref* sender) override;
};
