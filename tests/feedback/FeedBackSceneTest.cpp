// The feedback screen after a round: medals, evaluations and the stage report
// in training; outcomes, verdict and the point count in a match; every way out
// (Enter presses Rejouer).
#include "FeedbackFixture.h"
#include "core/Button.h"
#include "core/KeyShortcuts.h"
#include "engine/Sprite.h"

using feedbacktest::FeedbackTest;

namespace {

bool flag(engine::UserDefault* s, const std::string& key) {
    return s->getBoolForKey(key);
}

}  // namespace

// ---- training numbers ----

TEST_F(FeedbackTest, ExactTargetUnder25SecondsGivesGoldAndEveryNumbersFlag) {
    // The arguments are the target, the best reachable result, the player's value, the length of
    // the round and the seconds used. The limits nest, so 24.9 s is under 25, 45 and 90 at once
    // and sets all three flags.
    numbersTraining(503, 503, 503, 45, 24.9f);
    // The scripted draws are used up in order: 1 selects the evaluation ending in _1, and 0 the
    // sound resultat_1, whose names start at 1.
    scriptRandom({1, 0});  // second phrasing; then the first result sound
    showScene(FeedBackScene::scene());

    EXPECT_TRUE(flag(store(), "chiffres_quick_lceb_under25_p1"));
    EXPECT_TRUE(flag(store(), "chiffres_quick_lceb_under45_p1"));
    EXPECT_TRUE(flag(store(), "chiffres_quick_lceb_under90_p1"));
    EXPECT_TRUE(onScreen(findSprite("GFX/RECOMPENSES/ct_medal_cb_or_big.png")));
    // Reachable and reached: a single solution line.
    EXPECT_NE(findLabel(text("FeedBackSceneCH_Solution", {503})), nullptr);
    EXPECT_EQ(findLabel(text("FeedBackSceneCH_Goal", {503})), nullptr);
    EXPECT_EQ(findLabel(text("FeedBackSceneCH_BestLCEB")), nullptr);
    FeedBackScene* fb = shown<FeedBackScene>();
    ASSERT_NE(fb, nullptr);
    EXPECT_EQ(fb->getStageResult(), 1);
    EXPECT_EQ(fb->getStageHow(), 2);     // found in the first half of the timer
    EXPECT_EQ(fb->getStageHelped(), 0);  // 45 s
    // The host is told the same three values, in the order result, how and helped.
    EXPECT_EQ(takeHostCalls("stageEnded"), std::vector<std::string>{"stageEnded(1,2,0)"});

    // The answer shows after 0.4 s, the evaluation after 0.8 s, the buttons pop in up to 1.8 s.
    engine::Node* answer = findLabel(text("FeedBackSceneCHAnswer", {503}));
    engine::Node* evaluation = findText("FeedBackSceneCHevalLCEB_1");
    ASSERT_NE(answer, nullptr);
    ASSERT_NE(evaluation, nullptr);
    EXPECT_FALSE(onScreen(answer));
    // The waits add up. At 0.5 s the answer is past its 0.4 s and the evaluation still short of
    // 0.8 s, at 0.9 s the evaluation has come, and at 2.4 s the last button is in.
    engine::Driver::wait(0.5f);
    EXPECT_TRUE(onScreen(answer));
    EXPECT_FALSE(onScreen(evaluation));
    engine::Driver::wait(0.4f);
    EXPECT_TRUE(onScreen(evaluation));
    EXPECT_TRUE(static_cast<engine::Label*>(evaluation)->fitsBox());
    engine::Driver::wait(1.5f);
    // Kept in a variable because both counts below have to be made on the same list.
    const auto sounds = takeSounds();
    EXPECT_EQ(countOf(sounds, "Sounds/resultat_1.m4v"), 1);
    EXPECT_EQ(countOf(sounds, "Sounds/bt_overlay_apparition.m4v"), 4);  // details, menu, other kind, replay
    EXPECT_TRUE(context()->getAdvertAlreadySeen());
    screenshot("feedback_training_numbers_gold.png");
}

TEST_F(FeedbackTest, NumbersMedalsByTimeAndLimit) {
    struct Case {
        int gameTime;
        float passed;
        int value;
        const char* picture;  // "" for none
        bool under25, under45, under90;
    };
    // The limits are strict: 25.0 s exactly is no longer under 25 and gives silver. At 60 s only
    // the flag for 90 is left, with bronze. A value one away from the target earns nothing,
    // however fast.
    const Case cases[] = {
        {45, 25.0f, 503, "GFX/RECOMPENSES/ct_medal_cb_argent_big.png", false, true, true},
        {90, 60.0f, 503, "GFX/RECOMPENSES/ct_medal_cb_bronze_big.png", false, false, true},
        {-1, 10.0f, 503, "", false, false, false},  // untimed: never a medal
        {45, 10.0f, 502, "", false, false, false},  // not exact
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.gameTime << " s round, " << c.passed << " s used, value " << c.value);
        // The flags stay in the store from one case to the next. Without this, the first row's
        // under45 would still be set when the second row expects it to be false.
        for (const char* k : {"chiffres_quick_lceb_under25_p1", "chiffres_quick_lceb_under45_p1",
                              "chiffres_quick_lceb_under90_p1"})
            store()->setBoolForKey(k, false);
        numbersTraining(503, 503, c.value, c.gameTime, c.passed);
        showScene(FeedBackScene::scene());
        EXPECT_EQ(flag(store(), "chiffres_quick_lceb_under25_p1"), c.under25);
        EXPECT_EQ(flag(store(), "chiffres_quick_lceb_under45_p1"), c.under45);
        EXPECT_EQ(flag(store(), "chiffres_quick_lceb_under90_p1"), c.under90);
        // Counts every medal picture on the screen, so a second medal beside the right one would
        // fail too. An empty picture name in the table asks for none at all.
        const int medals =
            static_cast<int>(engine::Driver::findAll([](engine::Node* n) {
                                 auto* s = dynamic_cast<engine::Sprite*>(n);
                                 return s && s->getPictureName().find("ct_medal_") != std::string::npos;
                             }).size());
        EXPECT_EQ(medals, *c.picture ? 1 : 0);
        if (*c.picture) {
            EXPECT_NE(findSprite(c.picture), nullptr);
        }
    }
}

TEST_F(FeedbackTest, UnreachableTargetShowsGoalAndBestAndTheStageReport) {
    // Best 2 away, player 40 away: d = 38, a good phrasing, not the best.
    numbersTraining(503, 505, 463, 90, 50);
    // Picks the third of the good phrasings, the one whose key ends in _2.
    scriptRandom({2});
    showScene(FeedBackScene::scene());
    // The best result differs from the target, so the screen gives the goal and the best on
    // separate lines, where a reachable target that was reached gets a single solution line.
    EXPECT_NE(findLabel(text("FeedBackSceneCH_Goal", {503})), nullptr);
    EXPECT_NE(findLabel(text("FeedBackSceneCH_BestResu", {505})), nullptr);
    EXPECT_NE(findText("FeedBackSceneCHevalGood_2"), nullptr);
    FeedBackScene* fb = shown<FeedBackScene>();
    EXPECT_EQ(fb->getStageResult(), 0);
    EXPECT_EQ(fb->getStageHow(), 0);
    EXPECT_EQ(fb->getStageHelped(), 1);  // 90 s
    engine::Driver::wait(2);
    screenshot("feedback_training_numbers_unreachable.png");
}

TEST_F(FeedbackTest, UntimedExactAnswerReportsHowZero) {
    // An exact answer still counts as a result of 1, but without a time limit there is no speed to
    // judge and how stays 0. The helped value is 0 for a 45 s round, 1 for 60 or 90 s and 2 for an
    // untimed one.
    numbersTraining(503, 503, 503, -1, 200, -1);
    showScene(FeedBackScene::scene());
    FeedBackScene* fb = shown<FeedBackScene>();
    EXPECT_EQ(fb->getStageResult(), 1);
    EXPECT_EQ(fb->getStageHow(), 0);
    EXPECT_EQ(fb->getStageHelped(), 2);
}

// ---- training letters ----

TEST_F(FeedbackTest, NineLetterWordAfter40SecondsGivesTheNineLetterBronze) {
    // The arguments are the best word, the player's word, whether it was accepted, the length of
    // the round and the seconds used. At 40 s the limits of 15 and 30 are missed and only 60 is
    // met, hence bronze.
    lettersTraining("écritures", "ECRITURES", true, 60, 40);
    scriptRandom({0});
    showScene(FeedBackScene::scene());
    EXPECT_FALSE(flag(store(), "lettre_quick_got_9_under15_p1"));
    EXPECT_FALSE(flag(store(), "lettre_quick_got_9_under30_p1"));
    EXPECT_TRUE(flag(store(), "lettre_quick_got_9_under60_p1"));
    EXPECT_NE(findSprite("GFX/RECOMPENSES/ct_medal_9l_bronze_big.png"), nullptr);
    // The best word keeps its accents on screen and counts its letters without them.
    EXPECT_NE(findLabel(text("FeedBackSceneLT_BestResu", {"écritures", 9})), nullptr);
    EXPECT_NE(findLabel(text("FeedBackSceneLTevalMLPL_0", {9})), nullptr);
    FeedBackScene* fb = shown<FeedBackScene>();
    EXPECT_EQ(fb->getStageResult(), 1);
    EXPECT_EQ(fb->getStageHow(), 2);
    EXPECT_EQ(fb->getStageHelped(), 1);
    engine::Driver::wait(2);
    screenshot("feedback_training_letters_bronze.png");
}

TEST_F(FeedbackTest, LettersEvaluationsAndReports) {
    struct Case {
        const char* word;
        bool accepted;
        std::string evaluation;
        int how;
    };
    // The best word has nine letters, and the phrasing depends on how far the player's falls
    // short: two for CURIEST and one for ECRITURE, while TRICES, three short, gets the general
    // one. A refused word is told so whatever its length. How is 1 at one letter short, 0 at two,
    // and 2 for both six-letter rows.
    const Case cases[] = {
        {"CRIERS", false, text("FeedBackSceneLTevalBad", {6}), 2},
        {"TRICES", true, text("FeedBackSceneLTeval_1", {6}), 2},
        {"CURIEST", true, text("FeedBackSceneLTevalMLPL-2_1", {7}), 0},
        {"ECRITURE", true, text("FeedBackSceneLTevalMLPL-1_1", {8}), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        lettersTraining("écritures", c.word, c.accepted, 30, 12);
        // Fixes the phrasing at the one ending in _1, which the accepted rows of the table expect.
        scriptRandom({1});
        showScene(FeedBackScene::scene());
        EXPECT_NE(findLabel(c.evaluation), nullptr);
        EXPECT_EQ(shown<FeedBackScene>()->getStageResult(), 0);
        EXPECT_EQ(shown<FeedBackScene>()->getStageHow(), c.how);
        // A medal needs an accepted word of eight letters or more, so only ECRITURE has one,
        // although its stage result is 0 because the best word was longer.
        EXPECT_EQ(engine::Driver::findAll([](engine::Node* n) {
                      auto* s = dynamic_cast<engine::Sprite*>(n);
                      return s && s->getPictureName().find("ct_medal_") != std::string::npos;
                  }).size(),
                  c.accepted && std::string(c.word).size() >= 8 ? 1u : 0u);
    }
}

// ---- match layouts ----

TEST_F(FeedbackTest, MatchWithoutPointsNeverCounts) {
    // The arguments are the player's word and outcome code, the opponent's word and code, and the
    // points. The codes are equal here, which reads as a draw.
    lettersMatch("ABCDE", 4, "ABCD", 4, 0);
    showScene(FeedBackScene::scene());
    // Longer than a count takes, so the missing sound means that no count ran and not that it had
    // yet to start.
    engine::Driver::wait(2);
    EXPECT_NE(findText("FeedBackScenePointsNone"), nullptr);
    EXPECT_EQ(countOf(takeSounds(), "Sounds/score-ding8.m4v"), 0);
    EXPECT_NE(findText("FeedBackSceneDraw"), nullptr);
    EXPECT_EQ(shown<FeedBackScene>()->getPointsCounter(), 0);
}

TEST_F(FeedbackTest, OpponentWinsNumbersGameAndOnlyTheOpponentPulses) {
    numbersMatch(480, 4, 500, 3, 7);
    showScene(FeedBackScene::scene());
    const std::string adversary = gLocalizedString("AdversaireName04");
    EXPECT_NE(findLabel(text("FeedBackSceneWin", {adversary})), nullptr);
    EXPECT_NE(findText("FeedBackSceneSoloTitleCH"), nullptr);
    EXPECT_NE(findText("FeedBackSceneCH_PProche"), nullptr);
    EXPECT_NE(findText("FeedBackSceneCH_PasMieux"), nullptr);
    EXPECT_NE(findLabel("480"), nullptr);
    EXPECT_NE(findLabel("500"), nullptr);
    engine::Node* player = findSprite("GFX/AVATARS/ct_avatar_03.png");
    engine::Node* opponent = findSprite("GFX/SOLO/ct_avatar04.png");
    ASSERT_NE(player, nullptr);
    ASSERT_NE(opponent, nullptr);
    float playerMax = 0, opponentMax = 0;
    // The avatars' scale is sampled at every frame and the largest value kept, since a single look
    // could fall where a pulse is back at its normal size. The player's must never leave 1.
    for (int frame = 0; frame < 90; ++frame) {
        engine::Driver::frames(1);
        playerMax = std::max(playerMax, player->getScale());
        opponentMax = std::max(opponentMax, opponent->getScale());
    }
    EXPECT_FLOAT_EQ(playerMax, 1.0f);
    EXPECT_GT(opponentMax, 1.05f);
    EXPECT_NE(findLabel(text("FeedBackScenePoints", {7})), nullptr);
    EXPECT_NE(findLabel(text("FeedBackScenePointsFor", {adversary})), nullptr);
    // One sound for each of the seven points.
    EXPECT_EQ(countOf(takeSounds(), "Sounds/score-ding8.m4v"), 7);
    // The computer's calculation is one tap away.
    EXPECT_NE(engine::Driver::findAll([](engine::Node* n) {
                  auto* b = dynamic_cast<Button*>(n);
                  return b && b->getPosition() == engine::Vec2(848, 498);
              }).size(),
              0u);
    screenshot("feedback_match_numbers.png");
}

TEST_F(FeedbackTest, PointsCountUpInAboutOneSecondWithOneSoundEach) {
    lettersMatch("ECRITURE", 2, "TRICES", 3, 8);
    showScene(FeedBackScene::scene());
    // The count starts from a visible 0, and that first value makes no sound: eight points give
    // eight sounds below.
    EXPECT_NE(findLabel(text("FeedBackScenePoints", {0})), nullptr);
    Button* next = nullptr;
    for (engine::Node* n : engine::Driver::findAll([](engine::Node* n) { return dynamic_cast<Button*>(n); }))
        if (static_cast<Button*>(n)->getButtonItem()->getBaseName() == "GFX/COMMON/bt_suite")
            next = static_cast<Button*>(n);
    ASSERT_NE(next, nullptr);
    EXPECT_FLOAT_EQ(next->getScale(), 0.0f);  // pops in after 1.4 s
    // Eight points in about a second puts the count near 4 here. The bounds are wide on purpose,
    // so that only a count that has barely started or has already finished fails.
    engine::Driver::wait(0.5f);
    const int halfway = shown<FeedBackScene>()->getPointsCounter();
    EXPECT_GT(halfway, 1);
    EXPECT_LT(halfway, 8);
    // Now 1.2 s in: the count is complete while the continue button is still waiting for its 1.4
    // s.
    engine::Driver::wait(0.7f);
    EXPECT_NE(findLabel(text("FeedBackScenePoints", {8})), nullptr);
    EXPECT_FLOAT_EQ(next->getScale(), 0.0f);
    // At 2.2 s the button has finished popping in, and the counter has stopped at 8 without
    // running past it.
    engine::Driver::wait(1);
    EXPECT_FLOAT_EQ(next->getScale(), 1.0f);
    EXPECT_EQ(shown<FeedBackScene>()->getPointsCounter(), 8);
    EXPECT_EQ(countOf(takeSounds(), "Sounds/score-ding8.m4v"), 8);
    EXPECT_NE(findLabel(text("FeedBackSceneWin", {"Léa"})), nullptr);
    EXPECT_NE(findLabel(text("FeedBackSceneLT_LongCount", {8})), nullptr);
    EXPECT_NE(findText("FeedBackSceneLT_PasMieux"), nullptr);
    screenshot("feedback_match_letters.png");
}

// Words are kept in plain capitals; they are shown as the dictionary spells
// them, in capitals with their accents. A word it does not have stays as entered.
TEST_F(FeedbackTest, WordsAreShownWithTheDictionarysAccentsInCapitals) {
    // Dictionaries are loaded by word length: 5 for FOUEE and 3 for EPI. The accents are looked up
    // there.
    for (int length : {3, 5}) ASSERT_TRUE(context()->loadGameDictionary(length));
    lettersMatch("FOUEE", 2, "EPI", 3, 8);
    showScene(FeedBackScene::scene());
    EXPECT_TRUE(onScreen(findLabel("FOUÉE")));
    EXPECT_TRUE(onScreen(findLabel("ÉPI")));
    // The plain spelling must not show anywhere, not even beside the accented one.
    EXPECT_EQ(findLabel("FOUEE"), nullptr);

    lettersTraining("fouée", "ZQXW", false, 30, 12);
    showScene(FeedBackScene::scene());
    // Looks for part of a label's text, because the word appears inside a longer sentence.
    EXPECT_NE(engine::Driver::findLabelContaining("ZQXW"), nullptr);
}

TEST_F(FeedbackTest, TheComputersBlunderReadsAsNoWordAndTheDetailsButtonsSayWhatTheyShow) {
    // The computer's blunder is stored as a row of dots. The screen must put a text in its place
    // and never show the dots, nor the wording for a bad word.
    lettersMatch("ECRITURE", 1, ".......", 4, 8);
    showScene(FeedBackScene::scene());
    engine::Driver::wait(2);
    EXPECT_NE(findText("FeedBackSceneLT_NoWord"), nullptr);
    EXPECT_NE(findText("FeedBackSceneLT_NoValidWord"), nullptr);
    EXPECT_EQ(findLabel("......."), nullptr);
    EXPECT_EQ(findText("FeedBackSceneLT_Bad"), nullptr);
    EXPECT_NE(findText("FeedBackSceneWordsButton"), nullptr);

    // Shown after the letters match because the buttons differ by game: letters offer the words,
    // numbers a solution and the details.
    numbersMatch(480, 4, 500, 3, 7);
    showScene(FeedBackScene::scene());
    EXPECT_NE(findText("FeedBackSceneSolutionButton"), nullptr);
    EXPECT_NE(findText("FeedBackSceneDetailsButton"), nullptr);
}

TEST_F(FeedbackTest, DuoTitleNamesTheGuest) {
    // The extra last argument, which the other matches leave out, makes this a match against a
    // guest, with the guest's name and avatar in the opponent's place.
    lettersMatch("ECRITURE", 2, "ECRITURE", 2, 8, 2);
    showScene(FeedBackScene::scene());
    EXPECT_NE(findText("FeedBackSceneDuoTitleLT"), nullptr);
    EXPECT_NE(findLabel("Tom"), nullptr);
    EXPECT_NE(findSprite("GFX/AVATARS/ct_avatar_07.png"), nullptr);
    EXPECT_NE(findText("FeedBackSceneDraw"), nullptr);
    // Both scored with equal codes: both avatars pulse.
    engine::Node* player = findSprite("GFX/AVATARS/ct_avatar_03.png");
    engine::Node* guest = findSprite("GFX/AVATARS/ct_avatar_07.png");
    float playerMax = 0, guestMax = 0;
    // Each avatar keeps its own largest scale, as the two need not peak in the same frame.
    for (int frame = 0; frame < 60; ++frame) {
        engine::Driver::frames(1);
        playerMax = std::max(playerMax, player->getScale());
        guestMax = std::max(guestMax, guest->getScale());
    }
    EXPECT_GT(playerMax, 1.05f);
    EXPECT_GT(guestMax, 1.05f);
}

TEST_F(FeedbackTest, BackFromDetailsShowsEverythingAtOnceWithoutSound) {
    numbersMatch(503, 1, 500, 4, 10);
    // Marks the screen as reached from the details. It has to be set before the scene is shown,
    // and it skips the entrance: the points stand at 10 at once and the buttons at full size.
    context()->setLastScene(6);
    showScene(FeedBackScene::scene());
    EXPECT_NE(findLabel(text("FeedBackScenePoints", {10})), nullptr);
    // Leaves time for a normal count and its sounds to run, so the empty list shows that none was
    // due.
    engine::Driver::wait(1.5f);
    EXPECT_EQ(takeSounds(), std::vector<std::string>{});
    for (engine::Node* n : engine::Driver::findAll([](engine::Node* n) { return dynamic_cast<Button*>(n); }))
        EXPECT_FLOAT_EQ(n->getScale(), 1.0f) << n->describe();
}

TEST_F(FeedbackTest, BackFromDetailsToTrainingReportsTheStageOnce) {
    numbersTraining(503, 503, 503, 45, 30);
    showScene(FeedBackScene::scene());
    // Reading the calls also removes them, which is why the second check can expect an empty list
    // and not the same report again.
    EXPECT_EQ(takeHostCalls("stageEnded"), std::vector<std::string>{"stageEnded(1,2,0)"});
    // The round itself is left as it was. Only the scene it is reached from changes, and that
    // alone must hold back a second report.
    context()->setLastScene(6);
    showScene(FeedBackScene::scene());
    EXPECT_EQ(takeHostCalls("stageEnded"), std::vector<std::string>{});
    // Everything is in place at once.
    EXPECT_TRUE(onScreen(findLabel(text("FeedBackSceneCHAnswer", {503}))));
    // Taking the first match relies on there being a menu button, as there is in training.
    engine::Node* menu = engine::Driver::findAll([](engine::Node* n) {
                             auto* b = dynamic_cast<Button*>(n);
                             return b && b->getButtonItem()->getBaseName() == "GFX/COMMON/bt_menu";
                         }).front();
    EXPECT_TRUE(onScreen(menu));
    // Checked without any wait: the button is already at its final place.
    EXPECT_EQ(menu->getPosition(), engine::Vec2(52, 586));
}

// ---- ways out ----

TEST_F(FeedbackTest, BackKeyLeavesTrainingForTheMenuButNotAMatch) {
    numbersMatch(503, 1, 500, 4, 10);
    showScene(FeedBackScene::scene());
    engine::Driver::back();
    // The change of screen shows only after a frame has run. Without it, this check would pass
    // even if the key did leave the match.
    engine::Driver::frames(1);
    EXPECT_NE(shown<FeedBackScene>(), nullptr);

    numbersTraining(503, 503, 500, 45, 30);
    showScene(FeedBackScene::scene());
    engine::Driver::back();
    engine::Driver::frames(1);
    EXPECT_EQ(runningScreen(), "MainMenuScene");
}

TEST_F(FeedbackTest, TrainingButtonsLeadOnAndClearTheAdvertFlags) {
    // A marker outside the buttons, compared below to choose the key instead of a tap.
    const engine::Vec2 kEnter(-1, -1);  // the Return key instead of a tap
    struct Case {
        const char* what;
        int playMode;
        bool seenTutorial;
        engine::Vec2 tap;
        std::string screen;
        int playModeAfter;
        bool advertCleared;
    };
    // Play mode 2 is numbers and 3 is letters. The button at 640 replays the same game, through
    // the first play screen if its tutorial was not seen, while the one at 320 goes to the time
    // selection and switches 2 to 3 or 3 to 2. The menu changes neither the mode nor the advert
    // flags.
    const Case cases[] = {
        {"replay numbers, tutorial seen", 2, true, {640, 104}, "ChiffresScene", 2, true},
        {"replay numbers, first time", 2, false, {640, 104}, "FirstPlayScene", 2, true},
        {"replay letters, tutorial seen", 3, true, {640, 104}, "LettresScene", 3, true},
        {"replay letters, first time", 3, false, {640, 104}, "FirstPlayScene", 3, true},
        {"letters from numbers", 2, true, {320, 104}, "TimeSelectScene", 3, true},
        {"numbers from letters", 3, true, {320, 104}, "TimeSelectScene", 2, true},
        {"menu", 2, true, {52, 586}, "MainMenuScene", 2, false},
        // Enter presses Rejouer.
        {"Enter replays numbers", 2, true, kEnter, "ChiffresScene", 2, true},
        {"Enter replays letters", 3, true, kEnter, "LettresScene", 3, true},
    };
    // The Return rows depend on this, and it is needed once for the whole table.
    KeyShortcuts::install();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both games get the same value, so each row works whichever of the two flags its game
        // reads.
        store()->setBoolForKey("firstPlayChiffreSeen_p1", c.seenTutorial);
        store()->setBoolForKey("firstPlayLetterSeen_p1", c.seenTutorial);
        if (c.playMode == 2)
            numbersTraining(503, 503, 500, 45, 30);
        else
            lettersTraining("écritures", "TRICES", true, 30, 12);
        // Showing the feedback marks the advert as seen, so with this both flags are true before
        // the button is used and a cleared pair can only be its doing.
        context()->setAllowAdvert(true);
        context()->setLastScene(6);  // without the entrance: every button in place at once
        showScene(FeedBackScene::scene());
        if (c.tap == kEnter)
            engine::Driver::key("Return");
        else
            engine::Driver::tap(c.tap.x, c.tap.y);
        engine::Driver::frames(1);
        EXPECT_NE(runningScreen().find(c.screen), std::string::npos) << runningScreen();
        EXPECT_EQ(context()->getPlayMode(), c.playModeAfter);
        // Cleared means that both are false. The menu row expects the opposite, that at least one
        // is still set.
        EXPECT_EQ(!context()->getAdvertAlreadySeen() && !context()->getAllowAdvert(), c.advertCleared);
    }
}

TEST_F(FeedbackTest, DetailsButtonsSetTheDetailsMode) {
    struct Case {
        const char* what;
        bool letters;
        engine::Vec2 tap;
        int detailsMode;
    };
    // The button at 238 opens the best solution, and its mode depends on the game, 1 for numbers
    // and 2 for letters. The one at 498 opens the computer's calculation as mode 3.
    const Case cases[] = {
        {"best calculation", false, {848, 238}, 1},
        {"longest words", true, {848, 238}, 2},
        {"the computer's calculation", false, {848, 498}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.letters)
            lettersMatch("ECRITURE", 2, "TRICES", 3, 8);
        else
            numbersMatch(503, 1, 500, 4, 10);
        // Skips the entrance, so the buttons can take a tap straight away.
        context()->setLastScene(6);
        showScene(FeedBackScene::scene());
        engine::Driver::tap(c.tap.x, c.tap.y);
        engine::Driver::frames(1);
        EXPECT_EQ(runningScreen(), "DetailsScene");
        EXPECT_EQ(context()->getDetailsMode(), c.detailsMode);
    }
}

TEST_F(FeedbackTest, ContinueAfterAMatchGameOpensTheGameHandler) {
    lettersMatch("ECRITURE", 2, "TRICES", 3, 8);
    // Both flags start as true so that the checks at the end show a real change.
    context()->setAdvertAlreadySeen(true);
    context()->setAllowAdvert(true);
    showScene(FeedBackScene::scene());
    // The entrance runs here, and the continue button appears only after 1.4 s; an earlier tap
    // would find nothing to press.
    engine::Driver::wait(1.7f);
    engine::Driver::tap(908, 52);
    engine::Driver::frames(1);
    EXPECT_NE(runningScreen().find("GameHandlerScene"), std::string::npos) << runningScreen();
    EXPECT_FALSE(context()->getAdvertAlreadySeen());
    EXPECT_FALSE(context()->getAllowAdvert());
}

// ---- texts in their places ----

TEST_F(FeedbackTest, EveryEvaluationFitsItsBoxAndTheLinesClearTheDetailsButton) {
    // Has one wording and so no number in its key. The eight groups below have three each, which
    // makes 25 texts in all.
    std::vector<std::string> keys = {"FeedBackSceneLTevalBad"};
    for (const char* base :
         {"FeedBackSceneCHevalLCEB_", "FeedBackSceneCHevalLRLPP_", "FeedBackSceneCHevalGood_",
          "FeedBackSceneCHevalBad_", "FeedBackSceneLTevalMLPL_", "FeedBackSceneLTevalMLPL-1_",
          "FeedBackSceneLTevalMLPL-2_", "FeedBackSceneLTeval_"})
        for (int i = 0; i < 3; ++i) keys.push_back(base + std::to_string(i));
    for (const std::string& key : keys) {
        // Filled in with 10, since two digits take more room than one.
        engine::Label* label =
            engine::Label::create(text(key, {10}), "Thonburi", 31.5f, engine::Size(400, 200),
                                  engine::TextHAlign::Center, engine::TextVAlign::Center);
        EXPECT_TRUE(label->fitsBox()) << key;
    }
    // Lines centred on x = 480 end before the details button (848, its half width 40).
    for (const std::string& line :
         {text("FeedBackSceneCH_Solution", {999}), text("FeedBackSceneCH_BestResu", {999}),
          text("FeedBackSceneCH_Goal", {999}), text("FeedBackSceneLT_BestResu", {"anticonstitution", 10}),
          text("FeedBackSceneLT_PLong")}) {
        // Made without a box, so that getTextSize gives the natural width of the line.
        engine::Label* label = engine::Label::create(line, "Thonburi", 38.5f);
        // 808 is 848 less the half width of 40. A centred line may therefore be just under 656
        // wide, twice the 328 from 480 to 808.
        EXPECT_LT(480 + label->getTextSize().width / 2, 808) << line;
    }
    // The answer clears the avatar (234) and the medal (714) in training.
    engine::Label* answer = engine::Label::create(text("FeedBackSceneCHAnswer", {999}), "Thonburi", 38.5f);
    // The right side comes to 184, so the answer must be narrower than 368. Being centred on 480,
    // it then also starts to the right of 296, past the avatar's 234.
    EXPECT_LT(answer->getTextSize().width / 2, 714 - 50 - 480) << answer->getString();
}
