/*
 * Lets the player browse the campaign's levels and start, resume or restart a match. Two panel
 * slots take turns: displayCurrentLevel builds the new level in the slot not in use and makes it
 * current, a slide method moves both panels, and showLevelStatus then adds the texts, buttons and
 * medals that depend on the store. Starting a level while another is in progress goes through the
 * confirmation layer. The ways out disable the buttons and end in leaveTo, whose flag keeps a
 * second one from being taken.
 */
#include "solo/SoloScene.h"

#include <string>

#include "core/Button.h"
#include "core/Layout.h"
#include "core/Singleton.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/UserDefault.h"
#include "links/ScreenLinks.h"
#include "match/CampaignRules.h"
#include "match/FeedbackRules.h"
#include "match/MatchRules.h"

using engine::Vec2;
using feedback::formatText;
using layout::addLabel;
using layout::addSprite;

namespace {

namespace keys = profile::keys;

// ---- layout (960 x 640 reference frame) ----

constexpr engine::Color3B kPanelGrey{140, 140, 140};
constexpr engine::Color3B kWhite{255, 255, 255};
constexpr engine::Color3B kOrange{255, 153, 0};
constexpr engine::Color3B kGreen{144, 230, 51};

constexpr const char* kBackground = "GFX/COMMON/ct_bg_common.png";
constexpr const char* kTitlePicture = "GFX/SOLO/ct_defi_title.png";
constexpr Vec2 kTitlePictureAt{480, 624};
constexpr Vec2 kTitleAt{480, 600};
constexpr float kTitleSize = 52.5f;

constexpr Vec2 kMenuAt{52, 586};
constexpr Vec2 kBackAt{52, 52};
constexpr Vec2 kLeftArrowAt{46, 286};
constexpr Vec2 kRightArrowAt{914, 286};
constexpr Vec2 kPlayAt{900, 64};      // was (856, 64), on the panel's corner
constexpr Vec2 kRestartAt{246, 128};  // was (208, 86): follows the smaller panel
constexpr Vec2 kProgressAt{908, 588};
constexpr Vec2 kTrophyAt{212, 494};  // lock, medal-lock, check, medal; was (168, 512)
constexpr Vec2 kCupAt{255, 472};     // was (218, 486)
constexpr Vec2 kDecorationAt{226, 578};

// The panel, and its content in the panel's own coordinates.
constexpr const char* kPanel = "GFX/SOLO/ct_selecteur.png";
// Drawn at 0.86 of its picture, so that its corners
// stand clear of the menu, back, progress and play buttons around it.
constexpr float kPanelScale = 0.86f;
constexpr Vec2 kPanelAt{480, 300};
// Parked out of sight on the widest screens too: no edge of the panel that
// slid away shows at 2.4 : 1.
constexpr Vec2 kPanelRightOut{1660, 300};
constexpr Vec2 kPanelLeftOut{-700, 300};
constexpr float kSlideTime = 1;
constexpr float kLevelTitleSize = 45.5f;
constexpr Vec2 kChallengeTitleAt{384, 510};
// One column for each adversary of a challenge, 140 apart, in the panel's own coordinates;
// campaign::kRosterSize must not exceed the four entries.
constexpr float kRosterX[4] = {174, 314, 454, 594};
constexpr float kRosterPictureY = 314, kRosterNameY = 234, kRosterNameSize = 28;
constexpr const char* kCover = "GFX/SOLO/ct_cache_selecteur.png";
constexpr Vec2 kCoverAt{440, 226};
constexpr Vec2 kMatchTitleAt{366, 510};
// The biography starts inside its frame, a margin from its edges.
constexpr Vec2 kBioAt{196, 400};
constexpr engine::Size kBioBox{530, 228};
constexpr float kBioSize = 31.5f;
constexpr Vec2 kAdversaryAt{110, 316};
constexpr float kStatusSize = 40.25f;
constexpr Vec2 kStatusAt{400, 106};
constexpr Vec2 kStartedAt{364, 80};
constexpr Vec2 kSetAt{364, 40};

// The confirmation layer.
constexpr const char* kOverlay = "GFX/COMMON/ct_overlay.png";
constexpr Vec2 kOverlayAt{480, 286};
constexpr Vec2 kConfirmTitleAt{480, 520};
constexpr float kConfirmTitleSize = 42;
constexpr Vec2 kConfirmTextAt{480, 280};
constexpr float kConfirmTextSize = 38.5f;
constexpr Vec2 kYesAt{720, 80};
constexpr Vec2 kNoAt{240, 80};

// The move must be greater than this: exactly 20 is not a swipe.
constexpr float kSwipeDistance = 20;

// ---- helpers ----

Singleton* game() {
    return Singleton::getInstance();
}

std::string adversaryName(int adversary) {
    return gLocalizedString(campaign::adversaryNameKey(adversary));
}

}  // namespace

engine::Scene* SoloScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (auto* layer = engine::createAutoreleased<SoloScene>()) scene->addChild(layer);
    return scene;
}

// ---- build ----

bool SoloScene::init() {
    if (!engine::Layer::init()) return false;
    setTouchEnabled(true);
    setTouchSwallows(false);
    setKeypadEnabled(true);

    root_ = layout::createRootSprite();
    addChild(root_);
    addSprite(root_, kBackground, layout::kReferenceCenter);
    addSprite(root_, kTitlePicture, kTitlePictureAt);
    engine::Label* title =
        addLabel(root_, gLocalizedString("SoloSceneTitle"), kTitleSize, kWhite, kTitleAt, 4);
    title->setOpacity(255);

    menuButton_ = Button::buttonWithImage("GFX/COMMON/bt_menu", this,
                                          engine::menuSelector(&SoloScene::goToMainMenu), false, kMenuAt);
    root_->addChild(menuButton_, 2);
    backButton_ = Button::buttonWithImage("GFX/COMMON/bt_retour", this,
                                          engine::menuSelector(&SoloScene::goToSoloSelect), false, kBackAt);
    root_->addChild(backButton_, 2);

    // The level is kept in the Singleton, and browsing writes it back there, so the screen opens
    // on the level chosen last.
    level_ = game()->getGameLevel();
    // displayCurrentLevel always builds in the other slot, so the first panel goes into slot 1 and
    // slot 0 stays empty until the first move.
    currentSlot_ = 0;
    leftArrow_ = Button::buttonWithImage("GFX/SOLO/bt_selecteur_left", this,
                                         engine::menuSelector(&SoloScene::goLeftLevel), false, kLeftArrowAt);
    root_->addChild(leftArrow_, 2);
    if (level_ <= 0) leftArrow_->setIsVisible(false);
    rightArrow_ =
        Button::buttonWithImage("GFX/SOLO/bt_selecteur_right", this,
                                engine::menuSelector(&SoloScene::goRightLevel), false, kRightArrowAt);
    root_->addChild(rightArrow_, 2);
    if (level_ >= campaign::kLastLevel) rightArrow_->setIsVisible(false);

    // Must come before showLevelStatus below, which needs the current panel to hang its labels on
    // and challenge_ to choose between cup and medal.
    displayCurrentLevel();

    playButton_ = Button::buttonWithImage("GFX/COMMON/bt_play", this,
                                          engine::menuSelector(&SoloScene::playMatch), false, kPlayAt);
    root_->addChild(playButton_, 2);
    // Shares its place, picture and action with the play button. showLevelStatus shows at most one
    // of the two: this one, with restart, for the level in progress.
    resumeButton_ = Button::buttonWithImage("GFX/COMMON/bt_play", this,
                                            engine::menuSelector(&SoloScene::playMatch), false, kPlayAt);
    root_->addChild(resumeButton_, 2);
    restartButton_ = Button::buttonWithImage(
        "GFX/COMMON/bt_restart", this, engine::menuSelector(&SoloScene::showConfirmNew), false, kRestartAt);
    root_->addChild(restartButton_, 2);
    progressButton_ = Button::buttonWithImage(
        "GFX/COMMON/bt_synthese", this, engine::menuSelector(&SoloScene::goToProgress), false, kProgressAt);
    root_->addChild(progressButton_, 2);
    lock_ = addSprite(root_, "GFX/SOLO/ct_lock2.png", kTrophyAt, 4);
    addSprite(root_, "GFX/SOLO/ct_cup.png", kDecorationAt);
    medalLock_ = addSprite(root_, "GFX/SOLO/ct_medal_lk.png", kTrophyAt, 2);
    check_ = addSprite(root_, campaign::medalPicture(campaign::kWonInThree), kTrophyAt, 2);
    medal_ = addSprite(root_, campaign::medalPicture(campaign::kWonInTwo), kTrophyAt, 2);
    // Grades run from 1 to 4, the array from 0.
    for (int grade = 1; grade <= 4; ++grade)
        cups_[grade - 1] = addSprite(root_, campaign::cupPicture(grade), kCupAt, 2);

    // showLevelStatus only turns things on, so everything is hidden first.
    hideLevelStatus();
    showLevelStatus();
    // The confirmation is a child of the layer and not of root_, because showOverlay and
    // hideOverlay are given the two as separate nodes.
    createConfirmNew();
    return true;
}

// ---- the level panel ----

void SoloScene::displayCurrentLevel() {
    // The slot not in use still holds the panel that slid away at the previous move. It is removed
    // only now, when its place is needed, so at most two panels exist at a time.
    const int next = (currentSlot_ + 1) % 2;
    if (panels_[next]) {
        panels_[next]->removeFromParent();
        panels_[next] = nullptr;
        // The labels were children of the panel just removed. Keeping their pointers would make
        // showLevelStatus remove them again on a panel that is gone.
        statusLabels_[next] = {};
    }
    engine::Sprite* panel = addSprite(root_, kPanel, kPanelAt, 1);
    panel->setScale(kPanelScale);
    panels_[next] = panel;

    adversaryIndex_ = campaign::selectorAdversaryIndex(level_);
    // 0 means a match against one adversary, any other value is the number of a challenge.
    // showLevelStatus and playMatch rely on this and on adversaryIndex_, so both must be set
    // whenever level_ changes.
    challenge_ = campaign::challengeOf(level_);
    if (challenge_ != 0) {
        addLabel(panel, gLocalizedString("SoloLevelTitleChallenge" + std::to_string(challenge_)),
                 kLevelTitleSize, kPanelGrey, kChallengeTitleAt);
        for (int i = 0; i < campaign::kRosterSize; ++i) {
            const int adversary = campaign::rosterAdversary(challenge_, i);
            addSprite(panel, campaign::adversaryPicture(adversary), {kRosterX[i], kRosterPictureY});
            addLabel(panel, adversaryName(adversary), kRosterNameSize, kPanelGrey,
                     {kRosterX[i], kRosterNameY});
        }
    } else {
        // The index counts from 0, while names, pictures and biography keys count from 1.
        const int adversary = adversaryIndex_ + 1;
        addSprite(panel, kCover, kCoverAt);
        addLabel(panel, formatText(gLocalizedString("SoloLevelTitleMatch"), {adversaryName(adversary)}),
                 kLevelTitleSize, kPanelGrey, kMatchTitleAt);
        engine::Label* bio =
            engine::Label::create(gLocalizedString(campaign::adversaryBioKey(adversary)), layout::kFont,
                                  kBioSize, kBioBox, engine::TextHAlign::Left);
        bio->setColor(kPanelGrey);
        // Anchored at the top left, so that kBioAt is the corner of the text box and a longer
        // biography grows downwards.
        bio->setAnchorPoint({0, 1});
        bio->setPosition(kBioAt);
        panel->addChild(bio);
        addSprite(panel, campaign::adversaryPicture(adversary), kAdversaryAt);
    }
    // Switched last: from here on the status labels and the slides take the new panel as the
    // current one, and the other slot is the outgoing one.
    currentSlot_ = next;
}

// Leaves the status texts alone: they are children of their panel and slide away with it, while
// the buttons and sprites here belong to root_ and would stay in place over the moving panels.
void SoloScene::hideLevelStatus() {
    for (Button* b : {playButton_, resumeButton_, restartButton_})
        if (b) b->setIsVisible(false);
    for (engine::Sprite* s : {lock_, medalLock_, check_, medal_})
        if (s) s->setVisible(false);
    for (engine::Sprite* cup : cups_)
        if (cup) cup->setVisible(false);
}

// Adds a text to the current panel and keeps it in the first free place of that panel's list,
// where the next showLevelStatus finds it to remove it. A level uses two at most, for a match in
// progress: the started line and the round line.
engine::Label* SoloScene::addStatusLabel(const std::string& s, const engine::Color3B& color, const Vec2& at) {
    auto& labels = statusLabels_[currentSlot_];
    engine::Label* label = addLabel(panels_[currentSlot_], s, kStatusSize, color, at);
    for (engine::Label*& held : labels) {
        if (!held) {
            held = label;
            break;
        }
    }
    return label;
}

// Sorts the level into one of three cases, tested in this order: locked, in progress, open. With 5
// unlocked, level 6 gets the lock and its text only; level 5 gets resume and restart if it is the
// stored soloLevel, and the play button otherwise. Called directly by init and by the scheduler
// after a slide, hence the float.
void SoloScene::showLevelStatus(float) {
    unschedule(engine::scheduleSelector(&SoloScene::showLevelStatus));
    // The status of an earlier showing of this panel goes first.
    for (engine::Label*& label : statusLabels_[currentSlot_]) {
        if (label) label->removeFromParent();
        label = nullptr;
    }
    engine::UserDefault* s = store();
    const int unlocked = s->getIntegerForKey(campaign::unlockedLevelKey(slot()));
    if (unlocked < level_) {
        lock_->setVisible(true);
        addStatusLabel(gLocalizedString("SoloSceneLVLLocked"), kOrange, kStatusAt);
        // A locked level gets no button, so it cannot be started from here, and no medal or cup is
        // looked up.
        return;
    }
    if (profile().get(keys::soloLevel) == level_) {
        restartButton_->setIsVisible(true);
        resumeButton_->setIsVisible(true);
        addStatusLabel(gLocalizedString("SoloSceneLVLStarted"), kPanelGrey, kStartedAt);
        // The stored round counts from 0: a stored 1 is shown as 2.
        addStatusLabel(
            formatText(gLocalizedString("SoloSceneLVLRound"), {profile().get(keys::soloRound) + 1}),
            kPanelGrey, kSetAt);
    } else {
        // A match may still be in progress on another level; playMatch then asks before giving it
        // up.
        playButton_->setIsVisible(true);
        // A challenge has no text for its result, only the cup chosen further down.
        if (challenge_ == 0) {
            const char* status = nullptr;
            switch (s->getIntegerForKey(campaign::levelMedalKey(level_, slot()))) {
                case campaign::kWonInTwo:
                    status = "SoloSceneLVLWin2";
                    break;
                case campaign::kWonInThree:
                    status = "SoloSceneLVLWin3";
                    break;
                case campaign::kNotWon:
                    status = "SoloSceneLVLNotWin";
                    break;
                default:
                    break;
            }
            // Green says the level is won; not yet won reads in the panel's light grey.
            if (status)
                addStatusLabel(gLocalizedString(status),
                               status == std::string("SoloSceneLVLNotWin") ? kPanelGrey : kGreen, kStatusAt);
        }
    }
    // Reached for a level in progress as well as an open one, so what was won earlier stays in
    // sight while the level is played again.
    if (challenge_ != 0) {
        const int grade = s->getIntegerForKey(campaign::cupKey(challenge_, slot()));
        // The range check guards the array as well: a grade of 0 shows no cup and must not become
        // index -1.
        if (grade >= 1 && grade <= 4) cups_[grade - 1]->setVisible(true);
    } else {
        switch (s->getIntegerForKey(campaign::levelMedalKey(level_, slot()))) {
            case campaign::kWonInTwo:
                medal_->setVisible(true);
                break;
            case campaign::kWonInThree:
                check_->setVisible(true);
                break;
            default:
                break;
        }
    }
}

// ---- browsing ----

bool SoloScene::isSliding() const {
    // The slide is the one action run on a panel, so a running action means that the panel is
    // still moving.
    const engine::Sprite* panel = panels_[currentSlot_];
    return panel && panel->getNumberOfRunningActions() > 0;
}

void SoloScene::goRightLevel(engine::Ref*) {
    // Refused during a slide, because displayCurrentLevel would remove the panel that is still on
    // its way out. The test on the level also covers swipes, which do not depend on the arrow
    // being visible.
    if (isSliding() || level_ >= campaign::kLastLevel) return;
    hideLevelStatus();
    // Tested before the level changes: leaving level 0 makes a way back to the left.
    if (level_ == 0) leftArrow_->setIsVisible(true);
    // The order matters from here: the panel is built from level_, and the slide needs the new
    // panel to be current already.
    ++level_;
    game()->setGameLevel(level_);
    displayCurrentLevel();
    lvlSlideInRight();
    if (level_ == campaign::kLastLevel) rightArrow_->setIsVisible(false);
}

// The mirror of goRightLevel: the right arrow returns when leaving the last level, and the left
// one goes on reaching level 0.
void SoloScene::goLeftLevel(engine::Ref*) {
    if (isSliding() || level_ <= 0) return;
    hideLevelStatus();
    if (level_ == campaign::kLastLevel) rightArrow_->setIsVisible(true);
    --level_;
    game()->setGameLevel(level_);
    displayCurrentLevel();
    lvlSlideInLeft();
    if (level_ == 0) leftArrow_->setIsVisible(false);
}

void SoloScene::lvlSlideInRight() {
    engine::Sprite* incoming = panels_[currentSlot_];
    engine::Sprite* outgoing = panels_[(currentSlot_ + 1) % 2];
    // Moved out of sight before the slide starts, since displayCurrentLevel has placed it at its
    // final position.
    incoming->setPosition(kPanelRightOut);
    incoming->runAction(engine::MoveTo::create(kSlideTime, kPanelAt));
    if (outgoing) {
        outgoing->setOpacity(255);
        outgoing->runAction(engine::MoveTo::create(kSlideTime, kPanelLeftOut));
    }
    // Timed to the length of the slide, so that the buttons and texts appear when the panel comes
    // to rest.
    scheduleOnce(engine::scheduleSelector(&SoloScene::showLevelStatus), kSlideTime);
}

// The same exchange with the sides swapped: the new panel enters from the left and the old one
// leaves to the right.
void SoloScene::lvlSlideInLeft() {
    engine::Sprite* incoming = panels_[currentSlot_];
    engine::Sprite* outgoing = panels_[(currentSlot_ + 1) % 2];
    incoming->setPosition(kPanelLeftOut);
    incoming->runAction(engine::MoveTo::create(kSlideTime, kPanelAt));
    if (outgoing) {
        outgoing->setOpacity(255);
        outgoing->runAction(engine::MoveTo::create(kSlideTime, kPanelRightOut));
    }
    scheduleOnce(engine::scheduleSelector(&SoloScene::showLevelStatus), kSlideTime);
}

bool SoloScene::touchBegan(engine::Touch* touch) {
    // Only the horizontal start is kept; whether the touch was a swipe is judged when it ends.
    touchStartX_ = touch->getLocation().x;
    return true;
}

void SoloScene::touchEnded(engine::Touch* touch) {
    // Under the confirmation the levels stay where they are: its yes starts the level shown.
    if (isConfirmShown() || leaving_) return;
    const float endX = touch->getLocation().x;
    // The content follows the finger: from x 300 to 270 is a move of 30 to the left and brings in
    // the next level, while 300 to 285 does nothing.
    if (touchStartX_ - endX > kSwipeDistance) {
        goRightLevel();
    } else if (endX - touchStartX_ > kSwipeDistance) {
        goLeftLevel();
    }
}

// ---- playing ----

void SoloScene::playMatch(engine::Ref*) {
    // Serves play, resume and the yes of the confirmation. A stored soloLevel of -1 starts this
    // level, the same level is resumed, and another level only opens the question, with nothing
    // written.
    if (leaving_) return;
    engine::UserDefault* s = store();
    const profile::Profile player = profile();
    const int current = player.get(keys::soloLevel);
    if (current != -1 && current != level_) {
        showConfirmNew();
        return;
    }
    // Comes after the question, because it also disables the yes and no buttons that the player
    // needs to answer it.
    disableButtons();
    engine::UserDefault::FlushGroup oneWrite(*s);  // the match set up whole, or not at all
    player.set(keys::soloLevel, level_);
    // Done once for each new match. The flag is cleared at the end of the block, so a resumed
    // match keeps its adversary, its challenge position and its saved pool.
    if (player.get(keys::soloNewGame)) {
        if (challenge_ != 0) {
            player.set(keys::soloChallenge, challenge_);
            player.set(keys::soloChallengePos, 0);
            // A challenge opens with the first adversary of its roster, to match the position 0
            // stored above.
            player.set(keys::adversary, campaign::rosterAdversary(challenge_, 0));
        } else {
            player.set(keys::adversary, adversaryIndex_ + 1);
            s->flush();
        }
        player.set(keys::soloNewGame, false);
        game()->initPool(1);
        game()->savePool(1);
    }
    // Outside the block above because a resumed match needs its mode too; it follows from the kind
    // of level shown.
    game()->setGameMode(challenge_ != 0 ? kGameModeChallenge : kGameModeSolo);
    game()->setLastScene(kSceneSolo);
    leaveTo(newGameHandlerScene());
    s->flush();
}

// Built once with the screen and then shown or parked as needed. The name in the question is
// therefore the adversary stored when the screen opened, which still holds when it is asked, since
// starting a match leaves the screen.
void SoloScene::createConfirmNew() {
    confirm_ = layout::createOverlay();
    addChild(confirm_);
    addSprite(confirm_, kBackground, layout::kReferenceCenter);
    addSprite(confirm_, kOverlay, kOverlayAt);
    addLabel(confirm_, gLocalizedString("SoloLooseProgressTitle"), kConfirmTitleSize, kPanelGrey,
             kConfirmTitleAt);
    // The adversary of the match in progress (none yet when nothing is in progress: the question is never
    // asked).
    const int adversary = profile().get(keys::adversary);
    // Below 1 no name key is built, and an empty name fills the placeholder.
    const std::string name = adversary >= 1 ? adversaryName(adversary) : std::string();
    engine::Label* question =
        engine::Label::create(formatText(gLocalizedString("SoloLooseProgressText"), {name}), layout::kFont,
                              kConfirmTextSize, {0, 0}, engine::TextHAlign::Center);
    question->setColor(kPanelGrey);
    question->setPosition(kConfirmTextAt);
    confirm_->addChild(question);
    yesButton_ = Button::buttonWithImage(
        "GFX/COMMON/bt_oui", this, engine::menuSelector(&SoloScene::newGameDeletProgress), false, kYesAt);
    confirm_->addChild(yesButton_);
    noButton_ = Button::buttonWithImage("GFX/COMMON/bt_non", this,
                                        engine::menuSelector(&SoloScene::hideConfirmNew), false, kNoAt);
    confirm_->addChild(noButton_);
}

bool SoloScene::isConfirmShown() const {
    // The layer remains a child while hidden, so its parked position tells whether it is on
    // screen.
    return confirm_ && !layout::isParked(confirm_);
}

void SoloScene::showConfirmNew(engine::Ref*) {
    // Reached from the restart button, and from playMatch when another level is in progress.
    layout::showOverlay(confirm_, root_);
}

void SoloScene::hideConfirmNew(engine::Ref*) {
    layout::hideOverlay(confirm_, root_);
}

void SoloScene::newGameDeletProgress(engine::Ref*) {
    if (leaving_) return;
    // Opened here although playMatch has a group of its own, so that it spans the reset as well as
    // the new setup.
    engine::UserDefault::FlushGroup oneWrite(*store());  // the old match goes as the new one starts
    // The reset must come first: playMatch would open the question again if soloLevel still named
    // another level.
    game()->resetCurrentGameData(slot(), true);
    playMatch();
}

// ---- leaving ----

void SoloScene::goToProgress(engine::Ref*) {
    if (leaving_) return;
    disableButtons();
    // ProgressScene reads this to choose where its close button leads; with this value it comes
    // back here.
    game()->setLastScene(kSceneSolo);
    leaveTo(newProgressScene());
}

void SoloScene::goToMainMenu(engine::Ref*) {
    if (leaving_) return;
    disableButtons();
    leaveTo(newMainMenuScene());
}

void SoloScene::goToSoloSelect(engine::Ref*) {
    if (leaving_) return;
    disableButtons();
    leaveTo(newDuoSelectScene());
}

void SoloScene::keyBackClicked() {
    // Takes the same path as the back button on screen, so leaving_ covers a key press that
    // follows a tap.
    goToSoloSelect();
}

void SoloScene::disableButtons() {
    // Includes the buttons of the confirmation, since its yes also leads out of the screen through
    // playMatch.
    for (Button* b : {progressButton_, playButton_, resumeButton_, restartButton_, menuButton_, backButton_,
                      yesButton_, noButton_})
        if (b) b->setIsEnabled(false);
}

void SoloScene::leaveTo(engine::Scene* next) {
    // Set before the change is asked for: touchEnded and the methods that leave test it, so that a
    // late touch or key press does not change the level or ask for another scene.
    leaving_ = true;
    engine::Director::getInstance()->replaceScene(next);
}
