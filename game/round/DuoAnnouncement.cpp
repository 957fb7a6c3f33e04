#include "round/DuoAnnouncement.h"

#include <cstdio>

#include "core/Button.h"
#include "core/Singleton.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

namespace {

// The smaller panel, its bottom corners over the Suite button.
constexpr engine::Vec2 kPanelPos{480, 318};
constexpr engine::Vec2 kTitlePos{480, 592};
constexpr engine::Vec2 kAvatarPos{480, 460}, kNamePos{480, 380};
constexpr engine::Vec2 kTextPos{480, 300}, kNotebookPos{464, 184};
constexpr float kTextWidth = 780;
constexpr engine::Vec2 kNextPos{908, 52};
constexpr engine::Vec2 kSmallAvatarPos{858, 592}, kCaptionPos{474, 604};
constexpr float kSmallAvatarScale = 0.7f;

// A label as big as its text; a text of several lines is centred.
engine::Label* centredLabel(engine::Node* parent, const std::string& text, const engine::Color3B& colour,
                            const engine::Vec2& at, int z = 0) {
    engine::Label* label =
        engine::Label::create(text, layout::kFont, 42, engine::Size(0, 0), engine::TextHAlign::Center);
    label->setColor(colour);
    label->setPosition(at);
    parent->addChild(label, z);
    return label;
}

}  // namespace

std::string avatarPicture(int avatar) {
    char name[64];
    std::snprintf(name, sizeof name, "GFX/AVATARS/ct_avatar_%02d.png", avatar);
    return name;
}

DuoAnnouncement* DuoAnnouncement::create(const std::string& background, engine::Node* board,
                                         std::function<void()> next) {
    auto* panel = new DuoAnnouncement();
    panel->autorelease();
    panel->init();
    layout::fitOverlay(panel);
    panel->board_ = board;
    panel->onNext_ = std::move(next);
    layout::addSprite(panel, background, layout::kReferenceCenter);
    layout::addSprite(panel, "GFX/COMMON/ct_overlay2.png", kPanelPos)->setOpacity(255);
    centredLabel(panel, gLocalizedString("ChiffresSceneDuoTitle"), engine::Color3B::white(), kTitlePos);
    panel->name_ = centredLabel(panel, "", layout::kGrey, kNamePos, 1);
    // Inside the panel with a margin, drawn smaller when longer.
    engine::Label* text =
        centredLabel(panel, gLocalizedString("ChiffresSceneDuoTexte"), layout::kGrey, kTextPos);
    if (const float w = text->getContentSize().width; w > kTextWidth) text->setScale(kTextWidth / w);
    layout::addSprite(panel, "GFX/COMMON/ct_carnet_wait.png", kNotebookPos);
    panel->next_ = Button::buttonWithImage(
        "GFX/COMMON/bt_suite", panel, engine::menuSelector(&DuoAnnouncement::pressNext), false, kNextPos);
    panel->addChild(panel->next_, 1);
    panel->caption_ = centredLabel(board, "", engine::Color3B::white(), kCaptionPos, 3);
    panel->caption_->setVisible(false);
    return panel;
}

void DuoAnnouncement::pressNext(engine::Ref*) {
    if (onNext_) onNext_();
}

void DuoAnnouncement::showPlayer(const std::string& name, int avatar, const std::string& caption) {
    const bool smallShown = smallAvatar_ && smallAvatar_->isVisible();
    if (avatar_) avatar_->removeFromParent();
    if (smallAvatar_) smallAvatar_->removeFromParent();
    avatar_ = layout::addSprite(this, avatarPicture(avatar), kAvatarPos, 1);
    smallAvatar_ = layout::addSprite(board_, avatarPicture(avatar), kSmallAvatarPos, 3);
    smallAvatar_->setScale(kSmallAvatarScale);
    smallAvatar_->setVisible(smallShown);
    name_->setString(name);
    caption_->setString(caption);
}

void DuoAnnouncement::showOnBoard() {
    caption_->setVisible(true);
    smallAvatar_->setVisible(true);
}
