#pragma once
// Talking about the game outside it: a mail to recommend it to a friend, the
// maker's web site, a mail to subscribe to the newsletter. The screen only
// composes the requests; the host's share bridge opens the mail composer and
// the page.
#include "engine/Node.h"

class Button;
namespace engine {
class Sprite;
}

class ShareScene : public engine::Layer {
  public:
    static engine::Scene* scene();
    bool init() override;

    void shareMail(engine::Ref* sender = nullptr);
    void shareWeb(engine::Ref* sender = nullptr);
    void shareNewsLetter(engine::Ref* sender = nullptr);
    void goToMainMenu(engine::Ref* sender = nullptr);
    void keyBackClicked() override;

    void onExit() override;

    std::string describe() const override { return "ShareScene"; }

  private:
    engine::Sprite* root_ = nullptr;
    Button* shareButtons_[3] = {};
    Button* menuButton_ = nullptr;
    bool leaving_ = false;
};
