/*
 * Builds the help book as one layer holding a main page, five section overlays and a shared pair
 * of page arrows, then switches between them by showing and hiding nodes. Static tables indexed by
 * the section number supply titles, text keys, page counts and button callbacks, so the same
 * building and paging code serves all the sections. The open section and the page of each section
 * are the state that paging, the arrows and the back key work from. Leaving for a tutorial or the
 * main menu goes through one function that locks the screen first. The shared play mode tells the
 * tutorial which pictures to show, and tells a newly built help screen which section to reopen.
 */
#include "shell/HelpScene.h"

#include <string>

#include "bridge/BridgeSettings.h"
#include "core/Achievements.h"
#include "core/Button.h"
#include "core/KeyShortcuts.h"
#include "core/Layout.h"
#include "core/Singleton.h"
#include "core/Version.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "links/ScreenLinks.h"
#include "match/FeedbackRules.h"

using engine::Vec2;

namespace {

// ---- layout (960 x 640 reference frame) ----

constexpr const char* kBackground = "GFX/COMMON/ct_bg_common.png";
constexpr engine::Color3B kWhite{255, 255, 255};
constexpr float kTitleSize = 49;
constexpr Vec2 kTitleAt{480, 576};

// Main page.
constexpr Vec2 kVersionAt{720, 580};
constexpr uint8_t kVersionOpacity = 130;
constexpr Vec2 kSoundAt{908, 588};
constexpr Vec2 kMenuAt{52, 586};
// Three cards above, the duo and the credits centred below them: no hole in the grid.
constexpr Vec2 kSectionButtonsAt[5] = {{190, 400}, {480, 400}, {770, 400}, {335, 140}, {625, 140}};
// Listed in the order of the Section enum, like the positions above: buildMainPage indexes both
// with the section number. Both arrays have a fixed size of five, so a new section needs an entry
// in each of them.
constexpr const char* kSectionButtons[5] = {"GFX/AIDE/bt_aide_ch", "GFX/AIDE/bt_aide_lt",
                                            "GFX/AIDE/bt_aide_defi", "GFX/AIDE/bt_aide_duo",
                                            "GFX/AIDE/bt_aide_credits"};

// Sections.
constexpr float kTextSize = 31.5f;
constexpr engine::Size kTextBox{660, 480};
constexpr Vec2 kTextAt{500, 280};
constexpr Vec2 kBackAt{52, 52};
constexpr Vec2 kTutorialAt{810, 56};
// Page 1 has its dot at x 424 and each later page 28 further right, so a row of five runs from 424
// to 536, centred on 480.
constexpr float kFirstDotX = 424, kDotStep = 28, kDotY = 50;
constexpr const char* kCurrentDot = "GFX/COMMON/ct_dot.png";
constexpr const char* kGreyDot = "GFX/COMMON/ct_dot_lk.png";

// The page arrows, above the main page and every section.
constexpr Vec2 kLeftArrowAt{60, 320};
constexpr Vec2 kRightArrowAt{900, 320};
constexpr int kArrowsZ = 10;

// ---- the sections ----

struct SectionInfo {
    const char* titleKey;
    const char* textKeys;  // page n from 1
    // Counts the numbered text pages only. The keys page is added by pageCount, so use that
    // function wherever the real last page matters.
    int pages;
    // Each section has its own callback here because the handler receives only the sender, not a
    // section number.
    engine::SEL_MenuHandler back;
    engine::SEL_MenuHandler tutorial;  // null: no tutorial button
    const char* keysPage = nullptr;    // with a keyboard, one page more at the end: the keys
};

// The row order must match the Section enum, since the section number is the index.
const SectionInfo kSections[HelpScene::kSectionCount] = {
    {"HelpChiffresTitle", "HelpChiffresTextesP%i", 4, engine::menuSelector(&HelpScene::helpChiffresBack),
     engine::menuSelector(&HelpScene::showFirstPlayChiffres), "HelpChiffresTextesClavier"},
    {"HelpLettresTitle", "HelpLettresTextesP%i", 4, engine::menuSelector(&HelpScene::helpLettresBack),
     engine::menuSelector(&HelpScene::showFirstPlayLettres), "HelpLettresTextesClavier"},
    {"HelpSoloTitle", "HelpSoloTextesP%i", 5, engine::menuSelector(&HelpScene::helpSoloBack), nullptr},
    {"HelpDuoTitle", "HelpDuoTextesP%i", 5, engine::menuSelector(&HelpScene::helpDuoBack), nullptr},
    {"HelpCreditTitle", "HelpCreditTextesP%i", 2, engine::menuSelector(&HelpScene::helpCreditsBack), nullptr},
};

// Same order as the enum again: entry s is the handler given to the main page button of section s.
const engine::SEL_MenuHandler kOpenSection[HelpScene::kSectionCount] = {
    engine::menuSelector(&HelpScene::helpChiffres), engine::menuSelector(&HelpScene::helpLettres),
    engine::menuSelector(&HelpScene::helpSolo), engine::menuSelector(&HelpScene::helpDuo),
    engine::menuSelector(&HelpScene::helpCredits)};

// The numbers section gives 4 without a keyboard and 5 with one, while solo gives 5 either way
// because it has no keys page. Dots, arrows and paging limits all take their count from here,
// which keeps them in step.
int pageCount(int section) {
    const SectionInfo& info = kSections[section];
    return info.pages + (info.keysPage && hasKeyboard() ? 1 : 0);
}

// Pages count from 1, up to pageCount(section). Page 2 of the numbers section fills its key to
// HelpChiffresTextesP2.
std::string pageText(int section, int page) {
    const SectionInfo& info = kSections[section];
    // Only a section with a keys page can get past info.pages, because pageCount adds the extra
    // page on that condition. This keeps a null keysPage from being looked up.
    if (page > info.pages) return gLocalizedString(info.keysPage);
    std::string text = layout::gestureText(achievements::fillKey(info.textKeys, {page}));
    if (section == HelpScene::kCredits && page == 1) {
        // The authors (the team where the deployment names one) and the web site, where it is set.
        const bridge::BridgeSettings& settings = bridge::bridgeSettings();
        // The localized default stands in when no team name is set, so the team line is present in
        // either case, whereas the web address is left out altogether when unset.
        const std::string team =
            settings.teamNameSet ? settings.teamName : gLocalizedString("HelpCreditTeamDefault");
        text += "\n\n" + feedback::formatText(gLocalizedString("HelpCreditTeam"), {team});
        if (settings.webAddressSet) text += "\n\n" + settings.webAddress;
    }
    return text;
}

// Page 3 lands at 424 + 28 * 2 = 480. The grey dots and the current dot share this function, so
// they sit exactly on each other.
Vec2 dotAt(int page) {
    return Vec2(kFirstDotX + kDotStep * static_cast<float>(page - 1), kDotY);
}

}  // namespace

engine::Scene* HelpScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (auto* layer = engine::createAutoreleased<HelpScene>()) scene->addChild(layer);
    return scene;
}

// ---- build ----

bool HelpScene::init() {
    if (!engine::Layer::init()) return false;
    setKeypadEnabled(true);

    background_ = layout::createRootSprite();
    addChild(background_);
    engine::Sprite* background = engine::Sprite::create(kBackground);
    background->setPosition(layout::kReferenceCenter);
    background_->addChild(background);

    // The order matters here: opening a section needs the main root, the section nodes and both
    // arrows, so all of them are built before the play mode is examined below.
    buildMainPage();
    for (int s = 0; s < kSectionCount; ++s) buildSection(s);

    arrowsRoot_ = layout::createRootSprite();
    addChild(arrowsRoot_, kArrowsZ);
    leftArrow_ = Button::buttonWithImage("GFX/AIDE/bt_aide_arrow_left", this,
                                         engine::menuSelector(&HelpScene::goLeftHelp), false, kLeftArrowAt);
    rightArrow_ =
        Button::buttonWithImage("GFX/AIDE/bt_aide_arrow_right", this,
                                engine::menuSelector(&HelpScene::goRightHelp), false, kRightArrowAt);
    arrowsRoot_->addChild(leftArrow_);
    arrowsRoot_->addChild(rightArrow_);
    // No section is open yet, and this call uses both arrow pointers, so it has to follow their
    // creation.
    hideArrows();

    // Back from a tutorial opened here: its section, open at once.
    Singleton* game = Singleton::getInstance();
    const int playMode = game->getPlayMode();
    // A finished letters tutorial leaves its own play mode in place, which selects kLetters here.
    // Any mode not listed leaves the main page showing.
    const int back = playMode == kPlayModeHelpDuoTutorial       ? kDuo
                     : playMode == kPlayModeHelpLettersTutorial ? kLetters
                     : playMode == kPlayModeHelpNumbersTutorial ? kNumbers
                                                                : kMainPage;
    if (back != kMainPage) {
        openSection(back);
        // Uses up the request. If the tutorial's mode stayed set, the next help screen built would
        // open that section again instead of the main page.
        game->setPlayMode(kPlayModeBackToHelp);
    }
    return true;
}

void HelpScene::buildMainPage() {
    root_ = layout::createRootSprite();
    addChild(root_);
    engine::Label* version = engine::Label::create(std::string("V") + gameVersion(), layout::kFont, 28);
    version->setOpacity(kVersionOpacity);
    version->setPosition(kVersionAt);
    root_->addChild(version);
    engine::Label* title =
        engine::Label::create(gLocalizedString("HelpSceneTitle"), layout::kFont, kTitleSize);
    title->setColor(kWhite);
    title->setPosition(kTitleAt);
    root_->addChild(title);

    // Two buttons in one place: the one showing says the sound's state, and switches it.
    soundOffButton_ = Button::buttonWithImage("GFX/COMMON/bt_sound_off", this,
                                              engine::menuSelector(&HelpScene::soundOn), false, kSoundAt);
    soundOnButton_ = Button::buttonWithImage("GFX/COMMON/bt_sound_on", this,
                                             engine::menuSelector(&HelpScene::soundOff), false, kSoundAt);
    root_->addChild(soundOffButton_);
    root_->addChild(soundOnButton_);
    // The saved setting decides which of the two buttons starts visible; the audio volumes are not
    // touched here.
    const bool on = profile().get(profile::keys::soundOn);
    soundOnButton_->setIsVisible(on);
    soundOffButton_->setIsVisible(!on);

    for (int s = 0; s < kSectionCount; ++s) {
        sectionButtons_[s] =
            Button::buttonWithImage(kSectionButtons[s], this, kOpenSection[s], false, kSectionButtonsAt[s]);
        root_->addChild(sectionButtons_[s]);
    }
    menuButton_ = Button::buttonWithImage("GFX/COMMON/bt_menu", this,
                                          engine::menuSelector(&HelpScene::goToMainMenu), false, kMenuAt);
    root_->addChild(menuButton_);
}

// Runs once per section during init. Opening a section later only shows these nodes, and turning a
// page only changes the label's text and the dots.
void HelpScene::buildSection(int section) {
    const SectionInfo& info = kSections[section];
    SectionNodes& nodes = sections_[section];
    nodes.root = layout::createOverlay();
    addChild(nodes.root);

    engine::Label* title = engine::Label::create(gLocalizedString(info.titleKey), layout::kFont, kTitleSize);
    title->setColor(kWhite);
    title->setPosition(kTitleAt);
    nodes.root->addChild(title);
    // The credits are one page read as a card, centred; the other sections read as text.
    const engine::TextHAlign align = info.pages == 1 ? engine::TextHAlign::Center : engine::TextHAlign::Left;
    nodes.text = engine::Label::create(pageText(section, 1), layout::kFont, kTextSize, kTextBox, align,
                                       engine::TextVAlign::Top);
    nodes.text->setColor(layout::kLightText);  // on the dark background
    nodes.text->setPosition(kTextAt);
    nodes.root->addChild(nodes.text);

    nodes.backButton = Button::buttonWithImage("GFX/COMMON/bt_retour", this, info.back, false, kBackAt);
    nodes.root->addChild(nodes.backButton);
    // Solo, duo and credits have no tutorial callback, so their tutorialButton stays null and
    // disableButtons has to test for it.
    if (info.tutorial) {
        nodes.tutorialButton =
            Button::buttonWithImage("GFX/AIDE/bt_aide_bf", this, info.tutorial, false, kTutorialAt);
        nodes.root->addChild(nodes.tutorialButton);
    }

    // A section with a single page would get no dots and keep a null currentDot, which showPage
    // takes as the sign to stop after the text.
    if (pageCount(section) > 1) {
        for (int page = 1; page <= pageCount(section); ++page) {
            engine::Sprite* dot = engine::Sprite::create(kGreyDot);
            dot->setPosition(dotAt(page));
            nodes.root->addChild(dot);
            nodes.dots.push_back(dot);
        }
        nodes.currentDot = engine::Sprite::create(kCurrentDot);
        nodes.root->addChild(nodes.currentDot);
    }
    // Must come after the dots are made: it gives the current dot its position and hides the grey
    // one underneath.
    showPage(section);
}

// ---- sections ----

void HelpScene::helpChiffres(engine::Ref*) {
    openSection(kNumbers);
}
void HelpScene::helpLettres(engine::Ref*) {
    openSection(kLetters);
}
void HelpScene::helpSolo(engine::Ref*) {
    openSection(kSolo);
}
void HelpScene::helpDuo(engine::Ref*) {
    openSection(kDuo);
}
void HelpScene::helpCredits(engine::Ref*) {
    openSection(kCredits);
}
void HelpScene::helpChiffresBack(engine::Ref*) {
    backFromSection(kNumbers);
}
void HelpScene::helpLettresBack(engine::Ref*) {
    backFromSection(kLetters);
}
void HelpScene::helpSoloBack(engine::Ref*) {
    backFromSection(kSolo);
}
void HelpScene::helpDuoBack(engine::Ref*) {
    backFromSection(kDuo);
}
void HelpScene::helpCreditsBack(engine::Ref*) {
    backFromSection(kCredits);
}

// Works only from the main page, so a second press, or a press on another section, does nothing
// while one is open. The section appears at the page kept in pages_, and the arrows are set to
// match.
void HelpScene::openSection(int section) {
    if (leaving_ || openSection_ != kMainPage) return;
    layout::showOverlay(sections_[section].root, root_);
    openSection_ = section;
    setArrows(section);
}

// Ignored unless the given section is the open one. The page number is left alone, so reopening
// the section returns to the same page.
void HelpScene::backFromSection(int section) {
    if (leaving_ || openSection_ != section) return;
    layout::hideOverlay(sections_[section].root, root_);
    openSection_ = kMainPage;
    hideArrows();
}

// The page of a section: its text, and its dot among the grey ones.
void HelpScene::showPage(int section) {
    SectionNodes& nodes = sections_[section];
    const int page = pages_[section];
    nodes.text->setString(pageText(section, page));
    if (!nodes.currentDot) return;
    // Shows every grey dot again before hiding one, so the previous page's dot comes back without
    // having to remember which it was.
    for (engine::Sprite* dot : nodes.dots) dot->setVisible(true);
    nodes.currentDot->setPosition(dotAt(page));
    // Pages start at 1 and the vector at 0: on page 3, dots[2] is hidden and the current dot takes
    // its place.
    nodes.dots[static_cast<size_t>(page - 1)]->setVisible(false);
}

// On page 1 of 5 only the right arrow shows, on page 5 only the left, and both in between.
void HelpScene::setArrows(int section) {
    const int page = pages_[section];
    leftArrow_->setIsVisible(page > 1);
    rightArrow_->setIsVisible(page < pageCount(section));
}

void HelpScene::hideArrows() {
    leftArrow_->setIsVisible(false);
    rightArrow_->setIsVisible(false);
}

void HelpScene::goRightHelp(engine::Ref*) {
    const int s = openSection_;
    // The main page test must stay ahead of the page test: kMainPage is -1 and would index outside
    // pages_.
    if (leaving_ || s == kMainPage || pages_[s] >= pageCount(s)) return;
    ++pages_[s];
    showPage(s);
    setArrows(s);
}

void HelpScene::goLeftHelp(engine::Ref*) {
    const int s = openSection_;
    if (leaving_ || s == kMainPage || pages_[s] <= 1) return;
    --pages_[s];
    showPage(s);
    setArrows(s);
}

// ---- sound ----

void HelpScene::soundOff(engine::Ref*) {
    // Reached from the button that shows sound as on. The swap, the volumes and the saved setting
    // change together, so the next help screen starts with the matching button.
    soundOffButton_->setIsVisible(true);
    soundOnButton_->setIsVisible(false);
    engine::Audio* audio = engine::Audio::getInstance();
    audio->setBackgroundMusicVolume(0);
    audio->setEffectsVolume(0);
    profile().set(profile::keys::soundOn, false);
    store()->flush();
}

void HelpScene::soundOn(engine::Ref*) {
    soundOnButton_->setIsVisible(true);
    soundOffButton_->setIsVisible(false);
    engine::Audio* audio = engine::Audio::getInstance();
    audio->setBackgroundMusicVolume(1);
    audio->setEffectsVolume(1);
    profile().set(profile::keys::soundOn, true);
    store()->flush();
}

// ---- leaving ----

void HelpScene::showFirstPlayChiffres(engine::Ref*) {
    if (leaving_) return;
    // Set before the tutorial scene is created, because that scene picks its first picture from
    // the play mode while it is being built.
    Singleton::getInstance()->setPlayMode(kPlayModeHelpNumbersTutorial);
    leaveTo(newFirstPlayScene());
}

void HelpScene::showFirstPlayLettres(engine::Ref*) {
    if (leaving_) return;
    Singleton::getInstance()->setPlayMode(kPlayModeHelpLettersTutorial);
    leaveTo(newFirstPlayScene());
}

void HelpScene::goToMainMenu(engine::Ref*) {
    if (leaving_) return;
    leaveTo(newMainMenuScene());
}

// Takes the same paths as the on-screen buttons, so the back key closes an open section first and
// leaves for the main menu only from the main page.
void HelpScene::keyBackClicked() {
    if (leaving_) return;
    if (openSection_ == kMainPage)
        goToMainMenu();
    else
        backFromSection(openSection_);
}

// The flag makes later section, paging and leaving calls return early, so the scene is replaced
// only once. The sound handlers do not test the flag and rely on their buttons being disabled.
void HelpScene::leaveTo(engine::Scene* next) {
    disableButtons();
    leaving_ = true;
    engine::Director::getInstance()->replaceScene(next);
}

void HelpScene::disableButtons() {
    for (Button* b : {menuButton_, soundOnButton_, soundOffButton_, leftArrow_, rightArrow_})
        if (b) b->setIsEnabled(false);
    for (Button* b : sectionButtons_)
        if (b) b->setIsEnabled(false);
    for (SectionNodes& nodes : sections_)
        for (Button* b : {nodes.backButton, nodes.tutorialButton})
            if (b) b->setIsEnabled(false);
}

void HelpScene::onExit() {
    engine::Layer::onExit();
    engine::TextureCache::getInstance()->removeUnusedTextures();
}
