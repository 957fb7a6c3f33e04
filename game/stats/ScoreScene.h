#pragma once
// The current profile's statistics: a list of 22 lines (training letters and
// numbers, solo matches, challenges, duo matches) that scrolls under a fixed
// title with the two arrows or a drag, and leads back to the main menu. It
// only reads the profile store.
#include <array>

#include "engine/Node.h"
#include "stats/StatsRules.h"

class Button;
namespace engine {
class Label;
class Sprite;
}  // namespace engine

class ScoreScene : public engine::Layer {
  public:
    static engine::Scene* scene();
    static ScoreScene* create();
    bool init() override;

    // The 22 lines, in list order.
    void creatStatLabelArray();

    void scrollUp(engine::Ref* sender = nullptr);
    void scrollDw(engine::Ref* sender = nullptr);
    void goToMainMenu(engine::Ref* sender = nullptr);
    void keyBackClicked() override;

    // Dragging scrolls the list.
    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;

    void onExit() override;

    engine::Label* getStatLabel(int line) const { return statLabels_[static_cast<size_t>(line)]; }
    std::string describe() const override { return "ScoreScene"; }

  private:
    void moveList(float dy);
    void disableButtons();

    engine::Sprite* root_ = nullptr;
    std::array<engine::Label*, stats::kLineCount> statLabels_{};
    Button* menuButton_ = nullptr;
    Button* upButton_ = nullptr;
    Button* downButton_ = nullptr;
    engine::Vec2 touchPoint_;
    bool leaving_ = false;
};
