#include "duo/PartnerWatch.h"

#include "bridge/MultipeerConnectivityInterface.h"
#include "core/Button.h"
#include "core/Layout.h"
#include "core/Profile.h"
#include "core/Singleton.h"
#include "duo/DuoRules.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "links/ScreenLinks.h"
#include "match/FeedbackRules.h"

using engine::Vec2;

namespace duo {
namespace {

// ---- layout (960 x 640 reference frame) ----
//   "GFX/COMMON/ct_bg_common.png" (480, 320), "GFX/COMMON/ct_overlay_narrow.png" (480, 286), opacity 255
//   title "DuoConnectTitle", Thonburi 42, white                              (480, 592)
//   "DuoPartnerLost" (+ "DuoPartnerLostMatchKept" in a match), 38.5, grey,
//   centred in 680 x 400, inside the narrow panel                             (480, 330)
//   next "GFX/COMMON/bt_suite" → the duo setup                               (908, 52)
constexpr float kCheckInterval = 0.25f;
constexpr Vec2 kTitleAt{480, 592};
constexpr Vec2 kTextAt{480, 330};
constexpr engine::Size kTextBox{680, 400};
constexpr Vec2 kNextAt{908, 52};
constexpr int kOnTop = 1000;
//   away banner: "GFX/COMMON/ct_banner.png" (480, 590), 620 wide: clear of the screens' top
//   buttons (the menu at the left, a round's quit at the right); it takes the place of the
//   screen's title, hidden meanwhile. Its text, Thonburi 28, dark, on one line of at most
//   400 (drawn smaller when longer) (392, 590), "GFX/COMMON/bt_abandon" (700, 590);
//   without the button the text is centred, 580 at most (480, 590)
constexpr Vec2 kBannerAt{480, 590}, kBannerTextAt{392, 590}, kBannerLeaveAt{700, 590};
constexpr float kBannerWidth = 620, kBannerTextWidth = 400, kBannerTextAloneWidth = 580;
constexpr float kBackShownSeconds = 2.5f;

MultipeerConnectivityInterface* link() {
    return MultipeerConnectivityInterface::sharedMultipeerConnectivity();
}

// What the watches saw of the partner, kept from one screen to the next: the
// partner's answer may come in the very moment it is back, and the screen
// then changes at once; the next screen's watch says it is back.
struct Seen {
    bool away = false;
    float backShownFor = -1;  // seconds "back" has been said (negative: not said)
};
Seen& seen() {
    static Seen s;
    return s;
}

bool matchInProgress() {
    return !profile::Profile::current().get(profile::keys::duoNewGame);
}

}  // namespace

PartnerWatch* PartnerWatch::watch(engine::Layer* screen) {
    if (!screen || !link()->isConnected()) {
        seen() = Seen{};
        return nullptr;
    }
    auto* watch = engine::createAutoreleased<PartnerWatch>();
    if (!watch) return nullptr;
    watch->screen_ = screen;
    screen->addChild(watch, kOnTop);
    watch->followAway();  // from the screen's first frame
    return watch;
}

bool PartnerWatch::init() {
    if (!engine::Layer::init()) return false;
    schedule(engine::scheduleSelector(&PartnerWatch::check), kCheckInterval);
    return true;
}

void PartnerWatch::check(float dt) {
    if (link()->isConnected()) {
        if (seen().backShownFor >= 0) seen().backShownFor += dt;
        followAway();
        return;
    }
    unschedule(engine::scheduleSelector(&PartnerWatch::check));
    seen() = Seen{};
    hideBanner();
    showLoss();
}

bool PartnerWatch::isShowingAway() const {
    return banner_ && banner_->isVisible() && leaveButton_->isVisible();
}

// The partner away (or this game reconnecting), then back: the banner follows.
void PartnerWatch::followAway() {
    const MultipeerConnectivityInterface* peer = link();
    const std::string name = peer->partnerName().empty() ? peer->peerName : peer->partnerName();
    Seen& s = seen();
    if (peer->reconnecting || peer->partnerAwaySeconds >= 0) {
        s.away = true;
        s.backShownFor = -1;
        showBanner(peer->reconnecting
                       ? gLocalizedString("DuoOwnReconnecting")
                       : feedback::formatText(gLocalizedString("DuoPartnerAway"),
                                              {name, duo::timeLeftText(peer->partnerAwaySeconds)}),
                   true);
        return;
    }
    if (s.away) {
        s.away = false;
        s.backShownFor = 0;
    }
    if (s.backShownFor >= 0 && s.backShownFor <= kBackShownSeconds) {
        showBanner(feedback::formatText(gLocalizedString("DuoPartnerBack"), {name}), false);
    } else {
        s.backShownFor = -1;
        hideBanner();
    }
}

void PartnerWatch::showBanner(const std::string& text, bool withLeave) {
    if (!banner_) {
        engine::Sprite* root = layout::createRootSprite();
        addChild(root);
        bannerBand_ = layout::addSprite(root, "GFX/COMMON/ct_banner.png", kBannerAt);
        if (bannerBand_->getContentSize().width > 0)
            bannerBand_->setScaleX(kBannerWidth / bannerBand_->getContentSize().width);
        bannerText_ = engine::Label::create("", layout::kFont, 28);
        bannerText_->setColor(engine::Color3B{36, 52, 64});
        bannerText_->setPosition(kBannerTextAt);
        root->addChild(bannerText_);
        leaveButton_ =
            Button::buttonWithImage("GFX/COMMON/bt_abandon", this,
                                    engine::menuSelector(&PartnerWatch::leaveAway), false, kBannerLeaveAt);
        root->addChild(leaveButton_);
        banner_ = root;
    }
    banner_->setVisible(true);
    hideTitlesUnderBanner();
    bannerText_->setString(text);
    // Without its button, the text takes the middle of the banner.
    bannerText_->setPosition(withLeave ? kBannerTextAt : Vec2{kBannerAt.x, kBannerTextAt.y});
    const float room = withLeave ? kBannerTextWidth : kBannerTextAloneWidth;
    const float w = bannerText_->getContentSize().width;
    bannerText_->setScale(w > room ? room / w : 1.0f);
    leaveButton_->setIsVisible(withLeave);
}

// The screen's texts the banner stands on (its title) are hidden while it shows.
void PartnerWatch::hideTitlesUnderBanner() {
    if (!hiddenTitles_.empty()) return;
    const engine::Rect band = bannerBand_->worldBoundingBox();
    std::vector<engine::Node*> pending(screen_->getChildren().begin(), screen_->getChildren().end());
    while (!pending.empty()) {
        engine::Node* n = pending.back();
        pending.pop_back();
        if (n == this || !n->isVisible()) continue;
        if (auto* label = dynamic_cast<engine::Label*>(n)) {
            const engine::Rect box = label->worldBoundingBox();
            if (box.minX() < band.maxX() && band.minX() < box.maxX() && box.minY() < band.maxY() &&
                band.minY() < box.maxY()) {
                label->setVisible(false);
                label->retain();
                hiddenTitles_.push_back(label);
            }
            continue;
        }
        for (engine::Node* child : n->getChildren()) pending.push_back(child);
    }
}

PartnerWatch::~PartnerWatch() {
    for (engine::Label* label : hiddenTitles_) label->release();
}

void PartnerWatch::hideBanner() {
    if (!banner_) return;
    banner_->setVisible(false);
    for (engine::Label* label : hiddenTitles_) {
        label->setVisible(true);
        label->release();
    }
    hiddenTitles_.clear();
}

void PartnerWatch::leaveAway(engine::Ref*) {
    if (leaving_ || panel_) return;
    unschedule(engine::scheduleSelector(&PartnerWatch::check));
    goBackToDuoSetup();
}

void PartnerWatch::showLoss() {
    // The screen stops where it stands: its timers, polls and music, its buttons hidden.
    screen_->unscheduleAllSelectors();
    screen_->stopAllActions();
    screen_->setKeypadEnabled(false);
    screen_->setTouchEnabled(false);
    for (engine::Node* child : screen_->getChildren())
        if (child != this) child->setVisible(false);
    engine::Audio::getInstance()->stopBackgroundMusic();
    setKeypadEnabled(true);

    engine::Sprite* panel = layout::createRootSprite();
    addChild(panel);
    layout::addSprite(panel, "GFX/COMMON/ct_bg_common.png", layout::kReferenceCenter);
    layout::addSprite(panel, "GFX/COMMON/ct_overlay_narrow.png", {480, 286})->setOpacity(255);
    layout::addLabel(panel, gLocalizedString("DuoConnectTitle"), 42, engine::Color3B::white(), kTitleAt);
    // Through the duo server, the partner who left or did not come back in time is named.
    const MultipeerConnectivityInterface* peer = link();
    const std::string name = peer->partnerName().empty() ? peer->peerName : peer->partnerName();
    std::string text = peer->partnerGone && !name.empty()
                           ? feedback::formatText(gLocalizedString("DuoPartnerGone"), {name})
                           : gLocalizedString("DuoPartnerLost");
    if (matchInProgress()) text += "\n\n" + gLocalizedString("DuoPartnerLostMatchKept");
    engine::Label* label = engine::Label::create(text, layout::kFont, 38.5f, kTextBox,
                                                 engine::TextHAlign::Center, engine::TextVAlign::Center);
    label->setColor(layout::kGrey);
    label->setPosition(kTextAt);
    panel->addChild(label);
    backButton_ = Button::buttonWithImage(
        "GFX/COMMON/bt_suite", this, engine::menuSelector(&PartnerWatch::goBackToDuoSetup), false, kNextAt);
    panel->addChild(backButton_);
    panel_ = panel;
}

void PartnerWatch::goBackToDuoSetup(engine::Ref*) {
    if (leaving_) return;
    leaving_ = true;
    seen() = Seen{};
    if (backButton_) backButton_->setIsEnabled(false);
    link()->disconnectDevice();
    Singleton::getInstance()->setGameMode(kGameModeDuo);
    engine::Director::getInstance()->replaceScene(matchInProgress() ? newDuoScene() : newDuoSelectScene());
}

void PartnerWatch::keyBackClicked() {
    // Before the panel exists the key does nothing, so a linked match is not left by it.
    if (panel_) goBackToDuoSetup();
}

}  // namespace duo
