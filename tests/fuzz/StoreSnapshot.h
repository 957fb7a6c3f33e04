#pragma once
// Store checks the store targets share: what a store holds, key by key, and
// that a flush and a reload give it back unchanged.
#include <cstring>
#include <map>
#include <string>

#include "FuzzSupport.h"
#include "engine/UserDefault.h"

namespace fuzz {

// Every key, in order, with the value's text (as a string read gives it).
inline std::string snapshot(const engine::UserDefault& store) {
    std::string out;
    for (const std::string& key : store.keys()) {
        out += key;
        out += '\0';
        out += store.getStringForKey(key);
        out += '\0';
        out += std::to_string(store.getIntegerForKey(key));
        out += '\n';
    }
    return out;
}

// Loads the store of `dir`, flushes it, and checks a second load reads the same.
inline void expectReloadsEqual(const std::filesystem::path& dir) {
    std::string before;
    {
        engine::UserDefault store(dir.string());
        before = snapshot(store);
        for (const std::string& key : store.keys()) {
            // Every typed read of any value ends (and none crashes).
            (void)store.getBoolForKey(key);
            (void)store.getFloatForKey(key);
        }
        if (!store.flush()) return;  // a store too large to write: nothing to compare
    }
    engine::UserDefault again(dir.string());
    FUZZ_CHECK(snapshot(again) == before, "the store read back differs after a flush");
}

}  // namespace fuzz
