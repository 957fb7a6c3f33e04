#pragma once
// The services a host keeps on the device itself, written once for the
// desktop and the web hosts, which derive from it:
//
//   achievements   recorded per profile with the day (achievementbook), a banner
//                  over the running screen when one is new, our own achievements screen
//   difficulty     the local adaptive-difficulty rule (difficulty::LocalDifficulty)
//
// Everything else is skipped, as by the SkippingHost, until the host deriving
// from it takes it.
#include "bridge/Host.h"
#include "solo/DifficultyRule.h"

namespace bridge {

class LocalServicesHost : public SkippingHost {
  public:
    void stageStarted(const std::string& tag) override;
    void askBLUDiff(const std::string& tag) override;
    int getBLUDiff() override;
    void stageEnded(int result, int how, int helped) override;

    bool achievementsAvailable() override { return true; }
    void submitAchievement(const std::string& id) override;
    void openAchievement() override;

  private:
    difficulty::LocalDifficulty difficulty_;
};

}  // namespace bridge
