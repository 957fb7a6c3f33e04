#include "numbers/ChiffresScene.h"

#include <algorithm>
#include <cstdio>

#include "bridge/MultipeerConnectivityInterface.h"
#include "bridge/askbluai_Interface.h"
#include "core/Button.h"
#include "core/KeyShortcuts.h"
#include "core/Layout.h"
#include "core/ScreenLinks.h"
#include "core/Singleton.h"
#include "daily/DailyRun.h"
#include "engine/Action.h"
#include "engine/Animation.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"
#include "engine/UserDefault.h"
#include "match/FeedbackRules.h"
#include "numbers/NumberDraw.h"
#include "numbers/NumberElement.h"
#include "numbers/NumbersOpponent.h"
#include "duo/PartnerWatch.h"

using engine::Vec2;

namespace {

// ---- layout ----

// Play layer.
constexpr const char* kPlayBackground = "GFX/CHIFFRES/ct_bg_mode_chiffres.png";
constexpr std::array<float, ChiffresScene::kTiles> kTileX = {68, 234, 404, 572, 734, 894};
constexpr float kTileY = 508;
constexpr Vec2 kTargetBackgroundPos{138, 604};
constexpr std::array<Vec2, 3> kDigitPos = {Vec2{74, 604}, Vec2{138, 604}, Vec2{202, 604}};
constexpr Vec2 kAbandonPos{854, 604};

// Board: rows of lines 1 to 5, columns of the left number, operator, right number, "=", result.
constexpr std::array<float, ChiffresScene::kLines> kRowY = {414, 340, 264, 190, 114};
constexpr float kLeftX = 114, kOperatorX = 280, kRightX = 446, kEqualX = 572, kResultX = 692;
constexpr Vec2 kOperatorPanelPos{832, 0};
constexpr std::array<Vec2, 4> kOperatorButtonPos = {Vec2{62, 398}, Vec2{62, 284}, Vec2{62, 168},
                                                    Vec2{62, 54}};
constexpr std::array<const char*, 4> kOperatorButtons = {"bt_chiffres_plus", "bt_chiffres_soustract",
                                                         "bt_chiffres_multiply", "bt_chiffres_divide"};
// The signs a player reads on the board: plus, minus (U+2212), times and divided by.
constexpr std::array<const char*, 4> kOperatorSigns = {"+", "\u2212", "\u00D7", "\u00F7"};
constexpr Vec2 kCancelPos{408, 32}, kCancelAllPos{108, 32}, kValidatePos{704, 32};
constexpr uint8_t kTypedOpacity = 120;

// Timer layer.
constexpr Vec2 kGaugeBackgroundPos{474, 604};
constexpr Vec2 kGaugePos{290, 604};
constexpr engine::Color3B kGaugeGreen{142, 188, 62};
constexpr engine::Color3B kGaugeYellow{255, 227, 0};
constexpr engine::Color3B kGaugeOrange{236, 112, 46};

// The local duo's thinking note.
constexpr const char* kDuoWaitPanel = "GFX/COMMON/ct_overlay2.png";
constexpr Vec2 kDuoWaitPanelPos{414, 264};
constexpr float kDuoWaitPanelScale = 0.86f;
constexpr Vec2 kDuoWaitTextPos{270, 272};
constexpr Vec2 kDuoWaitNotebookPos{600, 272};

// Wait layer.
constexpr engine::Color3B kWaitTextColor{102, 102, 102};

// Duo.
// The announcement's panel is the smaller one, at 318 (was the common one at
// 286), its bottom corners over the next button; what stands on it is 20 to
// 42 higher (was 440, 360, 280 and 142).
constexpr Vec2 kDuoPanelPos{480, 318};
constexpr Vec2 kDuoAvatarPos{480, 460}, kDuoNamePos{480, 380};
constexpr Vec2 kDuoTextPos{480, 300}, kDuoNotebookPos{464, 184};
constexpr Vec2 kSmallAvatarPos{858, 592}, kAnswerLabelPos{474, 604};
constexpr float kSmallAvatarScale = 0.7f;

// Sounds.
constexpr const char* kShowSound = "Sounds/apparition.m4v";
constexpr const char* kRollSound = "Sounds/rolling.m4v";
constexpr const char* kDropSound = "Sounds/item_drop.m4v";
constexpr const char* kBackSound = "Sounds/item_back.m4v";
constexpr const char* kWaitMusic = "Sounds/wait.m4v";
constexpr const char* kLastSecondsMusic = "Sounds/mus_fin.m4v";

// Reveal timeline (seconds from the draw).
constexpr float kFirstTileDelay = 0.5f, kTileStep = 0.4f;
constexpr float kTargetDelay = 2.9f, kTimerDelay = 2.75f, kRollEnd = 5.15f;
constexpr float kRollFrameDelay = 0.025f;
constexpr unsigned kRollTurns = 3;
constexpr float kRollLength = 0.75f;
constexpr float kSolveDelay = 0.1f;

std::string formatInt(const char* format, int value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// A label as big as its text; a text of several lines is centred.
engine::Label* textLabel(const std::string& text, float size, const engine::Color3B& color, const Vec2& pos) {
    engine::Label* label =
        engine::Label::create(text, layout::kFont, size, engine::Size(0, 0), engine::TextHAlign::Center);
    label->setColor(color);
    label->setPosition(pos);
    return label;
}

engine::Label* boxedLabel(const std::string& text, float size, const engine::Size& box,
                          const engine::Color3B& color, const Vec2& pos) {
    engine::Label* label = engine::Label::create(text, layout::kFont, size, box, engine::TextHAlign::Center,
                                                 engine::TextVAlign::Center);
    label->setColor(color);
    label->setPosition(pos);
    return label;
}

engine::Sprite* picture(const std::string& file, const Vec2& pos) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    sprite->setPosition(pos);
    return sprite;
}

engine::Sprite* frame(const std::string& name, const Vec2& pos) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(name);
    sprite->setPosition(pos);
    return sprite;
}

std::string avatarPicture(int avatar) {
    return formatInt("GFX/AVATARS/ct_avatar_%02d.png", avatar);
}

std::string withName(const std::string& key, const std::string& name) {
    return feedback::formatText(gLocalizedString(key), {name});
}

engine::UserDefault* store() {
    return engine::UserDefault::getInstance();
}

engine::Audio* audio() {
    return engine::Audio::getInstance();
}

}  // namespace

// ---- start-up ----

engine::Scene* ChiffresScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (auto* layer = engine::createAutoreleased<ChiffresScene>()) scene->addChild(layer);
    return scene;
}

ChiffresScene::~ChiffresScene() {
    if (rollAnimation) rollAnimation->release();
}

bool ChiffresScene::init() {
    if (!engine::Layer::init()) return false;
    Singleton* context = Singleton::getInstance();
    connected = context->getGameMode() == kGameModeDuo &&
                MultipeerConnectivityInterface::sharedMultipeerConnectivity()->isConnected();

    // 1-3. The back key (and the keyboard), the stage tag and the adaptive-difficulty service.
    setKeypadEnabled(true);
    setKeyboardEnabled(true);
    helpedArg = howArg = resultArg = 0;
    if (isTraining()) {
        stageTag = "Numbers_Train";
        const int time = context->getGameTime();
        helpedArg = time == -1 ? askbluai_Helped_NoTimeLimit
                               : (time == 90 ? askbluai_Helped_LongTime : askbluai_Helped_ShortTime);
    } else if (isSolo()) {
        stageTag = formatInt("Numbers_%02d", store()->getIntegerForKey(NumbersOutcome::profileKey(
                                                 "currentAdversaire", profileSlot())));
    }
    context->setStageTag(stageTag);
    if (!isDuo() && !isDaily()) askbluai_Interface::getInstance()->stageStarted(stageTag);
    if (isSolo()) askbluai_Interface::getInstance()->askBLUDiff(stageTag);

    // 4. The timer layer and the round's pictures.
    timerLayer = layout::createRootSprite();
    addChild(timerLayer, 10);
    gaugeBackground = picture("GFX/COMMON/ct_jauge_fond.png", kGaugeBackgroundPos);
    gaugeBackground->setVisible(false);
    timerLayer->addChild(gaugeBackground);
    gauge = picture("GFX/COMMON/ct_jauge.png", kGaugePos);
    gauge->setAnchorPoint(Vec2(0, 0.5f));
    gauge->setColor(kGaugeGreen);
    gauge->setVisible(false);
    timerLayer->addChild(gauge, 1);
    secondsLabel = layout::addSecondsLeft(gaugeBackground);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    quitShown = false;
    restarting = false;

    // 5. The layers.
    if (isDuo())
        createQuitDuoScreen();
    else
        createQuitScreen();
    timerPhase = 1;
    validating = false;
    createPlayScreen();
    if (isLocalDuo()) {
        duoPhase = 0;
        createDuoScreen();
    }
    createWaitScreen();

    // 6. The round's state.
    gameTime = static_cast<float>(context->getGameTime());
    interfaceShown = false;
    elapsed = 0;
    gaugeWidth = kGaugeWidth;

    // 7. The draw, which starts the reveal.
    engine::Random::srand(static_cast<unsigned>(engine::Random::time()));
    selectNumbers();

    // 8.
    context->setLastScene(kSceneChiffres);
    audio()->preloadEffect(kShowSound);
    audio()->preloadEffect(kRollSound);
    audio()->preloadEffect(kBackSound);
    if (connected) duo::PartnerWatch::watch(this);
    return true;
}

bool ChiffresScene::isTraining() const {
    return Singleton::getInstance()->getPlayMode() == kPlayModeTrainingNumbers;
}

bool ChiffresScene::isDaily() const {
    return Singleton::getInstance()->getGameMode() == kGameModeDaily && daily::currentRun().active;
}

bool ChiffresScene::isSolo() const {
    const int mode = Singleton::getInstance()->getGameMode();
    return mode == kGameModeSolo || mode == kGameModeChallenge;
}

bool ChiffresScene::isDuo() const {
    return Singleton::getInstance()->getGameMode() == kGameModeDuo;
}

int ChiffresScene::profileSlot() const {
    return store()->getIntegerForKey("currentPlayer");
}

// ---- building ----

void ChiffresScene::createPlayScreen() {
    playLayer = layout::createRootSprite();
    addChild(playLayer, 0);
    playLayer->addChild(picture(kPlayBackground, layout::kReferenceCenter), 0);

    createInterface();
    createOperators();

    // The board: the "=" of each line, hidden until the line is complete.
    for (int line = 0; line < kLines; ++line) {
        engine::Sprite* equal = frame("ct_chiffres_egal.png", Vec2(kEqualX, kRowY[line]));
        equal->setVisible(false);
        playLayer->addChild(equal, 1);
        equalSigns[line] = equal;
    }
    currentLine = 0;
    entryState = 1;
    lineComplete = false;
    lineOps.fill(0);
    usedTiles.clear();
    history.clear();

    if (isTraining()) {
        abandonButton =
            Button::buttonWithImage("GFX/COMMON/bt_abandon", this,
                                    engine::menuSelector(&ChiffresScene::showQuitScreen), false, kAbandonPos);
    } else if (isDuo()) {
        abandonButton = Button::buttonWithImage("GFX/COMMON/bt_abandon", this,
                                                engine::menuSelector(&ChiffresScene::showQuitDuoScreen),
                                                false, kAbandonPos);
    }
    if (abandonButton) playLayer->addChild(abandonButton, 2);
}

void ChiffresScene::createInterface() {
    // The target: its frame and three digits showing 0 until they have rolled.
    playLayer->addChild(frame("ct_fond_objectif.png", kTargetBackgroundPos), 1);
    for (size_t i = 0; i < digitSprites.size(); ++i) {
        digitSprites[i] = frame("ct_chiffres_0.png", kDigitPos[i]);
        playLayer->addChild(digitSprites[i], 2);
    }
    if (!rollAnimation) {
        std::vector<engine::SpriteFrame*> frames;
        for (int digit = 0; digit <= 9; ++digit)
            frames.push_back(engine::SpriteFrameCache::getInstance()->spriteFrameByName(
                formatInt("ct_chiffres_%d.png", digit)));
        rollAnimation = engine::Animation::create(frames, kRollFrameDelay);
        rollAnimation->retain();
        engine::AnimationCache::getInstance()->addAnimation(rollAnimation, "random");
    }

    // The undo, clear-board and validate buttons, hidden until the interface is shown.
    cancelButton =
        Button::buttonWithImage("GFX/COMMON/bt_annuler", this,
                                engine::menuSelector(&ChiffresScene::pressCancelBT), false, kCancelPos);
    cancelAllButton =
        Button::buttonWithImage("GFX/COMMON/bt_tout_annuler", this,
                                engine::menuSelector(&ChiffresScene::pressCancelAllBT), false, kCancelAllPos);
    validateButton =
        Button::buttonWithImage("GFX/COMMON/bt_valider", this,
                                engine::menuSelector(&ChiffresScene::pressValidateBT), false, kValidatePos);
    for (Button* b : {cancelButton, cancelAllButton, validateButton}) {
        b->setIsVisible(false);
        playLayer->addChild(b, 2);
    }

    // The digits typed that may still become a longer number, faded.
    typedLabel = engine::Label::create("", layout::kFont, NumberElement::kFontSize);
    typedLabel->setColor(NumberElement::kTextColor);
    typedLabel->setOpacity(kTypedOpacity);
    typedLabel->setVisible(false);
    playLayer->addChild(typedLabel, 3);
}

void ChiffresScene::createOperators() {
    operatorPanel = engine::Sprite::create();
    operatorPanel->setPosition(kOperatorPanelPos);
    playLayer->addChild(operatorPanel, 2);
    const std::array<engine::SEL_MenuHandler, 4> handlers = {
        engine::menuSelector(&ChiffresScene::pressAddBT), engine::menuSelector(&ChiffresScene::pressSubBT),
        engine::menuSelector(&ChiffresScene::pressMultBT), engine::menuSelector(&ChiffresScene::pressDivBT)};
    for (size_t i = 0; i < operatorButtons.size(); ++i) {
        operatorButtons[i] = Button::buttonWithSpriteFrame(kOperatorButtons[i], this, handlers[i], false,
                                                           kOperatorButtonPos[i]);
        operatorButtons[i]->setIsVisible(false);
        operatorPanel->addChild(operatorButtons[i]);
    }
    operatorPanel->setVisible(false);
}

void ChiffresScene::createQuitScreen() {
    quitLayer = layout::createOverlay();
    addChild(quitLayer, 0);
    quitLayer->addChild(picture("GFX/CHIFFRES/ct_bg_chiffres.png", layout::kReferenceCenter));
    engine::Sprite* overlay = picture("GFX/COMMON/ct_overlay2.png", Vec2(480, 286));
    overlay->setOpacity(255);
    quitLayer->addChild(overlay);
    quitLayer->addChild(
        textLabel(gLocalizedString("ChiffresQuitSceneTitle"), 56, layout::kGrey, Vec2(480, 444)));
    quitLayer->addChild(boxedLabel(gLocalizedString("ChiffresQuitSceneText"), 42, engine::Size(880, 200),
                                   layout::kGrey, Vec2(480, 210)));
    struct QuitButton {
        const char* picture;
        Vec2 position;
        engine::SEL_MenuHandler handler;
    };
    const std::array<QuitButton, 4> buttons = {{
        {"GFX/COMMON/bt_menu", Vec2(52, 586), engine::menuSelector(&ChiffresScene::goToMainMenu)},
        {"GFX/COMMON/bt_restart", Vec2(222, 60), engine::menuSelector(&ChiffresScene::goToChiffresScene)},
        {"GFX/COMMON/bt_lettres", Vec2(480, 60), engine::menuSelector(&ChiffresScene::goToLettresScene)},
        {"GFX/COMMON/bt_suite", Vec2(736, 60), engine::menuSelector(&ChiffresScene::cancelQuit)},
    }};
    for (const QuitButton& b : buttons) {
        Button* button = Button::buttonWithImage(b.picture, this, b.handler, false, b.position);
        quitLayer->addChild(button, 1);
        quitButtons.push_back(button);
    }
}

void ChiffresScene::createQuitDuoScreen() {
    quitLayer = layout::createOverlay();
    addChild(quitLayer, 0);
    quitLayer->addChild(picture("GFX/COMMON/ct_bg_common.png", layout::kReferenceCenter));
    quitLayer->addChild(picture("GFX/COMMON/ct_overlay2.png", Vec2(480, 286)));
    quitLayer->addChild(textLabel(gLocalizedString("DuoQuitText"), 38.5f, layout::kGrey, Vec2(480, 280)));
    Button* yes = Button::buttonWithImage(
        "GFX/COMMON/bt_oui", this, engine::menuSelector(&ChiffresScene::goToMainMenu), false, Vec2(720, 80));
    Button* no = Button::buttonWithImage(
        "GFX/COMMON/bt_non", this, engine::menuSelector(&ChiffresScene::cancelQuit), false, Vec2(240, 80));
    for (Button* b : {yes, no}) {
        quitLayer->addChild(b, 1);
        quitButtons.push_back(b);
    }
}

void ChiffresScene::createDuoScreen() {
    const int slot = profileSlot();
    const std::string name = store()->getStringForKey(NumbersOutcome::profileKey("userName", slot));
    const int avatar = store()->getIntegerForKey(NumbersOutcome::profileKey("userAvatar", slot));

    duoLayer = layout::createOverlay();
    addChild(duoLayer, 0);
    duoLayer->addChild(picture("GFX/CHIFFRES/ct_bg_chiffres.png", layout::kReferenceCenter));
    duoLayer->addChild(picture("GFX/COMMON/ct_overlay2.png", kDuoPanelPos));
    duoLayer->addChild(
        textLabel(gLocalizedString("ChiffresSceneDuoTitle"), 42, engine::Color3B::white(), Vec2(480, 592)));
    duoNameLabel = textLabel(name, 42, layout::kGrey, kDuoNamePos);
    duoLayer->addChild(duoNameLabel, 1);
    duoLayer->addChild(
        textLabel(gLocalizedString("ChiffresSceneDuoTexte"), 42, layout::kGrey, kDuoTextPos));
    duoLayer->addChild(picture("GFX/COMMON/ct_carnet_wait.png", kDuoNotebookPos));
    duoContinueButton = Button::buttonWithImage(
        "GFX/COMMON/bt_suite", this, engine::menuSelector(&ChiffresScene::enterResult), false, Vec2(908, 52));
    duoLayer->addChild(duoContinueButton, 1);

    // On the play layer, shown while a player enters: whose answer it is.
    duoAnswerLabel =
        textLabel(withName("DuoPlayerAnswer", name), 42, engine::Color3B::white(), kAnswerLabelPos);
    duoAnswerLabel->setVisible(false);
    playLayer->addChild(duoAnswerLabel, 3);
    showDuoPlayer(name, avatar);
}

// Puts the avatar of the player about to enter on the duo layer and on the play layer.
void ChiffresScene::showDuoPlayer(const std::string& name, int avatar) {
    const bool smallShown = duoSmallAvatar && duoSmallAvatar->isVisible();
    if (duoAvatar) duoAvatar->removeFromParent();
    if (duoSmallAvatar) duoSmallAvatar->removeFromParent();
    duoAvatar = picture(avatarPicture(avatar), kDuoAvatarPos);
    duoLayer->addChild(duoAvatar, 1);
    duoSmallAvatar = picture(avatarPicture(avatar), kSmallAvatarPos);
    duoSmallAvatar->setScale(kSmallAvatarScale);
    duoSmallAvatar->setVisible(smallShown);
    playLayer->addChild(duoSmallAvatar, 3);
    duoNameLabel->setString(name);
    duoAnswerLabel->setString(withName("DuoPlayerAnswer", name));
}

void ChiffresScene::createWaitScreen() {
    waitLayer = layout::createOverlay();
    addChild(waitLayer, 11);
    waitLayer->addChild(picture("GFX/CHIFFRES/ct_bg_chiffres.png", layout::kReferenceCenter));
    engine::Sprite* overlay = picture("GFX/COMMON/ct_overlay.png", Vec2(480, 286));
    overlay->setOpacity(255);
    waitLayer->addChild(overlay);
    // The hourglass above the text, never behind it.
    waitLayer->addChild(frame("ct_wait_pic.png", Vec2(480, 390)));
    waitLayer->addChild(
        textLabel(gLocalizedString("ChiffresSceneWaitTitle"), 42, engine::Color3B::white(), Vec2(480, 592)));
    waitLayer->addChild(boxedLabel(gLocalizedString("ChiffresSceneWaitTexte"), 42, engine::Size(960, 560),
                                   kWaitTextColor, Vec2(480, 230)));
}

// ---- draw and reveal ----

void ChiffresScene::selectNumbers() {
    std::array<int, kTiles> values{};
    if (connected) {
        MultipeerConnectivityInterface* link = MultipeerConnectivityInterface::sharedMultipeerConnectivity();
        for (int k = 0; k < kTiles; ++k) {
            values[k] = link->numbers[k];
            link->numbers[k] = 0;
        }
    } else if (isDaily()) {
        values = daily::currentRun().draw.plates;
    } else {
        values = NumberDraw::drawNumbers();
    }

    const std::array<engine::SEL_MenuHandler, kTiles> handlers = {
        engine::menuSelector(&ChiffresScene::pressNumb1), engine::menuSelector(&ChiffresScene::pressNumb2),
        engine::menuSelector(&ChiffresScene::pressNumb3), engine::menuSelector(&ChiffresScene::pressNumb4),
        engine::menuSelector(&ChiffresScene::pressNumb5), engine::menuSelector(&ChiffresScene::pressNumb6)};
    for (int k = 0; k < kTiles; ++k) {
        NumberElement* tile = NumberElement::NumberElementWithValue(this, handlers[k], values[k],
                                                                    Vec2(kTileX[k], kTileY), false);
        playLayer->addChild(tile, 2);
        tile->setIsVisible(false);
        tile->setIsEnabled(false);
        tile->runAction(engine::Sequence::create({
            engine::DelayTime::create(kFirstTileDelay + kTileStep * static_cast<float>(k)),
            engine::Show::create(),
            engine::CallFunc::create([this] { playShowNumberFX(); }),
        }));
        tiles[k] = tile;
    }

    std::vector<engine::FiniteTimeAction*> reveal = {
        engine::DelayTime::create(kTargetDelay),
        engine::CallFunc::create([this] { selectResult(); }),
        engine::DelayTime::create(kTimerDelay),
        engine::CallFunc::create([this] { startTimer(); }),
    };
    // In a local duo the players first think on paper: the board comes later.
    if (!isLocalDuo()) reveal.push_back(engine::CallFunc::create([this] { showInterface(); }));
    runAction(engine::Sequence::create(reveal));
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kRollEnd),
        engine::CallFunc::create([this] { stopRollNumberFX(); }),
    }));
}

void ChiffresScene::selectResult() {
    if (connected) {
        MultipeerConnectivityInterface* link = MultipeerConnectivityInterface::sharedMultipeerConnectivity();
        for (size_t i = 0; i < targetDigits.size(); ++i) {
            targetDigits[i] = link->digits[i];
            link->digits[i] = 0;
        }
    } else if (isDaily()) {
        const int target = daily::currentRun().draw.target;
        targetDigits = {target / 100, target / 10 % 10, target % 10};
    } else {
        targetDigits = NumberDraw::drawTargetDigits();
    }
    for (int i = 0; i < 3; ++i) {
        std::vector<engine::FiniteTimeAction*> roll;
        if (i > 0) roll.push_back(engine::DelayTime::create(kRollLength * static_cast<float>(i)));
        roll.push_back(engine::CallFunc::create([this] { playRollNumberFX(); }));
        roll.push_back(engine::Repeat::create(engine::Animate::create(rollAnimation), kRollTurns));
        roll.push_back(engine::CallFunc::create([this, i] { setDigit(i); }));
        digitSprites[i]->runAction(engine::Sequence::create(roll));
    }
}

void ChiffresScene::setCentDigit() {
    setDigit(0);
}

void ChiffresScene::setDecaDigit() {
    setDigit(1);
}

void ChiffresScene::setUnitDigit() {
    setDigit(2);
}

// The roll of one digit ends: its sprite is replaced by the picture of the drawn digit.
void ChiffresScene::setDigit(int index) {
    engine::Sprite*& sprite = digitSprites[static_cast<size_t>(index)];
    if (sprite) playLayer->removeChild(sprite, true);
    sprite = frame(formatInt("ct_chiffres_%d.png", targetDigits[static_cast<size_t>(index)]),
                   kDigitPos[static_cast<size_t>(index)]);
    playLayer->addChild(sprite, 2);
}

void ChiffresScene::playRollNumberFX() {
    rollSoundId = audio()->playEffect(kRollSound, false);
}

void ChiffresScene::stopRollNumberFX() {
    audio()->stopEffect(rollSoundId);
}

void ChiffresScene::playShowNumberFX() {
    audio()->playEffect(kShowSound);
}

std::array<int, ChiffresScene::kTiles> ChiffresScene::getTileValues() const {
    std::array<int, kTiles> values{};
    for (int k = 0; k < kTiles; ++k) values[k] = tiles[k] ? tiles[k]->getValue() : 0;
    return values;
}

int ChiffresScene::getTarget() const {
    return NumberDraw::targetFromDigits(targetDigits);
}

// ---- calculation entry ----

void ChiffresScene::pressNumb1(engine::Ref*) {
    pressTile(0);
}
void ChiffresScene::pressNumb2(engine::Ref*) {
    pressTile(1);
}
void ChiffresScene::pressNumb3(engine::Ref*) {
    pressTile(2);
}
void ChiffresScene::pressNumb4(engine::Ref*) {
    pressTile(3);
}
void ChiffresScene::pressNumb5(engine::Ref*) {
    pressTile(4);
}
void ChiffresScene::pressNumb6(engine::Ref*) {
    pressTile(5);
}
void ChiffresScene::pressResult1(engine::Ref*) {
    pressResult(0);
}
void ChiffresScene::pressResult2(engine::Ref*) {
    pressResult(1);
}
void ChiffresScene::pressResult3(engine::Ref*) {
    pressResult(2);
}
void ChiffresScene::pressResult4(engine::Ref*) {
    pressResult(3);
}
// No line follows the fifth: its result cannot be used.
void ChiffresScene::pressResult5(engine::Ref*) {}

bool ChiffresScene::pressTile(int index) {
    NumberElement* tile = tiles[static_cast<size_t>(index)];
    if (!tile || !setNumber(tile->getValue())) return false;
    tile->setUsed();
    usedTiles.emplace_back(tile);
    return true;
}

bool ChiffresScene::pressResult(int line) {
    NumberElement* tile = resultTiles[static_cast<size_t>(line)];
    if (!tile || !setNumber(tile->getValue())) return false;
    tile->setUsed();
    usedTiles.emplace_back(tile);
    return true;
}

bool ChiffresScene::setNumber(int n) {
    if (currentLine > kLines - 1) return false;
    const float y = kRowY[static_cast<size_t>(currentLine)];
    bool accepted = false;
    if (entryState == 1) {
        NumberElement* plate = NumberElement::NumberWithValue(n, Vec2(kLeftX, y));
        playLayer->addChild(plate, 2);
        leftPlates[currentLine] = plate;
        entryState = 2;
        history.push_back(2);
        accepted = true;
    } else if (entryState == 2) {
        NumberElement* plate = NumberElement::NumberWithValue(n, Vec2(kRightX, y));
        playLayer->addChild(plate, 2);
        rightPlates[currentLine] = plate;
        entryState = 3;
        if (checkLineResult()) {
            history.push_back(2);
            accepted = true;
        } else {
            playLayer->removeChild(plate, true);
            rightPlates[currentLine] = nullptr;
            entryState = 2;
        }
    }
    // entryState 3: the operator must come first.
    if (lineComplete) {
        lineComplete = false;
        ++currentLine;
    }
    if (accepted) audio()->playEffect(kDropSound);
    return accepted;
}

void ChiffresScene::pressAddBT(engine::Ref*) {
    setOpertator(1);
}
void ChiffresScene::pressSubBT(engine::Ref*) {
    setOpertator(2);
}
void ChiffresScene::pressMultBT(engine::Ref*) {
    setOpertator(3);
}
void ChiffresScene::pressDivBT(engine::Ref*) {
    setOpertator(4);
}

void ChiffresScene::setOpertator(int op) {
    if (currentLine > kLines - 1) return;
    const size_t line = static_cast<size_t>(currentLine);
    if (operatorPlates[line]) {
        // A new operator replaces the one shown, and takes its place in the history.
        playLayer->removeChild(operatorPlates[line], true);
        operatorPlates[line] = nullptr;
        if (!history.empty() && history.back() == 1)
            history.pop_back();
        else if (history.size() >= 2 && history[history.size() - 2] == 1)
            history.erase(history.end() - 2);
    }
    lineOps[line] = op;
    if (!checkLineResult()) {
        lineOps[line] = 0;
        return;
    }
    engine::Sprite* plate = frame("ct_chiffres_plaque.png", Vec2(kOperatorX, kRowY[line]));
    plate->setOpacity(0);
    engine::Label* sign = engine::Label::create(kOperatorSigns[static_cast<size_t>(op - 1)], layout::kFont,
                                                NumberElement::kFontSize);
    sign->setColor(NumberElement::kTextColor);
    sign->setPosition(NumberElement::kLabelInPlate);
    plate->addChild(sign);
    playLayer->addChild(plate, 2);
    operatorPlates[line] = plate;
    audio()->playEffect(kDropSound);
    history.push_back(1);
    if (lineComplete) {
        lineComplete = false;
        ++currentLine;
    }
}

bool ChiffresScene::checkLineResult() {
    const size_t line = static_cast<size_t>(currentLine);
    if (entryState != 3 || lineOps[line] == 0) return true;
    const long a = leftPlates[line]->getValue();
    const long b = rightPlates[line]->getValue();
    long result = 0;
    switch (lineOps[line]) {
        case 1:
            result = a + b;
            break;
        case 2:
            result = a - b;
            break;
        case 3:
            result = a * b;
            break;
        case 4:
            if (b < 1 || a % b != 0) return false;
            result = a / b;
            break;
        default:
            return false;
    }
    if (result < 0 || result > 9999) return false;

    const std::array<engine::SEL_MenuHandler, kLines> handlers = {
        engine::menuSelector(&ChiffresScene::pressResult1),
        engine::menuSelector(&ChiffresScene::pressResult2),
        engine::menuSelector(&ChiffresScene::pressResult3),
        engine::menuSelector(&ChiffresScene::pressResult4),
        engine::menuSelector(&ChiffresScene::pressResult5)};
    NumberElement* tile = NumberElement::NumberElementWithValue(
        this, handlers[line], static_cast<int>(result), Vec2(kResultX, kRowY[line]), true);
    playLayer->addChild(tile, 2);
    resultTiles[line] = tile;
    equalSigns[line]->setVisible(true);
    lineComplete = true;
    entryState = 1;
    return true;
}

void ChiffresScene::removeFromBoard(engine::Node*& node) {
    if (node) playLayer->removeChild(node, true);
    node = nullptr;
}

void ChiffresScene::pressCancelBT(engine::Ref*) {
    if (history.empty()) return;
    audio()->playEffect(kBackSound);
    auto releaseLastTile = [this] {
        if (usedTiles.empty()) return;
        usedTiles.back()->setUnused();
        usedTiles.pop_back();
    };
    auto removeLine = [this](size_t line) {
        engine::Node* result = resultTiles[line];
        removeFromBoard(result);
        resultTiles[line] = nullptr;
        equalSigns[line]->setVisible(false);
    };
    auto removeNode = [this](auto*& slot) {
        engine::Node* node = slot;
        removeFromBoard(node);
        slot = nullptr;
    };

    if (history.back() == 2) {
        if (entryState == 3) {
            // The right number of a line still without its operator.
            removeNode(rightPlates[static_cast<size_t>(currentLine)]);
            releaseLastTile();
            entryState = 2;
        } else if (entryState == 2) {
            removeNode(leftPlates[static_cast<size_t>(currentLine)]);
            releaseLastTile();
            entryState = 1;
        } else {
            // The number completed the line before.
            --currentLine;
            const size_t line = static_cast<size_t>(currentLine);
            removeLine(line);
            removeNode(rightPlates[line]);
            releaseLastTile();
            entryState = 2;
        }
    } else {
        const size_t line = static_cast<size_t>(std::min(currentLine, kLines - 1));
        if (entryState == 2) {
            removeNode(operatorPlates[line]);
            lineOps[line] = 0;
        } else if (entryState == 1 && currentLine <= kLines - 1 && lineOps[line] != 0) {
            // The operator was chosen first on a fresh line.
            removeNode(operatorPlates[line]);
            lineOps[line] = 0;
        } else {
            // The operator completed the line before.
            --currentLine;
            const size_t previous = static_cast<size_t>(currentLine);
            removeLine(previous);
            removeNode(operatorPlates[previous]);
            lineOps[previous] = 0;
            entryState = 3;
        }
    }
    history.pop_back();
}

void ChiffresScene::pressCancelAllBT(engine::Ref*) {
    currentLine = 0;
    entryState = 1;
    audio()->playEffect(kBackSound);
    for (size_t line = 0; line < static_cast<size_t>(kLines); ++line) {
        for (engine::Node* node : std::initializer_list<engine::Node*>{leftPlates[line], operatorPlates[line],
                                                                       rightPlates[line], resultTiles[line]})
            if (node) playLayer->removeChild(node, true);
        leftPlates[line] = nullptr;
        operatorPlates[line] = nullptr;
        rightPlates[line] = nullptr;
        resultTiles[line] = nullptr;
        lineOps[line] = 0;
        equalSigns[line]->setVisible(false);
    }
    lineComplete = false;
    usedTiles.clear();
    history.clear();
    for (NumberElement* tile : tiles)
        if (tile) tile->setUnused();
}

int ChiffresScene::lastLineResult() const {
    if (currentLine < 1) return 0;
    NumberElement* tile = resultTiles[static_cast<size_t>(currentLine - 1)];
    return tile ? tile->getValue() : 0;
}

// ---- the keyboard ----

// Keys work where taps do: on the board, shown, with no question over it and no validation under way.
bool ChiffresScene::takesKeys() const {
    return interfaceShown && !quitShown && !validating && !layout::isParked(playLayer);
}

std::vector<int> ChiffresScene::freeValues() const {
    std::vector<int> values;
    auto add = [&values](const NumberElement* tile) {
        const bool free = tile && tile->getButton() && tile->getButton()->takesTaps();
        values.push_back(free ? tile->getValue() : -1);
    };
    for (const NumberElement* tile : tiles) add(tile);
    // The fifth line's result cannot be used.
    for (int line = 0; line < kLines - 1; ++line) add(resultTiles[static_cast<size_t>(line)]);
    return values;
}

bool ChiffresScene::pick(int tile) {
    return tile < kTiles ? pressTile(tile) : pressResult(tile - kTiles);
}

void ChiffresScene::refuse() {
    KeyShortcuts::playRefused();
}

void ChiffresScene::typeOperator(int op) {
    typing.finish(*this);
    Button* button = operatorButtons[static_cast<size_t>(op - 1)];
    const int line = currentLine;
    if (!button->takesTaps() || line > kLines - 1) {
        refuse();
        return;
    }
    setOpertator(op);
    if (!operatorPlates[static_cast<size_t>(line)]) refuse();
}

bool ChiffresScene::textTyped(const std::string& utf8) {
    if (!takesKeys()) return false;
    for (const std::string& c : engine::utf8Characters(utf8)) {
        if (!takesKeys()) break;
        if (c.size() == 1 && c[0] >= '0' && c[0] <= '9')
            typing.digit(c[0], *this);
        else if (const int op = NumberTyping::operatorFor(c))
            typeOperator(op);
        else
            refuse();
    }
    afterTyping();
    return true;
}

// The digits waiting show, faded, where their number will go, until the pause ends them.
void ChiffresScene::afterTyping() {
    unschedule("typingPause");
    const bool shown = typing.isWaiting() && currentLine < kLines && entryState != 3;
    typedLabel->setVisible(shown);
    if (shown) {
        typedLabel->setString(typing.typed());
        typedLabel->setPosition(
            Vec2(entryState == 1 ? kLeftX : kRightX, kRowY[static_cast<size_t>(currentLine)]));
    }
    if (!typing.isWaiting()) return;
    scheduleOnce(
        [this](float) {
            // Validated or left meanwhile: the digits are dropped.
            if (takesKeys())
                typing.finish(*this);
            else
                typing.clear();
            typedLabel->setVisible(false);
        },
        NumberTyping::kPause, "typingPause");
}

bool ChiffresScene::keyPressed(const engine::KeyEvent& event) {
    if (!takesKeys()) return false;
    const bool wholeBoard = event.code == engine::KeyCode::Delete ||
                            (event.code == engine::KeyCode::BackSpace && event.has(engine::kModCtrl));
    if (event.code == engine::KeyCode::Return) {
        // The number typed goes on the board first; the validate button is the shared Enter.
        typing.finish(*this);
        afterTyping();
        return false;
    }
    if (wholeBoard) {
        typing.clear();
        afterTyping();
        cancelAllButton->press();
        return true;
    }
    if (event.code == engine::KeyCode::BackSpace) {
        // Digits still waiting are taken back first: nothing of them is on the board.
        if (typing.isWaiting())
            typing.clear();
        else
            cancelButton->press();
        afterTyping();
        return true;
    }
    return false;
}

// ---- round flow ----

void ChiffresScene::startTimer() {
    if (gameTime != -1) {
        gaugeBackground->setVisible(true);
        gauge->setVisible(true);
        gauge->setScaleX(1);
        layout::showSecondsLeft(secondsLabel, static_cast<float>(gameTime), elapsed, gauge->getColor());
        schedule(engine::scheduleSelector(&ChiffresScene::updateTimer), gameTime / gaugeWidth);
        // The training draw is made in every mode, then replaced outside training.
        std::string music = formatInt("Sounds/boucle_%i.m4v", engine::Random::rand() % 3 + 1);
        if (!isTraining()) music = formatInt("Sounds/tapis_45s_%i.m4v", engine::Random::rand() % 2 + 1);
        audio()->playBackgroundMusic(music, true);
    }
    if (isLocalDuo()) {
        // The note and its notebook on a white panel over the empty board, as in the letters duo.
        duoWaitPanel = picture(kDuoWaitPanel, kDuoWaitPanelPos);
        duoWaitPanel->setScale(kDuoWaitPanelScale);
        playLayer->addChild(duoWaitPanel, 3);
        duoWaitLabel = textLabel(gLocalizedString("ChiffresSceneDuoWait"), 38.5f, layout::kGrey, kDuoWaitTextPos);
        playLayer->addChild(duoWaitLabel, 3);
        duoWaitNotebook = picture("GFX/COMMON/ct_carnet_wait.png", kDuoWaitNotebookPos);
        playLayer->addChild(duoWaitNotebook, 3);
        validateButton->setIsVisible(true);
    }
}

void ChiffresScene::updateTimer(float dt) {
    elapsed += dt;
    if (timerPhase == 2 && gameTime - elapsed < 5) {
        timerPhase = 3;
        gauge->setColor(kGaugeOrange);
        if (isTraining()) audio()->playBackgroundMusic(kLastSecondsMusic, false);
    }
    if (timerPhase == 1 && elapsed > gameTime * 0.5f) {
        timerPhase = 2;
        gauge->setColor(kGaugeYellow);
    }
    if (elapsed > gameTime) {
        unschedule(engine::scheduleSelector(&ChiffresScene::updateTimer));
        gauge->setScaleX(gaugeWidth);
        layout::showSecondsLeft(secondsLabel, static_cast<float>(gameTime), elapsed, gauge->getColor());
        if (isLocalDuo())
            endDuoWait();
        else
            pressValidateBT(nullptr);
        return;
    }
    gauge->setScaleX(elapsed * gaugeWidth / gameTime);
    layout::showSecondsLeft(secondsLabel, static_cast<float>(gameTime), elapsed, gauge->getColor());
}

void ChiffresScene::showInterface() {
    interfaceShown = true;
    operatorPanel->setVisible(true);
    for (Button* b : operatorButtons) b->setIsVisible(true);
    for (Button* b : {cancelButton, cancelAllButton, validateButton}) b->setIsVisible(true);
    for (NumberElement* tile : tiles) tile->setIsEnabled(true);
}

void ChiffresScene::showPlayLayer() {
    playLayer->setPosition(Singleton::getInstance()->getRefOriginPos());
}

void ChiffresScene::hidePlayLayer() {
    layout::park(playLayer);
}

void ChiffresScene::pressValidateBT(engine::Ref*) {
    if (validating) return;
    validating = true;

    // After an entry: the wait screen is drawn, then the solver blocks the frame loop.
    auto solveBehindWaitScreen = [this](void (ChiffresScene::*sequence)()) {
        unschedule(engine::scheduleSelector(&ChiffresScene::updateTimer));
        audio()->stopBackgroundMusic();
        audio()->playBackgroundMusic(kWaitMusic, true);
        hidePlayLayer();
        bringUp(waitLayer);
        scheduleOnce([this, sequence](float) { (this->*sequence)(); }, kSolveDelay, "solve");
    };

    if (!isLocalDuo()) {
        Singleton::getInstance()->setGamePassedTime(elapsed);
        solveBehindWaitScreen(connected ? &ChiffresScene::solutionDuoConnectSequence
                                        : &ChiffresScene::solutionSoloSequence);
        return;
    }
    switch (duoPhase) {
        case 0:  // the thinking time is over for both
            unschedule(engine::scheduleSelector(&ChiffresScene::updateTimer));
            endDuoWait();
            validating = false;
            break;
        case 1:
            solveBehindWaitScreen(&ChiffresScene::solutionDuoSequence);
            break;
        default:
            Singleton::getInstance()->setPlayP2CHValue(lastLineResult());
            setVictory();
            goToFeedback();
            break;
    }
}

void ChiffresScene::solutionSoloSequence() {
    if (solved) return;
    solved = true;
    findSolution();
    setUserResult();
    if (isTraining()) {
        goToFeedback();
    } else if (isDaily()) {
        goToDailyLetters();
    } else {
        setCPUResult();
        scheduleOnce([this](float) { endCPUGame(); }, kSolveDelay, "cpu");
    }
    audio()->stopBackgroundMusic();
}

void ChiffresScene::goToDailyLetters() {
    disableButtons();
    daily::Run& run = daily::currentRun();
    static constexpr char kSigns[] = {'+', '+', '-', '*', '/'};  // by the board's operator code
    run.lines.clear();
    for (int line = 0; line < currentLine && line < kLines; ++line) {
        const size_t l = static_cast<size_t>(line);
        if (!leftPlates[l] || !rightPlates[l] || !resultTiles[l] || lineOps[l] < 1 || lineOps[l] > 4) break;
        run.lines.push_back({leftPlates[l]->getValue(), kSigns[lineOps[l]], rightPlates[l]->getValue(),
                             resultTiles[l]->getValue()});
    }
    run.numbersTenths = daily::tenthsOf(elapsed);
    Singleton::getInstance()->setPlayMode(kPlayModeDailyLetters);
    Singleton::getInstance()->setTimerColor(timerPhase);
    engine::Director::getInstance()->replaceScene(newLettresScene());
}

void ChiffresScene::endCPUGame() {
    setVictory();
    goToFeedback();
}

void ChiffresScene::endDuoWait() {
    gauge->setVisible(false);
    gaugeBackground->setVisible(false);
    audio()->stopBackgroundMusic();
    duoPhase = 1;
    hidePlayLayer();
    bringUp(duoLayer);  // the time may run out under the quit question
    duoAnswerLabel->setVisible(true);
    duoSmallAvatar->setVisible(true);
    if (duoWaitPanel) playLayer->removeChild(duoWaitPanel, true);
    duoWaitPanel = nullptr;
    if (duoWaitLabel) playLayer->removeChild(duoWaitLabel, true);
    if (duoWaitNotebook) playLayer->removeChild(duoWaitNotebook, true);
    duoWaitLabel = nullptr;
    duoWaitNotebook = nullptr;
    if (abandonButton) abandonButton->setIsVisible(false);
}

void ChiffresScene::enterResult(engine::Ref*) {
    layout::hideOverlay(duoLayer);
    showPlayLayer();
    if (duoPhase == 1) showInterface();
}

void ChiffresScene::solutionDuoSequence() {
    findSolution();
    setUserResult();
    pressCancelAllBT(nullptr);
    duoPhase = 2;
    displayP2turn();
    audio()->stopBackgroundMusic();
    layout::park(waitLayer);
    bringUp(duoLayer);  // the back key may have opened the quit question over the wait
    duoAnswerLabel->setVisible(true);
    duoSmallAvatar->setVisible(true);
    validating = false;
}

void ChiffresScene::displayP2turn() {
    const int slot = profileSlot();
    showDuoPlayer(store()->getStringForKey(NumbersOutcome::profileKey("guestName", slot)),
                  store()->getIntegerForKey(NumbersOutcome::profileKey("guestAvatar", slot)));
}

// Connected duo: this device reports its answer, solves unless the peer did,
// then waits for the peer's answer and the best result.
void ChiffresScene::solutionDuoConnectSequence() {
    if (solved) return;
    solved = true;
    MultipeerConnectivityInterface* link = MultipeerConnectivityInterface::sharedMultipeerConnectivity();
    setUserResult();
    link->sendChiffresUserResult(Singleton::getInstance()->getPlayP1CHValue());
    if (!link->peerValueReceived) findSolution();
    schedule(engine::scheduleSelector(&ChiffresScene::waitDuoConnectResults), bridge::kRecordPollSeconds);
}

void ChiffresScene::waitDuoConnectResults(float) {
    MultipeerConnectivityInterface* link = MultipeerConnectivityInterface::sharedMultipeerConnectivity();
    if (!link->bestReady || !link->peerValueReceived) return;
    unschedule(engine::scheduleSelector(&ChiffresScene::waitDuoConnectResults));
    Singleton* context = Singleton::getInstance();
    context->setPlayWantedCHValue(getTarget());
    context->setPlayBestCHValue(link->bestValue);
    context->setPlayBestCHCalc(link->bestCalc);
    context->setPlayP2CHValue(link->peerValue);
    link->bestReady = false;
    link->peerValueReceived = false;
    link->bestValue = 0;
    link->bestCalc.clear();
    link->peerValue = 0;
    setVictory();
    goToFeedback();
    audio()->stopBackgroundMusic();
}

// ---- quit screens and the back key ----

void ChiffresScene::showQuitScreen(engine::Ref*) {
    if (!interfaceShown) {
        goToMainMenu(nullptr);
        return;
    }
    openQuitLayer();
    showQuitButtons();
}

void ChiffresScene::showQuitDuoScreen(engine::Ref*) {
    openQuitLayer();
}

// The quit layer takes the place of the layer on screen: the play layer, the
// duo layer while a player is being announced, or the wait screen. Nothing
// stays live under it.
void ChiffresScene::openQuitLayer() {
    if (quitShown) return;
    quitCovers = playLayer;
    for (engine::Node* layer : {static_cast<engine::Node*>(duoLayer), static_cast<engine::Node*>(waitLayer)})
        if (layer && !layout::isParked(layer)) quitCovers = layer;
    layout::showOverlay(quitLayer, quitCovers);
    quitShown = true;
}

void ChiffresScene::bringUp(engine::Node* layer) {
    if (quitShown)
        quitCovers = layer;
    else
        layout::showOverlay(layer);
}

void ChiffresScene::showQuitButtons() {
    for (size_t i = 0; i < quitButtons.size(); ++i) {
        Button* button = quitButtons[i];
        button->stopAllActions();
        button->setScale(0);
        button->runAction(engine::Sequence::create({
            engine::DelayTime::create(0.2f * static_cast<float>(i + 1)),
            engine::ScaleTo::create(0.2f, 1.2f),
            engine::ScaleTo::create(0.05f, 1.0f),
            engine::CallFunc::create([] { Singleton::getInstance()->playShowBTFX(); }),
        }));
    }
}

void ChiffresScene::cancelQuit(engine::Ref*) {
    layout::hideOverlay(quitLayer, quitCovers ? quitCovers : playLayer);
    quitShown = false;
}

void ChiffresScene::keyBackClicked() {
    if (quitShown) {
        cancelQuit(nullptr);
    } else if (isTraining()) {
        showQuitScreen(nullptr);
    } else if (isDuo()) {
        openQuitLayer();
    }
    // In a solo match the round cannot be left.
}

void ChiffresScene::disableButtons() {
    for (Button* b : quitButtons) b->setIsEnabled(false);
    if (abandonButton) abandonButton->setIsEnabled(false);
    validateButton->setIsEnabled(false);
}

void ChiffresScene::goToMainMenu(engine::Ref*) {
    disableButtons();
    audio()->stopBackgroundMusic();
    if (connected) MultipeerConnectivityInterface::sharedMultipeerConnectivity()->disconnectDevice();
    if (isTraining()) askbluai_Interface::getInstance()->stageEnded(askbluai_Result_Abandoned, 0, helpedArg);
    engine::Director::getInstance()->replaceScene(newMainMenuScene());
}

void ChiffresScene::goToChiffresScene(engine::Ref*) {
    disableButtons();
    Singleton::getInstance()->setPlayMode(kPlayModeTrainingNumbers);
    audio()->stopBackgroundMusic();
    restarting = true;
    engine::Director::getInstance()->replaceScene(ChiffresScene::scene());
}

void ChiffresScene::goToLettresScene(engine::Ref*) {
    disableButtons();
    audio()->stopBackgroundMusic();
    Singleton::getInstance()->setPlayMode(kPlayModeTrainingLetters);
    Singleton::getInstance()->setGameMode(kGameModeTraining);
    engine::Director::getInstance()->replaceScene(newTimeSelectScene());
}

void ChiffresScene::onExit() {
    engine::Layer::onExit();
    if (rollAnimation) {
        // A new round opened in our place has registered its own.
        engine::AnimationCache* cache = engine::AnimationCache::getInstance();
        if (cache->animationByName("random") == rollAnimation) cache->removeAnimationByName("random");
        rollAnimation->release();
        rollAnimation = nullptr;
    }
    if (!restarting) {
        audio()->unloadEffect(kShowSound);
        audio()->unloadEffect(kRollSound);
        audio()->unloadEffect(kBackSound);
        engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
    }
    engine::TextureCache::getInstance()->removeUnusedTextures();
}

// ---- solve, CPU, outcome ----

void ChiffresScene::findSolution() {
    solver.findSolution(getTarget(), getTileValues());
    Singleton* context = Singleton::getInstance();
    context->setPlayBestCHCalc(solver.bestText());
    context->setPlayBestCHValue(solver.bestValue());
    context->setPlayWantedCHValue(solver.target());
    if (connected) {
        MultipeerConnectivityInterface* link = MultipeerConnectivityInterface::sharedMultipeerConnectivity();
        link->sendChiffresBestResult(solver.bestValue(), solver.bestText());
        link->bestValue = solver.bestValue();
        link->bestCalc = solver.bestText();
        link->bestReady = true;
    }
}

void ChiffresScene::setCPUResult() {
    const int adversary =
        store()->getIntegerForKey(NumbersOutcome::profileKey("currentAdversaire", profileSlot()));
    const bool solo = isSolo();
    const CalculationObject cpu = NumbersOpponent::chooseCalculation(
        solver, adversary, [solo] { return solo ? askbluai_Interface::getInstance()->getBLUDiff() : 0; });
    Singleton* context = Singleton::getInstance();
    context->setPlayP2CHValue(cpu.value);
    context->setPlayCPUCHCalc(calculationText(cpu));
}

void ChiffresScene::setUserResult() {
    const int p1 = lastLineResult();
    Singleton* context = Singleton::getInstance();
    context->setPlayP1CHValue(p1);
    if (isTraining())
        NumbersOutcome::countTrainingRound(*store(), profileSlot(), p1, context->getPlayBestCHValue(),
                                           context->getPlayWantedCHValue());
    else
        store()->flush();
}

void ChiffresScene::setVictory() {
    Singleton* context = Singleton::getInstance();
    const NumbersVerdict verdict =
        NumbersOutcome::classify(context->getPlayP1CHValue(), context->getPlayP2CHValue(),
                                 context->getPlayWantedCHValue(), context->getPlayBestCHValue());
    if (isSolo()) {
        helpedArg = 0;
        howArg = verdict.howArg;
        resultArg = verdict.resultArg;
        askbluai_Interface::getInstance()->stageEnded(resultArg, howArg, helpedArg);
    }
    switch (verdict.outcome) {
        case NumbersOutcomeCase::IWinLCEB:
            return goIWinLCEB();
        case NumbersOutcomeCase::IWinLRLPP:
            return goIWinLRLPP();
        case NumbersOutcomeCase::IWinValeurLPP:
            return goIWinValeurLPP();
        case NumbersOutcomeCase::P2WinLCEB:
            return goP2WinLCEB();
        case NumbersOutcomeCase::P2WinLRLPP:
            return goP2WinLRLPP();
        case NumbersOutcomeCase::P2WinValeurLPP:
            return goP2WinValeurLPP();
        case NumbersOutcomeCase::DrawLCEB:
            return goDrawLCEB();
        case NumbersOutcomeCase::DrawLRLPP:
            return goDrawLRLPP();
        case NumbersOutcomeCase::DrawValeurLPP:
            return goDrawValeurLPP();
    }
}

void ChiffresScene::applyOutcome(NumbersOutcomeCase outcome) {
    NumbersOutcome::addPoints(*store(), profileSlot(), outcome, isDuo());
    const NumbersAward award = NumbersOutcome::award(outcome);
    Singleton* context = Singleton::getInstance();
    context->setPlayP1Result(award.p1Result);
    context->setPlayP2Result(award.p2Result);
    context->setPointsWon(award.points);
}

void ChiffresScene::goIWinLCEB() {
    applyOutcome(NumbersOutcomeCase::IWinLCEB);
}
void ChiffresScene::goIWinLRLPP() {
    applyOutcome(NumbersOutcomeCase::IWinLRLPP);
}
void ChiffresScene::goIWinValeurLPP() {
    applyOutcome(NumbersOutcomeCase::IWinValeurLPP);
}
void ChiffresScene::goP2WinLCEB() {
    applyOutcome(NumbersOutcomeCase::P2WinLCEB);
}
void ChiffresScene::goP2WinLRLPP() {
    applyOutcome(NumbersOutcomeCase::P2WinLRLPP);
}
void ChiffresScene::goP2WinValeurLPP() {
    applyOutcome(NumbersOutcomeCase::P2WinValeurLPP);
}
void ChiffresScene::goDrawLCEB() {
    applyOutcome(NumbersOutcomeCase::DrawLCEB);
}
void ChiffresScene::goDrawLRLPP() {
    applyOutcome(NumbersOutcomeCase::DrawLRLPP);
}
void ChiffresScene::goDrawValeurLPP() {
    applyOutcome(NumbersOutcomeCase::DrawValeurLPP);
}

void ChiffresScene::goToFeedback() {
    disableButtons();
    if (!isTraining()) NumbersOutcome::countMatchGame(*store(), profileSlot(), isDuo());
    Singleton::getInstance()->setTimerColor(timerPhase);
    engine::Director::getInstance()->replaceScene(newFeedBackScene());
}
