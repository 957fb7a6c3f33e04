/*
 * Spells store keys from patterns and ties a profile to the slot current when it is constructed; a
 * later change of slot does not move it.
 */
#include "core/Profile.h"

namespace profile {

std::string fillKey(const char* pattern, std::initializer_list<int> numbers) {
    std::string key;
    const int* next = numbers.begin();
    for (const char* p = pattern; *p; ++p) {
        // Once the numbers run out, "%i" is copied as is: "medal_LVL%i_p%i" with {4} gives
        // "medal_LVL4_p%i", which slotted() then fills with the slot.
        if (p[0] == '%' && p[1] == 'i' && next != numbers.end()) {
            key += std::to_string(*next++);
            ++p;
        } else {
            key += *p;
        }
    }
    return key;
}

int currentSlot(const engine::UserDefault& store) {
    return store.getIntegerForKey(keys::currentPlayer.pattern);
}

Profile::Profile(engine::UserDefault& store) : Profile(store, currentSlot(store)) {}

Profile Profile::current() {
    return Profile(*engine::UserDefault::getInstance());
}

int Profile::add(IntKey k, int amount, std::initializer_list<int> numbers) const {
    // The sum is not clamped to kMaxCount here.
    const int value = get(k, numbers) + amount;
    set(k, value, numbers);
    return value;
}

}  // namespace profile
