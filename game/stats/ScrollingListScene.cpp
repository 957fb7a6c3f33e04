#include "stats/ScrollingListScene.h"

#include "core/Button.h"
#include "core/Layout.h"
#include "core/Singleton.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "links/ScreenLinks.h"

using engine::Vec2;

namespace {

// ---- layout (960 x 640 reference frame) ----

constexpr const char* kBackground = "GFX/COMMON/ct_bg_common.png";
// The low panel (526 high, was the 600 of "GFX/COMMON/ct_overlay_options.png"),
// its top clear of the menu button.
constexpr const char* kPanel = "GFX/COMMON/ct_overlay_options_low.png";
// The top of the panel, the title and the list stand 74 points lower than they did.
constexpr Vec2 kPanelAt{480, 283};  // was the centre (480, 320), the bottom edge where it was
constexpr Vec2 kListAt{0, -74};     // was (0, 0): the lines' own heights are in the list's frame
// The window of the list inside the panel (20 to 546), below the title: a
// line is shown only while the whole of it lies there, so that nothing of
// the list is drawn over the title, past the panel's rounded foot, or above
// the panel where a tall screen (4:3, 5:4) shows more than the frame.
constexpr float kWindowTop = 452, kWindowBottom = 30;
constexpr Vec2 kTitleAt{480, 486};  // was (480, 560); inside the panel, below its top edge
constexpr engine::Color3B kTitleColor{102, 102, 102};
constexpr Vec2 kMenuAt{52, 586};
// The arrows, inside the panel's right edge, clear of its corners.
constexpr Vec2 kUpAt{872, 462};   // was (880, 486)
constexpr Vec2 kDownAt{872, 80};  // was (880, 80)
// How far one notch of the mouse wheel moves the list (a touchpad gives fractions of it).
constexpr float kWheelNotch = 60;

}  // namespace

// ---- build ----

bool ScrollingListScene::initList(const char* titleKey, const scrolling::Limits& limits) {
    if (!engine::Layer::init()) return false;
    limits_ = limits;
    setTouchEnabled(true);
    setTouchSwallows(false);
    setKeypadEnabled(true);

    root_ = layout::createRootSprite();
    addChild(root_);
    engine::Sprite* background = engine::Sprite::create(kBackground);
    background->setPosition(layout::kReferenceCenter);
    root_->addChild(background, kListZ);
    engine::Sprite* panel = engine::Sprite::create(kPanel);
    panel->setPosition(kPanelAt);
    panel->setOpacity(255);
    root_->addChild(panel, kListZ);
    list_ = engine::Node::create();
    list_->setPosition(kListAt);
    root_->addChild(list_, kListZ);
    // The floor of the last line is a height on screen; the lines' heights are in the list's frame.
    limits_.lastBottom -= kListAt.y;

    engine::Label* title = engine::Label::create(gLocalizedString(titleKey), layout::kFont,
                                                 42);  // fits between the panel's edge and the list
    title->setColor(kTitleColor);
    title->setPosition(kTitleAt);
    root_->addChild(title, kTopZ);
    return true;
}

void ScrollingListScene::addArrowButtons() {
    menuButton_ = Button::buttonWithImage(
        "GFX/COMMON/bt_menu", this, engine::menuSelector(&ScrollingListScene::goToMainMenu), false, kMenuAt);
    root_->addChild(menuButton_, kTopZ);
    upButton_ = Button::buttonWithImage("GFX/RECOMPENSES/ct_arrow_up_scroll", this,
                                        engine::menuSelector(&ScrollingListScene::scrollUp), true, kUpAt);
    root_->addChild(upButton_, kTopZ);
    downButton_ = Button::buttonWithImage("GFX/RECOMPENSES/ct_arrow_dw_scroll", this,
                                          engine::menuSelector(&ScrollingListScene::scrollDw), true, kDownAt);
    root_->addChild(downButton_, kTopZ);
    upButton_->setIsEnabled(false);
}

void ScrollingListScene::addListNode(engine::Node* node) {
    list_->addChild(node);
    listNodes_.push_back(node);
    showLinesInWindow();
}

void ScrollingListScene::showLinesInWindow() {
    for (engine::Node* n : listNodes_) {
        const engine::Rect box = n->boundingBox();  // in the list's frame
        const float bottom = box.minY() + kListAt.y, top = box.maxY() + kListAt.y;
        n->setVisible(bottom >= kWindowBottom - 0.5f && top <= kWindowTop + 0.5f);
    }
}

void ScrollingListScene::setListEnds(engine::Node* first, engine::Node* last) {
    first_ = first;
    last_ = last;
}

// ---- scrolling ----

void ScrollingListScene::moveList(float dy) {
    for (engine::Node* n : listNodes_) {
        const Vec2 p = n->getPosition();
        n->setPosition(Vec2(p.x, p.y + dy));
    }
    showLinesInWindow();
}

void ScrollingListScene::scrollDw(engine::Ref*) {
    const scrolling::Step step = scrolling::stepTowardsEnd(limits_, last_->getPosition().y);
    moveList(step.dy);
    if (step.atLimit) downButton_->setIsEnabled(false);
    upButton_->setIsEnabled(true);
}

void ScrollingListScene::scrollUp(engine::Ref*) {
    const scrolling::Step step = scrolling::stepTowardsTop(limits_, first_->getPosition().y);
    moveList(step.dy);
    if (step.atLimit) upButton_->setIsEnabled(false);
    downButton_->setIsEnabled(true);
}

// The touch point is taken in the list's own frame, so the lines follow the
// finger whatever the scale of the reference frame.
bool ScrollingListScene::touchBegan(engine::Touch* touch) {
    if (leaving_) return false;
    touchPoint_ = list_->convertTouchToNodeSpace(touch);
    return true;
}

void ScrollingListScene::touchMoved(engine::Touch* touch) {
    if (leaving_) return;
    const Vec2 point = list_->convertTouchToNodeSpace(touch);
    dragList(point.y - touchPoint_.y);
    touchPoint_ = point;
}

// A notch of the wheel turned away from the player brings the top of the list
// nearer, as a finger drawing the list down would.
bool ScrollingListScene::scrolled(float notches) {
    if (leaving_) return false;
    dragList(-notches * kWheelNotch);
    return true;
}

void ScrollingListScene::dragList(float dy) {
    const scrolling::Drag d = scrolling::drag(limits_, first_->getPosition().y, last_->getPosition().y, dy);
    upButton_->setIsEnabled(!d.atTop);
    downButton_->setIsEnabled(!d.atEnd);
    moveList(d.dy);
}

// ---- leaving ----

void ScrollingListScene::goToMainMenu(engine::Ref*) {
    if (leaving_) return;
    disableButtons();
    leaving_ = true;
    engine::Director::getInstance()->replaceScene(sceneToLeaveFor());
}

engine::Scene* ScrollingListScene::sceneToLeaveFor() {
    return newMainMenuScene();
}

void ScrollingListScene::keyBackClicked() {
    goToMainMenu();
}

void ScrollingListScene::disableButtons() {
    for (Button* b : {menuButton_, upButton_, downButton_}) b->setIsEnabled(false);
}

// The layer's touch handler goes with it; the pictures no longer used are let go.
void ScrollingListScene::onExit() {
    engine::Layer::onExit();
    engine::TextureCache::getInstance()->removeUnusedTextures();
}
