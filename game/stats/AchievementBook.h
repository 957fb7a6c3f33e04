#pragma once
// The achievements a profile unlocked, with the day of each, kept in the
// profile store under "achievements_p<slot>" as "ID=YYYY-MM-DD" entries joined
// by ','. The hosts that keep achievements on the device (desktop, web) share
// it; a profile reset empties it with the rest of the profile.
#include <ctime>
#include <string>
#include <vector>

#include "engine/UserDefault.h"

namespace achievementbook {

// Every identifier the game reports, in the order of the achievements screen:
// letters speed, numbers speed, the two-set win against each of the ten
// adversaries, the cups.
const std::vector<std::string>& identifiers();

// The text key of an identifier's title ("AchievementTitle_ZORM_CLA_MOT_8_LETTRES_EN_15";
// the ten two-set wins share "AchievementTitle_ZORM_CLA_GAGNE_EN_2M_ADV", a
// format of the adversary's number). Empty for an identifier the game does not have.
std::string titleKey(const std::string& id);
// For a two-set win, the adversary's number; 0 otherwise.
int adversaryOf(const std::string& id);

// The store key of a slot's achievements.
std::string storeKey(int slot);

// Records `id` for the profile in `slot` on the day of `now` (local time) and
// flushes; true when it was not unlocked before. An identifier the game does
// not have is refused (false, nothing written).
bool unlock(engine::UserDefault& store, int slot, const std::string& id, std::time_t now);
// The day `id` was unlocked ("2026-12-24"), or "" when it is not.
std::string unlockedOn(const engine::UserDefault& store, int slot, const std::string& id);

// "2026-12-24" as the French write it: "24/12/2026" (anything else as it is).
std::string frenchDate(const std::string& isoDay);

}  // namespace achievementbook
