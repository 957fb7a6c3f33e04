/*
 * Builds the screen where the player picks a solo match, a duo or the duo in progress, and opens
 * the scene for that choice. The choosing handlers only move the disabled state among the mode
 * buttons and store selectedMode; nothing opens until playSelectedMode reads it. init creates
 * either duoNewButton or duoContinueButton, never both, and the handlers depend on which one
 * exists. Each way out ends in leaveTo, whose leaving flag stops a second exit while the scene is
 * being replaced.
 */
#include "duo/DuoSelectScene.h"

#include <string>

#include "bridge/MultipeerConnectivityInterface.h"
#include "core/Button.h"
#include "core/Layout.h"
#include "core/Singleton.h"
#include "duo/DuoRules.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "links/ScreenLinks.h"

using engine::Vec2;

namespace {

namespace keys = profile::keys;

// ---- layout (960 x 640 reference frame) ----
//   "GFX/COMMON/ct_bg_common.png"                                     (480, 320)
//   title band "GFX/COMMON/ct_overlay_title.png"                      (456, 498)
//   panel "GFX/COMMON/ct_overlay_complete.png", opacity 255           (480, 286)
//   "SoloSelectTitle", Thonburi 42, white                             (480, 592)
//   "SoloSelectSubTitle", Thonburi 42, grey                           (480, 516)
//   duo column: "GFX/COMMON/ct_mode_duo_icon.png" (350, 418), "SoloSelectDuoMode" (350, 364)
//   solo column: "GFX/COMMON/ct_mode_solo_icon.png" (730, 418), "SoloSelectSoloMode" (730, 364)
//   no duo match: "GFX/COMMON/bt_duo_samedevice"                      (348, 210)
//     and, with a link, "GFX/COMMON/bt_duo_connect"                   (348, 92)
//   a duo match: "SoloSelectConinuDuo" (350, 280), "GFX/COMMON/bt_duo_encours" (350, 160)
//   solo "GFX/COMMON/bt_duo_solo"                                     (730, 210)
//   menu "GFX/COMMON/bt_menu" (52, 586), validate "GFX/COMMON/bt_valider" (856, 36)
constexpr Vec2 kTitleBandAt{456, 494};  // under the top of the panel
// The panel, 484 high at 304: its top under the menu button,
// its bottom over the validate button, clear of their corners.
constexpr Vec2 kPanelAt{480, 304};
constexpr Vec2 kTitleAt{480, 592};
// The panel's top edge is at 304 + 484 / 2 = 546, so this line sits 44 under it.
constexpr Vec2 kSubTitleAt{480, 502};  // in the middle of the panel's header
// The icons clear of the title band above them.
constexpr Vec2 kDuoIconAt{350, 418}, kDuoTextAt{350, 364};
constexpr Vec2 kSoloIconAt{730, 418}, kSoloTextAt{730, 364};
// The duo buttons on the panel, clear of its bottom edge.
constexpr Vec2 kDuoNewAt{348, 250};
// Raised by 40 together with the new duo button (210 to 250, 92 to 132), which keeps the two 118
// apart.
constexpr Vec2 kDuoConnectAt{348, 132};
constexpr Vec2 kContinueTextAt{350, 280}, kDuoContinueAt{350, 160};
// Beside the new duo button, or beside the duo in progress when there is one.
constexpr Vec2 kSoloAt{730, 250}, kSoloBesideContinueAt{730, 210};
constexpr Vec2 kMenuAt{52, 586};
constexpr Vec2 kValidateAt{856, 36};
constexpr float kTextSize = 42;

void addText(engine::Node* parent, const char* key, const engine::Color3B& colour, const Vec2& at) {
    layout::addLabel(parent, gLocalizedString(key), kTextSize, colour, at);
}

// Ends the link only if one is up. Called on the way to the main menu alone: the way to a match
// leaves the link as it is.
void disconnectPeer() {
    MultipeerConnectivityInterface* link = MultipeerConnectivityInterface::sharedMultipeerConnectivity();
    if (link->isConnected()) link->disconnectDevice();
}

}  // namespace

// When the layer cannot be created, the scene is still returned, only empty.
engine::Scene* DuoSelectScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (auto* layer = engine::createAutoreleased<DuoSelectScene>()) scene->addChild(layer);
    return scene;
}

// ---- build ----

bool DuoSelectScene::init() {
    if (!engine::Layer::init()) return false;
    // The back key reaches keyBackClicked through this.
    setKeypadEnabled(true);
    rootSprite = layout::createRootSprite();
    addChild(rootSprite);

    layout::addSprite(rootSprite, "GFX/COMMON/ct_bg_common.png", layout::kReferenceCenter);
    layout::addSprite(rootSprite, "GFX/COMMON/ct_overlay_title.png", kTitleBandAt);
    engine::Sprite* panel = engine::Sprite::create("GFX/COMMON/ct_overlay_complete.png");
    panel->setPosition(kPanelAt);
    panel->setOpacity(255);
    rootSprite->addChild(panel);
    addText(rootSprite, "SoloSelectTitle", engine::Color3B::white(), kTitleAt);
    addText(rootSprite, "SoloSelectSubTitle", layout::kGrey, kSubTitleAt);
    layout::addSprite(rootSprite, "GFX/COMMON/ct_mode_duo_icon.png", kDuoIconAt);
    addText(rootSprite, "SoloSelectDuoMode", layout::kGrey, kDuoTextAt);
    layout::addSprite(rootSprite, "GFX/COMMON/ct_mode_solo_icon.png", kSoloIconAt);
    addText(rootSprite, "SoloSelectSoloMode", layout::kGrey, kSoloTextAt);

    // Lockable is true for the mode buttons, whose disabled state shows the choice, and false for
    // menu and validate.
    auto add = [&](const char* picture, engine::SEL_MenuHandler handler, bool lockable, const Vec2& at) {
        Button* button = Button::buttonWithImage(picture, this, handler, lockable, at);
        rootSprite->addChild(button);
        return button;
    };
    // The profile flag decides the duo column once, here. The button of the branch not taken stays
    // null for the life of the screen.
    if (profile().get(keys::duoNewGame)) {
        duoNewButton = add("GFX/COMMON/bt_duo_samedevice",
                           engine::menuSelector(&DuoSelectScene::goToDuoLocal), true, kDuoNewAt);
        // Without a link on this platform duoConnectButton stays null, so each use of it is tested
        // first.
        if (MultipeerConnectivityInterface::sharedMultipeerConnectivity()->isAvailable())
            duoConnectButton =
                add("GFX/COMMON/bt_duo_connect", engine::menuSelector(&DuoSelectScene::goToDuoConnect), true,
                    kDuoConnectAt);
    } else {
        addText(rootSprite, "SoloSelectConinuDuo", layout::kGrey, kContinueTextAt);
        duoContinueButton = add("GFX/COMMON/bt_duo_encours",
                                engine::menuSelector(&DuoSelectScene::goToDuoContinue), true, kDuoContinueAt);
    }
    // duoNewButton tells which branch ran: solo goes to y 250 beside a new duo, to y 210 beside
    // one in progress.
    soloButton = add("GFX/COMMON/bt_duo_solo", engine::menuSelector(&DuoSelectScene::goToSolo), true,
                     duoNewButton ? kSoloAt : kSoloBesideContinueAt);
    menuButton =
        add("GFX/COMMON/bt_menu", engine::menuSelector(&DuoSelectScene::goToMainMenu), false, kMenuAt);
    validateButton = add("GFX/COMMON/bt_valider", engine::menuSelector(&DuoSelectScene::playSelectedMode),
                         false, kValidateAt);

    // Solo is the first choice. This has to follow the creation of the buttons, as it uses
    // soloButton and the duo button without a null test.
    goToSolo();
    return true;
}

// ---- choosing ----

void DuoSelectScene::goToDuoLocal(engine::Ref*) {
    // Bound to duoNewButton alone, so that button exists whenever a press leads here.
    soloButton->setIsEnabled(true);
    duoNewButton->setIsEnabled(false);
    if (duoConnectButton) duoConnectButton->setIsEnabled(true);
    selectedMode = duo::kModeDuoLocal;
}

// No connect button to enable again: it is only created beside the new duo button.
void DuoSelectScene::goToDuoContinue(engine::Ref*) {
    soloButton->setIsEnabled(true);
    duoContinueButton->setIsEnabled(false);
    selectedMode = duo::kModeDuoContinue;
}

void DuoSelectScene::goToSolo(engine::Ref*) {
    soloButton->setIsEnabled(false);
    // duoButton() gives whichever duo button init made, so solo can be chosen with or without a
    // match in progress.
    duoButton()->setIsEnabled(true);
    if (duoConnectButton) duoConnectButton->setIsEnabled(true);
    selectedMode = duo::kModeSolo;
}

void DuoSelectScene::goToDuoConnect(engine::Ref*) {
    soloButton->setIsEnabled(true);
    duoButton()->setIsEnabled(true);
    if (duoConnectButton) duoConnectButton->setIsEnabled(false);
    selectedMode = duo::kModeDuoConnected;
}

void DuoSelectScene::playSelectedMode(engine::Ref*) {
    if (leaving) return;
    Singleton* context = Singleton::getInstance();
    switch (selectedMode) {
        case duo::kModeSolo:
            leaveTo(newSoloScene());
            break;
        case duo::kModeDuoLocal:
        case duo::kModeDuoContinue:
            // The game mode is set before the next scene is created, so that scene can already
            // read it while it builds. A new local duo and a continued one open the same scene.
            context->setGameMode(kGameModeDuo);
            leaveTo(newDuoScene());
            break;
        case duo::kModeDuoConnected:
            // The pairing screen, after the duo tutorial the first time.
            context->setGameMode(kGameModeDuo);
            // This screen only reads the flag; choosing the connected duo leads to the tutorial
            // for as long as it is unset.
            if (profile().get(keys::firstPlayDuoSeen)) {
                leaveTo(newDuoConnectScene());
            } else {
                context->setPlayMode(kPlayModeFirstDuoTutorial);
                leaveTo(newFirstPlayScene());
            }
            break;
        default:
            break;
    }
}

// ---- leaving ----

void DuoSelectScene::goToMainMenu(engine::Ref*) {
    // The back key also comes through here and is not stopped by disabled buttons, so the flag has
    // to be tested before the link is cut and another scene is made.
    if (leaving) return;
    disconnectPeer();
    leaveTo(newMainMenuScene());
}

void DuoSelectScene::keyBackClicked() {
    goToMainMenu();
}

// Skips the buttons that init did not create.
void DuoSelectScene::disableButtons() {
    for (Button* button :
         {duoNewButton, duoContinueButton, duoConnectButton, soloButton, menuButton, validateButton})
        if (button) button->setIsEnabled(false);
}

// Does not test leaving itself: callers do so before they create the next scene, which would
// otherwise be built for nothing.
void DuoSelectScene::leaveTo(engine::Scene* next) {
    disableButtons();
    leaving = true;
    engine::Director::getInstance()->replaceScene(next);
}
