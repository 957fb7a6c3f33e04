#pragma once
// A hardware keyboard, in the same terms on every platform. A backend hands
// the director two kinds of input (Director::handleKeyDown, handleTextInput):
//
//  - a KeyEvent for each key pressed: the named keys by their code, any other
//    key as Character with the character its cap shows, unshifted and in lower
//    case ('a', '7', '+', U+00E9 for an "é" key), and the modifiers held;
//  - the text the keys write, UTF-8, as the platform composes it (Shift, AltGr,
//    dead keys, the keypad): "A", "7" typed with Shift on a French keyboard, "é".
//    A key pressed with Ctrl or Alt writes nothing.
//
// A printable key thus gives both, first the key, then its text. The game
// reads what is written from the text and the shortcuts from the keys. Escape
// is the back key.
#include <string>
#include <vector>

namespace engine {

enum class KeyCode {
    Unknown,
    Return,
    Escape,
    BackSpace,
    Delete,
    Tab,
    Space,
    Character,
    Left,
    Right,
    Up,
    Down
};

enum KeyModifier : unsigned { kModShift = 1, kModCtrl = 2, kModAlt = 4, kModMeta = 8 };

struct KeyEvent {
    KeyCode code = KeyCode::Unknown;
    char32_t character = 0;  // KeyCode::Character: the key's character, lower case
    unsigned modifiers = 0;  // KeyModifier bits
    bool repeat = false;     // sent again while the key stays down

    bool has(KeyModifier modifier) const { return (modifiers & modifier) != 0; }
};

// Gets the keys and the text that no attached text field took (Layer::setKeyboardEnabled).
class KeyboardDelegate {
  public:
    virtual ~KeyboardDelegate() = default;
    // Return true when the key or the text was used: it then goes no further.
    virtual bool keyPressed(const KeyEvent& /*event*/) { return false; }
    virtual bool textTyped(const std::string& /*utf8*/) { return false; }
};

// The key a script names: "Return", "BackSpace", "Delete", "Escape", "Space",
// "Tab", "Left", "Right", "Up", "Down" or one printable ASCII character ("a", "7", "+"), after any of
// "Ctrl+", "Shift+", "Alt+" ("Ctrl+BackSpace"). *typed gets the text the key
// writes: the character (upper case with Shift), " " for Space, nothing for
// the other named keys or with Ctrl or Alt. False for any other name.
bool parseKeyName(const std::string& name, KeyEvent* event, std::string* typed);

// Typed text cut into its characters (UTF-8 sequences; a broken one stays a byte of its own).
std::vector<std::string> utf8Characters(const std::string& utf8);

}  // namespace engine
