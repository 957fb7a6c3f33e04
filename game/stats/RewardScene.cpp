/*
 * Shows the lines computed by rewards::rewardLines as labels and pictures in the scrolling list
 * inherited from ScrollingListScene. init builds the frame first, then the list, then the buttons;
 * from there the base class does the moving and the leaving. The label and picture arrays share
 * the index of the line they show, and the base class scrolls by the heights of the first and last
 * labels.
 */
#include "stats/RewardScene.h"

#include <string>

#include "bridge/AchievementInterface.h"
#include "core/Button.h"
#include "core/Layout.h"
#include "core/Singleton.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "match/FeedbackRules.h"

using engine::Vec2;

namespace {

// ---- layout (960 x 640 reference frame) ----

constexpr Vec2 kAchievementsAt{908, 588};

constexpr float kHeaderX = 480;  // the header, centred
constexpr float kMarginX = 276;  // the other labels, from their left edge
constexpr float kBoldSize = 38.5f;
constexpr float kRewardSize = 31.5f;
// Wide enough for a wrapped text that ends at 276 + 540 = 816, left of the arrows. Centring the
// text vertically in the box keeps one line or two level with the picture.
constexpr engine::Size kRewardBox{540, 140};

// The header never goes below its starting height, the last line never above 134.
constexpr scrolling::Limits kLimits{500, 134, 385};
constexpr int kFirst = 0, kLast = rewards::kLineCount - 1;

}  // namespace

engine::Scene* RewardScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    // If the layer cannot be built, the scene is still returned, only empty.
    if (RewardScene* layer = create()) scene->addChild(layer);
    return scene;
}

RewardScene* RewardScene::create() {
    return engine::createAutoreleased<RewardScene>();
}

// ---- build ----

bool RewardScene::init() {
    // Has to come first: it creates root_ and the list node that the steps below add to.
    if (!initList("RewardSceneTitle", kLimits)) return false;

    creatRewardArray();

    addArrowButtons();
    // Without this service the button stays null, which disableButtons allows for.
    if (AchievementInterface::sharedAchievements()->achievementsAvailable()) {
        achievementsButton_ = Button::buttonWithImage("GFX/RECOMPENSES/bt_gamecenter", this,
                                                      engine::menuSelector(&RewardScene::showGameCenter),
                                                      false, kAchievementsAt);
        root_->addChild(achievementsButton_, kTopZ);
    }
    return true;
}

void RewardScene::creatRewardArray() {
    const profile::Profile player = profile();
    const std::vector<rewards::RewardLine> lines = rewards::rewardLines(*store(), player.slot());
    for (size_t i = 0; i < lines.size() && i < labels_.size(); ++i) {
        const rewards::RewardLine& line = lines[i];
        engine::Label* label = nullptr;
        // A new kind needs its own case, since label starts null and is used right after the
        // switch.
        switch (line.kind) {
            case rewards::LineKind::Header:
                // The player's name only fills the text's format.
                label = engine::Label::create(feedback::formatText(gLocalizedString(line.textKey),
                                                                   {player.get(profile::keys::userName)}),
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
        // Anchored at the left edge and mid-height, so texts of different lengths start on one
        // margin. Positions are set before addListNode, which decides from them whether a line is
        // visible.
        if (line.kind != rewards::LineKind::Header) {
            label->setAnchorPoint(Vec2(0, 0.5f));
            label->setPosition(Vec2(kMarginX, line.y));
        }
        labels_[i] = label;

        engine::Sprite* picture = engine::Sprite::create(line.picture);
        picture->setPosition(Vec2(rewards::kPictureX, line.y + rewards::kPictureRise));
        // The header and titles keep a frame too, unseen, so that every line moves alike.
        if (line.kind != rewards::LineKind::Reward) picture->setOpacity(0);
        pictures_[i] = picture;
        addListNode(label);
        addListNode(picture);
    }
    // The arrows and drags read these two nodes, so they must be set before any scrolling. The
    // last reward starts at -3640 and its limit is 134 + 74 = 208 in the list's frame: nine
    // presses of 385 and a tenth cut to 383.
    setListEnds(labels_[kFirst], labels_[kLast]);
}

// ---- buttons ----

void RewardScene::showGameCenter(engine::Ref*) {
    AchievementInterface::sharedAchievements()->openAchievement();
}

// ---- leaving ----

void RewardScene::disableButtons() {
    // Reached through the base class when leaving for the menu, so the extra button goes dead
    // along with the other three.
    ScrollingListScene::disableButtons();
    if (achievementsButton_) achievementsButton_->setIsEnabled(false);
}
