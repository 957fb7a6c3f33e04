// The round details: the best calculation, the computer's calculation and the
// longest words five to a page, and the way back to the feedback screen.
#include "MenuFixture.h"
#include "engine/Array.h"
#include "stats/DetailsScene.h"

using menutest::MenuTest;

namespace {

class DetailsTest : public MenuTest {
  protected:
    // Refills the context's own list in place with count words, starting over at the first
    // spelling after the sixteenth. The tests call it after the letters helper and before the
    // scene is shown.
    void words(int count) {
        engine::Array* list = context()->getLongestWordList();
        list->removeAllObjects();
        static const char* const kWords[] = {"écritures", "curiste", "recuit", "cuites", "ecrire", "tricher",
                                             "curiet",    "cirure",  "rectus", "sucrer", "tercis", "recrus",
                                             "surcite",   "ecruit",  "tuiler", "tricot"};
        for (int i = 0; i < count; ++i) list->addObject(engine::String::create(kWords[i % 16]));
    }
    // Finds the word list by its exact place, (480, 204), because its text changes with the page.
    // When no label stands there it returns "(none)", so a comparison fails with a readable
    // message. Moving the list on the screen means changing this position too.
    std::string listShown() {
        for (engine::Node* n : engine::Driver::findAll([](engine::Node* n) {
                 auto* l = dynamic_cast<engine::Label*>(n);
                 return l && l->getPosition() == engine::Vec2(480, 204);
             }))
            return static_cast<engine::Label*>(n)->getString();
        return "(none)";
    }
    DetailsScene* details() { return shown<DetailsScene>(); }
};

}  // namespace

// With the target reached, the solution line stands alone at height 422. The goal line is absent,
// and a label holding a single space is present.
TEST_F(DetailsTest, TargetReachedShowsTheSolutionLineAndTheCalculation) {
    numbersTraining(503, 503, 500, 45, 30);
    context()->setDetailsMode(1);
    showScene(DetailsScene::scene());
    EXPECT_EQ(context()->getLastScene(), 6);
    engine::Node* solution = findLabel(text("FeedBackSceneCH_Solution", {503}));
    ASSERT_NE(solution, nullptr);
    EXPECT_EQ(solution->getPosition(), engine::Vec2(494, 422));
    EXPECT_NE(findLabel(" "), nullptr);
    EXPECT_EQ(findLabel(text("FeedBackSceneCH_Goal", {503})), nullptr);
    EXPECT_TRUE(onScreen(findLabel("25 × 4 = 100\n100 × 5 = 500\n500 + 3 = 503")));
    EXPECT_TRUE(onScreen(findText("FeedBackSceneTrainTitleCH")));
    EXPECT_TRUE(onScreen(findText("DetailsSceneBestCHTitle")));
    screenshot("details_best_calculation.png");
}

// A target of 503 with a best result of 501 needs two lines, the goal at height 448 and the best
// result at 390, instead of the single line at 422.
TEST_F(DetailsTest, TargetOutOfReachShowsGoalAndBestResult) {
    numbersMatch(500, 2, 490, 4, 10);
    // The best value and its calculation are set after numbersMatch, so they are what the scene
    // reads. The calculation is given with a plain "x", and the label is expected to show "×".
    context()->setPlayBestCHValue(501);
    context()->setPlayBestCHCalc("100 x 5 = 500\n500 + 1 = 501");
    context()->setDetailsMode(1);
    showScene(DetailsScene::scene());
    EXPECT_EQ(findLabel(text("FeedBackSceneCH_Goal", {503}))->getPosition(), engine::Vec2(494, 448));
    EXPECT_EQ(findLabel(text("FeedBackSceneCH_BestResu", {501}))->getPosition(), engine::Vec2(494, 390));
    EXPECT_NE(findLabel("100 × 5 = 500\n500 + 1 = 501"), nullptr);
    EXPECT_NE(findText("FeedBackSceneSoloTitleCH"), nullptr);
}

// Mode 3 shows the opponent's calculation under a title that carries the opponent's name. The goal
// is a single line here, so it takes the height 422 that the solution line has in mode 1.
TEST_F(DetailsTest, TheComputersCalculation) {
    numbersMatch(500, 2, 503, 1, 10);
    context()->setDetailsMode(3);
    showScene(DetailsScene::scene());
    EXPECT_TRUE(onScreen(findLabel(text("DetailsSceneAdvCHTitle", {gLocalizedString("AdversaireName04")}))));
    EXPECT_EQ(findLabel(text("FeedBackSceneCH_Goal", {503}))->getPosition(), engine::Vec2(494, 422));
    EXPECT_TRUE(onScreen(findLabel("100 × 5 = 500\n500 + 3 = 503")));
    screenshot("details_cpu_calculation.png");
}

TEST_F(DetailsTest, TwelveWordsMakeThreePagesWithArrowsOnlyWhereTheyLead) {
    lettersTraining("écritures", "CURISTE", true, 30, 20);
    words(12);
    context()->setDetailsMode(2);
    showScene(DetailsScene::scene());
    // The title takes the number of words, 12, and 9, the letter count of "écritures", the longest
    // of them.
    EXPECT_TRUE(onScreen(findLabel(text("DetailsSceneWordCount", {12, 9}))));
    Button* left = button("GFX/AIDE/bt_aide_arrow_left");
    Button* right = button("GFX/AIDE/bt_aide_arrow_right");
    // The first page holds words 0 to 4 of the list. A line break follows each word, the last one
    // included, so the expected text must end with one.
    EXPECT_EQ(listShown(), "écritures\ncuriste\nrecuit\ncuites\necrire\n");
    EXPECT_FALSE(onScreen(left));
    EXPECT_TRUE(onScreen(right));
    screenshot("details_words_page1.png");

    tapButton(right);
    EXPECT_EQ(listShown(), "tricher\ncuriet\ncirure\nrectus\nsucrer\n");
    EXPECT_TRUE(onScreen(left));
    EXPECT_TRUE(onScreen(right));
    tapButton(right);
    // Two full pages use up ten of the twelve words, which leaves words 10 and 11 for the last
    // page.
    EXPECT_EQ(listShown(), "tercis\nrecrus\n");
    // Pages are counted from 0 here, so 2 is the third page.
    EXPECT_EQ(details()->getPage(), 2);
    EXPECT_FALSE(onScreen(right));
    // The arrow must be disabled as well as out of sight, so that it cannot lead past the last
    // page.
    EXPECT_FALSE(enabled(right));
    screenshot("details_words_page3.png");

    tapButton(left);
    EXPECT_TRUE(onScreen(right));
    tapButton(left);
    EXPECT_EQ(details()->getPage(), 0);
    EXPECT_EQ(listShown(), "écritures\ncuriste\nrecuit\ncuites\necrire\n");
    EXPECT_FALSE(onScreen(left));
    EXPECT_FALSE(enabled(left));
}

// One word is the telling case: by the rule in PageCounts a part page adds one to the count, yet
// no arrow may show while the words fit on one page. The empty list and the exactly full page are
// the other two edges.
TEST_F(DetailsTest, FiveWordsOrFewerHaveNoArrows) {
    for (int count : {0, 1, 5}) {
        SCOPED_TRACE(count);
        lettersMatch("ECRIRE", 2, "CUITES", 2, 6);
        words(count);
        context()->setDetailsMode(2);
        showScene(DetailsScene::scene());
        EXPECT_FALSE(onScreen(button("GFX/AIDE/bt_aide_arrow_left")));
        EXPECT_FALSE(onScreen(button("GFX/AIDE/bt_aide_arrow_right")));
        EXPECT_NE(findText("FeedBackSceneSoloTitleLT"), nullptr);
    }
}

// Mode 0 matches none of the three views, so the scene must hold no label at all, while the close
// button still offers a way out and the last scene is still recorded as 6.
TEST_F(DetailsTest, AnUnknownDetailsModeShowsOnlyTheCloseButton) {
    context()->setDetailsMode(0);
    showScene(DetailsScene::scene());
    EXPECT_TRUE(onScreen(button("GFX/COMMON/bt_close")));
    EXPECT_EQ(engine::Driver::findAll([](engine::Node* n) { return dynamic_cast<engine::Label*>(n); }).size(),
              0u);
    EXPECT_EQ(context()->getLastScene(), 6);
}

// The count is the number of full pages of five, taken as 1 when there is none, plus 1 for a
// remainder: 3 words give 1 + 1 = 2, 5 give 1 + 0 = 1, 11 give 2 + 1 = 3 and 16 give 3 + 1 = 4.
TEST_F(DetailsTest, PageCounts) {
    struct Case {
        int words, pages;
    };
    // Fewer than ten words count one page, plus one for a part page: the arrows never lead past the words.
    const Case cases[] = {{0, 1},  {3, 2},  {5, 1},  {6, 2},  {9, 2},
                          {10, 2}, {11, 3}, {12, 3}, {15, 3}, {16, 4}};
    for (const Case& c : cases) EXPECT_EQ(DetailsScene::pageCountFor(c.words), c.pages) << c.words;
}

// The points label is looked up with no wait after the close button and after a single frame for
// the back key, so the test fails if the feedback plays its entrance again. The numbers match
// leaves by the button, the letters match by the key.
TEST_F(DetailsTest, CloseAndBackKeyRebuildTheFeedbackWithoutItsEntrance) {
    numbersMatch(500, 2, 490, 4, 10);
    context()->setDetailsMode(1);
    showScene(DetailsScene::scene());
    tapButton(button("GFX/COMMON/bt_close"));
    EXPECT_EQ(runningScreen(), "FeedBackScene");
    EXPECT_NE(findLabel(text("FeedBackScenePoints", {10})), nullptr);  // at once

    context()->setDetailsMode(2);
    lettersMatch("ECRIRE", 2, "CUITES", 2, 6);
    words(7);
    showScene(DetailsScene::scene());
    engine::Driver::back();
    engine::Driver::frames(1);
    EXPECT_EQ(runningScreen(), "FeedBackScene");
    EXPECT_NE(findLabel(text("FeedBackScenePoints", {6})), nullptr);
    EXPECT_NE(findText("FeedBackScenePointsEach"), nullptr);  // both scored
}
