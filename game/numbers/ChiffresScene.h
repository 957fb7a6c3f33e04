#pragma once
// The screen of one numbers round: the draw of six tiles and a target shown
// with its reveal, the thinking time with its gauge, the board of five
// calculation lines, the solve behind a wait screen, the CPU's answer in solo,
// the two entries of a local duo, the outcome and the way to the feedback.
//
// Modes come from the game context: training (playMode 2), a solo match or
// challenge (gameMode 3 or 4) and a duo (gameMode 2, local unless the
// peer-to-peer link reports a connection).
#include <array>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Ref.h"
#include "numbers/NumberTyping.h"
#include "numbers/NumbersOutcome.h"
#include "numbers/NumbersSolver.h"

class Button;
class NumberElement;
namespace engine {
class Animation;
class Label;
class Sprite;
}  // namespace engine

class ChiffresScene : public engine::Layer, private NumberTyping::Board {
  public:
    static constexpr int kLines = 5;
    static constexpr int kTiles = 6;
    static constexpr float kGaugeWidth = 368;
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

    // ---- building ----
    void createPlayScreen();
    void createInterface();
    void createOperators();
    void createQuitScreen();
    void createQuitDuoScreen();
    void createDuoScreen();
    void createWaitScreen();

    // ---- draw and reveal ----
    void selectNumbers();
    void selectResult();
    void setCentDigit();
    void setDecaDigit();
    void setUnitDigit();
    void playRollNumberFX();
    void stopRollNumberFX();
    void playShowNumberFX();

    // ---- calculation entry ----
    void pressNumb1(engine::Ref* sender);
    void pressNumb2(engine::Ref* sender);
    void pressNumb3(engine::Ref* sender);
    void pressNumb4(engine::Ref* sender);
    void pressNumb5(engine::Ref* sender);
    void pressNumb6(engine::Ref* sender);
    void pressResult1(engine::Ref* sender);
    void pressResult2(engine::Ref* sender);
    void pressResult3(engine::Ref* sender);
    void pressResult4(engine::Ref* sender);
    void pressResult5(engine::Ref* sender);
    bool setNumber(int n);
    void pressAddBT(engine::Ref* sender);
    void pressSubBT(engine::Ref* sender);
    void pressMultBT(engine::Ref* sender);
    void pressDivBT(engine::Ref* sender);
    void setOpertator(int op);
    bool checkLineResult();
    void pressCancelBT(engine::Ref* sender);
    void pressCancelAllBT(engine::Ref* sender);

    // ---- round flow ----
    void startTimer();
    void updateTimer(float dt);
    void showInterface();
    void pressValidateBT(engine::Ref* sender);
    void solutionSoloSequence();
    void solutionDuoSequence();
    void solutionDuoConnectSequence();
    void waitDuoConnectResults(float dt);
    void endCPUGame();
    void endDuoWait();
    void displayP2turn();
    void enterResult(engine::Ref* sender);

    // ---- quit screens and leaving ----
    void showQuitScreen(engine::Ref* sender);
    void showQuitDuoScreen(engine::Ref* sender);
    void showQuitButtons();
    void cancelQuit(engine::Ref* sender);
    void goToMainMenu(engine::Ref* sender);
    void goToChiffresScene(engine::Ref* sender);
    void goToLettresScene(engine::Ref* sender);
    void disableButtons();

    // ---- solve, CPU, outcome ----
    void findSolution();
    void setCPUResult();
    void setUserResult();
    void setVictory();
    void goIWinLCEB();
    void goIWinLRLPP();
    void goIWinValeurLPP();
    void goP2WinLCEB();
    void goP2WinLRLPP();
    void goP2WinValeurLPP();
    void goDrawLCEB();
    void goDrawLRLPP();
    void goDrawValeurLPP();
    void goToFeedback();

    // ---- what tests and the feedback read ----
    std::array<int, kTiles> getTileValues() const;
    NumberElement* getTile(int index) const { return tiles[static_cast<size_t>(index)]; }
    NumberElement* getResultTile(int line) const { return resultTiles[static_cast<size_t>(line)]; }
    int getTarget() const;
    int getCurrentLine() const { return currentLine; }
    int getEntryState() const { return entryState; }
    const std::vector<int>& getHistory() const { return history; }
    int getLineOperator(int line) const { return lineOps[static_cast<size_t>(line)]; }
    int getTimerPhase() const { return timerPhase; }
    float getElapsed() const { return elapsed; }
    int getDuoPhase() const { return duoPhase; }
    bool isInterfaceShown() const { return interfaceShown; }
    bool isQuitShown() const { return quitShown; }
    const std::string& getStageTag() const { return stageTag; }
    const NumbersSolver& getSolver() const { return solver; }
    engine::Sprite* getPlayLayer() const { return playLayer; }
    engine::Sprite* getWaitLayer() const { return waitLayer; }
    engine::Sprite* getQuitLayer() const { return quitLayer; }
    engine::Sprite* getDuoLayer() const { return duoLayer; }
    engine::Sprite* getGauge() const { return gauge; }
    engine::Label* getSecondsLabel() const { return secondsLabel; }

    std::string describe() const override { return "ChiffresScene"; }

  private:
    bool isTraining() const;
    // The daily challenge's numbers round: the day's draw, then its letters round.
    bool isDaily() const;
    void goToDailyLetters();
    bool isSolo() const;
    bool isDuo() const;
    bool isLocalDuo() const { return isDuo() && !connected; }
    int profileSlot() const;
    int lastLineResult() const;
    bool pressTile(int index);
    bool pressResult(int line);
    bool takesKeys() const;
    void typeOperator(int op);
    void afterTyping();
    // NumberTyping::Board: the six drawn tiles, then the results of lines 1 to 4.
    std::vector<int> freeValues() const override;
    bool pick(int tile) override;
    void refuse() override;
    void setDigit(int index);
    void showPlayLayer();
    void openQuitLayer();
    void hidePlayLayer();
    // Shows a layer in the place of the one on screen; behind the quit question it
    // waits for the question to close.
    void bringUp(engine::Node* layer);
    void removeFromBoard(engine::Node*& node);
    void applyOutcome(NumbersOutcomeCase outcome);
    void showDuoPlayer(const std::string& name, int avatar);

    // Mode of the round, read once at start.
    bool connected = false;

    // Layers.
    engine::Sprite* playLayer = nullptr;
    engine::Sprite* timerLayer = nullptr;
    engine::Sprite* quitLayer = nullptr;
    engine::Sprite* duoLayer = nullptr;
    engine::Sprite* waitLayer = nullptr;
    // The layer the quit question stands in for (the board, a duo announcement or the wait
    // screen): it comes back when the question closes.
    engine::Node* quitCovers = nullptr;

    // Draw and reveal.
    std::array<NumberElement*, kTiles> tiles{};
    std::array<int, 3> targetDigits{};
    std::array<engine::Sprite*, 3> digitSprites{};
    engine::Animation* rollAnimation = nullptr;  // retained
    unsigned rollSoundId = 0;

    // Solver.
    NumbersSolver solver;

    // Board.
    int currentLine = 0;
    int entryState = 1;
    bool lineComplete = false;
    std::array<int, kLines> lineOps{};
    std::array<NumberElement*, kLines> leftPlates{};
    std::array<engine::Sprite*, kLines> operatorPlates{};
    std::array<NumberElement*, kLines> rightPlates{};
    std::array<engine::Sprite*, kLines> equalSigns{};
    std::array<NumberElement*, kLines> resultTiles{};
    std::vector<engine::RefPtr<NumberElement>> usedTiles;
    std::vector<int> history;

    // Interface.
    engine::Sprite* operatorPanel = nullptr;
    std::array<Button*, 4> operatorButtons{};
    Button* cancelButton = nullptr;
    Button* cancelAllButton = nullptr;
    Button* validateButton = nullptr;
    Button* abandonButton = nullptr;
    std::vector<Button*> quitButtons;
    Button* duoContinueButton = nullptr;
    engine::Sprite* gaugeBackground = nullptr;
    engine::Sprite* gauge = nullptr;
    engine::Label* secondsLabel = nullptr;  // the seconds left, beside the gauge
    engine::Sprite* duoWaitPanel = nullptr;
    engine::Label* duoWaitLabel = nullptr;
    engine::Sprite* duoWaitNotebook = nullptr;
    engine::Sprite* duoAvatar = nullptr;       // on the duo layer
    engine::Label* duoNameLabel = nullptr;     // on the duo layer
    engine::Sprite* duoSmallAvatar = nullptr;  // on the play layer
    engine::Label* duoAnswerLabel = nullptr;   // on the play layer
    engine::Label* typedLabel = nullptr;       // on the play layer: digits typed, waiting

    // Round state.
    std::string stageTag;
    int helpedArg = 0, howArg = 0, resultArg = 0;
    float gameTime = -1;
    float elapsed = 0;
    int timerPhase = 1;
    float gaugeWidth = kGaugeWidth;
    bool interfaceShown = false;
    bool validating = false;
    bool quitShown = false;
    int duoPhase = 0;
    bool restarting = false;
    bool solved = false;
    NumberTyping typing;
};
