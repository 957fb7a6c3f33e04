/*
 * Runs the screen between two games of a match: it counts the game just played, shows the
 * standings or the end of a set or match, and opens the next game. The work is done while the
 * scene is built, where the evaluation saves the new standings and the panels then read them back
 * from the profile, so the order of saving and drawing decides what each layer shows. Results lie
 * on a layer over the standings, with further layers for a new level or a finished challenge. A
 * connected duo adds two waits polled by the scheduler, one for the partner's count before the
 * evaluation and one for its readiness before a round.
 */
#include "match/GameHandlerScene.h"

#include <optional>
#include <string>

#include "bridge/AchievementInterface.h"
#include "bridge/AnalyticsInterface.h"
#include "bridge/MultipeerConnectivityInterface.h"
#include "core/Button.h"
#include "core/Layout.h"
#include "core/Singleton.h"
#include "duo/DuoRules.h"
#include "duo/PartnerWatch.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "links/ScreenLinks.h"
#include "match/FeedbackRules.h"
#include "match/MatchRules.h"
#include "numbers/NumberDraw.h"

using engine::Vec2;
using feedback::formatText;
using layout::addLabel;
using layout::addSprite;

namespace {

namespace keys = profile::keys;

// ---- layout (960 x 640 reference frame) ----

constexpr engine::Color3B kGrey = layout::kGrey;
constexpr engine::Color3B kWhite{255, 255, 255};

constexpr const char* kBackground = "GFX/COMMON/ct_bg_common.png";
// The narrow panel, 760 wide: its corners stand clear of the
// menu, back and next buttons in the corners of the frame.
constexpr const char* kOverlay = "GFX/COMMON/ct_overlay_narrow.png";
constexpr Vec2 kOverlayAt{480, 286};

constexpr Vec2 kTitleAt{480, 592};
constexpr float kTitleSize = 42;
constexpr float kMessageSize = 38.5f;
constexpr float kNextGameSize = 52.5f;
constexpr float kBoxTextSize = 43.75f;
constexpr float kNameSize = 31.5f;

constexpr Vec2 kSetMessageAt{480, 504};         // set result, drawn set, set count
constexpr Vec2 kChallengeSetCountAt{480, 424};  // set count under the challenge banner
constexpr Vec2 kNextGameAt{480, 152};           // 70 apart: the two lines never touch
constexpr Vec2 kNextGameKindAt{480, 82};
// Match result, new set, new level, challenge end: inside the narrow panel,
// under the scores (their foot at 187); a longer text is drawn smaller to fit.
constexpr Vec2 kBoxTextAt{480, 112};
// Centred at y 112, the box spans 44 to 180, so it ends just below the foot of the scores at 187.
constexpr engine::Size kBoxTextBox{760, 136};
constexpr float kBoxTextSmallest = 28;

constexpr Vec2 kMenuAt{52, 586};
constexpr Vec2 kBackAt{52, 52};
constexpr Vec2 kNextAt{908, 52};  // start, continue, next and restart buttons

// Player panels: the profile's player on the left, the adversary or guest on the right.
constexpr float kLeftPanelX = 260, kRightPanelX = 704;
// The two markers of a side stand at x and x + 48: 238 and 286 on the left, 678 and 726 on the
// right, which centres each pair within 2 units of its panel.
constexpr float kLeftMarkersX = 238, kRightMarkersX = 678, kMarkerGap = 48, kMarkersY = 424;
constexpr float kAvatarY = 332, kNameY = 256, kScoreY = 210;

// The challenge banner: adversaries and their run results.
constexpr float kBannerY = 502;
constexpr float kBannerAdversaryX[4] = {260, 408, 556, 702};
// Each result icon stands 66 to 68 to the left of its adversary, so the two tables have to be
// moved together.
constexpr float kBannerResultX[4] = {194, 340, 490, 634};
constexpr float kBannerAdversaryScale = 0.7f;

constexpr Vec2 kBigPictureAt{480, 320};  // big medal, big cup
constexpr Vec2 kWaitTextAt{480, 280};

constexpr const char* kMenuButton = "GFX/COMMON/bt_menu";
constexpr const char* kBackButton = "GFX/COMMON/bt_retour";
constexpr const char* kNextButton = "GFX/COMMON/bt_suite";
constexpr const char* kRestartButton = "GFX/COMMON/bt_restart";
constexpr const char* kNumbersButton = "GFX/COMMON/bt_chiffres";
constexpr const char* kLettersButton = "GFX/COMMON/bt_lettres";

constexpr float kPollInterval = bridge::kRecordPollSeconds;  // every frame

// ---- helpers ----

Singleton* game() {
    return Singleton::getInstance();
}

std::string text(const std::string& textKey, std::initializer_list<feedback::TextArg> args = {}) {
    return formatText(gLocalizedString(textKey), args);
}

// An empty name means no sound, which lets the end of a solo match pass on its sound without a
// test.
void play(const std::string& sound) {
    if (!sound.empty()) engine::Audio::getInstance()->playEffect(sound);
}

bool isConnected() {
    return MultipeerConnectivityInterface::sharedMultipeerConnectivity()->isConnected();
}

bool isDuo() {
    return game()->getGameMode() == kGameModeDuo;
}

// A text centred both ways in the 800 x 200 box under the panels.
// The box text at its size, or smaller until it fits its box.
void fitBoxText(engine::Label* label) {
    // Starts again from the full size, so a label whose text was replaced can also grow back. The
    // sizes then tried run from 41.75 down to 29.75; a text too long even for that keeps the last
    // one.
    label->setFontSize(kBoxTextSize);
    for (float size = kBoxTextSize - 2; !label->fitsBox() && size >= kBoxTextSmallest; size -= 2)
        label->setFontSize(size);
}

engine::Label* addBoxText(engine::Node* parent, const std::string& s) {
    engine::Label* label = engine::Label::create(s, layout::kFont, kBoxTextSize, kBoxTextBox,
                                                 engine::TextHAlign::Center, engine::TextVAlign::Center);
    fitBoxText(label);
    label->setColor(kGrey);
    label->setPosition(kBoxTextAt);
    parent->addChild(label);
    return label;
}

// The background and the overlay shared by every layer of the screen.
void addFrame(engine::Node* layer) {
    addSprite(layer, kBackground, layout::kReferenceCenter);
    addSprite(layer, kOverlay, kOverlayAt)->setOpacity(255);
}

// The duo match as this device keeps it.
duo::MatchState storedMatch() {
    // The order of these seven values is shared: checkPartnerCount sends them to the partner by
    // index and compares them with what it receives. A change here has to be made on both sides.
    const profile::Profile player = profile::Profile::current();
    return {player.get(keys::duoRoundLength), player.get(keys::duoRound),      player.get(keys::duoGame),
            player.get(keys::duoMyScore),     player.get(keys::duoMyRoundWon), player.get(keys::duoP2Score),
            player.get(keys::duoP2RoundWon)};
}

std::string adversaryName(int adversary) {
    return gLocalizedString(campaign::adversaryNameKey(adversary));
}

}  // namespace

engine::Scene* GameHandlerScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    // When the layer cannot be created the caller still gets a scene, an empty one.
    if (auto* layer = engine::createAutoreleased<GameHandlerScene>()) scene->addChild(layer);
    return scene;
}

// ---- build ----

bool GameHandlerScene::init() {
    if (!engine::Layer::init()) return false;
    setKeypadEnabled(true);

    root_ = layout::createRootSprite();
    addChild(root_);
    addFrame(root_);

    // Read before the evaluation and kept for the whole screen: the end of a solo match, the
    // banner and a restart all work from these two values.
    adversary_ = profile().get(keys::adversary);
    challenge_ = profile().get(keys::soloChallenge);
    // A connected game counted here is counted with the partner once both counts are the same.
    const CountStep countStep = checkPartnerCount();
    // Leaves before any evaluation, so the stored standings stay as the game left them and can be
    // counted by a later build of this screen. Both cases offer the menu button, and the wait also
    // polls for the partner's count.
    if (countStep != CountStep::Evaluate) {
        menuButton_ =
            addButton(root_, kMenuButton, engine::menuSelector(&GameHandlerScene::goToMainMenu), kMenuAt);
        if (countStep == CountStep::Wait) {
            addTitle(root_);
            addLabel(root_, text("DuoSceneWaitHost", {profile().get(keys::guestName)}), kMessageSize, kGrey,
                     kWaitTextAt);
            schedule(engine::scheduleSelector(&GameHandlerScene::waitPartnerCount), kPollInterval);
            duo::PartnerWatch::watch(this);
        } else {
            addTitle(root_);
            // In the middle of the panel: nothing of the game is shown.
            addBoxText(root_, text("GHDuoCountsDiffer", {profile().get(keys::guestName)}))
                ->setPosition(kWaitTextAt);
        }
        return true;
    }

    // The evaluation of the game played (a set's end, a match's end and what it counts)
    // reaches the disk in one write, at the end of this block.
    std::optional<engine::UserDefault::FlushGroup> oneWrite(std::in_place, *store());
    // Dropped only after the partner agreed, and in the same write as the evaluation. Otherwise
    // the record stays for a later check.
    if (countAgreed_) profile().set(keys::duoGameInFlight, std::string());
    const int mode = game()->getGameMode();
    // The match as counted, before its standings: kept when they end a connected match, for a
    // partner stopped before it counted the last game (its next pairing takes the match from here).
    const duo::MatchState counted = storedMatch();
    // This call does more than report: it saves the standings after a decided set, builds the
    // result layer and sets the next play mode. It has to come before the game count and the
    // panels below are read.
    const bool matchOver = mode == kGameModeDuo ? displayGameMessageDuo() : displayGameMessage();

    // Read after the evaluation, which may have started a new set.
    const int gamesPlayed = profile().get(isDuo() ? keys::duoGame : keys::soloGame);
    // The kinds alternate from numbers: a count of 0 or 2 offers numbers, 1 or 3 letters. An ended
    // match gets no start button.
    if (!matchOver) {
        startButton_ = gamesPlayed % 2 == 1
                           ? addButton(root_, kLettersButton,
                                       engine::menuSelector(&GameHandlerScene::goToGameLettres), kNextAt)
                           : addButton(root_, kNumbersButton,
                                       engine::menuSelector(&GameHandlerScene::goToGameChiffres), kNextAt);
    }

    addTitle(root_);
    // The panels on root_ are drawn after the evaluation, so they show the standings of the game
    // to come, while those on the result layer were drawn earlier and keep the finished set.
    switch (mode) {
        case kGameModeChallenge:
            displayGroupBanner(root_);
            displayPlayerInfo(root_);
            displayCPUInfo(root_);
            // An ended match always has its result layer by now, and handleGameOverSolo draws on
            // it without checking.
            if (matchOver) handleGameOverSolo();
            break;
        case kGameModeSolo:
            displayPlayerInfo(root_);
            displayCPUInfo(root_);
            if (matchOver) {
                profile().add(keys::soloPlayCount, 1);
                handleGameOverSolo();
            }
            break;
        case kGameModeDuo:
            displayPlayerDuoInfo(root_);
            displayGuestInfo(root_);
            if (matchOver) {
                profile().add(keys::duoPlayCount, 1);
                // Two sets won is a won match. The key has to be read before resetDuoGameData
                // below clears the match.
                if (profile().get(keys::duoMyRoundWon) == 2) {
                    profile().add(keys::duoWinCount, 1);
                }
                play("Sounds/win_2a.m4v");
                if (endedConnected_) profile().set(keys::finishedDuoMatch, duo::matchText(counted));
                // Last of the steps, as the panels, the win count and the finished match text all
                // need the match data that is reset here.
                game()->resetDuoGameData(slot());
            }
            break;
        default:
            break;
    }
    store()->flush();
    // Destroying the group here ends the gathered write before the remaining buttons are added,
    // instead of at the end of init.
    oneWrite.reset();

    menuButton_ =
        addButton(root_, kMenuButton, engine::menuSelector(&GameHandlerScene::goToMainMenu), kMenuAt);
    backButton_ =
        addButton(root_, kBackButton, engine::menuSelector(&GameHandlerScene::goToPreviousScene), kBackAt, 2);
    // Once the duo match is over no watch is started, as no further game needs the partner.
    if (mode == kGameModeDuo && !matchOver) duo::PartnerWatch::watch(this);
    return true;
}

void GameHandlerScene::addTitle(engine::Node* layer) {
    const char* title = nullptr;
    switch (game()->getGameMode()) {
        case kGameModeChallenge:
            title = "GameHandlerTitleSeason";
            break;
        case kGameModeSolo:
            title = "GameHandlerTitleMatch";
            break;
        case kGameModeDuo:
            // A connected match ended while the partner is no longer linked (it saw the end first).
            title = isConnected()     ? "GameHandlerTitleDuoConnect"
                    : endedConnected_ ? "GameHandlerTitleDuoConnectEnded"
                                      : "GameHandlerTitleDuo";
            break;
        default:
            // With another mode the layer simply stays without a title.
            return;
    }
    addLabel(layer, gLocalizedString(title), kTitleSize, kWhite, kTitleAt);
}

Button* GameHandlerScene::addButton(engine::Node* layer, const char* base, engine::SEL_MenuHandler handler,
                                    const Vec2& at, int z) {
    Button* button = Button::buttonWithImage(base, this, handler, false, at);
    layer->addChild(button, z);
    return button;
}

// ---- evaluation ----

bool GameHandlerScene::displayGameMessage() {
    engine::UserDefault& s = *store();
    const int setLength = game()->getSoloNbGames();
    // The decision is worked out from the loaded state and saved nowhere yet. It carries two
    // states: afterSet, the standings with the decided set counted, and next, those the following
    // game starts from.
    const match::Decision d = match::decide(match::load(s, match::Kind::Solo, slot()), setLength);

    // While the set is still going there is no result layer, and the standings show at once.
    if (d.set != match::SetResult::Going) {
        createWinGameScreen();
        // A drawn set saves nothing here, so the panels show the standings as loaded. The next
        // button uncovers the next game.
        if (d.set == match::SetResult::Drawn) {
            addLabel(resultLayer_, gLocalizedString("GHDrawRound"), kMessageSize, kGrey, kSetMessageAt);
            displayPlayerInfo(resultLayer_);
            displayCPUInfo(resultLayer_);
            continueButton_ = addButton(resultLayer_, kNextButton,
                                        engine::menuSelector(&GameHandlerScene::continueGame), kNextAt);
        } else {
            const std::string playerName = profile().get(keys::userName);
            const std::string opponentName = adversaryName(adversary_);
            const bool playerWonSet = d.set == match::SetResult::PlayerWon;
            addLabel(resultLayer_,
                     playerWonSet ? text("GHP1WinRound", {playerName, d.decidedSet + 1})
                                  : text("GHP2WinRound", {opponentName, d.decidedSet + 1}),
                     kMessageSize, kGrey, kSetMessageAt);
            if (!playerWonSet) play("Sounds/loose.m4v");
            // Saved before the panels are drawn, because they read the profile. Drawn first, they
            // would lack the set just won or lost.
            match::save(s, match::Kind::Solo, slot(), d.afterSet);
            displayPlayerInfo(resultLayer_);
            displayCPUInfo(resultLayer_);

            if (d.matchOver && d.playerWonMatch) {
                matchResultLabel_ = addBoxText(resultLayer_, text("GHP1WinGame", {playerName}));
                // Chooses the way on after a won match by comparing the level played with the
                // highest one unlocked for this slot.
                switch (match::levelDecision(game()->getGameLevel(),
                                             s.getIntegerForKey(campaign::unlockedLevelKey(slot())))) {
                    case match::LevelDecision::LastMatchFirstWin:
                        game()->setGameLevel(campaign::kLastLevel);
                        addResultMenuButton();
                        break;
                    case match::LevelDecision::Replayed:
                        // A challenge offers its own way on (the end of the match adds it).
                        if (challenge_ == 0) addResultMenuButton();
                        break;
                    case match::LevelDecision::NewLevel:
                        // Built now but shown later: the button below only brings up this layer.
                        // The new level itself is set while it is built, so it holds even if the
                        // player leaves by the menu.
                        createNewLevelScreen();
                        continueButton_ =
                            addButton(resultLayer_, kNextButton,
                                      engine::menuSelector(&GameHandlerScene::goNewLevelScreen), kNextAt);
                        break;
                }
                // An ended match skips the next game's lines and its play mode, and tells init to
                // run the end of the match.
                return true;
            }
            if (d.matchOver) {
                matchResultLabel_ = addBoxText(resultLayer_, text("GHP2WinGame", {opponentName}));
                addResultMenuButton();
                return true;
            }
            // Reached only when the match goes on, so a set that also wins the match leaves the
            // sound to handleGameOverSolo.
            if (playerWonSet) play("Sounds/win_1.m4v");
            // The second save replaces afterSet with the start of the new set. The result layer
            // keeps what it drew, and the panels init later draws on root_ read this state.
            match::save(s, match::Kind::Solo, slot(), d.next);
            addBoxText(resultLayer_, gLocalizedString("GHNewRound"));
            continueButton_ = addButton(resultLayer_, kNextButton,
                                        engine::menuSelector(&GameHandlerScene::continueGame), kNextAt);
        }
    }

    // Drawn on root_ even when the result layer covers it, ready for continueGame to uncover.
    drawNextGame(d.next.round, d.nextGame, setLength);
    game()->setPlayMode(match::playModeFor(match::Kind::Solo, d.nextIsLetters));
    s.flush();
    return false;
}

bool GameHandlerScene::displayGameMessageDuo() {
    engine::UserDefault& s = *store();
    // A duo takes the set length stored with its match, where a solo match asks the game context.
    const int setLength = profile().get(keys::duoRoundLength);
    const match::Decision d = match::decide(match::load(s, match::Kind::Duo, slot()), setLength);
    // Set before the result layer is created, since addTitle reads it to choose the title of a
    // connected match whose partner has already gone.
    endedConnected_ = d.matchOver && profile().get(keys::duoGameConnected);

    if (d.set != match::SetResult::Going) {
        createWinGameScreen();
        if (d.set == match::SetResult::Drawn) {
            addLabel(resultLayer_, gLocalizedString("GHDrawRound"), kMessageSize, kGrey, kSetMessageAt);
            displayPlayerDuoInfo(resultLayer_);
            displayGuestInfo(resultLayer_);
            continueButton_ = addButton(resultLayer_, kNextButton,
                                        engine::menuSelector(&GameHandlerScene::continueGame), kNextAt);
        } else {
            const std::string playerName = profile().get(keys::userName);
            const std::string guestName = profile().get(keys::guestName);
            const bool playerWonSet = d.set == match::SetResult::PlayerWon;
            addLabel(resultLayer_,
                     playerWonSet ? text("GHP1WinRound", {playerName, d.decidedSet + 1})
                                  : text("GHP2WinRound", {guestName, d.decidedSet + 1}),
                     kMessageSize, kGrey, kSetMessageAt);
            // As in the solo evaluation, the finished set is saved and drawn first, and the new
            // set is saved only if the match goes on.
            match::save(s, match::Kind::Duo, slot(), d.afterSet);
            displayPlayerDuoInfo(resultLayer_);
            displayGuestInfo(resultLayer_);
            if (d.matchOver) {
                matchResultLabel_ =
                    addBoxText(resultLayer_, d.playerWonMatch ? text("GHP1WinGame", {playerName})
                                                              : text("GHP2WinGame", {guestName}));
                addResultMenuButton();
                // The duo end has no further screen: the counts, the sound and the reset are left
                // to init.
                return true;
            }
            match::save(s, match::Kind::Duo, slot(), d.next);
            continueButton_ = addButton(resultLayer_, kNextButton,
                                        engine::menuSelector(&GameHandlerScene::continueGame), kNextAt);
        }
    }

    drawNextGame(d.next.round, d.nextGame, setLength);
    game()->setPlayMode(match::playModeFor(match::Kind::Duo, d.nextIsLetters));
    s.flush();
    return false;
}

// The standings of the next game: the set, and which game of it comes next.
void GameHandlerScene::drawNextGame(int set, int gameNumber, int setLength) {
    // In a challenge the banner takes the usual place of the set count, which moves from y 504
    // down to 424.
    const bool underBanner = game()->getGameMode() == kGameModeChallenge;
    addLabel(root_, text("GHroundCount", {set + 1}), kMessageSize, kGrey,
             underBanner ? kChallengeSetCountAt : kSetMessageAt, 2);
    // The game number counts from 0, so odd numbers are letters: with gameNumber 3 and setLength 6
    // the line below announces letters, game 4 of 6.
    addLabel(root_, gLocalizedString("GHNextGame"), kNextGameSize, kGrey, kNextGameAt);
    addLabel(root_,
             text(gameNumber % 2 == 1 ? "GHNextLettres" : "GHNextChiffres", {gameNumber + 1, setLength}),
             kNextGameSize, kGrey, kNextGameKindAt);
}

void GameHandlerScene::createWinGameScreen() {
    // The standings are parked rather than removed, because init goes on filling root_ and
    // continueGame brings it back.
    layout::park(root_);
    resultLayer_ = layout::createRootSprite();
    addChild(resultLayer_);
    addFrame(resultLayer_);
    addTitle(resultLayer_);
}

void GameHandlerScene::continueGame(engine::Ref*) {
    layout::hideOverlay(resultLayer_, root_);
}

void GameHandlerScene::addResultMenuButton() {
    // Used where the result is the end of the match. The menu button on root_ lies on the parked
    // layer and cannot serve here.
    resultMenuButton_ =
        addButton(resultLayer_, kMenuButton, engine::menuSelector(&GameHandlerScene::goToMainMenu), kMenuAt);
}

// ---- player panels ----

void GameHandlerScene::drawPanel(engine::Node* layer, int setsWon, float markerX, const std::string& avatar,
                                 float x, const std::string& name, int score) {
    // A count outside 0..2 draws no markers at all. With one set won, both places get the plain
    // marker and the left one also gets the won marker on top.
    if (setsWon >= 0 && setsWon <= 2) {
        for (int i = 0; i < 2; ++i) {
            const Vec2 at{markerX + i * kMarkerGap, kMarkersY};
            addSprite(layer, campaign::setMarker(false), at);
            if (i < setsWon) addSprite(layer, campaign::setMarker(true), at);
        }
    }
    addSprite(layer, avatar, {x, kAvatarY});
    addLabel(layer, name, kNameSize, kGrey, {x, kNameY});
    addLabel(layer, text("GHscoreFormat", {score}), kMessageSize, kGrey, {x, kScoreY});
}

// Reads the profile at the moment of the call, as the three panel methods below do. The caller
// chooses the standings shown by what it has saved before.
void GameHandlerScene::displayPlayerInfo(engine::Node* layer) {
    drawPanel(layer, profile().get(keys::soloMyRoundWon), kLeftMarkersX,
              campaign::playerAvatarPicture(profile().get(keys::userAvatar)), kLeftPanelX,
              profile().get(keys::userName), profile().get(keys::soloMyScore));
}

void GameHandlerScene::displayCPUInfo(engine::Node* layer) {
    // Taken from the profile again, not from adversary_, so the panel follows what is stored.
    const int adversary = profile().get(keys::adversary);
    drawPanel(layer, profile().get(keys::soloP2RoundWon), kRightMarkersX,
              campaign::adversaryPicture(adversary), kRightPanelX, adversaryName(adversary),
              profile().get(keys::soloP2Score));
}

void GameHandlerScene::displayPlayerDuoInfo(engine::Node* layer) {
    drawPanel(layer, profile().get(keys::duoMyRoundWon), kLeftMarkersX,
              campaign::playerAvatarPicture(profile().get(keys::userAvatar)), kLeftPanelX,
              profile().get(keys::userName), profile().get(keys::duoMyScore));
}

void GameHandlerScene::displayGuestInfo(engine::Node* layer) {
    drawPanel(layer, profile().get(keys::duoP2RoundWon), kRightMarkersX,
              campaign::playerAvatarPicture(profile().get(keys::guestAvatar)), kRightPanelX,
              profile().get(keys::guestName), profile().get(keys::duoP2Score));
}

// ---- the next game ----

void GameHandlerScene::goToGameChiffres(engine::Ref*) {
    openRound(false);
}

void GameHandlerScene::goToGameLettres(engine::Ref*) {
    openRound(true);
}

void GameHandlerScene::openRound(bool letters) {
    // The first way out taken wins: a second tap or the back key must not replace the scene twice.
    if (leaving_) return;
    disableButtons();
    Singleton* g = game();
    g->setLastScene(kSceneGameHandler);
    g->setGameTime(match::gameTimeFor(letters));
    // A connected round cannot open at once: both devices first have to report ready, and the
    // numbers have to be the same on both. A duo on one device takes the direct path below.
    if (isDuo() && isConnected()) {
        {
            // The game in flight: the match as it stands now, agreed with the partner.
            engine::UserDefault::FlushGroup oneWrite(*store());
            const duo::MatchState m = storedMatch();
            // Written before the wait, so the record exists if the game is cut short.
            // checkPartnerCount later reads it as the match before this game.
            profile().set(keys::duoGameInFlight, duo::matchText(m));
            store()->flush();
        }
        createDuoWaitScreen();
        MultipeerConnectivityInterface* link = MultipeerConnectivityInterface::sharedMultipeerConnectivity();
        // The partner's answer and the best solution of the last round are wiped before this
        // device says it is ready, so the new round cannot take an old answer for a new one.
        if (letters) {
            link->peerWord.clear();
            link->peerWordValid = false;
            link->peerWordReceived = false;
            link->longestWord.clear();
            link->longestWordKnown = false;
        } else {
            // The host alone draws, so both players get the same numbers. The other device finds
            // them ready once they have arrived.
            if (link->isHost) selectAndSendNumbers();
            link->peerValue = 0;
            link->peerValueReceived = false;
            link->bestValue = 0;
            link->bestCalc.clear();
            link->bestReady = false;
        }
        // The ready flag of the partner is not cleared before this call, as the partner may have
        // been first and would not announce itself again. The polls clear it once used.
        link->readyGoNext();
        schedule(letters ? engine::scheduleSelector(&GameHandlerScene::waitLettreReady)
                         : engine::scheduleSelector(&GameHandlerScene::waitChiffresReady),
                 kPollInterval);
        // leaving_ is still false here, so the back key can end the wait and drop the link.
        return;
    }
    // The first round of a kind goes through the first play screen. A connected round never gets
    // here, so the partner is not kept waiting by it.
    const bool seen = profile().get(letters ? keys::firstPlayLetterSeen : keys::firstPlayChiffreSeen);
    if (!seen) {
        leaveTo(newFirstPlayScene());
    } else {
        leaveTo(letters ? newLettresScene() : newChiffresScene());
    }
}

// ---- the count of a connected game, with the partner ----

GameHandlerScene::CountStep GameHandlerScene::checkPartnerCount() {
    // Nothing to compare in a solo match or a duo on one device: the count stands as it is.
    if (game()->getGameMode() != kGameModeDuo || !isConnected()) return CountStep::Evaluate;
    MultipeerConnectivityInterface* link = MultipeerConnectivityInterface::sharedMultipeerConnectivity();
    duo::HeldMatch held;
    held.now = storedMatch();
    held.inFlight = duo::matchFromText(profile().get(keys::duoGameInFlight), &held.before);
    // This game's count goes to the partner (before the standings, as the partner's comes).
    const duo::MatchState& m = held.now;
    // Sent on every visit, even when this side has nothing left to check, because the partner may
    // still be waiting for it.
    link->sendGameInfo(m[0], m[1], m[2], m[3], m[4], m[5], m[6]);
    if (!held.unchecked()) return CountStep::Evaluate;
    duo::MatchState theirs;
    // The copy is taken before knowing whether anything came. gameInfoReceived goes along with it
    // so that checkCount can tell an awaited count from a real one.
    for (size_t i = 0; i < theirs.size(); ++i) theirs[i] = link->peerGameInfo[i];
    switch (duo::checkCount(held.now, link->gameInfoReceived, theirs)) {
        case duo::CountCheck::Agreed:
            engine::log("duo: the game counted alike by the partner");
            // Set in this case alone. The other returns of Evaluate leave it false, and init then
            // does not clear the game in flight.
            countAgreed_ = true;
            return CountStep::Evaluate;
        case duo::CountCheck::Differ:
            // The partner describes the match from its own side, with its own score first, so its
            // count is mirrored to make the two texts in the log comparable.
            engine::log("duo: the partner counted the game otherwise (%s here, %s there), the match stops",
                        duo::matchText(held.now).c_str(), duo::matchText(duo::mirrored(theirs)).c_str());
            return CountStep::Differ;
        case duo::CountCheck::Awaited:
            break;
    }
    // A partner that never sends its count (an older game) is not waited for.
    if (!link->peerSendsCounts) return CountStep::Evaluate;
    return CountStep::Wait;
}

void GameHandlerScene::waitPartnerCount(float) {
    MultipeerConnectivityInterface* link = MultipeerConnectivityInterface::sharedMultipeerConnectivity();
    duo::MatchState theirs;
    for (size_t i = 0; i < theirs.size(); ++i) theirs[i] = link->peerGameInfo[i];
    // An agreeing count and a differing one both end the wait. Which of the two it is gets decided
    // by checkPartnerCount when the screen is built again.
    if (duo::checkCount(storedMatch(), link->gameInfoReceived, theirs) == duo::CountCheck::Awaited) return;
    // Stopped before the scene is replaced, so another tick cannot replace it a second time.
    unschedule(engine::scheduleSelector(&GameHandlerScene::waitPartnerCount));
    // The standings again, the partner's count there.
    engine::Director::getInstance()->replaceScene(GameHandlerScene::scene());
}

void GameHandlerScene::createDuoWaitScreen() {
    // The standings go, with their buttons.
    root_->removeFromParent();
    // The removed nodes must not be reached again: the back key stays active during the wait and
    // disableButtons goes through these pointers, skipping only null ones.
    root_ = nullptr;
    startButton_ = menuButton_ = backButton_ = nullptr;
    waitLayer_ = layout::createRootSprite();
    addChild(waitLayer_);
    addFrame(waitLayer_);
    addLabel(waitLayer_, gLocalizedString("DuoSceneTitleConnected"), kTitleSize, kWhite, kTitleAt);
    addLabel(waitLayer_, gLocalizedString("DuoConnectedWait"), kMessageSize, kGrey, kWaitTextAt);
}

void GameHandlerScene::selectAndSendNumbers() {
    MultipeerConnectivityInterface* link = MultipeerConnectivityInterface::sharedMultipeerConnectivity();
    const int hundreds = 1 + engine::Random::rand() % 9;
    const int tens = engine::Random::rand() % 10;
    // With 1 and 0 already drawn the units start at 1, which rules out 100: the target lies
    // between 101 and 999.
    const int units =
        hundreds == 1 && tens == 0 ? 1 + engine::Random::rand() % 9 : engine::Random::rand() % 10;
    // Marks places in kPlates, not values, so each plate is used at most once while a value
    // present on two plates may come out twice. The redraw below needs at least six plates to end.
    std::array<bool, NumberDraw::kPlates.size()> taken{};
    for (int i = 0; i < 6; ++i) {
        int pick = engine::Random::rand() % static_cast<int>(NumberDraw::kPlates.size());
        while (taken[pick]) pick = engine::Random::rand() % static_cast<int>(NumberDraw::kPlates.size());
        taken[pick] = true;
        link->numbers[i] = NumberDraw::kPlates[pick];
    }
    link->digits[0] = hundreds;
    link->digits[1] = tens;
    link->digits[2] = units;
    link->sendChiffresData(hundreds, tens, units, link->numbers);
    // The host sets for itself the flag the other device waits on, so both can run the same poll.
    link->numbersReady = true;
}

void GameHandlerScene::waitChiffresReady(float) {
    MultipeerConnectivityInterface* link = MultipeerConnectivityInterface::sharedMultipeerConnectivity();
    // Both are needed: the partner may be ready before its numbers are here, or the other way
    // round.
    if (!link->numbersReady || !link->peerReady) return;
    unschedule(engine::scheduleSelector(&GameHandlerScene::waitChiffresReady));
    // Both flags are consumed, otherwise the wait before the next numbers round would pass at once
    // on the old ones.
    link->numbersReady = false;
    link->peerReady = false;
    leaveTo(newChiffresScene());
}

void GameHandlerScene::waitLettreReady(float) {
    MultipeerConnectivityInterface* link = MultipeerConnectivityInterface::sharedMultipeerConnectivity();
    // Unlike numbers, this wait needs no drawn data from the host, just the partner's readiness.
    if (!link->peerReady) return;
    unschedule(engine::scheduleSelector(&GameHandlerScene::waitLettreReady));
    link->peerReady = false;
    leaveTo(newLettresScene());
}

// ---- end of a solo match ----

void GameHandlerScene::handleGameOverSolo() {
    // Kept for restartGame, which hands it back to the match rules if the player replays the
    // match.
    level_ = profile().get(keys::soloLevel);
    const match::SoloEnd end =
        match::endSoloMatch(*store(), slot(), challenge_, adversary_, game()->getGameLevel());
    // Has to be set before the challenge end screen is created below, as its text depends on it.
    cupImproved_ = end.cupImproved;

    if (end.bigMedal) {
        addSprite(resultLayer_, campaign::kBigMedal, kBigPictureAt);
        if (matchResultLabel_) {
            matchResultLabel_->setString(text("GHP1WinMedal", {profile().get(keys::userName)}));
            // The medal sentence replaces the one already fitted, so its size has to be worked out
            // again.
            fitBoxText(matchResultLabel_);
        }
    }
    for (const std::string& id : end.achievements)
        AchievementInterface::sharedAchievements()->submitAchievement(id);
    if (!end.analyticsEvent.empty())
        AnalyticsInterface::SharedAnalytics()->logAnalyticEvent(end.analyticsEvent);

    // The match rules choose the way on, and a single button is added at the usual next place.
    // With None the player leaves by the buttons already there.
    switch (end.button) {
        case match::EndButton::NextAdversary:
            nextButton_ = addButton(resultLayer_, kNextButton,
                                    engine::menuSelector(&GameHandlerScene::goNextAdversaire), kNextAt);
            break;
        case match::EndButton::ChallengeEnd:
            createWinChallengeScreen();
            // Uses the results returned by the end of the match instead of reading the store
            // again, as displayGroupBanner does for a run in progress.
            drawBanner(challengeEndLayer_, end.runResults);
            if (end.cupImproved)
                addSprite(challengeEndLayer_, campaign::cupBigPicture(end.cup), kBigPictureAt);
            // Placed on the result layer, so the player sees the match result first and then opens
            // the challenge end.
            nextButton_ = addButton(resultLayer_, kNextButton,
                                    engine::menuSelector(&GameHandlerScene::goWinChallengeScreen), kNextAt);
            break;
        case match::EndButton::Restart:
            restartButton_ = addButton(resultLayer_, kRestartButton,
                                       engine::menuSelector(&GameHandlerScene::restartGame), kNextAt);
            break;
        case match::EndButton::None:
            break;
    }
    play(end.sound);
}

void GameHandlerScene::displayGroupBanner(engine::Node* layer) {
    std::array<int, campaign::kRosterSize> results{};
    // Gathers the stored result of each adversary of this challenge in roster order, the order
    // drawBanner expects.
    for (int i = 0; i < campaign::kRosterSize; ++i)
        results[i] = store()->getIntegerForKey(campaign::runResultKey(challenge_, i, slot()));
    drawBanner(layer, results);
}

void GameHandlerScene::drawBanner(engine::Node* layer,
                                  const std::array<int, campaign::kRosterSize>& results) {
    // The place tables hold four entries each, so a larger roster needs more places there first.
    for (int i = 0; i < campaign::kRosterSize; ++i) {
        engine::Sprite* adversary =
            addSprite(layer, campaign::adversaryPicture(campaign::rosterAdversary(challenge_, i)),
                      {kBannerAdversaryX[i], kBannerY});
        adversary->setScale(kBannerAdversaryScale);
        // A null icon means this result has nothing to show, and the adversary stands alone.
        if (const char* icon = campaign::bannerIcon(results[i]))
            addSprite(layer, icon, {kBannerResultX[i], kBannerY});
    }
}

void GameHandlerScene::goNextAdversaire(engine::Ref*) {
    if (leaving_) return;
    disableButtons();
    // Done before the new screen is created, since that screen reads the adversary while it is
    // built.
    match::goToNextAdversary(*store(), slot(), challenge_);
    leaveTo(newGameHandlerScene());
}

void GameHandlerScene::restartGame(engine::Ref*) {
    if (leaving_) return;
    disableButtons();
    // Puts the stored match back to its start before the screen is built again, with the level
    // noted when the match ended.
    match::restartMatch(*store(), slot(), challenge_, adversary_, level_);
    game()->initPool(1);
    game()->savePool(1);
    leaveTo(newGameHandlerScene());
}

void GameHandlerScene::createNewLevelScreen() {
    newLevelLayer_ = layout::createOverlay();
    addChild(newLevelLayer_);
    addFrame(newLevelLayer_);
    addLabel(newLevelLayer_, gLocalizedString("GameHandlerTitleMatch"), kTitleSize, kWhite, kTitleAt);
    addLabel(newLevelLayer_, gLocalizedString("GHNewAdvTitle"), kMessageSize, kGrey, kSetMessageAt);

    const int newLevel = campaign::nextMatchLevel(game()->getGameLevel());
    // The game level moves on here, before handleGameOverSolo runs in init. What that method reads
    // from getGameLevel is therefore the new level after such a win.
    game()->setGameLevel(newLevel);

    addSprite(newLevelLayer_, campaign::playerAvatarPicture(profile().get(keys::userAvatar)),
              {kLeftPanelX, kAvatarY});
    addLabel(newLevelLayer_, profile().get(keys::userName), kNameSize, kGrey, {kLeftPanelX, kNameY});
    const int adversary = campaign::adversaryOf(newLevel);
    addSprite(newLevelLayer_, campaign::adversaryBigPicture(adversary), {kRightPanelX, kAvatarY});
    addBoxText(newLevelLayer_, text("GHNewAdvText", {adversaryName(adversary)}));

    // This layer covers the result layer when shown, so it carries its own menu and next buttons.
    newLevelMenuButton_ = addButton(newLevelLayer_, kMenuButton,
                                    engine::menuSelector(&GameHandlerScene::goToMainMenu), kMenuAt);
    newLevelNextButton_ = addButton(newLevelLayer_, kNextButton,
                                    engine::menuSelector(&GameHandlerScene::goNewSoloLevel), kNextAt);
}

void GameHandlerScene::goNewLevelScreen(engine::Ref*) {
    // The layer exists only after a win that opened a level, and the button leading here is
    // created right after it.
    layout::showOverlay(newLevelLayer_, resultLayer_);
}

void GameHandlerScene::goNewSoloLevel(engine::Ref*) {
    if (leaving_) return;
    disableButtons();
    // A new level starts from the solo screen, not from another build of this one.
    leaveTo(newSoloScene());
}

void GameHandlerScene::createWinChallengeScreen() {
    challengeEndLayer_ = layout::createOverlay();
    addChild(challengeEndLayer_);
    addFrame(challengeEndLayer_);
    addLabel(challengeEndLayer_, gLocalizedString("GameHandlerTitleSeason"), kTitleSize, kWhite, kTitleAt);
    // The banner of the finished run is drawn by the end of the match, which knows the run as it ended.
    addSprite(challengeEndLayer_, campaign::playerAvatarPicture(profile().get(keys::userAvatar)),
              {kLeftPanelX, kAvatarY});
    addLabel(challengeEndLayer_, profile().get(keys::userName), kNameSize, kGrey, {kLeftPanelX, kNameY});
    // Relies on cupImproved_, which handleGameOverSolo sets before it calls this method.
    addBoxText(challengeEndLayer_,
               gLocalizedString(cupImproved_ ? "GHFinishChallengeCupText" : "GHFinishChallengeText"));
    challengeEndMenuButton_ = addButton(challengeEndLayer_, kMenuButton,
                                        engine::menuSelector(&GameHandlerScene::goToMainMenu), kMenuAt);
}

void GameHandlerScene::goWinChallengeScreen(engine::Ref*) {
    layout::showOverlay(challengeEndLayer_, resultLayer_);
}

// ---- leaving ----

// Every way out of a connected match leaves the partner, which hears of it at
// once and shows the loss: the two games never wait on each other from
// screens that cannot meet again.
void GameHandlerScene::leavePartner() {
    MultipeerConnectivityInterface* link = MultipeerConnectivityInterface::sharedMultipeerConnectivity();
    // The check lets goToMainMenu call this in every mode: without a link nothing happens.
    if (link->isConnected()) link->disconnectDevice();
}

void GameHandlerScene::goToMainMenu(engine::Ref*) {
    if (leaving_) return;
    disableButtons();
    // The link is dropped before the scene changes, while this screen still knows it is leaving a
    // match.
    leavePartner();
    leaveTo(newMainMenuScene());
}

void GameHandlerScene::goToPreviousScene(engine::Ref*) {
    if (leaving_) return;
    // Buttons are disabled inside the known cases, so with another mode nothing happens and the
    // screen stays usable.
    switch (game()->getGameMode()) {
        case kGameModeDuo:
            disableButtons();
            leavePartner();
            leaveTo(newDuoScene());
            break;
        case kGameModeSolo:
        case kGameModeChallenge:
            disableButtons();
            leaveTo(newSoloScene());
            break;
        default:
            break;
    }
}

void GameHandlerScene::keyBackClicked() {
    // The back key works even where no back button is drawn, as on the two waiting screens, and in
    // a duo it drops the link as well.
    goToPreviousScene();
}

void GameHandlerScene::disableButtons() {
    // Covers the buttons of every layer, shown or not. Many of them do not exist in a given build,
    // hence the null test, and a new button has to be added to this list.
    for (Button* b : {continueButton_, resultMenuButton_, nextButton_, restartButton_, newLevelNextButton_,
                      newLevelMenuButton_, challengeEndMenuButton_, backButton_, menuButton_, startButton_})
        if (b) b->setIsEnabled(false);
}

void GameHandlerScene::leaveTo(engine::Scene* next) {
    // The next scene is built before this call, being its argument, so whatever it reads has to be
    // stored by then. The flag then turns away any later tap that tests it.
    leaving_ = true;
    engine::Director::getInstance()->replaceScene(next);
}
