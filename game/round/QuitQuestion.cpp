/*
 * Builds the question's panel and runs the action of the button pressed, found by its index:
 * buttons_ and actions_ are parallel lists. The state is shown_ and covers_, the layer to give
 * back: open sets both, bringUp may replace covers_ while the question is up, and close brings
 * that layer back. The board stands in when no other layer was covered.
 */
#include "round/QuitQuestion.h"

#include <algorithm>

#include "core/Button.h"
#include "core/Singleton.h"
#include "engine/Action.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

namespace {

constexpr engine::Vec2 kPanelPos{480, 286};

// A label as big as its text; a text of several lines is centred.
engine::Label* centredLabel(const std::string& text, float size, const engine::Vec2& at) {
    engine::Label* label =
        engine::Label::create(text, layout::kFont, size, engine::Size(0, 0), engine::TextHAlign::Center);
    label->setColor(layout::kGrey);
    label->setPosition(at);
    return label;
}

}  // namespace

void QuitQuestion::build(engine::Node* board, const std::string& background) {
    init();
    layout::fitOverlay(this);
    board_ = board;
    layout::addSprite(this, background, layout::kReferenceCenter);
    layout::addSprite(this, "GFX/COMMON/ct_overlay2.png", kPanelPos)->setOpacity(255);
}

void QuitQuestion::addButton(const char* picture, const engine::Vec2& at, int z) {
    Button* button =
        Button::buttonWithImage(picture, this, engine::menuSelector(&QuitQuestion::press), false, at);
    addChild(button, z);
    buttons_.push_back(button);
}

QuitQuestion* QuitQuestion::training(engine::Node* board, const Training& question) {
    auto* panel = new QuitQuestion();
    panel->autorelease();
    panel->build(board, question.background);
    panel->addChild(centredLabel(gLocalizedString(question.titleKey), 56, engine::Vec2(480, 444)));
    engine::Label* text =
        engine::Label::create(gLocalizedString(question.textKey), layout::kFont, 42, engine::Size(880, 200),
                              engine::TextHAlign::Center, engine::TextVAlign::Center);
    text->setColor(layout::kGrey);
    text->setPosition(engine::Vec2(480, 210));
    panel->addChild(text);
    panel->addButton("GFX/COMMON/bt_menu", engine::Vec2(52, 586), 1);
    panel->addButton("GFX/COMMON/bt_restart", engine::Vec2(222, 60), 1);
    panel->addButton(question.otherRoundButton.c_str(), engine::Vec2(480, 60), 1);
    panel->addButton("GFX/COMMON/bt_suite", engine::Vec2(736, 60), 1);
    // In the order of the addButton calls above: menu, restart, other round, going on. Moving a
    // button without its action would make press run the wrong one.
    panel->actions_ = {question.toMenu, question.restart, question.otherRound, [panel] { panel->close(); }};
    return panel;
}

QuitQuestion* QuitQuestion::duo(engine::Node* board, std::function<void()> leave) {
    auto* panel = new QuitQuestion();
    panel->autorelease();
    panel->build(board, "GFX/COMMON/ct_bg_common.png");
    panel->addChild(centredLabel(gLocalizedString("DuoQuitText"), 38.5f, engine::Vec2(480, 280)));
    panel->addButton("GFX/COMMON/bt_oui", engine::Vec2(720, 80), 1);
    panel->addButton("GFX/COMMON/bt_non", engine::Vec2(240, 80), 1);
    panel->actions_ = {std::move(leave), [panel] { panel->close(); }};
    return panel;
}

void QuitQuestion::press(engine::Ref* sender) {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        // The sender may be the button or the item inside it, so both are compared; the first
        // match ends the search.
        if (sender != buttons_[i] && sender != buttons_[i]->getButtonItem()) continue;
        if (actions_[i]) actions_[i]();
        return;
    }
}

void QuitQuestion::openOverShown(std::initializer_list<engine::Node*> layers) {
    engine::Node* covers = board_;
    // Runs through the whole list, so a later layer on screen replaces an earlier one; null and
    // parked layers are passed over.
    for (engine::Node* layer : layers)
        if (layer && !layout::isParked(layer)) covers = layer;
    open(covers);
}

void QuitQuestion::open(engine::Node* covers) {
    // A second call while the question is up changes nothing, which keeps the layer covered first
    // as the one to give back.
    if (shown_) return;
    covers_ = covers;
    layout::showOverlay(this, covers_);
    shown_ = true;
}

void QuitQuestion::popButtons() {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        Button* button = buttons_[i];
        // Ends an earlier pop-in first, so that two sequences do not drive the scale at once;
        // scale 0 then hides the button until its turn. The first starts after 0.2 s and the
        // fourth after 0.8 s; each grows for 0.2 s, settles for 0.05 s and then plays its sound,
        // the fourth at 1.05 s.
        button->stopAllActions();
        button->setScale(0);
        button->runAction(engine::Sequence::create({
            engine::DelayTime::create(0.2f * static_cast<float>(i + 1)),
            engine::ScaleTo::create(0.2f, 1.2f),
            engine::ScaleTo::create(0.05f, 1.0f),
            engine::CallFunc::create([] { Singleton::getInstance()->playShowBTFX(); }),
        }));
    }
}

void QuitQuestion::close() {
    // Falls back on the board when covers_ is null, as it is before a first open.
    layout::hideOverlay(this, covers_ ? covers_ : board_);
    shown_ = false;
}

void QuitQuestion::bringUp(engine::Node* layer) {
    // While the question is up the layer is just noted, so the question stays in front; otherwise
    // it is shown at once.
    if (shown_)
        covers_ = layer;
    else
        layout::showOverlay(layer);
}

void QuitQuestion::disable() {
    for (Button* b : buttons_) b->setIsEnabled(false);
}
