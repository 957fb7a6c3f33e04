// The profile selection as a player uses it: selecting a slot, choosing it,
// editing or creating a profile, leaving without choosing, and resetting the
// current profile.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "../duo/ScreenFixture.h"
#include "profiles/SelectProfileScene.h"

namespace {

// Slot centres by slot number less one. Taps and sprite positions share these coordinates: marks()
// compares nodes with the same numbers tapSlot() taps. They are scene units, not frame pixels, so
// they hold for each frame size in SelectProfileShapes.
constexpr float kSlotX[3] = {224, 480, 738};
constexpr float kSlotY = 460;
// kEditX serves two buttons: edit on a used slot and create on an empty one stand in the same
// place and are not offered together.
constexpr float kChooseX = 736, kEditX = 480, kButtonsY = 74;
constexpr float kResetX = 224, kResetY = 74;
constexpr float kMenuX = 52, kMenuY = 586;
// The two answers of the reset panel. They count only after a tap on the reset button has opened
// it.
constexpr float kYesX = 720, kNoX = 240, kAnswerY = 80;

// Each test starts with three known slots: slot 1 is Léa, the current profile, with avatar 3; slot
// 2 is Max with avatar 8; slot 3 is free. getSoloNbGames() gives 12 for slot 1 and 4 for slot 2,
// so it tells which of the two profiles the context has loaded.
class SelectProfileTest : public screentest::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        makeProfile(2, "Max", 8, 4);
    }
    // Can be called again within a test to start a new round from whatever the store holds by
    // then. A failed ASSERT here ends only open(), not the test that called it.
    void open() {
        showScene(SelectProfileScene::scene());
        ASSERT_EQ(runningScreen(), "SelectProfileScene");
    }
    // Slots count from 1 to 3: slot 2 reads kSlotX[1] and taps (480, 460). The first tap on a slot
    // selects it, and a tap on the slot already selected acts on it.
    static void tapSlot(int slot) { engine::Driver::tap(kSlotX[slot - 1], kSlotY); }
    // Asks the store anew at each call, so after UserDefault::destroyInstance() it gives what was
    // written to disk and not a value left in memory.
    int current() { return store()->getIntegerForKey("currentPlayer"); }
    // The flare and the arrow stand on this slot.
    static bool marks(int slot) {
        // Either sprite may be absent, so both pointers are tested before use. Positions are
        // compared exactly: for slot 3 the flare must stand at (738, 460) and the arrow at (738,
        // 328), and both must be on screen too.
        engine::Node* flare = findSprite("GFX/PROFILS/ct_flare.png");
        engine::Node* arrow = findSprite("GFX/PROFILS/ct_fleche.png");
        return flare && arrow && flare->getPosition() == engine::Vec2(kSlotX[slot - 1], 460) &&
               arrow->getPosition() == engine::Vec2(kSlotX[slot - 1], 328) && onScreen(flare) &&
               onScreen(arrow);
    }
    static std::vector<std::string> buttonsOffered() {
        std::vector<std::string> out;
        // The result follows the order of this list, not the order on screen, so an expected
        // vector must name its buttons in the order choose, edit, create, reset.
        for (const char* b : {"GFX/PROFILS/bt_profils_choisir", "GFX/PROFILS/bt_profils_modif",
                              "GFX/PROFILS/bt_profils_creer", "GFX/PROFILS/bt_profils_suppr"})
            if (offered(b)) out.push_back(b);
        return out;
    }
};

// What a node adds to the frame: the box of the pixels that change when it is
// hidden, in frame pixels (x0, y0, x1, y1), empty when none.
std::array<int, 4> drawnBox(engine::SdlBackend* backend, engine::Node* node) {
    engine::Image with, without;
    // Draws the scene twice with nothing changed in between but the node's visibility, so a pixel
    // that differs comes from the node. Anything else that moved between the two frames would
    // widen the box.
    engine::Director::getInstance()->mainLoop(0);
    backend->readFrame(&with);
    node->setVisible(false);
    engine::Director::getInstance()->mainLoop(0);
    backend->readFrame(&without);
    // Shown again for the next measurement on the same screen. The node is expected to be visible
    // on entry.
    node->setVisible(true);
    // The box starts inside out, {1136, 720, -1, -1} for a 1136x720 frame, so the first changed
    // pixel sets all four sides. With no change it stays that way, and callers recognise an empty
    // box by x1 < x0.
    std::array<int, 4> box{with.width, with.height, -1, -1};
    for (int y = 0; y < with.height; ++y)
        for (int x = 0; x < with.width; ++x) {
            // Four bytes a pixel, row after row: in a frame 1136 wide, pixel (10, 2) starts at (2
            // * 1136 + 10) * 4 = 9128.
            const size_t at = (static_cast<size_t>(y) * with.width + x) * 4;
            int change = 0;
            // The strongest change among red, green and blue counts; the fourth byte, alpha, is
            // left out.
            for (int c = 0; c < 3; ++c)
                change = std::max(change, std::abs(with.rgba[at + c] - without.rgba[at + c]));
            // Faint changes are dropped, so the weak outer fringe of a glow does not stretch the
            // box: a change of 11 is ignored, one of 12 counts.
            if (change < 12) continue;
            box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
        }
    return box;
}

// The selected slot's glow and the reset button are drawn inside the panel, on
// every slot and screen shape.
class SelectProfileShapes : public SelectProfileTest, public ::testing::WithParamInterface<engine::Size> {
  protected:
    // gtest makes the parameter available before it builds the fixture and calls SetUp() after the
    // constructor, so the size is in place before the base set-up runs.
    SelectProfileShapes() { frameSize = GetParam(); }
};

TEST_P(SelectProfileShapes, TheGlowAndTheResetButtonStayInsideThePanel) {
    // With slot 3 filled too, each of the three slots holds a profile.
    makeProfile(3, "Zoé", 5);
    open();
    int resets = 0;
    // Slot 1 is selected on opening, so tapping it first would leave for the profile screen. After
    // 2 and 3 it is an ordinary selection again.
    for (int slot : {2, 3, 1}) {  // the entry profile last: a tap on the selected slot chooses it
        SCOPED_TRACE(slot);
        tapSlot(slot);
        engine::Driver::frames(1);
        engine::Node* panel = findSprite("GFX/COMMON/ct_overlay_options_low.png");
        engine::Node* flare = findSprite("GFX/PROFILS/ct_flare.png");
        ASSERT_TRUE(panel && flare);
        const std::array<int, 4> p = drawnBox(backend_.get(), panel);
        const std::array<int, 4> glow = drawnBox(backend_.get(), flare);
        // Proves that the glow was drawn at all; an empty box would make the next comparison
        // meaningless.
        ASSERT_GE(glow[2], glow[0]);
        // Rows are counted from the top, so a smaller y0 means higher up. Only the upper edge of
        // the glow is held to the panel.
        EXPECT_GE(glow[1], p[1]) << "the glow rises above the panel";
        Button* reset = screenfixtures::findButton("GFX/PROFILS/bt_profils_suppr");
        if (!reset || !onScreen(reset->getButtonItem())) continue;  // offered on the current profile
        ++resets;
        const std::array<int, 4> r = drawnBox(backend_.get(), reset);
        ASSERT_GE(r[2], r[0]);
        // The reset button must fit on all four sides; an edge that coincides with the panel's
        // still passes.
        EXPECT_TRUE(r[0] >= p[0] && r[1] >= p[1] && r[2] <= p[2] && r[3] <= p[3])
            << "the reset button (" << r[0] << ", " << r[1] << ") to (" << r[2] << ", " << r[3]
            << ") is not inside the panel (" << p[0] << ", " << p[1] << ") to (" << p[2] << ", " << p[3]
            << ")";
    }
    // The loop skips slots without a reset button, so without this count the test could pass
    // having measured none.
    EXPECT_GT(resets, 0);
}

// Three different proportions, about 1.58, 1.33 and 2.17 to 1, so a layout that fits only one
// shape is noticed.
INSTANTIATE_TEST_SUITE_P(Frames, SelectProfileShapes,
                         ::testing::Values(engine::Size{1136, 720}, engine::Size{1024, 768},
                                           engine::Size{2340, 1080}));

TEST_F(SelectProfileTest, SelectingAnotherProfileThenChoosingItMakesItCurrent) {
    // The training line adds the two quick play counts: 5 + 7 gives the 12 expected for slot 1,
    // while slot 2 shows the 2 stored below.
    store()->setIntegerForKey("lettre_quick_play_count_p1", 5);
    store()->setIntegerForKey("chiffre_quick_play_count_p1", 7);
    // Only slot 2 gets an opponent here. Number 4 shows as Capucine, and slot 1 must show the text
    // for no solo match.
    store()->setIntegerForKey("currentAdversaire_p2", 4);
    store()->setIntegerForKey("chiffre_quick_play_count_p2", 2);
    store()->flush();
    open();
    EXPECT_TRUE(showsText("SelectProfileSceneTitle"));
    EXPECT_TRUE(shows("GFX/AVATARS/ct_avatar_03.png"));
    EXPECT_TRUE(shows("GFX/AVATARS/ct_avatar_08.png"));
    EXPECT_TRUE(shows("GFX/MAIN_MENU/ct_main_avatar.png"));  // slot 3 is free
    EXPECT_TRUE(onScreen(findLabel("Léa")));
    EXPECT_TRUE(onScreen(findLabel("Max")));
    EXPECT_TRUE(marks(1));
    // The profile that is already current is not offered the choose button, only edit and reset.
    EXPECT_EQ(buttonsOffered(),
              (std::vector<std::string>{"GFX/PROFILS/bt_profils_modif", "GFX/PROFILS/bt_profils_suppr"}));
    EXPECT_TRUE(onScreen(findLabel("Parties d’entraînement\u00A0: 12")));
    EXPECT_TRUE(showsText("PrifileNoSoloAgainst"));
    EXPECT_TRUE(showsText("PrifileNoDuoAgainst"));
    EXPECT_FALSE(showsText("SelectProfileSceneInfoNoProfile"));
    EXPECT_TRUE(screenshot("select_profile/entry.png"));

    tapSlot(2);
    EXPECT_EQ(runningScreen(), "SelectProfileScene");
    EXPECT_EQ(current(), 1);  // selected, not yet chosen
    EXPECT_TRUE(marks(2));
    EXPECT_EQ(buttonsOffered(), std::vector<std::string>{"GFX/PROFILS/bt_profils_choisir"});
    EXPECT_TRUE(onScreen(findLabel("Parties d’entraînement\u00A0: 2")));
    EXPECT_TRUE(onScreen(findLabel("Match solo contre Capucine")));
    EXPECT_TRUE(showsText("PrifileNoDuoAgainst"));
    EXPECT_TRUE(screenshot("select_profile/other.png"));

    tapSlot(2);
    EXPECT_EQ(runningScreen(), "MainMenuScene");
    EXPECT_EQ(current(), 2);
    // Choosing also loads the profile into the context: Max's 4 replaces the 12 of the entry
    // profile.
    EXPECT_EQ(context()->getSoloNbGames(), 4);
    // Dropping the store's instance makes the next read come from the file, so this fails if the
    // choice was kept in memory only.
    engine::UserDefault::destroyInstance();  // written to disk at once
    EXPECT_EQ(current(), 2);
}

TEST_F(SelectProfileTest, TheChooseButtonDoesWhatTheSecondTapDoes) {
    open();
    tapSlot(2);
    engine::Driver::tap(kChooseX, kButtonsY);
    EXPECT_EQ(runningScreen(), "MainMenuScene");
    EXPECT_EQ(current(), 2);
    EXPECT_EQ(context()->getSoloNbGames(), 4);
}

TEST_F(SelectProfileTest, LeavingWithoutChoosingKeepsTheEntryProfile) {
    enum class Leave { MenuButton, BackKey, GameClosed };
    // Six walks: three ways out, each with slot 2 and slot 3 selected. GameClosed taps nothing;
    // dropping the store below stands for the end of the program.
    for (Leave leave : {Leave::MenuButton, Leave::BackKey, Leave::GameClosed})
        for (int selected : {2, 3}) {  // a used slot, a slot never initialised
            SCOPED_TRACE(std::to_string(static_cast<int>(leave)) + ", slot " + std::to_string(selected));
            open();
            tapSlot(selected);
            EXPECT_EQ(current(), 1);
            if (leave == Leave::BackKey)
                engine::Driver::back();
            else if (leave == Leave::MenuButton)
                engine::Driver::tap(kMenuX, kMenuY);
            if (leave != Leave::GameClosed) {
                EXPECT_EQ(runningScreen(), "MainMenuScene");
                // Selecting a slot must not load it: the context still holds the entry profile's
                // 12, not Max's 4.
                EXPECT_EQ(context()->getSoloNbGames(), 12);
            }
            engine::UserDefault::destroyInstance();  // what the next start reads
            EXPECT_EQ(current(), 1);
            // Looking at the empty slot must not turn it into a used one.
            EXPECT_FALSE(store()->getBoolForKey("profileUsed_p3"));
        }
}

TEST_F(SelectProfileTest, AnEmptySlotOffersACreationThatStartsFromScratch) {
    // Left-overs of an earlier profile in slot 3.
    store()->setStringForKey("userName_p3", "Ancien");
    store()->setIntegerForKey("solo_play_count_p3", 9);
    store()->setIntegerForKey("userRoundLenght_p3", 4);
    store()->flush();
    for (bool secondTap : {true, false}) {
        SCOPED_TRACE(secondTap ? "second tap" : "create button");
        // The first round leaves slot 3 current, so slot 1 is put back. Otherwise the second round
        // would open with slot 3 as the entry profile.
        store()->setIntegerForKey("currentPlayer", 1);
        open();
        tapSlot(3);
        EXPECT_TRUE(marks(3));
        EXPECT_EQ(buttonsOffered(), std::vector<std::string>{"GFX/PROFILS/bt_profils_creer"});
        EXPECT_TRUE(showsText("SelectProfileSceneInfoNoProfile"));
        EXPECT_FALSE(onScreen(engine::Driver::findLabelContaining("Parties d’entraînement")));
        EXPECT_FALSE(showsText("PrifileNoSoloAgainst"));
        EXPECT_FALSE(showsText("PrifileNoDuoAgainst"));
        if (secondTap) {
            EXPECT_TRUE(screenshot("select_profile/empty.png"));
        }

        if (secondTap)
            tapSlot(3);
        else
            engine::Driver::tap(kEditX, kButtonsY);
        EXPECT_EQ(runningScreen(), "CreateProfileScene");
        // The context holds this same 3 whenever the selection has opened the profile screen, be
        // it to create, to edit or after a reset.
        EXPECT_EQ(context()->getLastScene(), 3);
        EXPECT_TRUE(showsText("CreateProfileSceneTitle2"));
        // Slot 3 is made current and given its starting values as soon as the profile screen
        // opens, but it does not count as used until that screen is confirmed.
        EXPECT_EQ(current(), 3);
        EXPECT_EQ(store()->getStringForKey("userName_p3"), "Joueur");
        EXPECT_EQ(store()->getIntegerForKey("solo_play_count_p3"), 0);
        EXPECT_EQ(store()->getIntegerForKey("userRoundLenght_p3"), 12);
        EXPECT_FALSE(store()->getBoolForKey("profileUsed_p3"));
        EXPECT_EQ(store()->getStringForKey("userName_p1"), "Léa");  // the others untouched
    }

    // Created, the profile comes back to the selection as the current one.
    engine::Driver::tap(908, 52);
    EXPECT_EQ(runningScreen(), "SelectProfileScene");
    // Only confirming marks the slot used, and from then on it offers edit and reset instead of
    // create.
    EXPECT_TRUE(store()->getBoolForKey("profileUsed_p3"));
    EXPECT_TRUE(marks(3));
    EXPECT_EQ(buttonsOffered(),
              (std::vector<std::string>{"GFX/PROFILS/bt_profils_modif", "GFX/PROFILS/bt_profils_suppr"}));
}

TEST_F(SelectProfileTest, TheEntryProfileIsEditedWithItsOwnValues) {
    for (bool editButton : {false, true}) {
        SCOPED_TRACE(editButton ? "edit button" : "tap on the slot");
        open();
        if (editButton)
            engine::Driver::tap(kEditX, kButtonsY);
        else
            tapSlot(1);
        EXPECT_EQ(runningScreen(), "CreateProfileScene");
        EXPECT_EQ(context()->getLastScene(), 3);
        // Fatal, because the next line reads through the pointer.
        ASSERT_NE(field(), nullptr);
        EXPECT_EQ(field()->getText(), "Léa");
        EXPECT_TRUE(shows("GFX/AVATARS/ct_avatar_03.png"));
        // A reset clears this flag, so finding it still set shows that editing did not go through
        // the reset.
        EXPECT_TRUE(store()->getBoolForKey("profileCreated_p1"));  // nothing reset
    }
}

TEST_F(SelectProfileTest, AResetClearsEverythingButTheNameAndTheAvatar) {
    // Slot 1 has played a lot.
    const std::vector<std::pair<std::string, int>> played = {
        {"medal_LVL3_p1", 2},
        {"medal_ADV5_p1", 1},
        {"cup_ch2_p1", 3},
        {"unlockedLevel_p1", 6},
        {"solo_play_count_p1", 11},
        {"duo_win_count_p1", 2},
        {"currentAdversaire_p1", 4},
        {"currentSoloGame_p1", 3},
        {"currentSoloLevel_p1", 5},
        {"currentDuoGame_p1", 2},
        {"lettre_quick_play_count_p1", 40},
        {"medal_ch1_LVL2_p1", 1},
        {"userRoundLenght_p1", 8},
    };
    // Each number differs from the starting value expected later, so a key the reset forgot would
    // be noticed.
    for (const auto& [key, value] : played) store()->setIntegerForKey(key, value);
    for (const char* flag :
         {"firstPlayChiffreSeen_p1", "firstWelcomeSeen_p1", "lettre_quick_got_8_under60_p1"})
        store()->setBoolForKey(flag, true);
    // These two flags start as true, so they are set to false here to make their return visible.
    store()->setBoolForKey("currentDuoNewGame_p1", false);
    store()->setBoolForKey("currentSoloNewGame_p1", false);
    store()->setStringForKey("guestName_p1", "Tom");
    store()->flush();
    open();
    // The duo line appears because a duo match is now pending, and it names the guest stored
    // above.
    EXPECT_TRUE(onScreen(findLabel("Duo en cours contre Tom")));
    EXPECT_TRUE(onScreen(findLabel("Match solo contre Capucine")));

    engine::Driver::tap(kResetX, kResetY);
    EXPECT_TRUE(shown<SelectProfileScene>()->isResetShown());
    for (const char* key : {"ResetProfileSceneTitle", "ResetProfileSceneSubTitle"})
        EXPECT_TRUE(showsText(key)) << key;
    // The panel's texts take the place of the selection's, title included.
    EXPECT_FALSE(showsText("SelectProfileSceneTitle"));
    EXPECT_TRUE(screenshot("select_profile/reset.png"));
    engine::Driver::tap(kYesX, kAnswerY);

    EXPECT_EQ(runningScreen(), "CreateProfileScene");
    EXPECT_EQ(context()->getLastScene(), 3);
    EXPECT_TRUE(showsText("CreateProfileSceneTitle2"));
    engine::UserDefault::destroyInstance();  // what the disk holds
    for (const auto& [key, value] : played) {
        // Two keys start at -1 and the round length at 12; the other keys go back to 0. The 12 is
        // also what a newly created slot gets.
        const int start = key == "currentAdversaire_p1" || key == "currentSoloLevel_p1" ? -1
                          : key == "userRoundLenght_p1"                                 ? 12
                                                                                        : 0;
        EXPECT_EQ(store()->getIntegerForKey(key), start) << key;
    }
    for (const char* flag : {"firstPlayChiffreSeen_p1", "firstWelcomeSeen_p1",
                             "lettre_quick_got_8_under60_p1", "profileCreated_p1", "profileUsed_p1"})
        EXPECT_FALSE(store()->getBoolForKey(flag)) << flag;
    EXPECT_TRUE(store()->getBoolForKey("currentDuoNewGame_p1"));
    EXPECT_TRUE(store()->getBoolForKey("currentSoloNewGame_p1"));
    EXPECT_EQ(store()->getStringForKey("guestName_p1"), "Invité");
    // Who the player is stays.
    EXPECT_EQ(store()->getStringForKey("userName_p1"), "Léa");
    EXPECT_FALSE(store()->getBoolForKey("userDefaultName_p1"));
    EXPECT_EQ(store()->getIntegerForKey("userAvatar_p1"), 3);
    EXPECT_EQ(current(), 1);
    // The neighbouring slot keeps its profile: the reset touches only keys of the current one.
    EXPECT_EQ(store()->getStringForKey("userName_p2"), "Max");

    // The profile screen shows it; leaving marks the profile used and created again.
    EXPECT_EQ(field()->getText(), "Léa");
    EXPECT_TRUE(shows("GFX/AVATARS/ct_avatar_03.png"));
    engine::Driver::tap(908, 52);
    EXPECT_EQ(runningScreen(), "SelectProfileScene");
    EXPECT_TRUE(store()->getBoolForKey("profileUsed_p1"));
    EXPECT_TRUE(store()->getBoolForKey("profileCreated_p1"));
    // The context agrees with the restored round length of 12, not with the 8 stored before the
    // reset.
    EXPECT_EQ(context()->getSoloNbGames(), 12);
}

TEST_F(SelectProfileTest, TheResetPanelClosesOnNoAndOnTheBackKey) {
    struct Case {
        const char* name;
        bool backKey;
    };
    for (const Case& c : {Case{"back key", true}, Case{"no button", false}}) {
        SCOPED_TRACE(c.name);
        // A value that a reset would bring to 0, so the 11 read back below proves that neither way
        // of closing the panel started one.
        store()->setIntegerForKey("solo_play_count_p1", 11);
        open();
        engine::Driver::tap(kResetX, kResetY);
        if (c.backKey)
            engine::Driver::back();
        else
            engine::Driver::tap(kNoX, kAnswerY);
        EXPECT_EQ(runningScreen(), "SelectProfileScene");
        EXPECT_FALSE(shown<SelectProfileScene>()->isResetShown());
        EXPECT_FALSE(showsText("ResetProfileSceneTitle"));
        EXPECT_TRUE(showsText("SelectProfileSceneTitle"));
        EXPECT_TRUE(offered("GFX/PROFILS/bt_profils_modif"));
        EXPECT_EQ(store()->getIntegerForKey("solo_play_count_p1"), 11);

        // A second back key leaves, on the entry profile.
        tapSlot(2);
        // With the panel closed, the back key leaves the screen itself. Slot 2 was only selected,
        // so slot 1 stays current.
        engine::Driver::back();
        EXPECT_EQ(runningScreen(), "MainMenuScene");
        EXPECT_EQ(current(), 1);
    }
}

TEST_F(SelectProfileTest, TheProfileScreenOpenedHereCanBeLeftWithoutAChange) {
    // Four walks: creating and editing, each left by the back key and by the on-screen button.
    for (bool create : {true, false})
        for (bool backKey : {false, true}) {
            SCOPED_TRACE(std::string(create ? "creating in slot 3" : "editing slot 1") +
                         (backKey ? ", back key" : ", back button"));
            open();
            // Slot 1 is already selected on opening, so one tap opens it for editing. Slot 3 needs
            // a tap to select it and another to create.
            tapSlot(create ? 3 : 1);
            if (create) tapSlot(3);
            ASSERT_EQ(runningScreen(), "CreateProfileScene");
            EXPECT_TRUE(offered("GFX/COMMON/bt_retour"));
            if (create && !backKey) {
                EXPECT_TRUE(screenshot("select_profile/create.png"));
            }
            engine::Driver::tap(480, 438);  // the name, then a new one typed
            // Name and avatar are really changed before leaving; without that, finding the old
            // values afterwards would prove nothing.
            engine::Driver::type("Zed");
            engine::Driver::key("Return");
            engine::Driver::tap(622, 288);  // another avatar
            if (backKey)
                engine::Driver::back();
            else
                engine::Driver::tap(52, 52);
            EXPECT_EQ(runningScreen(), "SelectProfileScene");
            // Creating had made slot 3 current, so leaving must also hand the selection back to
            // slot 1.
            EXPECT_TRUE(marks(1));
            engine::UserDefault::destroyInstance();  // what the disk holds
            EXPECT_EQ(current(), 1);
            EXPECT_EQ(store()->getStringForKey("userName_p1"), "Léa");
            EXPECT_EQ(store()->getIntegerForKey("userAvatar_p1"), 3);
            EXPECT_FALSE(store()->getBoolForKey("profileUsed_p3"));
            EXPECT_FALSE(store()->getBoolForKey("profileCreated_p3"));
        }
}

}  // namespace
