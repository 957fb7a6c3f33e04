#include "core/Achievements.h"

#include <algorithm>

namespace achievements {

namespace {

using enum AwardKind;

constexpr Achievement kAll[] = {
    {"ZORM_CLA_MOT_8_LETTRES_EN_15", Flag, "lettre_quick_got_8_under15_p%i"},
    {"ZORM_CLA_MOT_8_LETTRES_EN_30", Flag, "lettre_quick_got_8_under30_p%i"},
    {"ZORM_CLA_MOT_8_LETTRES_EN_60", Flag, "lettre_quick_got_8_under60_p%i"},
    {"ZORM_CLA_MOT_9_LETTRES_EN_15", Flag, "lettre_quick_got_9_under15_p%i"},
    {"ZORM_CLA_MOT_9_LETTRES_EN_30", Flag, "lettre_quick_got_9_under30_p%i"},
    {"ZORM_CLA_MOT_9_LETTRES_EN_60", Flag, "lettre_quick_got_9_under60_p%i"},
    {"ZORM_CLA_MOT_10_LETTRES_EN_15", Flag, "lettre_quick_got_10_under15_p%i"},
    {"ZORM_CLA_MOT_10_LETTRES_EN_30", Flag, "lettre_quick_got_10_under30_p%i"},
    {"ZORM_CLA_MOT_10_LETTRES_EN_60", Flag, "lettre_quick_got_10_under60_p%i"},
    {"ZORM_CLA_CHIFFRES_LCEB_EN_25", Flag, "chiffres_quick_lceb_under25_p%i"},
    {"ZORM_CLA_CHIFFRES_LCEB_EN_45", Flag, "chiffres_quick_lceb_under45_p%i"},
    {"ZORM_CLA_CHIFFRES_LCEB_EN_90", Flag, "chiffres_quick_lceb_under90_p%i"},
    {"ZORM_CLA_GAGNE_EN_2M_ADV%i", TwoSetWin, "medal_ADV%i_p%i"},
    {"ZORM_CLA_DEBUTANT_COUPE_BRONZE", Cup, "cup_ch%i_p%i", 1, 1},
    {"ZORM_CLA_DEBUTANT_COUPE_ARGENT", Cup, "cup_ch%i_p%i", 1, 2},
    {"ZORM_CLA_DEBUTANT_COUPE_OR", Cup, "cup_ch%i_p%i", 1, 3},
    {"ZORM_CLA_DEBUTANT_COUPE_DIAMANT", Cup, "cup_ch%i_p%i", 1, 4},
    {"ZORM_CLA_CONFIRMES_COUPE_BRONZE", Cup, "cup_ch%i_p%i", 2, 1},
    {"ZORM_CLA_CONFIRMES_COUPE_ARGENT", Cup, "cup_ch%i_p%i", 2, 2},
    {"ZORM_CLA_CONFIRMES_COUPE_OR", Cup, "cup_ch%i_p%i", 2, 3},
    {"ZORM_CLA_CONFIRMES_COUPE_DIAMANT", Cup, "cup_ch%i_p%i", 2, 4},
    {"ZORM_CLA_EXPERTS_COUPE_BRONZE", Cup, "cup_ch%i_p%i", 3, 1},
    {"ZORM_CLA_EXPERTS_COUPE_ARGENT", Cup, "cup_ch%i_p%i", 3, 2},
    {"ZORM_CLA_EXPERTS_COUPE_OR", Cup, "cup_ch%i_p%i", 3, 3},
    {"ZORM_CLA_EXPERTS_COUPE_DIAMANT", Cup, "cup_ch%i_p%i", 3, 4},
    {"ZORM_CLA_DEFI_PREMIER", Flag, "daily_first_p%i"},
    {"ZORM_CLA_DEFI_SERIE_7", Flag, "daily_streak7_p%i"},
    {"ZORM_CLA_DEFI_SERIE_30", Flag, "daily_streak30_p%i"},
};

// Rows of kAll: letters speed awards first (three per length), then numbers, then the two-set win.
constexpr int kFirstNumbersRow = 9;
constexpr int kTwoSetWinRow = 12;
constexpr int kFirstCupRow = 13;
constexpr int kAdversaries = 10;

const Achievement* cup(int challenge, int grade) {
    if (challenge < 1 || challenge > 3 || grade < 1 || grade > 4) return nullptr;
    return &kAll[kFirstCupRow + (challenge - 1) * 4 + (grade - 1)];
}

}  // namespace

std::span<const Achievement> all() {
    return kAll;
}

const Achievement* lettersSpeed(int length, int limit) {
    if (length < 8 || length > 10 || limit < 0 || limit > 2) return nullptr;
    return &kAll[(length - 8) * 3 + limit];
}

const Achievement* numbersSpeed(int limit) {
    if (limit < 0 || limit > 2) return nullptr;
    return &kAll[kFirstNumbersRow + limit];
}

std::string fillKey(const std::string& pattern, std::initializer_list<int> values) {
    std::string out;
    auto value = values.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 'i' && value != values.end()) {
            out += std::to_string(*value++);
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

std::string twoSetWinId(int adversary) {
    if (adversary < 1 || adversary > kAdversaries) return {};
    return fillKey(kAll[kTwoSetWinRow].id, {adversary});
}

std::string twoSetWinKey(int adversary, int slot) {
    if (adversary < 1 || adversary > kAdversaries) return {};
    return fillKey(kAll[kTwoSetWinRow].key, {adversary - 1, slot});
}

std::string cupId(int challenge, int grade) {
    const Achievement* a = cup(challenge, grade);
    return a ? a->id : std::string();
}

std::vector<std::string> cupIds(int challenge, int from, int to) {
    std::vector<std::string> ids;
    for (int grade = std::max(from, 1); grade <= std::min(to, 4); ++grade)
        if (const Achievement* a = cup(challenge, grade)) ids.push_back(a->id);
    return ids;
}

bool isHeld(const engine::UserDefault& store, int slot, const std::string& id) {
    for (int adversary = 1; adversary <= kAdversaries; ++adversary)
        if (id == twoSetWinId(adversary)) return store.getIntegerForKey(twoSetWinKey(adversary, slot)) == 2;
    for (const Achievement& a : kAll) {
        if (id != a.id) continue;
        switch (a.kind) {
            case Flag:
                return store.getBoolForKey(fillKey(a.key, {slot}));
            case Cup:
                return store.getIntegerForKey(fillKey(a.key, {a.challenge, slot})) >= a.grade;
            case TwoSetWin:
                return false;  // only by its full identifier, above
        }
    }
    return false;
}

}  // namespace achievements
