#include "stats/ScoreScene.h"

#include <string>

#include "core/Button.h"
#include "core/Layout.h"
#include "core/ScreenLinks.h"
#include "core/Singleton.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/UserDefault.h"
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
constexpr int kListZ = 0, kMaskZ = 2, kTopZ = 3;

constexpr float kNameX = 480;    // the name line, centred
constexpr float kMarginX = 230;  // the other lines, from their left edge
constexpr float kBoldSize = 38.5f;
constexpr float kLineSize = 31.5f;

// The name line never goes below its starting height, the last line never above 80.
constexpr scrolling::Limits kLimits{500, 80, 210};
constexpr int kFirst = 0, kLast = stats::kLineCount - 1;

}  // namespace

engine::Scene* ScoreScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (ScoreScene* layer = create()) scene->addChild(layer);
    return scene;
}

ScoreScene* ScoreScene::create() {
    return engine::createAutoreleased<ScoreScene>();
}

// ---- build ----

bool ScoreScene::init() {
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

    engine::Label* title = engine::Label::create(gLocalizedString("StatSceneTitle"), layout::kFont, 49);
    title->setColor(kTitleColor);
    title->setPosition(kTitleAt);
    root_->addChild(title, kTopZ);
    menuButton_ = Button::buttonWithImage("GFX/COMMON/bt_menu", this,
                                          engine::menuSelector(&ScoreScene::goToMainMenu), false, kMenuAt);
    root_->addChild(menuButton_, kTopZ);
    upButton_ = Button::buttonWithImage("GFX/RECOMPENSES/ct_arrow_up_scroll", this,
                                        engine::menuSelector(&ScoreScene::scrollUp), true, kUpAt);
    root_->addChild(upButton_, kTopZ);
    downButton_ = Button::buttonWithImage("GFX/RECOMPENSES/ct_arrow_dw_scroll", this,
                                          engine::menuSelector(&ScoreScene::scrollDw), true, kDownAt);
    root_->addChild(downButton_, kTopZ);
    upButton_->setIsEnabled(false);

    creatStatLabelArray();
    return true;
}

void ScoreScene::creatStatLabelArray() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    const auto texts = stats::statTexts(*store, store->getIntegerForKey("currentPlayer"), gLocalizedString);
    for (int i = 0; i < stats::kLineCount; ++i) {
        const stats::StatLine& line = stats::kLines[static_cast<size_t>(i)];
        const bool bold = line.style != stats::LineStyle::Count;
        engine::Label* label =
            engine::Label::create(texts[static_cast<size_t>(i)], bold ? layout::kBoldFont : layout::kFont,
                                  bold ? kBoldSize : kLineSize);
        label->setColor(layout::kGrey);
        if (line.style == stats::LineStyle::Name) {
            label->setPosition(Vec2(kNameX, line.y));
        } else {
            label->setAnchorPoint(Vec2(0, 0.5f));
            label->setPosition(Vec2(kMarginX, line.y));
        }
        root_->addChild(label, kListZ);
        statLabels_[static_cast<size_t>(i)] = label;
    }
}

// ---- scrolling ----

void ScoreScene::moveList(float dy) {
    for (engine::Label* label : statLabels_) {
        const Vec2 p = label->getPosition();
        label->setPosition(Vec2(p.x, p.y + dy));
    }
}

void ScoreScene::scrollDw(engine::Ref*) {
    const scrolling::Step step = scrolling::stepTowardsEnd(kLimits, statLabels_[kLast]->getPosition().y);
    moveList(step.dy);
    if (step.atLimit) downButton_->setIsEnabled(false);
    upButton_->setIsEnabled(true);
}

void ScoreScene::scrollUp(engine::Ref*) {
    const scrolling::Step step = scrolling::stepTowardsTop(kLimits, statLabels_[kFirst]->getPosition().y);
    moveList(step.dy);
    if (step.atLimit) upButton_->setIsEnabled(false);
    downButton_->setIsEnabled(true);
}

// The touch point is taken in the list's own frame, so the lines follow the
// finger whatever the scale of the reference frame.
bool ScoreScene::touchBegan(engine::Touch* touch) {
    if (leaving_) return false;
    touchPoint_ = root_->convertTouchToNodeSpace(touch);
    return true;
}

void ScoreScene::touchMoved(engine::Touch* touch) {
    if (leaving_) return;
    const Vec2 point = root_->convertTouchToNodeSpace(touch);
    const scrolling::Drag d = scrolling::drag(kLimits, statLabels_[kFirst]->getPosition().y,
                                              statLabels_[kLast]->getPosition().y, point.y - touchPoint_.y);
    upButton_->setIsEnabled(!d.atTop);
    downButton_->setIsEnabled(!d.atEnd);
    moveList(d.dy);
    touchPoint_ = point;
}

// ---- leaving ----

void ScoreScene::goToMainMenu(engine::Ref*) {
    if (leaving_) return;
    disableButtons();
    leaving_ = true;
    engine::Director::getInstance()->replaceScene(newMainMenuScene());
}

void ScoreScene::keyBackClicked() {
    goToMainMenu();
}

void ScoreScene::disableButtons() {
    for (Button* b : {menuButton_, upButton_, downButton_}) b->setIsEnabled(false);
}

// The layer's touch handler goes with it; the list's textures are let go.
void ScoreScene::onExit() {
    engine::Layer::onExit();
    engine::TextureCache::getInstance()->removeUnusedTextures();
}
