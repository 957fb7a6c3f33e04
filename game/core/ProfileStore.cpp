#include "core/ProfileStore.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "core/Achievements.h"
#include "core/DictionaryFormat.h"
#include "core/LetterPool.h"
#include "engine/Log.h"
#include "match/CampaignRules.h"
#include "profiles/CreateProfileRules.h"

namespace {

// One row of a defaults table. A key pattern is written as the store spells
// it: "%i" stands for a number, and in a pattern ending in "_p%i" the last one
// is the profile slot. A row may run the first one or two numbers over a range
// (the medals).
struct Default {
    enum class Type { Int, Bool, String, Text };
    struct Range {
        int first = 0, last = -1;  // empty by default
    };

    const char* key;
    Type type;
    int number = 0;         // Int and Bool rows
    const char* text = "";  // String rows: the value; Text rows: the text key of the value
    Range outer = {}, inner = {};
};

using Type = Default::Type;

constexpr Default Int(const char* key, int value, Default::Range outer = {}, Default::Range inner = {}) {
    return {key, Type::Int, value, "", outer, inner};
}
constexpr Default Bool(const char* key, bool value) {
    return {key, Type::Bool, value ? 1 : 0};
}
constexpr Default String(const char* key, const char* value) {
    return {key, Type::String, 0, value};
}
constexpr Default Text(const char* key, const char* textKey) {
    return {key, Type::Text, 0, textKey};
}

constexpr const char* kCurrentPlayer = "currentPlayer";

// First start on a device, with slot 1.
constexpr Default kFirstBoot[] = {
    Int(kCurrentPlayer, 1),
    Bool("SoundOn", true),
    String("tips1word", ""),
    String("tips2word", ""),
    Int("userRoundLenght_p%i", 12),
    Text("userName_p%i", "playerName"),
    Bool("userDefaultName_p%i", true),
    Int("currentAdversaire_p%i", -1),
    Bool("currentSoloNewGame_p%i", true),
    Int("currentSoloLevel_p%i", -1),
    Int("currentDuoRoundLength_p%i", 12),
    Bool("currentDuoNewGame_p%i", true),
    Text("guestName_p%i", "guestName"),
};

// The global keys of the re-initialisation, written after slot 1's profile.
constexpr Default kUsersDataGlobals[] = {
    Bool("SoundOn", true),   String("tips1word", ""), Int("tips1length", 0),
    String("tips2word", ""), Int("tips2length", 0),
};

// A profile's own keys; its solo and duo matches follow.
constexpr Default kUserProfile[] = {
    // seen flags
    Bool("firstBootSeen_p%i", false),
    Bool("firstWelcomeSeen_p%i", false),
    Bool("firstPlayChiffreSeen_p%i", false),
    Bool("firstPlayLetterSeen_p%i", false),
    Bool("firstPlayDuoSeen_p%i", false),
    // identity
    Int("userRoundLenght_p%i", 12),
    Bool("profileCreated_p%i", false),
    Text("userName_p%i", "playerName"),
    Bool("userDefaultName_p%i", true),
    Int("userAvatar_p%i", 0),
    Bool("profileUsed_p%i", false),
    Int("unlockedLevel_p%i", 0),
    // statistics
    Int("lettre_quick_play_count_p%i", 0),
    Int("lettre_quick_mlpl8_count_p%i", 0),
    Int("lettre_quick_mlpl9_count_p%i", 0),
    Int("lettre_quick_mlpl10_count_p%i", 0),
    Int("chiffre_quick_play_count_p%i", 0),
    Int("chiffre_quick_lceb_count_p%i", 0),
    Int("chiffre_quick_lppp_count_p%i", 0),
    Int("solo_play_count_p%i", 0),
    Int("solo_win_in_2_rounds_count_p%i", 0),
    Int("solo_win_in_3_rounds_count_p%i", 0),
    Int("solo_loose_count_p%i", 0),
    Int("solo_total_points_won_p%i", 0),
    Int("solo_ch_play_count_p%i", 0),
    Int("solo_ch_win_count_p%i", 0),
    Int("duo_play_count_p%i", 0),
    Int("duo_win_count_p%i", 0),
    // training rewards
    Bool("lettre_quick_got_8_under60_p%i", false),
    Bool("lettre_quick_got_8_under30_p%i", false),
    Bool("lettre_quick_got_8_under15_p%i", false),
    Bool("lettre_quick_got_9_under60_p%i", false),
    Bool("lettre_quick_got_9_under30_p%i", false),
    Bool("lettre_quick_got_9_under15_p%i", false),
    Bool("lettre_quick_got_10_under60_p%i", false),
    Bool("lettre_quick_got_10_under30_p%i", false),
    Bool("lettre_quick_got_10_under15_p%i", false),
    Bool("chiffres_quick_lceb_under90_p%i", false),
    Bool("chiffres_quick_lceb_under45_p%i", false),
    Bool("chiffres_quick_lceb_under25_p%i", false),
    // medals and cups: levels 0 to 12, adversaries 0 to 9, challenges 1 to 3
    Int("medal_LVL%i_p%i", 0, {0, 12}),
    Int("medal_ADV%i_p%i", 0, {0, 9}),
    Int("cup_ch%i_p%i", 0, {1, 3}),
    // kept on the device by the desktop and web hosts: the achievements with
    // their days, the adaptive difficulty's rounds
    String("achievements_p%i", ""),
    String("difficulty_numbers_p%i", ""),
    String("difficulty_letters_p%i", ""),
};

// The solo match in progress.
constexpr Default kSoloMatch[] = {
    Int("currentSoloRound_p%i", 0),   Int("currentSoloGame_p%i", 0),
    Int("currentSoloMyScore_p%i", 0), Int("currentSoloMyRoundWon_p%i", 0),
    Int("currentSoloP2Score_p%i", 0), Int("currentSoloP2RoundWon_p%i", 0),
    Int("currentAdversaire_p%i", -1),
};

// Where the solo campaign stands: level, challenge and its medals
// (challenges 1 to 3, positions 0 to 3).
constexpr Default kSoloCampaign[] = {
    Bool("currentSoloNewGame_p%i", true),           Int("currentSoloLevel_p%i", -1),
    Int("currentSoloChallengePos_p%i", 0),          Int("currentSoloChallenge_p%i", 0),
    Int("medal_ch%i_LVL%i_p%i", 0, {1, 3}, {0, 3}),
};

// The duo match in progress and its guest.
constexpr Default kDuoMatch[] = {
    Int("currentDuoRoundLength_p%i", 12),
    Int("currentDuoRound_p%i", 0),
    Int("currentDuoGame_p%i", 0),
    Int("currentDuoMyScore_p%i", 0),
    Int("currentDuoMyRoundWon_p%i", 0),
    Int("currentDuoP2Score_p%i", 0),
    Int("currentDuoP2RoundWon_p%i", 0),
    Bool("currentDuoNewGame_p%i", true),
    Bool("currentDuoGameConnected_p%i", false),
    Text("guestName_p%i", "guestName"),
    Int("guestAvatar_p%i", 0),
};

// Replaces each "%i" of the pattern, in order, by the next number; a pattern
// without one is a global key.
std::string formatKey(const char* pattern, std::initializer_list<int> numbers) {
    std::string key;
    const int* next = numbers.begin();
    for (const char* p = pattern; *p; ++p) {
        if (p[0] == '%' && p[1] == 'i' && next != numbers.end()) {
            key += std::to_string(*next++);
            ++p;
        } else {
            key += *p;
        }
    }
    return key;
}

}  // namespace

ProfileStore::ProfileStore(engine::UserDefault& store, TextLookup text)
    : store_(store), text_(std::move(text)) {}

template <typename Table>
void ProfileStore::write(const Table& table, int slot) {
    for (const Default& row : table) {
        auto set = [&](const std::string& key) {
            switch (row.type) {
                case Type::Int:
                    store_.setIntegerForKey(key, row.number);
                    break;
                case Type::Bool:
                    store_.setBoolForKey(key, row.number != 0);
                    break;
                case Type::String:
                    store_.setStringForKey(key, row.text);
                    break;
                case Type::Text:
                    store_.setStringForKey(key, text_(row.text));
                    break;
            }
        };
        if (row.outer.first > row.outer.last) {
            set(formatKey(row.key, {slot}));
            continue;
        }
        for (int i = row.outer.first; i <= row.outer.last; ++i) {
            if (row.inner.first > row.inner.last) {
                set(formatKey(row.key, {i, slot}));
                continue;
            }
            for (int j = row.inner.first; j <= row.inner.last; ++j) set(formatKey(row.key, {i, j, slot}));
        }
    }
}

void ProfileStore::firstBootInitUsersData() {
    write(kFirstBoot, 1);
    store_.flush();
}

void ProfileStore::initUsersData() {
    store_.setIntegerForKey(kCurrentPlayer, 1);
    initUserProfile(1);
    write(kUsersDataGlobals, 1);
    store_.flush();
}

void ProfileStore::initUserProfile(int slot) {
    write(kUserProfile, slot);
    resetCurrentGameData(slot, true);
    resetDuoGameData(slot);
    store_.flush();
}

void ProfileStore::resetCurrentGameData(int slot, bool full) {
    write(kSoloMatch, slot);
    if (full) write(kSoloCampaign, slot);
    store_.flush();
}

void ProfileStore::resetDuoGameData(int slot) {
    write(kDuoMatch, slot);
    store_.flush();
}

// ---- values read from the store ------------------------------------------

namespace {

// What an int key may hold: a range, with the value that stands in for one
// outside it (a counter saturates instead), or one of a few values.
struct IntRule {
    const char* key;  // a pattern as in the tables above
    int low, high;
    enum class Outside { Saturate, Fallback } outside;
    int fallback = 0;
    std::vector<int> allowed = {};  // when not empty: only these, else the fallback
    Default::Range outer = {}, inner = {};
};

IntRule counter(const char* key) {
    return {key, 0, ProfileStore::kMaxCount, IntRule::Outside::Saturate};
}
IntRule within(const char* key, int low, int high, int fallback, Default::Range outer = {},
               Default::Range inner = {}) {
    return {key, low, high, IntRule::Outside::Fallback, fallback, {}, outer, inner};
}
IntRule oneOf(const char* key, std::vector<int> allowed, int fallback) {
    return {key, 0, 0, IntRule::Outside::Fallback, fallback, std::move(allowed)};
}

const std::vector<IntRule>& globalRules() {
    static const std::vector<IntRule> rules = {
        within(kCurrentPlayer, 1, 3, 1),
    };
    return rules;
}

const std::vector<IntRule>& slotRules() {
    using namespace campaign;
    static const std::vector<IntRule> rules = [] {
        std::vector<IntRule> r = {
            within("userAvatar_p%i", 0, profiles::kAvatarCount, 0),
            within("guestAvatar_p%i", 0, profiles::kAvatarCount, 0),
            oneOf("userRoundLenght_p%i", {4, 8, 12}, 12),
            oneOf("currentDuoRoundLength_p%i", {4, 8, 12}, 12),
            within("unlockedLevel_p%i", 0, kLastLevel, 0),
            within("currentSoloLevel_p%i", -1, kLastLevel, -1),
            within("currentAdversaire_p%i", -1, kAdversaryCount, -1),
            within("currentSoloChallenge_p%i", 0, kChallengeCount, 0),
            within("currentSoloChallengePos_p%i", 0, kRosterSize - 1, 0),
            within("medal_LVL%i_p%i", 0, 2, 0, {0, kLastLevel}),
            within("medal_ADV%i_p%i", 0, 2, 0, {0, kAdversaryCount - 1}),
            within("medal_ch%i_LVL%i_p%i", 0, 2, 0, {1, kChallengeCount}, {0, kRosterSize - 1}),
            within("cup_ch%i_p%i", 0, kRosterSize, 0, {1, kChallengeCount}),
        };
        for (const char* key : {"lettre_quick_play_count_p%i",
                                "lettre_quick_mlpl8_count_p%i",
                                "lettre_quick_mlpl9_count_p%i",
                                "lettre_quick_mlpl10_count_p%i",
                                "chiffre_quick_play_count_p%i",
                                "chiffre_quick_lceb_count_p%i",
                                "chiffre_quick_lppp_count_p%i",
                                "solo_play_count_p%i",
                                "solo_win_in_2_rounds_count_p%i",
                                "solo_win_in_3_rounds_count_p%i",
                                "solo_loose_count_p%i",
                                "solo_total_points_won_p%i",
                                "solo_ch_play_count_p%i",
                                "solo_ch_win_count_p%i",
                                "duo_play_count_p%i",
                                "duo_win_count_p%i",
                                "currentSoloRound_p%i",
                                "currentSoloGame_p%i",
                                "currentSoloMyScore_p%i",
                                "currentSoloMyRoundWon_p%i",
                                "currentSoloP2Score_p%i",
                                "currentSoloP2RoundWon_p%i",
                                "currentDuoRound_p%i",
                                "currentDuoGame_p%i",
                                "currentDuoMyScore_p%i",
                                "currentDuoMyRoundWon_p%i",
                                "currentDuoP2Score_p%i",
                                "currentDuoP2RoundWon_p%i"})
            r.push_back(counter(key));
        return r;
    }();
    return rules;
}

// The first `limit` characters of a UTF-8 text (whole characters: a character
// is its first byte and the continuation bytes after it).
std::string firstCharacters(const std::string& text, std::size_t limit) {
    std::size_t end = 0;
    for (std::size_t count = 0; end < text.size() && count < limit; ++count) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    }
    return text.substr(0, end);
}

// Texts the game stores, with the most characters their use can hold: beyond
// it the text is not one the game wrote, and it is forgotten (its key back
// to the empty default) rather than drawn or parsed.
struct TextRule {
    const char* key;  // "%i" for the slot
    std::size_t maxCharacters;
};

// "word+word": two words of the dictionary's longest length and their sign.
constexpr std::size_t kTipCharacters = 2 * static_cast<std::size_t>(dictionary::kMaxWordLength) + 1;

// "ID=YYYY-MM-DD," for every achievement there is.
std::size_t achievementTextCharacters() {
    std::size_t total = 0;
    for (const achievements::Achievement& a : achievements::all()) {
        if (a.kind == achievements::AwardKind::TwoSetWin) {
            for (int n = 1; n <= 10; ++n) total += achievements::twoSetWinId(n).size() + 12;
        } else {
            total += std::string(a.id).size() + 12;
        }
    }
    return total;
}

const std::vector<TextRule>& globalTextRules() {
    static const std::vector<TextRule> rules = {{"tips1word", kTipCharacters}, {"tips2word", kTipCharacters}};
    return rules;
}

const std::vector<TextRule>& slotTextRules() {
    static const std::vector<TextRule> rules = {
        {"achievements_p%i", achievementTextCharacters()},
        // "A:" and the outcomes of the rounds counted (a few dozen at most).
        {"difficulty_numbers_p%i", 64},
        {"difficulty_letters_p%i", 64},
    };
    return rules;
}

std::size_t characterCount(const std::string& text) {
    std::size_t count = 0;
    for (unsigned char c : text) count += (c & 0xC0) != 0x80;
    return count;
}

}  // namespace

int ProfileStore::bringSoloMatchIntoStep(int slot) {
    const std::string newGameKey = formatKey("currentSoloNewGame_p%i", {slot});
    const std::string adversaryKey = formatKey("currentAdversaire_p%i", {slot});
    const bool inProgress = store_.hasKey(newGameKey) && !store_.getBoolForKey(newGameKey, true);
    const int adversary = store_.getIntegerForKey(adversaryKey, -1);
    if (!inProgress || (adversary >= 1 && adversary <= campaign::kAdversaryCount)) return 0;
    const int level = store_.getIntegerForKey(formatKey("currentSoloLevel_p%i", {slot}), -1);
    const int challenge = store_.getIntegerForKey(formatKey("currentSoloChallenge_p%i", {slot}));
    const int position = store_.getIntegerForKey(formatKey("currentSoloChallengePos_p%i", {slot}));
    if (level >= 0 && level < campaign::kLevelCount) {
        // The adversary the level meets at this point of the match.
        const int wanted =
            challenge != 0 ? campaign::rosterAdversary(challenge, position) : campaign::adversaryOf(level);
        engine::log("profile store: %s held %d in a solo match of level %d, now %d", adversaryKey.c_str(),
                    adversary, level, wanted);
        store_.setIntegerForKey(adversaryKey, wanted);
        return 1;
    }
    // No level to take it from: the match is forgotten, as if it had not begun.
    engine::log("profile store: %s held %d in a solo match of no level: the match is reset",
                adversaryKey.c_str(), adversary);
    write(kSoloMatch, slot);
    store_.setBoolForKey(newGameKey, true);
    store_.setIntegerForKey(formatKey("currentSoloLevel_p%i", {slot}), -1);
    return 1;
}

int ProfileStore::bringStoredValuesIntoRange() {
    int changed = 0;
    auto fix = [&](const IntRule& rule, const std::string& key) {
        if (!store_.hasKey(key)) return;
        const int value = store_.getIntegerForKey(key);
        int wanted = value;
        if (!rule.allowed.empty()) {
            if (std::find(rule.allowed.begin(), rule.allowed.end(), value) == rule.allowed.end())
                wanted = rule.fallback;
        } else if (value < rule.low || value > rule.high) {
            wanted = rule.outside == IntRule::Outside::Saturate ? std::clamp(value, rule.low, rule.high)
                                                                : rule.fallback;
        }
        if (wanted == value) return;
        engine::log("profile store: %s held %d, now %d", key.c_str(), value, wanted);
        store_.setIntegerForKey(key, wanted);
        ++changed;
    };
    auto forEachKey = [](const IntRule& rule, int slot, const auto& apply) {
        if (rule.outer.first > rule.outer.last) return apply(formatKey(rule.key, {slot}));
        for (int i = rule.outer.first; i <= rule.outer.last; ++i) {
            if (rule.inner.first > rule.inner.last) {
                apply(formatKey(rule.key, {i, slot}));
                continue;
            }
            for (int j = rule.inner.first; j <= rule.inner.last; ++j)
                apply(formatKey(rule.key, {i, j, slot}));
        }
    };

    auto fixText = [&](const TextRule& rule, const std::string& key) {
        if (!store_.hasKey(key)) return;
        const std::string text = store_.getStringForKey(key);
        if (characterCount(text) <= rule.maxCharacters) return;
        engine::log("profile store: %s held %zu bytes, more than its %zu characters, now empty", key.c_str(),
                    text.size(), rule.maxCharacters);
        store_.setStringForKey(key, "");
        ++changed;
    };

    for (const IntRule& rule : globalRules()) fix(rule, rule.key);
    for (const TextRule& rule : globalTextRules()) fixText(rule, rule.key);
    for (int slot = 1; slot <= 3; ++slot) {
        for (const TextRule& rule : slotTextRules()) fixText(rule, formatKey(rule.key, {slot}));
        for (const IntRule& rule : slotRules())
            forEachKey(rule, slot, [&](const std::string& key) { fix(rule, key); });
        changed += bringSoloMatchIntoStep(slot);

        // The letter bags: a count or a total never beyond a full bag, either way.
        const IntRule bag = {"", -LetterPool::kFullTotal, LetterPool::kFullTotal, IntRule::Outside::Saturate};
        for (int mode = 0; mode <= 2; ++mode) {
            for (char letter : LetterPool::kVowels) fix(bag, LetterPool::vowelCountKey(letter, mode, slot));
            for (char letter : LetterPool::kConsonants)
                fix(bag, LetterPool::consonantCountKey(letter, mode, slot));
            fix(bag, LetterPool::vowelTotalKey(mode, slot));
            fix(bag, LetterPool::consonantTotalKey(mode, slot));
        }

        for (const char* pattern : {"userName_p%i", "guestName_p%i"}) {
            const std::string key = formatKey(pattern, {slot});
            if (!store_.hasKey(key)) continue;
            const std::string name = store_.getStringForKey(key);
            const std::string cut = firstCharacters(name, profiles::kMaxNameCharacters);
            if (cut == name) continue;
            engine::log("profile store: %s held %zu bytes, cut to %zu characters", key.c_str(), name.size(),
                        profiles::kMaxNameCharacters);
            store_.setStringForKey(key, cut);
            ++changed;
        }
    }
    return changed;
}
