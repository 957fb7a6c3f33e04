// The duo setup as a player uses it: the guest's name and avatar and the
// game count of a new match, then play; the match in progress continued or
// started over after confirmation; the ways back.
#include <string>

#include "ScreenFixture.h"
#include "core/LetterPool.h"
#include "duo/DuoScene.h"

namespace {

// Each test writes a match or profile into the store, opens the scene with open(), works it by
// taps at these fixed screen positions and by typed text, then checks the running screen, the
// scene's own values and the store. The store has to be filled before open(), since the scene
// shows the values it finds there. What the player picks lives in the scene until play is tapped;
// only then do the tests expect it under the keys ending in _p1. The flag currentDuoNewGame_p1
// separates the two halves of the tests: true for a new match that can be set up, false for one
// that can only be continued or started over.
constexpr float kNameX = 480, kNameY = 406;
constexpr float kLeftX = 338, kRightX = 622, kAvatarY = 288;
constexpr float kCountX = 320, kCountY = 120;
constexpr float kPlayX = 908, kPlayY = 52;
constexpr float kRestartX = 480, kRestartY = 52;
constexpr float kBackX = 52, kBackY = 52;
constexpr float kMenuX = 52, kMenuY = 586;
constexpr float kYesX = 720, kNoX = 240, kAnswerY = 80;

class DuoSetupTest : public screentest::ScreenTest {
  protected:
    // The game mode is set before the scene is created. The function returns void because
    // ASSERT_EQ leaves the function it stands in by a plain return.
    void open() {
        context()->setGameMode(2);
        showScene(DuoScene::scene());
        ASSERT_EQ(runningScreen(), "DuoScene");
    }
    // A duo match against Tom (avatar 7), four games a set, in its second set.
    void prepareMatchInProgress(bool connected = false) {
        // This flag is what makes the setup treat the stored values as a match to continue.
        store()->setBoolForKey("currentDuoNewGame_p1", false);
        store()->setBoolForKey("currentDuoGameConnected_p1", connected);
        store()->setStringForKey("guestName_p1", "Tom");
        store()->setIntegerForKey("guestAvatar_p1", 7);
        store()->setIntegerForKey("currentDuoRoundLength_p1", 4);
        // Sets are counted from zero, so 1 is the second set; a match started over goes back to 0.
        store()->setIntegerForKey("currentDuoRound_p1", 1);
        store()->setIntegerForKey("currentDuoGame_p1", 2);
        store()->setIntegerForKey("currentDuoMyScore_p1", 15);
        store()->setIntegerForKey("currentDuoP2Score_p1", 9);
        store()->setIntegerForKey("currentDuoMyRoundWon_p1", 1);
        store()->flush();
    }
    // Looked up at each call, because every open() puts a new scene on the screen and a pointer
    // kept from an earlier one would no longer be the scene shown.
    DuoScene* setup() { return shown<DuoScene>(); }
};

TEST_F(DuoSetupTest, AFirstMatchLeftUntouchedIsPlayedAgainstTheDefaultGuest) {
    store()->setIntegerForKey("userAvatar_p1", 1);  // the guest's first avatar is the player's
    // A worn duo bag, from an earlier match.
    context()->initPool(2);
    // 31 differs from the 200 of a full bag, so the check after play passes only if play filled
    // the bag again. It comes after initPool so that the worn total is the one that stands.
    store()->setIntegerForKey(LetterPool::vowelTotalKey(2, 1), 31);
    // The last connected match ended here: a new match no longer keeps it for a partner behind it.
    store()->setStringForKey("finishedDuoMatch_p1", "4 1 4 30 1 12 0");
    open();
    EXPECT_TRUE(showsText("DuoSceneTitle"));
    EXPECT_TRUE(showsText("DuoSceneNewGame"));
    EXPECT_TRUE(showsText("CreateProfileSceneGameCount"));
    ASSERT_NE(field(), nullptr);
    // getText() is what was typed, getString() what the field displays. An untouched field
    // therefore has an empty text while still displaying the stored name.
    EXPECT_EQ(field()->getText(), "");
    EXPECT_EQ(field()->getString(), "Invité");  // the stored guest name, as placeholder
    EXPECT_TRUE(shows("GFX/AVATARS/ct_avatar_02.png"));
    EXPECT_TRUE(shows("GFX/AIDE/bt_12m_up.png"));
    for (const char* b :
         {"GFX/PROFILS/bt_profils_pencil", "GFX/PROFILS/bt_fleche_gauche", "GFX/PROFILS/bt_fleche_droite",
          "GFX/COMMON/bt_play", "GFX/COMMON/bt_retour", "GFX/COMMON/bt_menu"})
        EXPECT_TRUE(offered(b)) << b;
    // With no match to start over, the restart button is not merely disabled: it does not exist.
    EXPECT_EQ(button("GFX/COMMON/bt_restart"), nullptr);
    EXPECT_TRUE(screenshot("duo/setup-new.png"));

    engine::Driver::tap(kPlayX, kPlayY);
    EXPECT_EQ(runningScreen(), "GameHandlerScene");
    EXPECT_EQ(store()->getStringForKey("guestName_p1"), "Invité");
    EXPECT_EQ(store()->getIntegerForKey("guestAvatar_p1"), 2);
    EXPECT_EQ(store()->getIntegerForKey("currentDuoRoundLength_p1"), 12);
    EXPECT_FALSE(store()->getBoolForKey("currentDuoNewGame_p1"));
    EXPECT_FALSE(store()->getBoolForKey("currentDuoGameConnected_p1"));
    // The seven numbers stored above read as four games a set, set index 1, game 4, then 30 points
    // and one set won for this player, 12 points and none for the guest. Play has to empty the
    // key.
    EXPECT_EQ(store()->getStringForKey("finishedDuoMatch_p1"), "");
    EXPECT_EQ(store()->getIntegerForKey(LetterPool::vowelTotalKey(2, 1)), 200);  // a fresh duo bag
    EXPECT_EQ(store()->getIntegerForKey(LetterPool::consonantTotalKey(2, 1)), 200);
    // The whole list is compared, so the event sent twice would fail as well as the event missing.
    EXPECT_EQ(takeHostCalls("flurryLogEvent"), std::vector<std::string>{"flurryLogEvent(DUO_START_FULL)"});
    // All of it on disk.
    engine::UserDefault::destroyInstance();
    EXPECT_FALSE(store()->getBoolForKey("currentDuoNewGame_p1"));
    EXPECT_EQ(store()->getIntegerForKey("guestAvatar_p1"), 2);
}

// The limit counts characters, not bytes, and the name must reach the store exactly as the field
// held it.
TEST_F(DuoSetupTest, TheGuestNameTakesEightCharactersAndNoControlCharacters) {
    open();
    engine::Driver::tap(kNameX, kNameY);
    EXPECT_TRUE(field()->isAttached());
    EXPECT_EQ(field()->getString(), "");  // the stored name gives way
    // The pencil is hidden while the field is being edited and comes back when Return ends the
    // edit.
    EXPECT_FALSE(onScreen(button("GFX/PROFILS/bt_profils_pencil")));
    engine::Driver::type("Héloïse");  // seven characters, eleven bytes
    engine::Driver::type("\t");
    engine::Driver::type("\x1b");
    EXPECT_EQ(field()->getText(), "Héloïse");
    // One character of four bytes: 7 + 1 makes exactly 8, the last that fits.
    engine::Driver::type("😀");
    engine::Driver::type("x");  // the ninth
    EXPECT_EQ(field()->getText(), "Héloïse😀");
    EXPECT_EQ(field()->getCharCount(), 8u);
    engine::Driver::type("ab");  // no room: nothing of it goes in
    EXPECT_EQ(field()->getText(), "Héloïse😀");
    EXPECT_TRUE(screenshot("duo/setup-typed.png"));
    engine::Driver::key("Return");
    EXPECT_FALSE(field()->isAttached());
    EXPECT_TRUE(offered("GFX/PROFILS/bt_profils_pencil"));

    engine::Driver::tap(kPlayX, kPlayY);
    EXPECT_EQ(runningScreen(), "GameHandlerScene");
    EXPECT_EQ(store()->getStringForKey("guestName_p1"), "Héloïse😀");
}

// An untouched field keeps the stored name at play; one edited and then emptied does not bring it
// back. Paul is stored first so that the two outcomes can be told apart.
TEST_F(DuoSetupTest, AnEmptiedNameFieldShowsNothingAndStoresTheDefaultGuest) {
    store()->setStringForKey("guestName_p1", "Paul");
    open();
    EXPECT_EQ(field()->getString(), "Paul");
    engine::Driver::tap(kNameX, kNameY);
    engine::Driver::type("Z");
    engine::Driver::key("Return");
    // A second edit: the field still holds the Z; deleting it leaves nothing, not the old name.
    engine::Driver::tap(738, 406);  // the pencil
    EXPECT_EQ(field()->getText(), "Z");
    engine::Driver::key("BackSpace");
    EXPECT_EQ(field()->getText(), "");
    EXPECT_EQ(field()->getString(), "");
    engine::Driver::key("Return");

    engine::Driver::tap(kPlayX, kPlayY);
    EXPECT_EQ(store()->getStringForKey("guestName_p1"), "Invité");
}

TEST_F(DuoSetupTest, TheArrowsSkipThePlayersAvatar) {
    struct Case {
        const char* name;
        int player, guest;
        float arrowX;
        int expected;
    };
    // The avatars run from 1 to 20 and wrap round at both ends. Right from 20 reaches 1, which is
    // the player's, so it lands on 2; left from 2 also meets 1 and wraps to 20. The other two
    // cases do the same with the player on 20.
    const Case cases[] = {
        {"player 1, guest 20, right", 1, 20, kRightX, 2},
        {"player 20, guest 19, right", 20, 19, kRightX, 1},
        {"player 1, guest 2, left", 1, 2, kLeftX, 20},
        {"player 20, guest 1, left", 20, 1, kLeftX, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store()->setIntegerForKey("userAvatar_p1", c.player);
        store()->setIntegerForKey("guestAvatar_p1", c.guest);
        open();
        EXPECT_EQ(setup()->getGuestAvatar(), c.guest);
        engine::Driver::tap(c.arrowX, kAvatarY);
        EXPECT_EQ(setup()->getGuestAvatar(), c.expected);
        char picture[64];
        // The number is padded to two digits, so 2 gives ct_avatar_02.png.
        std::snprintf(picture, sizeof picture, "GFX/AVATARS/ct_avatar_%02d.png", c.expected);
        EXPECT_TRUE(shows(picture));
        EXPECT_EQ(engine::Driver::findAll([](engine::Node* n) {
                      auto* s = dynamic_cast<engine::Sprite*>(n);
                      return s && s->getPictureName().rfind("GFX/AVATARS/", 0) == 0;
                  }).size(),
                  1u);  // one avatar on the screen, the old one gone
    }
    // Only the last case is played: its guest moved from 1 past the player's 20 to 19, and that is
    // what gets stored.
    engine::Driver::tap(kPlayX, kPlayY);
    EXPECT_EQ(store()->getIntegerForKey("guestAvatar_p1"), 19);
}

TEST_F(DuoSetupTest, TheGameCountButtonGoesRoundTwelveEightFour) {
    open();
    // Entry i of both arrays is the state after tap i + 1. A new setup starts at 12, so the first
    // tap gives 8.
    const char* pictures[] = {"GFX/AIDE/bt_8m_up.png", "GFX/AIDE/bt_4m_up.png", "GFX/AIDE/bt_12m_up.png"};
    const int counts[] = {8, 4, 12};
    for (int i = 0; i < 3; ++i) {
        engine::Driver::tap(kCountX, kCountY);
        EXPECT_EQ(setup()->getRoundLength(), counts[i]);
        EXPECT_TRUE(shows(pictures[i]));
        for (int j = 0; j < 3; ++j) {
            if (j != i) {
                EXPECT_FALSE(shows(pictures[j])) << pictures[j];
            }
        }
    }
    // A fourth tap moves from 12 to 8, so the stored count differs from the default and must come
    // from the taps.
    engine::Driver::tap(kCountX, kCountY);
    engine::Driver::tap(kPlayX, kPlayY);
    EXPECT_EQ(store()->getIntegerForKey("currentDuoRoundLength_p1"), 8);
}

TEST_F(DuoSetupTest, AMatchInProgressIsContinued) {
    prepareMatchInProgress();
    open();
    EXPECT_TRUE(showsText("DuoSceneContinuGame"));
    EXPECT_EQ(field()->getString(), "Tom");
    EXPECT_TRUE(shows("GFX/AVATARS/ct_avatar_07.png"));
    // Nothing of the guest can be changed.
    for (const char* b :
         {"GFX/PROFILS/bt_profils_pencil", "GFX/PROFILS/bt_nom", "GFX/PROFILS/bt_fleche_gauche",
          "GFX/AIDE/bt_12m", "GFX/AIDE/bt_8m", "GFX/AIDE/bt_4m"})
        EXPECT_EQ(button(b), nullptr) << b;
    // The field still displays the name, but a tap on it must not start an edit.
    engine::Driver::tap(kNameX, kNameY);
    EXPECT_FALSE(field()->isAttached());
    EXPECT_TRUE(offered("GFX/COMMON/bt_restart"));
    EXPECT_TRUE(screenshot("duo/setup-continue.png"));

    engine::Driver::tap(kPlayX, kPlayY);
    EXPECT_EQ(runningScreen(), "GameHandlerScene");
    // Going on keeps the stored position; a new match would have put the game back to 0.
    EXPECT_EQ(store()->getIntegerForKey("currentDuoGame_p1"), 2);
}

// Only the connected flag differs from the test before. It changes the title and sends play to the
// pairing screen, where the partner has to be found again, instead of straight to the game.
TEST_F(DuoSetupTest, AConnectedMatchInProgressGoesOnThroughThePairing) {
    prepareMatchInProgress(true);
    open();
    EXPECT_TRUE(showsText("DuoSceneContinuGameConnect"));
    EXPECT_FALSE(showsText("DuoSceneContinuGame"));
    engine::Driver::tap(kPlayX, kPlayY);
    EXPECT_EQ(runningScreen(), "DuoConnectScene");
}

TEST_F(DuoSetupTest, StartingOverAsksFirst) {
    prepareMatchInProgress();
    open();
    engine::Driver::tap(kRestartX, kRestartY);
    EXPECT_TRUE(showsText("SoloLooseProgressTitle"));
    // The guest's stored name is filled into the text. The space before the question mark is a
    // narrow no-break one, and the label is found only if it matches exactly.
    EXPECT_TRUE(
        onScreen(findLabel("Le match en cours contre Tom\nsera effacé. Voulez-vous continuer\u202F?")));
    EXPECT_FALSE(showsText("DuoSceneContinuGame"));
    EXPECT_TRUE(screenshot("duo/setup-confirm.png"));

    // No: the screen as it was, nothing deleted.
    engine::Driver::tap(kNoX, kAnswerY);
    EXPECT_FALSE(showsText("SoloLooseProgressTitle"));
    EXPECT_TRUE(showsText("DuoSceneContinuGame"));
    EXPECT_TRUE(offered("GFX/COMMON/bt_play"));
    EXPECT_FALSE(store()->getBoolForKey("currentDuoNewGame_p1"));

    // Yes: the duo keys back at their start, and the mode select offers a new duo match.
    engine::Driver::tap(kRestartX, kRestartY);
    engine::Driver::tap(kYesX, kAnswerY);
    EXPECT_EQ(runningScreen(), "DuoSelectScene");
    EXPECT_TRUE(store()->getBoolForKey("currentDuoNewGame_p1"));
    EXPECT_FALSE(store()->getBoolForKey("currentDuoGameConnected_p1"));
    EXPECT_EQ(store()->getStringForKey("guestName_p1"), "Invité");
    // 0 means that no avatar has been chosen yet; the next setup then picks the first one the
    // player does not use.
    EXPECT_EQ(store()->getIntegerForKey("guestAvatar_p1"), 0);
    EXPECT_EQ(store()->getIntegerForKey("currentDuoRoundLength_p1"), 12);
    // The first five keys held 1, 2, 15, 9 and 1 before, so zeros here show that they were really
    // reset.
    for (const char* key : {"currentDuoRound_p1", "currentDuoGame_p1", "currentDuoMyScore_p1",
                            "currentDuoP2Score_p1", "currentDuoMyRoundWon_p1", "currentDuoP2RoundWon_p1"})
        EXPECT_EQ(store()->getIntegerForKey(key), 0) << key;
    EXPECT_TRUE(offered("GFX/COMMON/bt_duo_samedevice"));
}

TEST_F(DuoSetupTest, TheWaysBackKeepWhatWasChosenUnstored) {
    struct Case {
        const char* name;
        float x, y;  // a tap, or the back key when negative
        const char* screen;
    };
    const Case cases[] = {
        {"back button", kBackX, kBackY, "DuoSelectScene"},
        {"back key", -1, -1, "DuoSelectScene"},
        {"menu button", kMenuX, kMenuY, "MainMenuScene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        // Both choices are changed from their defaults, the count from 12 to 8, so anything stored
        // too early would show in the checks below.
        engine::Driver::tap(kRightX, kAvatarY);
        engine::Driver::tap(kCountX, kCountY);
        if (c.x < 0)
            engine::Driver::back();
        else
            engine::Driver::tap(c.x, c.y);
        EXPECT_EQ(runningScreen(), c.screen);
        // The store still holds its starting values, which also lets the next case open the same
        // new setup.
        EXPECT_TRUE(store()->getBoolForKey("currentDuoNewGame_p1"));
        EXPECT_EQ(store()->getIntegerForKey("guestAvatar_p1"), 0);
        EXPECT_EQ(store()->getIntegerForKey("currentDuoRoundLength_p1"), 12);
    }
}

}  // namespace
