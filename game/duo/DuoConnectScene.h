#pragma once
// The pairing of two devices for a connected duo: play asks the link to
// connect, then a poll follows the attempt and what the peer sends: for a new
// match who its player is (then the duo setup opens), to go on with a match
// where it stands (then the match goes on when both devices hold the same).
// With a link that cannot connect, the attempt ends at once and the screen
// offers its buttons again.
//
// Where the platform has two ways to link (the local network and the duo
// server), the screen first asks which: "Sur ce réseau" is the play button
// above, "Par Internet" the duo server's way in (duo/OnlinePanel.h). A game
// opened with an invitation goes straight to joining its room.
#include "bridge/PeerLink.h"
#include "core/GameScreen.h"
#include "duo/DuoRules.h"
#include "engine/Node.h"

class Button;
namespace engine {
class Label;
class Sprite;
}  // namespace engine
namespace duo {
class OnlinePanel;
}

class DuoConnectScene : public GameScreen {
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
    // The choice of the two ways.
    void goNearby(engine::Ref* sender = nullptr);
    void goInternet(engine::Ref* sender = nullptr);
    // The question about the partner found ("Jouer avec Ana ?"): yes waits
    // for the partner's own yes; no (or back) leaves the partner, telling it,
    // and looks for another.
    void answerYes(engine::Ref* sender = nullptr);
    void answerNo(engine::Ref* sender = nullptr);

    // For tests.
    bool isPolling() const;
    const engine::Label* getStatusLabel() const { return statusLabel; }
    const engine::Label* getOnlineStatusLabel() const { return onlineStatus; }
    duo::OnlinePanel* getOnlinePanel() const { return online; }
    bool isAsking() const { return confirmation == duo::Confirmation::Asking; }
    const engine::Label* getQuestionLabel() const { return questionLabel; }
    Button* getYesButton() const { return yesButton; }
    Button* getNoButton() const { return noButton; }

  private:
    void showChoice();
    void showNearby();
    void requestRoom(const bridge::RoomRequest& request);
    void setStatus(const std::string& text);
    void showButtons();
    void stopPolling();
    void disableButtons();
    void leaveTo(engine::Scene* next);
    void showQuestion(const std::string& partner);
    void hideQuestion();

    bool newGame = true;
    bool connectRequested = false;
    engine::Sprite* rootSprite = nullptr;
    engine::Label* statusLabel = nullptr;
    Button* playButton = nullptr;
    Button* backButton = nullptr;
    Button* helpButton = nullptr;
    // The two ways, where the platform has both, and the duo server's.
    engine::Label* onlineStatus = nullptr;
    Button* nearbyButton = nullptr;
    Button* internetButton = nullptr;
    duo::OnlinePanel* online = nullptr;
    bool leaving = false;
    duo::Confirmation confirmation = duo::Confirmation::None;
    engine::Sprite* question = nullptr;
    engine::Label* questionLabel = nullptr;
    Button* yesButton = nullptr;
    Button* noButton = nullptr;
};
