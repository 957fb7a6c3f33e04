#pragma once
// The profile of one slot, read and written through the keys of
// core/ProfileKeys.h: `profile.get(keys::userName)` is the value stored under
// "userName_p" and the slot. A key with more numbers takes them first, in the
// order of its pattern (`get(keys::levelMedal, {level})`); a device key (no
// "_p%i") reads the same from every profile. A Profile holds no value: it
// reads the store at each call, so two of the same slot never disagree.
#include <initializer_list>
#include <string>

#include "core/ProfileKeys.h"
#include "engine/UserDefault.h"

namespace profile {

// The store's spelling of a key: each "%i" of the pattern replaced, in order,
// by the next number. `slotted` gives the key of `slot` (its numbers, then the slot).
std::string fillKey(const char* pattern, std::initializer_list<int> numbers);
template <typename T>
std::string slotted(Key<T> key, int slot, std::initializer_list<int> numbers = {}) {
    std::string filled = fillKey(key.pattern, numbers);
    return fillKey(filled.c_str(), {slot});
}

// The slot of the profile in use.
int currentSlot(const engine::UserDefault& store);

class Profile {
  public:
    Profile(engine::UserDefault& store, int slot) : store_(&store), slot_(slot) {}
    // The profile in use: the store's current slot.
    explicit Profile(engine::UserDefault& store);
    // The profile in use in the game's shared store.
    static Profile current();

    int slot() const { return slot_; }
    engine::UserDefault& store() const { return *store_; }

    template <typename T>
    std::string key(Key<T> key, std::initializer_list<int> numbers = {}) const {
        return slotted(key, slot_, numbers);
    }

    int get(IntKey k, std::initializer_list<int> numbers = {}) const {
        return store_->getIntegerForKey(key(k, numbers));
    }
    bool get(BoolKey k, std::initializer_list<int> numbers = {}) const {
        return store_->getBoolForKey(key(k, numbers));
    }
    std::string get(TextKey k, std::initializer_list<int> numbers = {}) const {
        return store_->getStringForKey(key(k, numbers));
    }
    void set(IntKey k, int value, std::initializer_list<int> numbers = {}) const {
        store_->setIntegerForKey(key(k, numbers), value);
    }
    void set(BoolKey k, bool value, std::initializer_list<int> numbers = {}) const {
        store_->setBoolForKey(key(k, numbers), value);
    }
    void set(TextKey k, const std::string& value, std::initializer_list<int> numbers = {}) const {
        store_->setStringForKey(key(k, numbers), value);
    }
    // Adds to a counter and returns its new value (no flush).
    int add(IntKey k, int amount, std::initializer_list<int> numbers = {}) const;
    template <typename T>
    bool has(Key<T> k, std::initializer_list<int> numbers = {}) const {
        return store_->hasKey(key(k, numbers));
    }

  private:
    engine::UserDefault* store_;
    int slot_;
};

}  // namespace profile
