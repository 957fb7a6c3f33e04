// The game handler: the standings of the next game, sets won, drawn and lost,
// the end of a solo match with what it opens (a new level, the next adversary
// of a challenge, the end of a challenge, a replay), the duo match, the ways out.
#include <optional>

#include "../solo/SoloFixture.h"
#include "FlushLog.h"
#include "core/Layout.h"
#include "match/CampaignRules.h"
#include "match/GameHandlerScene.h"
#include "match/MatchRules.h"
#include "solo/SoloScene.h"

using solotest::SoloTest;

namespace {

// The tests write a match into the store for slot 1, open the scene, then read the screen, the
// sounds and the store. The scene does its work on opening, so the store has to be complete before
// open() is called.
class GameHandlerTest : public SoloTest {
  protected:
    // A solo match in progress on `level`, as the level select sets it up and the rounds leave it.
    void soloMatch(int level, const match::MatchState& s, int challenge = 0, int position = 0) {
        // Mode 4 is a challenge and 3 a simple match. The context and the store both describe the
        // match, so the helper sets them together to keep them in agreement.
        context()->setGameMode(challenge ? 4 : 3);
        context()->setGameLevel(level);
        store()->setIntegerForKey("currentSoloLevel_p1", level);
        store()->setIntegerForKey("currentSoloChallenge_p1", challenge);
        store()->setIntegerForKey("currentSoloChallengePos_p1", position);
        // In a challenge the adversary follows from the position in the roster: challenge 1 at
        // position 1 gives adversary 2. In a simple match it follows from the level alone.
        store()->setIntegerForKey("currentAdversaire_p1", challenge
                                                              ? campaign::rosterAdversary(challenge, position)
                                                              : campaign::adversaryOf(level));
        store()->setBoolForKey("currentSoloNewGame_p1", false);
        match::save(*store(), match::Kind::Solo, 1, s);
    }
    // The length is the number of games in a set. With the default of 4, a state whose game is 4
    // stands at the end of its set.
    void duoMatch(const match::MatchState& s, int length = 4) {
        context()->setGameMode(2);
        store()->setIntegerForKey("currentDuoRoundLength_p1", length);
        store()->setBoolForKey("currentDuoNewGame_p1", false);
        store()->setStringForKey("guestName_p1", "Tom");
        store()->setIntegerForKey("guestAvatar_p1", 7);
        match::save(*store(), match::Kind::Duo, 1, s);
    }
    GameHandlerScene* open() {
        // Sounds left from earlier screens are taken away first, so the counts a test makes
        // afterwards belong to this opening.
        takeSounds();
        showScene(GameHandlerScene::scene());
        return shown<GameHandlerScene>();
    }
    match::MatchState solo() { return match::load(*store(), match::Kind::Solo, 1); }
    match::MatchState duo() { return match::load(*store(), match::Kind::Duo, 1); }
    int key(const std::string& k) { return store()->getIntegerForKey(k); }
    std::string adversary(int n) { return gLocalizedString(campaign::adversaryNameKey(n)); }
    int markersShown(const char* picture) { return countShown(picture); }
    // The text is shown whole in its box.
    static bool fits(const std::string& s) {
        // A text that is not on the screen gives a null label, so it counts as not fitting instead
        // of crashing the test.
        auto* label = dynamic_cast<engine::Label*>(findLabel(s));
        return label && label->fitsBox();
    }
    // A layer of the screen on the reference origin (not parked).
    static bool layerShown(engine::Node* layer) { return layer && !layout::isParked(layer); }
    // A place in the panels takes one of these two pictures. A match is won with two sets, so two
    // players have four places between them.
    static constexpr const char* kEmptyMarker = "GFX/SOLO/ct_medal_lk_small.png";
    static constexpr const char* kSetMarker = "GFX/SOLO/ct_check_small.png";
};

// The round counts from 0 and game is the number of games already played in the set: state(1, 3,
// 12, 8, 1, 0) is the second set with its fourth game still to play.
match::MatchState state(int round, int game, int myScore, int p2Score, int myWon, int p2Won) {
    return match::MatchState{round, game, myScore, p2Score, myWon, p2Won};
}

}  // namespace

TEST_F(GameHandlerTest, ANewMatchOffersItsFirstNumbersGame) {
    soloMatch(0, state(0, 0, 0, 0, 0, 0));
    open();
    EXPECT_TRUE(shows(gLocalizedString("GameHandlerTitleMatch")));
    // The stored round 0 is shown as set 1, and below the stored game 0 is shown as game 1 of 4.
    EXPECT_TRUE(shows(text("GHroundCount", {1})));
    EXPECT_TRUE(shows(gLocalizedString("GHNextGame")));
    EXPECT_TRUE(shows(text("GHNextChiffres", {1, 4})));
    EXPECT_TRUE(shows("Léa"));
    EXPECT_TRUE(shows(adversary(1)));
    EXPECT_TRUE(showsSprite("GFX/AVATARS/ct_avatar_03.png"));
    EXPECT_TRUE(showsSprite("GFX/SOLO/ct_avatar01.png"));
    EXPECT_EQ(markersShown(kEmptyMarker), 4);
    EXPECT_EQ(markersShown(kSetMarker), 0);
    // The play mode is chosen when the screen opens, before the button is pressed. The game time
    // is checked after the press.
    EXPECT_EQ(context()->getPlayMode(), 4);
    EXPECT_EQ(shownButton("GFX/COMMON/bt_lettres"), nullptr);
    screenshot("game_handler_new_match.png");

    tapButton(shownButton("GFX/COMMON/bt_chiffres"));
    EXPECT_EQ(runningScreen(), "ChiffresScene");
    EXPECT_EQ(context()->getGameTime(), 45);

    // The first time, through the tutorial.
    store()->setBoolForKey("firstPlayChiffreSeen_p1", false);
    open();
    tapButton(shownButton("GFX/COMMON/bt_chiffres"));
    EXPECT_EQ(runningScreen(), "FirstPlayScene");
}

TEST_F(GameHandlerTest, GamesAlternateNumbersAndLetters) {
    for (int game = 0; game < 4; ++game) {
        SCOPED_TRACE(game);
        soloMatch(2, state(1, game, 12, 8, 1, 0));
        open();
        // The number of games played decides the kind: 0 and 2 lead to numbers, 1 and 3 to
        // letters.
        const bool letters = game % 2 == 1;
        EXPECT_TRUE(shows(text(letters ? "GHNextLettres" : "GHNextChiffres", {game + 1, 4})));
        EXPECT_TRUE(shows(text("GHroundCount", {2})));
        EXPECT_EQ(context()->getPlayMode(), letters ? 5 : 4);
        EXPECT_EQ(markersShown(kSetMarker), 1);  // the player has one set
        EXPECT_TRUE(shows(text("GHscoreFormat", {12})));
        EXPECT_TRUE(shows(text("GHscoreFormat", {8})));
        EXPECT_TRUE(solo() == state(1, game, 12, 8, 1, 0)) << "nothing is written before the set is played";
        ASSERT_NE(shownButton(letters ? "GFX/COMMON/bt_lettres" : "GFX/COMMON/bt_chiffres"), nullptr);
    }
    // The screen still open is the one from the last turn of the loop, with three games played, so
    // its button starts the letters game.
    tapButton(shownButton("GFX/COMMON/bt_lettres"));
    EXPECT_EQ(runningScreen(), "LettresScene");
    EXPECT_EQ(context()->getGameTime(), 30);
}

TEST_F(GameHandlerTest, ASetWonStartsTheNextSetFromNothing) {
    // Four games of four are played and the scores differ, so opening the handler closes the set
    // instead of offering a game.
    soloMatch(0, state(0, 4, 30, 20, 0, 0));
    GameHandlerScene* handler = open();
    EXPECT_TRUE(layerShown(handler->getResultLayer()));
    EXPECT_FALSE(layerShown(handler->getRootSprite()));
    EXPECT_TRUE(shows(text("GHP1WinRound", {"Léa", 1})));
    EXPECT_TRUE(shows(gLocalizedString("GHNewRound")));
    EXPECT_TRUE(fits(gLocalizedString("GHNewRound")));
    // The panels of the result show the set won and the scores of the finished set.
    EXPECT_EQ(markersShown(kSetMarker), 1);
    // The finished score of 30 stays on the panels although the store already holds 0 for the new
    // set, as checked below.
    EXPECT_TRUE(shows(text("GHscoreFormat", {30})));
    EXPECT_EQ(countOf(takeSounds(), "Sounds/win_1.m4v"), 1);
    // The next set is written on opening, not on the button press, so leaving at this point cannot
    // make the same set count twice.
    EXPECT_TRUE(solo() == state(1, 0, 0, 0, 1, 0));
    screenshot("game_handler_set_won.png");

    tapButton(shownButton("GFX/COMMON/bt_suite"));
    // The button swaps the layers inside the same scene, which is why the handler pointer taken
    // before the press is still used here.
    EXPECT_TRUE(layerShown(handler->getRootSprite()));
    EXPECT_FALSE(layerShown(handler->getResultLayer()));
    EXPECT_TRUE(shows(text("GHroundCount", {2})));
    EXPECT_TRUE(shows(text("GHNextChiffres", {1, 4})));
    EXPECT_TRUE(shows(text("GHscoreFormat", {0})));
    EXPECT_EQ(context()->getPlayMode(), 4);
    EXPECT_NE(shownButton("GFX/COMMON/bt_chiffres"), nullptr);
}

TEST_F(GameHandlerTest, ADrawnSetGoesOnWithExtraGames) {
    // Equal scores after the nominal four games do not close the set. The round, the scores and
    // the sets won stay as they were, and play goes on until one side leads.
    soloMatch(0, state(0, 4, 20, 20, 0, 0));
    open();
    EXPECT_TRUE(shows(gLocalizedString("GHDrawRound")));
    EXPECT_TRUE(solo() == state(0, 4, 20, 20, 0, 0));
    tapButton(shownButton("GFX/COMMON/bt_suite"));
    // The game number may pass the length: after four games the text says 5 of 4. The alternation
    // goes on too, so the fifth game is numbers and the sixth letters.
    EXPECT_TRUE(shows(text("GHNextChiffres", {5, 4})));
    EXPECT_EQ(context()->getPlayMode(), 4);

    // Still equal after the extra game: a letters game next.
    soloMatch(0, state(0, 5, 25, 25, 0, 0));
    open();
    EXPECT_TRUE(shows(gLocalizedString("GHDrawRound")));
    tapButton(shownButton("GFX/COMMON/bt_suite"));
    EXPECT_TRUE(shows(text("GHNextLettres", {6, 4})));
    EXPECT_EQ(context()->getPlayMode(), 5);
}

TEST_F(GameHandlerTest, ADefeatIsCountedAndReplayedAgainstTheSameAdversary) {
    // A set lost that does not end the match: the defeat sound, no victory sound.
    soloMatch(5, state(0, 4, 10, 30, 0, 0));
    open();
    EXPECT_TRUE(shows(text("GHP2WinRound", {adversary(5), 1})));
    auto sounds = takeSounds();
    EXPECT_EQ(countOf(sounds, "Sounds/loose.m4v"), 1);
    EXPECT_EQ(countOf(sounds, "Sounds/win_1.m4v"), 0);

    // The set that ends it.
    soloMatch(5, state(1, 4, 10, 30, 0, 1));
    // The frontier is put on the level being played, so a defeat that wrongly opened the next
    // level would show as a change from 5.
    store()->setIntegerForKey("unlockedLevel_p1", 5);
    GameHandlerScene* handler = open();
    EXPECT_TRUE(shows(text("GHP2WinGame", {adversary(5)})));
    EXPECT_TRUE(fits(text("GHP2WinGame", {adversary(5)})));
    EXPECT_EQ(countOf(takeSounds(), "Sounds/loose.m4v"), 1);
    EXPECT_EQ(key("solo_play_count_p1"), 1);
    EXPECT_EQ(key("solo_loose_count_p1"), 1);
    // The match is forgotten as soon as its result is shown. Restarting must therefore write the
    // level and the adversary again, which the checks after the button confirm.
    EXPECT_EQ(key("currentSoloLevel_p1"), -1);
    EXPECT_EQ(key("unlockedLevel_p1"), 5);
    EXPECT_EQ(handler->getNewLevelLayer(), nullptr);
    EXPECT_NE(shownButton("GFX/COMMON/bt_menu"), nullptr);
    screenshot("game_handler_match_lost.png");

    // The count is set low beforehand so that the new letter bag of the restart shows up as a rise
    // above 2.
    store()->setIntegerForKey("voyTotalCountMode1_p1", 2);
    tapButton(shownButton("GFX/COMMON/bt_restart"));
    EXPECT_EQ(runningScreen(), "GameHandlerScene");
    EXPECT_EQ(key("currentAdversaire_p1"), 5);
    EXPECT_EQ(key("currentSoloLevel_p1"), 5);
    EXPECT_FALSE(store()->getBoolForKey("currentSoloNewGame_p1"));
    EXPECT_GT(key("voyTotalCountMode1_p1"), 2);  // a full solo letter bag
    EXPECT_TRUE(shows(text("GHroundCount", {1})));
    EXPECT_TRUE(shows(text("GHNextChiffres", {1, 4})));
    // The match was counted when it ended. Restarting it does not count a second one.
    EXPECT_EQ(key("solo_play_count_p1"), 1);
}

TEST_F(GameHandlerTest, AFirstWinAnnouncesTheNextAdversary) {
    // One set each and a third set led 30 to 10 give a win by 2 to 1, which is stored as medal
    // value 1.
    soloMatch(0, state(2, 4, 30, 10, 1, 1));
    GameHandlerScene* handler = open();
    EXPECT_TRUE(shows(text("GHP1WinGame", {"Léa"})));
    // The adversary met on level 0 is number 1, but its medal key counts from 0, so both keys
    // carry a 0 here for different reasons.
    EXPECT_EQ(key("medal_ADV0_p1"), 1);
    EXPECT_EQ(key("medal_LVL0_p1"), 1);
    EXPECT_EQ(key("unlockedLevel_p1"), 1);
    EXPECT_EQ(key("solo_win_in_3_rounds_count_p1"), 1);
    EXPECT_EQ(key("solo_play_count_p1"), 1);
    // The context has already moved to the level just opened, so the level select can land on it
    // after the announcement.
    EXPECT_EQ(context()->getGameLevel(), 1);
    EXPECT_EQ(takeHostCalls("flurryLogEvent"),
              std::vector<std::string>{"flurryLogEvent(FIRST_WIN_ADV1_FULL)"});
    EXPECT_EQ(shownButton("GFX/COMMON/bt_menu"), nullptr);  // the way on is the announcement
    ASSERT_NE(handler->getNewLevelLayer(), nullptr);
    // The announcement exists from the start but stays parked until the player has seen the
    // result.
    EXPECT_FALSE(layerShown(handler->getNewLevelLayer()));

    tapButton(shownButton("GFX/COMMON/bt_suite"));
    EXPECT_TRUE(layerShown(handler->getNewLevelLayer()));
    EXPECT_FALSE(layerShown(handler->getResultLayer()));
    EXPECT_TRUE(shows(gLocalizedString("GHNewAdvTitle")));
    EXPECT_TRUE(shows(text("GHNewAdvText", {adversary(2)})));
    EXPECT_TRUE(fits(text("GHNewAdvText", {adversary(2)})));
    EXPECT_TRUE(showsSprite("GFX/SOLO/ct_avatar02_big.png"));
    EXPECT_NE(shownButton("GFX/COMMON/bt_menu"), nullptr);
    screenshot("game_handler_new_level.png");

    // The same button picture now belongs to the announcement layer: the first press led from the
    // result to the announcement, and this one leaves for the level select.
    tapButton(shownButton("GFX/COMMON/bt_suite"));
    ASSERT_EQ(runningScreen(), "SoloScene");
    EXPECT_EQ(shown<SoloScene>()->getLevel(), 1);
    EXPECT_NE(shownButton("GFX/COMMON/bt_play"), nullptr);
}

TEST_F(GameHandlerTest, WinningLevelThreeOpensLevelFiveAndTheFirstChallenge) {
    store()->setIntegerForKey("unlockedLevel_p1", 3);
    // Level 4 is a challenge, so the next simple match after 3 is level 5, and the announced
    // adversary is number 5.
    soloMatch(3, state(1, 4, 30, 10, 1, 0));
    open();
    tapButton(shownButton("GFX/COMMON/bt_suite"));
    EXPECT_TRUE(shows(text("GHNewAdvText", {adversary(5)})));
    EXPECT_EQ(context()->getGameLevel(), 5);
    EXPECT_EQ(key("unlockedLevel_p1"), 5);
    // Level 3 meets adversary 4, whose medal key ends in ADV3 while the event further down uses
    // the number 4.
    EXPECT_EQ(key("medal_ADV3_p1"), 2);
    EXPECT_EQ(takeHostCalls("flurryLogEvent"), std::vector<std::string>{"flurryLogEvent(FIRST_WIN_ADV4)"});
}

TEST_F(GameHandlerTest, AReplayWonInTwoSetsGivesTheMedal) {
    // A frontier of 1 puts level 0 behind it, which makes this win a replay. The held value 1
    // leaves room for the medal of a win in two sets.
    store()->setIntegerForKey("unlockedLevel_p1", 1);
    store()->setIntegerForKey("medal_ADV0_p1", 1);
    store()->setIntegerForKey("medal_LVL0_p1", 1);
    soloMatch(0, state(1, 4, 30, 10, 1, 0));
    GameHandlerScene* handler = open();
    EXPECT_TRUE(showsSprite("GFX/RECOMPENSES/ct_medal_big.png"));
    EXPECT_TRUE(shows(text("GHP1WinMedal", {"Léa"})));
    EXPECT_TRUE(fits(text("GHP1WinMedal", {"Léa"})));
    // The medal text takes the place of the ordinary victory text, so the two must not appear
    // together.
    EXPECT_FALSE(shows(text("GHP1WinGame", {"Léa"})));
    EXPECT_EQ(key("medal_ADV0_p1"), 2);
    EXPECT_EQ(key("medal_LVL0_p1"), 2);
    EXPECT_EQ(key("solo_win_in_2_rounds_count_p1"), 1);
    EXPECT_EQ(key("unlockedLevel_p1"), 1);
    EXPECT_EQ(countOf(takeSounds(), "Sounds/win_2b.m4v"), 1);
    EXPECT_TRUE(takeHostCalls("flurryLogEvent").empty());
    // A replay opens nothing, so there is no announcement to go through and the menu button stands
    // on the result itself.
    EXPECT_EQ(handler->getNewLevelLayer(), nullptr);
    EXPECT_EQ(shownButton("GFX/COMMON/bt_suite"), nullptr);
    EXPECT_NE(shownButton("GFX/COMMON/bt_menu"), nullptr);
    screenshot("game_handler_medal.png");
    tapButton(shownButton("GFX/COMMON/bt_menu"));
    EXPECT_EQ(runningScreen(), "MainMenuScene");
}

TEST_F(GameHandlerTest, TheLastMatchWonForTheFirstTimeOpensTheLastChallengeWithoutAnnouncement) {
    store()->setIntegerForKey("unlockedLevel_p1", 11);
    soloMatch(11, state(2, 4, 30, 10, 1, 1));
    GameHandlerScene* handler = open();
    // Level 12 is a challenge with no single adversary to present. The frontier still moves from
    // 11 to 12, but the result offers the menu directly.
    EXPECT_EQ(context()->getGameLevel(), 12);
    EXPECT_EQ(key("unlockedLevel_p1"), 12);
    EXPECT_EQ(handler->getNewLevelLayer(), nullptr);
    EXPECT_EQ(shownButton("GFX/COMMON/bt_suite"), nullptr);
    EXPECT_NE(shownButton("GFX/COMMON/bt_menu"), nullptr);
    EXPECT_EQ(takeHostCalls("flurryLogEvent"), std::vector<std::string>{"flurryLogEvent(FIRST_WIN_ADV10)"});
}

TEST_F(GameHandlerTest, AChallengeShowsItsRosterAndMovesOnToTheNextAdversary) {
    store()->setIntegerForKey("unlockedLevel_p1", 5);
    // Position 0 is given a win in two sets, which should appear as the one small medal in the
    // banner while position 1 is being played.
    store()->setIntegerForKey("medal_ch1_LVL0_p1", 2);
    soloMatch(4, state(0, 2, 5, 3, 0, 0), 1, 1);
    open();
    EXPECT_TRUE(shows(gLocalizedString("GameHandlerTitleSeason")));
    for (int n = 1; n <= 4; ++n) {
        // The adversary being met can also have its picture in the panels, so scale and height
        // pick out the banner copy, and exactly one is expected for each member of the roster.
        int shownAtBanner = 0;
        for (engine::Node* s : engine::Driver::findAll([n](engine::Node* node) {
                 auto* sprite = dynamic_cast<engine::Sprite*>(node);
                 return sprite && sprite->getPictureName() == campaign::adversaryPicture(n);
             }))
            shownAtBanner += s->getScale() == 0.7f && s->getPosition().y == 502;
        EXPECT_EQ(shownAtBanner, 1) << n;
    }
    EXPECT_EQ(countShown("GFX/SOLO/ct_medal_small.png"), 1);
    engine::Node* setCount = findLabel(text("GHroundCount", {1}));
    ASSERT_NE(setCount, nullptr);
    // The set count stands at 424 here because the banner takes its usual place. In a duo match
    // without a banner it stands at 504.
    EXPECT_EQ(setCount->getPosition().y, 424);
    screenshot("game_handler_challenge.png");

    // Won two sets to none: the run result, then the next adversary.
    soloMatch(4, state(1, 4, 30, 10, 1, 0), 1, 1);
    // The optional lets the first log be removed before a second one starts for other keys. The
    // emplace must come before open(), since the writes happen while the scene opens.
    std::optional<gametest::FlushLog> writes;
    writes.emplace(std::vector<std::string>{"medal_ch1_LVL1_p1", "currentSoloMyRoundWon_p1",
                                            "currentSoloRound_p1", "currentSoloGame_p1"});
    open();
    // The run result and the set count must reach the store together. A stop between two writes
    // could otherwise keep a won match without its result.
    EXPECT_TRUE(writes->wroteInOne());  // the set's end
    EXPECT_EQ(key("medal_ch1_LVL1_p1"), 2);
    EXPECT_EQ(countOf(takeSounds(), "Sounds/win_2a.m4v"), 1);
    EXPECT_EQ(shownButton("GFX/COMMON/bt_menu"), nullptr);
    writes.reset();
    writes.emplace(std::vector<std::string>{"currentAdversaire_p1", "currentSoloChallengePos_p1",
                                            "currentSoloGame_p1", "currentSoloMyRoundWon_p1"});
    tapButton(shownButton("GFX/COMMON/bt_suite"));
    ASSERT_EQ(runningScreen(), "GameHandlerScene");
    EXPECT_TRUE(writes->wroteInOne());  // the next adversary, never the reset alone
    // Position 1 was adversary 2 of challenge 1, so the next is adversary 3 at position 2, with
    // rounds, games and scores back at zero.
    EXPECT_EQ(key("currentAdversaire_p1"), 3);
    EXPECT_EQ(key("currentSoloChallengePos_p1"), 2);
    EXPECT_TRUE(solo() == state(0, 0, 0, 0, 0, 0));
    EXPECT_TRUE(shows(adversary(3)));
    EXPECT_EQ(countShown("GFX/SOLO/ct_medal_small.png"), 2);
    EXPECT_EQ(key("unlockedLevel_p1"), 5);
}

TEST_F(GameHandlerTest, AChallengeMatchLeftOnItsResultIsShownAgainNotCountedAgain) {
    store()->setIntegerForKey("unlockedLevel_p1", 9);
    // Position 0 of challenge 2 is adversary 4. The player goes from one set to two, which decides
    // the match but leaves three more to play in the run.
    soloMatch(8, state(2, 4, 30, 10, 1, 1), 2, 0);
    open();
    EXPECT_EQ(key("medal_ch2_LVL0_p1"), 1);
    engine::Driver::back();
    // One frame has to pass before the change of screen asked for by the back key takes effect.
    engine::Driver::frames(1);
    ASSERT_EQ(runningScreen(), "SoloScene");

    // Back to the game handler: the same finished match, its sets counted once.
    context()->setGameMode(4);
    open();
    // The finished match is kept until the next adversary is met. A second count would have turned
    // the two sets into three.
    EXPECT_TRUE(solo() == state(2, 4, 30, 10, 2, 1));
    EXPECT_TRUE(shows(text("GHP1WinGame", {"Léa"})));
    EXPECT_EQ(key("medal_ch2_LVL0_p1"), 1);
    EXPECT_EQ(markersShown(kSetMarker), 3);
    tapButton(shownButton("GFX/COMMON/bt_suite"));
    EXPECT_EQ(key("currentAdversaire_p1"), 5);
    EXPECT_EQ(key("currentSoloChallengePos_p1"), 1);
}

TEST_F(GameHandlerTest, ACompletedChallengeEndsOnItsCup) {
    store()->setIntegerForKey("unlockedLevel_p1", 9);
    store()->setIntegerForKey("cup_ch2_p1", 1);
    // The first three results are 2, 1 and 2, and the last match is about to be won in two sets.
    // That makes three such wins, so cup 3 replaces the held cup 1.
    store()->setIntegerForKey("medal_ch2_LVL0_p1", 2);
    store()->setIntegerForKey("medal_ch2_LVL1_p1", 1);
    store()->setIntegerForKey("medal_ch2_LVL2_p1", 2);
    soloMatch(8, state(1, 4, 30, 10, 1, 0), 2, 3);
    GameHandlerScene* handler = open();
    EXPECT_TRUE(handler->getCupImproved());
    EXPECT_EQ(key("cup_ch2_p1"), 3);
    EXPECT_EQ(key("solo_ch_play_count_p1"), 1);
    EXPECT_EQ(key("solo_ch_win_count_p1"), 1);
    // The run is wiped once its cup is settled, so a new attempt starts with an empty roster.
    EXPECT_EQ(key("medal_ch2_LVL0_p1"), 0);
    EXPECT_EQ(key("currentSoloLevel_p1"), -1);
    EXPECT_EQ(countOf(takeSounds(), "Sounds/win_3b.m4v"), 1);

    tapButton(shownButton("GFX/COMMON/bt_suite"));
    EXPECT_TRUE(layerShown(handler->getChallengeEndLayer()));
    EXPECT_TRUE(showsSprite("GFX/RECOMPENSES/ct_cup_gold_big.png"));
    EXPECT_TRUE(shows(gLocalizedString("GHFinishChallengeCupText")));
    EXPECT_TRUE(fits(gLocalizedString("GHFinishChallengeCupText")));
    // The banner of the run as it ended.
    EXPECT_EQ(countShown("GFX/SOLO/ct_medal_small.png"), 3);
    // The stored results are already zero, so the banner draws the run from what the end of the
    // match kept. The same picture marks a won set on the result, so a count of 1 shows that those
    // markers are out of view.
    EXPECT_EQ(countShown("GFX/SOLO/ct_check_small.png"), 1);
    screenshot("game_handler_challenge_end.png");
    tapButton(shownButton("GFX/COMMON/bt_menu"));
    EXPECT_EQ(runningScreen(), "MainMenuScene");
}

TEST_F(GameHandlerTest, ADuoMatchEndsAtOnceAndCountsForTheProfile) {
    struct Case {
        match::MatchState before;
        bool playerWins;
    };
    // The first case goes from 1-0 to 2-0 for the profile's player. The second goes from 1-1 to
    // 1-2, so the guest wins in three sets.
    for (const Case& c : {Case{state(1, 4, 30, 10, 1, 0), true}, Case{state(2, 4, 10, 30, 1, 1), false}}) {
        SCOPED_TRACE(c.playerWins);
        // Both cases share one store, so the counters start again from zero before each match.
        store()->setIntegerForKey("duo_play_count_p1", 0);
        store()->setIntegerForKey("duo_win_count_p1", 0);
        duoMatch(c.before);
        open();
        EXPECT_TRUE(shows(gLocalizedString("GameHandlerTitleDuo")));
        EXPECT_TRUE(shows(c.playerWins ? text("GHP1WinGame", {"Léa"}) : text("GHP2WinGame", {"Tom"})));
        EXPECT_TRUE(showsSprite("GFX/AVATARS/ct_avatar_07.png"));
        EXPECT_EQ(key("duo_play_count_p1"), 1);
        EXPECT_EQ(key("duo_win_count_p1"), c.playerWins ? 1 : 0);
        // A finished duo match is cleared on opening. The set length goes to 12 and the new game
        // flag is raised, so nothing remains to resume.
        EXPECT_TRUE(duo() == state(0, 0, 0, 0, 0, 0));
        EXPECT_EQ(key("currentDuoRoundLength_p1"), 12);
        EXPECT_TRUE(store()->getBoolForKey("currentDuoNewGame_p1"));
        const auto sounds = takeSounds();
        // The victory sound is played whichever side wins, since both players are at the device.
        // The defeat sound belongs to solo matches.
        EXPECT_EQ(countOf(sounds, "Sounds/win_2a.m4v"), 1);
        EXPECT_EQ(countOf(sounds, "Sounds/loose.m4v"), 0);
        EXPECT_NE(shownButton("GFX/COMMON/bt_menu"), nullptr);
    }
}

TEST_F(GameHandlerTest, ADuoSetGoesOnQuietly) {
    duoMatch(state(0, 4, 10, 30, 0, 0));
    open();
    EXPECT_TRUE(shows(text("GHP2WinRound", {"Tom", 1})));
    // A solo set announces the new set in words. Here the result alone is shown.
    EXPECT_FALSE(shows(gLocalizedString("GHNewRound")));
    const auto sounds = takeSounds();
    EXPECT_EQ(countOf(sounds, "Sounds/loose.m4v"), 0);
    EXPECT_TRUE(duo() == state(1, 0, 0, 0, 0, 1));
    tapButton(shownButton("GFX/COMMON/bt_suite"));
    EXPECT_TRUE(shows(text("GHroundCount", {2})));
    EXPECT_EQ(findLabel(text("GHroundCount", {2}))->getPosition().y, 504);
    // Duo matches use their own play modes, 6 for numbers and 7 for letters, chosen by the same
    // alternation as in solo.
    EXPECT_EQ(context()->getPlayMode(), 6);
    duoMatch(state(1, 1, 10, 0, 0, 1));
    open();
    EXPECT_EQ(context()->getPlayMode(), 7);
    EXPECT_TRUE(shows(text("GHNextLettres", {2, 4})));
}

TEST_F(GameHandlerTest, BackLeavesTheMatchInTheStore) {
    soloMatch(2, state(1, 3, 12, 8, 1, 0));
    // The level being played is also the frontier, so the level select shows it as a started match
    // that can be resumed.
    store()->setIntegerForKey("unlockedLevel_p1", 2);
    open();
    engine::Driver::back();
    engine::Driver::frames(1);
    ASSERT_EQ(runningScreen(), "SoloScene");
    EXPECT_TRUE(solo() == state(1, 3, 12, 8, 1, 0));
    EXPECT_TRUE(shows(gLocalizedString("SoloSceneLVLStarted")));
    // Play resumes it where it stopped: the fourth game, letters.
    tapButton(shownButton("GFX/COMMON/bt_play"));
    ASSERT_EQ(runningScreen(), "GameHandlerScene");
    EXPECT_TRUE(shows(text("GHNextLettres", {4, 4})));

    // The button on the screen leads to the same place as the back key.
    tapButton(shownButton("GFX/COMMON/bt_retour"));
    EXPECT_EQ(runningScreen(), "SoloScene");

    duoMatch(state(0, 1, 3, 4, 0, 0));
    open();
    engine::Driver::back();
    engine::Driver::frames(1);
    EXPECT_NE(runningScreen().find("DuoScene"), std::string::npos) << runningScreen();
    // Leaving a duo match in the middle of a set keeps its game number and scores, unlike the end
    // of the match, which clears them.
    EXPECT_TRUE(duo() == state(0, 1, 3, 4, 0, 0));
}
