#pragma once
// The current profile's rewards: one long list of 39 lines (a header, four
// section titles, 34 rewards with their medal, cup or empty frame) that
// scrolls under a fixed title with the two arrows or a drag, and leads back
// to the main menu. It only reads the profile store.
#include <array>

#include "engine/Node.h"
#include "stats/RewardRules.h"

class Button;
namespace engine {
class Label;
class Sprite;
}  // namespace engine

class RewardScene : public engine::Layer {
  public:
    static engine::Scene* scene();
    // Null when the screen cannot be built.
    static RewardScene* create();
    bool init() override;

    // The 39 lines, each a label and a picture, in list order.
    void creatRewardArray();

    void scrollUp(engine::Ref* sender = nullptr);
    void scrollDw(engine::Ref* sender = nullptr);
    void showGameCenter(engine::Ref* sender = nullptr);
    void goToMainMenu(engine::Ref* sender = nullptr);
    void keyBackClicked() override;

    // Dragging scrolls the list.
    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;

    void onExit() override;

    engine::Label* getRewardLabel(int line) const { return labels_[static_cast<size_t>(line)]; }
    engine::Sprite* getRewardPicture(int line) const { return pictures_[static_cast<size_t>(line)]; }
    std::string describe() const override { return "RewardScene"; }

  private:
    void moveList(float dy);
    void disableButtons();

    engine::Sprite* root_ = nullptr;
    std::array<engine::Label*, rewards::kLineCount> labels_{};
    std::array<engine::Sprite*, rewards::kLineCount> pictures_{};
    Button* menuButton_ = nullptr;
    Button* upButton_ = nullptr;
    Button* downButton_ = nullptr;
    Button* achievementsButton_ = nullptr;
    engine::Vec2 touchPoint_;
    bool leaving_ = false;
};
