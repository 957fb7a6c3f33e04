/*
 * Polls the link to the partner from a layer laid over a match screen, and covers that screen with
 * a loss panel once the link is gone. watch() attaches the layer, its timer runs check(), and the
 * first failed check ends the polling and calls showLoss(). From then on the next button and the
 * back key both lead to goBackToDuoSetup(), which closes the link and replaces the scene. The
 * panel pointer doubles as the sign that the loss is showing.
 */
#include "duo/PartnerWatch.h"

#include "bridge/MultipeerConnectivityInterface.h"
#include "core/Button.h"
#include "core/Layout.h"
#include "core/ScreenLinks.h"
#include "core/Singleton.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"

using engine::Vec2;

namespace duo {
namespace {

// ---- layout (960 x 640 reference frame) ----
//   "GFX/COMMON/ct_bg_common.png" (480, 320), "GFX/COMMON/ct_overlay.png" (480, 286), opacity 255
//   title "DuoConnectTitle", Thonburi 42, white                              (480, 592)
//   "DuoPartnerLost" (+ "DuoPartnerLostMatchKept" in a match), 38.5, grey,
//   centred in 800 x 360                                                      (480, 330)
//   next "GFX/COMMON/bt_suite" → the duo setup                               (908, 52)
constexpr float kCheckInterval = 0.25f;
constexpr Vec2 kTitleAt{480, 592};
constexpr Vec2 kTextAt{480, 330};
constexpr engine::Size kTextBox{800, 360};
constexpr Vec2 kNextAt{908, 52};
constexpr int kOnTop = 1000;

MultipeerConnectivityInterface* link() {
    return MultipeerConnectivityInterface::sharedMultipeerConnectivity();
}

// The stored flag has the opposite sense: with currentPlayer 0, a true currentDuoNewGame_p0 means
// that no match is in progress.
bool matchInProgress() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    const std::string slot = std::to_string(store->getIntegerForKey("currentPlayer"));
    return !store->getBoolForKey("currentDuoNewGame_p" + slot);
}

}  // namespace

PartnerWatch* PartnerWatch::watch(engine::Layer* screen) {
    if (!screen || !link()->isConnected()) return nullptr;
    auto* watch = engine::createAutoreleased<PartnerWatch>();
    if (!watch) return nullptr;
    // Set only once the layer exists, so init() cannot use the screen; the timer's checks can.
    watch->screen_ = screen;
    screen->addChild(watch, kOnTop);
    return watch;
}

bool PartnerWatch::init() {
    if (!engine::Layer::init()) return false;
    schedule(engine::scheduleSelector(&PartnerWatch::check), kCheckInterval);
    return true;
}

void PartnerWatch::check(float) {
    if (link()->isConnected()) return;
    // Stopped first, so the panel is built once, even if the link stays down.
    unschedule(engine::scheduleSelector(&PartnerWatch::check));
    showLoss();
}

void PartnerWatch::showLoss() {
    // The screen stops where it stands: its timers, polls and music, its buttons hidden.
    screen_->unscheduleAllSelectors();
    screen_->stopAllActions();
    screen_->setKeypadEnabled(false);
    screen_->setTouchEnabled(false);
    // The watch is itself a child of the screen and must stay visible, since the panel is added to
    // it.
    for (engine::Node* child : screen_->getChildren())
        if (child != this) child->setVisible(false);
    engine::Audio::getInstance()->stopBackgroundMusic();
    // The back key passes to the watch from the screen, which gave it up above.
    setKeypadEnabled(true);

    engine::Sprite* panel = layout::createRootSprite();
    addChild(panel);
    layout::addSprite(panel, "GFX/COMMON/ct_bg_common.png", layout::kReferenceCenter);
    layout::addSprite(panel, "GFX/COMMON/ct_overlay.png", {480, 286})->setOpacity(255);
    layout::addLabel(panel, gLocalizedString("DuoConnectTitle"), 42, engine::Color3B::white(), kTitleAt);
    std::string text = gLocalizedString("DuoPartnerLost");
    if (matchInProgress()) text += "\n\n" + gLocalizedString("DuoPartnerLostMatchKept");
    engine::Label* label = engine::Label::create(text, layout::kFont, 38.5f, kTextBox,
                                                 engine::TextHAlign::Center, engine::TextVAlign::Center);
    label->setColor(layout::kGrey);
    label->setPosition(kTextAt);
    panel->addChild(label);
    backButton_ = Button::buttonWithImage("GFX/COMMON/bt_suite", this,
                                          engine::menuSelector(&PartnerWatch::goBackToDuoSetup), false, kNextAt);
    panel->addChild(backButton_);
    panel_ = panel;
}

void PartnerWatch::goBackToDuoSetup(engine::Ref*) {
    // The button and the back key can both fire before the scene changes; the second call is
    // ignored.
    if (leaving_) return;
    leaving_ = true;
    backButton_->setIsEnabled(false);
    link()->disconnectDevice();
    Singleton::getInstance()->setGameMode(kGameModeDuo);
    engine::Director::getInstance()->replaceScene(matchInProgress() ? newDuoScene() : newDuoSelectScene());
}

void PartnerWatch::keyBackClicked() {
    // Before the panel exists the key does nothing, so a linked match is not left by it.
    if (panel_) goBackToDuoSetup();
}

}  // namespace duo
