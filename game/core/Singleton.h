#pragma once
// The game context: the one object every screen shares. It carries the state
// that passes from one screen to the next (the mode being played, the screen
// that came before, the results of the last round), owns the texts, the word
// tables and the letter bags, and offers the profile-store initialisation and
// the layout values of the 960 x 640 reference frame.
//
// It is made on the first call of getInstance and lives until the process
// ends (kill is for tests and the end of the program). Screens write into it,
// replace themselves by the next screen, and the next screen reads it.
#include <memory>
#include <string>
#include <string_view>

#include "core/LocalizedStrings.h"
#include "core/WordDictionary.h"
#include "engine/Array.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {
class Node;
}
class ButtonItem;
class LetterPool;

// Codes of gameMode.
enum GameModeCode {
    kGameModeNone = 0,
    kGameModeTraining = 1,
    kGameModeDuo = 2,
    kGameModeSolo = 3,
    kGameModeChallenge = 4,
    kGameModeDaily = 5,  // the daily challenge (daily/)
};

// Codes of playMode: even codes 2 to 8 are numbers rounds, odd codes 3 to 9 letters rounds.
enum PlayModeCode {
    kPlayModeTrainingNumbers = 2,
    kPlayModeTrainingLetters = 3,
    kPlayModeSoloNumbers = 4,
    kPlayModeSoloLetters = 5,
    kPlayModeDuoNumbers = 6,
    kPlayModeDuoLetters = 7,
    kPlayModeHelpNumbersTutorial = 8,
    kPlayModeHelpLettersTutorial = 9,
    kPlayModeFirstDuoTutorial = 10,
    kPlayModeHelpDuoTutorial = 11,
    kPlayModeBackToHelp = 12,
    kPlayModeDailyNumbers = 14,  // the daily challenge's two rounds
    kPlayModeDailyLetters = 15,
};

// Codes of lastScene: the screen that last recorded itself.
enum SceneCode {
    kSceneStart = -1,
    kSceneIntro = 2,
    kSceneSelectProfile = 3,
    kSceneSolo = 4,
    kSceneGameHandler = 5,
    kSceneDetails = 6,
    kSceneChiffres = 7,
    kSceneLettres = 8,
    kSceneMainMenu = 9,
    kSceneWelcome = 11,
    kSceneTips = 12,
    kSceneDaily = 13,
};

// A field with its pair of virtual accessors, get and set followed by the
// field's name with a capital first letter.
#define ZORM_CONTEXT_FIELD(Type, name, Name) \
  protected:                                 \
    Type name{};                             \
                                             \
  public:                                    \
    virtual Type get##Name() const {         \
        return name;                         \
    }                                        \
    virtual void set##Name(Type value) {     \
        name = value;                        \
    }

class Singleton : public engine::Ref {
  public:
    // The context, made on the first call: the object is constructed (every
    // field zero or empty), published, and only then initialised, so that
    // code run by the initialisation (the profile defaults look texts up) gets
    // the instance being initialised.
    static Singleton* getInstance();
    // The context if it exists (never makes one).
    static Singleton* existingInstance();
    // Destroys the context and everything it owns; the next getInstance makes a new one.
    static void kill();

    ~Singleton() override;

    // ---- run-time fields, in their fixed order ----

    // The text map (owned). Setting another map frees the one held before.
    virtual LocalizedStringMap* getLocalizedstring() const { return localizedstring; }
    virtual void setLocalizedstring(LocalizedStringMap* texts);

    ZORM_CONTEXT_FIELD(int, lastScene, LastScene)
    ZORM_CONTEXT_FIELD(int, langue, Langue)
    ZORM_CONTEXT_FIELD(int, touchStarted, TouchStarted)
    ZORM_CONTEXT_FIELD(ButtonItem*, pressedButton, PressedButton)
    ZORM_CONTEXT_FIELD(int, gameMode, GameMode)
    ZORM_CONTEXT_FIELD(int, playMode, PlayMode)
    ZORM_CONTEXT_FIELD(int, detailsMode, DetailsMode)
    ZORM_CONTEXT_FIELD(int, gameLevel, GameLevel)
    ZORM_CONTEXT_FIELD(int, gameTime, GameTime)
    ZORM_CONTEXT_FIELD(int, pointsWon, PointsWon)
    ZORM_CONTEXT_FIELD(int, playP1Result, PlayP1Result)
    ZORM_CONTEXT_FIELD(int, playP2Result, PlayP2Result)
    ZORM_CONTEXT_FIELD(int, playWantedCHValue, PlayWantedCHValue)
    ZORM_CONTEXT_FIELD(std::string, playBestCHCalc, PlayBestCHCalc)
    ZORM_CONTEXT_FIELD(int, playBestCHValue, PlayBestCHValue)
    ZORM_CONTEXT_FIELD(int, playP1CHValue, PlayP1CHValue)
    ZORM_CONTEXT_FIELD(int, playP2CHValue, PlayP2CHValue)
    ZORM_CONTEXT_FIELD(std::string, playCPUCHCalc, PlayCPUCHCalc)
    ZORM_CONTEXT_FIELD(float, gamePassedTime, GamePassedTime)
    ZORM_CONTEXT_FIELD(std::string, playBestLTWord, PlayBestLTWord)
    ZORM_CONTEXT_FIELD(std::string, playP1LTWord, PlayP1LTWord)
    ZORM_CONTEXT_FIELD(std::string, playP2LTWord, PlayP2LTWord)
    ZORM_CONTEXT_FIELD(bool, playP1LTValidWord, PlayP1LTValidWord)
    ZORM_CONTEXT_FIELD(bool, playP2LTValidWord, PlayP2LTValidWord)

    // Engine arrays of engine strings, retained by the context.
    virtual engine::Array* getLongestWordList() const { return longestWordList; }
    virtual void setLongestWordList(engine::Array* list);
    virtual engine::Array* getResponsesPossibilitiesIA() const { return responsesPossibilitiesIA; }
    virtual void setResponsesPossibilitiesIA(engine::Array* list);

    ZORM_CONTEXT_FIELD(int, soloNbGames, SoloNbGames)
    ZORM_CONTEXT_FIELD(int, deviceID, DeviceID)
    ZORM_CONTEXT_FIELD(engine::Point, refOriginPos, RefOriginPos)
    ZORM_CONTEXT_FIELD(float, refOriginScale, RefOriginScale)
    ZORM_CONTEXT_FIELD(bool, allowAdvert, AllowAdvert)
    ZORM_CONTEXT_FIELD(bool, advertAlreadySeen, AdvertAlreadySeen)
    ZORM_CONTEXT_FIELD(std::string, stageTag, StageTag)
    ZORM_CONTEXT_FIELD(int, timerColor, TimerColor)
    ZORM_CONTEXT_FIELD(bool, isNewPlayer, IsNewPlayer)

  public:
    // ---- screens ----

    // Drops the unused textures and sprite frames, then replaces the running
    // screen by a new main menu.
    void goMainMenu();
    // The sound of a button popping up ("Sounds/bt_overlay_apparition.m4v").
    void playShowBTFX();

    // ---- layout of the reference frame ----

    // Computes refOriginPos and refOriginScale: the largest reference frame that
    // fits in the visible part of the design area, centred in it (scale 1 at
    // (88, 40) when the scale rounds to 1).
    void initDeviceResolutionSettings();
    // Scales and places a screen's root sprite (or an overlay shown) on the reference frame.
    void updateRefSprite(engine::Node* sprite);

    // ---- texts ----

    // Reads "locale/fr/localizable.strings" into the text map; first keeps the platform's language code.
    void initLocalizedString();
    // Replaces every occurrence of from in text by to, in place (see core/LocalizedStrings.h).
    static void Replace(std::string& text, const std::string& from, const std::string& to);

    // ---- profile store ----

    void firstBootInitUsersData();
    void initUsersData();
    void initUserProfile(int slot);
    void resetCurrentGameData(int slot, bool full);
    void resetDuoGameData(int slot);

    // ---- word dictionary ----

    // Loads the table of `length` letters from "BIN/ressource_N.rsc" (found along the search paths).
    bool loadGameDictionary(int length);
    std::string convertWord(const std::string& word) const { return WordDictionary::convertWord(word); }
    std::string isMot(const std::string& word) const { return wordTables.isMot(word); }
    template <class It>
    static It findNoSpecialChar(It first, It last, std::string_view word) {
        return WordDictionary::findNoSpecialChar(first, last, word);
    }
    // Append the words whose letters are exactly these to longestWordList, or
    // to responsesPossibilitiesIA, as engine strings.
    void wordsForLetters(const std::string& letters);
    void wordsForLettersIA(const std::string& letters);
    // Empties longestWordList.
    void initWordList();
    static char min_to_MAJ(char c) { return WordDictionary::min_to_MAJ(c); }
    // Removes repeated words from longestWordList from `from` on, keeping first occurrences.
    void cleanWordList(int from);
    std::string getAnagrammeFromDictionary(int length) const {
        return wordTables.getAnagrammeFromDictionary(length);
    }
    // The nine tables themselves, for the rules that search them (the word search).
    WordDictionary& getWordDictionary() { return wordTables; }

    // ---- letter pool ----

    void initPool(int mode);
    char getVoyFromPool(int mode);
    char getConsFromPool(int mode);
    void removeVoyFromPool(char letter, int mode);
    void removeConsFromPool(char letter, int mode);
    void savePool(int mode);
    void loadPool(int mode);
    LetterPool& getLetterPool() { return *letterPool; }

  protected:
    Singleton() = default;
    // The initialisation run once by getInstance.
    void initInstance();

    LocalizedStringMap* localizedstring = nullptr;
    engine::Array* longestWordList = nullptr;
    engine::Array* responsesPossibilitiesIA = nullptr;
    WordDictionary wordTables;
    std::unique_ptr<LetterPool> letterPool;
};

#undef ZORM_CONTEXT_FIELD

// gLocalizedString, the text of a key, is declared with the texts (core/LocalizedStrings.h).

// The platform's language as a small code (0 English, 1 French, 2 German,
// 3 Spanish, 4 Italian, 5 Portuguese, 6 Dutch, 7 other), from the locale
// variables of the environment. Kept in the context; the texts are always French.
int platformLanguageCode();
