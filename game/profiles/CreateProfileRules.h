#pragma once
// The rules of the profile screen that need no engine: the name typed (at most
// eight characters, no control characters), the avatar browsing that skips the
// avatars of the two other slots, and the set-length cycle.
#include <cstddef>
#include <string>
#include <utility>

namespace profiles {

inline constexpr int kAvatarCount = 20;
inline constexpr std::size_t kMaxNameCharacters = 8;

// The two other slots of `slot` (1 to 3), in slot order.
std::pair<int, int> otherSlots(int slot);

// The avatar the screen starts on: the stored one (1 when none was chosen
// yet), moved on to the next one in the cycle 1..20 that neither other slot uses.
int startingAvatar(int stored, int otherA, int otherB);
// The next (previous) avatar in the cycle 1..20 that neither other slot uses.
int nextAvatar(int avatar, int otherA, int otherB);
int previousAvatar(int avatar, int otherA, int otherB);

// The set lengths in the order the button cycles through them: 12, 8, 4, 12...
int nextSetLength(int length);

// Whether typed text holds a control character (C0, DEL or C1): such text is refused.
bool hasControlCharacter(const std::string& utf8);
// What a name field holding `current` takes of `typed`: all of it when it
// fits in eight characters, else the characters that fit (whole characters,
// never part of one); nothing when it holds a control character.
std::string acceptedNameInput(const std::string& current, const std::string& typed);

}  // namespace profiles
