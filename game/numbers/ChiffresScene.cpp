#include "numbers/ChiffresScene.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "bridge/MultipeerConnectivityInterface.h"
#include "bridge/askbluai_Interface.h"
#include "core/Button.h"
#include "core/KeyShortcuts.h"
#include "core/Layout.h"
#include "core/Singleton.h"
#include "daily/DailyRun.h"
#include "duo/PartnerWatch.h"
#include "engine/Action.h"
#include "engine/Animation.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"
#include "links/ScreenLinks.h"
#include "match/FeedbackRules.h"
#include "numbers/NumberDraw.h"
#include "numbers/NumberElement.h"
#include "numbers/NumbersDuo.h"
#include "numbers/NumbersOpponent.h"
#include "round/DuoAnnouncement.h"
#include "round/QuitQuestion.h"
#include "round/RoundTimer.h"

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

// The local duo's thinking note.
constexpr const char* kDuoWaitPanel = "GFX/COMMON/ct_overlay2.png";
constexpr Vec2 kDuoWaitPanelPos{414, 264};
constexpr float kDuoWaitPanelScale = 0.86f;
constexpr Vec2 kDuoWaitTextPos{270, 272};
constexpr Vec2 kDuoWaitNotebookPos{600, 272};

// Wait layer.
constexpr engine::Color3B kWaitTextColor{102, 102, 102};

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

std::string withName(const std::string& key, const std::string& name) {
    return feedback::formatText(gLocalizedString(key), {name});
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

namespace {

MultipeerConnectivityInterface* peerLink() {
    return MultipeerConnectivityInterface::sharedMultipeerConnectivity();
}

}  // namespace

bool ChiffresScene::init() {
    if (!engine::Layer::init()) return false;
    Singleton* context = Singleton::getInstance();
    const bool daily = context->getGameMode() == kGameModeDaily && daily::currentRun().active;
    round = NumbersRound(daily ? RoundMode::Daily
                               : RoundMode::of(context->getPlayMode() == kPlayModeTrainingNumbers,
                                               context->getGameMode() == kGameModeDuo,
                                               peerLink()->isConnected()));

    // The back key (and the keyboard), the stage tag and the adaptive-difficulty service.
    setKeypadEnabled(true);
    setKeyboardEnabled(true);
    if (round.isTraining()) {
        stageTag = "Numbers_Train";
        const int time = context->getGameTime();
        helpedArg = time == -1 ? askbluai_Helped_NoTimeLimit
                               : (time == 90 ? askbluai_Helped_LongTime : askbluai_Helped_ShortTime);
    } else if (round.isSolo()) {
        stageTag = formatInt("Numbers_%02d", profile().get(profile::keys::adversary));
    }
    context->setStageTag(stageTag);
    if (!round.isDuo() && !round.isDaily()) askbluai_Interface::getInstance()->stageStarted(stageTag);
    if (round.isSolo()) askbluai_Interface::getInstance()->askBLUDiff(stageTag);

    // The timer layer and the round's pictures.
    timerLayer = layout::createRootSprite();
    addChild(timerLayer, 10);
    timer = RoundTimer::create(timerLayer, static_cast<float>(context->getGameTime()));
    timer->onLastSeconds = [this] {
        if (round.isTraining()) audio()->playBackgroundMusic(kLastSecondsMusic, false);
    };
    timer->onTimeUp = [this] {
        if (round.isLocalDuo())
            endDuoWait();
        else
            pressValidateBT(nullptr);
    };
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);

    // The layers: the quit question first, under the board.
    playLayer = layout::createRootSprite();
    if (round.isDuo()) {
        quit = QuitQuestion::duo(playLayer, [this] { goToMainMenu(); });
    } else {
        quit = QuitQuestion::training(
            playLayer, {"GFX/CHIFFRES/ct_bg_chiffres.png", "ChiffresQuitSceneTitle", "ChiffresQuitSceneText",
                        "GFX/COMMON/bt_lettres", [this] { goToMainMenu(); }, [this] { goToChiffresScene(); },
                        [this] { goToLettresScene(); }});
    }
    addChild(quit, 0);
    createPlayScreen();
    if (round.isLocalDuo()) createDuoScreen();
    createWaitScreen();

    // The draw, which starts the reveal.
    engine::Random::srand(static_cast<unsigned>(engine::Random::time()));
    selectNumbers();

    context->setLastScene(kSceneChiffres);
    audio()->preloadEffect(kShowSound);
    audio()->preloadEffect(kRollSound);
    audio()->preloadEffect(kBackSound);
    if (round.isConnected()) duo::PartnerWatch::watch(this);
    return true;
}

int ChiffresScene::getTimerPhase() const {
    return timer->clock().phase();
}

float ChiffresScene::getElapsed() const {
    return timer->clock().elapsed();
}

bool ChiffresScene::isQuitShown() const {
    return quit->isShown();
}

engine::Sprite* ChiffresScene::getQuitLayer() const {
    return quit;
}

engine::Sprite* ChiffresScene::getDuoLayer() const {
    return duoLayer;
}

engine::Sprite* ChiffresScene::getGauge() const {
    return timer->gauge();
}

engine::Label* ChiffresScene::getSecondsLabel() const {
    return timer->secondsLabel();
}

// ---- building ----

void ChiffresScene::createPlayScreen() {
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

    if (round.isTraining()) {
        abandonButton =
            Button::buttonWithImage("GFX/COMMON/bt_abandon", this,
                                    engine::menuSelector(&ChiffresScene::showQuitScreen), false, kAbandonPos);
    } else if (round.isDuo()) {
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
        engine::menuSelector(&ChiffresScene::pressOperator<NumbersBoard::kAdd>),
        engine::menuSelector(&ChiffresScene::pressOperator<NumbersBoard::kSubtract>),
        engine::menuSelector(&ChiffresScene::pressOperator<NumbersBoard::kMultiply>),
        engine::menuSelector(&ChiffresScene::pressOperator<NumbersBoard::kDivide>)};
    for (size_t i = 0; i < operatorButtons.size(); ++i) {
        operatorButtons[i] = Button::buttonWithSpriteFrame(kOperatorButtons[i], this, handlers[i], false,
                                                           kOperatorButtonPos[i]);
        operatorButtons[i]->setIsVisible(false);
        operatorPanel->addChild(operatorButtons[i]);
    }
    operatorPanel->setVisible(false);
}

void ChiffresScene::createDuoScreen() {
    duoLayer =
        DuoAnnouncement::create("GFX/CHIFFRES/ct_bg_chiffres.png", playLayer, [this] { enterResult(); });
    addChild(duoLayer, 0);
    showDuoPlayer(false);
}

// Puts the player about to enter (player 1 or the guest) on the duo layer and on the play layer.
void ChiffresScene::showDuoPlayer(bool guest) {
    const profile::Profile player = profile();
    const std::string name = player.get(guest ? profile::keys::guestName : profile::keys::userName);
    const int avatar = player.get(guest ? profile::keys::guestAvatar : profile::keys::userAvatar);
    duoLayer->showPlayer(name, avatar, withName("DuoPlayerAnswer", name));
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
    const std::array<int, kTiles> values = round.isConnected() ? NumbersDuo::takeTiles(*peerLink())
                                           : round.isDaily()   ? daily::currentRun().draw.plates
                                                               : NumberDraw::drawNumbers();
    const std::array<engine::SEL_MenuHandler, kTiles> handlers = {
        engine::menuSelector(&ChiffresScene::pressNumb<0>),
        engine::menuSelector(&ChiffresScene::pressNumb<1>),
        engine::menuSelector(&ChiffresScene::pressNumb<2>),
        engine::menuSelector(&ChiffresScene::pressNumb<3>),
        engine::menuSelector(&ChiffresScene::pressNumb<4>),
        engine::menuSelector(&ChiffresScene::pressNumb<5>)};
    for (int k = 0; k < kTiles; ++k) {
        NumberElement* tile = NumberElement::NumberElementWithValue(this, handlers[k], values[k],
                                                                    Vec2(kTileX[k], kTileY), false);
        playLayer->addChild(tile, 2);
        tile->setIsVisible(false);
        tile->setIsEnabled(false);
        tile->runAction(engine::Sequence::create({
            engine::DelayTime::create(kFirstTileDelay + kTileStep * static_cast<float>(k)),
            engine::Show::create(),
            engine::CallFunc::create([] { audio()->playEffect(kShowSound); }),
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
    if (!round.isLocalDuo()) reveal.push_back(engine::CallFunc::create([this] { showInterface(); }));
    runAction(engine::Sequence::create(reveal));
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kRollEnd),
        engine::CallFunc::create([this] { audio()->stopEffect(rollSoundId); }),
    }));
}

void ChiffresScene::selectResult() {
    const int dailyTarget = daily::currentRun().draw.target;
    targetDigits = round.isConnected() ? NumbersDuo::takeTargetDigits(*peerLink())
                   : round.isDaily()
                       ? std::array<int, 3>{dailyTarget / 100, dailyTarget / 10 % 10, dailyTarget % 10}
                       : NumberDraw::drawTargetDigits();
    if (round.isConnected()) {
        // Both games log the draw they play, so that two logs show whether they played the same.
        std::string plates;
        for (const NumberElement* tile : tiles) plates += " " + std::to_string(tile ? tile->getValue() : 0);
        engine::log("duo: numbers round, target %d%d%d, plates%s", targetDigits[0], targetDigits[1],
                    targetDigits[2], plates.c_str());
    }
    for (int i = 0; i < 3; ++i) {
        std::vector<engine::FiniteTimeAction*> roll;
        if (i > 0) roll.push_back(engine::DelayTime::create(kRollLength * static_cast<float>(i)));
        roll.push_back(
            engine::CallFunc::create([this] { rollSoundId = audio()->playEffect(kRollSound, false); }));
        roll.push_back(engine::Repeat::create(engine::Animate::create(rollAnimation), kRollTurns));
        roll.push_back(engine::CallFunc::create([this, i] { setDigit(i); }));
        digitSprites[i]->runAction(engine::Sequence::create(roll));
    }
}

// The roll of one digit ends: its sprite is replaced by the picture of the drawn digit.
void ChiffresScene::setDigit(int index) {
    engine::Sprite*& sprite = digitSprites[static_cast<size_t>(index)];
    if (sprite) playLayer->removeChild(sprite, true);
    sprite = frame(formatInt("ct_chiffres_%d.png", targetDigits[static_cast<size_t>(index)]),
                   kDigitPos[static_cast<size_t>(index)]);
    playLayer->addChild(sprite, 2);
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

bool ChiffresScene::pressTile(int index) {
    NumberElement* tile = tiles[static_cast<size_t>(index)];
    if (!tile || !setNumber(tile->getValue())) return false;
    tile->setUsed();
    usedTiles.emplace_back(tile);
    return true;
}

bool ChiffresScene::pressResult(int line) {
    // No line follows the fifth: its result cannot be used.
    if (line >= kLines - 1) return false;
    NumberElement* tile = resultTiles[static_cast<size_t>(line)];
    if (!tile || !setNumber(tile->getValue())) return false;
    tile->setUsed();
    usedTiles.emplace_back(tile);
    return true;
}

bool ChiffresScene::setNumber(int n) {
    const NumbersBoard::NumberStep step = round.board().enterNumber(n);
    if (!step.accepted) return false;
    const size_t line = static_cast<size_t>(step.line);
    NumberElement* plate =
        NumberElement::NumberWithValue(n, Vec2(step.right ? kRightX : kLeftX, kRowY[line]));
    playLayer->addChild(plate, 2);
    (step.right ? rightPlates : leftPlates)[line] = plate;
    if (step.result >= 0) addResultTile(step.line, step.result);
    audio()->playEffect(kDropSound);
    return true;
}

void ChiffresScene::setOperator(int op) {
    const NumbersBoard::OperatorStep step = round.board().chooseOperator(op);
    const size_t line = static_cast<size_t>(step.line);
    if (step.replaced) {
        playLayer->removeChild(operatorPlates[line], true);
        operatorPlates[line] = nullptr;
    }
    if (!step.accepted) return;
    engine::Sprite* plate = frame("ct_chiffres_plaque.png", Vec2(kOperatorX, kRowY[line]));
    plate->setOpacity(0);
    engine::Label* sign = engine::Label::create(kOperatorSigns[static_cast<size_t>(op - 1)], layout::kFont,
                                                NumberElement::kFontSize);
    sign->setColor(NumberElement::kTextColor);
    sign->setPosition(NumberElement::kLabelInPlate);
    plate->addChild(sign);
    playLayer->addChild(plate, 2);
    operatorPlates[line] = plate;
    if (step.result >= 0) addResultTile(step.line, step.result);
    audio()->playEffect(kDropSound);
}

// A completed line: its "=" and its result, a tile the next lines may use.
void ChiffresScene::addResultTile(int line, int result) {
    const std::array<engine::SEL_MenuHandler, kLines> handlers = {
        engine::menuSelector(&ChiffresScene::pressLineResult<0>),
        engine::menuSelector(&ChiffresScene::pressLineResult<1>),
        engine::menuSelector(&ChiffresScene::pressLineResult<2>),
        engine::menuSelector(&ChiffresScene::pressLineResult<3>),
        engine::menuSelector(&ChiffresScene::pressLineResult<4>)};
    const size_t l = static_cast<size_t>(line);
    NumberElement* tile =
        NumberElement::NumberElementWithValue(this, handlers[l], result, Vec2(kResultX, kRowY[l]), true);
    playLayer->addChild(tile, 2);
    resultTiles[l] = tile;
    equalSigns[l]->setVisible(true);
}

void ChiffresScene::removeFromBoard(engine::Node* node) {
    if (node) playLayer->removeChild(node, true);
}

void ChiffresScene::pressCancelBT(engine::Ref*) {
    if (round.board().history().empty()) return;
    audio()->playEffect(kBackSound);
    const NumbersBoard::UndoStep step = round.board().undo();
    const size_t line = static_cast<size_t>(step.line);
    if (step.result) {
        removeFromBoard(resultTiles[line]);
        resultTiles[line] = nullptr;
        equalSigns[line]->setVisible(false);
    }
    if (step.left) removeFromBoard(std::exchange(leftPlates[line], nullptr));
    if (step.right) removeFromBoard(std::exchange(rightPlates[line], nullptr));
    if (step.op) removeFromBoard(std::exchange(operatorPlates[line], nullptr));
    if (step.releasesTile && !usedTiles.empty()) {
        usedTiles.back()->setUnused();
        usedTiles.pop_back();
    }
}

void ChiffresScene::pressCancelAllBT(engine::Ref*) {
    round.board().clear();
    audio()->playEffect(kBackSound);
    for (size_t line = 0; line < static_cast<size_t>(kLines); ++line) {
        for (engine::Node* node : std::initializer_list<engine::Node*>{leftPlates[line], operatorPlates[line],
                                                                       rightPlates[line], resultTiles[line]})
            removeFromBoard(node);
        leftPlates[line] = nullptr;
        operatorPlates[line] = nullptr;
        rightPlates[line] = nullptr;
        resultTiles[line] = nullptr;
        equalSigns[line]->setVisible(false);
    }
    usedTiles.clear();
    for (NumberElement* tile : tiles)
        if (tile) tile->setUnused();
}

// ---- the keyboard ----

// Keys work where taps do: on the board, shown, with no question over it and no validation under way.
bool ChiffresScene::takesKeys() const {
    return round.boardShown() && !quit->isShown() && !round.validating() && !layout::isParked(playLayer);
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
    const int line = round.board().line();
    if (!button->takesTaps() || line > kLines - 1) {
        refuse();
        return;
    }
    setOperator(op);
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
    const NumbersBoard& board = round.board();
    const bool shown =
        typing.isWaiting() && board.line() < kLines && board.entry() != NumbersBoard::kOperator;
    typedLabel->setVisible(shown);
    if (shown) {
        typedLabel->setString(typing.typed());
        typedLabel->setPosition(Vec2(board.entry() == NumbersBoard::kLeft ? kLeftX : kRightX,
                                     kRowY[static_cast<size_t>(board.line())]));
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
    // The draw, said to a screen reader: the plates, then the number to find.
    std::string plates;
    for (const NumberElement* tile : tiles)
        plates += (plates.empty() ? "" : ", ") + std::to_string(tile->getValue());
    std::string said = gLocalizedString("SpeakNumbersDraw");
    Singleton::Replace(said, "%s", plates);
    Singleton::Replace(said, "%i",
                       std::to_string(targetDigits[0] * 100 + targetDigits[1] * 10 + targetDigits[2]));
    engine::Director::getInstance()->announce(said);
    if (timer->clock().timed()) {
        timer->start();
        // The training draw is made in every mode, then replaced outside training.
        std::string music = formatInt("Sounds/boucle_%i.m4v", engine::Random::rand() % 3 + 1);
        if (!round.isTraining()) music = formatInt("Sounds/tapis_45s_%i.m4v", engine::Random::rand() % 2 + 1);
        audio()->playBackgroundMusic(music, true);
    }
    if (round.isLocalDuo()) {
        // The note and its notebook on a white panel over the empty board, as in the letters duo.
        engine::Sprite* panel = picture(kDuoWaitPanel, kDuoWaitPanelPos);
        panel->setScale(kDuoWaitPanelScale);
        duoWaitNote = {
            panel, textLabel(gLocalizedString("ChiffresSceneDuoWait"), 38.5f, layout::kGrey, kDuoWaitTextPos),
            picture("GFX/COMMON/ct_carnet_wait.png", kDuoWaitNotebookPos)};
        for (engine::Node* n : duoWaitNote) playLayer->addChild(n, 3);
        validateButton->setIsVisible(true);
    }
}

void ChiffresScene::showInterface() {
    round.showBoard();
    operatorPanel->setVisible(true);
    for (Button* b : operatorButtons) b->setIsVisible(true);
    for (Button* b : {cancelButton, cancelAllButton, validateButton}) b->setIsVisible(true);
    for (NumberElement* tile : tiles) tile->setIsEnabled(true);
}

void ChiffresScene::pressValidateBT(engine::Ref*) {
    NumbersRound::Validation step;
    if (!round.validate(step)) return;

    // After an entry: the wait screen is drawn, then the solver blocks the frame loop.
    auto solveBehindWaitScreen = [this](void (ChiffresScene::*sequence)()) {
        timer->stop();
        audio()->stopBackgroundMusic();
        audio()->playBackgroundMusic(kWaitMusic, true);
        layout::park(playLayer);
        quit->bringUp(waitLayer);
        scheduleOnce([this, sequence](float) { (this->*sequence)(); }, kSolveDelay, "solve");
    };
    switch (step) {
        case NumbersRound::Validation::EndEntry:
            Singleton::getInstance()->setGamePassedTime(timer->clock().elapsed());
            solveBehindWaitScreen(round.isConnected() ? &ChiffresScene::solutionDuoConnectSequence
                                                      : &ChiffresScene::solutionSoloSequence);
            break;
        case NumbersRound::Validation::EndThinking:  // the thinking time is over for both
            timer->stop();
            endDuoWait();
            round.validated();
            break;
        case NumbersRound::Validation::HandOver:
            solveBehindWaitScreen(&ChiffresScene::solutionDuoSequence);
            break;
        case NumbersRound::Validation::Decide:
            Singleton::getInstance()->setPlayP2CHValue(round.board().lastResult());
            setVictory();
            goToFeedback();
            break;
    }
}

void ChiffresScene::solutionSoloSequence() {
    if (!round.solveOnce()) return;
    findSolution();
    setUserResult();
    if (round.isTraining()) {
        goToFeedback();
    } else if (round.isDaily()) {
        goToDailyLetters();
    } else {
        setCPUResult();
        scheduleOnce(
            [this](float) {
                setVictory();
                goToFeedback();
            },
            kSolveDelay, "cpu");
    }
    audio()->stopBackgroundMusic();
}

void ChiffresScene::endDuoWait() {
    timer->hide();
    audio()->stopBackgroundMusic();
    round.endThinking();
    layout::park(playLayer);
    quit->bringUp(duoLayer);  // the time may run out under the quit question
    duoLayer->showOnBoard();
    for (engine::Node* n : duoWaitNote) playLayer->removeChild(n, true);
    duoWaitNote.clear();
    if (abandonButton) abandonButton->setIsVisible(false);
}

void ChiffresScene::enterResult() {
    layout::hideOverlay(duoLayer);
    playLayer->setPosition(Singleton::getInstance()->getRefOriginPos());
    if (round.duoPhase() == DuoTurns::kPlayer1Enters) showInterface();
}

void ChiffresScene::solutionDuoSequence() {
    findSolution();
    setUserResult();
    pressCancelAllBT(nullptr);
    round.handOver();
    showDuoPlayer(true);
    audio()->stopBackgroundMusic();
    layout::park(waitLayer);
    quit->bringUp(duoLayer);  // the back key may have opened the quit question over the wait
    duoLayer->showOnBoard();
    round.validated();
}

// Connected duo: this device reports its answer, solves unless the peer did,
// then waits for the peer's answer and the best result.
void ChiffresScene::solutionDuoConnectSequence() {
    if (!round.solveOnce()) return;
    setUserResult();
    if (NumbersDuo::sendAnswer(*peerLink(), Singleton::getInstance()->getPlayP1CHValue())) findSolution();
    schedule(engine::scheduleSelector(&ChiffresScene::waitDuoConnectResults), bridge::kRecordPollSeconds);
}

void ChiffresScene::waitDuoConnectResults(float) {
    if (!NumbersDuo::answersReady(*peerLink())) return;
    unschedule(engine::scheduleSelector(&ChiffresScene::waitDuoConnectResults));
    const NumbersDuo::PeerAnswers peer = NumbersDuo::takeAnswers(*peerLink());
    Singleton* context = Singleton::getInstance();
    context->setPlayWantedCHValue(getTarget());
    context->setPlayBestCHValue(peer.bestValue);
    context->setPlayBestCHCalc(peer.bestCalc);
    context->setPlayP2CHValue(peer.peerValue);
    setVictory();
    goToFeedback();
    audio()->stopBackgroundMusic();
}

// ---- the quit question and the back key ----

void ChiffresScene::showQuitScreen(engine::Ref*) {
    if (!round.boardShown()) {
        goToMainMenu();
        return;
    }
    openQuitLayer();
    quit->popButtons();
}

void ChiffresScene::showQuitDuoScreen(engine::Ref*) {
    openQuitLayer();
}

// The quit question takes the place of the layer on screen: the play layer,
// the duo layer while a player is being announced, or the wait screen.
// Nothing stays live under it.
void ChiffresScene::openQuitLayer() {
    engine::Node* covers = playLayer;
    for (engine::Node* layer : {static_cast<engine::Node*>(duoLayer), static_cast<engine::Node*>(waitLayer)})
        if (layer && !layout::isParked(layer)) covers = layer;
    quit->open(covers);
}

void ChiffresScene::keyBackClicked() {
    if (quit->isShown()) {
        quit->close();
    } else if (round.isTraining()) {
        showQuitScreen(nullptr);
    } else if (round.isDuo()) {
        openQuitLayer();
    }
    // In a solo match the round cannot be left.
}

void ChiffresScene::disableButtons() {
    quit->disable();
    if (abandonButton) abandonButton->setIsEnabled(false);
    validateButton->setIsEnabled(false);
}

void ChiffresScene::goToMainMenu() {
    disableButtons();
    audio()->stopBackgroundMusic();
    if (round.isConnected()) peerLink()->disconnectDevice();
    if (round.isTraining())
        askbluai_Interface::getInstance()->stageEnded(askbluai_Result_Abandoned, 0, helpedArg);
    engine::Director::getInstance()->replaceScene(newMainMenuScene());
}

void ChiffresScene::goToChiffresScene() {
    disableButtons();
    Singleton::getInstance()->setPlayMode(kPlayModeTrainingNumbers);
    audio()->stopBackgroundMusic();
    restarting = true;
    engine::Director::getInstance()->replaceScene(ChiffresScene::scene());
}

void ChiffresScene::goToLettresScene() {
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
    }
    // The next round, when it is one, added the sheet too: its frames stay for it.
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
    engine::TextureCache::getInstance()->removeUnusedTextures();
}

// ---- solve, CPU, outcome ----

void ChiffresScene::findSolution() {
    solver.findSolution(getTarget(), getTileValues());
    Singleton* context = Singleton::getInstance();
    context->setPlayBestCHCalc(solver.bestText());
    context->setPlayBestCHValue(solver.bestValue());
    context->setPlayWantedCHValue(solver.target());
    if (round.isConnected()) NumbersDuo::shareBest(*peerLink(), solver.bestValue(), solver.bestText());
}

void ChiffresScene::setCPUResult() {
    const int adversary = profile().get(profile::keys::adversary);
    const bool solo = round.isSolo();
    const CalculationObject cpu = NumbersOpponent::chooseCalculation(
        solver, adversary, [solo] { return solo ? askbluai_Interface::getInstance()->getBLUDiff() : 0; });
    Singleton* context = Singleton::getInstance();
    context->setPlayP2CHValue(cpu.value);
    context->setPlayCPUCHCalc(calculationText(cpu));
}

void ChiffresScene::setUserResult() {
    const int p1 = round.board().lastResult();
    Singleton* context = Singleton::getInstance();
    context->setPlayP1CHValue(p1);
    if (round.isTraining())
        NumbersOutcome::countTrainingRound(*store(), slot(), p1, context->getPlayBestCHValue(),
                                           context->getPlayWantedCHValue());
    else
        store()->flush();
}

void ChiffresScene::setVictory() {
    Singleton* context = Singleton::getInstance();
    const NumbersVerdict verdict =
        NumbersOutcome::classify(context->getPlayP1CHValue(), context->getPlayP2CHValue(),
                                 context->getPlayWantedCHValue(), context->getPlayBestCHValue());
    if (round.isSolo()) askbluai_Interface::getInstance()->stageEnded(verdict.resultArg, verdict.howArg, 0);
    NumbersOutcome::addPoints(*store(), slot(), verdict.outcome, round.isDuo());
    const NumbersAward award = NumbersOutcome::award(verdict.outcome);
    context->setPlayP1Result(award.p1Result);
    context->setPlayP2Result(award.p2Result);
    context->setPointsWon(award.points);
}

void ChiffresScene::goToDailyLetters() {
    disableButtons();
    daily::Run& run = daily::currentRun();
    static constexpr char kSigns[] = {'+', '+', '-', '*', '/'};  // by the board's operator code
    const NumbersBoard& board = round.board();
    run.lines.clear();
    for (int line = 0; line < board.line() && line < NumbersBoard::kLines; ++line) {
        const int op = board.lineOperator(line);
        if (op < NumbersBoard::kAdd || op > NumbersBoard::kDivide || board.result(line) < 0) break;
        run.lines.push_back({board.left(line), kSigns[op], board.right(line), board.result(line)});
    }
    run.numbersTenths = daily::tenthsOf(timer->clock().elapsed());
    Singleton::getInstance()->setPlayMode(kPlayModeDailyLetters);
    engine::Director::getInstance()->replaceScene(newLettresScene());
}

void ChiffresScene::goToFeedback() {
    disableButtons();
    if (!round.isTraining()) NumbersOutcome::countMatchGame(*store(), slot(), round.isDuo());
    Singleton::getInstance()->setTimerColor(timer->clock().phase());
    engine::Director::getInstance()->replaceScene(newFeedBackScene());
}
