#pragma once
// The entry to training: the kind of round (numbers or letters) and its time
// limit, then validate. The choice lives in the game context (playMode,
// gameMode, gameTime) as soon as a button is pressed; the chosen buttons are
// shown by being disabled (their locked picture).
#include "core/GameScreen.h"
#include "engine/Node.h"

class Button;
namespace engine {
class Sprite;
}

class TimeSelectScene : public GameScreen {
  public:
    static engine::Scene* scene();
    bool init() override;

    void setChiffresMode(engine::Ref* sender = nullptr);
    void setLettresMode(engine::Ref* sender = nullptr);
    void goToMode1Ch(engine::Ref* sender = nullptr);
    void goToMode2Ch(engine::Ref* sender = nullptr);
    void goToMode3Ch(engine::Ref* sender = nullptr);
    void goToMode1Lt(engine::Ref* sender = nullptr);
    void goToMode2Lt(engine::Ref* sender = nullptr);
    void goToMode3Lt(engine::Ref* sender = nullptr);
    void playSelectedMode(engine::Ref* sender = nullptr);
    void goToChiffresScene();
    void goToLettresScene();
    void goToMainMenu(engine::Ref* sender = nullptr);
    void keyBackClicked() override;

    std::string describe() const override { return "TimeSelectScene"; }

  private:
    // Marks the time button `chosen` (0..2) of a kind and frees the two others.
    void chooseTime(Button* const (&buttons)[3], int chosen, int seconds);
    void disableButtons();

    engine::Sprite* root_ = nullptr;
    engine::Sprite* numbersBackground_ = nullptr;
    engine::Sprite* lettersBackground_ = nullptr;
    Button* numbersKind_ = nullptr;
    Button* lettersKind_ = nullptr;
    Button* numbersTimes_[3] = {};
    Button* lettersTimes_[3] = {};
    Button* menuButton_ = nullptr;
    Button* validateButton_ = nullptr;
    bool leaving_ = false;
};
