/*
 * Keeps one table of awards, each tying an identifier to the pattern of the profile key that
 * proves it. The lookups compute a row number from arguments whose range is checked first, so the
 * order of the table is part of their logic. fillKey turns a pattern into a real identifier or
 * key, and isHeld uses both to read an award from the store. Nothing here writes to the store.
 */
#include "core/Achievements.h"

#include <algorithm>

#include "core/ProfileKeys.h"

namespace achievements {

namespace {

namespace keys = profile::keys;

using enum AwardKind;

// Row order matters: lettersSpeed, numbersSpeed, twoSetWinId and cup index this table by
// arithmetic. New awards go at the end, as the daily ones do, since a row inserted earlier would
// shift what the constants below point to.
constexpr Achievement kAll[] = {
    {"ZORM_CLA_MOT_8_LETTRES_EN_15", Flag, keys::letters8Under15.pattern},
    {"ZORM_CLA_MOT_8_LETTRES_EN_30", Flag, keys::letters8Under30.pattern},
    {"ZORM_CLA_MOT_8_LETTRES_EN_60", Flag, keys::letters8Under60.pattern},
    {"ZORM_CLA_MOT_9_LETTRES_EN_15", Flag, keys::letters9Under15.pattern},
    {"ZORM_CLA_MOT_9_LETTRES_EN_30", Flag, keys::letters9Under30.pattern},
    {"ZORM_CLA_MOT_9_LETTRES_EN_60", Flag, keys::letters9Under60.pattern},
    {"ZORM_CLA_MOT_10_LETTRES_EN_15", Flag, keys::letters10Under15.pattern},
    {"ZORM_CLA_MOT_10_LETTRES_EN_30", Flag, keys::letters10Under30.pattern},
    {"ZORM_CLA_MOT_10_LETTRES_EN_60", Flag, keys::letters10Under60.pattern},
    {"ZORM_CLA_CHIFFRES_LCEB_EN_25", Flag, keys::exactUnder25.pattern},
    {"ZORM_CLA_CHIFFRES_LCEB_EN_45", Flag, keys::exactUnder45.pattern},
    {"ZORM_CLA_CHIFFRES_LCEB_EN_90", Flag, keys::exactUnder90.pattern},
    {"ZORM_CLA_GAGNE_EN_2M_ADV%i", TwoSetWin, keys::adversaryMedal.pattern},
    {"ZORM_CLA_DEBUTANT_COUPE_BRONZE", Cup, keys::challengeCup.pattern, 1, 1},
    {"ZORM_CLA_DEBUTANT_COUPE_ARGENT", Cup, keys::challengeCup.pattern, 1, 2},
    {"ZORM_CLA_DEBUTANT_COUPE_OR", Cup, keys::challengeCup.pattern, 1, 3},
    {"ZORM_CLA_DEBUTANT_COUPE_DIAMANT", Cup, keys::challengeCup.pattern, 1, 4},
    {"ZORM_CLA_CONFIRMES_COUPE_BRONZE", Cup, keys::challengeCup.pattern, 2, 1},
    {"ZORM_CLA_CONFIRMES_COUPE_ARGENT", Cup, keys::challengeCup.pattern, 2, 2},
    {"ZORM_CLA_CONFIRMES_COUPE_OR", Cup, keys::challengeCup.pattern, 2, 3},
    {"ZORM_CLA_CONFIRMES_COUPE_DIAMANT", Cup, keys::challengeCup.pattern, 2, 4},
    {"ZORM_CLA_EXPERTS_COUPE_BRONZE", Cup, keys::challengeCup.pattern, 3, 1},
    {"ZORM_CLA_EXPERTS_COUPE_ARGENT", Cup, keys::challengeCup.pattern, 3, 2},
    {"ZORM_CLA_EXPERTS_COUPE_OR", Cup, keys::challengeCup.pattern, 3, 3},
    {"ZORM_CLA_EXPERTS_COUPE_DIAMANT", Cup, keys::challengeCup.pattern, 3, 4},
    {"ZORM_CLA_DEFI_PREMIER", Flag, keys::dailyFirst.pattern},
    {"ZORM_CLA_DEFI_SERIE_7", Flag, keys::dailyStreak7.pattern},
    {"ZORM_CLA_DEFI_SERIE_30", Flag, keys::dailyStreak30.pattern},
};

// Rows of kAll: letters speed awards first (three per length), then numbers, then the two-set win.
constexpr int kFirstNumbersRow = 9;
constexpr int kTwoSetWinRow = 12;
constexpr int kFirstCupRow = 13;
constexpr int kAdversaries = 10;

const Achievement* cup(int challenge, int grade) {
    if (challenge < 1 || challenge > 3 || grade < 1 || grade > 4) return nullptr;
    // Challenge 2, grade 3 gives 13 + 4 + 2 = 19, the row of ZORM_CLA_CONFIRMES_COUPE_OR.
    return &kAll[kFirstCupRow + (challenge - 1) * 4 + (grade - 1)];
}

}  // namespace

std::span<const Achievement> all() {
    return kAll;
}

const Achievement* lettersSpeed(int length, int limit) {
    if (length < 8 || length > 10 || limit < 0 || limit > 2) return nullptr;
    // Length 9 with limit 1 gives row 4, ZORM_CLA_MOT_9_LETTRES_EN_30.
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
        // A "%i" left over once the values run out is copied as it stands, and surplus values are
        // ignored. Filling {3} into the two-set pattern gives ZORM_CLA_GAGNE_EN_2M_ADV3.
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
    // Identifiers count adversaries from 1 but the stored medals count from 0: adversary 3 in slot
    // 1 reads medal_ADV2_p1.
    return fillKey(kAll[kTwoSetWinRow].key, {adversary - 1, slot});
}

std::string cupId(int challenge, int grade) {
    const Achievement* a = cup(challenge, grade);
    return a ? a->id : std::string();
}

std::vector<std::string> cupIds(int challenge, int from, int to) {
    std::vector<std::string> ids;
    // The bounds are clamped, so from 0 to 2 gives the BRONZE and ARGENT identifiers; a from above
    // to, or an unknown challenge, gives an empty list.
    for (int grade = std::max(from, 1); grade <= std::min(to, 4); ++grade)
        if (const Achievement* a = cup(challenge, grade)) ids.push_back(a->id);
    return ids;
}

bool isHeld(const engine::UserDefault& store, int slot, const std::string& id) {
    // Two-set wins are tried first because the table holds only their pattern, which no full
    // identifier equals.
    for (int adversary = 1; adversary <= kAdversaries; ++adversary)
        if (id == twoSetWinId(adversary)) return store.getIntegerForKey(twoSetWinKey(adversary, slot)) == 2;
    for (const Achievement& a : kAll) {
        if (id != a.id) continue;
        switch (a.kind) {
            case Flag:
                return store.getBoolForKey(fillKey(a.key, {slot}));
            case Cup:
                // The store keeps one number per challenge, the grade reached, so a stored 3 also
                // answers true for grades 1 and 2.
                return store.getIntegerForKey(fillKey(a.key, {a.challenge, slot})) >= a.grade;
            case TwoSetWin:
                return false;  // only by its full identifier, above
        }
    }
    return false;
}

}  // namespace achievements
