// The profile-selection rules on their own: taps on the slots, the buttons of
// the selected slot, the information lines.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "profiles/SelectProfileRules.h"

namespace {

using profiles::SlotTap;

// The table pins the order of the decisions. A tap on a slot that is not selected selects it, be
// it empty or the entry slot. On the selected slot, an empty one means Create, even if it is the
// entry slot; a used one means Edit if it is the entry slot and Choose otherwise.
TEST(SelectProfileRulesTest, AFirstTapSelectsASecondDoesWhatTheSlotsButtonDoes) {
    struct Case {
        const char* name;
        int tapped, entry, selected;
        bool used;
        SlotTap expected;
    };
    const Case cases[] = {
        {"another slot", 2, 1, 1, true, SlotTap::Select},
        {"another, empty slot", 3, 1, 1, false, SlotTap::Select},
        {"back on the entry slot from another", 1, 1, 2, true, SlotTap::Select},
        {"the entry slot again", 1, 1, 1, true, SlotTap::Edit},
        {"a selected slot with a profile", 2, 1, 2, true, SlotTap::Choose},
        {"a selected empty slot", 3, 1, 3, false, SlotTap::Create},
        {"an empty entry slot offers creation too", 2, 2, 2, false, SlotTap::Create},
    };
    for (const Case& c : cases)
        EXPECT_EQ(profiles::slotTapAction(c.tapped, c.entry, c.selected, c.used), c.expected) << c.name;

    // The buttons shown agree: create for an empty slot, edit and reset for the entry slot, else choose.
    const profiles::SlotButtons entry = profiles::slotButtons(1, 1, true);
    // Every flag is tested, the unwanted ones too, so a button shown in addition fails as surely
    // as a missing one.
    EXPECT_TRUE(entry.edit && entry.reset && !entry.choose && !entry.create);
    const profiles::SlotButtons other = profiles::slotButtons(2, 1, true);
    EXPECT_TRUE(other.choose && !other.edit && !other.reset && !other.create);
    // Slot 1 is the entry slot and slot 3 is not; both offer creation alone, so emptiness
    // outweighs being the entry slot.
    for (int selected : {1, 3}) {
        const profiles::SlotButtons empty = profiles::slotButtons(selected, 1, false);
        EXPECT_TRUE(empty.create && !empty.edit && !empty.reset && !empty.choose) << selected;
    }
}

TEST(SelectProfileRulesTest, TheLinesTellWhereTheProfileStands) {
    const std::map<std::string, std::string> texts = {
        {"PrifileTotalTrainingCount", "Parties d'entraînement : %i"},
        {"PrifileNoSoloAgainst", "Aucun match solo en cours"},
        {"PrifileSoloAgainst", "Match solo contre %s"},
        {"PrifileNoDuoAgainst", "Aucun duo en cours"},
        {"PrifileDuoAgainst", "Duo en cours contre %s"},
        {"AdversaireName01", "Léon"},
        {"AdversaireName04", "Capucine"},
        {"AdversaireName10", "Archibald"},
    };
    // An unknown key comes back as itself, so a line built from a wrong key shows that key in the
    // failed comparison.
    const profiles::TextLookup text = [&](const std::string& key) {
        auto found = texts.find(key);
        return found == texts.end() ? key : found->second;
    };
    EXPECT_EQ(profiles::trainingLine(0, 0, text), "Parties d'entraînement : 0");
    // The two counts are added into one figure: 12 + 30 = 42.
    EXPECT_EQ(profiles::trainingLine(12, 30, text), "Parties d'entraînement : 42");

    struct Solo {
        int adversary;
        const char* line;
    };
    // The adversary's number picks a two-digit key: 4 reads AdversaireName04 and 10 reads
    // AdversaireName10. The edges differ: 0 gives the same name as 1, while -1 and 11 give the
    // line for no match.
    for (const Solo& c : {Solo{-1, "Aucun match solo en cours"}, Solo{1, "Match solo contre Léon"},
                          Solo{4, "Match solo contre Capucine"}, Solo{10, "Match solo contre Archibald"},
                          Solo{0, "Match solo contre Léon"}, Solo{11, "Aucun match solo en cours"}})
        EXPECT_EQ(profiles::soloLine(c.adversary, text), c.line) << c.adversary;

    // With the first argument true there is no duo under way, and the name passed along is left
    // out of the line.
    EXPECT_EQ(profiles::duoLine(true, "Tom", text), "Aucun duo en cours");
    EXPECT_EQ(profiles::duoLine(false, "Tom", text), "Duo en cours contre Tom");
    // A guest's name is shown as typed, never read as a format.
    EXPECT_EQ(profiles::duoLine(false, "%s%n 100%", text), "Duo en cours contre %s%n 100%");
}

}  // namespace
