#pragma once
// The pairing of two devices for a connected duo: play asks the link to
// connect, then a poll follows the attempt and what the peer sends: for a new
// match who its player is (then the duo setup opens), to go on with a match
// where it stands (then the match goes on when both devices hold the same).
// With a link that cannot connect, the attempt ends at once and the screen
// offers its buttons again.
#include "engine/Node.h"

class Button;
namespace engine {
class Label;
class Sprite;
}  // namespace engine

class DuoConnectScene : public engine::Layer {
  public:
    static engine::Scene* scene();
    bool init() override;
    std::string describe() const override { return "DuoConnectScene"; }

    // Play: ask the link to connect and follow the attempt.
    void goConnectDuo(engine::Ref* sender = nullptr);
    void connectDuo();
    void checkConnection(float dt);
    // Back: the match-mode select for a new match, else the duo setup.
    void goBackScene(engine::Ref* sender = nullptr);
    // Help: the duo tutorial, which leads back here.
    void goFirstPlayScene(engine::Ref* sender = nullptr);
    void keyBackClicked() override;

    // For tests.
    bool isPolling() const;
    const engine::Label* getStatusLabel() const { return statusLabel; }

  private:
    void showButtons();
    void stopPolling();
    void disableButtons();
    void leaveTo(engine::Scene* next);

    bool newGame = true;
    bool connectRequested = false;
    engine::Sprite* rootSprite = nullptr;
    engine::Label* statusLabel = nullptr;
    Button* playButton = nullptr;
    Button* backButton = nullptr;
    Button* helpButton = nullptr;
    bool leaving = false;
};
