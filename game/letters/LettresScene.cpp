/*
 * Runs the screen of a letters round from the draw to the change of scene. `init` fixes the mode
 * and starts one of three draws: random, given by the day, or chosen in turns. Then `startTimer`
 * starts the clock and `showInterface` opens the entry. `pressValidateBT` ends the entry, and for
 * a match `setVictory` judges the two answers before `goToFeedback` leaves. `round` holds the
 * state of the play, while the words and results pass through the Singleton, so both answers and
 * the best word must be stored there before `setVictory` reads them.
 */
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

const engine::Vec2 kChoicePanelPos{480, 406};
const engine::Vec2 kEntryPanelPos{480, 314};
const engine::Vec2 kAbandonPos{854, 604};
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
constexpr const char* kOverlay = "GFX/COMMON/ct_overlay.png";
constexpr const char* kThinkingSupport = "GFX/LETTRES/ct_support_carnet.png";
constexpr float kDuoConnectDelay = 0;                   // the exchange a frame after the wait screen is drawn
constexpr float kDuoPoll = bridge::kRecordPollSeconds;  // what the partner sent, read every frame

constexpr int kTimerLayerZ = 10;
constexpr int kQuitLayerZ = 5;

constexpr const char* kSoundComputerPick = "Sounds/touch_action.m4v";

// Delays of the round.
constexpr float kPickDelay = 0.5f;       // from a pick to its check, and for the computer's moves
constexpr float kShowDelay = 0.1f;       // a chosen letter appears
constexpr float kFallFirst = 0.5f;       // training: first letter falls in ...
constexpr float kFallStep = 0.3f;        // ... then one every 0.3 s
// The last of the ten letters starts to fall at 0.5 + 9 * 0.3 = 3.2 s, so the entry opens 0.3 s
// after it.
constexpr float kTrainingReady = 3.5f;   // training: timer and entry start
constexpr float kRandomFirst = 0.1f;     // random rest: first letter ...
constexpr float kRandomStep = 0.45f;     // ... then one every 0.45 s
constexpr float kCPUAnswerDelay = 0.1f;  // from the computer's answer to the outcome

int randomBelow(int n) {
    const int r = engine::Random::rand();
    // The second remainder keeps a negative r in range: with n = 3, r = -1 gives -1, then 2, then
    // 2. n must not be zero.
    return ((r % n) + n) % n;
}

std::string formatted(const char* pattern, int value) {
    // Holds 95 characters and the final zero; snprintf cuts off anything longer. The pattern may
    // take one int and nothing else.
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

int LettresScene::poolMode() const {
    return LetterDraw::poolModeForPlayMode(Singleton::getInstance()->getPlayMode());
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
    // A daily round needs both the game mode and an active run; without either, the mode comes
    // from the play mode, the duo setting and the link.
    const bool daily = context->getGameMode() == kGameModeDaily && daily::currentRun().active;
    round = LettersRound(daily ? RoundMode::Daily
                               : RoundMode::of(context->getPlayMode() == kPlayModeTrainingLetters,
                                               context->getGameMode() == kGameModeDuo,
                                               peerLink()->isConnected()));

    // The stage tag of the round for the adaptive-difficulty service.
    stageTag = round.stageTag("Letters", profile().get(profile::keys::adversary));
    // Kept until the player leaves: `goToMainMenu` reports it when a training round is abandoned.
    if (round.isTraining()) helpedArg = RoundMode::helped(context->getGameTime(), 60);
    context->setStageTag(stageTag);

    // The timer has a layer of its own beside the play layer, so parking the play layer does not
    // take the clock with it. Code that parks the play layer hides the timer separately.
    timerLayer = layout::createRootSprite();
    addChild(timerLayer, kTimerLayerZ);

    playLayer = layout::createRootSprite();
    tiles.setBoard(playLayer);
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
    // The mode picks the draw. The first two end in `createLettreElements`, which opens the entry
    // by a timer; the chosen draw ends in `finshLetterSelection`.
    if (round.isTraining())
        selectRandLettres();
    else if (round.isDaily())
        showDailyLetters();
    else
        initChooseLettres();

    context->setLastScene(kSceneLettres);
    engine::Audio* audio = engine::Audio::getInstance();
    for (const char* sound : LetterTiles::kSounds) audio->preloadEffect(sound);
    if (round.isDuo()) duo::PartnerWatch::watch(this);
    return true;
}

void LettresScene::buildPlayLayer() {
    addChild(playLayer, 0);
    layout::addSprite(playLayer, kBackground, layout::kReferenceCenter);
    // Kept in a member because `showInterface` swaps this panel for the entry panel.
    choicePanel = layout::addSprite(playLayer, kChoicePanel, kChoicePanelPos);
    createInterface();

    if (!round.isTraining() && !round.isDuo()) return;  // a solo match cannot be left
    abandonBT =
        Button::buttonWithImage("GFX/COMMON/bt_abandon", this,
                                engine::menuSelector(round.isTraining() ? &LettresScene::showQuitScreen
                                                                        : &LettresScene::showQuitDuoScreen),
                                false, kAbandonPos);
    if (round.isDuo()) abandonBT->setIsVisible(false);  // from the thinking time on
    playLayer->addChild(abandonBT);
}

// ---- the training draw ----

void LettresScene::selectRandLettres() {
    engine::Random::srand(static_cast<unsigned>(engine::Random::time()));
    // Each kind is picked from the counts so far, which `drawLetter` updates before the next pass.
    // The place is given by k, so `drawn_` stays at zero in this draw and `full` never becomes
    // true.
    for (int k = 0; k < kLetterCount; ++k) {
        const int r = engine::Random::rand();
        round.show(k, drawLetter(LetterDraw::randomKind(round.consonants(), round.vowels(), r)));
    }
    createLettreElements();
}

// The day's letters fall in as a training draw's do; the profile's bag is left alone.
void LettresScene::showDailyLetters() {
    round.showAll(daily::currentRun().draw.letters);
    createLettreElements();
}

char LettresScene::drawLetter(int kind) {
    Singleton* context = Singleton::getInstance();
    // Taking the letter from the bag and counting its kind belong together: the counts decide
    // which kinds may still be drawn. Call this once for each letter that is shown.
    const char letter = kind == LetterDraw::kVowel ? context->getVoyFromPool(poolMode())
                                                   : context->getConsFromPool(poolMode());
    round.count(kind);
    return letter;
}

void LettresScene::createLettreElements() {
    for (int i = 0; i < kLetterCount; ++i)
        tiles.add(i, round.letters()[static_cast<std::size_t>(i)], kFallFirst + kFallStep * i);
    tiles.addBlankSlots();
    // A daily round is not reported to the difficulty service, neither here nor at its end.
    if (!round.isDaily()) difficultyService()->stageStarted(stageTag);
    // Until this runs, `choosing` is still true, so the falling tiles refuse touches.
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
    tiles.addBlankSlots();
    // The second player: the guest in a duo, the computer adversary in solo.
    const int adversary = player.get(profile::keys::adversary);
    // The adversary's number selects both picture and name: 3 gives "GFX/SOLO/ct_avatar03.png" and
    // the text key "AdversaireName03".
    const LetterChoice::Player second =
        round.isDuo() ? LetterChoice::Player{avatarPicture(player.get(profile::keys::guestAvatar)),
                                             player.get(profile::keys::guestName)}
                      : LetterChoice::Player{formatted("GFX/SOLO/ct_avatar%02d.png", adversary),
                                             gLocalizedString(formatted("AdversaireName%02d", adversary))};
    choice.build(
        playLayer,
        {avatarPicture(player.get(profile::keys::userAvatar)), player.get(profile::keys::userName)}, second,
        !round.isConnected(),
        {[this](int kind) { pickKind(kind); }, [this] { selectRandomRest(); }, [this] { goToMainMenu(); }});

    // A duo and a solo match each have their own count of games, and that count decides who opens.
    // The profile also says whether this device starts, which matters only between two devices.
    if (!round.chooseFirst(player.get(round.isDuo() ? profile::keys::duoGame : profile::keys::soloGame),
                           player.get(profile::keys::startsInDuoConnect))) {
        choice.showTurn(false, true);
        return;
    }
    waitForSecondPlayer();
}

// The second player chooses: the computer after a moment, the partner on his
// device; the guest of a local duo with the same buttons.
void LettresScene::waitForSecondPlayer() {
    choice.showTurn(true, true);
    if (round.isConnected()) {
        choice.setEnabled(false, false);
        // Repeats until the partner's letter arrives, and `waitDuoConnectLetter` stops it. The
        // computer's move below is scheduled once instead.
        schedule(engine::scheduleSelector(&LettresScene::waitDuoConnectLetter), kDuoPoll);
    } else if (round.isSolo()) {
        choice.setEnabled(false, true);
        scheduleOnce(engine::scheduleSelector(&LettresScene::p2ChooseLettre), kPickDelay);
    }
}

void LettresScene::pickKind(int kind) {
    // Player 1, the guest of a local duo and the computer all choose through here. The letter
    // fills the current place, but the place moves on only in `checkLettres`, half a second later.
    // The buttons are off meanwhile: another pick in that gap would overwrite the same place and
    // still add to the counts.
    if (round.full()) return;
    const char letter = drawLetter(kind);
    showLettres(letter);
    afterPlayer1Pick(kind, letter);
}

void LettresScene::afterPlayer1Pick(int kind, char letter) {
    if (round.isConnected()) {
        choice.setEnabled(false, false);
        // The partner's device gets the letter and its kind, so that it can fill the same place
        // and keep the same counts.
        LettersDuo::sendLetter(*peerLink(), letter, kind);
        scheduleOnce(engine::scheduleSelector(&LettresScene::checkLettres), kPickDelay);
        return;
    }
    // The computer's own pick goes on in p2ChooseLettre.
    if (round.isSolo() && round.secondChooses()) return;
    choice.setEnabled(false, true);
    scheduleOnce(engine::scheduleSelector(&LettresScene::checkLettres), kPickDelay);
}

void LettresScene::showLettres(char letter) {
    if (round.full()) return;
    // Does not move to the next place; `passTurn` or `selectRandomOne` does that afterwards.
    round.show(letter);
    tiles.add(round.drawn(), letter, kShowDelay);
}

void LettresScene::checkLettres(float /*dt*/) {
    // Moves to the next place before anything is decided, so the tenth letter ends the draw here
    // and no further turn is offered.
    const LettersRound::Turn turn = round.passTurn();
    if (turn == LettersRound::Turn::DrawOver) {
        finshLetterSelection(0);
        return;
    }
    // The open kinds follow from the counts, which already include the letter just chosen.
    choice.openOnly(round.openChoices());
    if (turn == LettersRound::Turn::Player1) {
        // The second player has just chosen.
        if (round.isConnected()) choice.unmark();
        choice.showTurn(true, false);
        choice.showTurn(false, true);
        return;
    }
    choice.showTurn(false, false);
    waitForSecondPlayer();
}

void LettresScene::p2ChooseLettre(float /*dt*/) {
    if (round.full()) return;
    choice.showSecondAvatar();
    engine::Audio::getInstance()->playEffect(kSoundComputerPick);
    const int r = engine::Random::rand();
    const int kind = LetterDraw::computerKind(round.consonants(), round.vowels(), r);
    // `secondChooses` is still true here, so `afterPlayer1Pick` returns without scheduling
    // `checkLettres`. `p2ChoosenDone` makes that check instead; with both, the turn would pass
    // twice for one letter.
    pickKind(kind);
    choice.markChoice(kind);
    scheduleOnce(engine::scheduleSelector(&LettresScene::p2ChoosenDone), kPickDelay);
}

void LettresScene::p2ChoosenDone(float /*dt*/) {
    choice.afterComputerPick();
    checkLettres(0);
    // Must come after `checkLettres`. In solo `passTurn` leaves the flag set, and with the flag
    // cleared earlier it would take the computer's pick for player 1's and hand the computer
    // another turn.
    round.setSecondChooses(false);
}

void LettresScene::waitDuoConnectLetter(float /*dt*/) {
    const std::optional<LettersDuo::PeerLetter> peer = LettersDuo::takeLetter(*peerLink());
    if (!peer) return;
    // Stops the polling as soon as a letter is taken. It starts again in `waitForSecondPlayer`
    // when the partner's next turn comes.
    unschedule(engine::scheduleSelector(&LettresScene::waitDuoConnectLetter));
    showLettres(peer->letter);
    Singleton* context = Singleton::getInstance();
    // The partner drew this letter from the bag on his device, so it is taken out of this one as
    // well. The 2 is the value `savePool` receives for a duo.
    if (peer->kind == LetterDraw::kVowel)
        context->removeVoyFromPool(peer->letter, 2);
    else
        context->removeConsFromPool(peer->letter, 2);
    // `drawLetter` was not called for this letter, so its kind is counted by hand.
    round.count(peer->kind);
    choice.markChoice(peer->kind);
    scheduleOnce(engine::scheduleSelector(&LettresScene::checkLettres), kPickDelay);
}

void LettresScene::selectRandomRest() {
    choice.clearForTheRest();
    // Delays count from the first free place. With four letters drawn, the six others come at 0.1
    // s, 0.55 s and so on up to 2.35 s, and the draw closes at 0.1 + 6 * 0.45 = 2.8 s.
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
    // Moves the place directly, without `passTurn`, because nobody takes a turn while the rest is
    // filled in.
    round.next();
}

void LettresScene::finshLetterSelection(float /*dt*/) {
    // Both games of a connected duo log the draw they play, so that two logs show whether they played the
    // same.
    if (round.isConnected()) engine::log("duo: letters round, letters %s", round.letters().c_str());
    if (!round.isDuo()) {
        difficultyService()->stageStarted(stageTag);
        // The difficulty is asked for now and read in `setCPUResult` after the player has
        // validated, which leaves the service the thinking time to answer.
        if (round.isSolo()) difficultyService()->askBLUDiff(stageTag);
    }
    choice.close();
    // In a local duo only the clock starts here. The board comes in `enterResult`, after the
    // shared thinking time and the announcement of player 1.
    scheduleOnce(
        [this](float) {
            startTimer();
            if (!round.isLocalDuo()) showInterface();
        },
        kPickDelay, "lettersReady");
}

// ---- the entry interface ----

void LettresScene::createInterface() {
    // The timer receives two endings: the end of the shared thinking time and the validation. The
    // second is the handler of the button itself, so a press and a time-out close together pass
    // the same guard and count once.
    timer = RoundTimer::forRound(
        timerLayer, static_cast<float>(Singleton::getInstance()->getGameTime()), round,
        [this] { endDuoWait(); }, [this] { pressValidateBT(nullptr); });
    entry.build(playLayer, {kCancelPos, kCancelAllPos, kValidatePos, 0, 1},
                {[this] { pressCancelBT(nullptr); }, [this] { pressCancelAllBT(nullptr); },
                 [this] { pressValidateBT(nullptr); }});
}

void LettresScene::showInterface() {
    interfaceShown = true;
    entry.show(true);
    // The depth is read before the panel is removed, since removal may destroy it. The new panel
    // takes the same depth and so stays behind the tiles and buttons as the old one did.
    const int z = choicePanel->getZOrder();
    choicePanel->removeFromParent();
    choicePanel = layout::addSprite(playLayer, kEntryPanel, kEntryPanelPos, z);
    tiles.activate();
    // From here on `touchBegan` accepts touches and typed letters go to the tiles.
    round.startEntry();
    // Searched once, when the board opens, so the best word is ready before any answer is judged
    // or sent. In a local duo the guest plays on the same board and the search is not repeated.
    selectLongestWord();
}

bool LettresScene::touchBegan(engine::Touch* touch) {
    // Refuses touches during the draw, and a second finger while a tile is being carried.
    if (round.choosing() || tiles.carrying()) return false;
    tiles.grab(touch);
    return true;
}

void LettresScene::touchMoved(engine::Touch* touch) {
    tiles.move(touch);
}

void LettresScene::touchEnded(engine::Touch* touch) {
    tiles.release(touch);
}

// ---- the keyboard ----

// Keys work on the tiles where taps do: the entry shown, no drag, no question
// over it, no hand-over, no validation under way.
bool LettresScene::takesKeys() const {
    return interfaceShown && !round.choosing() && !quit->isShown() && !round.validating() && !leaving &&
           !tiles.carrying() && !layout::isParked(playLayer);
}

bool LettresScene::textTyped(const std::string& utf8) {
    const std::vector<std::string> typed = engine::utf8Characters(utf8);
    // During the draw, typed characters act on the choice buttons, and the text counts as handled
    // only when at least one of them pressed something.
    if (round.choosing()) {
        bool pressed = false;
        for (const std::string& c : typed)
            if (choice.type(c)) pressed = true;
        return pressed;
    }
    if (!takesKeys()) return false;
    // Each character is tried separately. One that is no plain letter, or that finds no tile to
    // place, plays the refusal sound and the next one is still tried.
    for (const std::string& c : typed) {
        const char letter = LetterTyping::plainLetter(c);
        if (!letter || !tiles.type(letter)) KeyShortcuts::playRefused();
    }
    return true;
}

bool LettresScene::keyPressed(const engine::KeyEvent& event) {
    if (!takesKeys()) return false;
    // Ctrl with Backspace clears the row, so it is tested before plain Backspace, which would
    // otherwise take it as a single undo.
    if (event.code == engine::KeyCode::Delete ||
        (event.code == engine::KeyCode::BackSpace && event.has(engine::kModCtrl)))
        return entry.clear()->press();
    if (event.code == engine::KeyCode::BackSpace) return entry.undo()->press();
    return false;
}

void LettresScene::pressCancelBT(engine::Ref* /*sender*/) {
    tiles.undo();
}

void LettresScene::pressCancelAllBT(engine::Ref* /*sender*/) {
    tiles.clear();
}

void LettresScene::storeAnswer(bool player1) {
    Singleton* context = Singleton::getInstance();
    // Read from the answer row, so this must run before the row is cleared. The dictionary is
    // asked with the letters as drawn; the capitals are what gets stored.
    const std::string lower = round.word();
    std::string upper;
    for (const char c : lower) upper += Singleton::min_to_MAJ(c);
    const int length = round.answerCount();
    // The length is tested first: an empty or one-letter answer is refused without a look in the
    // dictionary. It is still stored, so the word kept may be empty.
    const bool valid = length >= 2 && !context->isMot(lower).empty();
    if (player1) {
        context->setPlayP1LTValidWord(valid);
        context->setPlayP1LTWord(upper);
    } else {
        context->setPlayP2LTValidWord(valid);
        context->setPlayP2LTWord(upper);
    }
    // Only training keeps these statistics. The flush below writes them, as `countTrainingWord`
    // does not.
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
    // The computer plays from the same ten letters. The service's difficulty is passed as a
    // function, so it is read only if the choice of word calls for it.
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
    std::string said = gLocalizedString("SpeakLettersDraw");
    // Replaces the "%s" of the localized sentence with the letters, such as "A, B, C".
    Singleton::Replace(said, "%s", round.spokenLetters());
    engine::Director::getInstance()->announce(said);
    // A round without a time limit gets neither clock nor music. The thinking screen of a local
    // duo is built in both cases.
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
    // Lets one validation through at a time. In the paths that leave the scene the guard stays
    // set, so another press during the wait for the computer or the partner does nothing.
    if (!round.validate()) return;
    if (round.isLocalDuo()) {
        switch (DuoTurns::validateStep(round.duoPhase())) {
            case DuoTurns::Step::EndThinking:
                timer->stop();
                // The same button serves the next steps of a local duo, so the guard is released
                // here and after the hand-over. The last step keeps it, since the scene is
                // leaving.
                round.validated();
                endDuoWait();
                break;
            case DuoTurns::Step::HandOver:
                // Player 1's word is stored before the next line empties the row it is read from.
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
        // The wait screen goes up first and the exchange is scheduled, so the screen can be drawn
        // before the answer is stored and sent.
        createDuoWaitScreen();
        scheduleOnce(engine::scheduleSelector(&LettresScene::solutionDuoConnectSequence), kDuoConnectDelay);
        return;
    }
    storeAnswer(true);
    if (round.isTraining()) {
        goToFeedback();
        return;
    }
    // The day's round has no opponent, so it ends without an outcome or match points.
    if (round.isDaily()) {
        goToDailyResult();
        return;
    }
    // The computer's word is put in the Singleton now, and the outcome follows 0.1 s later.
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
    // The two answers are plain capitals, one byte a letter, so their size is their length. The
    // best word may carry accents: "élève" takes seven bytes in UTF-8 but has five letters, so it
    // is measured by `lettersIn`.
    a.lb = LettersOutcome::lettersIn(context->getPlayBestLTWord());
    a.v1 = context->getPlayP1LTValidWord();
    a.v2 = context->getPlayP2LTValidWord();
    return a;
}

void LettresScene::setVictory() {
    const LettersOutcome::Answers a = answers();
    // Deciding changes nothing by itself. The scores, the report and the results for the feedback
    // are all written below from this one decision, so this method must run once per round.
    const LettersOutcome::Decision d = LettersOutcome::decide(a);
    lastOutcome = d.kind;
    // Only a solo round reports its result; a duo says nothing about the computer's difficulty.
    if (round.isSolo()) {
        resultArg = d.resultArg;
        howArg = d.howArg;
        helpedArg = 0;
        difficultyService()->stageEnded(d.resultArg, d.howArg, 0);
    }
    const LettersOutcome::Effects e = LettersOutcome::effects(d.kind, a);
    // Adds to the stored scores without flushing. `goToFeedback` must follow, as it counts the
    // game and writes both together.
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
    // Training skips this block: its round counts no game and its bag is not saved here.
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
    // The run is filled in before the daily scene is created, so that scene can find the word, the
    // time in tenths of a second and the finished mark.
    run.word = Singleton::getInstance()->getPlayP1LTWord();
    run.lettersTenths = daily::tenthsOf(timer->clock().elapsed());
    run.finished = true;
    replaceBy(newDailyScene());
}

void LettresScene::replaceBy(engine::Scene* next) {
    // Set before the scene is replaced: `takesKeys` and `keyBackClicked` test it, so a late key
    // cannot act on a scene that is on its way out.
    leaving = true;
    engine::Director::getInstance()->replaceScene(next);
}

// ---- quitting ----

void LettresScene::showQuitScreen(engine::Ref* /*sender*/) {
    // Before the board is shown there is no entry to lose, so a training round is left at once
    // without a question.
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
    quit->openOverShown({duoLayer, duoWaitLayer});
}

void LettresScene::goToMainMenu(engine::Ref* /*sender*/) {
    disableButtons();
    // Leaving a connected duo also closes the link to the partner.
    if (peerLink()->isConnected()) peerLink()->disconnectDevice();
    // An abandoned training round is closed with the difficulty service, to match the
    // `stageStarted` sent when its letters were drawn.
    if (round.isTraining())
        difficultyService()->stageEnded(askbluai_Result_Abandoned, askbluai_How_Normal, helpedArg);
    engine::Audio::getInstance()->stopBackgroundMusic();
    replaceBy(newMainMenuScene());
}

void LettresScene::disableButtons() {
    quit->disable();
    // The abandon button and the duo layer exist only in some modes, hence the tests.
    if (abandonBT) abandonBT->setIsEnabled(false);
    if (entry.validate()) entry.validate()->setIsEnabled(false);
    if (duoLayer) duoLayer->nextButton()->setIsEnabled(false);
}

void LettresScene::keyBackClicked() {
    if (leaving) return;
    // The back key first closes an open question. In a solo match or a daily round it has no
    // effect.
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
    // Releases the effects that `init` preloaded, from the same list.
    for (const char* sound : LetterTiles::kSounds) audio->unloadEffect(sound);
    engine::TextureCache::getInstance()->removeUnusedTextures();
}

// ---- the duo turns ----

void LettresScene::createDuoScreen() {
    // The button of the announcement calls `enterResult`, for player 1 and later for the guest.
    duoLayer = DuoAnnouncement::create(kBackground, playLayer, [this] { enterResult(); });
    addChild(duoLayer, 0);
    // Player 1 enters first, so his name is put in place now, before the thinking time ends.
    showDuoPlayer(false);
}

// Puts the player about to enter (player 1 or the guest) on the duo layer and on the play layer.
void LettresScene::showDuoPlayer(bool guest) {
    duoLayer->showEntrant(profile(), guest, [](const std::string& name) {
        return LettersDuo::answerCaption(gLocalizedString("DuoPlayerAnswer"), name);
    });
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
    thinking.show(playLayer, {kThinkingSupport, 1, kThinkingSupportPos, "LettresSceneDuoWait",
                              kThinkingTextPos, kThinkingNotebookPos, 0});
    if (abandonBT) abandonBT->setIsVisible(true);
    // The validate button appears before the board does: pressed now, it ends the thinking time
    // early.
    entry.validate()->setIsVisible(true);
}

void LettresScene::endDuoWait() {
    // The timer and the validate button both lead here, and the phase lets the first one through.
    // A later call finds another phase and returns.
    if (round.duoPhase() != DuoTurns::kThinking) return;
    timer->hide();
    engine::Audio::getInstance()->stopBackgroundMusic();
    // The phase changes before the announcement is shown, because `enterResult` opens the board
    // only in player 1's phase.
    round.endThinking();
    showDuoAnnouncement();
    thinking.remove();
    if (abandonBT) abandonBT->setIsVisible(false);
}

void LettresScene::enterResult() {
    layout::hideOverlay(duoLayer, playLayer);
    // Player 1's board; the guest finds it shown already, emptied.
    if (round.duoPhase() == DuoTurns::kPlayer1Enters && !interfaceShown) showInterface();
}

void LettresScene::createDuoWaitScreen() {
    layout::park(playLayer);
    // The timer is not on the play layer, so it has to be hidden as well.
    timer->hide();
    duoWaitLayer = layout::createRootSprite();
    addChild(duoWaitLayer, 0);
    layout::addSprite(duoWaitLayer, "GFX/COMMON/ct_bg_common.png", layout::kReferenceCenter);
    layout::addSprite(duoWaitLayer, kOverlay, kOverlayPos)->setOpacity(255);
    layout::addCentredLabel(duoWaitLayer, gLocalizedString("DuoSceneTitleConnected"), 42,
                            engine::Color3B::white(), kDuoTitlePos)
        ->setOpacity(255);
    layout::addCentredLabel(duoWaitLayer, gLocalizedString("DuoConnectedWait"), 38.5f, layout::kGrey,
                            kDuoTextPos);
    // Behind an open quit question the wait screen comes when it closes.
    if (quit->isShown()) {
        layout::park(duoWaitLayer);
        quit->giveBackInstead(duoWaitLayer);
    }
}

void LettresScene::solutionDuoConnectSequence(float /*dt*/) {
    // The word is stored first because the message is built from the Singleton. The best word is
    // there already, from when the board was shown.
    storeAnswer(true);
    Singleton* context = Singleton::getInstance();
    LettersDuo::sendAnswers(*peerLink(), context->getPlayP1LTWord(), context->getPlayP1LTValidWord(),
                            context->getPlayBestLTWord());
    // Polling starts after the own answer is sent, whether the partner has finished or is still
    // playing.
    schedule(engine::scheduleSelector(&LettresScene::waitLettreReady), kDuoPoll);
}

void LettresScene::waitLettreReady(float /*dt*/) {
    MultipeerConnectivityInterface* link = peerLink();
    if (!LettersDuo::answersReady(*link)) return;
    // Stops the polling before the answers are taken, so the outcome is decided and its points are
    // added once.
    unschedule(engine::scheduleSelector(&LettresScene::waitLettreReady));
    const LettersDuo::PeerAnswers peer = LettersDuo::takeAnswers(*link);
    Singleton* context = Singleton::getInstance();
    // The partner takes the second player's place on this device, so each device judges its own
    // player as player 1.
    context->setPlayP2LTWord(peer.peerWord);
    context->setPlayP2LTValidWord(peer.peerValid);
    // Both devices judge against the host's best word.
    context->setPlayBestLTWord(peer.bestWord);
    setVictory();
    goToFeedback();
    engine::Audio::getInstance()->stopBackgroundMusic();
}
