#pragma once
// The campaign as a path on one picture: a medal or a check mark at each
// adversary beaten, the player's avatar bobbing at the adversary of the
// highest open match, a padlock on every adversary further along. Opened from
// the level select or the main menu, it goes back to the one it came from and
// only reads the profile store.
#include "core/GameScreen.h"
#include "engine/Node.h"

class Button;
namespace engine {
class Sprite;
}

class ProgressScene : public GameScreen {
  public:
    static engine::Scene* scene();
    // The node holding the legend (the medal, the check mark and the padlock explained).
    static constexpr const char* kLegendName = "ProgressLegend";
    bool init() override;

    void displayMedalsnLock();
    void addLegend();
    void goBack(engine::Ref* sender = nullptr);
    void keyBackClicked() override;

    engine::Sprite* getAvatar() const { return avatar_; }
    std::string describe() const override { return "ProgressScene"; }

  private:
    engine::Sprite* root_ = nullptr;
    engine::Sprite* avatar_ = nullptr;
    Button* closeButton_ = nullptr;
    bool leaving_ = false;
};
