// The start-up screens walked as a player meets them: the first start through
// the splash, the introduction and the profile creation; a later start through
// the tips; the welcome screen's lines.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "ScreenName.h"
#include "TestHost.h"
#include "bridge/BridgeSettings.h"
#include "bridge/HostNotices.h"
#include "engine/Label.h"
#include "shell/TipsScene.h"
#include "shell/WelcomeScene.h"

using gametest::GameTest;
using startuptest::runningScreen;

namespace {

// Where the next button is tapped, in the reference frame. Tests tap this place and not the node,
// so they also check that the button lies there.
constexpr float kNextX = 908, kNextY = 52;

// Fixture that starts the game, records the calls it makes to the host, and looks up nodes by
// picture, text or place. Stored values are read as the game starts or as a scene is built, so a
// test writes them before that step.
class StartupWalk : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        recording = std::make_unique<testhost::HostRecording>(
            [this](const testhost::HostCall& call) { hostCalls.push_back(call); });
    }
    void TearDown() override {
        recording.reset();
        GameTest::TearDown();
    }

    using HostCall = testhost::HostCall;
    // Members are destroyed in reverse order, so hostCalls would go before this recording.
    // TearDown resets it first, which keeps the callback from outliving the vector it writes to.
    std::unique_ptr<testhost::HostRecording> recording;
    std::vector<HostCall> hostCalls;

    // Gives the first call of that name, or null. The pointer goes into hostCalls and may dangle
    // once a new call makes the vector grow, so use it before running more frames.
    const HostCall* findCall(const std::string& method) const {
        auto it = std::find_if(hostCalls.begin(), hostCalls.end(),
                               [&](const HostCall& c) { return c.method == method; });
        return it == hostCalls.end() ? nullptr : &*it;
    }
    bool called(const std::string& method) const { return findCall(method) != nullptr; }

    // The lengths of the dictionary loaded so far.
    std::vector<int> loadedLengths() {
        // A length counts as loaded when its word table is not empty. The result is in ascending
        // order, so tests can compare it with a plain list.
        std::vector<int> lengths;
        for (int length = 2; length <= 10; ++length)
            if (!context()->getWordDictionary().wordTable(length).empty()) lengths.push_back(length);
        return lengths;
    }

    static engine::Node* nextButton() {
        auto found = engine::Driver::findAll(
            [](engine::Node* n) { return n->describe() == "ButtonItem GFX/COMMON/bt_suite"; });
        return found.empty() ? nullptr : found.front();
    }
    static engine::Node* hourglass() { return findSprite("GFX/SPLASH2/ct_sablier.png"); }

    // The label at this place of the reference frame.
    static engine::Label* labelAt(float x, float y) {
        // The filter keeps labels only, which makes the static_cast below valid. Positions are
        // compared exactly, so the caller must give the very coordinates of the layout; the result
        // is null when no label stands there.
        for (engine::Node* n :
             engine::Driver::findAll([](engine::Node* n) { return dynamic_cast<engine::Label*>(n); }))
            if (n->getPosition() == engine::Vec2(x, y)) return static_cast<engine::Label*>(n);
        return nullptr;
    }

    // A profile that has been through the first start and the main menu once.
    void preparePlayedProfile() {
        context();
        store()->setBoolForKey("firstBootSeen_p1", true);
        store()->setBoolForKey("profileCreated_p1", true);
        store()->setBoolForKey("firstWelcomeSeen_p1", true);
        // The %s in the name checks that the greeting shows it as typed. The two counts below add
        // up to the 7 training rounds of the welcome line.
        store()->setStringForKey("userName_p1", "Zoé %s");
        store()->setIntegerForKey("userAvatar_p1", 7);
        store()->setIntegerForKey("lettre_quick_play_count_p1", 3);
        store()->setIntegerForKey("chiffre_quick_play_count_p1", 4);
        store()->setIntegerForKey("tips1length", 8);
        store()->setStringForKey("tips1word", "triangle+integral");
        store()->setIntegerForKey("tips2length", 10);
        store()->setStringForKey("tips2word", "crieraient+recreerait");
        // Flushed before the singleton is killed, so that the next start reads these values from
        // the store as a later launch would.
        store()->flush();
        Singleton::kill();
    }
};

TEST_F(StartupWalk, FirstStartLeadsThroughTheIntroductionAndTheProfileToTheMenu) {
    startGame();
    ASSERT_EQ(runningScreen(), "Splash2Scene");
    // The adaptive-difficulty service hears of a new player as the splash is built.
    const HostCall* init = findCall("initWithKey");
    ASSERT_NE(init, nullptr);
    ASSERT_EQ(init->args.size(), 2u);
    EXPECT_EQ(init->args[0].text, bridge::bridgeSettings().bluApiKey);
    EXPECT_EQ(init->args[1].number, 1);
    // Its first frame is drawn before anything loads: the hourglass, no next button.
    EXPECT_TRUE(loadedLengths().empty());
    EXPECT_FALSE(called("callMediaURL"));
    EXPECT_TRUE(onScreen(hourglass()));
    EXPECT_FALSE(onScreen(nextButton()));
    EXPECT_TRUE(screenshot("startup/splash.png"));

    engine::Driver::frames(1);
    EXPECT_EQ(loadedLengths(), (std::vector<int>{2, 3, 4, 5, 9}));
    EXPECT_TRUE(called("callMediaURL"));
    takeSounds();
    engine::Driver::wait(0.3f);
    EXPECT_FALSE(onScreen(hourglass()));
    EXPECT_TRUE(onScreen(nextButton()));
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"Sounds/bt_overlay_apparition.m4v"});

    engine::Driver::tap(kNextX, kNextY);
    ASSERT_EQ(runningScreen(), "IntroScene");
    EXPECT_EQ(context()->getLastScene(), 2);
    engine::Driver::wait(0.3f);
    EXPECT_EQ(loadedLengths(), (std::vector<int>{2, 3, 4, 5, 6, 9, 10}));
    EXPECT_TRUE(screenshot("startup/intro.png"));

    // Slot 1 has no profile yet: the introduction leads to its creation.
    engine::Driver::tap(kNextX, kNextY);
    ASSERT_EQ(runningScreen(), "CreateProfileScene");
    EXPECT_TRUE(store()->getBoolForKey("firstBootSeen_p1"));
    EXPECT_TRUE(onScreen(findText("CreateProfileSceneTitle")));

    engine::Driver::tap(908, 52);  // continue
    ASSERT_EQ(runningScreen(), "WelcomeScene");
    EXPECT_TRUE(onScreen(findLabel("Bonjour, Joueur\u202F!")));
    EXPECT_TRUE(onScreen(findText("WelcomeSceneFirstText")));
    EXPECT_TRUE(onScreen(findSprite("GFX/AVATARS/ct_avatar_01_big.png")));
    EXPECT_TRUE(store()->getBoolForKey("firstWelcomeSeen_p1"));
    EXPECT_EQ(context()->getLastScene(), 11);
    EXPECT_FALSE(onScreen(nextButton()));
    engine::Driver::wait(0.4f);
    EXPECT_EQ(loadedLengths(), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_TRUE(screenshot("startup/welcome-first.png"));

    engine::Driver::tap(kNextX, kNextY);
    EXPECT_EQ(runningScreen(), "MainMenuScene");
    // The dictionary is whole: a few words and non-words.
    EXPECT_EQ(context()->isMot("chien"), "chien");
    EXPECT_NE(context()->isMot("maison"), "");
    EXPECT_EQ(context()->isMot("zzkqw"), "");
}

// A tip no dictionary word makes (ten million letters in a hand-edited store)
// is forgotten at start: the tips screen shows no word, the store and its
// backup no longer hold it after the next flush.
TEST_F(StartupWalk, AHugeStoredTipIsForgottenAtStart) {
    preparePlayedProfile();
    context();
    store()->setStringForKey("tips1word", std::string(10'000'000, 'e') + "+e");
    store()->flush();
    Singleton::kill();
    startGame();
    ASSERT_EQ(runningScreen(), "TipsScene");
    EXPECT_EQ(store()->getStringForKey("tips1word"), "");
    EXPECT_EQ(engine::Driver::findLabelContaining("eeeeeeeeeee"), nullptr);
    engine::Driver::wait(0.5f);
    store()->flush();
    store()->flush();  // the previous file becomes the backup
    std::uintmax_t bytes = 0;
    for (const auto& f : std::filesystem::recursive_directory_iterator(dir_))
        if (f.is_regular_file()) bytes += f.file_size();
    EXPECT_LT(bytes, 1'000'000u);
}

// A save that fails (here the data folder turned into a file) is told once,
// with the folder's name, over the screen shown; each later save tries again,
// and the first that succeeds keeps everything played meanwhile.
TEST_F(StartupWalk, AFailedSaveIsToldOnceAndTriedAgainAtTheNextSave) {
    startGame();
    engine::Driver::wait(0.2f);
    const std::string data = (dir_ / "data").string();
    std::filesystem::remove_all(data);
    std::ofstream(data) << "in the way";
    // The first save fails as the screen leaves: the message shows over the next one.
    store()->setIntegerForKey("chiffre_quick_play_count_p1", 1);
    EXPECT_FALSE(store()->flush());
    showScene(engine::Scene::create());
    engine::Driver::wait(0.2f);
    store()->setIntegerForKey("chiffre_quick_play_count_p1", 2);
    EXPECT_FALSE(store()->flush());
    engine::Driver::wait(0.2f);
    const auto messages =
        engine::Driver::findAll([](engine::Node* n) { return n->getName() == hostnotices::kMessageName; });
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(onScreen(messages[0]));
    EXPECT_NE(engine::Driver::findLabelContaining(data), nullptr);
    EXPECT_TRUE(onScreen(findText("SaveFailedTitle")));

    std::filesystem::remove(data);
    EXPECT_TRUE(store()->flush());
    EXPECT_EQ(engine::UserDefault(data).getIntegerForKey("chiffre_quick_play_count_p1"), 2);
}

TEST_F(StartupWalk, LaterStartShowsTwoTipsThenTheWelcomeStatus) {
    preparePlayedProfile();
    // The first tip is of 8 letters (adversaries 1 to 4), the second of 10 (9 and 10).
    scriptRandom({2, 1});
    startGame();
    ASSERT_EQ(runningScreen(), "TipsScene");
    EXPECT_EQ(context()->getLastScene(), 12);
    EXPECT_TRUE(onScreen(findText("TipsSceneTitle")));
    EXPECT_TRUE(onScreen(findSprite("GFX/SOLO/ct_avatar03.png")));
    EXPECT_TRUE(onScreen(findLabel("L’astuce d’Hugo\u00A0:\nces deux mots ont les mêmes lettres\u202F!")));
    EXPECT_TRUE(onScreen(findLabel("triangle")));
    EXPECT_TRUE(onScreen(findLabel("integral")));
    EXPECT_TRUE(onScreen(hourglass()));
    EXPECT_FALSE(onScreen(nextButton()));
    EXPECT_TRUE(loadedLengths().empty());

    engine::Driver::wait(0.5f);
    EXPECT_EQ(loadedLengths(), (std::vector<int>{2, 3, 4, 5, 9}));
    EXPECT_TRUE(called("callMediaURL"));
    EXPECT_TRUE(onScreen(nextButton()));
    EXPECT_TRUE(screenshot("startup/tips-1.png"));

    // The first tap brings the second tip while lengths 6 and 10 load.
    engine::Driver::tap(kNextX, kNextY);
    EXPECT_EQ(runningScreen(), "TipsScene");
    EXPECT_TRUE(onScreen(hourglass()));
    EXPECT_FALSE(onScreen(nextButton()));
    EXPECT_EQ(findSprite("GFX/SOLO/ct_avatar03.png"), nullptr);
    EXPECT_TRUE(onScreen(findSprite("GFX/SOLO/ct_avatar10.png")));
    EXPECT_TRUE(onScreen(engine::Driver::findLabelContaining("L’astuce d’Archibald")));
    EXPECT_TRUE(onScreen(findLabel("crieraient")));
    EXPECT_TRUE(onScreen(findLabel("recreerait")));
    engine::Driver::wait(0.5f);
    EXPECT_EQ(loadedLengths(), (std::vector<int>{2, 3, 4, 5, 6, 9, 10}));
    EXPECT_TRUE(onScreen(nextButton()));

    // The profile exists: on to the welcome screen, which tells the training rounds played.
    engine::Driver::tap(kNextX, kNextY);
    ASSERT_EQ(runningScreen(), "WelcomeScene");
    EXPECT_TRUE(onScreen(findLabel("Bonjour, Zoé %s\u202F!")));
    EXPECT_TRUE(onScreen(findSprite("GFX/AVATARS/ct_avatar_07_big.png")));
    engine::Node* status = findLabel("Parties d’entraînement\u00A0: 7");
    ASSERT_TRUE(onScreen(status));
    EXPECT_EQ(status->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));  // centred under the title
    EXPECT_EQ(status->getPosition(), engine::Vec2(480, 198));
    EXPECT_EQ(findText("WelcomeSceneFirstText"), nullptr);
    engine::Driver::wait(0.5f);
    EXPECT_TRUE(screenshot("startup/welcome-status.png"));

    engine::Driver::tap(kNextX, kNextY);
    EXPECT_EQ(runningScreen(), "MainMenuScene");
    EXPECT_EQ(loadedLengths().size(), 9u);
}

TEST_F(StartupWalk, AForeignStoreIsShownInRange) {
    // Counters at the top of an int (their sum would overflow), a name far
    // longer than the field allows, an avatar that does not exist.
    preparePlayedProfile();
    context();
    store()->setIntegerForKey("lettre_quick_play_count_p1", 2147483647);
    store()->setIntegerForKey("chiffre_quick_play_count_p1", 2147483647);
    store()->setStringForKey("userName_p1", "Éloïse-Marie" + std::string(100000, 'x'));
    store()->setIntegerForKey("userAvatar_p1", 999);
    store()->flush();
    Singleton::kill();

    startGame();
    ASSERT_EQ(runningScreen(), "TipsScene");
    showScene(WelcomeScene::scene());
    EXPECT_TRUE(onScreen(findLabel("Bonjour, Éloïse-M\u202F!")));
    EXPECT_TRUE(onScreen(findLabel("Parties d’entraînement\u00A0: 2000000000")));
    EXPECT_EQ(store()->getIntegerForKey("userAvatar_p1"), 0);
}

TEST_F(StartupWalk, TipsLeadToTheProfileCreationWhileTheProfileIsNotCreated) {
    preparePlayedProfile();
    store()->setBoolForKey("profileCreated_p1", false);
    store()->flush();
    startGame();
    ASSERT_EQ(runningScreen(), "TipsScene");
    // Each of the two tips hides the next button while it loads, so each tap needs a wait first.
    engine::Driver::wait(0.5f);
    engine::Driver::tap(kNextX, kNextY);
    engine::Driver::wait(0.5f);
    engine::Driver::tap(kNextX, kNextY);
    EXPECT_EQ(runningScreen(), "CreateProfileScene");
    EXPECT_EQ(context()->getLastScene(), 12);
}

TEST_F(StartupWalk, ATipWithoutPlusFillsOnlyTheUpperLabel) {
    startGame();
    store()->setIntegerForKey("tips1length", 9);
    store()->setStringForKey("tips1word", "ordinateur");
    showScene(TipsScene::scene());
    // Found by place, since the lower label has no text to search for. It must exist and be empty,
    // not be left out of the scene.
    engine::Label* upper = labelAt(536, 336);
    engine::Label* lower = labelAt(536, 266);
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(upper->getString(), "ordinateur");
    EXPECT_EQ(lower->getString(), "");
}

TEST_F(StartupWalk, WelcomeStatusLineFollowsTheMatchesInProgress) {
    struct Case {
        int adversary;
        bool duoNewGame;
        const char* guest;
        const char* line;
    };
    const Case cases[] = {
        {-1, true, "Invité", "Parties d’entraînement\u00A0: 12"},
        {-1, false, "Mamie 100 %", "Duo en cours contre Mamie 100 %"},
        {4, false, "Invité", "Match solo contre Capucine"},
        {10, true, "Invité", "Match solo contre Archibald"},
        // An adversary stored as 0 is the first one, and is stored so.
        {0, true, "Invité", "Match solo contre Léon"},
    };
    startGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        store()->setBoolForKey("firstWelcomeSeen_p1", true);
        store()->setIntegerForKey("userAvatar_p1", 3);
        store()->setIntegerForKey("currentAdversaire_p1", c.adversary);
        store()->setBoolForKey("currentDuoNewGame_p1", c.duoNewGame);
        store()->setStringForKey("guestName_p1", c.guest);
        store()->setIntegerForKey("lettre_quick_play_count_p1", 5);
        store()->setIntegerForKey("chiffre_quick_play_count_p1", 7);
        showScene(WelcomeScene::scene());
        EXPECT_TRUE(onScreen(findLabel(c.line)));
        EXPECT_EQ(store()->getIntegerForKey("currentAdversaire_p1"), c.adversary == 0 ? 1 : c.adversary);
    }
}

}  // namespace
