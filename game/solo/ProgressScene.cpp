/*
 * Draws the campaign's state once, when the scene is built, from the unlocked level and the medals
 * in the profile store. One index, the frontier, splits the path: the avatar stands on it and the
 * padlocks start just after it, while medals are looked up for each adversary. Three tables give
 * the places, all indexed by adversary - 1. The close button and the back key both end in goBack,
 * which leaves once.
 */
#include "solo/ProgressScene.h"

#include <array>

#include "core/Button.h"
#include "core/Layout.h"
#include "core/Singleton.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "links/ScreenLinks.h"
#include "match/CampaignRules.h"
#include "match/MatchRules.h"

using engine::Vec2;
using layout::addSprite;

namespace {

// ---- layout (960 x 640 reference frame), by adversary index (adversary - 1) ----

constexpr std::array<Vec2, campaign::kAdversaryCount> kMedalAt = {{
    {164, 84},
    {228, 248},
    {330, 110},
    {344, 330},
    {492, 162},
    {478, 406},
    {654, 252},
    {636, 448},
    {796, 354},
    {756, 542},
}};
// The same places as the medals except for the first and last adversary, where the avatar stands
// beside the medal.
constexpr std::array<Vec2, campaign::kAdversaryCount> kAvatarAt = {{
    {130, 170},
    {228, 248},
    {330, 110},
    {344, 330},
    {492, 162},
    {478, 406},
    {654, 252},
    {636, 448},
    {796, 354},
    {836, 464},
}};
constexpr std::array<Vec2, campaign::kAdversaryCount> kPadlockAt = {{
    {96, 72},
    {176, 286},
    {278, 50},
    {328, 398},
    {512, 72},
    {494, 478},
    {670, 162},
    {654, 512},
    {816, 264},
    {850, 532},
}};

constexpr const char* kBackground = "GFX/SOLO/bg_progression.png";
constexpr const char* kPadlock = "GFX/SOLO/ct_lock_progression.png";
constexpr Vec2 kCloseAt{920, 600};
constexpr float kAvatarScale = 0.66f;
// One leg of the avatar's swing, 16 to the right; the way back is its negation.
constexpr Vec2 kBob{16, 0};

// The legend, in the free corner above the path's start: what the medal, the
// check mark and the padlock mean.
struct LegendRow {
    int medal;  // a medal value, or 0 for the padlock
    const char* textKey;
};
constexpr LegendRow kLegend[] = {
    {campaign::kWonInTwo, "SoloSceneLVLWin2"},
    {campaign::kWonInThree, "SoloSceneLVLWin3"},
    {0, "SoloSceneLVLLocked"},
};
// The rows go down from the top by the step: 592, 542 and 492.
constexpr float kLegendPictureX = 70, kLegendTextX = 104, kLegendTopY = 592, kLegendStep = 50;
constexpr float kLegendPictureScale = 0.6f, kLegendTextSize = 24;
constexpr float kBobTime = 0.7f;

}  // namespace

engine::Scene* ProgressScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (auto* layer = engine::createAutoreleased<ProgressScene>()) scene->addChild(layer);
    return scene;
}

bool ProgressScene::init() {
    if (!engine::Layer::init()) return false;
    setKeypadEnabled(true);
    root_ = layout::createRootSprite();
    addChild(root_);
    addSprite(root_, kBackground, layout::kReferenceCenter);
    displayMedalsnLock();
    addLegend();
    closeButton_ = Button::buttonWithImage("GFX/COMMON/bt_close", this,
                                           engine::menuSelector(&ProgressScene::goBack), false, kCloseAt);
    root_->addChild(closeButton_);
    return true;
}

void ProgressScene::displayMedalsnLock() {
    engine::UserDefault* s = store();
    // An index from 0, used directly in kAvatarAt, so it must stay below kAdversaryCount.
    const int frontier =
        campaign::frontierAdversaryIndex(s->getIntegerForKey(campaign::unlockedLevelKey(slot())));

    // The medal keys count adversaries from 1 and the tables from 0, hence i + 1. A null picture
    // means there is nothing to draw for that adversary.
    for (int i = 0; i < campaign::kAdversaryCount; ++i)
        if (const char* medal =
                campaign::medalPicture(s->getIntegerForKey(campaign::adversaryMedalKey(i + 1, slot()))))
            addSprite(root_, medal, kMedalAt[i]);

    // Drawn after the medals, so that it stands over the medal where both places coincide.
    avatar_ = addSprite(root_, campaign::playerAvatarPicture(profile().get(profile::keys::userAvatar)),
                        kAvatarAt[frontier]);
    avatar_->setScale(kAvatarScale);
    // The two moves cancel out, so the avatar is back at its place every 1.4 seconds and does not
    // drift however long the screen stays open.
    avatar_->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::MoveBy::create(kBobTime, kBob), engine::MoveBy::create(kBobTime, {-kBob.x, -kBob.y})})));

    // With the frontier at 3 the padlocks start at index 4; with the last adversary at the
    // frontier the loop does not run.
    for (int i = frontier + 1; i < campaign::kAdversaryCount; ++i) addSprite(root_, kPadlock, kPadlockAt[i]);
}

void ProgressScene::addLegend() {
    engine::Node* legend = engine::Node::create();
    // The name lets the legend be found among the root's children.
    legend->setName(kLegendName);
    root_->addChild(legend);
    float y = kLegendTopY;
    for (const LegendRow& row : kLegend) {
        // The padlock has no medal value, so 0 selects its picture here.
        const char* picture = row.medal ? campaign::medalPicture(row.medal) : kPadlock;
        addSprite(legend, picture, Vec2(kLegendPictureX, y))->setScale(kLegendPictureScale);
        engine::Label* text = layout::addLabel(legend, gLocalizedString(row.textKey), kLegendTextSize,
                                               layout::kLightText, Vec2(kLegendTextX, y));
        // Anchored at the middle of the left edge, so that the texts start at the same x whatever
        // their length in each language.
        text->setAnchorPoint(Vec2(0, 0.5f));
        y -= kLegendStep;
    }
}

void ProgressScene::goBack(engine::Ref*) {
    // The back key also comes here and is not stopped by the disabled button, so the flag is what
    // prevents a second change of scene.
    if (leaving_) return;
    leaving_ = true;
    closeButton_->setIsEnabled(false);
    // This screen does not set the last scene, so the value is still the one set before it opened.
    // Anything but the main menu leads to the level select.
    engine::Director::getInstance()->replaceScene(
        Singleton::getInstance()->getLastScene() == kSceneMainMenu ? newMainMenuScene() : newSoloScene());
}

void ProgressScene::keyBackClicked() {
    goBack();
}
