/*
 * Keeps a profile's unlocked achievements as one text value in the key-value store, parsed again
 * at each lookup. The list of known identifiers, built once from the achievements table, acts as
 * the gate: recording and the title lookups check it first and answer false, an empty string or 0
 * for an unknown one. Recording looks for an existing day before it appends, so the first day
 * stays.
 */
#include "stats/AchievementBook.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "core/Achievements.h"
#include "match/CampaignRules.h"

namespace achievementbook {
namespace {

constexpr const char* kTitlePrefix = "AchievementTitle_";
constexpr const char* kTwoSetWinStem = "ZORM_CLA_GAGNE_EN_2M_ADV";
constexpr int kAdversaries = 10;

// The entries of the stored text, in their order; malformed entries are skipped.
std::vector<std::pair<std::string, std::string>> entries(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> out;
    std::istringstream in(text);
    for (std::string entry; std::getline(in, entry, ',');) {
        std::size_t equal = entry.find('=');
        // Skips an entry with no '=', no identifier or no day: "A=2026-12-24,=x,B=" yields only
        // the pair for A.
        if (equal == std::string::npos || equal == 0 || equal + 1 == entry.size()) continue;
        out.emplace_back(entry.substr(0, equal), entry.substr(equal + 1));
    }
    return out;
}

bool isKnown(const std::string& id) {
    const std::vector<std::string>& all = identifiers();
    return std::find(all.begin(), all.end(), id) != all.end();
}

}  // namespace

const std::vector<std::string>& identifiers() {
    // Built on the first call and kept, so the returned reference stays valid. The single
    // two-set-win entry of the table becomes ten identifiers, one per adversary, at its place in
    // the order.
    static const std::vector<std::string> all = [] {
        std::vector<std::string> ids;
        for (const achievements::Achievement& a : achievements::all()) {
            if (a.kind == achievements::AwardKind::TwoSetWin) {
                for (int n = 1; n <= kAdversaries; ++n) ids.push_back(achievements::twoSetWinId(n));
            } else {
                ids.push_back(a.id);
            }
        }
        return ids;
    }();
    return all;
}

int adversaryOf(const std::string& id) {
    const std::string stem = kTwoSetWinStem;
    // The known-identifier test comes before std::stoi, which throws when the rest after the stem
    // is not a number.
    if (id.rfind(stem, 0) != 0 || !isKnown(id)) return 0;
    return std::stoi(id.substr(stem.size()));
}

std::string titleKey(const std::string& id) {
    if (!isKnown(id)) return {};
    // The adversary's number is dropped from the key; only a "_F" ending tells women from men, so
    // the ten wins need just two texts.
    if (const int adversary = adversaryOf(id))
        return std::string(kTitlePrefix) + kTwoSetWinStem +
               (campaign::adversaryIsWoman(adversary) ? "_F" : "");
    return kTitlePrefix + id;
}

std::string storeKey(int slot) {
    return "achievements_p" + std::to_string(slot);
}

std::string unlockedOn(const engine::UserDefault& store, int slot, const std::string& id) {
    for (const auto& [entryId, day] : entries(store.getStringForKey(storeKey(slot))))
        if (entryId == id) return day;
    return {};
}

bool unlock(engine::UserDefault& store, int slot, const std::string& id, std::time_t now) {
    if (!isKnown(id) || !unlockedOn(store, slot, id).empty()) return false;
    std::tm local{};
    localtime_r(&now, &local);
    // "YYYY-MM-DD" takes 10 characters and the terminator, which fits in 16.
    char day[16];
    std::strftime(day, sizeof day, "%Y-%m-%d", &local);
    std::string text = store.getStringForKey(storeKey(slot));
    // The comma goes only between entries, so the first one starts the text.
    if (!text.empty()) text += ',';
    text += id + "=" + day;
    store.setStringForKey(storeKey(slot), text);
    store.flush();
    return true;
}

std::string frenchDate(const std::string& isoDay) {
    // Checks the length and the two dashes, not the digits.
    if (isoDay.size() != 10 || isoDay[4] != '-' || isoDay[7] != '-') return isoDay;
    return isoDay.substr(8, 2) + "/" + isoDay.substr(5, 2) + "/" + isoDay.substr(0, 4);
}

}  // namespace achievementbook
