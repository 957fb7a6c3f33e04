#pragma once
// The screen between the games of a match (solo match, solo challenge, duo on
// one device). Each build reads the match from the profile store, decides
// whether the game just played closed a set or the match, writes the new
// counters, shows the standings and offers the next game, numbers and letters
// alternating. At the end of a solo match it writes the campaign (medals,
// cups, unlocking) and offers what comes next: the new level, the next
// adversary of a challenge, the end of the challenge, or a replay after a defeat.
// It keeps nothing between visits: a match left at any point resumes on the next.
#include <array>

#include "core/GameScreen.h"
#include "engine/Node.h"
#include "match/CampaignRules.h"

class Button;
namespace engine {
class Label;
class Sprite;
}  // namespace engine

class GameHandlerScene : public GameScreen {
  public:
    static engine::Scene* scene();
    bool init() override;

    // Evaluation of the game just played, with the standings drawn; true when the match is over.
    bool displayGameMessage();
    bool displayGameMessageDuo();
    // The result layer shown over the standings when a set or the match is decided.
    void createWinGameScreen();
    // Back from the result layer to the standings of the next game.
    void continueGame(engine::Ref* sender = nullptr);

    // One player's panel: set markers, avatar, name and set score.
    void displayPlayerInfo(engine::Node* layer);
    void displayCPUInfo(engine::Node* layer);
    void displayPlayerDuoInfo(engine::Node* layer);
    void displayGuestInfo(engine::Node* layer);

    // The next game.
    void goToGameChiffres(engine::Ref* sender = nullptr);
    void goToGameLettres(engine::Ref* sender = nullptr);
    // The connected duo's steps before a game (the link of this platform never connects).
    void createDuoWaitScreen();
    void selectAndSendNumbers();
    void waitChiffresReady(float dt);
    void waitLettreReady(float dt);
    // The count of the game played, with the partner's (a connected match): evaluate the
    // standings, wait for the partner's count, or stop on a count that differs.
    enum class CountStep { Evaluate, Wait, Differ };
    CountStep checkPartnerCount();
    void waitPartnerCount(float dt);

    // The end of a solo match and the campaign.
    void handleGameOverSolo();
    void displayGroupBanner(engine::Node* layer);
    void goNextAdversaire(engine::Ref* sender = nullptr);
    void restartGame(engine::Ref* sender = nullptr);
    void createNewLevelScreen();
    void goNewLevelScreen(engine::Ref* sender = nullptr);
    void goNewSoloLevel(engine::Ref* sender = nullptr);
    void createWinChallengeScreen();
    void goWinChallengeScreen(engine::Ref* sender = nullptr);

    // Leaving.
    void goToMainMenu(engine::Ref* sender = nullptr);
    void goToPreviousScene(engine::Ref* sender = nullptr);
    void disableButtons();
    void keyBackClicked() override;

    // For tests: the layers and what the end of a solo match found.
    engine::Sprite* getRootSprite() const { return root_; }
    engine::Sprite* getResultLayer() const { return resultLayer_; }
    engine::Sprite* getNewLevelLayer() const { return newLevelLayer_; }
    engine::Sprite* getChallengeEndLayer() const { return challengeEndLayer_; }
    bool getCupImproved() const { return cupImproved_; }

    std::string describe() const override { return "GameHandlerScene"; }

  private:
    void drawPanel(engine::Node* layer, int setsWon, float markerX, const std::string& avatar, float x,
                   const std::string& name, int score);
    void drawBanner(engine::Node* layer, const std::array<int, campaign::kRosterSize>& results);
    void drawNextGame(int set, int game, int setLength);
    void addTitle(engine::Node* layer);
    void addResultMenuButton();
    Button* addButton(engine::Node* layer, const char* base, engine::SEL_MenuHandler handler,
                      const engine::Vec2& at, int z = 0);
    void openRound(bool letters);
    void leaveTo(engine::Scene* next);
    void leavePartner();

    engine::Sprite* root_ = nullptr;
    engine::Sprite* resultLayer_ = nullptr;
    engine::Sprite* newLevelLayer_ = nullptr;
    engine::Sprite* challengeEndLayer_ = nullptr;
    engine::Sprite* waitLayer_ = nullptr;
    int adversary_ = 0;
    int level_ = 0;
    // The ten button slots.
    Button* continueButton_ = nullptr;
    Button* resultMenuButton_ = nullptr;
    Button* nextButton_ = nullptr;
    Button* restartButton_ = nullptr;
    Button* newLevelNextButton_ = nullptr;
    Button* newLevelMenuButton_ = nullptr;
    Button* challengeEndMenuButton_ = nullptr;
    Button* backButton_ = nullptr;
    Button* menuButton_ = nullptr;
    Button* startButton_ = nullptr;
    engine::Label* matchResultLabel_ = nullptr;
    bool cupImproved_ = false;
    int challenge_ = 0;
    // The standings end a match played between two devices.
    bool endedConnected_ = false;
    // The game played was counted alike by the partner: its record of a game in flight goes.
    bool countAgreed_ = false;
    bool leaving_ = false;  // the next screen is on its way
};
