#pragma once
// The last start-up screen: the player greeted by name with their avatar, the
// first-time text on a profile's first visit and a status line of its matches
// afterwards, while lengths 8 and 7 load; next opens the main menu.
#include <string>

#include "shell/LoadingScreen.h"

class WelcomeScene : public LoadingScreen {
  public:
    static engine::Scene* scene();
    bool init() override;
    std::string describe() const override { return "WelcomeScene"; }

    // The status line for a profile that saw this screen before.
    static std::string statusLine(int slot);

    // Loading step: lengths 8 and 7, the next button.
    void loadDictionaries();
    // Next button: the main menu.
    void goToMainMenu();

  protected:
    void pressNextBT(engine::Ref* sender) override;
};
