/*
 * Builds the announcement once and refills it for each player: create lays the fixed parts on the
 * panel and a hidden caption on the board, showPlayer puts in the name, caption and avatars, and
 * showOnBoard reveals the caption and the small avatar. The nodes hang under two parents, the
 * panel and the board, while this object keeps pointers to both sets. The small avatar does not
 * exist until showPlayer has run, directly or through showEntrant, so one of them has to come
 * before showOnBoard.
 */
#include "round/DuoAnnouncement.h"

#include <cstdio>

#include "core/Button.h"
#include "core/Profile.h"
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

}  // namespace

// Pads the number with a zero to at least two digits: 12 gives "GFX/AVATARS/ct_avatar_12.png", and
// a longer number keeps all its digits.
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
    layout::addCentredLabel(panel, gLocalizedString("ChiffresSceneDuoTitle"), 42, engine::Color3B::white(),
                            kTitlePos);
    panel->name_ = layout::addCentredLabel(panel, "", 42, layout::kGrey, kNamePos, 1);
    // Inside the panel with a margin, drawn smaller when longer.
    engine::Label* text = layout::addCentredLabel(panel, gLocalizedString("ChiffresSceneDuoTexte"), 42,
                                                  layout::kGrey, kTextPos);
    // Shrinks a wide text and leaves a narrow one at its own size: a width of 1040 gives a scale
    // of 780 / 1040 = 0.75.
    if (const float w = text->getContentSize().width; w > kTextWidth) text->setScale(kTextWidth / w);
    layout::addSprite(panel, "GFX/COMMON/ct_carnet_wait.png", kNotebookPos);
    panel->next_ = Button::buttonWithImage(
        "GFX/COMMON/bt_suite", panel, engine::menuSelector(&DuoAnnouncement::pressNext), false, kNextPos);
    panel->addChild(panel->next_, 1);
    panel->caption_ = layout::addCentredLabel(board, "", 42, engine::Color3B::white(), kCaptionPos, 3);
    panel->caption_->setVisible(false);
    return panel;
}

void DuoAnnouncement::pressNext(engine::Ref*) {
    if (onNext_) onNext_();
}

void DuoAnnouncement::showEntrant(const profile::Profile& player, bool guest,
                                  const std::function<std::string(const std::string& name)>& caption) {
    const std::string name = player.get(guest ? profile::keys::guestName : profile::keys::userName);
    showPlayer(name, player.get(guest ? profile::keys::guestAvatar : profile::keys::userAvatar),
               caption(name));
}

void DuoAnnouncement::showPlayer(const std::string& name, int avatar, const std::string& caption) {
    // Read before the old sprite goes, because each call makes a new one; without it a refill
    // would change whether the board shows the avatar. On the first call there is no sprite yet,
    // so the new one starts hidden.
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
