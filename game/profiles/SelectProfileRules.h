#pragma once
// The rules of the profile selection that need no engine: what a tap on a
// slot does, which buttons the selected slot offers, and the three lines
// that tell where the selected profile stands.
#include <functional>
#include <string>

namespace profiles {

inline constexpr int kSlotCount = 3;
// Where the slots stand across the screen, slot 1 first.
inline constexpr float kSlotX[kSlotCount] = {224, 480, 738};

// A tap on a slot's avatar: the first tap selects the slot, a second one does
// what the slot's visible button does.
enum class SlotTap { Select, Edit, Create, Choose };
SlotTap slotTapAction(int tapped, int entrySlot, int selectedSlot, bool tappedSlotUsed);

// The buttons shown for the selected slot.
struct SlotButtons {
    bool create = false;  // an empty slot
    bool edit = false;    // the profile that was current on entry...
    bool reset = false;   // ...which may also be reset
    bool choose = false;  // another profile
};
SlotButtons slotButtons(int selectedSlot, int entrySlot, bool selectedSlotUsed);

// The information lines of a profile, from its keys and the texts.
using TextLookup = std::function<std::string(const std::string&)>;
// Training rounds played, letters and numbers together.
std::string trainingLine(int lettersPlayed, int numbersPlayed, const TextLookup& text);
// The solo match in progress: its adversary (1 to 10; 0 read as 1), or none (-1).
std::string soloLine(int adversary, const TextLookup& text);
// The duo match in progress and its guest, or none.
std::string duoLine(bool noDuoMatch, const std::string& guestName, const TextLookup& text);

}  // namespace profiles
