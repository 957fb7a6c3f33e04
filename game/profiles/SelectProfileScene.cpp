/*
 * Shows the three slots, lets the player mark one, and leaves for the main menu or the profile
 * creation screen. Two slot numbers drive it: the entry slot, fixed in init, and the selected
 * slot, which taps move and which stays in memory until the player chooses it or creates a profile
 * in it. Each change of selection goes through updateButtons, which reads the store and rearranges
 * buttons, text lines and markers. Every way out disables the buttons and sets the leaving flag,
 * so later taps and back keys do nothing while the scene is being replaced.
 */
#include "profiles/SelectProfileScene.h"

#include <string>

#include "core/Button.h"
#include "core/Layout.h"
#include "core/Singleton.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "links/ScreenLinks.h"
#include "profiles/ProfileWidgets.h"
#include "profiles/SelectProfileRules.h"

using engine::Vec2;
using layout::addSprite;
using profiles::avatarPicture;

// Layout, in the reference frame:
//   "GFX/COMMON/ct_bg_common.png"                                                       (480, 320)
//   "GFX/COMMON/ct_overlay_options_low.png" (opacity 255), 526 high: its top under
//     the menu button, clear of its corner                                              (480, 283)
//   banner "GFX/PROFILS/ct_ban_infos.png"                                               (480, 240)
//   title "SelectProfileSceneTitle", Thonburi 49, white, above the panel               (480, 592)
//   per slot at x = 224, 480, 738: frame "GFX/COMMON/ct_papier_avatar.png", the avatar
//     "GFX/AVATARS/ct_avatar_%02d.png" (an empty slot: "GFX/MAIN_MENU/ct_main_avatar.png")
//     and the tap area "GFX/PROFILS/bt_avatar" at (x, 460); the name, Thonburi 38.5, grey (x, 366),
//     clear of the frame above it and the arrow below
//   flare "GFX/PROFILS/ct_flare.png" (x, 460) at 0.88, its rays under the panel's top, and arrow
//   "GFX/PROFILS/ct_fleche.png" (x, 328)
//     on the selected slot
//   lines, Thonburi 35, grey, left edge at x = 130, 44 apart so they never touch: no profile or
//     training (y 284), solo (y 240), duo (y 196)
//   menu "GFX/COMMON/bt_menu" (52, 586); choose "GFX/PROFILS/bt_profils_choisir" (736, 74);
//   edit "GFX/PROFILS/bt_profils_modif" and create "GFX/PROFILS/bt_profils_creer" (480, 74);
//   reset "GFX/PROFILS/bt_profils_suppr" (224, 74), left of the edit button
// Reset panel:
//   "GFX/COMMON/ct_bg_common.png", "GFX/COMMON/ct_overlay_options.png" (opacity 255)   (480, 320)
//   "ResetProfileSceneTitle", Thonburi 42, grey                                        (480, 576)
//   "ResetProfileSceneSubTitle", Thonburi 42, grey                                     (480, 500)
//   "ResetProfileSceneText", Thonburi 38.5, grey                                       (480, 280)
//   yes "GFX/COMMON/bt_oui" (720, 80), no "GFX/COMMON/bt_non" (240, 80)
namespace {

namespace keys = profile::keys;
constexpr float kSlotY = 460;
constexpr float kFlareScale = 0.88f;
constexpr float kNameY = 366;
constexpr float kArrowY = 328;
constexpr float kLinesX = 130;
constexpr float kTrainingY = 284, kSoloY = 240, kDuoY = 196;
constexpr Vec2 kChooseAt{736, 74};
// Shared by the edit and create buttons, which are never offered together: one needs a used slot,
// the other an empty one.
constexpr Vec2 kEditAt{480, 74};
constexpr Vec2 kResetAt{224, 74};  // inside the panel: beside the banner it straddled the edge
constexpr Vec2 kMenuAt{52, 586};
constexpr Vec2 kYesAt{720, 80}, kNoAt{240, 80};

engine::Label* addText(engine::Node* parent, const std::string& text, float size, const Vec2& at,
                       bool boxed = false) {
    return profiles::addText(parent, text, size, layout::kGrey, at, boxed);
}

// The left-middle anchor keeps the start of the text at the same x however long it is. The line
// starts empty and gets its text later.
engine::Label* addLine(engine::Node* parent, float y) {
    engine::Label* label = addText(parent, "", 35, {kLinesX, y});
    label->setAnchorPoint({0, 0.5f});
    return label;
}

// A button that is not offered is moved to the parked position instead of being removed, so its
// pointer stays good for the next update.
void place(Button* button, bool shown, const Vec2& at) {
    if (shown)
        button->setPosition(at);
    else
        layout::park(button);
}

// Has the shape of a TextLookup, so the rule functions can take it as their source of texts.
std::string text(const std::string& key) {
    return gLocalizedString(key);
}
}  // namespace

engine::Scene* SelectProfileScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    // If no layer could be made, the scene is still returned, only empty.
    if (auto* layer = engine::createAutoreleased<SelectProfileScene>()) scene->addChild(layer);
    return scene;
}

// The slot marked on the screen, not the stored current player: the two differ from the first tap
// on another slot until makeSelectedSlotCurrent runs.
int SelectProfileScene::currentSlot() const {
    return selectedSlot;
}

// Only sets the key; the callers flush the store themselves, which lets them group it with other
// changes.
void SelectProfileScene::makeSelectedSlotCurrent() {
    profile().set(keys::currentPlayer, selectedSlot);
}

// ---- build ----

bool SelectProfileScene::init() {
    if (!engine::Layer::init()) return false;
    setKeypadEnabled(true);
    rootSprite = layout::createRootSprite();
    addChild(rootSprite);
    addSprite(rootSprite, "GFX/COMMON/ct_bg_common.png", layout::kReferenceCenter);
    addSprite(rootSprite, "GFX/COMMON/ct_overlay_options_low.png", {480, 283})->setOpacity(255);
    addSprite(rootSprite, "GFX/PROFILS/ct_ban_infos.png", {480, 240});
    engine::Label* title = addText(rootSprite, text("SelectProfileSceneTitle"), 49, {480, 592});
    title->setColor(engine::Color3B::white());
    title->setOpacity(255);

    // The flare and the arrow wait off their places until updateButtons, at the end of init, moves
    // them to the selected slot.
    flare = addSprite(rootSprite, "GFX/PROFILS/ct_flare.png", layout::kParkedPosition);
    flare->setScale(kFlareScale);
    arrow = addSprite(rootSprite, "GFX/PROFILS/ct_fleche.png", layout::kParkedPosition);

    // Read once and kept: the rules compare every later selection with it, and the creation screen
    // receives it as the slot to go back to.
    entrySlot = slot();
    selectedSlot = entrySlot;
    resetShown = false;

    // A menu handler is not told which slot it serves, so each slot has its own, and all three
    // lead to selectPlayer.
    const engine::SEL_MenuHandler selects[profiles::kSlotCount] = {
        engine::menuSelector(&SelectProfileScene::selectPlayer1),
        engine::menuSelector(&SelectProfileScene::selectPlayer2),
        engine::menuSelector(&SelectProfileScene::selectPlayer3)};
    for (int i = 0; i < profiles::kSlotCount; ++i) {
        // Slots count from 1 and the arrays from 0: i = 0 is slot 1, standing at x = 224.
        const profile::Profile player(*store(), i + 1);
        const float x = profiles::kSlotX[i];
        addSprite(rootSprite, "GFX/COMMON/ct_papier_avatar.png", {x, kSlotY});
        const bool used = player.get(keys::profileUsed);
        engine::Sprite* avatar =
            addSprite(rootSprite,
                      used ? avatarPicture(player.get(keys::userAvatar)) : "GFX/MAIN_MENU/ct_main_avatar.png",
                      {x, kSlotY});
        avatar->setScale(1);
        slotButtons[i] =
            Button::buttonWithImage("GFX/PROFILS/bt_avatar", this, selects[i], false, {x, kSlotY});
        rootSprite->addChild(slotButtons[i]);
        addText(rootSprite, player.get(keys::userName), 38.5f, {x, kNameY});
    }
    // Stands at the same height as the training line, so only one of the two may be visible at a
    // time; updateButtons sees to that.
    noProfileLine = addLine(rootSprite, kTrainingY);
    noProfileLine->setString(text("SelectProfileSceneInfoNoProfile"));
    noProfileLine->setVisible(false);
    trainingLine = addLine(rootSprite, kTrainingY);
    soloLine = addLine(rootSprite, kSoloY);
    duoLine = addLine(rootSprite, kDuoY);

    auto add = [&](const char* picture, engine::SEL_MenuHandler handler, const Vec2& at) {
        Button* button = Button::buttonWithImage(picture, this, handler, false, at);
        // The z order of 3 keeps these buttons above the pictures and texts added to the root
        // without one.
        rootSprite->addChild(button, 3);
        return button;
    };
    menuButton = add("GFX/COMMON/bt_menu", engine::menuSelector(&SelectProfileScene::goCancel), kMenuAt);
    chooseButton = add("GFX/PROFILS/bt_profils_choisir",
                       engine::menuSelector(&SelectProfileScene::chooseProfile), kChooseAt);
    editButton = add("GFX/PROFILS/bt_profils_modif",
                     engine::menuSelector(&SelectProfileScene::goToEditProfile), kEditAt);
    createButton = add("GFX/PROFILS/bt_profils_creer",
                       engine::menuSelector(&SelectProfileScene::goToCreateProfile), kEditAt);
    resetButton = add("GFX/PROFILS/bt_profils_suppr",
                      engine::menuSelector(&SelectProfileScene::showResetProfileScreen), kResetAt);

    createResetProfileScreen();
    // Must come last: it touches the action buttons, the lines and the markers, all of which have
    // to exist by then.
    updateButtons();
    return true;
}

void SelectProfileScene::createResetProfileScreen() {
    // Added to the layer beside the root sprite, not inside it, so that showOverlay and
    // hideOverlay can treat the panel and the screen behind it as two separate nodes.
    resetLayer = layout::createOverlay();
    addChild(resetLayer, 10);
    addSprite(resetLayer, "GFX/COMMON/ct_bg_common.png", layout::kReferenceCenter);
    addSprite(resetLayer, "GFX/COMMON/ct_overlay_options.png", layout::kReferenceCenter)->setOpacity(255);
    addText(resetLayer, text("ResetProfileSceneTitle"), 42, {480, 576})->setOpacity(255);
    addText(resetLayer, text("ResetProfileSceneSubTitle"), 42, {480, 500});
    addText(resetLayer, text("ResetProfileSceneText"), 38.5f, {480, 280}, true);
    yesButton = Button::buttonWithImage(
        "GFX/COMMON/bt_oui", this, engine::menuSelector(&SelectProfileScene::resetProfile), false, kYesAt);
    noButton = Button::buttonWithImage("GFX/COMMON/bt_non", this,
                                       engine::menuSelector(&SelectProfileScene::hideResetProfileScreen),
                                       false, kNoAt);
    resetLayer->addChild(yesButton);
    resetLayer->addChild(noButton);
}

// Brings the screen in line with the selected slot. With slot 1 current on entry, selecting a used
// slot 2 leaves only the choose button, an empty slot 3 only the create button, and going back to
// a used slot 1 shows edit and reset.
void SelectProfileScene::updateButtons() {
    const int selected = currentSlot();
    const profile::Profile player(*store(), selected);
    const bool used = player.get(keys::profileUsed);
    const profiles::SlotButtons shown = profiles::slotButtons(selected, entrySlot, used);
    place(createButton, shown.create, kEditAt);
    place(editButton, shown.edit, kEditAt);
    place(resetButton, shown.reset, kResetAt);
    place(chooseButton, shown.choose, kChooseAt);

    noProfileLine->setVisible(!used);
    for (engine::Label* line : {trainingLine, soloLine, duoLine}) line->setVisible(used);
    if (used) {
        // The line shows one total: 3 letter rounds and 4 number rounds count as 7.
        trainingLine->setString(profiles::trainingLine(player.get(keys::letterPlayCount),
                                                       player.get(keys::numberPlayCount), text));
        soloLine->setString(profiles::soloLine(player.get(keys::adversary), text));
        duoLine->setString(
            profiles::duoLine(player.get(keys::duoNewGame), player.get(keys::guestName), text));
    }

    // A slot number outside 1 to 3 would read past the table of positions, so the markers then
    // stay where they are.
    if (selected >= 1 && selected <= profiles::kSlotCount) {
        const float x = profiles::kSlotX[selected - 1];
        flare->setPosition({x, kSlotY});
        arrow->setPosition({x, kArrowY});
    }
}

// ---- slots ----

void SelectProfileScene::selectPlayer1(engine::Ref*) {
    selectPlayer(1);
}

void SelectProfileScene::selectPlayer2(engine::Ref*) {
    selectPlayer(2);
}

void SelectProfileScene::selectPlayer3(engine::Ref*) {
    selectPlayer(3);
}

// With slot 1 current on entry, a first tap on slot 2 selects it; a second tap chooses it if it is
// used, or creates a profile there if it is empty. A tap on a used slot 1 while it is selected
// opens it for editing.
void SelectProfileScene::selectPlayer(int slot) {
    if (leaving) return;
    const bool used = profile::Profile(*store(), slot).get(keys::profileUsed);
    switch (profiles::slotTapAction(slot, entrySlot, currentSlot(), used)) {
        case profiles::SlotTap::Edit:
            goToEditProfile();
            break;
        case profiles::SlotTap::Create:
            goToCreateProfile();
            break;
        case profiles::SlotTap::Choose:
            chooseProfile();
            break;
        case profiles::SlotTap::Select:
            // Only marked: the slot becomes current when it is chosen or a profile is made in it.
            selectedSlot = slot;
            updateButtons();
            break;
    }
}

// ---- actions ----

void SelectProfileScene::chooseProfile(engine::Ref*) {
    // The leaving flag is tested here but not set: goToMainMenu sets it, and would return without
    // doing anything if it were already true.
    if (leaving) return;
    makeSelectedSlotCurrent();
    store()->flush();
    Singleton* context = Singleton::getInstance();
    context->loadPool(1);
    context->loadPool(2);
    // The round length comes from the chosen profile, so the solo setting does not keep the value
    // of the previous one.
    context->setSoloNbGames(profile::Profile(*store(), currentSlot()).get(keys::userRoundLength));
    goToMainMenu();
}

// Stores nothing: edit is offered only for the slot current on entry, so the current player is
// already the right one.
void SelectProfileScene::goToEditProfile(engine::Ref*) {
    if (leaving) return;
    disableButtons();
    openProfileCreation();
}

void SelectProfileScene::goToCreateProfile(engine::Ref*) {
    if (leaving) return;
    disableButtons();
    // The slot is made ready before it becomes current, both in one write.
    Singleton::getInstance()->initUserProfile(currentSlot());
    makeSelectedSlotCurrent();
    store()->flush();
    openProfileCreation();
}

void SelectProfileScene::goCancel(engine::Ref*) {
    if (leaving) return;
    // Nothing has to be undone, because a selection that was only marked was never written to the
    // store.
    goToMainMenu();  // the entry slot stays current
}

void SelectProfileScene::goToMainMenu() {
    if (leaving) return;
    disableButtons();
    leaving = true;
    engine::Director::getInstance()->replaceScene(newMainMenuScene());
}

// Does not test the leaving flag itself, so callers must do so first. The entry slot is handed
// over rather than the selected one: after a creation the stored current player has already
// changed, and this is what lets the next screen go back to the earlier profile.
void SelectProfileScene::openProfileCreation() {
    Singleton::getInstance()->setLastScene(kSceneSelectProfile);
    leaving = true;
    engine::Director::getInstance()->replaceScene(newCreateProfileSceneFromProfiles(entrySlot));
}

// Nothing here enables the buttons again, so this is only for paths that go on to replace the
// scene. The null tests allow for buttons not built yet.
void SelectProfileScene::disableButtons() {
    for (Button* button :
         {chooseButton, createButton, editButton, resetButton, menuButton, yesButton, noButton})
        if (button) button->setIsEnabled(false);
    for (Button* button : slotButtons)
        if (button) button->setIsEnabled(false);
}

// ---- reset ----

void SelectProfileScene::showResetProfileScreen(engine::Ref*) {
    layout::showOverlay(resetLayer, rootSprite);
    // Tells the back key to close the panel instead of leaving the screen.
    resetShown = true;
}

void SelectProfileScene::hideResetProfileScreen(engine::Ref*) {
    layout::hideOverlay(resetLayer, rootSprite);
    resetShown = false;
}

// Acts on the selected slot, which is also the entry slot, since the reset button is offered for
// no other. The current player key therefore needs no change.
void SelectProfileScene::resetProfile(engine::Ref*) {
    if (leaving) return;
    disableButtons();
    // Everything of the profile back to its start, but who the player is.
    const profile::Profile player(*store(), currentSlot());
    // These three values are copied out before initUserProfile puts the profile back to its start,
    // then written over the fresh ones. Reading them afterwards would lose the player's name and
    // avatar.
    const std::string name = player.get(keys::userName);
    const bool defaultName = player.get(keys::userDefaultName);
    const int avatar = player.get(keys::userAvatar);
    Singleton::getInstance()->initUserProfile(player.slot());
    player.set(keys::userName, name);
    player.set(keys::userDefaultName, defaultName);
    player.set(keys::userAvatar, avatar);
    // Flushed only once the name and avatar are back, so this write holds the finished profile.
    store()->flush();
    openProfileCreation();
}

void SelectProfileScene::keyBackClicked() {
    if (leaving) return;
    // The panel is closed first and the screen stays; a second press then leaves for the main
    // menu.
    if (resetShown) {
        hideResetProfileScreen();
        return;
    }
    goCancel();
}
