#pragma once
// The screen of one numbers round: the draw of six tiles and a target shown
// with its reveal, the thinking time with its gauge, the board of five
// calculation lines, the solve behind a wait screen, the CPU's answer in solo,
// the two entries of a local duo, the outcome and the way to the feedback.
//
// The round's state and its rules are NumbersRound's (numbers/NumbersRound.h);
// this screen draws them and turns taps and keys into the round's steps.
// Modes come from the game context: training (playMode 2), a solo match or
// challenge (gameMode 3 or 4) and a duo (gameMode 2, local unless the
// peer-to-peer link reports a connection).
#include <array>
#include <string>
#include <vector>

#include "core/GameScreen.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "numbers/NumberTyping.h"
#include "numbers/NumbersBoardView.h"
#include "numbers/NumbersOutcome.h"
#include "numbers/NumbersRound.h"
#include "numbers/NumbersSolver.h"
#include "numbers/NumbersTarget.h"
#include "round/DuoAnnouncement.h"
#include "round/EntryButtons.h"
#include "round/QuitQuestion.h"
#include "round/RoundTimer.h"
#include "round/ThinkingNote.h"

class Button;
class NumberElement;
namespace engine {
class Animation;
class Label;
class Sprite;
}  // namespace engine

class ChiffresScene : public GameScreen {
  public:
    static constexpr int kLines = NumbersBoard::kLines;
    static constexpr int kTiles = NumbersBoardView::kTiles;
    static constexpr const char* kSheet = "GFX/CHIFFRES/chiffres_sheet.plist";

    static engine::Scene* scene();
    bool init() override;
    ~ChiffresScene() override;
    void onExit() override;
    void keyBackClicked() override;
    // The keyboard, while the board takes taps: digits pick tiles (NumberTyping),
    // + - * x / pick the operator, BackSpace is the undo button, Delete and
    // Ctrl+BackSpace the clear-board button; Enter ends the number typed and
    // goes on to the validate button (core/KeyShortcuts).
    bool keyPressed(const engine::KeyEvent& event) override;
    bool textTyped(const std::string& utf8) override;

    // The validate button, or the time running out.
    void pressValidateBT(engine::Ref* sender);

    // ---- what tests and the feedback read ----
    std::array<int, kTiles> getTileValues() const { return board.tileValues(); }
    NumberElement* getTile(int index) const { return board.tile(index); }
    NumberElement* getResultTile(int line) const { return board.resultTile(line); }
    int getTarget() const;
    int getCurrentLine() const { return round.board().line(); }
    int getEntryState() const { return round.board().entry(); }
    const std::vector<int>& getHistory() const { return round.board().history(); }
    int getLineOperator(int line) const { return round.board().lineOperator(line); }
    int getTimerPhase() const { return timer->clock().phase(); }
    float getElapsed() const { return timer->clock().elapsed(); }
    int getDuoPhase() const { return round.duoPhase(); }
    bool isInterfaceShown() const { return round.boardShown(); }
    bool isQuitShown() const { return quit->isShown(); }
    const std::string& getStageTag() const { return stageTag; }
    const NumbersSolver& getSolver() const { return solver; }
    engine::Sprite* getPlayLayer() const { return playLayer; }
    engine::Sprite* getWaitLayer() const { return waitLayer; }
    engine::Sprite* getQuitLayer() const { return quit; }
    engine::Sprite* getDuoLayer() const { return duoLayer; }
    engine::Sprite* getGauge() const { return timer->gauge(); }
    engine::Label* getSecondsLabel() const { return timer->secondsLabel(); }

    std::string describe() const override { return "ChiffresScene"; }

  private:
    // ---- building ----
    void createPlayScreen();
    void createInterface();
    void createDuoScreen();
    void createWaitScreen();

    // ---- draw and reveal ----
    void selectNumbers();
    void selectResult();

    // ---- the keyboard ----
    bool takesKeys() const;
    void typeOperator(int op);
    void afterTyping();

    // ---- round flow ----
    // The daily challenge's numbers round is over: its lines and time kept, the letters round next.
    void goToDailyLetters();
    void startTimer();
    void showInterface();
    void solutionSoloSequence();
    void solutionDuoSequence();
    void solutionDuoConnectSequence();
    void waitDuoConnectResults(float dt);
    void endDuoWait();
    void enterResult();
    void showDuoPlayer(bool guest);

    // ---- quit question and leaving ----
    void showQuitScreen(engine::Ref* sender);
    void openQuitLayer(engine::Ref* sender = nullptr);
    void goToMainMenu();
    void goToChiffresScene();
    void goToLettresScene();
    void disableButtons();

    // ---- solve, CPU, outcome ----
    void findSolution();
    void setCPUResult();
    void setUserResult();
    void setVictory();
    void goToFeedback();

    NumbersRound round;
    NumbersSolver solver;
    NumberTyping typing;
    NumbersBoardView board{round.board()};
    EntryButtons entry;

    // Layers.
    engine::Sprite* playLayer = nullptr;
    engine::Sprite* timerLayer = nullptr;
    QuitQuestion* quit = nullptr;
    DuoAnnouncement* duoLayer = nullptr;
    engine::Sprite* waitLayer = nullptr;
    RoundTimer* timer = nullptr;

    // Draw and reveal.
    NumbersTarget target;

    // Interface.
    Button* abandonButton = nullptr;
    // The local duo's thinking note, on the play layer while the time runs.
    ThinkingNote thinking;

    // Round state the services are told.
    std::string stageTag;
    int helpedArg = 0;
    bool restarting = false;
};
