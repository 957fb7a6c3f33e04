#pragma once
// The campaign screen: one level of the thirteen at a time on a sliding panel,
// browsed with the arrows or a horizontal swipe; whether it is locked, in
// progress, won (with its medal) or, for a challenge, its best cup; and the
// button that starts or resumes its match. One solo match at a time per
// profile: starting another level asks before deleting the one in progress.
#include <array>

#include "core/GameScreen.h"
#include "engine/Node.h"

class Button;
namespace engine {
class Label;
class Sprite;
}  // namespace engine

class SoloScene : public GameScreen {
  public:
    static engine::Scene* scene();
    bool init() override;

    // The panel of the level shown, built into the other slot and made current.
    void displayCurrentLevel();
    void hideLevelStatus();
    void showLevelStatus(float dt = 0);

    // Browsing.
    void goLeftLevel(engine::Ref* sender = nullptr);
    void goRightLevel(engine::Ref* sender = nullptr);
    void lvlSlideInLeft();
    void lvlSlideInRight();

    // Playing, and the question before deleting the match in progress.
    void playMatch(engine::Ref* sender = nullptr);
    void createConfirmNew();
    void showConfirmNew(engine::Ref* sender = nullptr);
    void hideConfirmNew(engine::Ref* sender = nullptr);
    void newGameDeletProgress(engine::Ref* sender = nullptr);

    // Leaving.
    void goToProgress(engine::Ref* sender = nullptr);
    void goToMainMenu(engine::Ref* sender = nullptr);
    void goToSoloSelect(engine::Ref* sender = nullptr);
    void disableButtons();
    void keyBackClicked() override;

    // The swipe.
    bool touchBegan(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;

    int getLevel() const { return level_; }
    int getChallenge() const { return challenge_; }
    bool isConfirmShown() const;
    engine::Sprite* getCurrentPanel() const { return panels_[currentSlot_]; }

    std::string describe() const override { return "SoloScene"; }

  private:
    bool isSliding() const;
    engine::Label* addStatusLabel(const std::string& s, const engine::Color3B& color, const engine::Vec2& at);
    void leaveTo(engine::Scene* next);

    engine::Sprite* root_ = nullptr;
    engine::Sprite* confirm_ = nullptr;
    std::array<engine::Sprite*, 2> panels_{};
    int currentSlot_ = 0;
    Button* leftArrow_ = nullptr;
    Button* rightArrow_ = nullptr;
    int level_ = 0;
    float touchStartX_ = 0;
    Button* playButton_ = nullptr;
    Button* resumeButton_ = nullptr;
    Button* restartButton_ = nullptr;
    engine::Sprite* lock_ = nullptr;
    Button* progressButton_ = nullptr;
    engine::Sprite* medalLock_ = nullptr;
    engine::Sprite* check_ = nullptr;
    engine::Sprite* medal_ = nullptr;
    std::array<engine::Sprite*, 4> cups_{};
    int adversaryIndex_ = 0;
    int challenge_ = 0;
    Button* menuButton_ = nullptr;
    Button* backButton_ = nullptr;
    Button* yesButton_ = nullptr;
    Button* noButton_ = nullptr;
    // The status texts put on each panel, taken away when the status is shown again.
    std::array<std::array<engine::Label*, 2>, 2> statusLabels_{};
    bool leaving_ = false;
};
