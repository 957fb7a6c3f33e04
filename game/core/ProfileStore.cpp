#include "core/ProfileStore.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "core/Achievements.h"
#include "core/DictionaryFormat.h"
#include "core/LetterPool.h"
#include "core/Profile.h"
#include "engine/Log.h"
#include "match/CampaignRules.h"
#include "profiles/CreateProfileRules.h"

namespace {

namespace keys = profile::keys;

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

constexpr Default Int(profile::IntKey key, int value, Default::Range outer = {}, Default::Range inner = {}) {
    return {key.pattern, Type::Int, value, "", outer, inner};
}
constexpr Default Bool(profile::BoolKey key, bool value) {
    return {key.pattern, Type::Bool, value ? 1 : 0};
}
constexpr Default String(profile::TextKey key, const char* value) {
    return {key.pattern, Type::String, 0, value};
}
constexpr Default Text(profile::TextKey key, const char* textKey) {
    return {key.pattern, Type::Text, 0, textKey};
}

// First start on a device, with slot 1.
constexpr Default kFirstBoot[] = {
    Int(keys::currentPlayer, 1),        Bool(keys::soundOn, true),      String(keys::tips1word, ""),
    String(keys::tips2word, ""),        Int(keys::userRoundLength, 12), Text(keys::userName, "playerName"),
    Bool(keys::userDefaultName, true),  Int(keys::adversary, -1),       Bool(keys::soloNewGame, true),
    Int(keys::soloLevel, -1),           Int(keys::duoRoundLength, 12),  Bool(keys::duoNewGame, true),
    Text(keys::guestName, "guestName"),
};

// The global keys of the re-initialisation, written after slot 1's profile.
constexpr Default kUsersDataGlobals[] = {
    Bool(keys::soundOn, true),   String(keys::tips1word, ""), Int(keys::tips1length, 0),
    String(keys::tips2word, ""), Int(keys::tips2length, 0),
};

// A profile's own keys; its solo and duo matches follow.
constexpr Default kUserProfile[] = {
    // seen flags
    Bool(keys::firstBootSeen, false),
    Bool(keys::firstWelcomeSeen, false),
    Bool(keys::firstPlayChiffreSeen, false),
    Bool(keys::firstPlayLetterSeen, false),
    Bool(keys::firstPlayDuoSeen, false),
    // identity
    Int(keys::userRoundLength, 12),
    Bool(keys::profileCreated, false),
    Text(keys::userName, "playerName"),
    Bool(keys::userDefaultName, true),
    Int(keys::userAvatar, 0),
    Bool(keys::profileUsed, false),
    Int(keys::unlockedLevel, 0),
    // statistics
    Int(keys::letterPlayCount, 0),
    Int(keys::letterLongest8Count, 0),
    Int(keys::letterLongest9Count, 0),
    Int(keys::letterLongest10Count, 0),
    Int(keys::numberPlayCount, 0),
    Int(keys::numberExactCount, 0),
    Int(keys::numberClosestCount, 0),
    Int(keys::soloPlayCount, 0),
    Int(keys::soloWinIn2Count, 0),
    Int(keys::soloWinIn3Count, 0),
    Int(keys::soloLossCount, 0),
    Int(keys::soloTotalPoints, 0),
    Int(keys::challengePlayCount, 0),
    Int(keys::challengeWinCount, 0),
    Int(keys::duoPlayCount, 0),
    Int(keys::duoWinCount, 0),
    // training rewards
    Bool(keys::letters8Under60, false),
    Bool(keys::letters8Under30, false),
    Bool(keys::letters8Under15, false),
    Bool(keys::letters9Under60, false),
    Bool(keys::letters9Under30, false),
    Bool(keys::letters9Under15, false),
    Bool(keys::letters10Under60, false),
    Bool(keys::letters10Under30, false),
    Bool(keys::letters10Under15, false),
    Bool(keys::exactUnder90, false),
    Bool(keys::exactUnder45, false),
    Bool(keys::exactUnder25, false),
    // medals and cups: levels 0 to 12, adversaries 0 to 9, challenges 1 to 3
    Int(keys::levelMedal, 0, {0, 12}),
    Int(keys::adversaryMedal, 0, {0, 9}),
    Int(keys::challengeCup, 0, {1, 3}),
    // kept on the device by the desktop and web hosts: the achievements with
    // their days, the adaptive difficulty's rounds
    String(keys::achievements, ""),
    String(keys::numbersDifficulty, ""),
    String(keys::lettersDifficulty, ""),
    // the last connected match ended on this device, kept for a partner stopped a game behind it
    String(keys::finishedDuoMatch, ""),
};

// The solo match in progress.
constexpr Default kSoloMatch[] = {
    Int(keys::soloRound, 0),      Int(keys::soloGame, 0),    Int(keys::soloMyScore, 0),
    Int(keys::soloMyRoundWon, 0), Int(keys::soloP2Score, 0), Int(keys::soloP2RoundWon, 0),
    Int(keys::adversary, -1),
};

// Where the solo campaign stands: level, challenge and its medals
// (challenges 1 to 3, positions 0 to 3).
constexpr Default kSoloCampaign[] = {
    Bool(keys::soloNewGame, true),
    Int(keys::soloLevel, -1),
    Int(keys::soloChallengePos, 0),
    Int(keys::soloChallenge, 0),
    Int(keys::challengeMedal, 0, {1, 3}, {0, 3}),
};

// The duo match in progress and its guest.
constexpr Default kDuoMatch[] = {
    Int(keys::duoRoundLength, 12),      Int(keys::duoRound, 0),       Int(keys::duoGame, 0),
    Int(keys::duoMyScore, 0),           Int(keys::duoMyRoundWon, 0),  Int(keys::duoP2Score, 0),
    Int(keys::duoP2RoundWon, 0),        Bool(keys::duoNewGame, true), Bool(keys::duoGameConnected, false),
    Text(keys::guestName, "guestName"), Int(keys::guestAvatar, 0),    String(keys::duoGameInFlight, ""),
};

using profile::fillKey;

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
            set(fillKey(row.key, {slot}));
            continue;
        }
        for (int i = row.outer.first; i <= row.outer.last; ++i) {
            if (row.inner.first > row.inner.last) {
                set(fillKey(row.key, {i, slot}));
                continue;
            }
            for (int j = row.inner.first; j <= row.inner.last; ++j) set(fillKey(row.key, {i, j, slot}));
        }
    }
}

void ProfileStore::firstBootInitUsersData() {
    write(kFirstBoot, 1);
    store_.flush();
}

void ProfileStore::initUsersData() {
    store_.setIntegerForKey(keys::currentPlayer.pattern, 1);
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

IntRule counter(profile::IntKey key) {
    return {key.pattern, 0, ProfileStore::kMaxCount, IntRule::Outside::Saturate};
}
IntRule within(profile::IntKey key, int low, int high, int fallback, Default::Range outer = {},
               Default::Range inner = {}) {
    return {key.pattern, low, high, IntRule::Outside::Fallback, fallback, {}, outer, inner};
}
IntRule oneOf(profile::IntKey key, std::vector<int> allowed, int fallback) {
    return {key.pattern, 0, 0, IntRule::Outside::Fallback, fallback, std::move(allowed)};
}

const std::vector<IntRule>& globalRules() {
    static const std::vector<IntRule> rules = {
        within(keys::currentPlayer, 1, 3, 1),
    };
    return rules;
}

const std::vector<IntRule>& slotRules() {
    using namespace campaign;
    static const std::vector<IntRule> rules = [] {
        std::vector<IntRule> r = {
            within(keys::userAvatar, 0, profiles::kAvatarCount, 0),
            within(keys::guestAvatar, 0, profiles::kAvatarCount, 0),
            oneOf(keys::userRoundLength, {4, 8, 12}, 12),
            oneOf(keys::duoRoundLength, {4, 8, 12}, 12),
            within(keys::unlockedLevel, 0, kLastLevel, 0),
            within(keys::soloLevel, -1, kLastLevel, -1),
            within(keys::adversary, -1, kAdversaryCount, -1),
            within(keys::soloChallenge, 0, kChallengeCount, 0),
            within(keys::soloChallengePos, 0, kRosterSize - 1, 0),
            within(keys::levelMedal, 0, 2, 0, {0, kLastLevel}),
            within(keys::adversaryMedal, 0, 2, 0, {0, kAdversaryCount - 1}),
            within(keys::challengeMedal, 0, 2, 0, {1, kChallengeCount}, {0, kRosterSize - 1}),
            within(keys::challengeCup, 0, kRosterSize, 0, {1, kChallengeCount}),
        };
        for (profile::IntKey key : {keys::letterPlayCount,
                                    keys::letterLongest8Count,
                                    keys::letterLongest9Count,
                                    keys::letterLongest10Count,
                                    keys::numberPlayCount,
                                    keys::numberExactCount,
                                    keys::numberClosestCount,
                                    keys::soloPlayCount,
                                    keys::soloWinIn2Count,
                                    keys::soloWinIn3Count,
                                    keys::soloLossCount,
                                    keys::soloTotalPoints,
                                    keys::challengePlayCount,
                                    keys::challengeWinCount,
                                    keys::duoPlayCount,
                                    keys::duoWinCount,
                                    keys::soloRound,
                                    keys::soloGame,
                                    keys::soloMyScore,
                                    keys::soloMyRoundWon,
                                    keys::soloP2Score,
                                    keys::soloP2RoundWon,
                                    keys::duoRound,
                                    keys::duoGame,
                                    keys::duoMyScore,
                                    keys::duoMyRoundWon,
                                    keys::duoP2Score,
                                    keys::duoP2RoundWon})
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
    const char* key;  // a pattern as in the tables above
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
    static const std::vector<TextRule> rules = {{keys::tips1word.pattern, kTipCharacters},
                                                {keys::tips2word.pattern, kTipCharacters}};
    return rules;
}

const std::vector<TextRule>& slotTextRules() {
    static const std::vector<TextRule> rules = {
        {keys::achievements.pattern, achievementTextCharacters()},
        // "A:" and the outcomes of the rounds counted (a few dozen at most).
        {keys::numbersDifficulty.pattern, 64},
        {keys::lettersDifficulty.pattern, 64},
        // Seven numbers of a match ("12 2 30 120 1 95 1"): a score has at most six digits.
        {keys::finishedDuoMatch.pattern, 48},
        {keys::duoGameInFlight.pattern, 48},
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
    const std::string newGameKey = profile::slotted(keys::soloNewGame, slot);
    const std::string adversaryKey = profile::slotted(keys::adversary, slot);
    const bool inProgress = store_.hasKey(newGameKey) && !store_.getBoolForKey(newGameKey, true);
    const int adversary = store_.getIntegerForKey(adversaryKey, -1);
    if (!inProgress || (adversary >= 1 && adversary <= campaign::kAdversaryCount)) return 0;
    const int level = store_.getIntegerForKey(profile::slotted(keys::soloLevel, slot), -1);
    const int challenge = store_.getIntegerForKey(profile::slotted(keys::soloChallenge, slot));
    const int position = store_.getIntegerForKey(profile::slotted(keys::soloChallengePos, slot));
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
    store_.setIntegerForKey(profile::slotted(keys::soloLevel, slot), -1);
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
        if (rule.outer.first > rule.outer.last) return apply(fillKey(rule.key, {slot}));
        for (int i = rule.outer.first; i <= rule.outer.last; ++i) {
            if (rule.inner.first > rule.inner.last) {
                apply(fillKey(rule.key, {i, slot}));
                continue;
            }
            for (int j = rule.inner.first; j <= rule.inner.last; ++j) apply(fillKey(rule.key, {i, j, slot}));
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
        for (const TextRule& rule : slotTextRules()) fixText(rule, fillKey(rule.key, {slot}));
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

        for (profile::TextKey nameKey : {keys::userName, keys::guestName}) {
            const std::string key = profile::slotted(nameKey, slot);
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
