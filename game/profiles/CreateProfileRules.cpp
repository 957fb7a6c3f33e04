/*
 * Works on plain values and keeps no state: the caller passes the stored avatars, a length or the
 * text and gets the result back. The starting avatar and both browsing directions go through
 * stepAvatar, so they skip used avatars the same way. The name functions count UTF-8 characters by
 * leaving out continuation bytes, so a two-byte letter takes one place of the eight.
 */
#include "profiles/CreateProfileRules.h"

namespace profiles {

namespace {

// Continuation bytes have the form 10xxxxxx: 0xA9 & 0xC0 gives 0x80, while the lead byte 0xC3
// gives 0xC0.
bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

std::size_t characterCount(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if (!isContinuation(c)) ++n;
    return n;
}

bool usedByOther(int avatar, int otherA, int otherB) {
    return avatar == otherA || avatar == otherB;
}

// Steps through the cycle 1..20 from `avatar` by `step` (+1 or -1) until an
// avatar no other slot uses; the two others can block at most two of twenty.
int stepAvatar(int avatar, int step, int otherA, int otherB) {
    int candidate = avatar;
    for (int i = 0; i < kAvatarCount; ++i) {
        // Stepping before testing means the avatar passed in can come back only after a full lap;
        // 20 + 1 wraps to 1, and 1 - 1 to 20.
        candidate += step;
        if (candidate > kAvatarCount) candidate = 1;
        if (candidate < 1) candidate = kAvatarCount;
        if (!usedByOther(candidate, otherA, otherB)) return candidate;
    }
    return candidate;
}

}  // namespace

std::pair<int, int> otherSlots(int slot) {
    switch (slot) {
        case 2:
            return {1, 3};
        case 3:
            return {1, 2};
        default:
            return {2, 3};
    }
}

int startingAvatar(int stored, int otherA, int otherB) {
    // With nothing stored and the other slots on 1 and 2, this gives 1, which is taken, and the
    // step moves on to 3.
    const int avatar = stored == 0 ? 1 : stored;
    if (!usedByOther(avatar, otherA, otherB)) return avatar;
    return stepAvatar(avatar, +1, otherA, otherB);
}

int nextAvatar(int avatar, int otherA, int otherB) {
    return stepAvatar(avatar, +1, otherA, otherB);
}

int previousAvatar(int avatar, int otherA, int otherB) {
    return stepAvatar(avatar, -1, otherA, otherB);
}

int nextSetLength(int length) {
    switch (length) {
        case 12:
            return 8;
        case 8:
            return 4;
        default:
            return 12;
    }
}

bool hasControlCharacter(const std::string& utf8) {
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x20 || c == 0x7F) return true;
        // U+0080..U+009F are written C2 80..C2 9F.
        if (c == 0xC2 && i + 1 < utf8.size()) {
            const unsigned char next = static_cast<unsigned char>(utf8[i + 1]);
            if (next >= 0x80 && next <= 0x9F) return true;
        }
    }
    return false;
}

std::string acceptedNameInput(const std::string& current, const std::string& typed) {
    if (hasControlCharacter(typed)) return "";
    const std::size_t have = characterCount(current);
    if (have >= kMaxNameCharacters) return "";
    std::size_t room = kMaxNameCharacters - have;
    std::size_t end = 0;
    while (end < typed.size()) {
        // The bytes of one character: its first byte and the continuation bytes after it.
        std::size_t next = end + 1;
        while (next < typed.size() && isContinuation(static_cast<unsigned char>(typed[next]))) ++next;
        // Tested before the character is taken: with six held and three typed, room is 2 and end
        // stops after the second.
        if (room == 0) break;
        --room;
        end = next;
    }
    return typed.substr(0, end);
}

}  // namespace profiles
