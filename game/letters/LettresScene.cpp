#include "letters/LettresScene.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "bridge/MultipeerConnectivityInterface.h"
#include "bridge/askbluai_Interface.h"
#include "core/Button.h"
#include "core/KeyShortcuts.h"
#include "core/Layout.h"
#include "core/ScreenLinks.h"
#include "core/Singleton.h"
#include "daily/DailyRun.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Label.h"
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
#include "letters/WordSearch.h"
#include "duo/PartnerWatch.h"

namespace {

// ---- layout table ----

constexpr const char* kBackground = "GFX/LETTRES/ct_bg_lettres.png";
constexpr const char* kChoicePanel = "GFX/LETTRES/ct_bg_choix_lettres.png";
constexpr const char* kEntryPanel = "GFX/LETTRES/ct_bg_mode_lettres.png";
constexpr const char* kBlankSlot = "GFX/LETTRES/ct_letter_blank.png";
constexpr const char* kChoiceTitle = "GFX/LETTRES/ct_title_choix.png";
constexpr const char* kHalo = "GFX/LETTRES/ct_letter_halo.png";
constexpr const char* kAvatarPanel = "GFX/LETTRES/ct_panneau_avatar.png";
constexpr const char* kGaugeBackground = "GFX/COMMON/ct_jauge_fond.png";
constexpr const char* kGauge = "GFX/COMMON/ct_jauge.png";

const engine::Vec2 kChoicePanelPos{480, 406};
const engine::Vec2 kEntryPanelPos{480, 314};
const engine::Vec2 kAbandonPos{854, 604};
const engine::Vec2 kTitlePos{480, 600};
const engine::Vec2 kChoiceLabelPos{480, 580};
const engine::Vec2 kConsonnePos{140, 240};
const engine::Vec2 kVoyellePos{820, 240};
const engine::Vec2 kRandomPos{840, 60};
const engine::Vec2 kMenuPos{52, 586};
const engine::Vec2 kAvatarPanelPos{494, 148};
const engine::Vec2 kTurnLabelPos{480, 240};
const engine::Vec2 kAvatarPos{480, 126};
const engine::Vec2 kNamePos{480, 48};
const engine::Vec2 kCancelPos{480, 60};
const engine::Vec2 kCancelAllPos{110, 60};
const engine::Vec2 kValidatePos{840, 60};
const engine::Vec2 kGaugeBackgroundPos{474, 604};
const engine::Vec2 kGaugePos{290, 604};

// Duo: the announcement of the player about to enter, whose entry it is, the
// thinking note, the connected wait.
// The announcement's panel is the smaller one, at 318 (was the common one at
// 286), its bottom corners over the next button; what stands on it is 20 to
// 42 higher (was 440, 360, 280 and 142).
const engine::Vec2 kDuoTitlePos{480, 592};
const engine::Vec2 kDuoPanelPos{480, 318};
const engine::Vec2 kDuoAvatarPos{480, 460};
const engine::Vec2 kDuoNamePos{480, 380};
const engine::Vec2 kDuoTextPos{480, 300};
const engine::Vec2 kDuoNotebookPos{464, 184};
const engine::Vec2 kDuoContinuePos{908, 52};
const engine::Vec2 kSmallAvatarPos{858, 592};
constexpr float kSmallAvatarScale = 0.7f;
const engine::Vec2 kTurnLabelDuoPos{474, 604};
const engine::Vec2 kThinkingPanelPos{480, 154};
// The note 20 higher than it was (166, 190): its bottom corners over the validate button.
const engine::Vec2 kThinkingSupportPos{480, 186};
const engine::Vec2 kThinkingTextPos{366, 210};
const engine::Vec2 kThinkingNotebookPos{720, 210};
const engine::Vec2 kOverlayPos{480, 286};
constexpr const char* kNotebook = "GFX/COMMON/ct_carnet_wait.png";
constexpr const char* kOverlay = "GFX/COMMON/ct_overlay.png";
constexpr const char* kDuoPanel = "GFX/COMMON/ct_overlay2.png";
constexpr const char* kThinkingSupport = "GFX/LETTRES/ct_support_carnet.png";
constexpr float kDuoConnectDelay = 0;  // the exchange a frame after the wait screen is drawn
constexpr float kDuoPoll = bridge::kRecordPollSeconds;  // what the partner sent, read every frame

constexpr engine::Color3B kGaugeGreen{142, 188, 62};
constexpr engine::Color3B kGaugeYellow{255, 227, 0};
constexpr engine::Color3B kGaugeOrange{236, 112, 46};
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

std::string avatarPicture(int avatar) {
    return formatted("GFX/AVATARS/ct_avatar_%02d.png", avatar);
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

engine::Rect LettresScene::dropRect(int i) {
    return engine::Rect(14.0f + 94.0f * i, kAnswerRowY - 46, 90, 90);
}

bool LettresScene::isDuo() const {
    return Singleton::getInstance()->getGameMode() == kGameModeDuo;
}

bool LettresScene::isSoloMatch() const {
    const int mode = Singleton::getInstance()->getGameMode();
    return mode == kGameModeSolo || mode == kGameModeChallenge;
}

bool LettresScene::isTraining() const {
    return Singleton::getInstance()->getPlayMode() == kPlayModeTrainingLetters;
}

bool LettresScene::isDaily() const {
    return Singleton::getInstance()->getGameMode() == kGameModeDaily && daily::currentRun().active;
}

bool LettresScene::peerConnected() const {
    return peerLink()->isConnected();
}

int LettresScene::poolMode() const {
    return LetterDraw::poolModeForPlayMode(Singleton::getInstance()->getPlayMode());
}

int LettresScene::slot() const {
    return engine::UserDefault::getInstance()->getIntegerForKey("currentPlayer");
}

std::string LettresScene::slotKey(const char* name) const {
    return std::string(name) + "_p" + std::to_string(slot());
}

void LettresScene::addToStore(const char* name, int amount) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    const std::string key = slotKey(name);
    store->setIntegerForKey(key, store->getIntegerForKey(key) + amount);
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
    engine::UserDefault* store = engine::UserDefault::getInstance();
    helpedArg = howArg = resultArg = 0;

    // The stage tag of the round for the adaptive-difficulty service.
    if (context->getGameMode() == kGameModeTraining) {
        stageTag = "Letters_Train";
        const int time = context->getGameTime();
        helpedArg = time == -1   ? askbluai_Helped_NoTimeLimit
                    : time == 60 ? askbluai_Helped_LongTime
                                 : askbluai_Helped_ShortTime;
    } else if (isSoloMatch()) {
        stageTag = formatted("Letters_%02d", store->getIntegerForKey(slotKey("currentAdversaire")));
    }
    context->setStageTag(stageTag);

    timerLayer = layout::createRootSprite();
    addChild(timerLayer, kTimerLayerZ);
    quitShown = false;

    if (isDuo())
        createQuitDuoScreen();
    else
        createQuitScreen();

    localDuo = isDuo() && !peerConnected();
    buildPlayLayer();
    if (localDuo) createDuoScreen();

    initGame();
    if (context->getPlayMode() == kPlayModeTrainingLetters) {
        selectRandLettres();
    } else if (isDaily()) {
        // The day's letters fall in as a training draw's do; the profile's bag is left alone.
        const std::string& letters = daily::currentRun().draw.letters;
        for (int k = 0; k < kLetterCount; ++k) drawnLetters[static_cast<std::size_t>(k)] = letters[static_cast<std::size_t>(k)];
        createLettreElements();
    } else
        initChooseLettres();

    context->setLastScene(kSceneLettres);
    engine::Audio* audio = engine::Audio::getInstance();
    for (const char* sound : {kSoundBack, kSoundDrag, kSoundAppear}) audio->preloadEffect(sound);
    if (context->getGameMode() == kGameModeDuo) duo::PartnerWatch::watch(this);
    return true;
}

void LettresScene::buildPlayLayer() {
    playLayer = layout::createRootSprite();
    addChild(playLayer, 0);
    addSprite(playLayer, kBackground, layout::kReferenceCenter);
    choicePanel = addSprite(playLayer, kChoicePanel, kChoicePanelPos);
    createInterface();

    const int gameMode = Singleton::getInstance()->getGameMode();
    if (gameMode == kGameModeTraining) {
        abandonBT =
            Button::buttonWithImage("GFX/COMMON/bt_abandon", this,
                                    engine::menuSelector(&LettresScene::showQuitScreen), false, kAbandonPos);
        playLayer->addChild(abandonBT);
    } else if (gameMode == kGameModeDuo) {
        abandonBT = Button::buttonWithImage("GFX/COMMON/bt_abandon", this,
                                            engine::menuSelector(&LettresScene::showQuitDuoScreen), false,
                                            kAbandonPos);
        abandonBT->setIsVisible(false);
        playLayer->addChild(abandonBT);
    }
}

void LettresScene::initGame() {
    gameTime = static_cast<float>(Singleton::getInstance()->getGameTime());
    gaugeWidth = kGaugeWidth;
    choosingPhase = true;
    tiles.fill(nullptr);
    answerRow.fill(nullptr);
    elapsed = 0;
    interfaceShown = false;
    dragging = false;
    answerCount = 0;
    drawnCount = 0;
    consonantCount = 0;
    vowelCount = 0;
    engine::Random::srand(static_cast<unsigned>(engine::Random::time()));
}

// ---- the training draw ----

void LettresScene::selectRandLettres() {
    engine::Random::srand(static_cast<unsigned>(engine::Random::time()));
    for (int k = 0; k < kLetterCount; ++k) {
        const int r = engine::Random::rand();
        const bool vowel = LetterDraw::randomKind(consonantCount, vowelCount, r) == LetterDraw::kVowel;
        drawnLetters[static_cast<std::size_t>(k)] = vowel ? selectRandVoyelle() : selectRandConsonne();
    }
    createLettreElements();
}

void LettresScene::createTile(int i, char letter, float delay) {
    const engine::Vec2 home = homePosition(i);
    const std::size_t s = static_cast<std::size_t>(i);

    engine::Sprite* mark =
        addSprite(playLayer, std::string("GFX/LETTRES/ct_letter_") + letter + "_used.png", home, 1);
    mark->setOpacity(kFadedOpacity);
    mark->setVisible(false);
    mark->runAction(engine::Sequence::create({engine::DelayTime::create(delay), engine::Show::create()}));
    usedMarks[s] = mark;

    LetterElement* tile = LetterElement::LetterElementWithChar(letter);
    tile->setPosition(home);
    tile->setIndexPos(i);
    tile->setVisible(false);
    playLayer->addChild(tile, kTileZ);
    tile->runAction(engine::Sequence::create({
        engine::DelayTime::create(delay),
        engine::Show::create(),
        engine::CallFunc::create(this, engine::callfuncSelector(&LettresScene::playShowLetterFX)),
    }));
    tiles[s] = tile;
    homePositions[s] = home;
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
        createTile(i, drawnLetters[static_cast<std::size_t>(i)], kFallFirst + kFallStep * i);
    createBlankSlots();
    if (!isDaily()) difficultyService()->stageStarted(stageTag);
    scheduleOnce(
        [this](float) {
            startTimer();
            showInterface();
        },
        kTrainingReady, "trainingReady");
}

// ---- the choice screen ----

void LettresScene::initChooseLettres() {
    Singleton* context = Singleton::getInstance();
    engine::UserDefault* store = engine::UserDefault::getInstance();
    const bool duo = isDuo();
    const bool connected = peerConnected();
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
    if (connected) layout::park(randomBT);
    halo = addSprite(playLayer, kHalo, layout::kParkedPosition);
    menuBT = Button::buttonWithImage("GFX/COMMON/bt_menu", this,
                                     engine::menuSelector(&LettresScene::goToMainMenu), false, kMenuPos);
    playLayer->addChild(menuBT);
    avatarPanel = addSprite(playLayer, kAvatarPanel, kAvatarPanelPos);

    p1TurnLabel = addLabel(playLayer, gLocalizedString("LettresP1Turn"), 42, kTurnLabelPos);
    p1TurnLabel->setVisible(false);
    p2TurnLabel = addLabel(playLayer, gLocalizedString("LettresP2Turn"), 42, kTurnLabelPos);
    p2TurnLabel->setVisible(false);

    p1Avatar =
        addSprite(playLayer,
                  formatted("GFX/AVATARS/ct_avatar_%02d.png", store->getIntegerForKey(slotKey("userAvatar"))),
                  kAvatarPos);
    p1Avatar->setVisible(false);
    p1Name = addLabel(playLayer, store->getStringForKey(slotKey("userName")), 31.5f, kNamePos);
    p1Name->setVisible(false);
    if (duo) {
        p2Avatar = addSprite(
            playLayer,
            formatted("GFX/AVATARS/ct_avatar_%02d.png", store->getIntegerForKey(slotKey("guestAvatar"))),
            kAvatarPos);
        p2Name = addLabel(playLayer, store->getStringForKey(slotKey("guestName")), 31.5f, kNamePos);
    } else {
        const int adversary = store->getIntegerForKey(slotKey("currentAdversaire"));
        p2Avatar = addSprite(playLayer, formatted("GFX/SOLO/ct_avatar%02d.png", adversary), kAvatarPos);
        p2Name = addLabel(playLayer, gLocalizedString(formatted("AdversaireName%02d", adversary)), 31.5f,
                          kNamePos);
    }
    p2Avatar->setVisible(false);
    p2Name->setVisible(false);

    const int gamesPlayed = store->getIntegerForKey(slotKey(duo ? "currentDuoGame" : "currentSoloGame"));
    bool secondFirst = LetterDraw::secondPlayerChoosesFirst(gamesPlayed);
    if (connected) {
        if (!store->getBoolForKey(slotKey("startsInDuoConnect"))) secondFirst = !secondFirst;
        if (secondFirst) {
            p2Choosing = true;
            showPlayer2Turn(true);
            consonneBT->setIsEnabled(false);
            voyelleBT->setIsEnabled(false);
            schedule(engine::scheduleSelector(&LettresScene::waitDuoConnectLetter), kDuoPoll);
        } else {
            p2Choosing = false;
            showPlayer1Turn(true);
        }
        return;
    }
    if (secondFirst) {
        p2Choosing = true;
        showPlayer2Turn(true);
        if (!duo) {
            setChoiceButtonsEnabled(false, true);
            scheduleOnce(engine::scheduleSelector(&LettresScene::p2ChooseLettre), kPickDelay);
        }
    } else {
        p2Choosing = false;
        showPlayer1Turn(true);
    }
    (void)context;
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

char LettresScene::selectRandConsonne() {
    const char letter = Singleton::getInstance()->getConsFromPool(poolMode());
    ++consonantCount;
    return letter;
}

char LettresScene::selectRandVoyelle() {
    const char letter = Singleton::getInstance()->getVoyFromPool(poolMode());
    ++vowelCount;
    return letter;
}

void LettresScene::selectConsonne(engine::Ref* /*sender*/) {
    pickKind(LetterDraw::kConsonant);
}

void LettresScene::selectVoyelle(engine::Ref* /*sender*/) {
    pickKind(LetterDraw::kVowel);
}

void LettresScene::pickKind(int kind) {
    if (drawnCount >= kLetterCount) return;
    const char letter = kind == LetterDraw::kVowel ? selectRandVoyelle() : selectRandConsonne();
    showLettres(letter);
    afterPlayer1Pick(kind, letter);
}

void LettresScene::afterPlayer1Pick(int kind, char letter) {
    if (peerConnected()) {
        consonneBT->setIsEnabled(false);
        voyelleBT->setIsEnabled(false);
        peerLink()->sendLetter(std::string(1, letter), kind);
        scheduleOnce(engine::scheduleSelector(&LettresScene::checkLettres), kPickDelay);
        return;
    }
    // The computer's own pick goes on in p2ChooseLettre.
    if (!isDuo() && p2Choosing) return;
    setChoiceButtonsEnabled(false, true);
    scheduleOnce(engine::scheduleSelector(&LettresScene::checkLettres), kPickDelay);
}

void LettresScene::showLettres(char letter) {
    const int n = drawnCount;
    if (n < 0 || n >= kLetterCount) return;
    drawnLetters[static_cast<std::size_t>(n)] = letter;
    createTile(n, letter, kShowDelay);
}

void LettresScene::playShowLetterFX() {
    engine::Audio::getInstance()->playEffect(kSoundAppear);
}

void LettresScene::checkLettres(float /*dt*/) {
    const int before = drawnCount++;
    if (before >= kLetterCount - 1) {
        finshLetterSelection(0);
        return;
    }
    setChoiceButtonsEnabled(true, true);
    const LetterDraw::Open open = LetterDraw::openChoices(consonantCount, vowelCount);
    if (!open.consonant) {
        consonneBT->setIsEnabled(false);
        consonneBT->setOpacity(kClosedOpacity);
    } else if (!open.vowel) {
        voyelleBT->setIsEnabled(false);
        voyelleBT->setOpacity(kClosedOpacity);
    }

    if (p2Choosing) {
        // The second player has just chosen.
        if (isDuo()) {
            p2Choosing = false;
            if (peerConnected()) {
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
    p2Choosing = true;
    showPlayer2Turn(true);
    showPlayer1Turn(false);
    if (peerConnected()) {
        consonneBT->setIsEnabled(false);
        voyelleBT->setIsEnabled(false);
        schedule(engine::scheduleSelector(&LettresScene::waitDuoConnectLetter), kDuoPoll);
    } else if (!isDuo()) {
        setChoiceButtonsEnabled(false, true);
        scheduleOnce(engine::scheduleSelector(&LettresScene::p2ChooseLettre), kPickDelay);
    }
}

void LettresScene::placeHalo(int kind) {
    Button* chosen = kind == LetterDraw::kVowel ? voyelleBT : consonneBT;
    chosen->setScale(1);
    halo->setPosition(kind == LetterDraw::kVowel ? kVoyellePos : kConsonnePos);
}

void LettresScene::p2ChooseLettre(float /*dt*/) {
    if (drawnCount >= kLetterCount) return;
    p2Avatar->setVisible(true);
    engine::Audio::getInstance()->playEffect(kSoundComputerPick);
    const int r = engine::Random::rand();
    const int kind = LetterDraw::computerKind(consonantCount, vowelCount, r);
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
    p2Choosing = false;
}

void LettresScene::waitDuoConnectLetter(float /*dt*/) {
    MultipeerConnectivityInterface* link = peerLink();
    if (!link->letterReceived) return;
    unschedule(engine::scheduleSelector(&LettresScene::waitDuoConnectLetter));
    const char letter = link->letter.empty() ? 'e' : link->letter[0];
    showLettres(letter);
    Singleton* context = Singleton::getInstance();
    if (link->letterKind == LetterDraw::kVowel) {
        context->removeVoyFromPool(letter, 2);
        ++vowelCount;
        placeHalo(LetterDraw::kVowel);
    } else {
        context->removeConsFromPool(letter, 2);
        ++consonantCount;
        placeHalo(LetterDraw::kConsonant);
    }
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
    const int m = drawnCount;
    for (int j = m; j < kLetterCount; ++j)
        scheduleOnce([this](float dt) { selectRandomOne(dt); }, kRandomFirst + kRandomStep * (j - m),
                     "randomOne" + std::to_string(j));
    scheduleOnce(engine::scheduleSelector(&LettresScene::finshLetterSelection),
                 kRandomFirst + kRandomStep * (kLetterCount - m));
}

void LettresScene::selectRandomOne(float /*dt*/) {
    if (drawnCount >= kLetterCount) return;
    const int r = engine::Random::rand();
    const bool vowel = LetterDraw::randomKind(consonantCount, vowelCount, r) == LetterDraw::kVowel;
    const char letter = vowel ? selectRandVoyelle() : selectRandConsonne();
    drawnLetters[static_cast<std::size_t>(drawnCount)] = letter;
    showLettres(letter);
    ++drawnCount;
}

void LettresScene::finshLetterSelection(float /*dt*/) {
    if (!isDuo()) {
        difficultyService()->stageStarted(stageTag);
        if (isSoloMatch()) difficultyService()->askBLUDiff(stageTag);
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
            if (!localDuo) showInterface();
        },
        kPickDelay, "lettersReady");
}

// ---- the entry interface ----

void LettresScene::createInterface() {
    gaugeBackground = addSprite(timerLayer, kGaugeBackground, kGaugeBackgroundPos);
    gaugeBackground->setVisible(false);
    gauge = addSprite(timerLayer, kGauge, kGaugePos);
    gauge->setAnchorPoint(engine::Vec2(0, 0.5f));
    gauge->setColor(kGaugeGreen);
    gauge->setVisible(false);
    secondsLabel = layout::addSecondsLeft(gaugeBackground);
    timerPhase = 1;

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
    validating = false;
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
    choosingPhase = false;
    selectLongestWord();
}

LetterElement* LettresScene::getAnswerTile(int k) const {
    return (k >= 0 && k < answerCount) ? answerRow[static_cast<std::size_t>(k)] : nullptr;
}

std::string LettresScene::answerLetters() const {
    std::string word;
    for (int k = 0; k < answerCount; ++k) word += answerRow[static_cast<std::size_t>(k)]->getChar();
    return word;
}

void LettresScene::placeInSlot(LetterElement* tile, int k) {
    answerRow[static_cast<std::size_t>(k)] = tile;
    tile->setTargetPos(k);
    tile->setIsUsed(true);
}

void LettresScene::sendHome(LetterElement* tile) {
    tile->setPosition(homePositions[static_cast<std::size_t>(tile->getIndexPos())]);
}

void LettresScene::takeOutOfRow(LetterElement* tile) {
    const int t = tile->getTargetPos();
    tile->setIsUsed(false);
    --answerCount;
    for (int j = t; j < answerCount; ++j) {
        LetterElement* next = answerRow[static_cast<std::size_t>(j + 1)];
        placeInSlot(next, j);
        next->setPosition(slotPosition(j));
    }
    answerRow[static_cast<std::size_t>(answerCount)] = nullptr;
}

void LettresScene::appendToRow(LetterElement* tile) {
    tile->setPosition(slotPosition(answerCount));
    placeInSlot(tile, answerCount);
    engine::Audio::getInstance()->playEffect(kSoundDrop);
    ++answerCount;
}

bool LettresScene::touchBegan(engine::Touch* touch) {
    if (choosingPhase) return false;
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
    LetterElement* T = tiles[static_cast<std::size_t>(dragIndex)];
    // Judged where the player sees the tile: where this move puts it.
    const engine::Vec2 p = T->positionAfterMove(touch);

    if (T->getIsUsed()) {
        const int t = T->getTargetPos();
        int l = -1;
        if (dropRect(t).containsPoint(p)) {
            // Still over its own slot.
        } else if (t > 0 && dropRect(t - 1).containsPoint(p)) {
            l = t - 1;
        } else if (t < answerCount - 1 && dropRect(t + 1).containsPoint(p)) {
            l = t + 1;
        } else {
            takeOutOfRow(T);
        }
        if (l >= 0) {
            // One neighbour at a time: it takes T's slot, T takes its own.
            LetterElement* neighbour = answerRow[static_cast<std::size_t>(l)];
            placeInSlot(neighbour, t);
            neighbour->setPosition(slotPosition(t));
            placeInSlot(T, l);
        }
    }

    if (!T->getIsUsed() && answerCount >= 1) {
        for (int i = 0; i < answerCount; ++i) {
            if (!dropRect(i).containsPoint(p)) continue;
            // Insert at the occupied slot: the tiles from there on move one slot right.
            for (int j = answerCount - 1; j >= i; --j) {
                LetterElement* moved = answerRow[static_cast<std::size_t>(j)];
                placeInSlot(moved, j + 1);
                moved->setPosition(slotPosition(j + 1));
            }
            placeInSlot(T, i);
            ++answerCount;
            break;
        }
    }
}

void LettresScene::touchEnded(engine::Touch* touch) {
    if (!dragging || touch->getID() != dragTouchId) return;
    dragging = false;
    engine::Audio* audio = engine::Audio::getInstance();
    audio->stopEffect(dragSoundId);
    LetterElement* T = tiles[static_cast<std::size_t>(dragIndex)];
    // Dropped where it is drawn: under the mouse pointer, or above the finger.
    const engine::Vec2 p = T->positionAfterMove(touch);

    const bool tap = !T->hasFollowed() && p == T->getStartMovePos();
    const bool tapOnPlaced = tap && T->getIsUsed();
    bool overFreeSlot = false;
    for (int i = answerCount; i < kLetterCount; ++i)
        if (dropRect(i).containsPoint(p)) overFreeSlot = true;

    if (tapOnPlaced) {
        takeOutOfRow(T);
        sendHome(T);
        audio->playEffect(kSoundBack);
    } else if ((tap || overFreeSlot) && !T->getIsUsed()) {
        // Always to the first free slot, whichever free slot it was dropped on.
        appendToRow(T);
    } else if (T->getIsUsed()) {
        // A placed tile (even one released over a free slot) goes back to its slot.
        T->setPosition(slotPosition(T->getTargetPos()));
        audio->playEffect(kSoundDrop);
    } else {
        sendHome(T);
        audio->playEffect(kSoundBack);
    }
    playLayer->reorderChild(T, kTileZ);
}

// ---- the keyboard ----

// Keys work on the tiles where taps do: the entry shown, no drag, no question
// over it, no hand-over, no validation under way.
bool LettresScene::takesKeys() const {
    return interfaceShown && !choosingPhase && !quitShown && !validating && !leaving && !dragging &&
           !layout::isParked(playLayer);
}

bool LettresScene::typeLetter(char letter) {
    for (LetterElement* tile : tiles) {
        if (!tile || tile->getIsUsed() || !tile->getIsActive() || tile->getChar() != letter) continue;
        appendToRow(tile);
        return true;
    }
    return false;
}

bool LettresScene::textTyped(const std::string& utf8) {
    const std::vector<std::string> typed = engine::utf8Characters(utf8);
    if (choosingPhase) {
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
    if (answerCount < 1) return;
    LetterElement* last = answerRow[static_cast<std::size_t>(answerCount - 1)];
    LetterElement* tile = tiles[static_cast<std::size_t>(last->getIndexPos())];
    sendHome(tile);
    tile->setIsUsed(false);
    engine::Audio::getInstance()->playEffect(kSoundBack);
    --answerCount;
    answerRow[static_cast<std::size_t>(answerCount)] = nullptr;
}

void LettresScene::pressCancelAllBT(engine::Ref* /*sender*/) {
    engine::Audio* audio = engine::Audio::getInstance();
    for (int i = 0; i < kLetterCount; ++i) {
        const std::size_t s = static_cast<std::size_t>(i);
        if (tiles[s]) {
            sendHome(tiles[s]);
            tiles[s]->setIsUsed(false);
        }
        answerRow[s] = nullptr;
        audio->playEffect(kSoundBack);
    }
    answerCount = 0;
}

void LettresScene::storeAnswer(bool player1) {
    Singleton* context = Singleton::getInstance();
    std::string lower, upper;
    for (int k = 0; k < answerCount; ++k) {
        const char c = answerRow[static_cast<std::size_t>(k)]->getChar();
        lower += c;
        upper += Singleton::min_to_MAJ(c);
    }
    const bool valid = answerCount >= 2 && !context->isMot(lower).empty();
    if (player1) {
        context->setPlayP1LTValidWord(valid);
        context->setPlayP1LTWord(upper);
    } else {
        context->setPlayP2LTValidWord(valid);
        context->setPlayP2LTWord(upper);
    }
    if (player1 && isTraining()) {
        addToStore("lettre_quick_play_count", 1);
        if (valid && answerCount >= 8) {
            static constexpr const char* kLongWordCounts[] = {
                "lettre_quick_mlpl8_count", "lettre_quick_mlpl9_count", "lettre_quick_mlpl10_count"};
            addToStore(kLongWordCounts[answerCount - 8], 1);
        }
    }
    engine::UserDefault::getInstance()->flush();
}

void LettresScene::setUserResult() {
    storeAnswer(true);
}

void LettresScene::setDuoP2Result() {
    storeAnswer(false);
}

// ---- the best word and the computer ----

void LettresScene::selectLongestWord() {
    Singleton* context = Singleton::getInstance();
    WordDictionary& dictionary = context->getWordDictionary();
    WordSearch search(dictionary);
    search.setDrawnLetters(drawnLetters);
    const std::string best = search.selectLongestWord();
    context->setPlayBestLTWord(best);
    // The longest words stay in the context for the round details.
    context->initWordList();
    if (engine::Array* list = context->getLongestWordList())
        for (const std::string& word : dictionary.longestWordList()) list->addString(word);
}

void LettresScene::setCPUResult() {
    Singleton* context = Singleton::getInstance();
    const int adversary = engine::UserDefault::getInstance()->getIntegerForKey(slotKey("currentAdversaire"));
    const int difficulty = LettersOpponent::letterDifficulty(adversary);
    const LettersOpponent::Answer answer =
        LettersOpponent::chooseWord(context->getWordDictionary(), drawnLetters, difficulty,
                                    context->getGameMode(), [] { return difficultyService()->getBLUDiff(); });
    context->setPlayP2LTValidWord(answer.valid);
    context->setPlayP2LTWord(answer.word);
    if (engine::Array* candidates = context->getResponsesPossibilitiesIA()) candidates->removeAllObjects();
}

void LettresScene::endCPUGame(float /*dt*/) {
    setVictory();
    goToFeedback();
}

// ---- timer ----

void LettresScene::startTimer() {
    engine::Audio* audio = engine::Audio::getInstance();
    if (gameTime != -1) {
        gaugeBackground->setVisible(true);
        gauge->setVisible(true);
        gauge->setScaleX(1);
        layout::showSecondsLeft(secondsLabel, static_cast<float>(gameTime), elapsed, gauge->getColor());
        schedule(engine::scheduleSelector(&LettresScene::updateTimer), gameTime / kGaugeWidth);
        const std::string music = isTraining() ? formatted("Sounds/boucle_%i.m4v", randomBelow(3) + 1)
                                               : formatted("Sounds/tapis_30s_%i.m4v", randomBelow(2) + 1);
        audio->playBackgroundMusic(music, true);
    }
    if (localDuo) buildThinkingScreen();
}

void LettresScene::updateTimer(float dt) {
    elapsed += dt;
    if (timerPhase == 2 && gameTime - elapsed < 5) {
        timerPhase = 3;
        gauge->setColor(kGaugeOrange);
        if (isTraining()) engine::Audio::getInstance()->playBackgroundMusic(kMusicLastSeconds, false);
    }
    if (timerPhase == 1 && elapsed > gameTime * 0.5f) {
        timerPhase = 2;
        gauge->setColor(kGaugeYellow);
    }
    if (elapsed > gameTime) {
        unschedule(engine::scheduleSelector(&LettresScene::updateTimer));
        gauge->setScaleX(gaugeWidth);
        layout::showSecondsLeft(secondsLabel, static_cast<float>(gameTime), elapsed, gauge->getColor());
        if (localDuo)
            endDuoWait();
        else
            pressValidateBT(nullptr);
        return;
    }
    gauge->setScaleX(elapsed * gaugeWidth / gameTime);
    layout::showSecondsLeft(secondsLabel, static_cast<float>(gameTime), elapsed, gauge->getColor());
}

// ---- validation ----

void LettresScene::pressValidateBT(engine::Ref* /*sender*/) {
    if (validating) return;
    validating = true;
    if (localDuo) {
        switch (LettersDuo::validateStep(duoPhase)) {
            case LettersDuo::Step::EndThinking:
                unschedule(engine::scheduleSelector(&LettresScene::updateTimer));
                validating = false;
                endDuoWait();
                break;
            case LettersDuo::Step::HandOver:
                setUserResult();
                pressCancelAllBT(nullptr);  // the guest starts from ten tiles at home
                duoPhase = LettersDuo::kPlayer2Enters;
                displayP2turn();
                showDuoAnnouncement();
                validating = false;
                break;
            case LettersDuo::Step::Decide:
                setDuoP2Result();
                setVictory();
                goToFeedback();
                break;
        }
        return;
    }
    unschedule(engine::scheduleSelector(&LettresScene::updateTimer));
    if (isDuo()) {
        createDuoWaitScreen();
        scheduleOnce(engine::scheduleSelector(&LettresScene::solutionDuoConnectSequence), kDuoConnectDelay);
        return;
    }
    setUserResult();
    if (isTraining()) {
        goToFeedback();
        return;
    }
    if (isDaily()) {
        goToDailyResult();
        return;
    }
    setCPUResult();
    scheduleOnce(engine::scheduleSelector(&LettresScene::endCPUGame), kCPUAnswerDelay);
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
    if (isSoloMatch()) {
        helpedArg = 0;
        resultArg = d.resultArg;
        howArg = d.howArg;
        difficultyService()->stageEnded(resultArg, howArg, helpedArg);
    }
    switch (d.kind) {
        case LettersOutcome::kIWinLMLPL:
            goIWinLMLPL();
            break;
        case LettersOutcome::kIWinMotLong:
            goIWinMotLong();
            break;
        case LettersOutcome::kIWinValeurFaute:
            goIWinValeurFaute();
            break;
        case LettersOutcome::kP2WinLMLPL:
            goP2WinLMLPL();
            break;
        case LettersOutcome::kP2WinMotLong:
            goP2WinMotLong();
            break;
        case LettersOutcome::kP2WinValeurFaute:
            goP2WinValeurFaute();
            break;
        case LettersOutcome::kDrawMotLong:
            goDrawMotLong();
            break;
        case LettersOutcome::kDrawValeurFaute:
            goDrawValeurFaute();
            break;
    }
}

void LettresScene::applyOutcome(LettersOutcome::Kind kind) {
    lastOutcome = kind;
    const LettersOutcome::Effects e = LettersOutcome::effects(kind, answers());
    const bool duo = isDuo();
    if (e.myScore) addToStore(duo ? "currentDuoMyScore" : "currentSoloMyScore", e.myScore);
    if (e.p2Score) addToStore(duo ? "currentDuoP2Score" : "currentSoloP2Score", e.p2Score);
    if (e.total && !duo) addToStore("solo_total_points_won", e.total);
    // Not flushed here: the points reach the disk with the game counted, in one write.
    Singleton* context = Singleton::getInstance();
    context->setPlayP1Result(e.p1Result);
    context->setPlayP2Result(e.p2Result);
    context->setPointsWon(e.pointsWon);
}

void LettresScene::goIWinLMLPL() {
    applyOutcome(LettersOutcome::kIWinLMLPL);
}
void LettresScene::goIWinMotLong() {
    applyOutcome(LettersOutcome::kIWinMotLong);
}
void LettresScene::goIWinValeurFaute() {
    applyOutcome(LettersOutcome::kIWinValeurFaute);
}
void LettresScene::goP2WinLMLPL() {
    applyOutcome(LettersOutcome::kP2WinLMLPL);
}
void LettresScene::goP2WinMotLong() {
    applyOutcome(LettersOutcome::kP2WinMotLong);
}
void LettresScene::goP2WinValeurFaute() {
    applyOutcome(LettersOutcome::kP2WinValeurFaute);
}
void LettresScene::goDrawMotLong() {
    applyOutcome(LettersOutcome::kDrawMotLong);
}
void LettresScene::goDrawValeurFaute() {
    applyOutcome(LettersOutcome::kDrawValeurFaute);
}

// ---- leaving for the feedback ----

void LettresScene::goToFeedback() {
    disableButtons();
    Singleton* context = Singleton::getInstance();
    context->setGamePassedTime(elapsed);
    engine::Audio::getInstance()->stopBackgroundMusic();
    if (!isTraining()) {
        // The game's result (its points, the bag, the game counted) in one write.
        engine::UserDefault::FlushGroup oneWrite(*engine::UserDefault::getInstance());
        const bool duo = isDuo();
        context->savePool(duo ? 2 : 1);
        addToStore(duo ? "currentDuoGame" : "currentSoloGame", 1);
        engine::UserDefault::getInstance()->flush();
    }
    context->setTimerColor(timerPhase);
    replaceBy(newFeedBackScene());
}

void LettresScene::goToDailyResult() {
    disableButtons();
    engine::Audio::getInstance()->stopBackgroundMusic();
    daily::Run& run = daily::currentRun();
    run.word = Singleton::getInstance()->getPlayP1LTWord();
    run.lettersTenths = daily::tenthsOf(elapsed);
    run.finished = true;
    replaceBy(newDailyScene());
}

void LettresScene::replaceBy(engine::Scene* next) {
    leaving = true;
    engine::Director::getInstance()->replaceScene(next);
}

// ---- quitting ----

void LettresScene::createQuitScreen() {
    quitLayer = layout::createOverlay();
    addChild(quitLayer, kQuitLayerZ);
    addSprite(quitLayer, "GFX/COMMON/ct_bg_common.png", layout::kReferenceCenter);
    addSprite(quitLayer, "GFX/COMMON/ct_overlay2.png", engine::Vec2(480, 286))->setOpacity(255);
    addLabel(quitLayer, gLocalizedString("LettresSceneQuitTitle"), 56, engine::Vec2(480, 444), layout::kGrey);
    engine::Label* text =
        engine::Label::create(gLocalizedString("LettresSceneQuitText"), layout::kFont, 42,
                              engine::Size(880, 200), engine::TextHAlign::Center, engine::TextVAlign::Center);
    text->setColor(layout::kGrey);
    text->setPosition(engine::Vec2(480, 210));
    quitLayer->addChild(text);
    struct Entry {
        const char* picture;
        engine::SEL_MenuHandler handler;
        engine::Vec2 position;
    };
    const Entry entries[] = {
        {"GFX/COMMON/bt_menu", engine::menuSelector(&LettresScene::goToMainMenu), kMenuPos},
        {"GFX/COMMON/bt_restart", engine::menuSelector(&LettresScene::goToLettresScene),
         engine::Vec2(222, 60)},
        {"GFX/COMMON/bt_chiffres", engine::menuSelector(&LettresScene::goToChiffresScene),
         engine::Vec2(480, 60)},
        {"GFX/COMMON/bt_suite", engine::menuSelector(&LettresScene::cancelQuit), engine::Vec2(736, 60)},
    };
    for (const Entry& e : entries) {
        Button* b = Button::buttonWithImage(e.picture, this, e.handler, false, e.position);
        quitLayer->addChild(b);
        quitButtons.push_back(b);
    }
}

void LettresScene::createQuitDuoScreen() {
    quitLayer = layout::createOverlay();
    addChild(quitLayer, kQuitLayerZ);
    addSprite(quitLayer, "GFX/COMMON/ct_bg_common.png", layout::kReferenceCenter);
    addSprite(quitLayer, "GFX/COMMON/ct_overlay2.png", engine::Vec2(480, 286))->setOpacity(255);
    addLabel(quitLayer, gLocalizedString("DuoQuitText"), 38.5f, engine::Vec2(480, 280), layout::kGrey);
    Button* yes =
        Button::buttonWithImage("GFX/COMMON/bt_oui", this, engine::menuSelector(&LettresScene::goToMainMenu),
                                false, engine::Vec2(720, 80));
    Button* no =
        Button::buttonWithImage("GFX/COMMON/bt_non", this, engine::menuSelector(&LettresScene::cancelQuit),
                                false, engine::Vec2(240, 80));
    quitLayer->addChild(yes);
    quitLayer->addChild(no);
    quitButtons = {yes, no};
}

void LettresScene::showQuitScreen(engine::Ref* /*sender*/) {
    if (!interfaceShown) {
        goToMainMenu(nullptr);
        return;
    }
    quitCovers = playLayer;
    layout::showOverlay(quitLayer, playLayer);
    quitShown = true;
    showQuitButtons();
}

void LettresScene::showQuitButtons() {
    float delay = 0.2f;
    for (Button* b : quitButtons) {
        b->stopAllActions();
        b->setScale(0);
        b->runAction(engine::Sequence::create({
            engine::DelayTime::create(delay),
            engine::ScaleTo::create(0.2f, 1.2f),
            engine::ScaleTo::create(0.05f, 1.0f),
            engine::CallFunc::create([] { Singleton::getInstance()->playShowBTFX(); }),
        }));
        delay += 0.2f;
    }
}

// The duo's question stands in for whatever is on screen: the round, the
// announcement of the next player, or the connected wait.
void LettresScene::showQuitDuoScreen(engine::Ref* /*sender*/) {
    if (quitShown) return;
    quitCovers = playLayer;
    for (engine::Node* layer :
         {static_cast<engine::Node*>(duoLayer), static_cast<engine::Node*>(duoWaitLayer)})
        if (layer && !layout::isParked(layer)) quitCovers = layer;
    layout::showOverlay(quitLayer, quitCovers);
    quitShown = true;
}

void LettresScene::cancelQuit(engine::Ref* /*sender*/) {
    layout::hideOverlay(quitLayer, quitCovers ? quitCovers : playLayer);
    quitShown = false;
}

void LettresScene::goToMainMenu(engine::Ref* /*sender*/) {
    disableButtons();
    if (peerConnected()) peerLink()->disconnectDevice();
    if (isTraining())
        difficultyService()->stageEnded(askbluai_Result_Abandoned, askbluai_How_Normal, helpedArg);
    engine::Audio::getInstance()->stopBackgroundMusic();
    replaceBy(newMainMenuScene());
}

void LettresScene::goToLettresScene(engine::Ref* /*sender*/) {
    disableButtons();
    Singleton::getInstance()->setPlayMode(kPlayModeTrainingLetters);
    engine::Audio::getInstance()->stopBackgroundMusic();
    replaceBy(LettresScene::scene());
}

void LettresScene::goToChiffresScene(engine::Ref* /*sender*/) {
    disableButtons();
    engine::Audio::getInstance()->stopBackgroundMusic();
    Singleton* context = Singleton::getInstance();
    context->setPlayMode(kPlayModeTrainingNumbers);
    context->setGameMode(kGameModeTraining);
    replaceBy(newTimeSelectScene());
}

void LettresScene::disableButtons() {
    for (Button* b : quitButtons) b->setIsEnabled(false);
    if (abandonBT) abandonBT->setIsEnabled(false);
    if (validateBT) validateBT->setIsEnabled(false);
    if (duoContinueBT) duoContinueBT->setIsEnabled(false);
}

void LettresScene::keyBackClicked() {
    if (leaving) return;
    if (quitShown) {
        cancelQuit(nullptr);
    } else if (isTraining()) {
        showQuitScreen(nullptr);
    } else if (isDuo()) {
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
    engine::UserDefault* store = engine::UserDefault::getInstance();
    const std::string name = store->getStringForKey(slotKey("userName"));
    const int avatar = store->getIntegerForKey(slotKey("userAvatar"));

    duoLayer = layout::createOverlay();
    addChild(duoLayer, 0);
    addSprite(duoLayer, kBackground, layout::kReferenceCenter);
    addSprite(duoLayer, kDuoPanel, kDuoPanelPos)->setOpacity(255);
    addLabel(duoLayer, gLocalizedString("ChiffresSceneDuoTitle"), 42, kDuoTitlePos)->setOpacity(255);
    duoNameLabel = addLabel(duoLayer, name, 42, kDuoNamePos, layout::kGrey, 1);
    addLabel(duoLayer, gLocalizedString("ChiffresSceneDuoTexte"), 42, kDuoTextPos, layout::kGrey);
    addSprite(duoLayer, kNotebook, kDuoNotebookPos);
    duoContinueBT =
        Button::buttonWithImage("GFX/COMMON/bt_suite", this, engine::menuSelector(&LettresScene::enterResult),
                                false, kDuoContinuePos);
    duoLayer->addChild(duoContinueBT, 1);

    // On the play layer, shown during an entry: whose word is being entered.
    duoTurnLabel = addLabel(playLayer, "", 42, kTurnLabelDuoPos, engine::Color3B::white(), 3);
    duoTurnLabel->setVisible(false);
    showDuoPlayer(name, avatar);
    duoPhase = LettersDuo::kThinking;
}

// Puts the player about to enter on the duo layer (big avatar, name) and on
// the play layer (small avatar, turn label); the small avatar keeps its visibility.
void LettresScene::showDuoPlayer(const std::string& name, int avatar) {
    const bool smallShown = duoSmallAvatar && duoSmallAvatar->isVisible();
    if (duoAvatar) duoAvatar->removeFromParent();
    if (duoSmallAvatar) duoSmallAvatar->removeFromParent();
    duoAvatar = addSprite(duoLayer, avatarPicture(avatar), kDuoAvatarPos, 1);
    duoSmallAvatar = addSprite(playLayer, avatarPicture(avatar), kSmallAvatarPos, 3);
    duoSmallAvatar->setScale(kSmallAvatarScale);
    duoSmallAvatar->setVisible(smallShown);
    duoNameLabel->setString(name);
    duoTurnLabel->setString(LettersDuo::answerCaption(gLocalizedString("DuoPlayerAnswer"), name));
}

// The play layer gives way to the duo layer, and the entry to come is labelled.
// Behind an open quit question the announcement waits for it to close.
void LettresScene::showDuoAnnouncement() {
    layout::park(playLayer);
    if (quitShown)
        quitCovers = duoLayer;
    else
        layout::showOverlay(duoLayer);
    duoTurnLabel->setVisible(true);
    duoSmallAvatar->setVisible(true);
}

// Both players think on paper: the tiles stay untouchable, a note says so.
void LettresScene::buildThinkingScreen() {
    engine::Sprite* panel = addSprite(playLayer, kEntryPanel, kThinkingPanelPos);
    panel->setOpacity(255);
    thinkingScreen = {
        panel,
        addSprite(playLayer, kThinkingSupport, kThinkingSupportPos),
        addLabel(playLayer, gLocalizedString("LettresSceneDuoWait"), 38.5f, kThinkingTextPos, layout::kGrey),
        addSprite(playLayer, kNotebook, kThinkingNotebookPos),
    };
    if (abandonBT) abandonBT->setIsVisible(true);
    validateBT->setIsVisible(true);
}

void LettresScene::endDuoWait() {
    if (duoPhase != LettersDuo::kThinking) return;
    gauge->setVisible(false);
    gaugeBackground->setVisible(false);
    engine::Audio::getInstance()->stopBackgroundMusic();
    duoPhase = LettersDuo::kPlayer1Enters;
    showDuoAnnouncement();
    for (engine::Node* n : thinkingScreen) n->removeFromParent();
    thinkingScreen.clear();
    if (abandonBT) abandonBT->setIsVisible(false);
}

void LettresScene::enterResult(engine::Ref* /*sender*/) {
    layout::hideOverlay(duoLayer, playLayer);
    // Player 1's board; the guest finds it shown already, emptied.
    if (duoPhase == LettersDuo::kPlayer1Enters && !interfaceShown) showInterface();
}

void LettresScene::displayP2turn() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    showDuoPlayer(store->getStringForKey(slotKey("guestName")),
                  store->getIntegerForKey(slotKey("guestAvatar")));
    duoSmallAvatar->setVisible(true);
}

void LettresScene::createDuoWaitScreen() {
    layout::park(playLayer);
    gauge->setVisible(false);
    gaugeBackground->setVisible(false);
    duoWaitLayer = layout::createRootSprite();
    addChild(duoWaitLayer, 0);
    addSprite(duoWaitLayer, "GFX/COMMON/ct_bg_common.png", layout::kReferenceCenter);
    addSprite(duoWaitLayer, kOverlay, kOverlayPos)->setOpacity(255);
    addLabel(duoWaitLayer, gLocalizedString("DuoSceneTitleConnected"), 42, kDuoTitlePos)->setOpacity(255);
    addLabel(duoWaitLayer, gLocalizedString("DuoConnectedWait"), 38.5f, kDuoTextPos, layout::kGrey);
    // Behind an open quit question the wait screen comes when it closes.
    if (quitShown) {
        layout::park(duoWaitLayer);
        quitCovers = duoWaitLayer;
    }
}

void LettresScene::solutionDuoConnectSequence(float /*dt*/) {
    setUserResult();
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
