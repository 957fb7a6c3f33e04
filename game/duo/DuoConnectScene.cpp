#include "duo/DuoConnectScene.h"

#include <string>

#include "bridge/MultipeerConnectivityInterface.h"
#include "core/Button.h"
#include "core/Layout.h"
#include "core/ScreenLinks.h"
#include "core/Singleton.h"
#include "duo/DuoRules.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "match/FeedbackRules.h"

using engine::Vec2;

namespace {

// ---- layout (960 x 640 reference frame) ----
//   "GFX/COMMON/ct_bg_common.png" (480, 320), "GFX/COMMON/ct_overlay_narrow.png" (480, 286), opacity 255
//   title "DuoConnectTitle", Thonburi 42, white                                  (480, 592)
//   status, first "DuoConnectText": Thonburi 31.5, grey, left-aligned in 600 x 480 (520, 232)
//   play "GFX/COMMON/bt_play" (908, 52), back "GFX/COMMON/bt_retour" (52, 52),
//   help "GFX/AIDE/bt_aide_bf" (480, 56)
constexpr Vec2 kTitleAt{480, 592};
constexpr Vec2 kStatusAt{520, 232};
constexpr engine::Size kStatusBox{600, 480};
constexpr Vec2 kPlayAt{908, 52}, kBackAt{52, 52}, kHelpAt{480, 56};
constexpr float kPollInterval = bridge::kRecordPollSeconds;

engine::UserDefault* store() {
    return engine::UserDefault::getInstance();
}

MultipeerConnectivityInterface* link() {
    return MultipeerConnectivityInterface::sharedMultipeerConnectivity();
}

std::string slotKey(const char* name) {
    return std::string(name) + "_p" + std::to_string(store()->getIntegerForKey("currentPlayer"));
}

// The match in progress as this device keeps it.
duo::MatchState localMatch() {
    return {store()->getIntegerForKey(slotKey("currentDuoRoundLength")),
            store()->getIntegerForKey(slotKey("currentDuoRound")),
            store()->getIntegerForKey(slotKey("currentDuoGame")),
            store()->getIntegerForKey(slotKey("currentDuoMyScore")),
            store()->getIntegerForKey(slotKey("currentDuoMyRoundWon")),
            store()->getIntegerForKey(slotKey("currentDuoP2Score")),
            store()->getIntegerForKey(slotKey("currentDuoP2RoundWon"))};
}

duo::LinkFailure linkFailure(bridge::LinkState state) {
    switch (state) {
        case bridge::LinkState::NoPartner:
            return duo::LinkFailure::NoPartner;
        case bridge::LinkState::Refused:
            return duo::LinkFailure::Refused;
        case bridge::LinkState::Lost:
            return duo::LinkFailure::Lost;
        default:
            return duo::LinkFailure::None;
    }
}

// The status text of a key; the link made, it names the partner found.
std::string statusText(const std::string& key, const std::string& partner) {
    if (key == "DuoConnectTryingToConnect" && !partner.empty())
        return feedback::formatText(gLocalizedString("DuoConnectFound"), {partner});
    return gLocalizedString(key);
}

}  // namespace

engine::Scene* DuoConnectScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (auto* layer = engine::createAutoreleased<DuoConnectScene>()) scene->addChild(layer);
    return scene;
}

// ---- build ----

bool DuoConnectScene::init() {
    if (!engine::Layer::init()) return false;
    setKeypadEnabled(true);
    newGame = store()->getBoolForKey(slotKey("currentDuoNewGame"));
    connectRequested = false;

    rootSprite = layout::createRootSprite();
    addChild(rootSprite);
    engine::Sprite* background = engine::Sprite::create("GFX/COMMON/ct_bg_common.png");
    background->setPosition(layout::kReferenceCenter);
    rootSprite->addChild(background);
    // The narrow panel, 760 wide: its corners clear of the play and back buttons.
    engine::Sprite* overlay = engine::Sprite::create("GFX/COMMON/ct_overlay_narrow.png");
    overlay->setPosition({480, 286});
    overlay->setOpacity(255);
    rootSprite->addChild(overlay);
    engine::Label* title = engine::Label::create(gLocalizedString("DuoConnectTitle"), layout::kFont, 42);
    title->setColor(engine::Color3B::white());
    title->setPosition(kTitleAt);
    rootSprite->addChild(title);
    statusLabel = engine::Label::create(layout::gestureText("DuoConnectText"), layout::kFont, 31.5f, kStatusBox,
                                        engine::TextHAlign::Left);
    statusLabel->setColor(layout::kGrey);
    statusLabel->setPosition(kStatusAt);
    rootSprite->addChild(statusLabel);

    auto add = [&](const char* picture, engine::SEL_MenuHandler handler, const Vec2& at) {
        Button* button = Button::buttonWithImage(picture, this, handler, false, at);
        rootSprite->addChild(button);
        return button;
    };
    playButton = add("GFX/COMMON/bt_play", engine::menuSelector(&DuoConnectScene::goConnectDuo), kPlayAt);
    backButton = add("GFX/COMMON/bt_retour", engine::menuSelector(&DuoConnectScene::goBackScene), kBackAt);
    helpButton =
        add("GFX/AIDE/bt_aide_bf", engine::menuSelector(&DuoConnectScene::goFirstPlayScene), kHelpAt);
    return true;
}

// ---- pairing ----

void DuoConnectScene::goConnectDuo(engine::Ref*) {
    connectDuo();
}

void DuoConnectScene::connectDuo() {
    if (leaving) return;
    playButton->setIsVisible(false);
    helpButton->setIsVisible(false);
    MultipeerConnectivityInterface* peer = link();
    peer->connectToDevice();
    if (peer->connecting) statusLabel->setString(gLocalizedString("DuoConnectSearching"));
    connectRequested = true;
    schedule(engine::scheduleSelector(&DuoConnectScene::checkConnection), kPollInterval);
}

void DuoConnectScene::checkConnection(float) {
    MultipeerConnectivityInterface* peer = link();
    duo::PairingInput in;
    in.connectRequested = connectRequested;
    in.connecting = peer->connecting;
    in.connected = peer->isConnected();
    in.newGame = newGame;
    in.userInfoReceived = peer->userInfoReceived;
    in.gameInfoReceived = peer->gameInfoReceived;
    duo::MatchState sent;
    for (size_t i = 0; i < sent.size(); ++i) sent[i] = peer->peerGameInfo[i];
    in.peerHasSameMatch = duo::sameMatchAsPeer(localMatch(), sent);
    in.failure = linkFailure(peer->linkState());
    const duo::PairingStep step = duo::pairingStep(in);

    if (step.clearRequest) connectRequested = false;
    if (step.status) statusLabel->setString(statusText(step.status, peer->partnerName()));
    if (step.sendUserInfo) {
        peer->sendUserInfo(store()->getStringForKey(slotKey("userName")),
                           store()->getIntegerForKey(slotKey("userAvatar")));
        store()->setBoolForKey(slotKey("startsInDuoConnect"), peer->isHost);
        store()->flush();
    }
    if (step.sendGameInfo) {
        const duo::MatchState mine = localMatch();
        peer->sendGameInfo(mine[0], mine[1], mine[2], mine[3], mine[4], mine[5], mine[6]);
    }
    if (step.stopPolling) stopPolling();
    if (step.showButtons) showButtons();
    if (step.clearUserInfo) peer->userInfoReceived = false;
    if (step.clearGameInfo) peer->gameInfoReceived = false;
    if (step.openDuoScene) {
        peer->roundLengthReceived = false;
        peer->roundLengthFinal = false;
        disableButtons();
        leaveTo(newDuoScene());
    } else if (step.openGameHandler) {
        Singleton* context = Singleton::getInstance();
        context->initPool(2);
        context->savePool(2);
        disableButtons();
        leaveTo(newGameHandlerScene());
    }
}

bool DuoConnectScene::isPolling() const {
    return isScheduled(engine::scheduleSelector(&DuoConnectScene::checkConnection));
}

void DuoConnectScene::stopPolling() {
    unschedule(engine::scheduleSelector(&DuoConnectScene::checkConnection));
}

void DuoConnectScene::showButtons() {
    for (Button* button : {playButton, backButton, helpButton}) button->setIsVisible(true);
}

// ---- leaving ----

void DuoConnectScene::goBackScene(engine::Ref*) {
    if (leaving) return;
    disableButtons();
    // A search under way ends with the screen: nobody is left to answer a partner found later.
    MultipeerConnectivityInterface* peer = link();
    if (peer->isConnected() || peer->connecting) peer->disconnectDevice();
    leaveTo(newGame ? newDuoSelectScene() : newDuoScene());
}

void DuoConnectScene::goFirstPlayScene(engine::Ref*) {
    if (leaving) return;
    disableButtons();
    Singleton::getInstance()->setPlayMode(kPlayModeFirstDuoTutorial);
    leaveTo(newFirstPlayScene());
}

void DuoConnectScene::keyBackClicked() {
    goBackScene();
}

void DuoConnectScene::disableButtons() {
    for (Button* button : {playButton, backButton, helpButton}) button->setIsEnabled(false);
}

void DuoConnectScene::leaveTo(engine::Scene* next) {
    leaving = true;
    stopPolling();
    engine::Director::getInstance()->replaceScene(next);
}
