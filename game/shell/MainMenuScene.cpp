/*
 * Builds the main menu, animates its buttons in and sends each tap to another screen. A handler
 * that changes screen disables the buttons and passes the new scene to leaveTo, which raises
 * leaving_; the back key and the invitation test that flag, so that neither starts a second
 * departure. The exit panel is a separate overlay whose state, exitShown_, decides what the back
 * key does. The profile, the daily store and the last scene are read in init, so the menu shows
 * them as they stood when it was built. onExit releases the sounds and the sprite sheet that init
 * loaded.
 */
#include "shell/MainMenuScene.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "bridge/AchievementInterface.h"
#include "bridge/AnalyticsInterface.h"
#include "bridge/MultipeerConnectivityInterface.h"
#include "core/Button.h"
#include "core/Layout.h"
#include "core/Singleton.h"
#include "daily/DailyDay.h"
#include "daily/DailyStore.h"
#include "duo/Invitation.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"
#include "links/ScreenLinks.h"

using engine::Vec2;

namespace {

// ---- layout (960 x 640 reference frame) ----

constexpr const char* kSheet = "GFX/MAIN_MENU/main_sheet.plist";
constexpr const char* kBackground = "GFX/MAIN_MENU/ct_bg.png";
constexpr const char* kTitleFrame = "ct_bg_title.png";
constexpr Vec2 kTitleAt{480, 562};
constexpr Vec2 kAvatarAt{64, 562};
// The player's name under the avatar, centred on it unless that takes it past the left margin.
constexpr Vec2 kNameAt{64, 490};
constexpr float kNameLeft = 16, kNameSize = 28;
constexpr Vec2 kAchievementsAt{180, 562};
// The daily challenge, across the title from the profile; its mark while today's is not played.
constexpr Vec2 kDailyAt{868, 562};
constexpr Vec2 kDailyMarkAt{938, 606};

constexpr const char* kModeSound = "Sounds/bt_mode_apparition.m4v";
constexpr const char* kOptionSound = "Sounds/item_back.m4v";
constexpr const char* kMusic = "Sounds/amb.m4v";

// The two mode buttons slide in from the sides.
constexpr Vec2 kTrainingFrom{-240, 300}, kTrainingTo{280, 300};
// Both buttons start 240 beyond an edge of the 960 wide frame and travel 520, from -240 to 280 and
// from 1200 to 680, so equal durations give them equal speed.
constexpr Vec2 kMatchFrom{1200, 300}, kMatchTo{680, 300};

// The option buttons rise from below, left to right. `built` says whether the
// screen behind a button exists yet: the others are shown dimmed and disabled.
struct Option {
    const char* frame;
    float x;
    engine::SEL_MenuHandler handler;
    bool built;
};
// y grows upwards: the buttons start under the bottom edge and climb 328, from -256 to 72.
constexpr float kOptionFromY = -256, kOptionToY = 72;
// Seconds before each option sets off, by index. As the move takes 0.2 s, one arrives when the
// next leaves: the first moves from 0.4 to 0.6, the last from 1.2 to 1.4.
constexpr float kOptionDelays[5] = {0.4f, 0.6f, 0.8f, 1.0f, 1.2f};
constexpr uint8_t kUnbuiltOpacity = 110;

// Whether the progress and match-mode screens exist yet.
constexpr bool kProgressBuilt = true;
constexpr bool kMatchModesBuilt = true;

// Exit panel.
constexpr Vec2 kExitTitleAt{480, 592};
constexpr Vec2 kExitTextAt{480, 320};
constexpr Vec2 kExitYesAt{720, 80};
constexpr Vec2 kExitNoAt{240, 80};

Singleton* game() {
    return Singleton::getInstance();
}

// Pads to at least two digits for the avatar file names: 3 gives "03", 12 gives "12". A longer
// number is kept whole.
std::string twoDigits(int n) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d", n);
    return buffer;
}

// Leaves a built button untouched. Otherwise the button stays in its place, dimmed to 110 out of
// 255, and takes no tap; nothing in the menu enables it again.
void markUnbuilt(Button* button, bool built) {
    if (built) return;
    button->setIsEnabled(false);
    button->setOpacity(kUnbuiltOpacity);
}

}  // namespace

engine::Scene* MainMenuScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (auto* layer = engine::createAutoreleased<MainMenuScene>()) scene->addChild(layer);
    return scene;
}

MainMenuScene::~MainMenuScene() = default;

// ---- build ----

bool MainMenuScene::init() {
    if (!engine::Layer::init()) return false;
    setKeypadEnabled(true);
    createExitScreen();
    root_ = layout::createRootSprite();
    addChild(root_);

    // The sheet has to be in the cache before the title and the buttons below ask for their frames
    // by name.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    engine::Sprite* background = engine::Sprite::create(kBackground);
    background->setPosition(layout::kReferenceCenter);
    root_->addChild(background);
    title_ = engine::Sprite::createWithSpriteFrameName(kTitleFrame);
    title_->setPosition(kTitleAt);
    // At scale 0 the title is invisible, like the daily button further down; startEntrance grows
    // both to 1.
    title_->setScale(0);
    root_->addChild(title_);

    engine::Sprite* avatar = engine::Sprite::create(
        "GFX/AVATARS/ct_avatar_" + twoDigits(profile().get(profile::keys::userAvatar)) + ".png");
    avatar->setPosition(kAvatarAt);
    root_->addChild(avatar);
    // Placed exactly on the avatar, so that tapping the picture opens the progress screen.
    profileButton_ =
        Button::buttonWithImage("GFX/MAIN_MENU/bt_avatar_main", this,
                                engine::menuSelector(&MainMenuScene::goToProgressionScene), false, kAvatarAt);
    root_->addChild(profileButton_);
    markUnbuilt(profileButton_, kProgressBuilt);
    engine::Label* name =
        engine::Label::create(profile().get(profile::keys::userName), layout::kFont, kNameSize);
    name->setColor(engine::Color3B(255, 255, 255));
    // The name is centred on x, so its left edge lies half its width before it. A width of 60
    // gives max(64, 46) = 64, under the avatar; a width of 200 gives max(64, 116) = 116, which
    // puts the left edge at 16. The shift begins above a width of 96.
    name->setPosition({std::max(kNameAt.x, kNameLeft + name->getContentSize().width / 2), kNameAt.y});
    root_->addChild(name);

    trainingButton_ = Button::buttonWithSpriteFrame(
        "bt_training", this, engine::menuSelector(&MainMenuScene::goToTainingTimeSelectScene), false,
        kTrainingFrom);
    root_->addChild(trainingButton_);
    matchButton_ = Button::buttonWithSpriteFrame(
        "bt_main_solo", this, engine::menuSelector(&MainMenuScene::goToFullGameSelectScene), false,
        kMatchFrom);
    root_->addChild(matchButton_);
    markUnbuilt(matchButton_, kMatchModesBuilt);

    // Five columns of 960 / 5 = 192, each button in the middle of its own: 96, 288, 480, 672, 864.
    // The index in this table is also the index in optionButtons_ and in kOptionDelays.
    const Option options[5] = {
        {"bt_main_more", 96, engine::menuSelector(&MainMenuScene::goToShareScene), true},
        {"bt_main_stats", 288, engine::menuSelector(&MainMenuScene::goToStatScene), true},
        {"bt_main_scores", 480, engine::menuSelector(&MainMenuScene::goToRewardScene), true},
        {"bt_main_changeprofil", 672, engine::menuSelector(&MainMenuScene::goToProfileScene), true},
        {"bt_main_help", 864, engine::menuSelector(&MainMenuScene::goToHelpScene), true},
    };
    for (int i = 0; i < 5; ++i) {
        optionButtons_[i] = Button::buttonWithSpriteFrame(options[i].frame, this, options[i].handler, false,
                                                          Vec2(options[i].x, kOptionFromY));
        root_->addChild(optionButtons_[i]);
        markUnbuilt(optionButtons_[i], options[i].built);
    }

    dailyButton_ = Button::buttonWithSpriteFrame(
        "bt_main_defi", this, engine::menuSelector(&MainMenuScene::goToDailyScene), false, kDailyAt);
    dailyButton_->setScale(0);
    root_->addChild(dailyButton_);
    const daily::Store days(*store());
    dailyMark_ = engine::Sprite::create("GFX/MAIN_MENU/ct_defi_mark.png");
    dailyMark_->setPosition(kDailyMarkAt);
    // Decided once, for the day on which the menu is built, and for the current profile slot; it
    // is not refreshed while the menu stays open.
    dailyMark_->setVisible(!days.hasPlayed(slot(), daily::parisDay(engine::Random::time())));
    // Order 2 draws the mark above the daily button, which is added without an order.
    root_->addChild(dailyMark_, 2);

    // Where achievements are not available the pointer stays null, which disableButtons has to
    // allow for.
    if (AchievementInterface::sharedAchievements()->achievementsAvailable()) {
        achievementsButton_ = Button::buttonWithImage("GFX/RECOMPENSES/bt_gamecenter", this,
                                                      engine::menuSelector(&MainMenuScene::showGameCenter),
                                                      false, kAchievementsAt);
        root_->addChild(achievementsButton_);
    }

    // The last scene must be read before the next line overwrites it with the menu itself.
    if (game()->getLastScene() == kSceneWelcome) prepareTips();
    game()->setLastScene(kSceneMainMenu);

    engine::Audio* audio = engine::Audio::getInstance();
    audio->preloadEffect(kModeSound);
    audio->preloadEffect(kOptionSound);
    // Music that is still playing goes on without a restart when the player comes back from
    // another screen.
    if (!audio->isBackgroundMusicPlaying()) audio->playBackgroundMusic(kMusic, true);

    AnalyticsInterface::SharedAnalytics()->logAnalyticEvent("OUVRIR_ECRAN_MENU");

    startEntrance();
    // Saves what init has stored, including the tips when prepareTips has just chosen them.
    store()->flush();

    // A game opened with an invitation joins its room as soon as the menu shows.
    if (duo::hasPendingInvitation() &&
        MultipeerConnectivityInterface::sharedMultipeerConnectivity()->internetAvailable)
        scheduleOnce([this](float) { goToInvitation(); }, 0, "invitation");
    return true;
}

// Called by a timer with no delay and not directly by init, so that the menu is complete before it
// is replaced. If a tap has already started another departure, the invitation gives way to it.
void MainMenuScene::goToInvitation() {
    if (leaving_) return;
    disableButtons();
    // The mode is set here because this path goes straight to the connection screen, without
    // passing through the selection screen that the match button opens.
    game()->setGameMode(kGameModeDuo);
    leaveTo(newDuoConnectScene());
}

void MainMenuScene::prepareTips() {
    Singleton* g = game();
    // Seeded from the clock, so that the draws below vary from one visit to another.
    engine::Random::srand(static_cast<unsigned>(engine::Random::time()));
    // The remainder is 0, 1 or 2, hence a length of 8, 9 or 10.
    const int first = 8 + engine::Random::rand() % 3;
    const profile::Profile device = profile();
    device.set(profile::keys::tips1word, g->getAnagrammeFromDictionary(first));
    device.set(profile::keys::tips1length, first);
    // Starting equal to first forces at least one draw, and drawing goes on until the lengths
    // differ: with first at 9, draws of 9 and then 8 end at 8.
    int second = first;
    while (second == first) second = 8 + engine::Random::rand() % 3;
    device.set(profile::keys::tips2word, g->getAnagrammeFromDictionary(second));
    device.set(profile::keys::tips2length, second);
}

// Starts independent sequences that run side by side; the delays alone put them in order. The
// match button moves from 0.2 to 0.4 s, the training button from 0.3 to 0.5, the title grows from
// 0.2 to 1.2, and the last option lands at 1.4. A change to one delay does not shift the others.
void MainMenuScene::startEntrance() {
    using engine::CallFunc;
    using engine::DelayTime;
    using engine::MoveTo;
    using engine::Sequence;
    auto modeSound = [this] { playModeSlideFX(); };
    title_->runAction(Sequence::create(
        {DelayTime::create(0.2f), CallFunc::create(modeSound), engine::ScaleTo::create(1.0f, 1)}));
    dailyButton_->runAction(Sequence::create({DelayTime::create(0.2f), engine::ScaleTo::create(0.4f, 1)}));
    matchButton_->runAction(Sequence::create(
        {DelayTime::create(0.2f), CallFunc::create(modeSound), MoveTo::create(0.2f, kMatchTo)}));
    trainingButton_->runAction(Sequence::create(
        {DelayTime::create(0.3f), CallFunc::create(modeSound), MoveTo::create(0.2f, kTrainingTo)}));
    for (int i = 0; i < 5; ++i) {
        // Keeps the column given in init and changes the height alone.
        const Vec2 to(optionButtons_[i]->getPosition().x, kOptionToY);
        // An option sounds on arrival, after its move, whereas the mode buttons sound as they set
        // off.
        optionButtons_[i]->runAction(
            Sequence::create({DelayTime::create(kOptionDelays[i]), MoveTo::create(0.2f, to),
                              CallFunc::create([this] { playOptionSlideFX(); })}));
    }
}

void MainMenuScene::playModeSlideFX() {
    engine::Audio::getInstance()->playEffect(kModeSound);
}

void MainMenuScene::playOptionSlideFX() {
    engine::Audio::getInstance()->playEffect(kOptionSound);
}

// ---- exit panel ----

void MainMenuScene::createExitScreen() {
    // Built once by init, then shown and hidden as needed. It hangs from the layer and not from
    // root_, because showOverlay and hideOverlay handle the panel and the menu as two separate
    // nodes.
    exitScreen_ = layout::createOverlay();
    addChild(exitScreen_);
    engine::Sprite* background = engine::Sprite::create(kBackground);
    background->setPosition(layout::kReferenceCenter);
    exitScreen_->addChild(background);
    engine::Label* title = engine::Label::create(gLocalizedString("menuExitTitle"), layout::kBoldFont, 58);
    title->setPosition(kExitTitleAt);
    exitScreen_->addChild(title);
    engine::Label* text = engine::Label::create(gLocalizedString("menuExitText"), layout::kFont, 42);
    text->setColor(layout::kLightText);  // on the dark background
    text->setPosition(kExitTextAt);
    exitScreen_->addChild(text);
    exitYes_ = Button::buttonWithImage("GFX/COMMON/bt_oui", this,
                                       engine::menuSelector(&MainMenuScene::exitGame), false, kExitYesAt);
    exitNo_ = Button::buttonWithImage("GFX/COMMON/bt_non", this,
                                      engine::menuSelector(&MainMenuScene::hideExitScreen), false, kExitNoAt);
    exitScreen_->addChild(exitYes_);
    exitScreen_->addChild(exitNo_);
    exitShown_ = false;
}

void MainMenuScene::showExitScreen(engine::Ref*) {
    layout::showOverlay(exitScreen_, root_);
    exitShown_ = true;
}

void MainMenuScene::hideExitScreen(engine::Ref*) {
    layout::hideOverlay(exitScreen_, root_);
    exitShown_ = false;
}

void MainMenuScene::exitGame(engine::Ref*) {
    disableButtons();
    // Set by hand since this exit does not go through leaveTo; a back key pressed while the
    // program ends is then ignored.
    leaving_ = true;
    engine::Director::getInstance()->end();
}

void MainMenuScene::keyBackClicked() {
    if (leaving_) return;
    engine::Backend* backend = engine::Director::getInstance()->getBackend();
    // Where the backend says that back leaves the program, the panel is skipped. An open panel is
    // closed first even there, and a missing backend counts as a no, so the key then just toggles
    // the panel.
    if (!exitShown_ && backend && backend->backLeavesProgram()) {
        exitGame();  // a page is left without a question
        return;
    }
    if (exitShown_)
        hideExitScreen();
    else
        showExitScreen();
}

// ---- leaving ----

void MainMenuScene::goToProgressionScene(engine::Ref*) {
    disableButtons();
    game()->setLastScene(kSceneMainMenu);
    leaveTo(newProgressScene());
}

// Training and the match modes stop the menu music as they open; the other handlers let it play
// on. The test in init starts it again at the next visit.
void MainMenuScene::goToTainingTimeSelectScene(engine::Ref*) {
    disableButtons();
    engine::Audio::getInstance()->stopBackgroundMusic();
    leaveTo(newTimeSelectScene());
}

void MainMenuScene::goToFullGameSelectScene(engine::Ref*) {
    disableButtons();
    engine::Audio::getInstance()->stopBackgroundMusic();
    leaveTo(newDuoSelectScene());
}

void MainMenuScene::goToDailyScene(engine::Ref*) {
    disableButtons();
    leaveTo(newDailyScene());
}

void MainMenuScene::goToShareScene(engine::Ref*) {
    disableButtons();
    leaveTo(newShareScene());
}

void MainMenuScene::goToStatScene(engine::Ref*) {
    disableButtons();
    leaveTo(newScoreScene());
}

void MainMenuScene::goToRewardScene(engine::Ref*) {
    disableButtons();
    leaveTo(newRewardScene());
}

void MainMenuScene::goToProfileScene(engine::Ref*) {
    disableButtons();
    leaveTo(newSelectProfileScene());
}

void MainMenuScene::goToHelpScene(engine::Ref*) {
    disableButtons();
    leaveTo(newHelpScene());
}

// Also false before init has created the mark.
bool MainMenuScene::showsDailyMark() const {
    return dailyMark_ && dailyMark_->isVisible();
}

// Not a departure: the menu remains the current scene, so its buttons stay enabled and leaving_
// stays unset.
void MainMenuScene::showGameCenter(engine::Ref*) {
    AchievementInterface::sharedAchievements()->openAchievement();
}

// Covers the menu and the exit panel together, so that neither can start a second departure. Since
// nothing here turns the buttons on again, call it only when the scene is certain to be left.
void MainMenuScene::disableButtons() {
    for (Button* b : {profileButton_, trainingButton_, matchButton_, dailyButton_, achievementsButton_,
                      exitYes_, exitNo_})
        if (b) b->setIsEnabled(false);
    for (Button* b : optionButtons_)
        if (b) b->setIsEnabled(false);
}

// The flag goes up before the scene is replaced, so a back key that arrives in between finds it
// set.
void MainMenuScene::leaveTo(engine::Scene* next) {
    leaving_ = true;
    engine::Director::getInstance()->replaceScene(next);
}

void MainMenuScene::onExit() {
    engine::Audio* audio = engine::Audio::getInstance();
    // Undoes the preloading of init. The music is left alone, as it may carry on into the next
    // screen.
    audio->unloadEffect(kModeSound);
    audio->unloadEffect(kOptionSound);
    // The frames go before the purge below: a cached frame would keep the texture of the sheet in
    // use.
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
    engine::TextureCache::getInstance()->removeUnusedTextures();
    engine::Layer::onExit();
}
