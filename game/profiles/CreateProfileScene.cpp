/*
 * Lets the player edit the current profile: name, avatar and set length. init builds the screen
 * from the stored profile, and the handlers then change only members and widgets until the player
 * continues. validateProfile goes straight to goNextScene or, when a created profile changes its
 * length, through the confirmation panel and resetGamesNGo. goNextScene writes the name and avatar
 * and picks the next scene from the last one, while goCancel leaves without saving these edits.
 */
#include "profiles/CreateProfileScene.h"

#include "core/Button.h"
#include "core/Layout.h"
#include "core/Singleton.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "links/ScreenLinks.h"
#include "profiles/CreateProfileRules.h"
#include "profiles/ProfileWidgets.h"

// Layout, in the reference frame:
//   "GFX/COMMON/ct_bg_common.png", "GFX/COMMON/ct_overlay_options_narrow.png" (480, 320)
//   (760 wide: its bottom corners clear of the continue and back buttons)
//   title "CreateProfileSceneTitle2" (from the profiles) or
//         "CreateProfileSceneTitle" (first start), Thonburi 49, grey     (480, 572)
//   subtitle "CreateProfileSceneSubTitle", Thonburi 28                   (480, 512)
//   "GFX/PROFILS/ct_fond_nom.png", the name button, the name field      (480, 438)
//   name field: Thonburi 52.5, white text and placeholder
//   pencil "GFX/PROFILS/bt_profils_pencil"                               (738, 438)
//   avatar "GFX/AVATARS/ct_avatar_%02d.png"                              (480, 288)
//   arrows "GFX/PROFILS/bt_fleche_gauche" / "_droite"                    (338, 288), (622, 288)
//   continue "GFX/COMMON/bt_continue"                                    (908, 52)
//   back "GFX/COMMON/bt_retour", opened from the profile selection only   (52, 52)
//   "CreateProfileSceneGameCount", Thonburi 38.5, grey                   (400, 120)
//   the set-length button shown ("GFX/AIDE/bt_12m", "_8m", "_4m")        (200, 120)
// Confirmation panel:
//   "GFX/COMMON/ct_bg_common.png" (480, 320), "GFX/COMMON/ct_overlay.png" (480, 286)
//   "CreateProfileResetGamesTitle", Thonburi 42, grey                    (480, 520)
//   "CreateProfileResetGamesText", Thonburi 38.5, grey                   (480, 280)
//   yes "GFX/COMMON/bt_oui" (720, 80), no "GFX/COMMON/bt_non"            (240, 80)
using layout::addSprite;

namespace {

namespace keys = profile::keys;
constexpr engine::Vec2 kNamePosition{480, 438};
constexpr engine::Vec2 kAvatarPosition{480, 288};
// Shared by the three set-length buttons, of which one at a time is shown here while the others
// are parked.
constexpr engine::Vec2 kSetLengthPosition{200, 120};
constexpr engine::Vec2 kBackAt{52, 52};
// The subtitle stands on the light panel, where white would not show: it takes the panel's darker grey.
constexpr engine::Color3B kSubtitleColour{102, 102, 102};

// Takes a localization key, not the text itself: the string is looked up here before the label is
// made.
engine::Label* addText(engine::Node* parent, const std::string& key, float size,
                       const engine::Color3B& colour, const engine::Vec2& position, bool boxed = false) {
    return profiles::addText(parent, gLocalizedString(key), size, colour, position, boxed);
}
}  // namespace

engine::Scene* CreateProfileScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (auto* layer = engine::createAutoreleased<CreateProfileScene>()) scene->addChild(layer);
    return scene;
}

// The variant that can be left without saving: entrySlot is the slot made current again if the
// player cancels. allowCancel comes after the layer is created because it adds the back button to
// rootSprite, which init makes.
engine::Scene* CreateProfileScene::sceneFromProfiles(int entrySlot) {
    engine::Scene* scene = engine::Scene::create();
    if (auto* layer = engine::createAutoreleased<CreateProfileScene>()) {
        layer->allowCancel(entrySlot);
        scene->addChild(layer);
    }
    return scene;
}

void CreateProfileScene::allowCancel(int entrySlot) {
    // A slot other than 0 is what makes goCancel act; with 0 the back key does nothing unless the
    // panel is open.
    cancelSlot = entrySlot;
    setKeypadEnabled(true);
    backButton = Button::buttonWithImage("GFX/COMMON/bt_retour", this,
                                         engine::menuSelector(&CreateProfileScene::goCancel), false, kBackAt);
    rootSprite->addChild(backButton);
}

// ---- build ----

bool CreateProfileScene::init() {
    if (!engine::Layer::init()) return false;
    setName("CreateProfileScene");
    Singleton* context = Singleton::getInstance();
    // The scene we come from decides the title here, whether there is a continue button, and where
    // goNextScene leads. Coming from the tips there is a continue button but no title.
    const int lastScene = context->getLastScene();
    const profile::Profile player = profile();

    rootSprite = layout::createRootSprite();
    addChild(rootSprite);
    addSprite(rootSprite, "GFX/COMMON/ct_bg_common.png", layout::kReferenceCenter);
    addSprite(rootSprite, "GFX/COMMON/ct_overlay_options_narrow.png", layout::kReferenceCenter)
        ->setOpacity(255);

    if (lastScene == kSceneSelectProfile)
        addText(rootSprite, "CreateProfileSceneTitle2", 49, layout::kGrey, {480, 572});
    else if (lastScene == kSceneIntro)
        addText(rootSprite, "CreateProfileSceneTitle", 49, layout::kGrey, {480, 572});
    addText(rootSprite, "CreateProfileSceneSubTitle", 28, kSubtitleColour, {480, 512});

    // The avatars of the two other slots are read once, so that browsing can skip them. For slot 2
    // these are slots 1 and 3.
    const auto [slotA, slotB] = profiles::otherSlots(player.slot());
    otherAvatarA = profile::Profile(*store(), slotA).get(keys::userAvatar);
    otherAvatarB = profile::Profile(*store(), slotB).get(keys::userAvatar);

    // Name.
    const std::string storedName = player.get(keys::userName);
    nameButton =
        Button::buttonWithImage("GFX/PROFILS/bt_nom", this,
                                engine::menuSelector(&CreateProfileScene::editText), false, kNamePosition);
    rootSprite->addChild(nameButton, 1);
    // The plate is the button's own: it grows with the button when the keyboard focus is on it
    // (the button's picture is see-through), under the field.
    nameButton->addChild(engine::Sprite::create("GFX/PROFILS/ct_fond_nom.png"), -1);
    textField = profiles::addNameField(rootSprite, storedName, kNamePosition, this);
    pencilButton =
        Button::buttonWithImage("GFX/PROFILS/bt_profils_pencil", this,
                                engine::menuSelector(&CreateProfileScene::editText), false, {738, 438});
    rootSprite->addChild(pencilButton, 3);
    // Only a name the player chose is set as the field's text. A default name is not, since
    // goNextScene takes an empty field to mean that no name was chosen.
    if (!player.get(keys::userDefaultName)) textField->setText(storedName);

    // Avatar.
    avatar = profiles::startingAvatar(player.get(keys::userAvatar), otherAvatarA, otherAvatarB);
    showAvatar();
    rootSprite->addChild(Button::buttonWithImage("GFX/PROFILS/bt_fleche_gauche", this,
                                                 engine::menuSelector(&CreateProfileScene::goLeftAvatar),
                                                 false, {338, 288}));
    rootSprite->addChild(Button::buttonWithImage("GFX/PROFILS/bt_fleche_droite", this,
                                                 engine::menuSelector(&CreateProfileScene::goRightAvatar),
                                                 false, {622, 288}));

    // These are the three origins goNextScene has a destination for. From elsewhere the button is
    // not made, which is why disableButtons tests for null.
    if (lastScene == kSceneIntro || lastScene == kSceneTips || lastScene == kSceneSelectProfile) {
        continueButton = Button::buttonWithImage("GFX/COMMON/bt_continue", this,
                                                 engine::menuSelector(&CreateProfileScene::validateProfile),
                                                 false, {908, 52});
        rootSprite->addChild(continueButton);
    }

    // Set length.
    addText(rootSprite, "CreateProfileSceneGameCount", 38.5f, layout::kGrey, {400, 120});
    // All three buttons are made at the parked position, and showSetLengthButton then brings the
    // one for the current length into place. Each button's handler steps on from the length it
    // shows.
    normalButton = Button::buttonWithImage("GFX/AIDE/bt_12m", this,
                                           engine::menuSelector(&CreateProfileScene::setNormalNBGames), false,
                                           layout::kParkedPosition);
    mediumButton = Button::buttonWithImage("GFX/AIDE/bt_8m", this,
                                           engine::menuSelector(&CreateProfileScene::setMediumNBGames), false,
                                           layout::kParkedPosition);
    quickButton = Button::buttonWithImage("GFX/AIDE/bt_4m", this,
                                          engine::menuSelector(&CreateProfileScene::setQuickNBGames), false,
                                          layout::kParkedPosition);
    for (Button* button : {normalButton, mediumButton, quickButton}) rootSprite->addChild(button);
    // The choice is held here, apart from the stored length, so that validateProfile can compare
    // the two and a refusal can go back to the stored one.
    pendingSetLength = player.get(keys::userRoundLength);
    showSetLengthButton(pendingSetLength);

    createConfirmReset();
    return true;
}

void CreateProfileScene::createConfirmReset() {
    confirmLayer = layout::createOverlay();
    // Added to the scene's layer and not to rootSprite, so the panel stands above the whole screen
    // and the two can be passed separately to showOverlay and hideOverlay.
    addChild(confirmLayer, 10);
    addSprite(confirmLayer, "GFX/COMMON/ct_bg_common.png", layout::kReferenceCenter);
    addSprite(confirmLayer, "GFX/COMMON/ct_overlay.png", {480, 286});
    addText(confirmLayer, "CreateProfileResetGamesTitle", 42, layout::kGrey, {480, 520});
    addText(confirmLayer, "CreateProfileResetGamesText", 38.5f, layout::kGrey, {480, 280}, true);
    yesButton =
        Button::buttonWithImage("GFX/COMMON/bt_oui", this,
                                engine::menuSelector(&CreateProfileScene::resetGamesNGo), false, {720, 80});
    noButton = Button::buttonWithImage("GFX/COMMON/bt_non", this,
                                       engine::menuSelector(&CreateProfileScene::hideConfirmScreen), false,
                                       {240, 80});
    confirmLayer->addChild(yesButton);
    confirmLayer->addChild(noButton);
}

void CreateProfileScene::showAvatar() {
    // The sprite on show is handed over and the one returned is kept, so avatarSprite must always
    // be updated from this call for the next change to work on the right sprite.
    avatarSprite = profiles::showAvatar(rootSprite, avatarSprite, avatar, kAvatarPosition);
}

void CreateProfileScene::showSetLengthButton(int length) {
    profiles::showLengthButton(normalButton, mediumButton, quickButton, length, kSetLengthPosition);
}

// ---- name ----

void CreateProfileScene::editText(engine::Ref*) {
    // The pencil and the name button are hidden while the keyboard is attached;
    // onTextFieldDetachWithIME shows them again.
    pencilButton->setIsVisible(false);
    nameButton->setIsVisible(false);
    textField->attachWithIME();
}

bool CreateProfileScene::onTextFieldAttachWithIME(engine::TextField* sender) {
    sender->setTextColor(engine::Color3B::white());
    // The placeholder is emptied when the profile still has its default name, so that it does not
    // stand in the field while the player types.
    if (profile().get(keys::userDefaultName)) sender->setPlaceHolder("");
    return false;
}

bool CreateProfileScene::onTextFieldDetachWithIME(engine::TextField* sender) {
    sender->setTextColor(engine::Color3B::white());
    pencilButton->setIsVisible(true);
    nameButton->setIsVisible(true);
    return false;
}

// ---- avatar ----

void CreateProfileScene::goLeftAvatar(engine::Ref*) {
    avatar = profiles::previousAvatar(avatar, otherAvatarA, otherAvatarB);
    showAvatar();
}

void CreateProfileScene::goRightAvatar(engine::Ref*) {
    avatar = profiles::nextAvatar(avatar, otherAvatarA, otherAvatarB);
    showAvatar();
}

// ---- set length ----

void CreateProfileScene::setNormalNBGames(engine::Ref*) {
    // The button for 12 was tapped, so the next length in the cycle is 8. Nothing is stored yet.
    pendingSetLength = profiles::nextSetLength(12);
    showSetLengthButton(pendingSetLength);
}

void CreateProfileScene::setMediumNBGames(engine::Ref*) {
    // From 8 the cycle goes to 4.
    pendingSetLength = profiles::nextSetLength(8);
    showSetLengthButton(pendingSetLength);
}

void CreateProfileScene::setQuickNBGames(engine::Ref*) {
    // From 4 the cycle returns to 12.
    pendingSetLength = profiles::nextSetLength(4);
    showSetLengthButton(pendingSetLength);
}

// ---- validation ----

void CreateProfileScene::validateProfile(engine::Ref*) {
    const profile::Profile player = profile();
    const int stored = player.get(keys::userRoundLength);
    const bool created = player.get(keys::profileCreated);
    // Two cases need no question: the length is unchanged, or the profile is not created yet. A
    // created profile with 12 stored and 8 pending gets the panel instead, because accepting a new
    // length resets its current game data.
    if (pendingSetLength == stored || !created) {
        disableButtons();
        if (!created) {
            // A new profile stores its length even when it equals the one already there, and the
            // Singleton receives the same value so that the two agree.
            player.set(keys::userRoundLength, pendingSetLength);
            Singleton::getInstance()->setSoloNbGames(pendingSetLength);
            store()->flush();
        }
        goNextScene();
        return;
    }
    layout::showOverlay(confirmLayer, rootSprite);
    // Tells keyBackClicked to close the panel rather than leave the screen.
    confirmShown = true;
}

void CreateProfileScene::hideConfirmScreen(engine::Ref*) {
    layout::hideOverlay(confirmLayer, rootSprite);
    confirmShown = false;
    // Refusing drops the pending length: if 12 is stored and 8 was chosen, the button shows 12
    // again. The name and avatar being edited are kept.
    pendingSetLength = profile().get(keys::userRoundLength);
    showSetLengthButton(pendingSetLength);
}

void CreateProfileScene::resetGamesNGo(engine::Ref*) {
    disableButtons();
    const profile::Profile player = profile();
    // Reached from the panel's yes button. The new length goes to both the profile and the
    // Singleton before the current game data of this slot is reset.
    player.set(keys::userRoundLength, pendingSetLength);
    Singleton* context = Singleton::getInstance();
    context->setSoloNbGames(pendingSetLength);
    context->resetCurrentGameData(player.slot(), true);
    store()->flush();
    goNextScene();
}

// ---- leaving ----

void CreateProfileScene::goNextScene() {
    const profile::Profile player = profile();
    const std::string& typed = textField->getText();
    // An empty field gives the localized default name and sets the flag that init and
    // onTextFieldAttachWithIME read; any typed text clears that flag.
    if (!typed.empty()) {
        player.set(keys::userName, typed);
        player.set(keys::userDefaultName, false);
    } else {
        player.set(keys::userName, gLocalizedString("playerName"));
        player.set(keys::userDefaultName, true);
    }
    player.set(keys::profileUsed, true);
    player.set(keys::userAvatar, avatar);
    // From now on validateProfile asks before a change of length. It has to read this flag before
    // calling here, or a first creation would look like an existing profile.
    player.set(keys::profileCreated, true);
    store()->flush();

    const int lastScene = Singleton::getInstance()->getLastScene();
    // A first start goes on to the welcome scene, and an edit from the profile selection returns
    // there. Any other origin replaces no scene.
    if (lastScene == kSceneIntro || lastScene == kSceneTips)
        engine::Director::getInstance()->replaceScene(newWelcomeScene());
    else if (lastScene == kSceneSelectProfile)
        engine::Director::getInstance()->replaceScene(newSelectProfileScene());
}

void CreateProfileScene::goCancel(engine::Ref*) {
    // Zero means that cancelling was not allowed or has already been done; clearing the slot below
    // makes a repeated call return here.
    if (!cancelSlot) return;
    disableButtons();
    textField->detachWithIME();
    // Puts back the slot given on entry as the current player. It is the one value written on this
    // way out: the pending name, avatar and length are dropped with the scene.
    profile().set(keys::currentPlayer, cancelSlot);
    store()->flush();
    cancelSlot = 0;
    engine::Director::getInstance()->replaceScene(newSelectProfileScene());
}

void CreateProfileScene::keyBackClicked() {
    // The back key closes the open panel first, which counts as a refusal; a further press then
    // cancels the screen.
    if (confirmShown)
        hideConfirmScreen();
    else
        goCancel();
}

void CreateProfileScene::disableButtons() {
    // Called before a scene change so that a second tap cannot start another one. The back button
    // exists only after allowCancel and the continue button only for some origins, hence the null
    // test.
    for (Button* button : {continueButton, backButton, yesButton, noButton})
        if (button) button->setIsEnabled(false);
}
