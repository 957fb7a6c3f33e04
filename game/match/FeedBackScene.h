#pragma once
// The screen after every round: the player's answer against the best one, in
// training with an evaluation, a speed medal and the ways to play again; in a
// match both players' answers and outcomes, the points counted up and the way
// back to the game handler. It reads what the round left in the game context
// and never writes the match keys.
#include "core/GameScreen.h"
#include "engine/Node.h"

class Button;
namespace engine {
class Label;
class Sprite;
}  // namespace engine
namespace feedback {
struct Evaluation;
}  // namespace feedback

class FeedBackScene : public GameScreen {
  public:
    static engine::Scene* scene();
    bool init() override;

    // Training speed medals.
    void setMedalForChiffres();
    void setMedalForLetters();
    // The four layouts.
    void createChiffresQuickFB();
    void createLettresQuickFB();
    void createChiffresSoloFB();
    void createLettresSoloFB();
    // Places the three training buttons.
    void showQuickFBButton();
    // Entrance animation; starts the point count.
    void showButtons();
    // One step of the point count.
    void addPoints(float dt);

    // Ways out.
    void continueGame(engine::Ref* sender = nullptr);
    void goToChiffresScene();
    void goToLettresScene();
    void goToChiffresTimeSelect(engine::Ref* sender = nullptr);
    void goToLettresTimeSelect(engine::Ref* sender = nullptr);
    void goToBestCHDetails(engine::Ref* sender = nullptr);
    void goToBestLTDetails(engine::Ref* sender = nullptr);
    void goToP2CHDetails(engine::Ref* sender = nullptr);
    void goToMainMenu(engine::Ref* sender = nullptr);
    void disableButtons();
    void keyBackClicked() override;

    // The stage-end report of a training round (-1 when none was made).
    int getStageHelped() const { return helped_; }
    int getStageHow() const { return how_; }
    int getStageResult() const { return result_; }
    int getPointsCounter() const { return pointsCounter_; }

    std::string describe() const override { return "FeedBackScene"; }

  private:
    void showPoints(int points);  // in the points label, fitted between the avatars
    std::string pointsText(int points) const;
    std::string scorerText() const;
    void addCaption(Button* button, const std::string& key);
    bool isMatchLayout() const;
    bool isNumbersLayout() const;
    void buildTrainingFrame(bool numbers);
    void finishQuickFB(const std::string& evaluation, const feedback::Evaluation& eval,
                       const char* otherKindPicture, engine::SEL_MenuHandler goToOtherKind);
    void buildMatchFrame(bool numbers);
    void addPlayerColumns(bool numbers);
    void sendStageReport(int result, int how);
    void leaveTo(engine::Scene* next);

    // Stage report: helped (the time index), how, result.
    int helped_ = -1;
    int how_ = -1;
    int result_ = -1;
    engine::Sprite* root_ = nullptr;
    Button* detailsButton_ = nullptr;
    Button* menuButton_ = nullptr;
    Button* otherKindButton_ = nullptr;
    Button* continueButton_ = nullptr;
    Button* secondDetailsButton_ = nullptr;
    engine::Label* answerLabel_ = nullptr;
    engine::Label* evaluationLabel_ = nullptr;
    engine::Label* pointsLabel_ = nullptr;
    int pointsCounter_ = 0;
    std::string scorerName_;  // the one player who scores, when only one does
    engine::Sprite* playerAvatar_ = nullptr;
    bool playerScored_ = false;
    engine::Sprite* opponentAvatar_ = nullptr;
    bool opponentScored_ = false;
    bool leaving_ = false;  // the next screen is on its way
};
