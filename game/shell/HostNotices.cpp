#include "bridge/HostNotices.h"

#include <deque>
#include <utility>

#include "core/Button.h"
#include "core/Layout.h"
#include "core/Singleton.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "stats/AchievementsScene.h"

using engine::Vec2;

namespace {

// ---- layout (960 x 640 reference frame) ----

// Over everything a screen draws.
constexpr int kNoticeZ = 10000;

constexpr const char* kBannerPicture = "GFX/COMMON/ct_banner.png";  // 820 x 96
constexpr Vec2 kBannerShown{480, 578};
constexpr Vec2 kBannerHidden{480, 700};
constexpr Vec2 kHeadingAt{410, 64};  // in the banner's own frame
constexpr Vec2 kLineAt{410, 30};
constexpr engine::Size kBannerTextBox{780, 34};
constexpr engine::Color3B kDarkGrey{90, 90, 90};

constexpr const char* kMessageBackground = "GFX/COMMON/ct_bg_common.png";
constexpr const char* kMessagePanel = "GFX/COMMON/ct_overlay2.png";  // 880 x 460
constexpr Vec2 kPanelAt{480, 320};
constexpr Vec2 kMessageTitleAt{480, 486};
constexpr Vec2 kMessageTextAt{480, 330};
constexpr engine::Size kMessageTextBox{800, 220};
constexpr const char* kCloseButton = "GFX/COMMON/bt_valider";
constexpr Vec2 kCloseAt{480, 150};
// The message claims every touch before the screen's buttons (-128) do, its
// own button before it.
constexpr int kMessagePriority = -200;
constexpr int kCloseButtonPriority = -201;

engine::Label* boxedLabel(engine::Node* parent, const std::string& text, const char* font, float size,
                          const engine::Size& box, const engine::Color3B& color, const Vec2& at) {
    engine::Label* label =
        engine::Label::create(text, font, size, box, engine::TextHAlign::Center, engine::TextVAlign::Center);
    label->setColor(color);
    label->setPosition(at);
    parent->addChild(label);
    return label;
}

// The message: a layer that swallows every touch while it is up.
class MessageLayer : public engine::Layer {
  public:
    using engine::Layer::init;
    bool init(const std::string& title, const std::string& text) {
        if (!engine::Layer::init()) return false;
        setName(hostnotices::kMessageName);
        setTouchPriority(kMessagePriority);
        setTouchEnabled(true);
        engine::Sprite* root = layout::createRootSprite();
        addChild(root);
        layout::addSprite(root, kMessageBackground, layout::kReferenceCenter)->setOpacity(160);
        layout::addSprite(root, kMessagePanel, kPanelAt)->setOpacity(255);
        boxedLabel(root, title, layout::kBoldFont, 44, engine::Size(800, 60), layout::kGrey, kMessageTitleAt);
        boxedLabel(root, text, layout::kFont, 34, kMessageTextBox, layout::kGrey, kMessageTextAt);
        close_ = Button::buttonWithImage(kCloseButton, this,
                                         engine::menuSelector(&MessageLayer::closeMessage), false, kCloseAt);
        close_->getMenu()->setTouchPriority(kCloseButtonPriority);
        root->addChild(close_);
        return true;
    }
    bool touchBegan(engine::Touch*) override { return true; }
    void closeMessage(engine::Ref*) {
        close_->setIsEnabled(false);
        removeFromParentAndCleanup(true);
    }
    std::string describe() const override { return hostnotices::kMessageName; }

  private:
    Button* close_ = nullptr;
};

// The banners of a screen, shown one after the other; the queue leaves the
// screen with its last banner (or with the screen).
class BannerQueue : public engine::Node {
  public:
    bool init() override {
        if (!engine::Node::init()) return false;
        setName(hostnotices::kBannerName);
        root_ = layout::createRootSprite();
        addChild(root_);
        return true;
    }
    void add(const std::string& heading, const std::string& line) {
        waiting_.push_back({heading, line});
        if (!showing_) showNext();
    }
    std::string describe() const override { return hostnotices::kBannerName; }

  private:
    void showNext() {
        if (waiting_.empty()) {
            showing_ = false;
            removeFromParentAndCleanup(true);
            return;
        }
        showing_ = true;
        const auto [heading, line] = waiting_.front();
        waiting_.pop_front();
        engine::Sprite* banner = layout::addSprite(root_, kBannerPicture, kBannerHidden);
        banner->setOpacity(255);
        boxedLabel(banner, heading, layout::kBoldFont, 28, kBannerTextBox, kDarkGrey, kHeadingAt);
        boxedLabel(banner, line, layout::kFont, 26, kBannerTextBox, kDarkGrey, kLineAt);
        banner->runAction(engine::Sequence::create({
            engine::MoveTo::create(hostnotices::kBannerIn, kBannerShown),
            engine::DelayTime::create(hostnotices::kBannerStay),
            engine::MoveTo::create(hostnotices::kBannerOut, kBannerHidden),
            engine::CallFunc::create([this, banner] {
                banner->removeFromParentAndCleanup(true);
                showNext();
            }),
        }));
        Singleton::getInstance()->playShowBTFX();
    }

    engine::Sprite* root_ = nullptr;
    std::deque<std::pair<std::string, std::string>> waiting_;
    bool showing_ = false;
};

std::deque<std::pair<std::string, std::string>> gPendingBanners;
std::deque<std::pair<std::string, std::string>> gPendingMessages;

// Where a notice goes: over the screen, inside its layer (the scene keeps
// the screen as its one layer), else on the scene itself.
engine::Node* noticeParent(engine::Scene* scene) {
    for (engine::Node* child : scene->getChildren())
        if (dynamic_cast<engine::Layer*>(child)) return child;
    return scene;
}

void attachMessage(engine::Scene* scene, const std::string& title, const std::string& text) {
    if (auto* layer = engine::createAutoreleased<MessageLayer>(title, text))
        noticeParent(scene)->addChild(layer, kNoticeZ);
}

void attachPendingBanners() {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director->getNextScene() ? director->getNextScene() : director->getRunningScene();
    std::deque<std::pair<std::string, std::string>> banners, messages;
    banners.swap(gPendingBanners);
    messages.swap(gPendingMessages);
    if (!scene) return;
    for (const auto& [title, text] : messages) attachMessage(scene, title, text);
    if (banners.empty()) return;
    engine::Node* parent = noticeParent(scene);
    BannerQueue* queue = nullptr;
    for (engine::Node* child : parent->getChildren())
        if (auto* q = dynamic_cast<BannerQueue*>(child)) queue = q;
    if (!queue) {
        queue = engine::createAutoreleased<BannerQueue>();
        if (!queue) return;
        parent->addChild(queue, kNoticeZ);
    }
    for (const auto& [heading, line] : banners) queue->add(heading, line);
}

}  // namespace

namespace hostnotices {

namespace {
// A screen that wins an achievement as it is built is not running yet: the
// notices go over the screen that shows, at the next timers' turn. The
// timer's key is a Ref of its own, kept for the whole run: a screen's timers
// pause when it leaves.
void attachAtTheNextTurn() {
    static engine::Ref* key = new engine::Ref();
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    if (!scheduler->isScheduled(key, nullptr, "hostBanners"))
        scheduler->schedule(
            key, nullptr, "hostBanners", [](float) { attachPendingBanners(); }, 0, 0, 0, false);
}
}  // namespace

namespace {

// The notices drawn over the running screen, installed as the game's when the library loads.
class ScreenNotices : public Notices {
  public:
    void showBanner(const std::string& heading, const std::string& line) override {
        gPendingBanners.push_back({heading, line});
        attachAtTheNextTurn();
    }
    void showMessage(const std::string& title, const std::string& text) override {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (!scene) return;
        attachMessage(scene, title, text);
    }
    void showMessageSoon(const std::string& title, const std::string& text) override {
        gPendingMessages.push_back({title, text});
        attachAtTheNextTurn();
    }
    void openAchievements() override { AchievementsScene::open(); }
    std::string achievementTitle(const std::string& id) override { return AchievementsScene::titleOf(id); }
};

ScreenNotices gScreenNotices;
[[maybe_unused]] const bool gInstalled = (install(&gScreenNotices), true);

}  // namespace

}  // namespace hostnotices
