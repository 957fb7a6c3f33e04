#pragma once
// The achievement service of the platform's host (bridge/Host.h). Screens that
// find it unavailable hide their achievements button.
#include <string>

class AchievementInterface {
  public:
    static AchievementInterface* sharedAchievements();
    void initAchievement();
    // Shows the list of achievements.
    void openAchievement();
    // An achievement won, under its identifier (core/Achievements.h).
    void submitAchievement(const std::string& id);
    bool achievementsAvailable() const;
    void end();

  private:
    AchievementInterface() = default;
};
