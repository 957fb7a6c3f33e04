#include "profiles/SelectProfileRules.h"

#include "match/FeedbackRules.h"

namespace profiles {

namespace {
constexpr int kAdversaryCount = 10;
}

SlotTap slotTapAction(int tapped, int entrySlot, int selectedSlot, bool tappedSlotUsed) {
    if (selectedSlot != tapped) return SlotTap::Select;
    // An empty slot offers creation only, even the one current on entry.
    if (!tappedSlotUsed) return SlotTap::Create;
    if (tapped == entrySlot) return SlotTap::Edit;
    return SlotTap::Choose;
}

SlotButtons slotButtons(int selectedSlot, int entrySlot, bool selectedSlotUsed) {
    SlotButtons buttons;
    if (!selectedSlotUsed)
        buttons.create = true;
    else if (selectedSlot == entrySlot)
        buttons.edit = buttons.reset = true;
    else
        buttons.choose = true;
    return buttons;
}

std::string trainingLine(int lettersPlayed, int numbersPlayed, const TextLookup& text) {
    return feedback::formatText(text("PrifileTotalTrainingCount"), {lettersPlayed + numbersPlayed});
}

std::string soloLine(int adversary, const TextLookup& text) {
    // -1 is no match. 0 is read as the first adversary, as the welcome screen
    // reads it; a number past the last adversary names none and counts as no match.
    if (adversary == 0) adversary = 1;
    if (adversary < 1 || adversary > kAdversaryCount) return text("PrifileNoSoloAgainst");
    const std::string name = text("AdversaireName" + feedback::formatText("%02d", {adversary}));
    return feedback::formatText(text("PrifileSoloAgainst"), {name});
}

std::string duoLine(bool noDuoMatch, const std::string& guestName, const TextLookup& text) {
    if (noDuoMatch) return text("PrifileNoDuoAgainst");
    return feedback::formatText(text("PrifileDuoAgainst"), {guestName});
}

}  // namespace profiles
