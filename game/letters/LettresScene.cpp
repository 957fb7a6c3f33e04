#include "letters/LettresScene.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "bridge/MultipeerConnectivityInterface.h"
#include "bridge/askbluai_Interface.h"
#include "core/Button.h"
#include "core/KeyShortcuts.h"
#include "core/Layout.h"
#include "core/Singleton.h"
#include "daily/DailyRun.h"
#include "duo/PartnerWatch.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"
#include "engine/UserDefault.h"
#include "letters/LetterDraw.h"
#include "letters/LetterElement.h"
#include "letters/LetterTyping.h"
#include "letters/LettersDuo.h"
#include "letters/LettersOpponent.h"
#include "letters/LettersOutcome.h"
#include "letters/WordSearch.h"
#include "links/ScreenLinks.h"
#include "match/FeedbackRules.h"
#include "round/DuoAnnouncement.h"
#include "round/QuitQuestion.h"
#include "round/RoundTimer.h"

namespace {

// ---- layout table ----

constexpr const char* kBackground = "GFX/LETTRES/ct_bg_lettres.png";
constexpr const char* kChoicePanel = "GFX/LETTRES/ct_bg_choix_lettres.png";
constexpr const char* kEntryPanel = "GFX/LETTRES/ct_bg_mode_lettres.png";
constexpr const char* kBlankSlot = "GFX/LETTRES/ct_letter_blank.png";
constexpr const char* kChoiceTitle = "GFX/LETTRES/ct_title_choix.png";
constexpr const char* kHalo = "GFX/LETTRES/ct_letter_halo.png";
constexpr const char* kAvatarPanel = "GFX/LETTRES/ct_panneau_avatar.png";

const engine::Vec2 kChoicePanelPos{480, 406};
const engine::Vec2 kEntryPanelPos{480, 314};
const engine::Vec2 kAbandonPos{854, 604};
const engine::Vec2 kTitlePos{480, 600};
const engine::Vec2 kChoiceLabelPos{480, 580};
const engine::Vec2 kConsonnePos{140, 240};
const engine::Vec2 kVoyellePos{820, 240};
const engine::Vec2 kRandomPos{840, 60};
const engine::Vec2 kMenuPos{52, 586};
const engine::Vec2 kAvatarPanelPos{
    480, 148};  // under the turn text, the face and the name, between the two choices
const engine::Vec2 kTurnLabelPos{480, 240};
constexpr float kTurnLabelWidth = 320;  // inside the avatar's panel, with a margin
const engine::Vec2 kAvatarPos{480, 126};
const engine::Vec2 kNamePos{480, 48};
const engine::Vec2 kCancelPos{480, 60};
const engine::Vec2 kCancelAllPos{110, 60};
const engine::Vec2 kValidatePos{840, 60};

// Duo: the thinking note, the connected wait.
const engine::Vec2 kDuoTitlePos{480, 592};
const engine::Vec2 kDuoTextPos{480, 300};
// The note's bottom corners over the validate button.
const engine::Vec2 kThinkingSupportPos{480, 186};
const engine::Vec2 kThinkingTextPos{366, 210};
const engine::Vec2 kThinkingNotebookPos{720, 210};
const engine::Vec2 kOverlayPos{480, 286};
constexpr const char* kNotebook = "GFX/COMMON/ct_carnet_wait.png";
constexpr const char* kOverlay = "GFX/COMMON/ct_overlay.png";
constexpr const char* kThinkingSupport = "GFX/LETTRES/ct_support_carnet.png";
constexpr float kDuoConnectDelay = 0;                   // the exchange a frame after the wait screen is drawn
constexpr float kDuoPoll = bridge::kRecordPollSeconds;  // what the partner sent, read every frame

constexpr uint8_t kFadedOpacity = 120;
constexpr uint8_t kClosedOpacity = 80;

constexpr int kTimerLayerZ = 10;
constexpr int kQuitLayerZ = 5;
constexpr int kTileZ = 2;
constexpr int kDraggedTileZ = 3;

constexpr const char* kSoundBack = "Sounds/item_back.m4v";
constexpr const char* kSoundDrag = "Sounds/item_touch_long_2.m4v";
constexpr const char* kSoundAppear = "Sounds/apparition.m4v";
constexpr const char* kSoundDrop = "Sounds/item_drop.m4v";
constexpr const char* kSoundComputerPick = "Sounds/touch_action.m4v";
constexpr const char* kMusicLastSeconds = "Sounds/mus_fin.m4v";

// Delays of the round.
constexpr float kPickDelay = 0.5f;       // from a pick to its check, and for the computer's moves
constexpr float kShowDelay = 0.1f;       // a chosen letter appears
constexpr float kFallFirst = 0.5f;       // training: first letter falls in ...
constexpr float kFallStep = 0.3f;        // ... then one every 0.3 s
constexpr float kTrainingReady = 3.5f;   // training: timer and entry start
constexpr float kRandomFirst = 0.1f;     // random rest: first letter ...
constexpr float kRandomStep = 0.45f;     // ... then one every 0.45 s
constexpr float kCPUAnswerDelay = 0.1f;  // from the computer's answer to the outcome

int randomBelow(int n) {
    const int r = engine::Random::rand();
    return ((r % n) + n) % n;
}

engine::Sprite* addSprite(engine::Node* parent, const std::string& picture, engine::Vec2 position,
                          int z = 0) {
    engine::Sprite* sprite = engine::Sprite::create(picture);
    sprite->setPosition(position);
    parent->addChild(sprite, z);
    return sprite;
}

// A label as big as its text; a text of several lines is centred.
engine::Label* addLabel(engine::Node* parent, const std::string& text, float size, engine::Vec2 position,
                        engine::Color3B colour = engine::Color3B::white(), int z = 0) {
    engine::Label* label =
        engine::Label::create(text, layout::kFont, size, engine::Size(0, 0), engine::TextHAlign::Center);
    label->setColor(colour);
    label->setPosition(position);
    parent->addChild(label, z);
    return label;
}

std::string formatted(const char* pattern, int value) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

askbluai_Interface* difficultyService() {
    return askbluai_Interface::getInstance();
}

MultipeerConnectivityInterface* peerLink() {
    return MultipeerConnectivityInterface::sharedMultipeerConnectivity();
}

}  // namespace

// ---- scene ----

engine::Scene* LettresScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::createAutoreleased<LettresScene>());
    return scene;
}

LettresScene::~LettresScene() = default;

engine::Vec2 LettresScene::homePosition(int i) {
    return engine::Vec2(2.0f * slotX[static_cast<std::size_t>(i)], kDrawnRowY);
}

engine::Vec2 LettresScene::slotPosition(int k) {
    return engine::Vec2(2.0f * slotX[static_cast<std::size_t>(k)], kAnswerRowY);
}

int LettresScene::poolMode() const {
    return LetterDraw::poolModeForPlayMode(Singleton::getInstance()->getPlayMode());
}

bool LettresScene::getQuitShown() const {
    return quit->isShown();
}

float LettresScene::getElapsed() const {
    return timer->clock().elapsed();
}

int LettresScene::getTimerPhase() const {
    return timer->clock().phase();
}

engine::Sprite* LettresScene::getGauge() const {
    return timer->gauge();
}

engine::Label* LettresScene::getSecondsLabel() const {
    return timer->secondsLabel();
}

engine::Node* LettresScene::getQuitLayer() const {
    return quit;
}

engine::Node* LettresScene::getDuoLayer() const {
    return duoLayer;
}

bool LettresScene::init() {
    if (!engine::Layer::init()) return false;
    setName("LettresScene");
    setKeypadEnabled(true);
    setKeyboardEnabled(true);
    // The scene sees every touch before the tiles do, and lets them through.
    setTouchPriority(0);
    setTouchSwallows(false);
    setTouchEnabled(true);

    Singleton* context = Singleton::getInstance();
    const bool daily = context->getGameMode() == kGameModeDaily && daily::currentRun().active;
    round = LettersRound(daily ? RoundMode::Daily
                               : RoundMode::of(context->getPlayMode() == kPlayModeTrainingLetters,
                                               context->getGameMode() == kGameModeDuo,
                                               peerLink()->isConnected()));

    // The stage tag of the round for the adaptive-difficulty service.
    if (round.isTraining()) {
        stageTag = "Letters_Train";
        const int time = context->getGameTime();
        helpedArg = time == -1   ? askbluai_Helped_NoTimeLimit
                    : time == 60 ? askbluai_Helped_LongTime
                                 : askbluai_Helped_ShortTime;
    } else if (round.isSolo()) {
        stageTag = formatted("Letters_%02d", profile().get(profile::keys::adversary));
    }
    context->setStageTag(stageTag);

    timerLayer = layout::createRootSprite();
    addChild(timerLayer, kTimerLayerZ);

    playLayer = layout::createRootSprite();
    if (round.isDuo()) {
        quit = QuitQuestion::duo(playLayer, [this] { goToMainMenu(); });
    } else {
        quit = QuitQuestion::training(
            playLayer, {"GFX/COMMON/ct_bg_common.png", "LettresSceneQuitTitle", "LettresSceneQuitText",
                        "GFX/COMMON/bt_chiffres", [this] { goToMainMenu(); },
                        [this] {
                            disableButtons();
                            Singleton::getInstance()->setPlayMode(kPlayModeTrainingLetters);
                            engine::Audio::getInstance()->stopBackgroundMusic();
                            replaceBy(LettresScene::scene());
                        },
                        [this] {
                            disableButtons();
                            engine::Audio::getInstance()->stopBackgroundMusic();
                            Singleton* g = Singleton::getInstance();
                            g->setPlayMode(kPlayModeTrainingNumbers);
                            g->setGameMode(kGameModeTraining);
                            replaceBy(newTimeSelectScene());
                        }});
    }
    addChild(quit, kQuitLayerZ);

    buildPlayLayer();
    if (round.isLocalDuo()) createDuoScreen();

    engine::Random::srand(static_cast<unsigned>(engine::Random::time()));
    if (round.isTraining())
        selectRandLettres();
    else if (round.isDaily())
        showDailyLetters();
    else
        initChooseLettres();

    context->setLastScene(kSceneLettres);
    engine::Audio* audio = engine::Audio::getInstance();
    for (const char* sound : {kSoundBack, kSoundDrag, kSoundAppear}) audio->preloadEffect(sound);
    if (round.isDuo()) duo::PartnerWatch::watch(this);
    return true;
}

void LettresScene::buildPlayLayer() {
    addChild(playLayer, 0);
    addSprite(playLayer, kBackground, layout::kReferenceCenter);
    choicePanel = addSprite(playLayer, kChoicePanel, kChoicePanelPos);
    createInterface();

    if (round.isTraining()) {
        abandonBT =
            Button::buttonWithImage("GFX/COMMON/bt_abandon", this,
                                    engine::menuSelector(&LettresScene::showQuitScreen), false, kAbandonPos);
        playLayer->addChild(abandonBT);
    } else if (round.isDuo()) {
        abandonBT = Button::buttonWithImage("GFX/COMMON/bt_abandon", this,
                                            engine::menuSelector(&LettresScene::showQuitDuoScreen), false,
                                            kAbandonPos);
        abandonBT->setIsVisible(false);
        playLayer->addChild(abandonBT);
    }
}

// ---- the training draw ----

void LettresScene::selectRandLettres() {
    engine::Random::srand(static_cast<unsigned>(engine::Random::time()));
    for (int k = 0; k < kLetterCount; ++k) {
        const int r = engine::Random::rand();
        round.show(k, drawLetter(LetterDraw::randomKind(round.consonants(), round.vowels(), r)));
    }
    createLettreElements();
}

// The day's letters fall in as a training draw's do; the profile's bag is left alone.
void LettresScene::showDailyLetters() {
    const std::string& letters = daily::currentRun().draw.letters;
    for (int k = 0; k < kLetterCount && k < static_cast<int>(letters.size()); ++k) {
        round.show(k, letters[static_cast<std::size_t>(k)]);
        round.count(LetterDraw::isVowel(letters[static_cast<std::size_t>(k)]) ? LetterDraw::kVowel
                                                                              : LetterDraw::kConsonant);
    }
    createLettreElements();
}

char LettresScene::drawLetter(int kind) {
    Singleton* context = Singleton::getInstance();
    const char letter = kind == LetterDraw::kVowel ? context->getVoyFromPool(poolMode())
                                                   : context->getConsFromPool(poolMode());
    round.count(kind);
    return letter;
}

void LettresScene::createTile(int i, char letter, float delay) {
    const engine::Vec2 home = homePosition(i);
    engine::Sprite* mark =
        addSprite(playLayer, std::string("GFX/LETTRES/ct_letter_") + letter + "_used.png", home, 1);
    mark->setOpacity(kFadedOpacity);
    mark->setVisible(false);
    mark->runAction(engine::Sequence::create({engine::DelayTime::create(delay), engine::Show::create()}));

    LetterElement* tile = LetterElement::LetterElementWithChar(letter);
    tile->setPosition(home);
    tile->setIndexPos(i);
    tile->setVisible(false);
    playLayer->addChild(tile, kTileZ);
    tile->runAction(engine::Sequence::create({
        engine::DelayTime::create(delay),
        engine::Show::create(),
        engine::CallFunc::create([] { engine::Audio::getInstance()->playEffect(kSoundAppear); }),
    }));
    tiles[static_cast<std::size_t>(i)] = tile;
}

void LettresScene::createBlankSlots() {
    for (int i = 0; i < kLetterCount; ++i) {
        engine::Sprite* blank = addSprite(playLayer, kBlankSlot, slotPosition(i), 1);
        blank->setOpacity(kFadedOpacity);
        blank->setVisible(false);
        blankSlots[static_cast<std::size_t>(i)] = blank;
    }
}

void LettresScene::createLettreElements() {
    for (int i = 0; i < kLetterCount; ++i)
        createTile(i, round.letters()[static_cast<std::size_t>(i)], kFallFirst + kFallStep * i);
    createBlankSlots();
    if (!round.isDaily()) difficultyService()->stageStarted(stageTag);
    scheduleOnce(
        [this](float) {
            startTimer();
            showInterface();
        },
        kTrainingReady, "trainingReady");
}

// ---- the choice screen ----

void LettresScene::initChooseLettres() {
    const profile::Profile player = profile();
    createBlankSlots();

    titleChoice = addSprite(playLayer, kChoiceTitle, kTitlePos);
    choiceLabel = addLabel(playLayer, gLocalizedString("LettresSceneChoixLettres"), 52.5f, kChoiceLabelPos);
    consonneBT =
        Button::buttonWithImage("GFX/LETTRES/bt_letter_consonne", this,
                                engine::menuSelector(&LettresScene::selectConsonne), true, kConsonnePos);
    playLayer->addChild(consonneBT, 1);
    voyelleBT =
        Button::buttonWithImage("GFX/LETTRES/bt_letter_voyelle", this,
                                engine::menuSelector(&LettresScene::selectVoyelle), true, kVoyellePos);
    playLayer->addChild(voyelleBT, 1);
    randomBT =
        Button::buttonWithImage("GFX/LETTRES/bt_random", this,
                                engine::menuSelector(&LettresScene::selectRandomRest), false, kRandomPos);
    playLayer->addChild(randomBT);
    if (round.isConnected()) layout::park(randomBT);
    halo = addSprite(playLayer, kHalo, layout::kParkedPosition);
    menuBT = Button::buttonWithImage("GFX/COMMON/bt_menu", this,
                                     engine::menuSelector(&LettresScene::goToMainMenu), false, kMenuPos);
    playLayer->addChild(menuBT);
    avatarPanel = addSprite(playLayer, kAvatarPanel, kAvatarPanelPos);

    p1TurnLabel = addLabel(playLayer, gLocalizedString("LettresP1Turn"), 42, kTurnLabelPos);
    p1TurnLabel->setVisible(false);
    // "Au tour de NAME !": the guest's name in a duo, the adversary's in solo.
    const std::string p2Shown =
        round.isDuo()
            ? player.get(profile::keys::guestName)
            : gLocalizedString(formatted("AdversaireName%02d", player.get(profile::keys::adversary)));
    p2TurnLabel = addLabel(playLayer, feedback::formatText(gLocalizedString("LettresP2Turn"), {p2Shown}), 42,
                           kTurnLabelPos);
    // Inside the avatar's panel, between the two letter buttons, however long the name.
    if (const float w = p2TurnLabel->getContentSize().width; w > kTurnLabelWidth)
        p2TurnLabel->setScale(kTurnLabelWidth / w);
    p2TurnLabel->setVisible(false);

    p1Avatar = addSprite(playLayer, avatarPicture(player.get(profile::keys::userAvatar)), kAvatarPos);
    p1Avatar->setVisible(false);
    p1Name = addLabel(playLayer, player.get(profile::keys::userName), 31.5f, kNamePos);
    p1Name->setVisible(false);
    if (round.isDuo()) {
        p2Avatar = addSprite(playLayer, avatarPicture(player.get(profile::keys::guestAvatar)), kAvatarPos);
        p2Name = addLabel(playLayer, player.get(profile::keys::guestName), 31.5f, kNamePos);
    } else {
        const int adversary = player.get(profile::keys::adversary);
        p2Avatar = addSprite(playLayer, formatted("GFX/SOLO/ct_avatar%02d.png", adversary), kAvatarPos);
        p2Name = addLabel(playLayer, gLocalizedString(formatted("AdversaireName%02d", adversary)), 31.5f,
                          kNamePos);
    }
    p2Avatar->setVisible(false);
    p2Name->setVisible(false);

    const int gamesPlayed = player.get(round.isDuo() ? profile::keys::duoGame : profile::keys::soloGame);
    bool secondFirst = LetterDraw::secondPlayerChoosesFirst(gamesPlayed);
    if (round.isConnected() && !player.get(profile::keys::startsInDuoConnect)) secondFirst = !secondFirst;
    round.setSecondChooses(secondFirst);
    if (!secondFirst) {
        showPlayer1Turn(true);
        return;
    }
    waitForSecondPlayer();
}

// The second player chooses: the computer after a moment, the partner on his
// device; the guest of a local duo with the same buttons.
void LettresScene::waitForSecondPlayer() {
    showPlayer2Turn(true);
    if (round.isConnected()) {
        consonneBT->setIsEnabled(false);
        voyelleBT->setIsEnabled(false);
        schedule(engine::scheduleSelector(&LettresScene::waitDuoConnectLetter), kDuoPoll);
    } else if (round.isSolo()) {
        setChoiceButtonsEnabled(false, true);
        scheduleOnce(engine::scheduleSelector(&LettresScene::p2ChooseLettre), kPickDelay);
    }
}

void LettresScene::showPlayer1Turn(bool shown) {
    for (engine::Node* n : {static_cast<engine::Node*>(p1TurnLabel), static_cast<engine::Node*>(p1Avatar),
                            static_cast<engine::Node*>(p1Name)})
        if (n) n->setVisible(shown);
}

void LettresScene::showPlayer2Turn(bool shown) {
    for (engine::Node* n : {static_cast<engine::Node*>(p2TurnLabel), static_cast<engine::Node*>(p2Avatar),
                            static_cast<engine::Node*>(p2Name)})
        if (n) n->setVisible(shown);
}

void LettresScene::setChoiceButtonsEnabled(bool enabled, bool withRandom) {
    if (consonneBT) consonneBT->setIsEnabled(enabled);
    if (voyelleBT) voyelleBT->setIsEnabled(enabled);
    if (withRandom && randomBT) randomBT->setIsEnabled(enabled);
}

void LettresScene::selectConsonne(engine::Ref* /*sender*/) {
    pickKind(LetterDraw::kConsonant);
}

void LettresScene::selectVoyelle(engine::Ref* /*sender*/) {
    pickKind(LetterDraw::kVowel);
}

void LettresScene::pickKind(int kind) {
    if (round.full()) return;
    const char letter = drawLetter(kind);
    showLettres(letter);
    afterPlayer1Pick(kind, letter);
}

void LettresScene::afterPlayer1Pick(int kind, char letter) {
    if (round.isConnected()) {
        consonneBT->setIsEnabled(false);
        voyelleBT->setIsEnabled(false);
        peerLink()->sendLetter(std::string(1, letter), kind);
        scheduleOnce(engine::scheduleSelector(&LettresScene::checkLettres), kPickDelay);
        return;
    }
    // The computer's own pick goes on in p2ChooseLettre.
    if (round.isSolo() && round.secondChooses()) return;
    setChoiceButtonsEnabled(false, true);
    scheduleOnce(engine::scheduleSelector(&LettresScene::checkLettres), kPickDelay);
}

void LettresScene::showLettres(char letter) {
    if (round.full()) return;
    round.show(letter);
    createTile(round.drawn(), letter, kShowDelay);
}

void LettresScene::checkLettres(float /*dt*/) {
    round.next();
    if (round.full()) {
        finshLetterSelection(0);
        return;
    }
    setChoiceButtonsEnabled(true, true);
    const LetterDraw::Open open = round.openChoices();
    if (!open.consonant) {
        consonneBT->setIsEnabled(false);
        consonneBT->setOpacity(kClosedOpacity);
    } else if (!open.vowel) {
        voyelleBT->setIsEnabled(false);
        voyelleBT->setOpacity(kClosedOpacity);
    }

    if (round.secondChooses()) {
        // The second player has just chosen.
        if (round.isDuo()) {
            round.setSecondChooses(false);
            if (round.isConnected()) {
                layout::park(halo);
                consonneBT->setScale(1);
                voyelleBT->setScale(1);
            }
        }
        showPlayer2Turn(false);
        showPlayer1Turn(true);
        return;
    }
    // Player 1 has just chosen: the turn goes to the second player.
    round.setSecondChooses(true);
    showPlayer1Turn(false);
    waitForSecondPlayer();
}

void LettresScene::placeHalo(int kind) {
    Button* chosen = kind == LetterDraw::kVowel ? voyelleBT : consonneBT;
    chosen->setScale(1);
    halo->setPosition(kind == LetterDraw::kVowel ? kVoyellePos : kConsonnePos);
}

void LettresScene::p2ChooseLettre(float /*dt*/) {
    if (round.full()) return;
    p2Avatar->setVisible(true);
    engine::Audio::getInstance()->playEffect(kSoundComputerPick);
    const int r = engine::Random::rand();
    const int kind = LetterDraw::computerKind(round.consonants(), round.vowels(), r);
    pickKind(kind);
    placeHalo(kind);
    scheduleOnce(engine::scheduleSelector(&LettresScene::p2ChoosenDone), kPickDelay);
}

void LettresScene::p2ChoosenDone(float /*dt*/) {
    consonneBT->setIsVisible(true);
    voyelleBT->setIsVisible(true);
    randomBT->setIsEnabled(true);
    p2Avatar->setVisible(false);
    layout::park(halo);
    consonneBT->setScale(1);
    voyelleBT->setScale(1);
    checkLettres(0);
    round.setSecondChooses(false);
}

void LettresScene::waitDuoConnectLetter(float /*dt*/) {
    MultipeerConnectivityInterface* link = peerLink();
    if (!link->letterReceived) return;
    unschedule(engine::scheduleSelector(&LettresScene::waitDuoConnectLetter));
    const char letter = link->letter.empty() ? 'e' : link->letter[0];
    showLettres(letter);
    const int kind = link->letterKind == LetterDraw::kVowel ? LetterDraw::kVowel : LetterDraw::kConsonant;
    Singleton* context = Singleton::getInstance();
    if (kind == LetterDraw::kVowel)
        context->removeVoyFromPool(letter, 2);
    else
        context->removeConsFromPool(letter, 2);
    round.count(kind);
    placeHalo(kind);
    scheduleOnce(engine::scheduleSelector(&LettresScene::checkLettres), kPickDelay);
    link->letterReceived = false;
    link->letter.clear();
}

void LettresScene::selectRandomRest(engine::Ref* /*sender*/) {
    for (Button* b : {consonneBT, voyelleBT, randomBT}) layout::park(b);
    for (engine::Node* n : {static_cast<engine::Node*>(choiceLabel), static_cast<engine::Node*>(titleChoice),
                            static_cast<engine::Node*>(avatarPanel), static_cast<engine::Node*>(menuBT)})
        n->setVisible(false);
    showPlayer1Turn(false);
    showPlayer2Turn(false);
    const int m = round.drawn();
    for (int j = m; j < kLetterCount; ++j)
        scheduleOnce([this](float) { selectRandomOne(); }, kRandomFirst + kRandomStep * (j - m),
                     "randomOne" + std::to_string(j));
    scheduleOnce(engine::scheduleSelector(&LettresScene::finshLetterSelection),
                 kRandomFirst + kRandomStep * (kLetterCount - m));
}

void LettresScene::selectRandomOne() {
    if (round.full()) return;
    const int r = engine::Random::rand();
    showLettres(drawLetter(LetterDraw::randomKind(round.consonants(), round.vowels(), r)));
    round.next();
}

void LettresScene::finshLetterSelection(float /*dt*/) {
    // Both games of a connected duo log the draw they play, so that two logs show whether they played the
    // same.
    if (round.isConnected()) engine::log("duo: letters round, letters %s", round.letters().c_str());
    if (!round.isDuo()) {
        difficultyService()->stageStarted(stageTag);
        if (round.isSolo()) difficultyService()->askBLUDiff(stageTag);
    }
    for (engine::Node* n : {static_cast<engine::Node*>(consonneBT), static_cast<engine::Node*>(voyelleBT),
                            static_cast<engine::Node*>(randomBT), static_cast<engine::Node*>(halo)})
        layout::park(n);
    auto drop = [](auto*& node) {
        if (node) node->removeFromParent();
        node = nullptr;
    };
    drop(menuBT);
    drop(avatarPanel);
    drop(p1Avatar);
    drop(p2Avatar);
    drop(p1TurnLabel);
    drop(p2TurnLabel);
    drop(p1Name);
    drop(p2Name);
    choiceLabel->setVisible(false);
    titleChoice->setVisible(false);
    scheduleOnce(
        [this](float) {
            startTimer();
            if (!round.isLocalDuo()) showInterface();
        },
        kPickDelay, "lettersReady");
}

// ---- the entry interface ----

void LettresScene::createInterface() {
    timer = RoundTimer::create(timerLayer, static_cast<float>(Singleton::getInstance()->getGameTime()));
    timer->onLastSeconds = [this] {
        if (round.isTraining()) engine::Audio::getInstance()->playBackgroundMusic(kMusicLastSeconds, false);
    };
    timer->onTimeUp = [this] {
        if (round.isLocalDuo())
            endDuoWait();
        else
            pressValidateBT(nullptr);
    };

    cancelBT = Button::buttonWithImage("GFX/COMMON/bt_annuler", this,
                                       engine::menuSelector(&LettresScene::pressCancelBT), false, kCancelPos);
    cancelBT->setIsVisible(false);
    playLayer->addChild(cancelBT);
    cancelAllBT =
        Button::buttonWithImage("GFX/COMMON/bt_tout_annuler", this,
                                engine::menuSelector(&LettresScene::pressCancelAllBT), false, kCancelAllPos);
    cancelAllBT->setIsVisible(false);
    playLayer->addChild(cancelAllBT);
    validateBT =
        Button::buttonWithImage("GFX/COMMON/bt_valider", this,
                                engine::menuSelector(&LettresScene::pressValidateBT), false, kValidatePos);
    validateBT->setIsVisible(false);
    playLayer->addChild(validateBT, 1);
}

void LettresScene::showInterface() {
    interfaceShown = true;
    for (Button* b : {cancelBT, cancelAllBT, validateBT}) b->setIsVisible(true);
    const int z = choicePanel->getZOrder();
    choicePanel->removeFromParent();
    choicePanel = addSprite(playLayer, kEntryPanel, kEntryPanelPos, z);
    for (int i = 0; i < kLetterCount; ++i) {
        const std::size_t s = static_cast<std::size_t>(i);
        if (tiles[s]) tiles[s]->setIsActive(true);
        if (blankSlots[s]) blankSlots[s]->setVisible(true);
    }
    round.startEntry();
    selectLongestWord();
}

LetterElement* LettresScene::getAnswerTile(int k) const {
    const int tile = round.tileAt(k);
    return tile < 0 ? nullptr : tiles[static_cast<std::size_t>(tile)];
}

// The tiles stand where the round puts them: those of the answer row in their
// slots (the carried one where the finger has it), the others out of the row.
void LettresScene::showRow() {
    const LetterElement* carried = dragging ? tiles[static_cast<std::size_t>(dragIndex)] : nullptr;
    for (int i = 0; i < kLetterCount; ++i) {
        LetterElement* tile = tiles[static_cast<std::size_t>(i)];
        if (!tile) continue;
        const int k = round.slotOf(i);
        tile->setIsUsed(k >= 0);
        if (k < 0) continue;
        tile->setTargetPos(k);
        if (tile != carried) tile->setPosition(slotPosition(k));
    }
}

void LettresScene::sendHome(LetterElement* tile) {
    tile->setPosition(homePosition(tile->getIndexPos()));
}

bool LettresScene::touchBegan(engine::Touch* touch) {
    if (round.choosing()) return false;
    // One drag at a time: a second finger changes nothing (the tiles refuse it too).
    if (dragging) return false;
    for (int i = 0; i < kLetterCount; ++i) {
        LetterElement* tile = tiles[static_cast<std::size_t>(i)];
        if (!tile || !tile->containsTouchLocation(touch)) continue;
        playLayer->reorderChild(tile, kDraggedTileZ);
        dragIndex = i;
        dragTouchId = touch->getID();
        dragging = true;
        dragSoundId = engine::Audio::getInstance()->playEffect(kSoundDrag);
        break;
    }
    return true;
}

void LettresScene::touchMoved(engine::Touch* touch) {
    if (!dragging || touch->getID() != dragTouchId) return;
    // Judged where the player sees the tile: where this move puts it.
    round.carry(dragIndex, tiles[static_cast<std::size_t>(dragIndex)]->positionAfterMove(touch));
    showRow();
}

void LettresScene::touchEnded(engine::Touch* touch) {
    if (!dragging || touch->getID() != dragTouchId) return;
    dragging = false;
    engine::Audio* audio = engine::Audio::getInstance();
    audio->stopEffect(dragSoundId);
    LetterElement* tile = tiles[static_cast<std::size_t>(dragIndex)];
    // Dropped where it is drawn: under the mouse pointer, or above the finger.
    const engine::Vec2 p = tile->positionAfterMove(touch);
    const bool tap = !tile->hasFollowed() && p == tile->getStartMovePos();
    switch (round.drop(dragIndex, p, tap)) {
        case LettersRound::Drop::Appended:
        case LettersRound::Drop::BackToSlot:
            audio->playEffect(kSoundDrop);
            break;
        case LettersRound::Drop::TakenOut:
        case LettersRound::Drop::Home:
            sendHome(tile);
            audio->playEffect(kSoundBack);
            break;
    }
    showRow();
    playLayer->reorderChild(tile, kTileZ);
}

// ---- the keyboard ----

// Keys work on the tiles where taps do: the entry shown, no drag, no question
// over it, no hand-over, no validation under way.
bool LettresScene::takesKeys() const {
    return interfaceShown && !round.choosing() && !quit->isShown() && !round.validating() && !leaving &&
           !dragging && !layout::isParked(playLayer);
}

bool LettresScene::typeLetter(char letter) {
    for (int i = 0; i < kLetterCount; ++i) {
        LetterElement* tile = tiles[static_cast<std::size_t>(i)];
        if (!tile || tile->getIsUsed() || !tile->getIsActive() || tile->getChar() != letter) continue;
        round.append(i);
        showRow();
        engine::Audio::getInstance()->playEffect(kSoundDrop);
        return true;
    }
    return false;
}

bool LettresScene::textTyped(const std::string& utf8) {
    const std::vector<std::string> typed = engine::utf8Characters(utf8);
    if (round.choosing()) {
        bool pressed = false;
        for (const std::string& c : typed) {
            Button* button = nullptr;
            if (c == "c" || c == "C") button = consonneBT;
            if (c == "v" || c == "V") button = voyelleBT;
            if (c == " ") button = randomBT;
            if (button && button->press()) pressed = true;
        }
        return pressed;
    }
    if (!takesKeys()) return false;
    for (const std::string& c : typed) {
        const char letter = LetterTyping::plainLetter(c);
        if (!letter || !typeLetter(letter)) KeyShortcuts::playRefused();
    }
    return true;
}

bool LettresScene::keyPressed(const engine::KeyEvent& event) {
    if (!takesKeys()) return false;
    if (event.code == engine::KeyCode::Delete ||
        (event.code == engine::KeyCode::BackSpace && event.has(engine::kModCtrl)))
        return cancelAllBT->press();
    if (event.code == engine::KeyCode::BackSpace) return cancelBT->press();
    return false;
}

void LettresScene::pressCancelBT(engine::Ref* /*sender*/) {
    const int last = round.removeLast();
    if (last < 0) return;
    sendHome(tiles[static_cast<std::size_t>(last)]);
    showRow();
    engine::Audio::getInstance()->playEffect(kSoundBack);
}

void LettresScene::pressCancelAllBT(engine::Ref* /*sender*/) {
    engine::Audio* audio = engine::Audio::getInstance();
    round.clearRow();
    for (LetterElement* tile : tiles) {
        if (tile) sendHome(tile);
        audio->playEffect(kSoundBack);
    }
    showRow();
}

void LettresScene::storeAnswer(bool player1) {
    Singleton* context = Singleton::getInstance();
    const std::string lower = round.word();
    std::string upper;
    for (const char c : lower) upper += Singleton::min_to_MAJ(c);
    const int length = round.answerCount();
    const bool valid = length >= 2 && !context->isMot(lower).empty();
    if (player1) {
        context->setPlayP1LTValidWord(valid);
        context->setPlayP1LTWord(upper);
    } else {
        context->setPlayP2LTValidWord(valid);
        context->setPlayP2LTWord(upper);
    }
    if (player1 && round.isTraining()) LettersOutcome::countTrainingWord(*store(), slot(), length, valid);
    store()->flush();
}

// ---- the best word and the computer ----

void LettresScene::selectLongestWord() {
    Singleton* context = Singleton::getInstance();
    WordDictionary& dictionary = context->getWordDictionary();
    WordSearch search(dictionary);
    search.setDrawnLetters(round.letters());
    const std::string best = search.selectLongestWord();
    context->setPlayBestLTWord(best);
    // The longest words stay in the context for the round details.
    context->initWordList();
    if (engine::Array* list = context->getLongestWordList())
        for (const std::string& word : dictionary.longestWordList()) list->addString(word);
}

void LettresScene::setCPUResult() {
    Singleton* context = Singleton::getInstance();
    const int adversary = profile().get(profile::keys::adversary);
    const int difficulty = LettersOpponent::letterDifficulty(adversary);
    const LettersOpponent::Answer answer =
        LettersOpponent::chooseWord(context->getWordDictionary(), round.letters(), difficulty,
                                    context->getGameMode(), [] { return difficultyService()->getBLUDiff(); });
    context->setPlayP2LTValidWord(answer.valid);
    context->setPlayP2LTWord(answer.word);
    if (engine::Array* candidates = context->getResponsesPossibilitiesIA()) candidates->removeAllObjects();
}

// ---- timer ----

void LettresScene::startTimer() {
    // The draw, said to a screen reader letter by letter.
    std::string letters;
    for (char c : round.letters())
        letters += (letters.empty() ? "" : ", ") +
                   std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    std::string said = gLocalizedString("SpeakLettersDraw");
    Singleton::Replace(said, "%s", letters);
    engine::Director::getInstance()->announce(said);
    if (timer->clock().timed()) {
        timer->start();
        const std::string music = round.isTraining()
                                      ? formatted("Sounds/boucle_%i.m4v", randomBelow(3) + 1)
                                      : formatted("Sounds/tapis_30s_%i.m4v", randomBelow(2) + 1);
        engine::Audio::getInstance()->playBackgroundMusic(music, true);
    }
    if (round.isLocalDuo()) buildThinkingScreen();
}

// ---- validation ----

void LettresScene::pressValidateBT(engine::Ref* /*sender*/) {
    if (!round.validate()) return;
    if (round.isLocalDuo()) {
        switch (DuoTurns::validateStep(round.duoPhase())) {
            case DuoTurns::Step::EndThinking:
                timer->stop();
                round.validated();
                endDuoWait();
                break;
            case DuoTurns::Step::HandOver:
                storeAnswer(true);
                pressCancelAllBT(nullptr);  // the guest starts from ten tiles at home
                round.handOver();
                showDuoPlayer(true);
                showDuoAnnouncement();
                round.validated();
                break;
            case DuoTurns::Step::Decide:
                storeAnswer(false);
                setVictory();
                goToFeedback();
                break;
        }
        return;
    }
    timer->stop();
    if (round.isDuo()) {
        createDuoWaitScreen();
        scheduleOnce(engine::scheduleSelector(&LettresScene::solutionDuoConnectSequence), kDuoConnectDelay);
        return;
    }
    storeAnswer(true);
    if (round.isTraining()) {
        goToFeedback();
        return;
    }
    if (round.isDaily()) {
        goToDailyResult();
        return;
    }
    setCPUResult();
    scheduleOnce(
        [this](float) {
            setVictory();
            goToFeedback();
        },
        kCPUAnswerDelay, "cpu");
}

// ---- outcome ----

LettersOutcome::Answers LettresScene::answers() const {
    Singleton* context = Singleton::getInstance();
    LettersOutcome::Answers a;
    a.l1 = static_cast<int>(context->getPlayP1LTWord().size());
    a.l2 = static_cast<int>(context->getPlayP2LTWord().size());
    a.lb = LettersOutcome::lettersIn(context->getPlayBestLTWord());
    a.v1 = context->getPlayP1LTValidWord();
    a.v2 = context->getPlayP2LTValidWord();
    return a;
}

void LettresScene::setVictory() {
    const LettersOutcome::Answers a = answers();
    const LettersOutcome::Decision d = LettersOutcome::decide(a);
    lastOutcome = d.kind;
    if (round.isSolo()) {
        resultArg = d.resultArg;
        howArg = d.howArg;
        helpedArg = 0;
        difficultyService()->stageEnded(d.resultArg, d.howArg, 0);
    }
    const LettersOutcome::Effects e = LettersOutcome::effects(d.kind, a);
    LettersOutcome::addPoints(*store(), slot(), e, round.isDuo());
    Singleton* context = Singleton::getInstance();
    context->setPlayP1Result(e.p1Result);
    context->setPlayP2Result(e.p2Result);
    context->setPointsWon(e.pointsWon);
}

// ---- leaving for the feedback ----

void LettresScene::goToFeedback() {
    disableButtons();
    Singleton* context = Singleton::getInstance();
    context->setGamePassedTime(timer->clock().elapsed());
    engine::Audio::getInstance()->stopBackgroundMusic();
    if (!round.isTraining()) {
        // The game's result (its points, the bag, the game counted) in one write.
        engine::UserDefault::FlushGroup oneWrite(*store());
        context->savePool(round.isDuo() ? 2 : 1);
        LettersOutcome::countMatchGame(*store(), slot(), round.isDuo());
    }
    context->setTimerColor(timer->clock().phase());
    replaceBy(newFeedBackScene());
}

void LettresScene::goToDailyResult() {
    disableButtons();
    engine::Audio::getInstance()->stopBackgroundMusic();
    daily::Run& run = daily::currentRun();
    run.word = Singleton::getInstance()->getPlayP1LTWord();
    run.lettersTenths = daily::tenthsOf(timer->clock().elapsed());
    run.finished = true;
    replaceBy(newDailyScene());
}

void LettresScene::replaceBy(engine::Scene* next) {
    leaving = true;
    engine::Director::getInstance()->replaceScene(next);
}

// ---- quitting ----

void LettresScene::showQuitScreen(engine::Ref* /*sender*/) {
    if (!interfaceShown) {
        goToMainMenu();
        return;
    }
    quit->open(playLayer);
    quit->popButtons();
}

// The duo's question stands in for whatever is on screen: the round, the
// announcement of the next player, or the connected wait.
void LettresScene::showQuitDuoScreen(engine::Ref* /*sender*/) {
    engine::Node* covers = playLayer;
    for (engine::Node* layer :
         {static_cast<engine::Node*>(duoLayer), static_cast<engine::Node*>(duoWaitLayer)})
        if (layer && !layout::isParked(layer)) covers = layer;
    quit->open(covers);
}

void LettresScene::goToMainMenu(engine::Ref* /*sender*/) {
    disableButtons();
    if (peerLink()->isConnected()) peerLink()->disconnectDevice();
    if (round.isTraining())
        difficultyService()->stageEnded(askbluai_Result_Abandoned, askbluai_How_Normal, helpedArg);
    engine::Audio::getInstance()->stopBackgroundMusic();
    replaceBy(newMainMenuScene());
}

void LettresScene::disableButtons() {
    quit->disable();
    if (abandonBT) abandonBT->setIsEnabled(false);
    if (validateBT) validateBT->setIsEnabled(false);
    if (duoLayer) duoLayer->nextButton()->setIsEnabled(false);
}

void LettresScene::keyBackClicked() {
    if (leaving) return;
    if (quit->isShown()) {
        quit->close();
    } else if (round.isTraining()) {
        showQuitScreen(nullptr);
    } else if (round.isDuo()) {
        showQuitDuoScreen(nullptr);
    }
}

void LettresScene::onExit() {
    engine::Layer::onExit();
    engine::Audio* audio = engine::Audio::getInstance();
    for (const char* sound : {kSoundBack, kSoundDrag, kSoundAppear}) audio->unloadEffect(sound);
    engine::TextureCache::getInstance()->removeUnusedTextures();
}

// ---- the duo turns ----

void LettresScene::createDuoScreen() {
    duoLayer = DuoAnnouncement::create(kBackground, playLayer, [this] { enterResult(); });
    addChild(duoLayer, 0);
    showDuoPlayer(false);
}

// Puts the player about to enter (player 1 or the guest) on the duo layer and on the play layer.
void LettresScene::showDuoPlayer(bool guest) {
    const profile::Profile player = profile();
    const std::string name = player.get(guest ? profile::keys::guestName : profile::keys::userName);
    const int avatar = player.get(guest ? profile::keys::guestAvatar : profile::keys::userAvatar);
    duoLayer->showPlayer(name, avatar, LettersDuo::answerCaption(gLocalizedString("DuoPlayerAnswer"), name));
}

// The play layer gives way to the duo layer, and the entry to come is labelled.
// Behind an open quit question the announcement waits for it to close.
void LettresScene::showDuoAnnouncement() {
    layout::park(playLayer);
    quit->bringUp(duoLayer);
    duoLayer->showOnBoard();
}

// Both players think on paper: the tiles stay untouchable, a note says so. The
// note stands alone: the answer board's empty slots would show around it.
void LettresScene::buildThinkingScreen() {
    thinkingScreen = {
        addSprite(playLayer, kThinkingSupport, kThinkingSupportPos),
        addLabel(playLayer, gLocalizedString("LettresSceneDuoWait"), 38.5f, kThinkingTextPos, layout::kGrey),
        addSprite(playLayer, kNotebook, kThinkingNotebookPos),
    };
    if (abandonBT) abandonBT->setIsVisible(true);
    validateBT->setIsVisible(true);
}

void LettresScene::endDuoWait() {
    if (round.duoPhase() != DuoTurns::kThinking) return;
    timer->hide();
    engine::Audio::getInstance()->stopBackgroundMusic();
    round.endThinking();
    showDuoAnnouncement();
    for (engine::Node* n : thinkingScreen) n->removeFromParent();
    thinkingScreen.clear();
    if (abandonBT) abandonBT->setIsVisible(false);
}

void LettresScene::enterResult() {
    layout::hideOverlay(duoLayer, playLayer);
    // Player 1's board; the guest finds it shown already, emptied.
    if (round.duoPhase() == DuoTurns::kPlayer1Enters && !interfaceShown) showInterface();
}

void LettresScene::createDuoWaitScreen() {
    layout::park(playLayer);
    timer->hide();
    duoWaitLayer = layout::createRootSprite();
    addChild(duoWaitLayer, 0);
    addSprite(duoWaitLayer, "GFX/COMMON/ct_bg_common.png", layout::kReferenceCenter);
    addSprite(duoWaitLayer, kOverlay, kOverlayPos)->setOpacity(255);
    addLabel(duoWaitLayer, gLocalizedString("DuoSceneTitleConnected"), 42, kDuoTitlePos)->setOpacity(255);
    addLabel(duoWaitLayer, gLocalizedString("DuoConnectedWait"), 38.5f, kDuoTextPos, layout::kGrey);
    // Behind an open quit question the wait screen comes when it closes.
    if (quit->isShown()) {
        layout::park(duoWaitLayer);
        quit->giveBackInstead(duoWaitLayer);
    }
}

void LettresScene::solutionDuoConnectSequence(float /*dt*/) {
    storeAnswer(true);
    Singleton* context = Singleton::getInstance();
    LettersDuo::sendAnswers(*peerLink(), context->getPlayP1LTWord(), context->getPlayP1LTValidWord(),
                            context->getPlayBestLTWord());
    schedule(engine::scheduleSelector(&LettresScene::waitLettreReady), kDuoPoll);
}

void LettresScene::waitLettreReady(float /*dt*/) {
    MultipeerConnectivityInterface* link = peerLink();
    if (!LettersDuo::answersReady(*link)) return;
    unschedule(engine::scheduleSelector(&LettresScene::waitLettreReady));
    const LettersDuo::PeerAnswers peer = LettersDuo::takeAnswers(*link);
    Singleton* context = Singleton::getInstance();
    context->setPlayP2LTWord(peer.peerWord);
    context->setPlayP2LTValidWord(peer.peerValid);
    // Both devices judge against the host's best word.
    context->setPlayBestLTWord(peer.bestWord);
    setVictory();
    goToFeedback();
    engine::Audio::getInstance()->stopBackgroundMusic();
}
