#pragma once
// The achievement service: there is none on this platform, so every operation
// does nothing and screens that ask hide their achievements button.
#include <string>

class AchievementInterface {
  public:
    static AchievementInterface* sharedAchievements();
    void initAchievement() {}
    void openAchievement() {}
    void submitAchievement(const std::string& id) {}
    bool achievementsAvailable() const { return false; }
    void end() {}

  private:
    AchievementInterface() = default;
};
