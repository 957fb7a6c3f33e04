#pragma once
// The current profile's statistics: a list of 22 lines (training letters and
// numbers, solo matches, challenges, duo matches) that scrolls under a fixed
// title with the two arrows or a drag, and leads back to the main menu. It
// only reads the profile store.
#include <array>

#include "stats/ScrollingListScene.h"
#include "stats/StatsRules.h"

class Button;
namespace engine {
class Label;
class Sprite;
}  // namespace engine

class ScoreScene : public ScrollingListScene {
  public:
    static engine::Scene* scene();
    static ScoreScene* create();
    bool init() override;

    // The 22 lines, in list order.
    void creatStatLabelArray();

    engine::Label* getStatLabel(int line) const { return statLabels_[static_cast<size_t>(line)]; }
    std::string describe() const override { return "ScoreScene"; }

  private:
    std::array<engine::Label*, stats::kLineCount> statLabels_{};
};
