// The profile screen as a player uses it: typing a name, browsing the
// avatars, choosing the set length, confirming a change that deletes the solo
// match in progress.
#include <string>

#include "../startup/ScreenName.h"
#include "GameHarness.h"
#include "engine/TextField.h"
#include "profiles/CreateProfileScene.h"

using gametest::GameTest;
using startuptest::runningScreen;

namespace {

// Points given to Driver::tap. They have to lie on the controls the scene lays out, so moving a
// control there means changing its point here.
constexpr float kNameX = 480, kNameY = 438;
constexpr float kContinueX = 908, kContinueY = 52;
// The arrows share one height: the left one shows the previous avatar, the right one the next.
constexpr float kLeftX = 338, kRightX = 622, kAvatarY = 288;
constexpr float kSetLengthX = 200, kSetLengthY = 120;
// The two answers to the question about deleting the match; they are tapped only while that
// question is shown.
constexpr float kYesX = 720, kNoX = 240, kAnswerY = 80;

// Drives the real scene through taps and keys, then checks the store, the context and the running
// screen. A test that needs particular stored values starts the game, sets them, and only then
// opens the screen, so that the scene is built from them.
class CreateProfileTest : public GameTest {
  protected:
    // The game started, then the profile screen opened as `lastScene` opens it.
    void openProfileScreen(int lastScene) {
        // Tests that fill the store first have already started the game, and one test opens the
        // screen several times; the game must not be started again for them.
        if (!run_->launched()) startGame();
        // Decides where Continue leads: in these tests 2 and 12 end on WelcomeScene, 3 on
        // SelectProfileScene.
        context()->setLastScene(lastScene);
        store()->flush();
        showScene(CreateProfileScene::scene());
        // A failed ASSERT leaves this helper but not the test that called it, which goes on with
        // its next line.
        ASSERT_EQ(runningScreen(), "CreateProfileScene");
    }

    // Gives the first text field found in the scene, or null if there is none. The static_cast is
    // enough because the search keeps only nodes that passed the dynamic_cast.
    static engine::TextField* field() {
        auto found =
            engine::Driver::findAll([](engine::Node* n) { return dynamic_cast<engine::TextField*>(n); });
        return found.empty() ? nullptr : static_cast<engine::TextField*>(found.front());
    }
    static bool shows(const std::string& picture) { return onScreen(findSprite(picture)); }

    // An existing profile of slot 1 with a solo match in progress.
    void prepareCreatedProfileWithMatch() {
        // Comes first because the lines below use the running game's store and context;
        // openProfileScreen then finds the game launched and leaves it running.
        startGame();
        // Marks the profile as an existing one. With this set, a changed set length asks for
        // confirmation; a new profile takes it at once.
        store()->setBoolForKey("profileCreated_p1", true);
        store()->setIntegerForKey("userAvatar_p1", 5);
        store()->setStringForKey("userName_p1", "Zoé");
        // Makes "Zoé" count as a name the player chose, so the field opens with it as text and not
        // as a placeholder.
        store()->setBoolForKey("userDefaultName_p1", false);
        store()->setIntegerForKey("userRoundLenght_p1", 12);
        // The match values differ from what deletion leaves (-1, true, 0 and 0), so the tests can
        // tell a kept match from a deleted one.
        store()->setIntegerForKey("currentAdversaire_p1", 4);
        store()->setBoolForKey("currentSoloNewGame_p1", false);
        store()->setIntegerForKey("currentSoloGame_p1", 3);
        store()->setIntegerForKey("currentSoloChallenge_p1", 2);
        // The set length is held in the context as well as in the store; both start at 12.
        context()->setSoloNbGames(12);
    }
};

TEST_F(CreateProfileTest, AFreshProfileLeftUntouchedKeepsTheDefaultName) {
    openProfileScreen(2);
    EXPECT_TRUE(onScreen(findText("CreateProfileSceneTitle")));
    EXPECT_TRUE(shows("GFX/AVATARS/ct_avatar_01.png"));
    EXPECT_TRUE(shows("GFX/AIDE/bt_12m_up.png"));
    ASSERT_NE(field(), nullptr);
    EXPECT_EQ(field()->getString(), "Joueur");  // the default name as placeholder
    EXPECT_TRUE(screenshot("profiles/create-first.png"));

    // The keyboard opens on the field: the default name gives way.
    engine::Driver::tap(kNameX, kNameY);
    EXPECT_TRUE(field()->isAttached());
    EXPECT_EQ(field()->getString(), "");
    // Closes the keyboard with nothing typed, so Continue has an empty field to deal with.
    engine::Driver::key("Return");
    EXPECT_FALSE(field()->isAttached());

    engine::Driver::tap(kContinueX, kContinueY);
    EXPECT_EQ(runningScreen(), "WelcomeScene");
    EXPECT_EQ(store()->getStringForKey("userName_p1"), "Joueur");
    EXPECT_TRUE(store()->getBoolForKey("userDefaultName_p1"));
    // No avatar was stored and the other slots have none, so the screen starts on the first.
    EXPECT_EQ(store()->getIntegerForKey("userAvatar_p1"), 1);
    EXPECT_TRUE(store()->getBoolForKey("profileCreated_p1"));
    EXPECT_TRUE(store()->getBoolForKey("profileUsed_p1"));
    EXPECT_EQ(store()->getIntegerForKey("userRoundLenght_p1"), 12);
}

TEST_F(CreateProfileTest, AtTheFirstStartThereIsNoWayBack) {
    openProfileScreen(2);
    EXPECT_EQ(findSprite("GFX/COMMON/bt_retour_up.png"), nullptr);
    engine::Driver::back();
    // Gives a scene change time to happen; checking at once could pass merely because nothing had
    // moved yet.
    engine::Driver::frames(2);
    EXPECT_EQ(runningScreen(), "CreateProfileScene");
}

TEST_F(CreateProfileTest, NamesAreStoredAndShownExactlyAsTyped) {
    startGame();
    // Accents and an emoji take several bytes, "%s%d%n" would be altered if used as a format, and
    // spaces must not be trimmed or merged. All the names fit in eight characters.
    for (const std::string name : {"Héloïse", "Zoé 😀", "%s%d%n", " a  b ", "100 %"}) {
        SCOPED_TRACE(name);
        // Undoes the previous turn. With the default name back, the field empties when tapped and
        // the typed text is the whole name.
        store()->setStringForKey("userName_p1", "Joueur");
        store()->setBoolForKey("userDefaultName_p1", true);
        openProfileScreen(12);
        engine::Driver::tap(kNameX, kNameY);
        engine::Driver::type(name);
        EXPECT_EQ(field()->getText(), name);
        engine::Driver::key("Return");
        engine::Driver::tap(kContinueX, kContinueY);
        // The greeting checked below belongs to WelcomeScene, so there is no point in going on
        // from another screen.
        ASSERT_EQ(runningScreen(), "WelcomeScene");
        EXPECT_EQ(store()->getStringForKey("userName_p1"), name);
        EXPECT_FALSE(store()->getBoolForKey("userDefaultName_p1"));
        // U+202F is the narrow no-break space put before the exclamation mark.
        EXPECT_TRUE(onScreen(findLabel("Bonjour, " + name + "\u202F!")));
    }
}

TEST_F(CreateProfileTest, TheFieldTakesEightCharactersAndNoControlCharacters) {
    openProfileScreen(2);
    engine::Driver::tap(kNameX, kNameY);
    engine::Driver::type("Héloïse");  // seven characters, eleven bytes
    // Typed on its own because a control character makes the whole piece of input refused, letters
    // included.
    engine::Driver::type("\t");
    EXPECT_EQ(field()->getText(), "Héloïse");
    engine::Driver::type("😀");
    // Seven characters and the emoji make eight: the limit counts characters, not the emoji's four
    // bytes.
    EXPECT_EQ(field()->getCharCount(), 8u);
    engine::Driver::type("x");  // the ninth
    EXPECT_EQ(field()->getText(), "Héloïse😀");
    EXPECT_TRUE(screenshot("profiles/create-typed.png"));

    // Deleting goes back a whole character at a time.
    engine::Driver::key("BackSpace");
    // BackSpace took away the whole emoji and left seven characters, so there is room for the "a"
    // but not the "b".
    engine::Driver::type("ab");
    EXPECT_EQ(field()->getText(), "Héloïsea");
}

TEST_F(CreateProfileTest, DeletingTheOnlyCharacterLeavesTheFieldEmpty) {
    startGame();
    store()->setStringForKey("userName_p1", "Z");
    store()->setBoolForKey("userDefaultName_p1", false);
    openProfileScreen(3);
    EXPECT_TRUE(onScreen(findText("CreateProfileSceneTitle2")));
    EXPECT_EQ(field()->getText(), "Z");
    engine::Driver::tap(kNameX, kNameY);
    engine::Driver::key("BackSpace");
    // getText is what the player entered, while getString is what the field displays, placeholder
    // included. Both are checked, as an empty text could still show a name.
    EXPECT_EQ(field()->getText(), "");
    EXPECT_EQ(field()->getString(), "");  // not the old name as placeholder
    engine::Driver::key("Return");

    // Leaving with an empty field gives the default name back; from the profiles, back to them.
    engine::Driver::tap(kContinueX, kContinueY);
    EXPECT_EQ(runningScreen(), "SelectProfileScene");
    EXPECT_EQ(store()->getStringForKey("userName_p1"), "Joueur");
    EXPECT_TRUE(store()->getBoolForKey("userDefaultName_p1"));
}

TEST_F(CreateProfileTest, ArrowsSkipTheAvatarsOfTheOtherSlots) {
    startGame();
    store()->setIntegerForKey("userAvatar_p2", 1);
    store()->setIntegerForKey("userAvatar_p3", 2);
    store()->setIntegerForKey("userAvatar_p1", 20);
    openProfileScreen(2);
    EXPECT_TRUE(shows("GFX/AVATARS/ct_avatar_20.png"));
    // From 20 the next avatar wraps to 1; 1 and 2 belong to the other slots, so 3 is shown.
    engine::Driver::tap(kRightX, kAvatarY);
    EXPECT_TRUE(shows("GFX/AVATARS/ct_avatar_03.png"));
    EXPECT_EQ(findSprite("GFX/AVATARS/ct_avatar_20.png"), nullptr);
    // The same way back: from 3, avatars 2 and 1 are skipped and the count wraps to 20.
    engine::Driver::tap(kLeftX, kAvatarY);
    EXPECT_TRUE(shows("GFX/AVATARS/ct_avatar_20.png"));
    engine::Driver::tap(kLeftX, kAvatarY);
    EXPECT_TRUE(shows("GFX/AVATARS/ct_avatar_19.png"));
    engine::Driver::tap(kContinueX, kContinueY);
    EXPECT_EQ(store()->getIntegerForKey("userAvatar_p1"), 19);
}

TEST_F(CreateProfileTest, ANewProfileTakesItsSetLengthWithoutConfirmation) {
    openProfileScreen(2);
    engine::Driver::tap(kSetLengthX, kSetLengthY);
    EXPECT_TRUE(shows("GFX/AIDE/bt_8m_up.png"));
    EXPECT_FALSE(shows("GFX/AIDE/bt_12m_up.png"));
    engine::Driver::tap(kSetLengthX, kSetLengthY);
    EXPECT_TRUE(shows("GFX/AIDE/bt_4m_up.png"));
    engine::Driver::tap(kContinueX, kContinueY);
    // Straight to the next screen, with no question: this profile was not created yet, so it has
    // no match to lose.
    EXPECT_EQ(runningScreen(), "WelcomeScene");
    EXPECT_EQ(store()->getIntegerForKey("userRoundLenght_p1"), 4);
    // Later matches read the length from the context too, so storing it alone would not do.
    EXPECT_EQ(context()->getSoloNbGames(), 4);
}

TEST_F(CreateProfileTest, AnUnchangedSetLengthLeavesTheMatchInProgressAlone) {
    prepareCreatedProfileWithMatch();
    openProfileScreen(3);
    EXPECT_EQ(field()->getText(), "Zoé");
    EXPECT_TRUE(shows("GFX/AVATARS/ct_avatar_05.png"));
    // A full turn of the cycle comes back to 12.
    for (int i = 0; i < 3; ++i) engine::Driver::tap(kSetLengthX, kSetLengthY);
    // 12, 8, 4 and 12 again: what counts is that the chosen length equals the stored one, not that
    // the button was tapped.
    engine::Driver::tap(kContinueX, kContinueY);
    EXPECT_EQ(runningScreen(), "SelectProfileScene");
    EXPECT_EQ(store()->getIntegerForKey("currentAdversaire_p1"), 4);
    EXPECT_EQ(store()->getIntegerForKey("currentSoloGame_p1"), 3);
}

TEST_F(CreateProfileTest, ChangingTheSetLengthOfAnExistingProfileAsksFirst) {
    prepareCreatedProfileWithMatch();
    openProfileScreen(3);
    engine::Driver::tap(kSetLengthX, kSetLengthY);  // 12 -> 8
    engine::Driver::tap(kContinueX, kContinueY);
    // Continue does not leave yet: the question takes the place of the profile's own texts on the
    // same screen.
    EXPECT_EQ(runningScreen(), "CreateProfileScene");
    EXPECT_TRUE(onScreen(findText("CreateProfileResetGamesTitle")));
    EXPECT_FALSE(onScreen(findText("CreateProfileSceneSubTitle")));
    EXPECT_TRUE(screenshot("profiles/confirm.png"));

    // No: back on the profile, 12 games a set again, nothing deleted.
    engine::Driver::tap(kNoX, kAnswerY);
    EXPECT_FALSE(onScreen(findText("CreateProfileResetGamesTitle")));
    EXPECT_TRUE(onScreen(findText("CreateProfileSceneSubTitle")));
    // The choice of 8 is dropped along with the question, so the next tap goes from 12 to 8 again,
    // which the second half of the test relies on.
    EXPECT_TRUE(shows("GFX/AIDE/bt_12m_up.png"));
    EXPECT_FALSE(shows("GFX/AIDE/bt_8m_up.png"));
    EXPECT_EQ(store()->getIntegerForKey("userRoundLenght_p1"), 12);
    EXPECT_EQ(store()->getIntegerForKey("currentAdversaire_p1"), 4);

    // Yes: 8 games a set, the solo match and its challenge run deleted.
    engine::Driver::tap(kSetLengthX, kSetLengthY);
    engine::Driver::tap(kContinueX, kContinueY);
    engine::Driver::tap(kYesX, kAnswerY);
    EXPECT_EQ(runningScreen(), "SelectProfileScene");
    EXPECT_EQ(store()->getIntegerForKey("userRoundLenght_p1"), 8);
    EXPECT_EQ(context()->getSoloNbGames(), 8);
    // A deleted match has adversary -1, not 0, whereas its game and challenge go back to 0.
    EXPECT_EQ(store()->getIntegerForKey("currentAdversaire_p1"), -1);
    EXPECT_TRUE(store()->getBoolForKey("currentSoloNewGame_p1"));
    EXPECT_EQ(store()->getIntegerForKey("currentSoloGame_p1"), 0);
    EXPECT_EQ(store()->getIntegerForKey("currentSoloChallenge_p1"), 0);
    // The name outlives the deletion, which is limited to the solo match.
    EXPECT_EQ(store()->getStringForKey("userName_p1"), "Zoé");
}

}  // namespace
