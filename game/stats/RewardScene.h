#pragma once
// The current profile's rewards: one long list of 39 lines (a header, four
// section titles, 34 rewards with their medal, cup or empty frame) that
// scrolls under a fixed title with the two arrows or a drag, and leads back
// to the main menu. It only reads the profile store.
#include <array>

#include "stats/RewardRules.h"
#include "stats/ScrollingListScene.h"

class Button;
namespace engine {
class Label;
class Sprite;
}  // namespace engine

class RewardScene : public ScrollingListScene {
  public:
    static engine::Scene* scene();
    // Null when the screen cannot be built.
    static RewardScene* create();
    bool init() override;

    // The 39 lines, each a label and a picture, in list order.
    void creatRewardArray();

    void showGameCenter(engine::Ref* sender = nullptr);

    engine::Label* getRewardLabel(int line) const { return labels_[static_cast<size_t>(line)]; }
    engine::Sprite* getRewardPicture(int line) const { return pictures_[static_cast<size_t>(line)]; }
    std::string describe() const override { return "RewardScene"; }

  private:
    void disableButtons() override;

    std::array<engine::Label*, rewards::kLineCount> labels_{};
    std::array<engine::Sprite*, rewards::kLineCount> pictures_{};
    Button* achievementsButton_ = nullptr;
};
