/*
 * Builds one line per known achievement, in a single pass over the identifiers, reading each
 * unlock day from the profile's store. An empty day means locked and decides the text, the colour
 * and the picture together. The scrolling itself is left to the base class, which receives each
 * node and then the first and last titles as the ends of the list. Where leaving goes is settled
 * when the screen opens, from the scene running at that moment.
 */
#include "stats/AchievementsScene.h"

#include <cstdio>

#include "core/Layout.h"
#include "core/Singleton.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "links/ScreenLinks.h"
#include "match/FeedbackRules.h"
#include "stats/AchievementBook.h"

using engine::Vec2;

namespace {

// ---- layout (960 x 640 reference frame) ----

constexpr float kFirstLineY = 480;
// Lines go down from 480 by 100, so the third is centred on 280, with its title at 298 and its
// state at 258.
constexpr float kLineStep = 100;
constexpr float kPictureX = 220;
constexpr float kTextX = 276;  // the texts, from their left edge
constexpr float kTitleRise = 18, kStateDrop = 22;
constexpr float kTitleSize = 22, kStateSize = 20;
constexpr engine::Size kTextBox{540, 36};
constexpr engine::Color3B kUnlockedColor{70, 130, 70};

constexpr const char* kUnlockedPicture = "GFX/SOLO/ct_medal.png";
constexpr const char* kLockedPicture = "GFX/RECOMPENSES/ct_rewards_none.png";

// The first title never goes below its starting height, the last never above 134.
constexpr scrolling::Limits kLimits{kFirstLineY + kTitleRise, 134, 385};

// Makes one text of a line without attaching it. The anchor at the middle of the left edge makes
// kTextX the start of the text box, so titles and states line up whatever their length.
engine::Label* textLine(const std::string& text, float size, const engine::Color3B& color, float y) {
    engine::Label* label = engine::Label::create(text, layout::kFont, layout::readableSize(size), kTextBox,
                                                 engine::TextHAlign::Left, engine::TextVAlign::Center);
    label->setColor(color);
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(Vec2(kTextX, y));
    return label;
}

}  // namespace

engine::Scene* AchievementsScene::scene(bool backToRewards) {
    engine::Scene* scene = engine::Scene::create();
    auto* layer = new AchievementsScene();
    // Set before init() and read only on leaving.
    layer->backToRewards_ = backToRewards;
    if (layer->init()) {
        layer->autorelease();
        scene->addChild(layer);
    } else {
        // A layer that failed to initialise was never autoreleased or added, so it is deleted here
        // and the scene comes back empty.
        delete layer;
    }
    return scene;
}

void AchievementsScene::open() {
    // The running scene has to be examined before replaceScene() is called. With no running scene
    // the flag stays false and leaving leads to the main menu.
    bool fromRewards = false;
    if (engine::Scene* running = engine::Director::getInstance()->getRunningScene())
        for (engine::Node* child : running->getChildren())
            if (child->describe() == "RewardScene") fromRewards = true;
    engine::Director::getInstance()->replaceScene(scene(fromRewards));
}

std::string AchievementsScene::titleOf(const std::string& id) {
    const std::string key = achievementbook::titleKey(id);
    if (key.empty()) return id;
    // The shared win title is a format that takes the adversary's name, itself looked up by a
    // two-digit key: adversary 3 gives "AdversaireName03".
    if (const int adversary = achievementbook::adversaryOf(id)) {
        char nameKey[32];
        std::snprintf(nameKey, sizeof nameKey, "AdversaireName%02d", adversary);
        return feedback::formatText(gLocalizedString(key), {gLocalizedString(nameKey)});
    }
    return gLocalizedString(key);
}

// ---- build ----

bool AchievementsScene::init() {
    if (!initList("AchievementsSceneTitle", kLimits)) return false;
    float y = kFirstLineY;
    for (const std::string& id : achievementbook::identifiers()) {
        const std::string day = achievementbook::unlockedOn(*store(), slot(), id);
        const bool unlocked = !day.empty();
        engine::Label* title = textLine(titleOf(id), kTitleSize, layout::kGrey, y + kTitleRise);
        engine::Label* state =
            textLine(unlocked ? feedback::formatText(gLocalizedString("AchievementUnlockedOn"),
                                                     {achievementbook::frenchDate(day)})
                              : gLocalizedString("AchievementLocked"),
                     kStateSize, unlocked ? kUnlockedColor : layout::kGrey, y - kStateDrop);
        engine::Sprite* picture = engine::Sprite::create(unlocked ? kUnlockedPicture : kLockedPicture);
        picture->setPosition(Vec2(kPictureX, y));
        // The casts give the braced list a single element type, which the loop needs to deduce it.
        for (engine::Node* n : {static_cast<engine::Node*>(title), static_cast<engine::Node*>(state),
                                static_cast<engine::Node*>(picture)}) {
            addListNode(n);
        }
        // The three vectors grow together, so one index reaches the title, state and picture of
        // the same line.
        titles_.push_back(title);
        states_.push_back(state);
        pictures_.push_back(picture);
        y -= kLineStep;
    }
    // Has to follow the loop: front() and back() need at least one title, which holds as long as
    // the identifier list is not empty.
    setListEnds(titles_.front(), titles_.back());
    addArrowButtons();
    return true;
}

// ---- leaving ----

engine::Scene* AchievementsScene::sceneToLeaveFor() {
    return backToRewards_ ? newRewardScene() : newMainMenuScene();
}
