#pragma once
// The letters round. Ten letters are drawn (all at once in training, by turns
// of consonant or vowel on the choice screen in a solo match and in duo); the
// player then drags the tiles into the answer row to form the longest word he
// can before the time runs out. In solo the computer answers too, and the two
// words are judged into one of eight outcomes; the round's results go to the
// game context and the feedback screen opens. In a duo on one device both
// players think on paper while the time runs, then enter their words one
// after the other, each announced on its own screen; in a duo between two
// devices the words are exchanged once both are entered.
//
// The layout is the 960 x 640 reference frame: the drawn letters on the row
// y 408, the answer row on y 230, both on the ten columns 58, 152, ... 904.
#include <array>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Sprite.h"
#include "letters/LettersOutcome.h"

namespace engine {
class Label;
}  // namespace engine
class Button;
class LetterElement;

class LettresScene : public engine::Layer {
  public:
    static constexpr int kLetterCount = 10;
    // Half the column of each slot: slot i stands at x = 2 * slotX[i].
    static constexpr std::array<int, kLetterCount> slotX = {29, 76, 123, 170, 217, 264, 311, 358, 405, 452};
    static constexpr float kDrawnRowY = 408;
    static constexpr float kAnswerRowY = 230;
    // The gauge's horizontal scale when the time is up.
    static constexpr float kGaugeWidth = 368;

    static engine::Scene* scene();
    bool init() override;
    ~LettresScene() override;

    // ---- the draw ----
    void initGame();
    void selectRandLettres();
    void createLettreElements();
    void initChooseLettres();
    void selectConsonne(engine::Ref* sender);
    void selectVoyelle(engine::Ref* sender);
    char selectRandConsonne();
    char selectRandVoyelle();
    void showLettres(char letter);
    void playShowLetterFX();
    void checkLettres(float dt);
    void p2ChooseLettre(float dt);
    void p2ChoosenDone(float dt);
    void waitDuoConnectLetter(float dt);
    void selectRandomRest(engine::Ref* sender);
    void selectRandomOne(float dt);
    void finshLetterSelection(float dt);

    // ---- word entry ----
    void createInterface();
    void showInterface();
    void pressCancelBT(engine::Ref* sender);
    void pressCancelAllBT(engine::Ref* sender);
    void setUserResult();
    void setDuoP2Result();
    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    void touchCancelled(engine::Touch* touch) override { touchEnded(touch); }
    // The keyboard, where taps would be taken. On the choice screen "C" is the
    // consonant button, "V" the vowel button and the space bar the random
    // button. In the entry a typed letter places the first free tile of that
    // letter (LetterTyping), a letter with none is refused with a sound;
    // BackSpace is the cancel button, Delete and Ctrl+BackSpace the cancel-all
    // button; Enter is the shared one, the validate button (core/KeyShortcuts).
    bool keyPressed(const engine::KeyEvent& event) override;
    bool textTyped(const std::string& utf8) override;

    // ---- the best word and the computer ----
    void selectLongestWord();
    void setCPUResult();
    void endCPUGame(float dt);

    // ---- timer, validation, outcome ----
    void startTimer();
    void updateTimer(float dt);
    void pressValidateBT(engine::Ref* sender);
    void setVictory();
    void goIWinLMLPL();
    void goIWinMotLong();
    void goIWinValeurFaute();
    void goP2WinLMLPL();
    void goP2WinMotLong();
    void goP2WinValeurFaute();
    void goDrawMotLong();
    void goDrawValeurFaute();
    void goToFeedback();

    // ---- quitting ----
    void createQuitScreen();
    void createQuitDuoScreen();
    void showQuitScreen(engine::Ref* sender);
    void showQuitButtons();
    void showQuitDuoScreen(engine::Ref* sender);
    void cancelQuit(engine::Ref* sender);
    void goToMainMenu(engine::Ref* sender);
    void goToLettresScene(engine::Ref* sender);
    void goToChiffresScene(engine::Ref* sender);
    void disableButtons();
    void keyBackClicked() override;
    void onExit() override;

    // ---- the duo turns: on one device the thinking time, then the two
    // entries one after the other, each announced on the duo layer; between
    // two devices the wait for the peer's word and the host's best word ----
    void createDuoScreen();
    void endDuoWait();
    void enterResult(engine::Ref* sender);
    void displayP2turn();
    void createDuoWaitScreen();
    void solutionDuoConnectSequence(float dt);
    void waitLettreReady(float dt);

    // ---- state, for the screens' tests ----
    const std::string& getDrawnLetters() const { return drawnLetters; }
    int getDrawnCount() const { return drawnCount; }
    int getConsonantCount() const { return consonantCount; }
    int getVowelCount() const { return vowelCount; }
    bool getP2Choosing() const { return p2Choosing; }
    bool getChoosingPhase() const { return choosingPhase; }
    bool getInterfaceShown() const { return interfaceShown; }
    bool getQuitShown() const { return quitShown; }
    int getAnswerCount() const { return answerCount; }
    // The tile of drawn letter i (null before it is drawn), the tile in answer slot k.
    LetterElement* getTile(int i) const { return tiles[static_cast<std::size_t>(i)]; }
    LetterElement* getAnswerTile(int k) const;
    // The answer row's letters in word order.
    std::string answerLetters() const;
    float getElapsed() const { return elapsed; }
    int getTimerPhase() const { return timerPhase; }
    int getResultArg() const { return resultArg; }
    int getHowArg() const { return howArg; }
    int getHelpedArg() const { return helpedArg; }
    // The outcome setVictory chose last.
    LettersOutcome::Kind getLastOutcome() const { return lastOutcome; }
    Button* getConsonneButton() const { return consonneBT; }
    Button* getVoyelleButton() const { return voyelleBT; }
    Button* getRandomButton() const { return randomBT; }
    Button* getValidateButton() const { return validateBT; }
    engine::Sprite* getGauge() const { return gauge; }
    engine::Label* getSecondsLabel() const { return secondsLabel; }
    engine::Sprite* getHalo() const { return halo; }
    engine::Node* getPlayLayer() const { return playLayer; }
    engine::Node* getQuitLayer() const { return quitLayer; }
    int getDuoPhase() const { return duoPhase; }
    engine::Node* getDuoLayer() const { return duoLayer; }
    engine::Node* getDuoWaitLayer() const { return duoWaitLayer; }
    Button* getAbandonButton() const { return abandonBT; }

    // The home place of tile i and the place of answer slot k, in the reference frame.
    static engine::Vec2 homePosition(int i);
    static engine::Vec2 slotPosition(int k);
    // The drop rectangle of answer slot i: the slot's own square. A carried tile
    // drawn with its centre in it is over the slot, whether it follows the mouse
    // pointer or stands 90 points above a finger.
    static engine::Rect dropRect(int i);

    std::string describe() const override { return "LettresScene"; }

  private:
    bool isDuo() const;
    bool isSoloMatch() const;
    bool isTraining() const;
    // The daily challenge's letters round: the day's letters, then its result.
    bool isDaily() const;
    void goToDailyResult();
    bool peerConnected() const;
    int poolMode() const;
    int slot() const;
    std::string slotKey(const char* name) const;
    void addToStore(const char* name, int amount);

    void buildPlayLayer();
    void createBlankSlots();
    void createTile(int i, char letter, float delay);
    void showPlayer1Turn(bool shown);
    void showPlayer2Turn(bool shown);
    void setChoiceButtonsEnabled(bool enabled, bool withRandom);
    void pickKind(int kind);
    void afterPlayer1Pick(int kind, char letter);
    void placeHalo(int kind);

    bool takesKeys() const;
    bool typeLetter(char letter);
    void placeInSlot(LetterElement* tile, int k);
    void sendHome(LetterElement* tile);
    void takeOutOfRow(LetterElement* tile);
    void appendToRow(LetterElement* tile);
    void storeAnswer(bool player1);
    void applyOutcome(LettersOutcome::Kind kind);
    LettersOutcome::Answers answers() const;
    void replaceBy(engine::Scene* next);
    void showDuoPlayer(const std::string& name, int avatar);
    void showDuoAnnouncement();
    void buildThinkingScreen();

    // Run-time state of the round.
    float gameTime = 0;
    float elapsed = 0;
    float gaugeWidth = kGaugeWidth;
    int timerPhase = 1;
    std::string drawnLetters = std::string(kLetterCount, ' ');
    int drawnCount = 0;
    int consonantCount = 0;
    int vowelCount = 0;
    bool p2Choosing = false;
    bool choosingPhase = true;
    bool interfaceShown = false;
    bool validating = false;
    bool quitShown = false;
    bool leaving = false;
    std::string stageTag;
    int helpedArg = 0, howArg = 0, resultArg = 0;
    LettersOutcome::Kind lastOutcome = LettersOutcome::kDrawValeurFaute;
    int duoPhase = 0;
    // A duo on one device: fixed when the round is built, whatever the link does later.
    bool localDuo = false;

    // Tiles and the answer row.
    std::array<LetterElement*, kLetterCount> tiles{};
    std::array<engine::Sprite*, kLetterCount> usedMarks{};
    std::array<engine::Vec2, kLetterCount> homePositions{};
    std::array<engine::Sprite*, kLetterCount> blankSlots{};
    std::array<LetterElement*, kLetterCount> answerRow{};
    int answerCount = 0;
    bool dragging = false;
    int dragIndex = 0;
    int dragTouchId = 0;  // the finger of the drag; the others are ignored while it lasts
    unsigned dragSoundId = 0;

    // Nodes (owned by the node tree).
    engine::Sprite* timerLayer = nullptr;
    engine::Sprite* playLayer = nullptr;
    engine::Sprite* choicePanel = nullptr;
    Button* abandonBT = nullptr;
    engine::Sprite* titleChoice = nullptr;
    engine::Label* choiceLabel = nullptr;
    Button* consonneBT = nullptr;
    Button* voyelleBT = nullptr;
    Button* randomBT = nullptr;
    engine::Sprite* halo = nullptr;
    Button* menuBT = nullptr;
    engine::Sprite* avatarPanel = nullptr;
    engine::Label* p1TurnLabel = nullptr;
    engine::Label* p2TurnLabel = nullptr;
    engine::Sprite* p1Avatar = nullptr;
    engine::Label* p1Name = nullptr;
    engine::Sprite* p2Avatar = nullptr;
    engine::Label* p2Name = nullptr;
    Button* cancelBT = nullptr;
    Button* cancelAllBT = nullptr;
    Button* validateBT = nullptr;
    engine::Sprite* gaugeBackground = nullptr;
    engine::Sprite* gauge = nullptr;
    engine::Label* secondsLabel = nullptr;  // the seconds left, beside the gauge
    engine::Sprite* quitLayer = nullptr;
    std::vector<Button*> quitButtons;
    // The layer the quit question stands in for, brought back when it closes:
    // the play layer, the duo layer or the connected wait screen.
    engine::Node* quitCovers = nullptr;

    // Duo.
    engine::Sprite* duoLayer = nullptr;
    engine::Sprite* duoAvatar = nullptr;       // on the duo layer
    engine::Label* duoNameLabel = nullptr;     // on the duo layer
    Button* duoContinueBT = nullptr;           // on the duo layer
    engine::Sprite* duoSmallAvatar = nullptr;  // on the play layer
    engine::Label* duoTurnLabel = nullptr;     // on the play layer
    std::vector<engine::Node*> thinkingScreen;
    engine::Sprite* duoWaitLayer = nullptr;
};
