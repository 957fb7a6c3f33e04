#pragma once
// The match-mode select, opened from the main menu's match button: a solo
// match against the computer or a duo match on the same device, or the duo
// match in progress when there is one. The chosen mode is shown by its
// disabled button; validate opens it.
#include "core/GameScreen.h"
#include "engine/Node.h"

class Button;
namespace engine {
class Sprite;
}

class DuoSelectScene : public GameScreen {
  public:
    static engine::Scene* scene();
    bool init() override;
    std::string describe() const override { return "DuoSelectScene"; }

    void goToDuoLocal(engine::Ref* sender = nullptr);
    void goToDuoContinue(engine::Ref* sender = nullptr);
    void goToSolo(engine::Ref* sender = nullptr);
    // The duo between two devices: its button is offered for a new match where
    // the platform has a link.
    void goToDuoConnect(engine::Ref* sender = nullptr);
    void playSelectedMode(engine::Ref* sender = nullptr);
    void goToMainMenu(engine::Ref* sender = nullptr);
    void keyBackClicked() override;

    int getSelectedMode() const { return selectedMode; }

  private:
    void disableButtons();
    void leaveTo(engine::Scene* next);
    // The duo button shown: a new match, or the match in progress.
    Button* duoButton() const { return duoNewButton ? duoNewButton : duoContinueButton; }

    int selectedMode = 1;
    engine::Sprite* rootSprite = nullptr;
    Button* duoNewButton = nullptr;
    Button* duoContinueButton = nullptr;
    Button* duoConnectButton = nullptr;
    Button* soloButton = nullptr;
    Button* menuButton = nullptr;
    Button* validateButton = nullptr;
    bool leaving = false;
};
