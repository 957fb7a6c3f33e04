#include "stats/RewardScene.h"

#include <string>

#include "bridge/AchievementInterface.h"
#include "core/Achievements.h"
#include "core/Button.h"
#include "core/Layout.h"
#include "core/ScreenLinks.h"
#include "core/Singleton.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/UserDefault.h"
#include "match/FeedbackRules.h"
#include "stats/ScrollRules.h"

using engine::Vec2;

namespace {

// ---- layout (960 x 640 reference frame) ----

constexpr const char* kBackground = "GFX/COMMON/ct_bg_common.png";
constexpr const char* kPanel = "GFX/COMMON/ct_overlay_options.png";
// The masks over the list's ends: the lines scrolled past them are hidden.
constexpr const char* kTopMask = "GFX/COMMON/ct_cache_haut.png";
constexpr const char* kBottomMask = "GFX/COMMON/ct_cache_bas.png";
constexpr Vec2 kTopMaskAt{480, 715};
constexpr Vec2 kBottomMaskAt{480, -40};
constexpr Vec2 kTitleAt{480, 576};
constexpr engine::Color3B kTitleColor{102, 102, 102};
constexpr Vec2 kMenuAt{52, 586};
constexpr Vec2 kUpAt{880, 486};
constexpr Vec2 kDownAt{880, 80};
constexpr Vec2 kAchievementsAt{908, 588};
constexpr int kListZ = 0, kMaskZ = 2, kTopZ = 3;

constexpr float kHeaderX = 480;  // the header, centred
constexpr float kMarginX = 276;  // the other labels, from their left edge
constexpr float kBoldSize = 38.5f;
constexpr float kRewardSize = 31.5f;
constexpr engine::Size kRewardBox{540, 140};

// The header never goes below its starting height, the last line never above 134.
constexpr scrolling::Limits kLimits{500, 134, 385};
constexpr int kFirst = 0, kLast = rewards::kLineCount - 1;

}  // namespace

engine::Scene* RewardScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (RewardScene* layer = create()) scene->addChild(layer);
    return scene;
}

RewardScene* RewardScene::create() {
    return engine::createAutoreleased<RewardScene>();
}

// ---- build ----

bool RewardScene::init() {
    if (!engine::Layer::init()) return false;
    setTouchEnabled(true);
    setTouchSwallows(false);
    setKeypadEnabled(true);

    root_ = layout::createRootSprite();
    addChild(root_);
    engine::Sprite* background = engine::Sprite::create(kBackground);
    background->setPosition(layout::kReferenceCenter);
    root_->addChild(background, kListZ);
    engine::Sprite* panel = engine::Sprite::create(kPanel);
    panel->setPosition(layout::kReferenceCenter);
    panel->setOpacity(255);
    root_->addChild(panel, kListZ);
    engine::Sprite* topMask = engine::Sprite::create(kTopMask);
    topMask->setAnchorPoint(Vec2(0.5f, 1));
    topMask->setPosition(kTopMaskAt);
    root_->addChild(topMask, kMaskZ);
    engine::Sprite* bottomMask = engine::Sprite::create(kBottomMask);
    bottomMask->setAnchorPoint(Vec2(0.5f, 0));
    bottomMask->setPosition(kBottomMaskAt);
    root_->addChild(bottomMask, kMaskZ);
    engine::Label* title = engine::Label::create(gLocalizedString("RewardSceneTitle"), layout::kFont, 49);
    title->setColor(kTitleColor);
    title->setOpacity(255);
    title->setPosition(kTitleAt);
    root_->addChild(title, kTopZ);

    creatRewardArray();

    menuButton_ = Button::buttonWithImage("GFX/COMMON/bt_menu", this,
                                          engine::menuSelector(&RewardScene::goToMainMenu), false, kMenuAt);
    root_->addChild(menuButton_, kTopZ);
    upButton_ = Button::buttonWithImage("GFX/RECOMPENSES/ct_arrow_up_scroll", this,
                                        engine::menuSelector(&RewardScene::scrollUp), true, kUpAt);
    root_->addChild(upButton_, kTopZ);
    downButton_ = Button::buttonWithImage("GFX/RECOMPENSES/ct_arrow_dw_scroll", this,
                                          engine::menuSelector(&RewardScene::scrollDw), true, kDownAt);
    root_->addChild(downButton_, kTopZ);
    upButton_->setIsEnabled(false);
    if (AchievementInterface::sharedAchievements()->achievementsAvailable()) {
        achievementsButton_ = Button::buttonWithImage("GFX/RECOMPENSES/bt_gamecenter", this,
                                                      engine::menuSelector(&RewardScene::showGameCenter),
                                                      false, kAchievementsAt);
        root_->addChild(achievementsButton_, kTopZ);
    }
    return true;
}

void RewardScene::creatRewardArray() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    const int slot = store->getIntegerForKey("currentPlayer");
    const std::vector<rewards::RewardLine> lines = rewards::rewardLines(*store, slot);
    for (size_t i = 0; i < lines.size() && i < labels_.size(); ++i) {
        const rewards::RewardLine& line = lines[i];
        engine::Label* label = nullptr;
        switch (line.kind) {
            case rewards::LineKind::Header:
                // The player's name only fills the text's format.
                label = engine::Label::create(
                    feedback::formatText(
                        gLocalizedString(line.textKey),
                        {store->getStringForKey(achievements::fillKey("userName_p%i", {slot}))}),
                    layout::kBoldFont, kBoldSize);
                label->setPosition(Vec2(kHeaderX, line.y));
                break;
            case rewards::LineKind::Title:
                label = engine::Label::create(gLocalizedString(line.textKey), layout::kBoldFont, kBoldSize);
                break;
            case rewards::LineKind::Reward:
                label =
                    engine::Label::create(gLocalizedString(line.textKey), layout::kFont, kRewardSize,
                                          kRewardBox, engine::TextHAlign::Left, engine::TextVAlign::Center);
                break;
        }
        label->setColor(layout::kGrey);
        label->setOpacity(255);
        if (line.kind != rewards::LineKind::Header) {
            label->setAnchorPoint(Vec2(0, 0.5f));
            label->setPosition(Vec2(kMarginX, line.y));
        }
        root_->addChild(label, kListZ);
        labels_[i] = label;

        engine::Sprite* picture = engine::Sprite::create(line.picture);
        picture->setPosition(Vec2(rewards::kPictureX, line.y + rewards::kPictureRise));
        // The header and titles keep a frame too, unseen, so that every line moves alike.
        if (line.kind != rewards::LineKind::Reward) picture->setOpacity(0);
        root_->addChild(picture, kListZ);
        pictures_[i] = picture;
    }
}

// ---- scrolling ----

void RewardScene::moveList(float dy) {
    for (size_t i = 0; i < labels_.size(); ++i) {
        for (engine::Node* n :
             {static_cast<engine::Node*>(labels_[i]), static_cast<engine::Node*>(pictures_[i])}) {
            const Vec2 p = n->getPosition();
            n->setPosition(Vec2(p.x, p.y + dy));
        }
    }
}

void RewardScene::scrollDw(engine::Ref*) {
    const scrolling::Step step = scrolling::stepTowardsEnd(kLimits, labels_[kLast]->getPosition().y);
    moveList(step.dy);
    if (step.atLimit) downButton_->setIsEnabled(false);
    upButton_->setIsEnabled(true);
}

void RewardScene::scrollUp(engine::Ref*) {
    const scrolling::Step step = scrolling::stepTowardsTop(kLimits, labels_[kFirst]->getPosition().y);
    moveList(step.dy);
    if (step.atLimit) upButton_->setIsEnabled(false);
    downButton_->setIsEnabled(true);
}

// The touch point is taken in the list's own frame, so the lines follow the
// finger whatever the scale of the reference frame.
bool RewardScene::touchBegan(engine::Touch* touch) {
    if (leaving_) return false;
    touchPoint_ = root_->convertTouchToNodeSpace(touch);
    return true;
}

void RewardScene::touchMoved(engine::Touch* touch) {
    if (leaving_) return;
    const Vec2 point = root_->convertTouchToNodeSpace(touch);
    const scrolling::Drag d = scrolling::drag(kLimits, labels_[kFirst]->getPosition().y,
                                              labels_[kLast]->getPosition().y, point.y - touchPoint_.y);
    upButton_->setIsEnabled(!d.atTop);
    downButton_->setIsEnabled(!d.atEnd);
    moveList(d.dy);
    touchPoint_ = point;
}

// ---- buttons ----

void RewardScene::showGameCenter(engine::Ref*) {
    AchievementInterface::sharedAchievements()->openAchievement();
}

// ---- leaving ----

void RewardScene::goToMainMenu(engine::Ref*) {
    if (leaving_) return;
    disableButtons();
    leaving_ = true;
    engine::Director::getInstance()->replaceScene(newMainMenuScene());
}

void RewardScene::keyBackClicked() {
    goToMainMenu();
}

void RewardScene::disableButtons() {
    for (Button* b : {menuButton_, upButton_, downButton_, achievementsButton_})
        if (b) b->setIsEnabled(false);
}

// The layer's touch handler goes with it; the pictures no longer used are let go.
void RewardScene::onExit() {
    engine::Layer::onExit();
    engine::TextureCache::getInstance()->removeUnusedTextures();
}
