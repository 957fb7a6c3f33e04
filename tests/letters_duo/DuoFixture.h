#pragma once
// A letters round of a duo match on one device, opened the way the match
// reaches it: the duo setup has written the guest and a fresh duo letter bag
// into the profile, and the game handler has set the duo letters round of 30 s.
#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

#include "GameHarness.h"
#include "core/Button.h"
#include "core/Layout.h"
#include "engine/Driver.h"
#include "letters/LetterElement.h"
#include "letters/LettresScene.h"

namespace lettersduotest {

// Buttons and places of the round, in the reference frame.
inline constexpr engine::Vec2 kConsonant{140, 240}, kVowel{820, 240}, kRandom{840, 60};
inline constexpr engine::Vec2 kValidate{840, 60}, kAbandon{854, 604}, kContinue{908, 52};
inline constexpr engine::Vec2 kQuitYes{720, 80}, kQuitNo{240, 80};

class LettersDuoTest : public gametest::GameTest {
  protected:
    // A small device: a duo round runs for long, and a frame costs its pixels.
    LettersDuoTest() { frameSize = {568, 360}; }

    void SetUp() override {
        gametest::GameTest::SetUp();
        if (HasFatalFailure()) return;
        startGame();
        for (int n = 2; n <= 10; ++n) ASSERT_TRUE(context()->loadGameDictionary(n)) << n;
        slot = store()->getIntegerForKey("currentPlayer");
        store()->setStringForKey(key("userName"), "Camille");
        store()->setIntegerForKey(key("userAvatar"), 3);
        // What the duo setup writes for a new match.
        store()->setStringForKey(key("guestName"), "Bastien");
        store()->setIntegerForKey(key("guestAvatar"), 5);
        store()->setIntegerForKey(key("currentDuoRoundLength"), 4);
        store()->setBoolForKey(key("currentDuoNewGame"), false);
        store()->setBoolForKey(key("currentDuoGameConnected"), false);
        context()->initPool(2);
        context()->savePool(2);
        store()->flush();
    }

    std::string key(const std::string& name) const { return name + "_p" + std::to_string(slot); }
    int stored(const std::string& name) { return store()->getIntegerForKey(key(name)); }

    // The letters round of the match after `gamesPlayed` games, as the game handler opens it.
    LettresScene* openDuoRound(int gamesPlayed = 1) {
        store()->setIntegerForKey(key("currentDuoGame"), gamesPlayed);
        store()->flush();
        context()->setGameMode(kGameModeDuo);
        context()->setPlayMode(kPlayModeDuoLetters);
        context()->setGameTime(30);
        context()->setLastScene(kSceneGameHandler);
        showScene(LettresScene::scene());
        return round();
    }

    // The two players take turns on the same buttons: 'c' a consonant, 'v' a
    // vowel. After the tenth letter the thinking time starts.
    void chooseLetters(const std::string& kinds) {
        for (char kind : kinds) {
            const engine::Vec2 p = kind == 'v' ? kVowel : kConsonant;
            engine::Driver::tap(p.x, p.y);
            engine::Driver::wait(0.6f);
        }
        engine::Driver::wait(0.5f);
    }
    // The random button draws the rest; the thinking time starts after it.
    void drawAtRandom() {
        engine::Driver::tap(kRandom.x, kRandom.y);
        engine::Driver::wait(5.2f);
    }

    // Taps the tiles spelling `word` (lowercase, no accents); answers the word tapped, in capitals.
    std::string enter(LettresScene* r, const std::string& word) {
        std::vector<bool> used(10, false);
        std::string typed;
        for (char c : word) {
            for (int i = 0; i < 10; ++i) {
                if (used[static_cast<std::size_t>(i)] ||
                    r->getDrawnLetters()[static_cast<std::size_t>(i)] != c)
                    continue;
                used[static_cast<std::size_t>(i)] = true;
                tapAt(LettresScene::homePosition(i));
                typed += static_cast<char>(c - 'a' + 'A');
                break;
            }
        }
        return typed;
    }
    // The round's best word, lowercase without accents.
    std::string bestWord() { return context()->convertWord(context()->getPlayBestLTWord()); }

    static void tapAt(engine::Vec2 p) { engine::Driver::tap(p.x, p.y); }

    // The letters round running, if it is the screen shown.
    LettresScene* round() { return runningLayer<LettresScene>(); }
    static bool shown(engine::Node* layer) { return layer && !layout::isParked(layer); }
    static bool pictureOnScreen(const std::string& picture) {
        for (engine::Node* n : engine::Driver::findAll([&](engine::Node* n) {
                 auto* s = dynamic_cast<engine::Sprite*>(n);
                 return s && s->getPictureName() == picture;
             }))
            if (engine::Driver::isOnScreen(n)) return true;
        return false;
    }
    static bool textOnScreen(const std::string& key) { return onScreen(findText(key)); }
    // All ten tiles at home, none in the answer row.
    static bool allTilesHome(LettresScene* r) {
        for (int i = 0; i < 10; ++i) {
            LetterElement* t = r->getTile(i);
            if (!t || t->getIsUsed() || t->getPosition() != LettresScene::homePosition(i)) return false;
        }
        return r->getAnswerCount() == 0;
    }

    int slot = 1;
};

}  // namespace lettersduotest
