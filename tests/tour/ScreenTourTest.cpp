// A tour of the built screens on four screen shapes (the design size, 16:9,
// 4:3 and a very wide phone): at every state a player meets, each visible text
// fits its box and lies inside the visible part of the screen.
//
// ZORM_TOUR_SHOTS=1 in the environment also writes a screenshot of each state
// to <build>/screenshots/tour/<width>x<height>/, for a look by eye.
#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>

#include "../numbers_screen/RoundFixture.h"
#include "GameHarness.h"
#include "engine/Array.h"
#include "letters/LettresScene.h"
#include "match/FeedBackScene.h"
#include "numbers/ChiffresScene.h"
#include "profiles/CreateProfileScene.h"
#include "shell/FirstPlayScene.h"
#include "shell/MainMenuScene.h"
#include "shell/TipsScene.h"
#include "shell/WelcomeScene.h"
#include "stats/DetailsScene.h"
#include "stats/TimeSelectScene.h"

namespace {

using engine::Driver;

constexpr float kNextX = 908, kNextY = 52;

class ScreenTour : public gametest::GameTest, public ::testing::WithParamInterface<engine::Size> {
  protected:
    ScreenTour() { frameSize = GetParam(); }

    // The context and the reference frame as the start sequence leaves them, a profile in slot 1.
    void prepare() {
        engine::Director* director = engine::Director::getInstance();
        director->setDesignResolutionSize(1136, 720, engine::ResolutionPolicy::NoBorder);
        director->setAnimationInterval(1.0 / 60);
        Singleton* game = context();
        game->initDeviceResolutionSettings();
        Driver::setReferenceFrame(game->getRefOriginPos(), game->getRefOriginScale());
        store()->setIntegerForKey("currentPlayer", 1);
        store()->setBoolForKey("profileCreated_p1", true);
        // Names as long as the profile screen takes them.
        store()->setStringForKey("userName_p1", "Maximili");
        store()->setIntegerForKey("userAvatar_p1", 3);
        store()->setIntegerForKey("currentAdversaire_p1", 10);
        store()->setStringForKey("guestName_p1", "Berangèr");
        store()->setIntegerForKey("guestAvatar_p1", 7);
        for (const char* f : {"firstPlayChiffreSeen_p1", "firstPlayLetterSeen_p1", "firstPlayDuoSeen_p1"})
            store()->setBoolForKey(f, true);
        store()->flush();
    }

    // The part of the screen a label's text covers: its whole box when it has
    // none, else the text placed in the box as the label aligns it.
    static engine::Rect inkOf(engine::Label* label) {
        const engine::Rect box = label->worldBoundingBox();
        const engine::Size dims = label->getDimensions();
        if (dims.width <= 0 || dims.height <= 0) return box;
        const float sx = box.size.width / dims.width, sy = box.size.height / dims.height;
        const float w = std::min(label->getTextSize().width, dims.width) * sx;
        const float h = std::min(label->getTextSize().height, dims.height) * sy;
        float x = box.minX(), y = box.minY();
        if (label->getHorizontalAlignment() == engine::TextHAlign::Center) x += (box.size.width - w) / 2;
        if (label->getHorizontalAlignment() == engine::TextHAlign::Right) x += box.size.width - w;
        if (label->getVerticalAlignment() == engine::TextVAlign::Center) y += (box.size.height - h) / 2;
        if (label->getVerticalAlignment() == engine::TextVAlign::Top) y += box.size.height - h;
        return engine::Rect(x, y, w, h);
    }

    // Every label on screen fits its box and its text stands inside the visible area.
    void look(const std::string& state) {
        SCOPED_TRACE(state);
        engine::Director* director = engine::Director::getInstance();
        const engine::Vec2 o = director->getVisibleOrigin();
        const engine::Size s = director->getVisibleSize();
        const float slack = 1.0f;  // a 16:9 frame shows half a point less than the reference frame
        for (engine::Node* n :
             Driver::findAll([](engine::Node* n) { return dynamic_cast<engine::Label*>(n); })) {
            auto* label = static_cast<engine::Label*>(n);
            if (label->getString().empty() || !onScreen(label)) continue;
            const engine::Rect box = inkOf(label);
            EXPECT_TRUE(label->fitsBox())
                << "'" << label->getString() << "' is " << label->getTextSize().width << " x "
                << label->getTextSize().height << " in a box of " << label->getDimensions().width << " x "
                << label->getDimensions().height;
            EXPECT_TRUE(box.minX() >= o.x - slack && box.maxX() <= o.x + s.width + slack &&
                        box.minY() >= o.y - slack && box.maxY() <= o.y + s.height + slack)
                << "'" << label->getString() << "' spans (" << box.minX() << ", " << box.minY() << ") to ("
                << box.maxX() << ", " << box.maxY() << "), the screen shows (" << o.x << ", " << o.y
                << ") to (" << o.x + s.width << ", " << o.y + s.height << ")";
        }
        if (std::getenv("ZORM_TOUR_SHOTS")) {
            std::ostringstream name;
            name << "tour/" << frameSize.width << "x" << frameSize.height << "/" << state << ".png";
            screenshot(name.str());
        }
    }

    static void fastWait(float seconds, float frame = 0.1f) {
        engine::Director* director = engine::Director::getInstance();
        const double normal = director->getAnimationInterval();
        director->setAnimationInterval(frame);
        Driver::wait(seconds);
        director->setAnimationInterval(normal);
    }

    template <class T>
    T* shown() {
        engine::Scene* scene = running();
        if (!scene) return nullptr;
        for (engine::Node* child : scene->getChildren())
            if (auto* t = dynamic_cast<T*>(child)) return t;
        return nullptr;
    }
};

TEST_P(ScreenTour, FirstStartToTheMainMenu) {
    startGame();
    Driver::frames(1);
    Driver::wait(0.3f);
    look("splash");
    Driver::tap(kNextX, kNextY);
    Driver::wait(0.3f);
    look("intro");
    Driver::tap(kNextX, kNextY);
    ASSERT_NE(shown<CreateProfileScene>(), nullptr);
    look("profile-new");
    Driver::tap(480, 438);
    Driver::type("Maximili");
    look("profile-typed");
    Driver::tap(kNextX, kNextY);
    ASSERT_NE(shown<WelcomeScene>(), nullptr);
    Driver::wait(0.4f);
    look("welcome-first");
    Driver::tap(kNextX, kNextY);
    ASSERT_NE(shown<MainMenuScene>(), nullptr);
    Driver::wait(1.5f);
    look("menu");
    Driver::back();
    look("menu-exit");
}

TEST_P(ScreenTour, LaterStartThroughTheTips) {
    context();
    store()->setBoolForKey("firstBootSeen_p1", true);
    store()->setBoolForKey("profileCreated_p1", true);
    store()->setBoolForKey("firstWelcomeSeen_p1", true);
    store()->setStringForKey("userName_p1", "Maximili");
    store()->setIntegerForKey("userAvatar_p1", 7);
    store()->setIntegerForKey("currentAdversaire_p1", 10);
    store()->setIntegerForKey("lettre_quick_play_count_p1", 3);
    store()->setIntegerForKey("chiffre_quick_play_count_p1", 4);
    store()->setIntegerForKey("tips1length", 8);
    store()->setStringForKey("tips1word", "triangle+integral");
    store()->setIntegerForKey("tips2length", 10);
    store()->setStringForKey("tips2word", "crieraient+recreerait");
    store()->flush();
    Singleton::kill();
    scriptRandom({2, 1});
    startGame();
    ASSERT_NE(shown<TipsScene>(), nullptr);
    fastWait(0.5f);
    look("tips-1");
    Driver::tap(kNextX, kNextY);
    fastWait(0.5f);
    look("tips-2");
    Driver::tap(kNextX, kNextY);
    ASSERT_NE(shown<WelcomeScene>(), nullptr);
    fastWait(0.5f);
    look("welcome-status");
}

TEST_P(ScreenTour, ProfileConfirmation) {
    startGame();
    prepare();
    store()->setIntegerForKey("userRoundLenght_p1", 12);
    store()->setBoolForKey("currentSoloNewGame_p1", false);
    store()->setIntegerForKey("currentSoloGame_p1", 3);
    context()->setSoloNbGames(12);
    context()->setLastScene(3);
    store()->flush();
    showScene(CreateProfileScene::scene());
    look("profile-edit");
    Driver::tap(200, 120);  // 12 -> 8
    Driver::tap(kNextX, kNextY);
    look("profile-confirm");
}

TEST_P(ScreenTour, TimeSelectAndTutorials) {
    prepare();
    context()->setGameMode(1);
    context()->setPlayMode(2);
    showScene(TimeSelectScene::scene());
    look("time-numbers");
    context()->setPlayMode(3);
    showScene(TimeSelectScene::scene());
    look("time-letters");
    struct Tutorial {
        int playMode, pages;
        const char* name;
    };
    for (const Tutorial& t : {Tutorial{2, 3, "numbers"}, Tutorial{3, 4, "letters"}, Tutorial{10, 5, "duo"}}) {
        context()->setPlayMode(t.playMode);
        showScene(FirstPlayScene::scene());
        for (int page = 1; page <= t.pages; ++page) {
            look(std::string("tutorial-") + t.name + "-" + std::to_string(page));
            if (page < t.pages) Driver::tap(480, 320);
        }
    }
}

class NumbersTour : public ScreenTour {
  protected:
    void open(int gameMode, int playMode, const roundtest::Tiles& tiles, int target) {
        prepare();
        context()->setGameMode(gameMode);
        context()->setPlayMode(playMode);
        context()->setGameTime(45);
        scriptRandom(roundtest::drawScript(tiles, target));
        showScene(ChiffresScene::scene());
    }
    ChiffresScene* round() { return shown<ChiffresScene>(); }
    void thinkUntil(float seconds) {
        while (round() && round()->getElapsed() < seconds) fastWait(0.5f, 0.5f);
    }
};

TEST_P(NumbersTour, TrainingRound) {
    open(1, 2, {100, 75, 50, 25, 9, 10}, 987);
    fastWait(2.6f);
    look("numbers-reveal");
    fastWait(3.3f);
    ChiffresScene* r = round();
    ASSERT_TRUE(r->isInterfaceShown());
    // 100 x 10 = 1000, 1000 - 25 = 975, 975 + 9 = 984, 75 / 25 ... five lines with wide numbers.
    Driver::tap(68, 508);
    Driver::tap(894, 168);
    Driver::tap(894, 508);
    Driver::tap(692, 414);
    Driver::tap(894, 284);
    Driver::tap(572, 508);
    Driver::tap(692, 340);
    Driver::tap(894, 398);
    Driver::tap(734, 508);
    Driver::tap(692, 264);
    Driver::tap(894, 284);
    Driver::tap(404, 508);
    Driver::tap(692, 190);
    Driver::tap(894, 54);
    Driver::tap(234, 508);
    look("numbers-lines");
    thinkUntil(23);
    look("numbers-gauge-yellow");
    thinkUntil(41);
    look("numbers-gauge-orange");
    Driver::tap(854, 604);
    fastWait(1.1f, 0.05f);
    look("numbers-quit");
    Driver::tap(736, 60);
    Driver::tap(704, 32);
    ASSERT_TRUE(round() && !layout::isParked(r->getWaitLayer()));
    look("numbers-wait");
}

TEST_P(NumbersTour, DuoRound) {
    open(2, 6, {100, 7, 3, 2, 8, 10}, 700);
    fastWait(5.8f);
    look("numbers-duo-thinking");
    Driver::tap(704, 32);
    look("numbers-duo-player1");
    Driver::back();
    look("numbers-duo-quit");
    Driver::tap(240, 80);
    Driver::tap(kNextX, kNextY);
    look("numbers-duo-entry");
    Driver::tap(68, 508);
    Driver::tap(894, 168);
    Driver::tap(234, 508);
    Driver::tap(704, 32);
    fastWait(0.3f, 0.05f);
    look("numbers-duo-player2");
}

class LettersTour : public ScreenTour {
  protected:
    void SetUp() override {
        ScreenTour::SetUp();
        if (HasFatalFailure()) return;
        startGame();
        prepare();
        for (int n = 2; n <= 10; ++n) ASSERT_TRUE(context()->loadGameDictionary(n)) << n;
    }
    void open(int gameMode, int playMode) {
        context()->setGameMode(gameMode);
        context()->setPlayMode(playMode);
        context()->setGameTime(30);
        showScene(LettresScene::scene());
    }
    LettresScene* round() { return shown<LettresScene>(); }
    void tapHome(int i) {
        const engine::Vec2 p = LettresScene::homePosition(i);
        Driver::tap(p.x, p.y);
    }
};

TEST_P(LettersTour, SoloRound) {
    store()->setIntegerForKey("currentSoloGame_p1", 1);
    store()->flush();
    open(3, 5);
    look("letters-choice");
    Driver::tap(140, 240);
    fastWait(0.55f);
    Driver::tap(820, 240);
    fastWait(0.55f);
    look("letters-choice-two");
    // The random button draws the rest once it is the player's turn.
    for (int i = 0; i < 20 && round()->getDrawnCount() <= 2; ++i) {
        Driver::tap(840, 60);
        fastWait(0.5f);
    }
    ASSERT_GT(round()->getDrawnCount(), 2);
    Driver::wait(0.7f);
    look("letters-falling");
    for (int i = 0; i < 40 && !round()->getInterfaceShown(); ++i) fastWait(0.25f, 0.05f);
    ASSERT_TRUE(round()->getInterfaceShown());
    for (int i = 0; i < 8; ++i) tapHome(i);
    look("letters-entry");
}

TEST_P(LettersTour, TrainingAndDuoRounds) {
    open(1, 3);
    fastWait(3.6f);
    for (int i = 0; i < 4; ++i) tapHome(i);
    look("letters-training");
    Driver::tap(854, 604);
    fastWait(1.1f);
    look("letters-quit");
    store()->setIntegerForKey("currentDuoGame_p1", 1);
    store()->flush();
    open(2, 7);
    look("letters-duo-choice");
    Driver::back();
    Driver::frames(1);
    look("letters-duo-quit");
    Driver::tap(240, 80);  // no
    // The two players choose in turn, then think on paper.
    for (int i = 0; i < 10; ++i) {
        Driver::tap(i % 2 ? 820 : 140, 240);
        fastWait(0.6f);
    }
    fastWait(0.6f);
    ASSERT_EQ(round()->getDrawnCount(), 10);
    look("letters-duo-thinking");
    Driver::tap(840, 60);  // validate: player 1 is announced
    look("letters-duo-player1");
    Driver::tap(kNextX, kNextY);
    for (int i = 0; i < 6; ++i) tapHome(i);
    look("letters-duo-entry");
}

class FeedbackTour : public ScreenTour {
  protected:
    void numbers(int gameMode, int p1Value, int p1Result, int p2Value, int p2Result, int points) {
        Singleton* g = context();
        g->setGameMode(gameMode);
        g->setPlayMode(gameMode == 1 ? 2 : gameMode == 2 ? 6 : 4);
        g->setLastScene(7);
        g->setGameTime(45);
        g->setGamePassedTime(31.5f);
        g->setTimerColor(2);
        g->setPlayWantedCHValue(987);
        g->setPlayBestCHValue(986);
        g->setPlayP1CHValue(p1Value);
        g->setPlayP2CHValue(p2Value);
        g->setPlayP1Result(p1Result);
        g->setPlayP2Result(p2Result);
        g->setPointsWon(points);
        g->setPlayBestCHCalc("100 x 10 = 1000\n1000 - 25 = 975\n975 + 9 = 984\n75 / 25 = 3\n984 + 3 = 987");
        g->setPlayCPUCHCalc("100 x 10 = 1000\n1000 - 75 = 925\n50 + 9 = 59\n925 + 59 = 984");
    }
    void letters(int gameMode, const std::string& p1, int p1Result, const std::string& p2, int p2Result,
                 int points) {
        Singleton* g = context();
        g->setGameMode(gameMode);
        g->setPlayMode(gameMode == 1 ? 3 : gameMode == 2 ? 7 : 5);
        g->setLastScene(8);
        g->setGameTime(30);
        g->setGamePassedTime(12.0f);
        g->setTimerColor(1);
        g->setPlayBestLTWord("écritures");
        g->setPlayP1LTWord(p1);
        g->setPlayP2LTWord(p2);
        g->setPlayP1LTValidWord(p1Result != 4);
        g->setPlayP2LTValidWord(p2Result != 4);
        g->setPlayP1Result(p1Result);
        g->setPlayP2Result(p2Result);
        g->setPointsWon(points);
        engine::Array* list = g->getLongestWordList();
        list->removeAllObjects();
        for (const char* w :
             {"écritures", "curistes", "recuites", "écrirent", "tricheur", "sucrerie", "curieux"})
            list->addObject(engine::String::create(w));
    }
    void showFeedback(const std::string& state) {
        showScene(FeedBackScene::scene());
        fastWait(4.0f, 0.2f);
        look(state);
    }
};

TEST_P(FeedbackTour, TrainingSoloAndDuoLayouts) {
    prepare();
    numbers(1, 984, 2, 0, 0, 0);
    showFeedback("feedback-training-numbers");
    numbers(1, 987, 1, 0, 0, 0);
    context()->setPlayBestCHValue(987);
    context()->setGamePassedTime(20.0f);
    showFeedback("feedback-training-numbers-medal");
    letters(1, "ECRITURE", 1, "", 0, 0);
    showFeedback("feedback-training-letters");
    letters(1, "ECRITURZ", 4, "", 0, 0);
    showFeedback("feedback-training-letters-refused");
    numbers(3, 984, 2, 925, 4, 7);
    showFeedback("feedback-solo-numbers");
    letters(3, "ECRITURES", 1, "CURISTES", 2, 9);
    showFeedback("feedback-solo-letters");
    letters(3, "ECRITURZ", 4, "CURISTES", 1, 0);
    showFeedback("feedback-solo-letters-lost");
    numbers(2, 987, 1, 984, 2, 10);
    showFeedback("feedback-duo-numbers");
    letters(2, "CURISTES", 2, "ECRITURES", 1, 0);
    showFeedback("feedback-duo-letters");
}

TEST_P(FeedbackTour, DetailsPages) {
    prepare();
    numbers(3, 984, 2, 925, 4, 7);
    context()->setDetailsMode(1);
    showScene(DetailsScene::scene());
    look("details-best");
    context()->setDetailsMode(3);
    showScene(DetailsScene::scene());
    look("details-cpu");
    context()->setPlayBestCHValue(987);
    context()->setDetailsMode(1);
    showScene(DetailsScene::scene());
    look("details-best-exact");
    letters(3, "ECRITURES", 1, "CURISTES", 2, 9);
    context()->setDetailsMode(2);
    showScene(DetailsScene::scene());
    look("details-words-1");
    Driver::tap(880, 320);
    look("details-words-2");
}

std::string frameName(const ::testing::TestParamInfo<engine::Size>& info) {
    return std::to_string(static_cast<int>(info.param.width)) + "x" +
           std::to_string(static_cast<int>(info.param.height));
}

const engine::Size kFrames[] = {{1136, 720}, {1920, 1080}, {2048, 1536}, {2340, 1080}};

INSTANTIATE_TEST_SUITE_P(Frames, ScreenTour, ::testing::ValuesIn(kFrames), frameName);
INSTANTIATE_TEST_SUITE_P(Frames, NumbersTour, ::testing::ValuesIn(kFrames), frameName);
INSTANTIATE_TEST_SUITE_P(Frames, LettersTour, ::testing::ValuesIn(kFrames), frameName);
INSTANTIATE_TEST_SUITE_P(Frames, FeedbackTour, ::testing::ValuesIn(kFrames), frameName);

}  // namespace
