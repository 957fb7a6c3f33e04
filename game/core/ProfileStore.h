#pragma once
// The defaults of the profile store: the first start on a device, the
// re-initialisation asked for at start, a profile given its defaults, and the
// resets of the solo and duo matches in progress. Each operation writes its
// keys in a fixed order and ends with a flush. Names written as defaults
// ("playerName", "guestName") are looked up as texts, so they follow the
// localization file. The game context owns one and forwards its operations of
// the same names to it.
#include <functional>
#include <string>

#include "engine/UserDefault.h"

class ProfileStore {
  public:
    using TextLookup = std::function<std::string(const std::string&)>;

    ProfileStore(engine::UserDefault& store, TextLookup text);

    // First start on a device: the global keys and the few keys of slot 1 that
    // make it usable at once; everything else stays absent.
    void firstBootInitUsersData();
    // Back to slot 1 with its defaults, sound on, no tips; slots 2 and 3 are kept.
    void initUsersData();
    // Every per-profile key of `slot` (1 to 3) to its default.
    void initUserProfile(int slot);
    // Forgets the solo match in progress; with `full`, also the level, the
    // challenge and the challenge medals.
    void resetCurrentGameData(int slot, bool full);
    // Forgets the duo match in progress and resets the guest.
    void resetDuoGameData(int slot);

    // Brings every value read from the store into the range the game can use,
    // once, when the game starts on a store that may be foreign or hand-edited:
    // counters saturate at kMaxCount (so that adding a round's points or two
    // counters never overflows), slots, avatars, levels, set lengths and medals
    // fall back to a valid value, names are cut to the eight characters the
    // name field allows. Keys never written stay absent; values in range are
    // left as they are. Changes stay in memory until the game's next flush.
    // Returns the number of values changed.
    static constexpr int kMaxCount = 1'000'000'000;
    int bringStoredValuesIntoRange();

  private:
    // A solo match in progress whose adversary is not one (a foreign store):
    // the adversary its level meets at that point, or, without a valid level,
    // the match reset. Logged; returns the number of matches changed.
    int bringSoloMatchIntoStep(int slot);

    template <typename Table>
    void write(const Table& table, int slot);

    engine::UserDefault& store_;
    TextLookup text_;
};
