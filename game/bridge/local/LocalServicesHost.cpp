/*
 * Passes round reports to the difficulty rule and achievement reports to achievementbook, both
 * working on the one UserDefault store. The stage calls feed difficulty_, which getBLUDiff then
 * reads without being handed the store.
 */
#include "bridge/local/LocalServicesHost.h"

#include "bridge/HostNotices.h"
#include "core/LocalizedStrings.h"
#include "core/Profile.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/UserDefault.h"
#include "stats/AchievementBook.h"

namespace bridge {
namespace {
engine::UserDefault& store() {
    return *engine::UserDefault::getInstance();
}
}  // namespace

void LocalServicesHost::stageStarted(const std::string& tag) {
    difficulty_.stageStarted(store(), tag);
}

void LocalServicesHost::askBLUDiff(const std::string& tag) {
    difficulty_.askBLUDiff(store(), tag);
}

int LocalServicesHost::getBLUDiff() {
    return difficulty_.getBLUDiff();
}

void LocalServicesHost::stageEnded(int result, int how, int helped) {
    // The local rule takes the result alone; how and helped are dropped here.
    difficulty_.stageEnded(store(), result);
}

void LocalServicesHost::submitAchievement(const std::string& id) {
    const int slot = profile::Profile(store()).slot();
    if (achievementbook::titleKey(id).empty()) {
        engine::log("achievements: the identifier %s is not one of the game's", id.c_str());
        return;
    }
    // A false return from unlock ends the call here, so the banner follows only a successful
    // unlock.
    if (!achievementbook::unlock(store(), slot, id, engine::Random::time())) return;
    hostnotices::showBanner(gLocalizedString("AchievementUnlockedBanner"), hostnotices::achievementTitle(id));
}

void LocalServicesHost::openAchievement() {
    hostnotices::openAchievements();
}

}  // namespace bridge
