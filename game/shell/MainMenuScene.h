#pragma once
// The hub of the game: the current profile, training, the match modes and the
// five options (share, statistics, rewards, profiles, help), with an exit
// panel on the back key. Coming from the welcome screen it also prepares the
// two anagram tips the tips screen shows at the next start.
#include "core/GameScreen.h"
#include "engine/Node.h"

class Button;
namespace engine {
class Sprite;
}

class MainMenuScene : public GameScreen {
  public:
    static engine::Scene* scene();
    bool init() override;
    ~MainMenuScene() override;

    // Button handlers: each first disables every button of the menu.
    void goToProgressionScene(engine::Ref* sender = nullptr);
    void goToTainingTimeSelectScene(engine::Ref* sender = nullptr);
    void goToFullGameSelectScene(engine::Ref* sender = nullptr);
    void goToShareScene(engine::Ref* sender = nullptr);
    void goToDailyScene(engine::Ref* sender = nullptr);
    // The mark beside "Défi du jour" while today's challenge is not played.
    bool showsDailyMark() const;
    void goToStatScene(engine::Ref* sender = nullptr);
    void goToRewardScene(engine::Ref* sender = nullptr);
    void goToProfileScene(engine::Ref* sender = nullptr);
    void goToHelpScene(engine::Ref* sender = nullptr);
    // The room of the invitation the game was opened with (duo/Invitation.h).
    void goToInvitation();
    void showGameCenter(engine::Ref* sender = nullptr);

    // The exit panel.
    void createExitScreen();
    void showExitScreen(engine::Ref* sender = nullptr);
    void hideExitScreen(engine::Ref* sender = nullptr);
    void exitGame(engine::Ref* sender = nullptr);
    bool isExitScreenShown() const { return exitShown_; }

    void playModeSlideFX();
    void playOptionSlideFX();

    void keyBackClicked() override;
    void onExit() override;

    std::string describe() const override { return "MainMenuScene"; }

  private:
    // The two tips of the tips screen: anagrams of two different lengths among 8, 9 and 10.
    void prepareTips();
    void startEntrance();
    void disableButtons();
    void leaveTo(engine::Scene* next);

    engine::Sprite* root_ = nullptr;
    Button* profileButton_ = nullptr;
    Button* trainingButton_ = nullptr;
    Button* matchButton_ = nullptr;
    Button* optionButtons_[5] = {};
    Button* achievementsButton_ = nullptr;
    Button* dailyButton_ = nullptr;
    engine::Sprite* dailyMark_ = nullptr;
    engine::Sprite* title_ = nullptr;
    engine::Sprite* exitScreen_ = nullptr;
    Button* exitYes_ = nullptr;
    Button* exitNo_ = nullptr;
    bool exitShown_ = false;
    bool leaving_ = false;
};
