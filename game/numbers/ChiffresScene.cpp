/*
 * Runs one numbers round on screen, from the draw to the scene that follows it. init() builds the
 * layers and starts a timed reveal of tiles, target, timer and board; taps and keys then fill the
 * board until pressValidateBT() asks the round which step the validation is. Each step leads to a
 * sequence for solo, local duo or connected duo that solves the draw, reads the player's result
 * and leaves for the feedback or the daily letters. Results pass between these steps, and on to
 * the next scene, through the Singleton, so the solution and both players' values must be stored
 * there before setVictory() reads them.
 */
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
constexpr Vec2 kAbandonPos{854, 604};

constexpr Vec2 kCancelPos{408, 32}, kCancelAllPos{108, 32}, kValidatePos{704, 32};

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
constexpr const char* kBackSound = "Sounds/item_back.m4v";
constexpr const char* kWaitMusic = "Sounds/wait.m4v";

// Reveal timeline (seconds from the draw).
constexpr float kFirstTileDelay = 0.5f, kTileStep = 0.4f;
// kTimerDelay is counted from the moment the target appears, not from the draw: the timer starts
// at 2.9 + 2.75 = 5.65 s, half a second after kRollEnd has stopped the rolling sound.
constexpr float kTargetDelay = 2.9f, kTimerDelay = 2.75f, kRollEnd = 5.15f;
// A short pause that lets a frame be drawn before work that holds up the frame loop.
constexpr float kSolveDelay = 0.1f;

std::string formatInt(const char* format, int value) {
    // The result is cut at 63 characters, which is ample for the sound paths built here.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

engine::Label* boxedLabel(const std::string& text, float size, const engine::Size& box,
                          const engine::Color3B& color, const Vec2& pos) {
    engine::Label* label = engine::Label::create(text, layout::kFont, size, box, engine::TextHAlign::Center,
                                                 engine::TextVAlign::Center);
    label->setColor(color);
    label->setPosition(pos);
    return label;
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
    // If the layer cannot be created, the caller still gets a scene, only an empty one.
    engine::Scene* scene = engine::Scene::create();
    if (auto* layer = engine::createAutoreleased<ChiffresScene>()) scene->addChild(layer);
    return scene;
}

ChiffresScene::~ChiffresScene() = default;

namespace {

MultipeerConnectivityInterface* peerLink() {
    return MultipeerConnectivityInterface::sharedMultipeerConnectivity();
}

}  // namespace

bool ChiffresScene::init() {
    if (!engine::Layer::init()) return false;
    Singleton* context = Singleton::getInstance();
    // Both conditions are needed: the daily game mode without an active run is treated as one of
    // the ordinary modes, so the stored daily draw is not used.
    const bool daily = context->getGameMode() == kGameModeDaily && daily::currentRun().active;
    // The round comes before everything else in init(), since the timer, the layers, the quit
    // question and the source of the draw all depend on its mode.
    round = NumbersRound(daily ? RoundMode::Daily
                               : RoundMode::of(context->getPlayMode() == kPlayModeTrainingNumbers,
                                               context->getGameMode() == kGameModeDuo,
                                               peerLink()->isConnected()));

    // The back key (and the keyboard), the stage tag and the adaptive-difficulty service.
    setKeypadEnabled(true);
    setKeyboardEnabled(true);
    stageTag = round.stageTag("Numbers", profile().get(profile::keys::adversary));
    if (round.isTraining()) helpedArg = RoundMode::helped(context->getGameTime(), 90);
    context->setStageTag(stageTag);
    if (!round.isDuo() && !round.isDaily()) askbluai_Interface::getInstance()->stageStarted(stageTag);
    if (round.isSolo()) askbluai_Interface::getInstance()->askBLUDiff(stageTag);

    // The timer layer and the round's pictures.
    timerLayer = layout::createRootSprite();
    addChild(timerLayer, 10);
    // Two ways for the time to end: the first callback closes the thinking time of a local duo,
    // the second acts as a press on the validate button, so a round that times out follows the
    // same path as one validated by hand.
    timer = RoundTimer::forRound(
        timerLayer, static_cast<float>(context->getGameTime()), round, [this] { endDuoWait(); },
        [this] { pressValidateBT(nullptr); });
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);

    // The layers: the quit question first, under the board.
    playLayer = layout::createRootSprite();
    board.setLayer(playLayer);
    if (round.isDuo()) {
        quit = QuitQuestion::duo(playLayer, [this] { goToMainMenu(); });
    } else {
        // Solo and daily rounds get this question too, although neither the back key nor a button
        // opens it there. It must exist all the same, because takesKeys(), the wait screen and
        // disableButtons() use quit in every mode.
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
    // Last of the building steps, because it puts tiles on the board and runs actions that reach
    // the target, the timer and the entry buttons. The seed is set just before, as the tiles may
    // be drawn at random here.
    selectNumbers();

    context->setLastScene(kSceneChiffres);
    audio()->preloadEffect(kShowSound);
    audio()->preloadEffect(NumbersTarget::kRollSound);
    audio()->preloadEffect(kBackSound);
    if (round.isConnected()) duo::PartnerWatch::watch(this);
    return true;
}

// ---- building ----

void ChiffresScene::createPlayScreen() {
    addChild(playLayer, 0);
    layout::addSprite(playLayer, kPlayBackground, layout::kReferenceCenter);

    createInterface();
    board.addOperators();
    board.addEqualSigns();

    // A daily round returns here as well. abandonButton is therefore tested before each later use.
    if (!round.isTraining() && !round.isDuo()) return;  // a solo match cannot be left
    abandonButton =
        Button::buttonWithImage("GFX/COMMON/bt_abandon", this,
                                engine::menuSelector(round.isTraining() ? &ChiffresScene::showQuitScreen
                                                                        : &ChiffresScene::openQuitLayer),
                                false, kAbandonPos);
    playLayer->addChild(abandonButton, 2);
}

void ChiffresScene::createInterface() {
    target.build(playLayer);

    // The undo, clear-board and validate buttons, hidden until the interface is shown.
    entry.build(playLayer, {kCancelPos, kCancelAllPos, kValidatePos, 2, 2},
                {[this] { board.undo(); }, [this] { board.clear(); }, [this] { pressValidateBT(nullptr); }});

    board.addTypedLabel();
}

// Built for a local duo only, and after the play layer: both have order 0, so the one added later
// is drawn above. The callback runs enterResult() when the announced player is ready to enter an
// answer.
void ChiffresScene::createDuoScreen() {
    duoLayer =
        DuoAnnouncement::create("GFX/CHIFFRES/ct_bg_chiffres.png", playLayer, [this] { enterResult(); });
    addChild(duoLayer, 0);
    showDuoPlayer(false);
}

// Puts the player about to enter (player 1 or the guest) on the duo layer and on the play layer.
void ChiffresScene::showDuoPlayer(bool guest) {
    duoLayer->showEntrant(profile(), guest,
                          [](const std::string& name) { return withName("DuoPlayerAnswer", name); });
}

void ChiffresScene::createWaitScreen() {
    waitLayer = layout::createOverlay();
    // Order 11 puts the wait screen over the timer layer, which has order 10.
    addChild(waitLayer, 11);
    layout::addSprite(waitLayer, "GFX/CHIFFRES/ct_bg_chiffres.png", layout::kReferenceCenter);
    layout::addSprite(waitLayer, "GFX/COMMON/ct_overlay.png", Vec2(480, 286))->setOpacity(255);
    // The hourglass above the text, never behind it.
    waitLayer->addChild(frame("ct_wait_pic.png", Vec2(480, 390)));
    layout::addCentredLabel(waitLayer, gLocalizedString("ChiffresSceneWaitTitle"), 42,
                            engine::Color3B::white(), Vec2(480, 592));
    waitLayer->addChild(boxedLabel(gLocalizedString("ChiffresSceneWaitTexte"), 42, engine::Size(960, 560),
                                   kWaitTextColor, Vec2(480, 230)));
}

// ---- draw and reveal ----

void ChiffresScene::selectNumbers() {
    // A connected duo takes its tiles from the link and a daily round from the stored run, so that
    // a random draw is made only where nobody else has to play the same numbers.
    const std::array<int, kTiles> values = round.isConnected() ? NumbersDuo::takeTiles(*peerLink())
                                           : round.isDaily()   ? daily::currentRun().draw.plates
                                                               : NumberDraw::drawNumbers();
    for (int k = 0; k < kTiles; ++k)
        board.addTile(k, values[k], kFirstTileDelay + kTileStep * static_cast<float>(k));

    std::vector<engine::FiniteTimeAction*> reveal = {
        engine::DelayTime::create(kTargetDelay),
        engine::CallFunc::create([this] { selectResult(); }),
        engine::DelayTime::create(kTimerDelay),
        engine::CallFunc::create([this] { startTimer(); }),
    };
    // In a local duo the players first think on paper: the board comes later.
    if (!round.isLocalDuo()) reveal.push_back(engine::CallFunc::create([this] { showInterface(); }));
    // The two sequences run side by side. The first shows the target at 2.9 s, then starts the
    // timer and opens the board at 5.65 s; the second only silences the roll at 5.15 s.
    runAction(engine::Sequence::create(reveal));
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kRollEnd),
        engine::CallFunc::create([this] { target.stopSound(); }),
    }));
}

// Runs when the target is due, well after the tiles were placed, so board.tileValues() is complete
// for the log. The digits go to target, and getTarget() rebuilds the number from there for the
// solver and the announcement.
void ChiffresScene::selectResult() {
    const int dailyTarget = daily::currentRun().draw.target;
    const std::array<int, 3> digits =
        round.isConnected() ? NumbersDuo::takeTargetDigits(*peerLink())
        : round.isDaily()   ? std::array<int, 3>{dailyTarget / 100, dailyTarget / 10 % 10, dailyTarget % 10}
                            : NumberDraw::drawTargetDigits();
    if (round.isConnected()) {
        // Both games log the draw they play, so that two logs show whether they played the same.
        std::string plates;
        for (const int value : board.tileValues()) plates += " " + std::to_string(value);
        engine::log("duo: numbers round, target %d%d%d, plates%s", digits[0], digits[1], digits[2],
                    plates.c_str());
    }
    target.roll(digits);
}

int ChiffresScene::getTarget() const {
    return NumberDraw::targetFromDigits(target.digits());
}

// ---- the keyboard ----

// Keys work where taps do: on the board, shown, with no question over it and no validation under way.
bool ChiffresScene::takesKeys() const {
    return round.boardShown() && !quit->isShown() && !round.validating() && !layout::isParked(playLayer);
}

void ChiffresScene::typeOperator(int op) {
    // The digits still waiting have to reach the board before the operator; in the other order,
    // typing 75 then * would place the sign ahead of its number.
    typing.finish(board);
    board.typeOperator(op);
}

bool ChiffresScene::textTyped(const std::string& utf8) {
    if (!takesKeys()) return false;
    for (const std::string& c : engine::utf8Characters(utf8)) {
        // Asked again before each character, so the rest of a longer text is dropped as soon as
        // the board stops taking keys.
        if (!takesKeys()) break;
        if (c.size() == 1 && c[0] >= '0' && c[0] <= '9')
            typing.digit(c[0], board);
        else if (const int op = NumberTyping::operatorFor(c))
            typeOperator(op);
        else
            board.refuse();
    }
    afterTyping();
    // The text counts as handled even when a character was refused, so it is not passed on.
    return true;
}

// The digits waiting show, faded, where their number will go, until the pause ends them.
void ChiffresScene::afterTyping() {
    // Each key cancels the pause under way and, if digits still wait, starts a full one. A number
    // is thus ended by a silence after its last digit, not by the time since its first.
    unschedule("typingPause");
    board.showTyped(typing);
    if (!typing.isWaiting()) return;
    scheduleOnce(
        [this](float) {
            // Validated or left meanwhile: the digits are dropped.
            if (takesKeys())
                typing.finish(board);
            else
                typing.clear();
            board.hideTyped();
        },
        NumberTyping::kPause, "typingPause");
}

bool ChiffresScene::keyPressed(const engine::KeyEvent& event) {
    if (!takesKeys()) return false;
    // Ctrl with BackSpace clears everything, so it must be recognised before the plain BackSpace
    // case below, which would take it for a single undo.
    const bool wholeBoard = event.code == engine::KeyCode::Delete ||
                            (event.code == engine::KeyCode::BackSpace && event.has(engine::kModCtrl));
    if (event.code == engine::KeyCode::Return) {
        // The number typed goes on the board first; the validate button is the shared Enter.
        typing.finish(board);
        afterTyping();
        return false;
    }
    if (wholeBoard) {
        typing.clear();
        afterTyping();
        // Pressing the button, instead of calling the board directly, gives the key the same path
        // as a tap.
        entry.clear()->press();
        return true;
    }
    if (event.code == engine::KeyCode::BackSpace) {
        // Digits still waiting are taken back first: nothing of them is on the board.
        if (typing.isWaiting())
            typing.clear();
        else
            entry.undo()->press();
        afterTyping();
        return true;
    }
    return false;
}

// ---- round flow ----

void ChiffresScene::startTimer() {
    // The draw, said to a screen reader: the plates, then the number to find.
    std::string plates;
    // The separator is left out before the first value, so tiles 75, 4 and 8 would be read as "75,
    // 4, 8".
    for (const int value : board.tileValues()) plates += (plates.empty() ? "" : ", ") + std::to_string(value);
    std::string said = gLocalizedString("SpeakNumbersDraw");
    Singleton::Replace(said, "%s", plates);
    Singleton::Replace(said, "%i", std::to_string(getTarget()));
    engine::Director::getInstance()->announce(said);
    // An untimed round starts neither the clock nor the music, but the steps below still apply to
    // it.
    if (timer->clock().timed()) {
        timer->start();
        // The training draw is made in every mode, then replaced outside training.
        std::string music = formatInt("Sounds/boucle_%i.m4v", engine::Random::rand() % 3 + 1);
        if (!round.isTraining()) music = formatInt("Sounds/tapis_45s_%i.m4v", engine::Random::rand() % 2 + 1);
        audio()->playBackgroundMusic(music, true);
    }
    if (round.isLocalDuo()) {
        // The note and its notebook on a white panel over the empty board, as in the letters duo.
        thinking.show(playLayer, {kDuoWaitPanel, kDuoWaitPanelScale, kDuoWaitPanelPos, "ChiffresSceneDuoWait",
                                  kDuoWaitTextPos, kDuoWaitNotebookPos, 3});
        // Validate is the only entry button shown while the players think, as it lets them end the
        // thinking time early. The others wait for showInterface().
        entry.validate()->setIsVisible(true);
    }
}

void ChiffresScene::showInterface() {
    // From here on round.boardShown() is true, which lets the keyboard in and makes the abandon
    // button of a training round ask before leaving.
    round.showBoard();
    board.open();
    entry.show(true);
}

void ChiffresScene::pressValidateBT(engine::Ref*) {
    NumbersRound::Validation step;
    // Refused validations stop here. The timer and the button both come this way, so the round has
    // to settle whether a press counts and which step it ends.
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
            // The time played is read before the lambda stops the clock.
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
            // The guest has just entered an answer. The solution and player 1's value have been in
            // the Singleton since the hand-over, so the verdict needs no second solve and no wait
            // screen.
            Singleton::getInstance()->setPlayP2CHValue(round.board().lastResult());
            setVictory();
            goToFeedback();
            break;
    }
}

void ChiffresScene::solutionSoloSequence() {
    // Lets the sequence through a single time, so the round cannot be solved and counted twice.
    if (!round.solveOnce()) return;
    // The order matters: findSolution() stores the target and the best value, which
    // setUserResult() reads to count a training round, and it fills the solver from which
    // setCPUResult() picks the adversary's calculation.
    findSolution();
    setUserResult();
    if (round.isTraining()) {
        goToFeedback();
    } else if (round.isDaily()) {
        goToDailyLetters();
    } else {
        setCPUResult();
        // The verdict waits for the adversary's result to be stored, then comes in a later frame.
        scheduleOnce(
            [this](float) {
                setVictory();
                goToFeedback();
            },
            kSolveDelay, "cpu");
    }
    audio()->stopBackgroundMusic();
}

// Ends the thinking time of a local duo, whether by the validate button or by the clock. The board
// is parked and the announcement of player 1 takes its place, still without any timer for the
// entries that follow.
void ChiffresScene::endDuoWait() {
    timer->hide();
    audio()->stopBackgroundMusic();
    round.endThinking();
    layout::park(playLayer);
    quit->bringUp(duoLayer);  // the time may run out under the quit question
    duoLayer->showOnBoard();
    thinking.remove();
    if (abandonButton) abandonButton->setIsVisible(false);
}

void ChiffresScene::enterResult() {
    layout::hideOverlay(duoLayer);
    playLayer->setPosition(Singleton::getInstance()->getRefOriginPos());
    // Only player 1 needs the interface opened. When the guest's turn comes it is already open,
    // and the board was cleared at the hand-over.
    if (round.duoPhase() == DuoTurns::kPlayer1Enters) showInterface();
}

void ChiffresScene::solutionDuoSequence() {
    // Player 1's result must be read before board.clear() empties the board for the guest. The
    // draw is solved now, once for both players, and the guest's validation later uses the stored
    // best value.
    findSolution();
    setUserResult();
    board.clear();
    round.handOver();
    showDuoPlayer(true);
    audio()->stopBackgroundMusic();
    layout::park(waitLayer);
    quit->bringUp(duoLayer);  // the back key may have opened the quit question over the wait
    duoLayer->showOnBoard();
    // Closes the validation under way. Until then takesKeys() refuses the keyboard, and the guest
    // could not type.
    round.validated();
}

// Connected duo: this device reports its answer, solves unless the peer did,
// then waits for the peer's answer and the best result.
void ChiffresScene::solutionDuoConnectSequence() {
    if (!round.solveOnce()) return;
    setUserResult();
    // The return value tells whether this device has to solve. When it does, findSolution() also
    // shares the best result over the link, where waitDuoConnectResults() looks for it.
    if (NumbersDuo::sendAnswer(*peerLink(), Singleton::getInstance()->getPlayP1CHValue())) findSolution();
    schedule(engine::scheduleSelector(&ChiffresScene::waitDuoConnectResults), bridge::kRecordPollSeconds);
}

void ChiffresScene::waitDuoConnectResults(float) {
    if (!NumbersDuo::answersReady(*peerLink())) return;
    // The polling stops before the answers are taken, so they are taken and counted once.
    unschedule(engine::scheduleSelector(&ChiffresScene::waitDuoConnectResults));
    const NumbersDuo::PeerAnswers peer = NumbersDuo::takeAnswers(*peerLink());
    Singleton* context = Singleton::getInstance();
    // On a device that did not solve, findSolution() never ran, so the target and the best result
    // have to be stored here before setVictory() compares them.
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
    // Before the board is shown nothing has been entered yet, so a training round is left at once,
    // without a question.
    if (!round.boardShown()) {
        goToMainMenu();
        return;
    }
    openQuitLayer();
    quit->popButtons();
}

// The quit question takes the place of the layer on screen: the play layer,
// the duo layer while a player is being announced, or the wait screen.
// Nothing stays live under it.
void ChiffresScene::openQuitLayer(engine::Ref*) {
    quit->openOverShown({duoLayer, waitLayer});
}

// The key toggles the question: a second press closes it and returns to the round. A daily round
// ignores the key just as a solo match does.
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

// Each way out of the scene calls this first, so that a second tap while the scene is being
// replaced cannot start another exit.
void ChiffresScene::disableButtons() {
    quit->disable();
    if (abandonButton) abandonButton->setIsEnabled(false);
    entry.validate()->setIsEnabled(false);
}

void ChiffresScene::goToMainMenu() {
    disableButtons();
    audio()->stopBackgroundMusic();
    // Leaving for the menu gives up the connected duo, so the link is closed as well.
    if (round.isConnected()) peerLink()->disconnectDevice();
    if (round.isTraining())
        askbluai_Interface::getInstance()->stageEnded(askbluai_Result_Abandoned, 0, helpedArg);
    engine::Director::getInstance()->replaceScene(newMainMenuScene());
}

void ChiffresScene::goToChiffresScene() {
    disableButtons();
    // The play mode must be set before ChiffresScene::scene() is called, because the new scene's
    // init() reads it at once.
    Singleton::getInstance()->setPlayMode(kPlayModeTrainingNumbers);
    audio()->stopBackgroundMusic();
    // The new scene preloads its sounds while this one is still alive. Without this flag, onExit()
    // would then unload the sounds the next round is about to play.
    restarting = true;
    engine::Director::getInstance()->replaceScene(ChiffresScene::scene());
}

void ChiffresScene::goToLettresScene() {
    disableButtons();
    audio()->stopBackgroundMusic();
    Singleton::getInstance()->setPlayMode(kPlayModeTrainingLetters);
    // The game mode is set along with the play mode, and the player chooses a time before the
    // letters round begins.
    Singleton::getInstance()->setGameMode(kGameModeTraining);
    engine::Director::getInstance()->replaceScene(newTimeSelectScene());
}

void ChiffresScene::onExit() {
    engine::Layer::onExit();
    target.unload();
    if (!restarting) {
        audio()->unloadEffect(kShowSound);
        audio()->unloadEffect(NumbersTarget::kRollSound);
        audio()->unloadEffect(kBackSound);
    }
    // The next round, when it is one, added the sheet too: its frames stay for it.
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
    // Comes after the sheet's frames are released, since a texture still held by them would count
    // as used.
    engine::TextureCache::getInstance()->removeUnusedTextures();
}

// ---- solve, CPU, outcome ----

void ChiffresScene::findSolution() {
    solver.findSolution(getTarget(), board.tileValues());
    Singleton* context = Singleton::getInstance();
    context->setPlayBestCHCalc(solver.bestText());
    context->setPlayBestCHValue(solver.bestValue());
    context->setPlayWantedCHValue(solver.target());
    if (round.isConnected()) NumbersDuo::shareBest(*peerLink(), solver.bestValue(), solver.bestText());
}

void ChiffresScene::setCPUResult() {
    const int adversary = profile().get(profile::keys::adversary);
    const bool solo = round.isSolo();
    // The difficulty is handed over as a function, so the service is asked only if the choice of a
    // calculation calls for it. The solver must already have run on this draw.
    const CalculationObject cpu = NumbersOpponent::chooseCalculation(
        solver, adversary, [solo] { return solo ? askbluai_Interface::getInstance()->getBLUDiff() : 0; });
    Singleton* context = Singleton::getInstance();
    context->setPlayP2CHValue(cpu.value);
    context->setPlayCPUCHCalc(calculationText(cpu));
}

// Stores player 1's last result. In training it also counts the round against the best value and
// the target, so findSolution() must have run before; in the other modes the store is only
// flushed.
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

// Compares both players' values with the target and the best value, all four read from the
// Singleton. The points go to the profile store, while the results and the points won go back to
// the Singleton for the next scene.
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
    // A reference, not a copy: the lines and the time written here stay in the current run for the
    // letters round that follows. No verdict is given at this stage.
    daily::Run& run = daily::currentRun();
    run.lines = round.board().completedLines();
    run.numbersTenths = daily::tenthsOf(timer->clock().elapsed());
    Singleton::getInstance()->setPlayMode(kPlayModeDailyLetters);
    engine::Director::getInstance()->replaceScene(newLettresScene());
}

void ChiffresScene::goToFeedback() {
    disableButtons();
    // Training rounds belong to no match, so they leave the match's game count alone.
    if (!round.isTraining()) NumbersOutcome::countMatchGame(*store(), slot(), round.isDuo());
    Singleton::getInstance()->setTimerColor(timer->clock().phase());
    engine::Director::getInstance()->replaceScene(newFeedBackScene());
}
