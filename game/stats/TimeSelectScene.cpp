#include "stats/TimeSelectScene.h"

#include <string>

#include "bridge/AnalyticsInterface.h"
#include "core/Button.h"
#include "core/Layout.h"
#include "core/Singleton.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "links/ScreenLinks.h"

using engine::Vec2;

namespace {

// ---- layout (960 x 640 reference frame) ----

constexpr const char* kNumbersBackground = "GFX/CHIFFRES/ct_bg_chiffres.png";
constexpr const char* kLettersBackground = "GFX/LETTRES/ct_bg_lettres.png";
constexpr const char* kTitleBand = "GFX/COMMON/ct_overlay_title.png";
constexpr const char* kFrame = "GFX/COMMON/ct_training_cadre.png";
constexpr Vec2 kTitleBandAt{456, 498};
constexpr Vec2 kFrameAt{480, 303};  // the frame's bottom over the validate button
constexpr Vec2 kTitleAt{480, 592};
constexpr Vec2 kNumbersKindAt{290, 450};
constexpr Vec2 kLettersKindAt{670, 450};
// Both kinds use these places: the two rows of time buttons overlap, and the kind handlers keep
// just one of them visible.
constexpr Vec2 kTimesAt[3] = {{250, 200}, {480, 200}, {710, 200}};
constexpr Vec2 kMenuAt{52, 586};
constexpr Vec2 kValidateAt{856, 36};

// The pictures, the times below and the handler arrays in init are matched by index: entry 1 is
// the 90 second picture, the value 90 and goToMode2Ch. Reordering one means reordering the others,
// or a button sets a time it does not show.
constexpr const char* kNumbersTimeButtons[3] = {"GFX/COMMON/bt_select_45sec", "GFX/COMMON/bt_select_90sec",
                                                "GFX/COMMON/bt_select_illimite"};
constexpr const char* kLettersTimeButtons[3] = {"GFX/COMMON/bt_select_30sec", "GFX/COMMON/bt_select_60sec",
                                                "GFX/COMMON/bt_select_illimite"};
// gameTime of each time button; -1 is no limit.
constexpr int kNumbersTimes[3] = {45, 90, -1};
constexpr int kLettersTimes[3] = {30, 60, -1};

Singleton* game() {
    return Singleton::getInstance();
}

}  // namespace

engine::Scene* TimeSelectScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    // When the layer cannot be made, the scene is still returned, without it.
    if (auto* layer = engine::createAutoreleased<TimeSelectScene>()) scene->addChild(layer);
    return scene;
}

// ---- build ----

bool TimeSelectScene::init() {
    if (!engine::Layer::init()) return false;
    setKeypadEnabled(true);

    root_ = layout::createRootSprite();
    addChild(root_);
    numbersBackground_ = engine::Sprite::create(kNumbersBackground);
    numbersBackground_->setPosition(layout::kReferenceCenter);
    root_->addChild(numbersBackground_);
    lettersBackground_ = engine::Sprite::create(kLettersBackground);
    lettersBackground_->setPosition(layout::kReferenceCenter);
    root_->addChild(lettersBackground_);
    engine::Sprite* band = engine::Sprite::create(kTitleBand);
    band->setPosition(kTitleBandAt);
    root_->addChild(band);
    engine::Sprite* frame = engine::Sprite::create(kFrame);
    frame->setPosition(kFrameAt);
    frame->setOpacity(255);
    root_->addChild(frame);
    engine::Label* title = engine::Label::create(gLocalizedString("TimeSelectTitle"), layout::kFont, 42);
    title->setColor(engine::Color3B(255, 255, 255));
    title->setPosition(kTitleAt);
    root_->addChild(title);

    // Creates a button that calls this screen, puts it under root_ and returns it so that the
    // caller can keep the pointer. The kind and time buttons are made lockable, as they show the
    // current choice by being disabled; the menu and validate buttons are not.
    auto add = [&](const char* picture, engine::SEL_MenuHandler handler, bool lockable, const Vec2& at) {
        Button* b = Button::buttonWithImage(picture, this, handler, lockable, at);
        root_->addChild(b);
        return b;
    };
    numbersKind_ = add("GFX/COMMON/bt_training_chiffres",
                       engine::menuSelector(&TimeSelectScene::setChiffresMode), true, kNumbersKindAt);
    lettersKind_ = add("GFX/COMMON/bt_training_lettres",
                       engine::menuSelector(&TimeSelectScene::setLettresMode), true, kLettersKindAt);
    const engine::SEL_MenuHandler numbersHandlers[3] = {engine::menuSelector(&TimeSelectScene::goToMode1Ch),
                                                        engine::menuSelector(&TimeSelectScene::goToMode2Ch),
                                                        engine::menuSelector(&TimeSelectScene::goToMode3Ch)};
    const engine::SEL_MenuHandler lettersHandlers[3] = {engine::menuSelector(&TimeSelectScene::goToMode1Lt),
                                                        engine::menuSelector(&TimeSelectScene::goToMode2Lt),
                                                        engine::menuSelector(&TimeSelectScene::goToMode3Lt)};
    for (int i = 0; i < 3; ++i) {
        numbersTimes_[i] = add(kNumbersTimeButtons[i], numbersHandlers[i], true, kTimesAt[i]);
        lettersTimes_[i] = add(kLettersTimeButtons[i], lettersHandlers[i], true, kTimesAt[i]);
    }
    menuButton_ =
        add("GFX/COMMON/bt_menu", engine::menuSelector(&TimeSelectScene::goToMainMenu), false, kMenuAt);
    validateButton_ = add("GFX/COMMON/bt_valider", engine::menuSelector(&TimeSelectScene::playSelectedMode),
                          false, kValidateAt);

    // Has to come after all the buttons and backgrounds exist, because both handlers use them
    // through the member pointers. A play mode other than numbers training opens on letters, and
    // the context is then rewritten to letters training.
    if (game()->getPlayMode() == kPlayModeTrainingNumbers)
        setChiffresMode();
    else
        setLettresMode();
    return true;
}

// ---- handlers ----

void TimeSelectScene::setChiffresMode(engine::Ref*) {
    // The context is written before the pictures change. The kind button just chosen is disabled
    // and the other enabled, so the player can only switch to the other kind.
    Singleton* g = game();
    g->setPlayMode(kPlayModeTrainingNumbers);
    g->setGameMode(kGameModeTraining);
    numbersBackground_->setVisible(true);
    lettersBackground_->setVisible(false);
    numbersKind_->setIsEnabled(false);
    lettersKind_->setIsEnabled(true);
    for (int i = 0; i < 3; ++i) {
        lettersTimes_[i]->setIsVisible(false);
        numbersTimes_[i]->setIsVisible(true);
    }
    // Changing kind does not carry the time over: after 90 seconds in letters' neighbour, coming
    // back here starts again at the first button, 45 seconds.
    chooseTime(numbersTimes_, 0, kNumbersTimes[0]);
}

void TimeSelectScene::setLettresMode(engine::Ref*) {
    Singleton* g = game();
    g->setPlayMode(kPlayModeTrainingLetters);
    g->setGameMode(kGameModeTraining);
    numbersBackground_->setVisible(false);
    lettersBackground_->setVisible(true);
    numbersKind_->setIsEnabled(true);
    lettersKind_->setIsEnabled(false);
    for (int i = 0; i < 3; ++i) {
        numbersTimes_[i]->setIsVisible(false);
        lettersTimes_[i]->setIsVisible(true);
    }
    // Replaces the time left by the numbers row, whose values differ: a gameTime of 45 or 90
    // becomes 30, the first letters choice.
    chooseTime(lettersTimes_, 0, kLettersTimes[0]);
}

// Takes a whole row by reference, so the array size is checked when compiling and the other kind's
// row is left alone. With chosen = 1, buttons 0 and 2 are enabled and button 1 is disabled. The
// caller must pass the seconds that belong to the chosen index.
void TimeSelectScene::chooseTime(Button* const (&buttons)[3], int chosen, int seconds) {
    game()->setGameTime(seconds);
    for (int i = 0; i < 3; ++i) buttons[i]->setIsEnabled(i != chosen);
}

// The six time handlers set only the time and the marks of their own row; the play mode stays as
// the last kind handler wrote it.
void TimeSelectScene::goToMode1Ch(engine::Ref*) {
    chooseTime(numbersTimes_, 0, kNumbersTimes[0]);
}
void TimeSelectScene::goToMode2Ch(engine::Ref*) {
    chooseTime(numbersTimes_, 1, kNumbersTimes[1]);
}
void TimeSelectScene::goToMode3Ch(engine::Ref*) {
    chooseTime(numbersTimes_, 2, kNumbersTimes[2]);
}
void TimeSelectScene::goToMode1Lt(engine::Ref*) {
    chooseTime(lettersTimes_, 0, kLettersTimes[0]);
}
void TimeSelectScene::goToMode2Lt(engine::Ref*) {
    chooseTime(lettersTimes_, 1, kLettersTimes[1]);
}
void TimeSelectScene::goToMode3Lt(engine::Ref*) {
    chooseTime(lettersTimes_, 2, kLettersTimes[2]);
}

// The context is the only record of the kind chosen, as the screen keeps no copy. With a play mode
// that is neither training kind, nothing happens and the screen stays.
void TimeSelectScene::playSelectedMode(engine::Ref*) {
    const int playMode = game()->getPlayMode();
    if (playMode == kPlayModeTrainingLetters)
        goToLettresScene();
    else if (playMode == kPlayModeTrainingNumbers)
        goToChiffresScene();
}

// ---- leaving ----

void TimeSelectScene::goToChiffresScene() {
    if (leaving_) return;
    disableButtons();
    game()->setPlayMode(kPlayModeTrainingNumbers);
    AnalyticsInterface::SharedAnalytics()->logAnalyticEvent("START_TRAIN_CHIFFRES_FULL");
    leaving_ = true;
    engine::Director::getInstance()->replaceScene(
        profile().get(profile::keys::firstPlayChiffreSeen) ? newChiffresScene() : newFirstPlayScene());
}

void TimeSelectScene::goToLettresScene() {
    if (leaving_) return;
    disableButtons();
    Singleton* g = game();
    g->setPlayMode(kPlayModeTrainingLetters);
    AnalyticsInterface::SharedAnalytics()->logAnalyticEvent("START_TRAIN_LETTRES_FULL");
    g->initPool(0);
    leaving_ = true;
    engine::Director::getInstance()->replaceScene(
        profile().get(profile::keys::firstPlayLetterSeen) ? newLettresScene() : newFirstPlayScene());
}

void TimeSelectScene::goToMainMenu(engine::Ref*) {
    // Shares the flag with the two round starts: once one of them has begun to leave, the menu can
    // no longer replace its scene, and the reverse.
    if (leaving_) return;
    for (Button* b : numbersTimes_) b->setIsEnabled(false);
    for (Button* b : lettersTimes_) b->setIsEnabled(false);
    menuButton_->setIsEnabled(false);
    leaving_ = true;
    engine::Director::getInstance()->replaceScene(newMainMenuScene());
}

// Goes through the menu handler, so the back key is also ignored once the screen is leaving.
void TimeSelectScene::keyBackClicked() {
    goToMainMenu();
}

// The validate button leaves once: the kind and time buttons and the menu go quiet with it.
void TimeSelectScene::disableButtons() {
    for (Button* b : {numbersKind_, lettersKind_, menuButton_, validateButton_}) b->setIsEnabled(false);
    for (Button* b : numbersTimes_) b->setIsEnabled(false);
    for (Button* b : lettersTimes_) b->setIsEnabled(false);
}
