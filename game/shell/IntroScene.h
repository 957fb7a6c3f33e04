#pragma once
// The introduction, shown once to a profile at its first start: the game
// explained in one picture while lengths 6 and 10 load. Its next button leads
// to the welcome screen, or to the profile creation while the profile is not created.
#include "shell/LoadingScreen.h"

class IntroScene : public LoadingScreen {
  public:
    static engine::Scene* scene();
    bool init() override;
    std::string describe() const override { return "IntroScene"; }

    // Loading step: lengths 6 and 10, the next button.
    void loadDictionaries();
    // Next button: the introduction is seen; welcome or profile creation.
    void goNextScene();

  protected:
    void pressNextBT(engine::Ref* sender) override;
};
