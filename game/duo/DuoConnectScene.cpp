/*
 * Pairs two devices for a duo match, then opens the scene that plays it. The player picks a way to
 * link where the platform has both; either way makes a request on the shared link and starts
 * checkConnection() at a fixed interval. Each poll gathers the link's flags, the stored match and
 * the player's answer, lets duo::pairingStep() decide, and carries out the step it returns. What
 * lasts from poll to poll is connectRequested, newGame and confirmation. Once leaveTo() has set
 * leaving, the button handlers do nothing more.
 */
#include "duo/DuoConnectScene.h"

#include <string>

#include "bridge/MultipeerConnectivityInterface.h"
#include "core/Button.h"
#include "core/Layout.h"
#include "core/Profile.h"
#include "core/Singleton.h"
#include "duo/DuoRules.h"
#include "duo/Invitation.h"
#include "duo/OnlinePanel.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "links/ScreenLinks.h"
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
// The choice of the two ways and the duo server's way in: the status line higher,
// centred in 680 x 180 (Thonburi 28, grey), the buttons below it.
//   "GFX/COMMON/bt_duo_nearby" (300, 210), "GFX/COMMON/bt_duo_internet" (660, 210)
constexpr Vec2 kOnlineStatusAt{480, 450};
constexpr engine::Size kOnlineStatusBox{680, 180};
constexpr Vec2 kNearbyAt{300, 210}, kInternetAt{660, 210};
constexpr float kPollInterval = bridge::kRecordPollSeconds;
// The question about the partner found, a panel over the screen:
//   "GFX/COMMON/ct_bg_common.png" (480, 320), "GFX/COMMON/ct_overlay.png" (480, 286)
//   "DuoConnectTitle", Thonburi 42, white                                      (480, 592)
//   "DuoConnectAskPartner" with the partner's name, Thonburi 38.5, grey        (480, 320)
//   yes "GFX/COMMON/bt_oui" (720, 80), no "GFX/COMMON/bt_non"                  (240, 80)
constexpr Vec2 kQuestionAt{480, 320};
constexpr engine::Size kQuestionBox{700, 300};
constexpr Vec2 kYesAt{720, 80}, kNoAt{240, 80};

namespace keys = profile::keys;

engine::UserDefault* store() {
    return engine::UserDefault::getInstance();
}

MultipeerConnectivityInterface* link() {
    return MultipeerConnectivityInterface::sharedMultipeerConnectivity();
}

// The keys of the duo match in progress, in the order of duo::MatchState.
constexpr profile::IntKey kMatchKeys[] = {keys::duoRoundLength, keys::duoRound,      keys::duoGame,
                                          keys::duoMyScore,     keys::duoMyRoundWon, keys::duoP2Score,
                                          keys::duoP2RoundWon};

// The match in progress as this device keeps it.
duo::MatchState localMatch() {
    const profile::Profile player = profile::Profile::current();
    duo::MatchState m{};
    // Value i belongs to key i, here and in takeMatch(), and the link's game info is sent and read
    // in the same order. Moving one entry of the table would put scores under the wrong keys.
    for (size_t i = 0; i < m.size(); ++i) m[i] = player.get(kMatchKeys[i]);
    return m;
}

// The match in progress with the game in flight, when one is (see duo::HeldMatch).
duo::HeldMatch heldMatch() {
    duo::HeldMatch held;
    held.now = localMatch();
    // The in-flight text is parsed into held.before, and the parser's result is what says whether
    // there was such a game.
    held.inFlight = duo::matchFromText(profile::Profile::current().get(keys::duoGameInFlight), &held.before);
    return held;
}

// The last connected match this device ended, when it keeps one.
bool finishedMatch(duo::MatchState* state) {
    return duo::matchFromText(profile::Profile::current().get(keys::finishedDuoMatch), state);
}

// The match this device goes on from, with no game in flight any more, in one write.
void takeMatch(const duo::MatchState& m) {
    // The seven values and the cleared in-flight text belong together: a stop between separate
    // writes could leave the new match beside the old game in flight.
    engine::UserDefault::FlushGroup oneWrite(*store());
    const profile::Profile player = profile::Profile::current();
    for (size_t i = 0; i < m.size(); ++i) player.set(kMatchKeys[i], m[i]);
    player.set(keys::duoGameInFlight, std::string());
    store()->flush();
}

duo::LinkFailure linkFailure(bridge::LinkState state) {
    switch (state) {
        case bridge::LinkState::NoPartner:
            return duo::LinkFailure::NoPartner;
        case bridge::LinkState::Refused:
            return duo::LinkFailure::Refused;
        case bridge::LinkState::Lost:
            return duo::LinkFailure::Lost;
        case bridge::LinkState::UnknownCode:
            return duo::LinkFailure::UnknownCode;
        case bridge::LinkState::RoomFull:
            return duo::LinkFailure::RoomFull;
        case bridge::LinkState::Unreachable:
            return duo::LinkFailure::Unreachable;
        case bridge::LinkState::TooManyAttempts:
            return duo::LinkFailure::TooManyAttempts;
        case bridge::LinkState::Outdated:
            return duo::LinkFailure::Outdated;
        case bridge::LinkState::ServerOutdated:
            return duo::LinkFailure::ServerOutdated;
        case bridge::LinkState::Untrusted:
            return duo::LinkFailure::Untrusted;
        // Covers the states that are no failure, and also any state added later: without a case of
        // its own above, a new failure would reach pairingStep() as None.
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
    // If the layer cannot be created, the caller still gets a scene, but an empty one.
    if (auto* layer = engine::createAutoreleased<DuoConnectScene>()) scene->addChild(layer);
    return scene;
}

// ---- build ----

bool DuoConnectScene::init() {
    if (!engine::Layer::init()) return false;
    setKeypadEnabled(true);
    // Read once. Afterwards the member is what counts: checkConnection() may turn it to true when
    // an empty match is dropped, and goBackScene() chooses its scene by it.
    newGame = profile().get(keys::duoNewGame);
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
    statusLabel = engine::Label::create(layout::gestureText("DuoConnectText"), layout::kFont, 31.5f,
                                        kStatusBox, engine::TextHAlign::Left);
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

    // The two ways to link, where the platform has both, and the duo server's way in.
    MultipeerConnectivityInterface* peer = link();
    // Without the internet way, neither the panel, its status label nor the two choice buttons are
    // created, and with the internet alone the two buttons are still missing. Code that can run on
    // such platforms has to test these pointers first.
    if (peer->internetAvailable) {
        onlineStatus = engine::Label::create("", layout::kFont, 28, kOnlineStatusBox,
                                             engine::TextHAlign::Center, engine::TextVAlign::Center);
        onlineStatus->setColor(layout::kGrey);
        onlineStatus->setPosition(kOnlineStatusAt);
        rootSprite->addChild(onlineStatus);
        online = duo::OnlinePanel::create(
            onlineStatus, [this](const bridge::RoomRequest& request) { requestRoom(request); });
        rootSprite->addChild(online);
        if (peer->nearbyAvailable) {
            nearbyButton =
                add("GFX/COMMON/bt_duo_nearby", engine::menuSelector(&DuoConnectScene::goNearby), kNearbyAt);
            internetButton = add("GFX/COMMON/bt_duo_internet",
                                 engine::menuSelector(&DuoConnectScene::goInternet), kInternetAt);
        }
        const std::string invitation = duo::takePendingInvitation();
        if (!invitation.empty()) {
            // goInternet() comes first because it selects the transport and shows the panel's
            // menu; called later, it would put the menu in place of the join page. The code of the
            // invitation is then validated as if the player had pressed the button.
            goInternet();
            online->showJoin(invitation);
            online->pressJoinValidate();
        } else if (peer->nearbyAvailable) {
            showChoice();
        } else {
            goInternet();
        }
    }

    question = layout::createOverlay();
    // Added beside rootSprite, not inside it, and above it: showOverlay() and hideOverlay() are
    // given the two separately.
    addChild(question, 10);
    layout::addSprite(question, "GFX/COMMON/ct_bg_common.png", layout::kReferenceCenter);
    layout::addSprite(question, "GFX/COMMON/ct_overlay.png", {480, 286})->setOpacity(255);
    layout::addLabel(question, gLocalizedString("DuoConnectTitle"), 42, engine::Color3B::white(), kTitleAt);
    questionLabel = engine::Label::create("", layout::kFont, 38.5f, kQuestionBox, engine::TextHAlign::Center,
                                          engine::TextVAlign::Center);
    questionLabel->setColor(layout::kGrey);
    questionLabel->setPosition(kQuestionAt);
    question->addChild(questionLabel);
    yesButton = Button::buttonWithImage("GFX/COMMON/bt_oui", this,
                                        engine::menuSelector(&DuoConnectScene::answerYes), false, kYesAt);
    noButton = Button::buttonWithImage("GFX/COMMON/bt_non", this,
                                       engine::menuSelector(&DuoConnectScene::answerNo), false, kNoAt);
    question->addChild(yesButton);
    question->addChild(noButton);
    return true;
}

// ---- the question about the partner found ----

void DuoConnectScene::showQuestion(const std::string& partner) {
    // The yes and no handlers act only in this state, and the back key then counts as no.
    confirmation = duo::Confirmation::Asking;
    // Where the link has them, the two devices' marks: each player reads on his partner's screen
    // the mark his own shows, and a stranger who took the partner's name is told apart.
    const MultipeerConnectivityInterface* peer = link();
    if (!peer->partnerMark.empty())
        engine::log("duo: asked about %s, device %s, this one %s", partner.c_str(), peer->partnerMark.c_str(),
                    peer->ownMark.c_str());
    // The marked text takes its arguments in this order: partner's name, partner's mark, this
    // device's mark. With no mark from the link, the plain question is asked.
    questionLabel->setString(peer->partnerMark.empty()
                                 ? feedback::formatText(gLocalizedString("DuoConnectAskPartner"), {partner})
                                 : feedback::formatText(gLocalizedString("DuoConnectAskPartnerMarked"),
                                                        {partner, peer->partnerMark, peer->ownMark}));
    layout::showOverlay(question, rootSprite);
}

void DuoConnectScene::hideQuestion() {
    // Hides the panel only while the state is still Asking, so callers must call this before they
    // change confirmation. Done the other way round, the question would stay on the screen.
    if (confirmation == duo::Confirmation::Asking) layout::hideOverlay(question, rootSprite);
}

void DuoConnectScene::answerYes(engine::Ref*) {
    if (leaving || confirmation != duo::Confirmation::Asking) return;
    hideQuestion();
    // Accepting does not open the match. Polling goes on, and pairingStep() weighs this state with
    // the partner's own answer.
    confirmation = duo::Confirmation::Accepted;
    MultipeerConnectivityInterface* peer = link();
    peer->sendAnswer(true);
    setStatus(feedback::formatText(gLocalizedString("DuoConnectAwaitAnswer"), {peer->partnerName()}));
}

void DuoConnectScene::answerNo(engine::Ref*) {
    if (leaving || confirmation != duo::Confirmation::Asking) return;
    hideQuestion();
    confirmation = duo::Confirmation::None;
    MultipeerConnectivityInterface* peer = link();
    engine::log("duo: the player declined the partner found");
    // The refusal is sent before the link is closed, as it could not be sent afterwards.
    peer->sendAnswer(false);
    peer->disconnectDevice();
    stopPolling();
    // Back to looking for a partner, through the way this one came.
    if (online && online->isShown()) {
        connectRequested = false;
        backButton->setIsVisible(true);
        online->showMenu();  // its own text again: the search it showed is over
        return;
    }
    // For a partner found nearby the search starts again at once. connectDuo() schedules the poll
    // itself, which is why it was stopped above.
    connectDuo();
}

// ---- the two ways ----

void DuoConnectScene::showChoice() {
    // Needs both choice buttons and the online panel: init() calls this only where both ways
    // exist, and goBackScene() tests nearbyButton first.
    statusLabel->setVisible(false);
    onlineStatus->setVisible(true);
    onlineStatus->setString(gLocalizedString("DuoConnectChooseText"));
    for (Button* button : {playButton, helpButton}) button->setIsVisible(false);
    for (Button* button : {nearbyButton, internetButton}) button->setIsVisible(true);
    online->hideAll();
}

void DuoConnectScene::goNearby(engine::Ref*) {
    if (leaving) return;
    link()->useTransport(bridge::Transport::Nearby);
    showNearby();
}

void DuoConnectScene::showNearby() {
    // The panel and its label are used without a test, as this is reached through the nearby
    // button, which is created only after them.
    onlineStatus->setVisible(false);
    statusLabel->setVisible(true);
    statusLabel->setString(layout::gestureText("DuoConnectText"));
    for (Button* button : {nearbyButton, internetButton})
        if (button) button->setIsVisible(false);
    for (Button* button : {playButton, helpButton}) button->setIsVisible(true);
    online->hideAll();
}

// Called by the button and also by init(), where the internet may be the one way available and the
// two choice buttons do not exist.
void DuoConnectScene::goInternet(engine::Ref*) {
    if (leaving) return;
    link()->useTransport(bridge::Transport::Internet);
    statusLabel->setVisible(false);
    onlineStatus->setVisible(true);
    for (Button* button : {nearbyButton, internetButton})
        if (button) button->setIsVisible(false);
    for (Button* button : {playButton, helpButton}) button->setIsVisible(false);
    online->showMenu();
}

void DuoConnectScene::requestRoom(const bridge::RoomRequest& request) {
    if (leaving) return;
    confirmation = duo::Confirmation::None;
    // Cleared before the new request, so that an answer left by an earlier partner is not taken
    // for the next one's.
    link()->peerAnswered = link()->peerAccepted = false;
    link()->connectToRoom(request);
    connectRequested = true;
    // A request may come while the poll of an earlier one still runs; it is then left running as
    // it is.
    if (!isPolling()) schedule(engine::scheduleSelector(&DuoConnectScene::checkConnection), kPollInterval);
}

// The visible label decides: the online one in the choice and in the internet way, the other one
// nearby. So the label has to be switched before the text is set.
void DuoConnectScene::setStatus(const std::string& text) {
    (onlineStatus && onlineStatus->isVisible() ? onlineStatus : statusLabel)->setString(text);
}

// ---- pairing ----

void DuoConnectScene::goConnectDuo(engine::Ref*) {
    connectDuo();
}

void DuoConnectScene::connectDuo() {
    if (leaving) return;
    // The back button stays, so that the player can stop the search.
    playButton->setIsVisible(false);
    helpButton->setIsVisible(false);
    MultipeerConnectivityInterface* peer = link();
    // The transport is selected only where there is another to choose; elsewhere the link keeps
    // the one it has.
    if (online) peer->useTransport(bridge::Transport::Nearby);
    confirmation = duo::Confirmation::None;
    peer->peerAnswered = peer->peerAccepted = false;
    peer->connectToDevice();
    // Read after the call: the searching text appears only if a search really began. Otherwise the
    // old text stays until a poll brings a status.
    if (peer->connecting) statusLabel->setString(gLocalizedString("DuoConnectSearching"));
    connectRequested = true;
    schedule(engine::scheduleSelector(&DuoConnectScene::checkConnection), kPollInterval);
}

// One poll in three parts: fill the input, ask for the step, carry it out. The step's flags are
// handled in a fixed order that matters: the question is hidden before the confirmation changes, a
// finished match is sent before the partner is left, and the scene is replaced last. Several flags
// may be set in one step.
void DuoConnectScene::checkConnection(float) {
    MultipeerConnectivityInterface* peer = link();
    if (online && online->isShown()) online->follow(*peer);
    // Taken before anything is disconnected, because the texts for a partner who declined or
    // caught up name him after the link has been dropped.
    const std::string partner = peer->partnerName();
    duo::PairingInput in;
    in.connectRequested = connectRequested;
    in.connecting = peer->connecting;
    in.connected = peer->isConnected();
    in.newGame = newGame;
    in.userInfoReceived = peer->userInfoReceived;
    in.gameInfoReceived = peer->gameInfoReceived;
    duo::MatchState sent;
    // Copied whether or not the partner's match has arrived; gameInfoReceived tells pairingStep()
    // if these values count.
    for (size_t i = 0; i < sent.size(); ++i) sent[i] = peer->peerGameInfo[i];
    // Read once for the poll, so that the comparison, the match sent and the match taken over rest
    // on the same values.
    const duo::HeldMatch held = heldMatch();
    const duo::Resolution resolution = duo::resolve(held, sent);
    in.agreement = resolution.agreement;
    in.localMatchEmpty = duo::hasNoGame(duo::offered(held));
    in.peerMatchEmpty = duo::hasNoGame(sent);
    duo::MatchState finished{};
    // A match ended here matters only while a new one is set up: the partner may still lack its
    // last game. In other cases finishedAgreement keeps its default.
    const bool hasFinished = newGame && finishedMatch(&finished);
    if (hasFinished) in.finishedAgreement = duo::agreement(finished, sent);
    in.failure = linkFailure(peer->linkState());
    in.confirmation = confirmation;
    in.peerAnswered = peer->peerAnswered;
    in.peerAccepted = peer->peerAccepted;
    const duo::PairingStep step = duo::pairingStep(in);

    if (step.clearRequest) connectRequested = false;
    if (step.hideQuestion) hideQuestion();
    if (step.sendFinishedMatch) {
        // Sent before the partner is left: the link delivers it first.
        engine::log("duo: the partner is a game behind the match ended here, its last game sent");
        peer->sendGameInfo(finished[0], finished[1], finished[2], finished[3], finished[4], finished[5],
                           finished[6]);
    }
    if (step.leavePartner) {
        if (step.status && std::string(step.status) == "DuoConnectDeclined")
            engine::log("duo: the partner declined");
        confirmation = duo::Confirmation::None;
        // A search still under way is stopped too, not just a link already made. The answers are
        // then cleared so that the next partner starts with none.
        if (peer->isConnected() || peer->connecting) peer->disconnectDevice();
        peer->peerAnswered = peer->peerAccepted = false;
    }
    if (step.started) confirmation = duo::Confirmation::Started;
    if (step.askPartner) showQuestion(partner);
    // These two texts have a place for the partner's name. The others go through statusText(),
    // which adds a name for one key only.
    if (step.status && (std::string(step.status) == "DuoConnectDeclined" ||
                        std::string(step.status) == "DuoConnectPartnerCaughtUp"))
        setStatus(feedback::formatText(gLocalizedString(step.status), {partner}));
    else if (step.status)
        setStatus(statusText(step.status, partner));
    if (step.status && std::string(step.status) == "DuoConnectBadContinu")
        engine::log("duo: the partner holds another match, the continue is refused");
    if (step.status && std::string(step.status) == "DuoConnectBadNew")
        engine::log("duo: the partner goes on with a match, this game sets up a new one");
    if (step.dropEmptyMatch) {
        // Only set up here: the two players set up a new match together.
        Singleton::getInstance()->resetDuoGameData(profile().slot());
        store()->flush();
        // From the next poll on this device counts as setting up a new match, and the back button
        // leads to the duo selection instead of the duo scene.
        newGame = true;
    }
    if (step.sendUserInfo) {
        peer->sendUserInfo(profile().get(keys::userName), profile().get(keys::userAvatar));
        // Stored when the user info is sent: the host's device keeps true, the other one false.
        profile().set(keys::startsInDuoConnect, peer->isHost);
        store()->flush();
    }
    if (step.sendGameInfo) {
        // Sends the match as duo::offered() gives it, the same form tested for emptiness above,
        // and not the bare stored values, which do not tell of a game in flight.
        const duo::MatchState mine = duo::offered(held);
        peer->sendGameInfo(mine[0], mine[1], mine[2], mine[3], mine[4], mine[5], mine[6]);
    }
    if (step.stopPolling) stopPolling();
    if (step.showButtons) showButtons();
    // Each arrival is used once: with the flag left up, the next poll would take the same data for
    // a new message.
    if (step.clearUserInfo) peer->userInfoReceived = false;
    if (step.clearGameInfo) peer->gameInfoReceived = false;
    if (step.openDuoScene || step.openGameHandler) peer->peerSendsCounts = false;  // counts from now on
    if (step.openDuoScene) {
        // Dropped before the duo scene opens, so that a round length received earlier is not taken
        // for one sent for the new match.
        peer->roundLengthReceived = false;
        peer->roundLengthFinal = false;
        disableButtons();
        leaveTo(newDuoScene());
    } else if (step.openGameHandler) {
        if (step.takePeerMatch) {
            engine::log("duo: a game behind the partner, its match taken");
            // The partner writes its own score first, so its match is turned round before it is
            // stored: 120 for it and 95 for the other there become 95 for this player and 120 for
            // the partner here.
            takeMatch(duo::mirrored(sent));
        } else if (held.inFlight) {
            // The game in flight: kept when the partner counted it alike, else played again.
            engine::log(resolution.match == held.now && held.unchecked()
                            ? "duo: the game in flight counted alike by the partner, kept"
                            : "duo: the game in flight not counted by the partner, played again");
            // Stores the agreed match and clears the game in flight in both cases. With no game in
            // flight and no match to take, the stored match is left untouched.
            takeMatch(resolution.match);
        }
        if (peer->userInfoReceived) {
            // The partner sets up a new match: its standings ended this one, whose last game it
            // sent, and it leaves. The standings here end it too, with the partner gone.
            engine::log("duo: the match ended on the partner's device, its end shown here alone");
            if (peer->isConnected() || peer->connecting) peer->disconnectDevice();
        }
        Singleton* context = Singleton::getInstance();
        // The pool is set up and saved before the game handler scene is created.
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
    // Shown for both ways. Play and help come back only for the nearby one, as the return below
    // skips them while the online panel is shown.
    backButton->setIsVisible(true);
    // Through the duo server: its three ways again, the status saying what happened.
    if (online && online->isShown()) return online->showMenu(true);
    for (Button* button : {playButton, helpButton}) button->setIsVisible(true);
}

// ---- leaving ----

void DuoConnectScene::goBackScene(engine::Ref*) {
    // Goes back one level at a time: inside the online panel, then from a chosen way to the
    // choice, then out of the screen.
    if (leaving) return;
    // A step back inside the duo server's way in (a search stopped), then to the choice of the two ways.
    if (online && online->back()) {
        // The panel has taken the step itself, so the request is dropped and the poll stopped, but
        // the screen stays.
        connectRequested = false;
        stopPolling();
        return;
    }
    // A hidden nearby button means that a way has been chosen, so back returns to the choice. With
    // a partner already connected this is skipped, and the code below disconnects and leaves.
    if (nearbyButton && !nearbyButton->isVisible() && !link()->isConnected()) {
        MultipeerConnectivityInterface* peer = link();
        if (peer->connecting) peer->disconnectDevice();
        connectRequested = false;
        stopPolling();
        showChoice();
        return;
    }
    disableButtons();
    // A search under way ends with the screen: nobody is left to answer a partner found later.
    MultipeerConnectivityInterface* peer = link();
    if (peer->isConnected() || peer->connecting) peer->disconnectDevice();
    leaveTo(newGame ? newDuoSelectScene() : newDuoScene());
}

void DuoConnectScene::goFirstPlayScene(engine::Ref*) {
    if (leaving) return;
    // Nothing is disconnected here: connectDuo() hides the help button when a search starts, and
    // the internet way hides it too.
    disableButtons();
    Singleton::getInstance()->setPlayMode(kPlayModeFirstDuoTutorial);
    leaveTo(newFirstPlayScene());
}

void DuoConnectScene::keyBackClicked() {
    if (confirmation == duo::Confirmation::Asking) return answerNo();
    goBackScene();
}

void DuoConnectScene::disableButtons() {
    // Buttons the platform has no use for were not created. The online panel has controls of its
    // own, so it is hidden as well.
    for (Button* button : {playButton, backButton, helpButton, nearbyButton, internetButton})
        if (button) button->setIsEnabled(false);
    if (online) online->hideAll();
}

void DuoConnectScene::leaveTo(engine::Scene* next) {
    // Set first, so that a tap arriving before the scene is replaced finds its handler closed.
    // Stopping the poll keeps a later tick from opening a second scene.
    leaving = true;
    stopPolling();
    engine::Director::getInstance()->replaceScene(next);
}
