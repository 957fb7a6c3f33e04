#pragma once
// The duo match setup. For a new match: the guest's name (at most eight
// characters, typed in a text field), the guest's avatar (never the player's
// own) and the number of games of a set (12, 8 or 4), then play. With a duo
// match in progress: continue it, or start over once the player confirms that
// the match is deleted. Over a connected link the guest is the peer's player,
// and the hosting device alone sets the game count: the other one shows it as
// it comes and cannot change it; its play button waits for the host's.
#include <string>

#include "core/GameScreen.h"
#include "engine/Node.h"
#include "profiles/ProfileWidgets.h"

class Button;
namespace engine {
class Label;
class Sprite;
}  // namespace engine

class DuoScene : public GameScreen, public profiles::NameFieldDelegate {
  public:
    static engine::Scene* scene();
    bool init() override;
    std::string describe() const override { return "DuoScene"; }

    // Name: the pencil or the name itself opens the keyboard on the field.
    void editText(engine::Ref* sender = nullptr);
    // Avatar arrows.
    void goLeftAvatar(engine::Ref* sender = nullptr);
    void goRightAvatar(engine::Ref* sender = nullptr);
    // The game-count button shown: 12 -> 8, 8 -> 4, 4 -> 12.
    void setNormalNBGames(engine::Ref* sender = nullptr);
    void setMediumNBGames(engine::Ref* sender = nullptr);
    void setQuickNBGames(engine::Ref* sender = nullptr);
    // Play: a new match with this guest and this game count.
    void startNewGame(engine::Ref* sender = nullptr);
    // Play: the match in progress goes on.
    void goToContinuGame(engine::Ref* sender = nullptr);
    // Restart: the confirmation panel; no puts the screen back, yes deletes the match.
    void showConfirmNew(engine::Ref* sender = nullptr);
    void hideConfirmNew(engine::Ref* sender = nullptr);
    void newGameDeletProgress(engine::Ref* sender = nullptr);
    void goToDuoSelect(engine::Ref* sender = nullptr);
    void goToMainMenu(engine::Ref* sender = nullptr);
    void keyBackClicked() override;
    // Over a connected link: the game count the peer's device sends.
    void checkConnection(float dt);

    // The keyboard on the name field (the guest's name follows the rules of a profile name).
    bool onTextFieldAttachWithIME(engine::TextField* sender) override;
    bool onTextFieldDetachWithIME(engine::TextField* sender) override;

    // For tests: what the screen holds.
    int getGuestAvatar() const { return guestAvatar; }
    int getRoundLength() const { return roundLength; }
    engine::TextField* getTextField() const { return textField; }
    bool isWaitingForHost() const { return waitingForHost; }

  private:
    void buildNewGame();
    void buildGameInProgress(bool connected);
    void createConfirmNew();
    void showAvatar();
    // The game-count button of `length` at its place, the two others parked.
    void showRoundLengthButton(int length);
    void setRoundLength(int length);
    bool setsRoundLength() const;  // this device may change the game count
    void disableButtons();
    void leaveTo(engine::Scene* next);

    int guestAvatar = 1;
    int userAvatar = 0;
    int roundLength = 12;
    bool newGame = true;
    bool firstEdit = true;
    bool connected = false;       // the setup runs over a connected link
    bool hostStarted = false;     // on the other device: the host pressed play, its count is final
    bool waitingForHost = false;  // on the other device: play pressed before the host's
    engine::TextField* textField = nullptr;
    engine::Sprite* namePlate = nullptr;  // under the name field; the name button's own once it is there
    engine::Sprite* avatarSprite = nullptr;
    Button* normalButton = nullptr;  // 12
    Button* mediumButton = nullptr;  // 8
    Button* quickButton = nullptr;   // 4

    engine::Sprite* rootSprite = nullptr;
    engine::Sprite* confirmLayer = nullptr;
    engine::Label* titleLabel = nullptr;
    engine::Label* topText = nullptr;
    Button* pencilButton = nullptr;
    Button* nameButton = nullptr;
    Button* leftButton = nullptr;
    Button* rightButton = nullptr;
    Button* playButton = nullptr;
    Button* restartButton = nullptr;
    Button* backButton = nullptr;
    Button* menuButton = nullptr;
    Button* yesButton = nullptr;
    Button* noButton = nullptr;
    bool leaving = false;
};
