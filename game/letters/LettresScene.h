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
// The round's state and its rules are LettersRound's (letters/LettersRound.h);
// this screen draws them and turns touches and keys into the round's steps.
// The layout is the 960 x 640 reference frame: the drawn letters on the row
// y 408, the answer row on y 230, both on the ten columns 58, 152, ... 904.
#include <array>
#include <string>
#include <vector>

#include "core/GameScreen.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "letters/LetterChoice.h"
#include "letters/LetterTiles.h"
#include "letters/LettersOutcome.h"
#include "letters/LettersRound.h"
#include "round/DuoAnnouncement.h"
#include "round/EntryButtons.h"
#include "round/QuitQuestion.h"
#include "round/RoundTimer.h"
#include "round/ThinkingNote.h"

namespace engine {
class Label;
}  // namespace engine
class Button;
class LetterElement;

class LettresScene : public GameScreen {
  public:
    static constexpr int kLetterCount = LettersRound::kLetterCount;

    static engine::Scene* scene();
    bool init() override;
    ~LettresScene() override;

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
    void keyBackClicked() override;
    void onExit() override;

    // The validate button, or the time running out.
    void pressValidateBT(engine::Ref* sender);
    // Judges the answers in the game context and writes the outcome.
    void setVictory();

    // ---- state, for the screens' tests ----
    const std::string& getDrawnLetters() const { return round.letters(); }
    int getDrawnCount() const { return round.drawn(); }
    int getConsonantCount() const { return round.consonants(); }
    int getVowelCount() const { return round.vowels(); }
    bool getP2Choosing() const { return round.secondChooses(); }
    bool getChoosingPhase() const { return round.choosing(); }
    bool getInterfaceShown() const { return interfaceShown; }
    bool getQuitShown() const { return quit->isShown(); }
    int getAnswerCount() const { return round.answerCount(); }
    // The tile of drawn letter i (null before it is drawn), the tile in answer slot k.
    LetterElement* getTile(int i) const { return tiles.tile(i); }
    LetterElement* getAnswerTile(int k) const { return tiles.answerTile(k); }
    // The answer row's letters in word order.
    std::string answerLetters() const { return round.word(); }
    float getElapsed() const { return timer->clock().elapsed(); }
    int getTimerPhase() const { return timer->clock().phase(); }
    int getResultArg() const { return resultArg; }
    int getHowArg() const { return howArg; }
    int getHelpedArg() const { return helpedArg; }
    // The outcome setVictory chose last.
    LettersOutcome::Kind getLastOutcome() const { return lastOutcome; }
    Button* getConsonneButton() const { return choice.consonant(); }
    Button* getVoyelleButton() const { return choice.vowel(); }
    Button* getRandomButton() const { return choice.random(); }
    Button* getValidateButton() const { return entry.validate(); }
    engine::Sprite* getGauge() const { return timer->gauge(); }
    engine::Label* getSecondsLabel() const { return timer->secondsLabel(); }
    engine::Sprite* getHalo() const { return choice.halo(); }
    engine::Node* getPlayLayer() const { return playLayer; }
    engine::Node* getQuitLayer() const { return quit; }
    int getDuoPhase() const { return round.duoPhase(); }
    engine::Node* getDuoLayer() const { return duoLayer; }
    engine::Node* getDuoWaitLayer() const { return duoWaitLayer; }
    Button* getAbandonButton() const { return abandonBT; }

    // The home place of tile i and the place of answer slot k, in the reference frame.
    static engine::Vec2 homePosition(int i) { return LetterTiles::homePosition(i); }
    static engine::Vec2 slotPosition(int k) { return LetterTiles::slotPosition(k); }
    // The drop rectangle of answer slot i: the slot's own square. A carried tile
    // drawn with its centre in it is over the slot, whether it follows the mouse
    // pointer or stands 90 points above a finger.
    static engine::Rect dropRect(int i) { return LettersRound::dropRect(i); }

    std::string describe() const override { return "LettresScene"; }

  private:
    int poolMode() const;

    void buildPlayLayer();

    // ---- the draw ----
    void selectRandLettres();
    // The daily challenge's letters round: the day's letters, then its result.
    void showDailyLetters();
    void goToDailyResult();
    void createLettreElements();
    void initChooseLettres();
    char drawLetter(int kind);
    void selectRandomRest();
    void pickKind(int kind);
    void afterPlayer1Pick(int kind, char letter);
    void showLettres(char letter);
    void checkLettres(float dt);
    void p2ChooseLettre(float dt);
    void p2ChoosenDone(float dt);
    void waitDuoConnectLetter(float dt);
    void selectRandomOne();
    void finshLetterSelection(float dt);
    void waitForSecondPlayer();

    // ---- word entry ----
    void createInterface();
    void showInterface();
    bool takesKeys() const;
    void pressCancelBT(engine::Ref* sender);
    void pressCancelAllBT(engine::Ref* sender);
    void storeAnswer(bool player1);

    // ---- the best word, the computer, the outcome ----
    void selectLongestWord();
    void setCPUResult();
    void startTimer();
    LettersOutcome::Answers answers() const;
    void goToFeedback();
    void replaceBy(engine::Scene* next);

    // ---- quitting ----
    void showQuitScreen(engine::Ref* sender);
    void showQuitDuoScreen(engine::Ref* sender);
    void goToMainMenu(engine::Ref* sender = nullptr);
    void disableButtons();

    // ---- the duo turns: on one device the thinking time, then the two
    // entries one after the other, each announced on the duo layer; between
    // two devices the wait for the peer's word and the host's best word ----
    void createDuoScreen();
    void showDuoPlayer(bool guest);
    void showDuoAnnouncement();
    void buildThinkingScreen();
    void endDuoWait();
    void enterResult();
    void createDuoWaitScreen();
    void solutionDuoConnectSequence(float dt);
    void waitLettreReady(float dt);

    LettersRound round;
    LetterChoice choice;
    LetterTiles tiles{round};
    EntryButtons entry;
    bool interfaceShown = false;
    bool leaving = false;
    std::string stageTag;
    int helpedArg = 0, howArg = 0, resultArg = 0;
    LettersOutcome::Kind lastOutcome = LettersOutcome::kDrawValeurFaute;

    // Nodes (owned by the node tree).
    engine::Sprite* timerLayer = nullptr;
    RoundTimer* timer = nullptr;
    engine::Sprite* playLayer = nullptr;
    engine::Sprite* choicePanel = nullptr;
    Button* abandonBT = nullptr;
    QuitQuestion* quit = nullptr;

    // Duo.
    DuoAnnouncement* duoLayer = nullptr;
    ThinkingNote thinking;
    engine::Sprite* duoWaitLayer = nullptr;
};
