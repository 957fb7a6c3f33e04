#pragma once
// The achievements of the current profile, on the hosts that keep them on the
// device (desktop, web): every identifier the game reports, unlocked or not,
// with its title and the day it was unlocked, in a list that scrolls like the
// rewards. The menu button and the back key lead back to the rewards when the
// list was opened from them, else to the main menu. It only reads the store.
#include <string>
#include <vector>

#include "stats/ScrollingListScene.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class AchievementsScene : public ScrollingListScene {
  public:
    // A new scene holding the screen; `backToRewards` chooses where leaving goes.
    static engine::Scene* scene(bool backToRewards = false);
    // Shows the screen in place of the running one, which it comes back to
    // when that was the rewards.
    static void open();
    // The French title of an achievement ("Léon battu en deux manches"); the
    // identifier itself when the game does not have it.
    static std::string titleOf(const std::string& id);

    bool init() override;
    std::string describe() const override { return "AchievementsScene"; }

    // Line by line, in the order of the identifiers: the title, the day (or
    // "not yet") and the medal or the empty frame.
    engine::Label* getTitleLabel(int line) const { return titles_[static_cast<size_t>(line)]; }
    engine::Label* getStateLabel(int line) const { return states_[static_cast<size_t>(line)]; }
    engine::Sprite* getPicture(int line) const { return pictures_[static_cast<size_t>(line)]; }
    int lineCount() const { return static_cast<int>(titles_.size()); }

  protected:
    engine::Scene* sceneToLeaveFor() override;

  private:
    bool backToRewards_ = false;
    std::vector<engine::Label*> titles_;
    std::vector<engine::Label*> states_;
    std::vector<engine::Sprite*> pictures_;
};
