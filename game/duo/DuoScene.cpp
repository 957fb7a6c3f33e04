#include "duo/DuoScene.h"

#include "bridge/AnalyticsInterface.h"
#include "bridge/MultipeerConnectivityInterface.h"
#include "core/Button.h"
#include "core/Layout.h"
#include "core/Singleton.h"
#include "duo/DuoRules.h"
#include "duo/PartnerWatch.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "links/ScreenLinks.h"
#include "match/FeedbackRules.h"
#include "match/MatchRules.h"
#include "profiles/ProfileWidgets.h"

using engine::Vec2;
using layout::addSprite;
using profiles::addText;

// Layout, in the reference frame:
//   "GFX/COMMON/ct_bg_common.png" (480, 320), "GFX/COMMON/ct_overlay_narrow.png" (480, 286), opacity 255
//   (760 wide, was the 920 of the common panel: its corners clear of the corner buttons)
//   title "DuoSceneTitle" ("DuoSceneTitleConnected" over a link), Thonburi 42, white   (480, 592)
//   name plate "GFX/PROFILS/ct_fond_nom.png", the name field, the name button           (480, 406)
//   name field: Thonburi 52.5, white text and placeholder (the stored guest name)
//   guest avatar "GFX/AVATARS/ct_avatar_%02d.png"                                       (480, 288)
//   back "GFX/COMMON/bt_retour" (52, 52), menu "GFX/COMMON/bt_menu"                     (52, 586)
// A new match:
//   "DuoSceneNewGame" ("DuoSceneStartConnected"), Thonburi 38.5, (102, 102, 102)       (480, 518)
//   pencil "GFX/PROFILS/bt_profils_pencil"                                              (738, 406)
//   arrows "GFX/PROFILS/bt_fleche_gauche" / "_droite"                        (338, 288), (622, 288)
//   "CreateProfileSceneGameCount", Thonburi 38.5, grey                                  (520, 120)
//   the game-count button shown ("GFX/AIDE/bt_12m", "_8m", "_4m")                       (320, 120)
//   play "GFX/COMMON/bt_play"                                                           (908, 52)
// A match in progress:
//   "DuoSceneContinuGame" ("DuoSceneContinuGameConnect"), Thonburi 38.5, (102, 102, 102) (480, 518)
//   restart "GFX/COMMON/bt_restart" (480, 52), play "GFX/COMMON/bt_play"                (908, 52)
// Confirmation panel:
//   "GFX/COMMON/ct_bg_common.png" (480, 320), "GFX/COMMON/ct_overlay.png" (480, 286)
//   "DuoSceneTitle", Thonburi 42, white                                                 (480, 592)
//   "SoloLooseProgressTitle", Thonburi 42, grey                                         (480, 520)
//   "SoloLooseProgressText" with the guest's name, Thonburi 38.5, grey                  (480, 320)
//   yes "GFX/COMMON/bt_oui" (720, 80), no "GFX/COMMON/bt_non"                           (240, 80)
namespace {

namespace keys = profile::keys;
constexpr Vec2 kTitleAt{480, 592};
constexpr Vec2 kNameAt{480, 406};
constexpr Vec2 kPencilAt{738, 406};
constexpr Vec2 kAvatarAt{480, 288};
constexpr Vec2 kLeftAt{338, 288}, kRightAt{622, 288};
constexpr Vec2 kTopTextAt{480, 518};
constexpr float kTopTextWidth = 680;  // the panel is 715 wide
constexpr Vec2 kGameCountTextAt{520, 120};
constexpr Vec2 kGameCountAt{320, 120};
constexpr Vec2 kPlayAt{908, 52};
constexpr Vec2 kRestartAt{480, 52};
constexpr Vec2 kBackAt{52, 52}, kMenuAt{52, 586};
constexpr Vec2 kYesAt{720, 80}, kNoAt{240, 80};
constexpr engine::Color3B kDarkGrey{102, 102, 102};
constexpr float kPollInterval = bridge::kRecordPollSeconds;

MultipeerConnectivityInterface* link() {
    return MultipeerConnectivityInterface::sharedMultipeerConnectivity();
}

// Back, menu and the deletion of a match come through here. Play does not, since a connected match
// still needs its peer. The link is asked first, so without a connected peer no disconnect is
// requested.
void disconnectPeer() {
    if (link()->isConnected()) link()->disconnectDevice();
}

}  // namespace

// When the layer cannot be created, the caller still gets a scene, an empty one, and not a null
// pointer.
engine::Scene* DuoScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (auto* layer = engine::createAutoreleased<DuoScene>()) scene->addChild(layer);
    return scene;
}

// ---- build ----

bool DuoScene::init() {
    if (!engine::Layer::init()) return false;
    setKeypadEnabled(true);
    const profile::Profile player = profile();
    newGame = player.get(keys::duoNewGame);
    userAvatar = player.get(keys::userAvatar);
    roundLength = duo::startingRoundLength(player.get(keys::duoRoundLength));
    connected = newGame && link()->isConnected();

    rootSprite = layout::createRootSprite();
    addChild(rootSprite);
    addSprite(rootSprite, "GFX/COMMON/ct_bg_common.png", layout::kReferenceCenter);
    addSprite(rootSprite, "GFX/COMMON/ct_overlay_narrow.png", {480, 286})->setOpacity(255);
    titleLabel = addText(rootSprite, gLocalizedString(connected ? "DuoSceneTitleConnected" : "DuoSceneTitle"),
                         42, engine::Color3B::white(), kTitleAt);

    // Name.
    const std::string storedName = player.get(keys::guestName);
    namePlate = addSprite(rootSprite, "GFX/PROFILS/ct_fond_nom.png", kNameAt);
    textField = profiles::addNameField(rootSprite, storedName, kNameAt, this);

    // Avatar: the peer's own over a link, else never the player's.
    if (connected) {
        textField->setText(link()->peerName);
        guestAvatar = link()->peerAvatar;
        link()->userInfoReceived = false;
    } else {
        guestAvatar = duo::startingGuestAvatar(player.get(keys::guestAvatar), userAvatar);
    }
    showAvatar();

    auto add = [&](const char* picture, engine::SEL_MenuHandler handler, const Vec2& at) {
        Button* button = Button::buttonWithImage(picture, this, handler, false, at);
        rootSprite->addChild(button, 3);
        return button;
    };
    backButton = add("GFX/COMMON/bt_retour", engine::menuSelector(&DuoScene::goToDuoSelect), kBackAt);
    menuButton = add("GFX/COMMON/bt_menu", engine::menuSelector(&DuoScene::goToMainMenu), kMenuAt);

    if (newGame)
        buildNewGame();
    else
        buildGameInProgress(player.get(keys::duoGameConnected));
    createConfirmNew();
    if (connected) duo::PartnerWatch::watch(this);
    return true;
}

void DuoScene::buildNewGame() {
    topText = addText(rootSprite, gLocalizedString(connected ? "DuoSceneStartConnected" : "DuoSceneNewGame"),
                      38.5f, kDarkGrey, kTopTextAt);

    nameButton = Button::buttonWithImage("GFX/PROFILS/bt_nom", this,
                                         engine::menuSelector(&DuoScene::editText), false, kNameAt);
    rootSprite->addChild(nameButton, 1);
    // The plate is the button's own: it grows with the button when the keyboard focus is on it
    // (the button's picture is see-through), under the field.
    namePlate->retain();
    namePlate->removeFromParent();
    namePlate->setPosition({0, 0});
    nameButton->addChild(namePlate, -1);
    namePlate->release();
    pencilButton = Button::buttonWithImage("GFX/PROFILS/bt_profils_pencil", this,
                                           engine::menuSelector(&DuoScene::editText), false, kPencilAt);
    rootSprite->addChild(pencilButton, 3);
    leftButton = Button::buttonWithImage("GFX/PROFILS/bt_fleche_gauche", this,
                                         engine::menuSelector(&DuoScene::goLeftAvatar), false, kLeftAt);
    rightButton = Button::buttonWithImage("GFX/PROFILS/bt_fleche_droite", this,
                                          engine::menuSelector(&DuoScene::goRightAvatar), false, kRightAt);
    rootSprite->addChild(leftButton, 3);
    rootSprite->addChild(rightButton, 3);

    addText(rootSprite, gLocalizedString("CreateProfileSceneGameCount"), 38.5f, layout::kGrey,
            kGameCountTextAt);
    normalButton =
        Button::buttonWithImage("GFX/AIDE/bt_12m", this, engine::menuSelector(&DuoScene::setNormalNBGames),
                                false, layout::kParkedPosition);
    mediumButton =
        Button::buttonWithImage("GFX/AIDE/bt_8m", this, engine::menuSelector(&DuoScene::setMediumNBGames),
                                false, layout::kParkedPosition);
    quickButton =
        Button::buttonWithImage("GFX/AIDE/bt_4m", this, engine::menuSelector(&DuoScene::setQuickNBGames),
                                false, layout::kParkedPosition);
    for (Button* button : {normalButton, mediumButton, quickButton}) rootSprite->addChild(button, 3);
    showRoundLengthButton(roundLength);

    playButton = Button::buttonWithImage("GFX/COMMON/bt_play", this,
                                         engine::menuSelector(&DuoScene::startNewGame), false, kPlayAt);
    rootSprite->addChild(playButton, 3);

    if (connected) {
        // The guest is the peer's player: nothing of it is chosen here.
        for (Button* button : {pencilButton, nameButton, leftButton, rightButton})
            button->setIsVisible(false);
        if (link()->isHost) {
            link()->sendRoundLength(roundLength, false);
        } else {
            // The host sets the game count; this screen shows it as it comes.
            for (Button* button : {normalButton, mediumButton, quickButton}) button->setIsEnabled(false);
            topText->setString(
                feedback::formatText(gLocalizedString("DuoSceneHostChoosesCount"), {link()->peerName}));
        }
        schedule(engine::scheduleSelector(&DuoScene::checkConnection), kPollInterval);
    }
}

void DuoScene::buildGameInProgress(bool connectedMatch) {
    topText = addText(rootSprite,
                      gLocalizedString(connectedMatch ? "DuoSceneContinuGameConnect" : "DuoSceneContinuGame"),
                      38.5f, kDarkGrey, kTopTextAt);
    // Inside the panel, drawn smaller when longer (the connected match's question).
    if (const float w = topText->getContentSize().width; w > kTopTextWidth)
        topText->setScale(kTopTextWidth / w);
    restartButton = Button::buttonWithImage(
        "GFX/COMMON/bt_restart", this, engine::menuSelector(&DuoScene::showConfirmNew), false, kRestartAt);
    playButton = Button::buttonWithImage("GFX/COMMON/bt_play", this,
                                         engine::menuSelector(&DuoScene::goToContinuGame), false, kPlayAt);
    rootSprite->addChild(restartButton, 3);
    rootSprite->addChild(playButton, 3);
}

void DuoScene::createConfirmNew() {
    confirmLayer = layout::createOverlay();
    addChild(confirmLayer, 10);
    addSprite(confirmLayer, "GFX/COMMON/ct_bg_common.png", layout::kReferenceCenter);
    addSprite(confirmLayer, "GFX/COMMON/ct_overlay.png", {480, 286})->setOpacity(255);
    addText(confirmLayer, gLocalizedString("DuoSceneTitle"), 42, engine::Color3B::white(), kTitleAt);
    addText(confirmLayer, gLocalizedString("SoloLooseProgressTitle"), 42, layout::kGrey, {480, 520});
    const std::string guest = profile().get(keys::guestName);
    addText(confirmLayer, feedback::formatText(gLocalizedString("SoloLooseProgressText"), {guest}), 38.5f,
            layout::kGrey, {480, 320}, true);
    yesButton = Button::buttonWithImage("GFX/COMMON/bt_oui", this,
                                        engine::menuSelector(&DuoScene::newGameDeletProgress), false, kYesAt);
    noButton = Button::buttonWithImage("GFX/COMMON/bt_non", this,
                                       engine::menuSelector(&DuoScene::hideConfirmNew), false, kNoAt);
    confirmLayer->addChild(yesButton);
    confirmLayer->addChild(noButton);
}

// Call this after each change of guestAvatar. The helper receives the sprite shown so far, null
// the first time, and the one it returns must be kept for the next call.
void DuoScene::showAvatar() {
    avatarSprite = profiles::showAvatar(rootSprite, avatarSprite, guestAvatar, kAvatarAt);
}

void DuoScene::showRoundLengthButton(int length) {
    profiles::showLengthButton(normalButton, mediumButton, quickButton, length, kGameCountAt);
}

// ---- name ----

void DuoScene::editText(engine::Ref*) {
    // Both buttons stay hidden while the name is edited; onTextFieldDetachWithIME brings them
    // back.
    pencilButton->setIsVisible(false);
    nameButton->setIsVisible(false);
    textField->attachWithIME();
}

bool DuoScene::onTextFieldAttachWithIME(engine::TextField* sender) {
    sender->setTextColor(engine::Color3B::white());
    if (firstEdit) sender->setPlaceHolder("");  // the stored name gives way
    return false;
}

bool DuoScene::onTextFieldDetachWithIME(engine::TextField* sender) {
    sender->setTextColor(engine::Color3B::white());
    // Only the first edit blanks the placeholder. If the field is empty when play is pressed, the
    // default guest name is stored.
    firstEdit = false;
    pencilButton->setIsVisible(true);
    nameButton->setIsVisible(true);
    return false;
}

// ---- avatar ----

void DuoScene::goLeftAvatar(engine::Ref*) {
    // With the player on avatar 5, a step left from 6 gives 4. From 1 the cycle goes round to 20.
    guestAvatar = duo::previousGuestAvatar(guestAvatar, userAvatar);
    showAvatar();
}

void DuoScene::goRightAvatar(engine::Ref*) {
    // With the player on avatar 5, a step right from 4 gives 6. From 20 it goes round to 1, or to
    // 2 when the player has 1.
    guestAvatar = duo::nextGuestAvatar(guestAvatar, userAvatar);
    showAvatar();
}

// ---- game count ----

bool DuoScene::setsRoundLength() const {
    return !connected || link()->isHost;
}

void DuoScene::setRoundLength(int length) {
    if (!setsRoundLength()) return;
    roundLength = length;
    showRoundLengthButton(roundLength);
    if (connected && link()->isConnected()) link()->sendRoundLength(roundLength, false);
}

// A count button is in place only while its own count is set, so its handler can start from a
// fixed number: a tap on the 12 button asks for the count after 12, gets 8, and setRoundLength
// swaps the buttons.
void DuoScene::setNormalNBGames(engine::Ref*) {
    setRoundLength(duo::nextRoundLength(12));
}

void DuoScene::setMediumNBGames(engine::Ref*) {
    setRoundLength(duo::nextRoundLength(8));
}

void DuoScene::setQuickNBGames(engine::Ref*) {
    setRoundLength(duo::nextRoundLength(4));
}

void DuoScene::checkConnection(float) {
    MultipeerConnectivityInterface* peer = link();
    if (peer->isHost) return;  // the host's own count stands; the other device sends none
    if (peer->roundLengthReceived) {
        roundLength = duo::startingRoundLength(peer->peerRoundLength);
        showRoundLengthButton(roundLength);
        peer->roundLengthReceived = false;
    }
    if (peer->roundLengthFinal) {
        unschedule(engine::scheduleSelector(&DuoScene::checkConnection));
        for (Button* button : {normalButton, mediumButton, quickButton}) button->setIsEnabled(false);
        peer->roundLengthFinal = false;
        hostStarted = true;
        if (waitingForHost) startNewGame();
    }
}

// ---- play ----

void DuoScene::startNewGame(engine::Ref*) {
    if (leaving) return;
    if (connected && !link()->isHost && !hostStarted) {
        // The host has not fixed the count yet: this match starts with the host's.
        waitingForHost = true;
        playButton->setIsEnabled(false);
        topText->setString(feedback::formatText(gLocalizedString("DuoSceneWaitHost"), {link()->peerName}));
        return;
    }
    disableButtons();
    const bool overLink = link()->isConnected();
    {
        engine::UserDefault::FlushGroup oneWrite(*store());  // the match set up whole, or not at all
        const profile::Profile player = profile();
        player.set(keys::guestName,
                   duo::guestNameToStore(textField->getText(), gLocalizedString("guestName")));
        player.set(keys::guestAvatar, guestAvatar);
        player.set(keys::duoRoundLength, roundLength);
        player.set(keys::duoNewGame, false);
        player.set(keys::duoGameConnected, overLink);
        // A new match: the last connected one ended here no longer waits for a partner behind it.
        player.set(keys::finishedDuoMatch, std::string());
        Singleton* context = Singleton::getInstance();
        context->initPool(2);
        context->savePool(2);
        AnalyticsInterface::SharedAnalytics()->logAnalyticEvent("DUO_START_FULL");
        store()->flush();
    }
    // The host's final count goes once its own match is written: a host stopped
    // before that leaves no partner with a match it does not hold. (The other way
    // round, a match only set up here is left at the next pairing.)
    if (overLink && link()->isHost) link()->sendRoundLength(roundLength, true);
    leaveTo(newGameHandlerScene());
}

void DuoScene::goToContinuGame(engine::Ref*) {
    if (leaving) return;
    disableButtons();
    const int current = slot();
    const bool connectedMatch = profile().get(keys::duoGameConnected);
    // A match whose last game was counted here alike on both devices is over whatever the
    // partner holds: its standings end it on this device alone (the partner may have ended it
    // and gone). A last game whose count the partner has not checked goes through the pairing.
    const bool over =
        match::decide(match::load(*store(), match::Kind::Duo, current), profile().get(keys::duoRoundLength))
            .matchOver;
    duo::MatchState before{};
    const bool unchecked =
        duo::matchFromText(profile().get(keys::duoGameInFlight), &before) &&
        before != duo::MatchState{profile().get(keys::duoRoundLength), profile().get(keys::duoRound),
                                  profile().get(keys::duoGame),        profile().get(keys::duoMyScore),
                                  profile().get(keys::duoMyRoundWon),  profile().get(keys::duoP2Score),
                                  profile().get(keys::duoP2RoundWon)};
    leaveTo(connectedMatch && (!over || unchecked) ? newDuoConnectScene() : newGameHandlerScene());
}

// ---- restart ----

void DuoScene::showConfirmNew(engine::Ref*) {
    // Nothing is deleted yet; the store changes only in newGameDeletProgress.
    layout::showOverlay(confirmLayer, rootSprite);
}

void DuoScene::hideConfirmNew(engine::Ref*) {
    layout::hideOverlay(confirmLayer, rootSprite);
}

void DuoScene::newGameDeletProgress(engine::Ref*) {
    if (leaving) return;
    disableButtons();
    // The deletion must come before newDuoSelectScene(): the select screen chooses its duo buttons
    // from the store while it is built.
    Singleton::getInstance()->resetDuoGameData(slot());
    disconnectPeer();
    leaveTo(newDuoSelectScene());
}

// ---- leaving ----

void DuoScene::goToDuoSelect(engine::Ref*) {
    if (leaving) return;
    disableButtons();
    disconnectPeer();
    leaveTo(newDuoSelectScene());
}

void DuoScene::goToMainMenu(engine::Ref*) {
    if (leaving) return;
    disableButtons();
    disconnectPeer();
    leaveTo(newMainMenuScene());
}

// Takes the same path as the back button, including the leaving test and the disconnect.
void DuoScene::keyBackClicked() {
    goToDuoSelect();
}

// The null test is needed because a new match has no restart button, and a match in progress has
// no pencil or name button.
void DuoScene::disableButtons() {
    for (Button* button :
         {menuButton, backButton, yesButton, noButton, pencilButton, nameButton, playButton, restartButton})
        if (button) button->setIsEnabled(false);
}

void DuoScene::leaveTo(engine::Scene* next) {
    // Makes a second tap or back key harmless while the scene is being replaced: the exits return
    // at once when this is set.
    leaving = true;
    // Also reached when no poll was started, or when the final count already ended it. It keeps
    // checkConnection from running on a scene that is on its way out.
    unschedule(engine::scheduleSelector(&DuoScene::checkConnection));
    engine::Director::getInstance()->replaceScene(next);
}
