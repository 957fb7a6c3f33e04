/*
 * Shows the result of the round just played, which it reads from the shared Singleton, and leads
 * on to the next screen. init() picks one of two layouts from the play mode: training, with an
 * evaluation, a possible speed medal and replay buttons, or match, with two player columns and a
 * running point count. A first showing animates the buttons and counts the points with sound; a
 * showing after the details screen is rebuilt from the same Singleton values and appears at once.
 * The button handlers set the modes the next screen needs and then go through leaveTo(), which
 * replaces the scene.
 */
#include "match/FeedBackScene.h"

#include <string>

#include "bridge/AchievementInterface.h"
#include "bridge/MultipeerConnectivityInterface.h"
#include "bridge/askbluai_Interface.h"
#include "core/Achievements.h"
#include "core/Button.h"
#include "core/FrenchText.h"
#include "core/Layout.h"
#include "core/Singleton.h"
#include "duo/PartnerWatch.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "links/ScreenLinks.h"
#include "match/FeedbackRules.h"

using engine::Vec2;
using feedback::formatText;
using feedback::RoundKind;
using layout::addLabel;
using layout::addSprite;

namespace {

namespace keys = profile::keys;

// ---- layout (960 x 640 reference frame) ----

using layout::kGrey;
constexpr engine::Color3B kDarkGrey{102, 102, 102};
constexpr engine::Color3B kWhite{255, 255, 255};

constexpr const char* kNumbersBackground = "GFX/CHIFFRES/ct_bg_chiffres.png";
constexpr const char* kLettersBackground = "GFX/LETTRES/ct_bg_lettres.png";
constexpr const char* kOverlay = "GFX/COMMON/ct_overlay2.png";
// The panels 24 lower and 32 higher than they were (340 and 286): their
// corners stand clear of the menu button above and the next button below.
constexpr Vec2 kTrainingOverlayAt{480, 316};
constexpr Vec2 kMatchOverlayAt{480, 318};

constexpr const char* kDetailsButton = "GFX/COMMON/bt_plus";
constexpr const char* kMenuButton = "GFX/COMMON/bt_menu";
constexpr const char* kReplayButton = "GFX/COMMON/bt_restart";
constexpr const char* kToLettersButton = "GFX/COMMON/bt_lettres";
constexpr const char* kToNumbersButton = "GFX/COMMON/bt_chiffres";
constexpr const char* kNextButton = "GFX/COMMON/bt_suite";
constexpr const char* kNumbersFrame = "GFX/CHIFFRES/ct_ch_resultat_GM.png";
constexpr const char* kWordFrame = "GFX/LETTRES/ct_lt_resultat_GM.png";

// Training layouts.
constexpr Vec2 kTrainingTitleAt{480, 610};
constexpr Vec2 kTrainingGoalAt{480, 282};
constexpr Vec2 kTrainingBestAt{480, 230};
constexpr Vec2 kTrainingSolutionAt{480, 252};
constexpr Vec2 kTrainingDetailsAt{848, 256};
constexpr Vec2 kTrainingAvatarAt{200, 458};  // clear of the evaluation text
constexpr Vec2 kTrainingNameAt{200, 374};
constexpr Vec2 kTrainingAnswerAt{480, 470};
constexpr Vec2 kEvaluationAt{480, 394};
constexpr engine::Size kEvaluationBox{400, 200};
constexpr Vec2 kMedalAt{714, 464};
constexpr Vec2 kMenuAt{52, 586};
constexpr Vec2 kOtherKindAt{320, 104};
constexpr Vec2 kReplayAt{640, 104};
// The training buttons are created here, out of view, until showQuickFBButton() gives them their
// places.
constexpr Vec2 kOffScreen{-4000, -4000};
constexpr Vec2 kCaptionOffset{0, -56};  // a details button's caption, under it

// Match layouts: all that lies on the panel stands 32 higher than it did, with the panel.
constexpr Vec2 kMatchTitleAt{480, 592};
constexpr Vec2 kPointsAt{476, 478};
// Between the two avatars, with a margin: a longer text ("Aucun point") is drawn smaller.
constexpr float kPointsWidth = 230;
constexpr Vec2 kScorerAt{476, 436};  // between the two names
constexpr Vec2 kMatchGoalAt{480, 262};
constexpr Vec2 kMatchBestAt{480, 214};
constexpr Vec2 kMatchSolutionAt{480, 236};
constexpr Vec2 kMatchDetailsAt{848, 238};
constexpr Vec2 kSecondDetailsAt{848, 498};
constexpr float kPlayerColumn = 280;
constexpr float kOpponentColumn = 670;
// Heights of the rows in a player's column; both columns share them and differ only in x.
constexpr float kNameY = 420, kAvatarY = 488, kAnswerY = 372, kOutcomeY = 320;
constexpr Vec2 kVerdictAt{480, 142};
constexpr Vec2 kContinueAt{908, 52};

constexpr const char* kPointSound = "Sounds/score-ding8.m4v";

// ---- helpers ----

Singleton* game() {
    return Singleton::getInstance();
}

// Looks up the localized text first and then fills its placeholders with the arguments, so each
// language can place them where it needs.
std::string text(const std::string& key, std::initializer_list<feedback::TextArg> args = {}) {
    return formatText(gLocalizedString(key), args);
}

// The numbers round's target and best result; a best result that reaches the
// target is said in one line, a little higher.
void addNumbersGoal(engine::Node* parent, int target, int best, const engine::Color3B& color,
                    const Vec2& goalAt, const Vec2& bestAt, const Vec2& solutionAt) {
    engine::Label* goal = addLabel(parent, text("FeedBackSceneCH_Goal", {target}), 38.5f, color, goalAt);
    engine::Label* bestLine = addLabel(parent, "", 38.5f, color, bestAt);
    // With target 532 and best 530 both lines show, goal above best. With both at 532 the goal
    // label takes the solution text and moves to solutionAt, and the best line is left blank.
    if (best == target) {
        goal->setString(text("FeedBackSceneCH_Solution", {best}));
        goal->setPosition(solutionAt);
        bestLine->setString(" ");
    } else {
        bestLine->setString(text("FeedBackSceneCH_BestResu", {best}));
    }
}

std::string twoDigits(int n) {
    return formatText("%02d", {n});
}

// A profile's avatar picture; a profile without one yet (0) shows the first.
std::string avatarPicture(int avatar) {
    return "GFX/AVATARS/ct_avatar_" + twoDigits(avatar < 1 ? 1 : avatar) + ".png";
}

// A player's word (kept in plain capitals) as the dictionary spells it, in
// capitals with its accents ("FOUEE" reads "FOUÉE"); a word the dictionary
// does not have as it was entered.
std::string shownWord(const std::string& word) {
    // Only the bytes A to Z are lowered, and any other byte passes unchanged. isMot() then answers
    // the dictionary's spelling, or an empty string when the word is not found.
    std::string small;
    for (char c : word) small += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    const std::string spelled = Singleton::getInstance()->isMot(small);
    return spelled.empty() ? word : french::capitals(spelled);
}

// Counts the elements convertWord() yields rather than the bytes of the string, where an accented
// letter can take more than one byte.
int wordLength(const std::string& word) {
    return static_cast<int>(game()->convertWord(word).size());
}

bool isConnected() {
    return MultipeerConnectivityInterface::sharedMultipeerConnectivity()->isConnected();
}

bool isDuo() {
    return game()->getGameMode() == kGameModeDuo;
}

// Pop-in of a result button after `delay`: from scale 0 to 1.2 in 0.2 s, to 1.0 in 0.05 s, then its sound.
void popInAfter(engine::Node* node, float delay) {
    if (!node) return;
    // The scale goes to 0 at once, not after the delay, so the button is not seen before its turn.
    // A caption added as the button's child grows with it.
    node->setScale(0);
    node->runAction(engine::Sequence::create({
        engine::DelayTime::create(delay),
        engine::ScaleTo::create(0.2f, 1.2f),
        engine::ScaleTo::create(0.05f, 1.0f),
        engine::CallFunc::create([] { game()->playShowBTFX(); }),
    }));
}

void showAfter(engine::Node* node, float delay) {
    // A missing node is let through, so callers need not know which of the nodes the current
    // layout has built.
    if (!node) return;
    node->setVisible(false);
    node->runAction(engine::Sequence::create({engine::DelayTime::create(delay), engine::Show::create()}));
}

void pulse(engine::Node* node) {
    if (!node) return;
    // A swell of 0.1 s in all, ending at scale 1.0, so repeated pulses do not leave the avatar
    // enlarged.
    node->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.05f, 1.1f), engine::ScaleTo::create(0.05f, 1.0f)}));
}

}  // namespace

engine::Scene* FeedBackScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    // When the layer cannot be created the scene is still returned, only empty, so the caller gets
    // a scene in either case.
    if (auto* layer = engine::createAutoreleased<FeedBackScene>()) scene->addChild(layer);
    return scene;
}

// ---- build ----

bool FeedBackScene::init() {
    if (!engine::Layer::init()) return false;
    setKeypadEnabled(true);
    Singleton* g = game();
    const int playMode = g->getPlayMode();
    // Set before any layout is built, because finishQuickFB() sends helped_ with the stage report
    // during the build. Outside training the field is left alone, and no report is sent there.
    if (g->getGameMode() == kGameModeTraining) helped_ = feedback::timeIndex(playMode, g->getGameTime());

    root_ = layout::createRootSprite();
    addChild(root_);
    // The background goes in first and the overlay second, so that the panel and all that is added
    // later lie above it.
    addSprite(root_, isNumbersLayout() ? kNumbersBackground : kLettersBackground, layout::kReferenceCenter);
    engine::Sprite* overlay =
        addSprite(root_, kOverlay, isMatchLayout() ? kMatchOverlayAt : kTrainingOverlayAt);
    overlay->setOpacity(255);

    // The training cases place the medal before the rest of the layout. The default takes the
    // letters rounds of solo and duo and any other value, which agrees with isMatchLayout(), where
    // whatever is not training counts as a match.
    switch (playMode) {
        case kPlayModeTrainingNumbers:
            setMedalForChiffres();
            createChiffresQuickFB();
            break;
        case kPlayModeTrainingLetters:
            setMedalForLetters();
            createLettresQuickFB();
            break;
        case kPlayModeSoloNumbers:
        case kPlayModeDuoNumbers:
            createChiffresSoloFB();
            break;
        default:
            createLettresSoloFB();
            break;
    }

    // On a first showing the point sound is loaded before showButtons() schedules the count that
    // plays it. After the details screen neither happens, and the buttons simply stand at full
    // size.
    if (g->getLastScene() != kSceneDetails) {
        engine::Audio::getInstance()->preloadEffect(kPointSound);
        showButtons();
    } else if (pointsLabel_) {
        // Back from the details screen: everything at once, without sound.
        pointsCounter_ = g->getPointsWon();
        showPoints(pointsCounter_);
    }
    // In a duo the partner's connection concerns this screen too, so the watch is attached once
    // the layer is fully built.
    if (g->getGameMode() == kGameModeDuo) duo::PartnerWatch::watch(this);
    return true;
}

// Tests the play mode, not the game mode: any value other than the two training modes gets the
// match layout.
bool FeedBackScene::isMatchLayout() const {
    const int playMode = game()->getPlayMode();
    return playMode != kPlayModeTrainingNumbers && playMode != kPlayModeTrainingLetters;
}

bool FeedBackScene::isNumbersLayout() const {
    const int playMode = game()->getPlayMode();
    return playMode == kPlayModeTrainingNumbers || playMode == kPlayModeSoloNumbers ||
           playMode == kPlayModeDuoNumbers;
}

// ---- training speed medals ----

namespace {

void award(const feedback::SpeedMedal& medal, engine::Node* root) {
    // No medal means no picture, no stored flag and no achievement.
    if (medal.medal == feedback::Medal::None) return;
    // One medal can bring several achievements. Each is marked in the current profile and also
    // submitted to the achievement service under its own id.
    for (const achievements::Achievement* a : medal.awards) {
        profile::Profile::current().set(profile::BoolKey{a->key}, true);
        AchievementInterface::sharedAchievements()->submitAchievement(a->id);
    }
    addSprite(root, medal.picture, kMedalAt);
    // One flush after the loop writes all the flags set above together.
    engine::UserDefault::getInstance()->flush();
}

}  // namespace

void FeedBackScene::setMedalForChiffres() {
    // The medal depends on the time allowed, the target, the player's number and the time used.
    // This runs again when the screen is rebuilt after the details, where setting the same flags
    // to true changes nothing.
    Singleton* g = game();
    award(feedback::numbersMedal(g->getGameTime(), g->getPlayWantedCHValue(), g->getPlayP1CHValue(),
                                 g->getGamePassedTime()),
          root_);
}

void FeedBackScene::setMedalForLetters() {
    // For letters the medal looks at whether the word was accepted and at its length, in place of
    // a target and a number.
    Singleton* g = game();
    award(feedback::lettersMedal(g->getGameTime(), g->getPlayP1LTValidWord(),
                                 wordLength(g->getPlayP1LTWord()), g->getGamePassedTime()),
          root_);
}

// ---- training layouts ----

// What both training layouts share: title, details button, avatar and name,
// the evaluation label; the answer comes from each layout.
void FeedBackScene::buildTrainingFrame(bool numbers) {
    // Must run before the rest of either training layout, which adds its own texts over this
    // frame. The evaluation label itself is created later, in finishQuickFB().
    addLabel(root_, gLocalizedString(numbers ? "FeedBackSceneTrainTitleCH" : "FeedBackSceneTrainTitleLT"), 42,
             kWhite, kTrainingTitleAt);
    // The handler chosen here decides the details mode: the numbers one sets 1, the letters one
    // sets 2.
    detailsButton_ =
        Button::buttonWithImage(kDetailsButton, this,
                                numbers ? engine::menuSelector(&FeedBackScene::goToBestCHDetails)
                                        : engine::menuSelector(&FeedBackScene::goToBestLTDetails),
                                false, kTrainingDetailsAt);
    root_->addChild(detailsButton_);
    addCaption(detailsButton_, numbers ? "FeedBackSceneSolutionButton" : "FeedBackSceneWordsButton");
    addSprite(root_, avatarPicture(profile().get(keys::userAvatar)), kTrainingAvatarAt);
    addLabel(root_, profile().get(keys::userName), 35, kGrey, kTrainingNameAt);
}

void FeedBackScene::createChiffresQuickFB() {
    Singleton* g = game();
    const int target = g->getPlayWantedCHValue();
    const int best = g->getPlayBestCHValue();
    const int player = g->getPlayP1CHValue();

    buildTrainingFrame(true);
    addNumbersGoal(root_, target, best, kDarkGrey, kTrainingGoalAt, kTrainingBestAt, kTrainingSolutionAt);

    // Kept in a field because showButtons() hides it and brings it in after 0.4 s.
    answerLabel_ =
        addLabel(root_, text("FeedBackSceneCHAnswer", {player}), 38.5f, kDarkGrey, kTrainingAnswerAt);

    // The random draw modulo 3 is handed in from here, so it is made anew at each build, including
    // the one after the details screen.
    const feedback::Evaluation eval = feedback::evaluateNumbers(
        target, best, player, g->getGameTime(), g->getTimerColor(), engine::Random::rand() % 3);
    finishQuickFB(text(eval.key), eval, kToLettersButton,
                  engine::menuSelector(&FeedBackScene::goToLettresTimeSelect));
}

void FeedBackScene::createLettresQuickFB() {
    Singleton* g = game();
    const std::string bestWord = g->getPlayBestLTWord();
    const std::string word = g->getPlayP1LTWord();
    const bool accepted = g->getPlayP1LTValidWord();
    // e is the length of the best word and n that of the player's; both are counted by
    // wordLength() so that they can be compared.
    const int e = wordLength(bestWord);
    const int n = wordLength(word);

    buildTrainingFrame(false);
    addLabel(root_, gLocalizedString("FeedBackSceneLT_PLong"), 38.5f, kDarkGrey, kTrainingGoalAt);
    addLabel(root_, text("FeedBackSceneLT_BestResu", {bestWord, e}), 38.5f, kDarkGrey, kTrainingBestAt);

    // The frame is added before the answer label, so the word is drawn on top of it.
    engine::Sprite* frame = addSprite(root_, kWordFrame, kTrainingAnswerAt);
    frame->setScale(0.65f);
    answerLabel_ = addLabel(root_, text("FeedBackSceneLTAnswer", {shownWord(word)}), 38.5f, kDarkGrey,
                            kTrainingAnswerAt);

    const feedback::Evaluation eval = feedback::evaluateLetters(
        accepted, n, e, g->getGameTime(), g->getTimerColor(), engine::Random::rand() % 3);
    // Unlike the numbers evaluation, this text is formatted with an argument, which the evaluation
    // supplies along with its key.
    finishQuickFB(text(eval.key, {eval.argument}), eval, kToNumbersButton,
                  engine::menuSelector(&FeedBackScene::goToChiffresTimeSelect));
}

// What both training layouts end with: the evaluation, the round's report to
// the difficulty service, and the menu, other-kind and replay buttons.
void FeedBackScene::finishQuickFB(const std::string& evaluation, const feedback::Evaluation& eval,
                                  const char* otherKindPicture, engine::SEL_MenuHandler goToOtherKind) {
    Singleton* g = game();
    // The fixed box of 400 by 200 keeps a long evaluation inside the panel, centred both ways.
    evaluationLabel_ = engine::Label::create(evaluation, layout::kFont, 31.5f, kEvaluationBox,
                                             engine::TextHAlign::Center, engine::TextVAlign::Center);
    evaluationLabel_->setColor(kGrey);
    evaluationLabel_->setPosition(kEvaluationAt);
    root_->addChild(evaluationLabel_);

    // The game mode is tested as well as the play mode that led here, since helped_ is filled only
    // in training.
    if (g->getGameMode() == kGameModeTraining) sendStageReport(eval.result, eval.how);

    // All three buttons start off screen and are placed together by showQuickFBButton() at the
    // end, once each has been added to the root.
    menuButton_ = Button::buttonWithImage(
        kMenuButton, this, engine::menuSelector(&FeedBackScene::goToMainMenu), false, kOffScreen);
    otherKindButton_ = Button::buttonWithImage(otherKindPicture, this, goToOtherKind, false, kOffScreen);
    continueButton_ = Button::buttonWithImage(
        kReplayButton, this, engine::menuSelector(&FeedBackScene::continueGame), false, kOffScreen);
    root_->addChild(menuButton_);
    root_->addChild(otherKindButton_);
    root_->addChild(continueButton_);
    // keyBackClicked() lets the player leave a training result only while this flag is true, so
    // setting it opens the back key. The handlers that start another training round clear it
    // again.
    g->setAdvertAlreadySeen(true);
    showQuickFBButton();
}

// The round's end goes once to the adaptive-difficulty service: not again when
// the screen is rebuilt on the way back from the details screen.
void FeedBackScene::sendStageReport(int result, int how) {
    // The fields are filled before the early return, so they hold this round's values even when
    // nothing is sent.
    result_ = result;
    how_ = how;
    if (game()->getLastScene() == kSceneDetails) return;
    askbluai_Interface::getInstance()->stageEnded(result_, how_, helped_);
}

void FeedBackScene::showQuickFBButton() {
    // Moves only the buttons that exist; their entrance animation is a separate matter, started by
    // showButtons().
    if (menuButton_) menuButton_->setPosition(kMenuAt);
    if (otherKindButton_) otherKindButton_->setPosition(kOtherKindAt);
    if (continueButton_) continueButton_->setPosition(kReplayAt);
}

// ---- match layouts ----

void FeedBackScene::buildMatchFrame(bool numbers) {
    // Builds the common part of solo and duo results. The points label comes first, the columns
    // then find out who scored, and only after that can the points and scorer texts be worded.
    Singleton* g = game();
    const RoundKind kind = numbers ? RoundKind::Numbers : RoundKind::Letters;
    addLabel(root_,
             gLocalizedString(feedback::titleKey(kind, g->getPlayMode(), g->getGameMode(), isConnected())),
             42, kWhite, kMatchTitleAt);
    // The count starts at 0 and addPoints() raises it; after the details screen init() overwrites
    // it with the total.
    pointsCounter_ = 0;
    pointsLabel_ = addLabel(root_, "", 45.5f, kGrey, kPointsAt);

    if (numbers) {
        const int target = g->getPlayWantedCHValue();
        const int best = g->getPlayBestCHValue();
        addNumbersGoal(root_, target, best, kGrey, kMatchGoalAt, kMatchBestAt, kMatchSolutionAt);
    } else {
        const std::string bestWord = g->getPlayBestLTWord();
        addLabel(root_, gLocalizedString("FeedBackSceneLT_PLong"), 38.5f, kGrey, kMatchGoalAt);
        addLabel(root_, text("FeedBackSceneLT_BestResu", {bestWord, wordLength(bestWord)}), 38.5f, kGrey,
                 kMatchBestAt);
    }
    detailsButton_ =
        Button::buttonWithImage(kDetailsButton, this,
                                numbers ? engine::menuSelector(&FeedBackScene::goToBestCHDetails)
                                        : engine::menuSelector(&FeedBackScene::goToBestLTDetails),
                                false, kMatchDetailsAt);
    root_->addChild(detailsButton_);

    addCaption(detailsButton_, numbers ? "FeedBackSceneSolutionButton" : "FeedBackSceneWordsButton");
    addPlayerColumns(numbers);
    // Must follow addPlayerColumns(): pointsText() and scorerText() read playerScored_ and
    // opponentScored_, which are set there. Earlier, the label could announce that nobody scored.
    showPoints(0);
    addLabel(root_, scorerText(), 26, kGrey, kScorerAt);

    continueButton_ = Button::buttonWithImage(
        kNextButton, this, engine::menuSelector(&FeedBackScene::continueGame), false, kContinueAt);
    root_->addChild(continueButton_);
}

// Fills both columns from one table so that they cannot drift apart, and records for the point
// count which avatars to pulse.
void FeedBackScene::addPlayerColumns(bool numbers) {
    Singleton* g = game();
    const RoundKind kind = numbers ? RoundKind::Numbers : RoundKind::Letters;
    const bool duo = isDuo();

    const std::string playerName = profile().get(keys::userName);
    const std::string playerAvatar = avatarPicture(profile().get(keys::userAvatar));
    std::string opponentName, opponentAvatar;
    // A duo opponent comes from the guest's name and avatar in the profile. A computer adversary
    // is known by number: 3 gives the key "AdversaireName03" and the picture
    // "GFX/SOLO/ct_avatar03.png".
    if (duo) {
        opponentName = profile().get(keys::guestName);
        opponentAvatar = avatarPicture(profile().get(keys::guestAvatar));
    } else {
        const int adversary = profile().get(keys::adversary);
        opponentName = gLocalizedString("AdversaireName" + twoDigits(adversary));
        opponentAvatar = "GFX/SOLO/ct_avatar" + twoDigits(adversary) + ".png";
    }

    // name and avatar are references to the strings declared above, which must outlive the table;
    // word is a copy of its own.
    struct Column {
        float x;
        const std::string& name;
        const std::string& avatar;
        int value;
        const std::string word;
        int result;
    };
    const Column columns[2] = {
        {kPlayerColumn, playerName, playerAvatar, g->getPlayP1CHValue(), g->getPlayP1LTWord(),
         g->getPlayP1Result()},
        {kOpponentColumn, opponentName, opponentAvatar, g->getPlayP2CHValue(), g->getPlayP2LTWord(),
         g->getPlayP2Result()},
    };
    for (int i = 0; i < 2; ++i) {
        const Column& c = columns[i];
        engine::Sprite* avatar = addSprite(root_, c.avatar, Vec2(c.x, kAvatarY));
        engine::Sprite* frame = addSprite(root_, numbers ? kNumbersFrame : kWordFrame, Vec2(c.x, kAnswerY));
        // The two frame pictures are drawn at different scales, 0.9 for a number and 0.65 for a
        // word.
        frame->setScale(numbers ? 0.9f : 0.65f);
        addLabel(root_, c.name, 31.5f, kGrey, Vec2(c.x, kNameY));  // over the frame's edge
        // A word without letters (the computer's blunder, an empty entry) reads as no word given.
        const bool noWord = !numbers && feedback::isNoWord(c.word);
        addLabel(root_,
                 numbers  ? std::to_string(c.value)
                 : noWord ? gLocalizedString("FeedBackSceneLT_NoWord")
                          : shownWord(c.word),
                 38.5f, kDarkGrey, Vec2(c.x, kAnswerY));
        // A missing word comes before the stored result: it reads as no valid word whatever
        // c.result says. Numbers choose their text from the value and the target as well as the
        // result.
        std::string outcome = gLocalizedString(
            noWord    ? "FeedBackSceneLT_NoValidWord"
            : numbers ? feedback::numbersOutcomeKey(c.result, c.value, g->getPlayWantedCHValue())
                      : feedback::outcomeKey(kind, c.result));
        // For an entered word with result 2 the text is formatted a second time, with the word's
        // length; the other outcomes take no number here.
        if (!numbers && !noWord && c.result == 2) outcome = formatText(outcome, {wordLength(c.word)});
        addLabel(root_, outcome, 38.5f, kGrey, Vec2(c.x, kOutcomeY));
        const bool scored = feedback::outcomeScored(kind, c.result);
        // When both score, this ends up holding the opponent's name. That does no harm, since
        // scorerText() uses the name only when exactly one player scored.
        if (scored) scorerName_ = c.name;
        if (i == 0) {
            playerAvatar_ = avatar;
            playerScored_ = scored;
        } else {
            opponentAvatar_ = avatar;
            opponentScored_ = scored;
        }
    }

    // Only a numbers round against the computer offers a second details button; its handler sets
    // details mode 3. In a duo the field stays without a button, which the later null tests allow
    // for.
    if (numbers && !duo) {
        secondDetailsButton_ = Button::buttonWithImage(kDetailsButton, this,
                                                       engine::menuSelector(&FeedBackScene::goToP2CHDetails),
                                                       false, kSecondDetailsAt);
        root_->addChild(secondDetailsButton_);
        addCaption(secondDetailsButton_, "FeedBackSceneDetailsButton");
    }

    const int p1 = g->getPlayP1Result();
    const int p2 = g->getPlayP2Result();
    std::string verdict;
    // The lower result wins: 1 against 2 names the player, 2 against 1 the opponent, and equal
    // results are a draw.
    if (p1 == p2)
        verdict = gLocalizedString("FeedBackSceneDraw");
    else
        verdict = text("FeedBackSceneWin", {p1 < p2 ? playerName : opponentName});
    addLabel(root_, verdict, 52.5f, kGrey, kVerdictAt);
}

void FeedBackScene::createChiffresSoloFB() {
    buildMatchFrame(true);
}

void FeedBackScene::createLettresSoloFB() {
    buildMatchFrame(false);
}

// The points counted, or none when nobody scores.
std::string FeedBackScene::pointsText(int points) const {
    // Tests who scored, not the number: a count of 0 still reads as points while it is about to
    // rise for someone.
    if (!playerScored_ && !opponentScored_) return gLocalizedString("FeedBackScenePointsNone");
    return text("FeedBackScenePoints", {points});
}

void FeedBackScene::showPoints(int points) {
    pointsLabel_->setString(pointsText(points));
    // The width is measured after the new text is set. A text 300 wide is scaled by 230 / 300,
    // about 0.77; one that fits goes back to 1, since the same label is reused as the count grows.
    const float w = pointsLabel_->getContentSize().width;
    pointsLabel_->setScale(w > kPointsWidth ? kPointsWidth / w : 1.0f);
}

// Under the points, who scores them: one player by name, or each of the two.
std::string FeedBackScene::scorerText() const {
    // Nobody scoring gives an empty text. The case of both must come before the last line, which
    // names a single scorer.
    if (!playerScored_ && !opponentScored_) return {};
    if (playerScored_ && opponentScored_) return gLocalizedString("FeedBackScenePointsEach");
    return text("FeedBackScenePointsFor", {scorerName_});
}

// A caption under a round button, part of the button.
void FeedBackScene::addCaption(Button* button, const std::string& key) {
    addLabel(button, gLocalizedString(key), 22, kDarkGrey, kCaptionOffset);
}

// ---- entrance and point count ----

void FeedBackScene::showButtons() {
    // One of two result sounds is picked at random, so this must run only on a first showing.
    engine::Audio::getInstance()->playEffect(engine::Random::rand() % 2 == 1 ? "Sounds/resultat_2.m4v"
                                                                             : "Sounds/resultat_1.m4v");
    popInAfter(detailsButton_, 1.2f);
    if (isMatchLayout()) {
        const int points = game()->getPointsWon();
        // The interval is one second divided by the points, so the count lasts about a second
        // whatever the total: 10 points come 0.1 s apart. The test for more than 0 also keeps the
        // division valid.
        if (points > 0) schedule(engine::scheduleSelector(&FeedBackScene::addPoints), 1.0f / points);
        popInAfter(continueButton_, 1.4f);
    } else {
        // The answer comes first, then the evaluation, then the details button at 1.2 s and the
        // other buttons 0.2 s apart, so the player reads the result before being offered a way
        // out.
        showAfter(answerLabel_, 0.4f);
        showAfter(evaluationLabel_, 0.8f);
        popInAfter(menuButton_, 1.4f);
        popInAfter(otherKindButton_, 1.6f);
        popInAfter(continueButton_, 1.8f);
    }
}

// One tick of the scheduled count; the elapsed time is not used. For 3 points the label shows 1, 2
// and 3, and the tick that reaches the total also stops the schedule.
void FeedBackScene::addPoints(float) {
    engine::Audio::getInstance()->playEffect(kPointSound);
    ++pointsCounter_;
    if (pointsLabel_) showPoints(pointsCounter_);
    if (playerScored_) pulse(playerAvatar_);
    if (opponentScored_) pulse(opponentAvatar_);
    if (pointsCounter_ >= game()->getPointsWon())
        unschedule(engine::scheduleSelector(&FeedBackScene::addPoints));
}

// ---- ways out ----

void FeedBackScene::continueGame(engine::Ref*) {
    // Disabling comes first in each button handler, so a second tap cannot start another change of
    // scene while this one is under way.
    disableButtons();
    Singleton* g = game();
    // A match goes on to the game handler and has no more need of the point sound, so it is
    // unloaded. In training this button replays a round of the same kind.
    if (isMatchLayout()) {
        engine::Audio::getInstance()->unloadEffect(kPointSound);
        g->setAdvertAlreadySeen(false);
        g->setAllowAdvert(false);
        leaveTo(newGameHandlerScene());
    } else if (g->getPlayMode() == kPlayModeTrainingLetters) {
        goToLettresScene();
    } else {
        goToChiffresScene();
    }
}

void FeedBackScene::goToChiffresScene() {
    Singleton* g = game();
    // The play mode is set before the next scene is created, because the first-play tutorial
    // depends on it. That tutorial stands in for the round until the profile records it as seen.
    g->setPlayMode(kPlayModeTrainingNumbers);
    g->setAdvertAlreadySeen(false);
    g->setAllowAdvert(false);
    leaveTo(profile().get(keys::firstPlayChiffreSeen) ? newChiffresScene() : newFirstPlayScene());
}

void FeedBackScene::goToLettresScene() {
    Singleton* g = game();
    g->setPlayMode(kPlayModeTrainingLetters);
    g->setAdvertAlreadySeen(false);
    g->setAllowAdvert(false);
    // Letters have a seen flag of their own, so having seen the numbers tutorial does not skip
    // this one.
    leaveTo(profile().get(keys::firstPlayLetterSeen) ? newLettresScene() : newFirstPlayScene());
}

// Reached from a letters result: it switches to the other kind of training and lets the player
// choose a time again, whereas the replay button goes straight to a round.
void FeedBackScene::goToChiffresTimeSelect(engine::Ref*) {
    disableButtons();
    Singleton* g = game();
    g->setPlayMode(kPlayModeTrainingNumbers);
    g->setAdvertAlreadySeen(false);
    g->setAllowAdvert(false);
    leaveTo(newTimeSelectScene());
}

void FeedBackScene::goToLettresTimeSelect(engine::Ref*) {
    disableButtons();
    Singleton* g = game();
    g->setPlayMode(kPlayModeTrainingLetters);
    g->setAdvertAlreadySeen(false);
    g->setAllowAdvert(false);
    leaveTo(newTimeSelectScene());
}

void FeedBackScene::goToBestCHDetails(engine::Ref*) {
    disableButtons();
    // The details mode must be set before the scene is created. This handler leaves the play mode
    // and round values alone, so the result can be rebuilt from them on the way back.
    game()->setDetailsMode(1);
    leaveTo(newDetailsScene());
}

void FeedBackScene::goToBestLTDetails(engine::Ref*) {
    disableButtons();
    game()->setDetailsMode(2);
    leaveTo(newDetailsScene());
}

void FeedBackScene::goToP2CHDetails(engine::Ref*) {
    disableButtons();
    game()->setDetailsMode(3);
    leaveTo(newDetailsScene());
}

void FeedBackScene::goToMainMenu(engine::Ref*) {
    disableButtons();
    MultipeerConnectivityInterface* link = MultipeerConnectivityInterface::sharedMultipeerConnectivity();
    // A link to another device still open is closed before the menu takes over.
    if (link->isConnected()) link->disconnectDevice();
    leaveTo(newMainMenuScene());
}

void FeedBackScene::disableButtons() {
    // Each layout builds only some of these buttons, so the missing ones are skipped.
    for (Button* b : {detailsButton_, menuButton_, otherKindButton_, secondDetailsButton_, continueButton_})
        if (b) b->setIsEnabled(false);
}

void FeedBackScene::keyBackClicked() {
    // disableButtons() does not stop the back key, so leaving_ is what keeps a second press from
    // replacing the scene twice.
    if (leaving_) return;
    Singleton* g = game();
    const int playMode = g->getPlayMode();
    // The back key works only on training results, and only once finishQuickFB() has set the flag.
    // In a match it does nothing here, and the player goes on with the next button.
    if ((playMode == kPlayModeTrainingNumbers || playMode == kPlayModeTrainingLetters) &&
        g->getAdvertAlreadySeen())
        goToMainMenu();
}

void FeedBackScene::leaveTo(engine::Scene* next) {
    // Every way out of this screen passes through here, which is why the back key can rely on
    // leaving_.
    leaving_ = true;
    engine::Director::getInstance()->replaceScene(next);
}
