/*
 * Turns text into keyboard input and typed text into characters. parseKeyName() strips the
 * modifier prefixes from a name, matches what is left to a named key or one character, and works
 * out the text that key would write. utf8Characters() cuts by the lead byte of each sequence.
 * Neither keeps state between calls.
 */
#include "engine/Keyboard.h"

#include <cctype>

namespace engine {

bool parseKeyName(const std::string& name, KeyEvent* event, std::string* typed) {
    static const struct {
        const char* prefix;
        KeyModifier modifier;
    } kModifiers[] = {{"Ctrl+", kModCtrl}, {"Shift+", kModShift}, {"Alt+", kModAlt}};
    static const struct {
        const char* name;
        KeyCode code;
    } kNamed[] = {{"Return", KeyCode::Return}, {"Escape", KeyCode::Escape}, {"BackSpace", KeyCode::BackSpace},
                  {"Delete", KeyCode::Delete}, {"Tab", KeyCode::Tab},       {"Space", KeyCode::Space},
                  {"Left", KeyCode::Left},     {"Right", KeyCode::Right},   {"Up", KeyCode::Up},
                  {"Down", KeyCode::Down}};

    KeyEvent key;
    std::string rest = name;
    // Goes round again after each prefix removed, so the prefixes may come in any order. One that
    // is the whole remainder is not removed: "Ctrl++" gives Ctrl with '+', while "Ctrl+" stays
    // five characters long and is refused below.
    for (bool found = true; found && rest.size() > 1;) {
        found = false;
        for (const auto& m : kModifiers) {
            const std::string prefix = m.prefix;
            if (rest.compare(0, prefix.size(), prefix) != 0 || rest.size() == prefix.size()) continue;
            key.modifiers |= m.modifier;
            rest.erase(0, prefix.size());
            found = true;
        }
    }
    const bool writes = !key.has(kModCtrl) && !key.has(kModAlt);
    std::string text;
    for (const auto& n : kNamed)
        if (rest == n.name) key.code = n.code;
    if (key.code == KeyCode::Space && writes) text = " ";
    if (key.code == KeyCode::Unknown) {
        if (rest.size() != 1 || !std::isgraph(static_cast<unsigned char>(rest[0]))) return false;
        const char c = rest[0];
        key.code = KeyCode::Character;
        // The key is kept in lower case and Shift acts on the text alone: "Shift+a" gives
        // character 'a' and text "A", "Shift+7" gives "7".
        key.character = static_cast<char32_t>(std::tolower(static_cast<unsigned char>(c)));
        if (writes)
            text = std::string(
                1, key.has(kModShift) ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c);
    }
    if (event) *event = key;
    if (typed) *typed = text;
    return true;
}

std::vector<std::string> utf8Characters(const std::string& utf8) {
    std::vector<std::string> out;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        size_t length = lead < 0x80           ? 1
                        : (lead >> 5) == 0x6  ? 2
                        : (lead >> 4) == 0xE  ? 3
                        : (lead >> 3) == 0x1E ? 4
                                              : 1;
        // A sequence cut off by the end of the text becomes single bytes, which also keeps utf8[i
        // + k] below within bounds.
        if (i + length > utf8.size()) length = 1;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(utf8[i + k]) & 0xC0) != 0x80) length = 1;
        out.push_back(utf8.substr(i, length));
        i += length;
    }
    return out;
}

}  // namespace engine
