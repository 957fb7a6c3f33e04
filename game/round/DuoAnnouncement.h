#pragma once
// The announcement of a local duo's next entry: a panel over the round with
// the player's avatar and name, the note to hand over the device and a Suite
// button; on the round's board, while he enters, his small avatar and the
// caption saying whose answer it is.
#include <functional>
#include <string>

#include "core/Layout.h"

class Button;
namespace profile {
class Profile;
}  // namespace profile
namespace engine {
class Label;
}  // namespace engine

class DuoAnnouncement : public layout::FrameRoot {
  public:
    // `background` is the round's backdrop; `board` the round's play layer,
    // which gets the small avatar and the caption. `next` is the Suite button.
    static DuoAnnouncement* create(const std::string& background, engine::Node* board,
                                   std::function<void()> next);

    // Puts the player about to enter on the panel and on the board; the small
    // avatar keeps its visibility.
    void showPlayer(const std::string& name, int avatar, const std::string& caption);
    // Puts the player about to enter, the profile's player or its guest, with
    // the caption `caption` makes of his name.
    void showEntrant(const profile::Profile& profile, bool guest,
                     const std::function<std::string(const std::string& name)>& caption);
    // The small avatar and the caption on the board.
    void showOnBoard();

    Button* nextButton() const { return next_; }
    engine::Label* caption() const { return caption_; }

  private:
    void pressNext(engine::Ref* sender);

    engine::Node* board_ = nullptr;
    std::function<void()> onNext_;
    engine::Sprite* avatar_ = nullptr;
    engine::Label* name_ = nullptr;
    Button* next_ = nullptr;
    engine::Sprite* smallAvatar_ = nullptr;
    engine::Label* caption_ = nullptr;
};

// The picture of avatar `avatar` ("GFX/AVATARS/ct_avatar_07.png").
std::string avatarPicture(int avatar);
