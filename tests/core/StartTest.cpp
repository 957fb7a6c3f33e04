// The start sequence and the game context's initialisation, on the store the
// player's device holds.
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "engine/Texture.h"

using coretest::CoreTest;
using engine::Size;

namespace {

// Starts the game on a store folder and compares what the start leaves behind: stored keys,
// context state, device class, volumes and first screen. The tests about stored settings start
// once to get past the first boot, change keys through store(), flush and restart, then read the
// outcome. The last ones cover pausing, freeing the context and the way to the menu. Stored values
// carry over from one restart to the next within a test.
class StartTest : public CoreTest {};

TEST_F(StartTest, FirstStartOnAnEmptyStoreWritesTheFirstBootKeysOnly) {
    Singleton* context = launch();

    EXPECT_TRUE(context->getIsNewPlayer());
    // A fresh slot stores level -1, which the context turns into level 0.
    EXPECT_EQ(context->getGameLevel(), 0);

    // Exactly these keys, in the order written, and nothing of slots 2 and 3.
    const std::vector<std::string> expected = {
        "currentPlayer",
        "SoundOn",
        "tips1word",
        "tips2word",
        "userRoundLenght_p1",
        "userName_p1",
        "userDefaultName_p1",
        "currentAdversaire_p1",
        "currentSoloNewGame_p1",
        "currentSoloLevel_p1",
        "currentDuoRoundLength_p1",
        "currentDuoNewGame_p1",
        "guestName_p1",
        "initSettingsDone",
        "resetGamePreference",
    };
    EXPECT_EQ(store()->keys(), expected);

    // The default names are the texts of "playerName" and "guestName", not the keys.
    EXPECT_EQ(store()->getStringForKey("userName_p1"), "Joueur");
    EXPECT_EQ(store()->getStringForKey("guestName_p1"), "Invité");
    EXPECT_EQ(store()->getIntegerForKey("currentSoloLevel_p1"), -1);
    EXPECT_TRUE(store()->getBoolForKey("initSettingsDone"));
    EXPECT_FALSE(store()->getBoolForKey("resetGamePreference"));
    // Slot 1 reads as a fresh profile although these were never written.
    EXPECT_EQ(store()->getIntegerForKey("userAvatar_p1"), 0);
    EXPECT_FALSE(store()->getBoolForKey("firstBootSeen_p1"));

    // The run-time state after start.
    EXPECT_EQ(context->getLastScene(), -1);
    EXPECT_EQ(context->getGameMode(), 0);
    EXPECT_EQ(context->getPlayMode(), 2);
    EXPECT_EQ(context->getTouchStarted(), 0);
    EXPECT_EQ(context->getPressedButton(), nullptr);
    EXPECT_EQ(context->getTimerColor(), -1);
    EXPECT_EQ(context->getStageTag(), "");
    EXPECT_TRUE(context->getAllowAdvert());
    EXPECT_FALSE(context->getAdvertAlreadySeen());
    EXPECT_EQ(context->getSoloNbGames(), 12);
    EXPECT_EQ(context->getLongestWordList()->count(), 0u);
    EXPECT_EQ(context->getResponsesPossibilitiesIA()->count(), 0u);

    // Everything was flushed: a store opened afresh on the folder reads the same.
    engine::UserDefault onDisk(storeDir().string());
    // A second UserDefault on the same folder sees what reached the disk, not what the running
    // game holds only in memory.
    EXPECT_EQ(onDisk.keys(), expected);

    // No tips were prepared yet: the first loading screen opens.
    engine::Driver::frames(1);
    EXPECT_EQ(runningScreen(), "Splash2Scene");
}

TEST_F(StartTest, DirectorIsSetUpBeforeTheContext) {
    start(Size(2048, 1536));
    engine::Director* director = engine::Director::getInstance();
    // The size is in design points and does not follow the 2048 x 1536 frame.
    EXPECT_EQ(director->getWinSize(), Size(1136, 720));
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    EXPECT_FALSE(director->isDisplayStats());
}

TEST_F(StartTest, LaterStartsTakeTheLevelOfTheCurrentProfile) {
    struct Case {
        int currentPlayer;
        int storedLevel;  // currentSoloLevel_p<currentPlayer>
        int gameLevel;
    };
    // The first start writes initSettingsDone; without it the first restart in the loop would be a
    // first boot and report a new player.
    start();
    for (const Case& c : {Case{1, -1, 0}, Case{1, 4, 4}, Case{2, 7, 7}, Case{2, -1, 0}}) {
        SCOPED_TRACE("slot " + std::to_string(c.currentPlayer) + " level " + std::to_string(c.storedLevel));
        const std::string slot = std::to_string(c.currentPlayer);
        store()->setIntegerForKey("currentPlayer", c.currentPlayer);
        store()->setIntegerForKey("currentSoloLevel_p" + slot, c.storedLevel);
        // 4 for slot 1 and 8 for slot 2, both unlike the 12 of a fresh profile, so the number of
        // games checked below must come from the current slot's key.
        store()->setIntegerForKey("userRoundLenght_p" + slot, 4 * c.currentPlayer);
        store()->flush();

        Singleton* context = restart();
        EXPECT_FALSE(context->getIsNewPlayer());
        EXPECT_EQ(context->getGameLevel(), c.gameLevel);
        EXPECT_EQ(context->getSoloNbGames(), 4 * c.currentPlayer);
    }
}

TEST_F(StartTest, ResetGamePreferenceReinitialisesSlotOneAndKeepsTheOthers) {
    start();
    store()->setBoolForKey("resetGamePreference", true);
    store()->setIntegerForKey("currentPlayer", 2);
    store()->setStringForKey("userName_p1", "Zélie");
    store()->setIntegerForKey("currentSoloLevel_p1", 6);
    store()->setStringForKey("userName_p2", "Alice");
    store()->setIntegerForKey("solo_play_count_p2", 14);
    store()->setIntegerForKey("medal_LVL3_p3", 2);
    // tips1length and SoundOn carry no slot number, and the reset puts them back as well.
    store()->setIntegerForKey("tips1length", 9);
    store()->setBoolForKey("SoundOn", false);
    store()->flush();

    Singleton* context = restart();
    // A reset is not a first boot: the player is not reported as new.
    EXPECT_FALSE(context->getIsNewPlayer());
    EXPECT_EQ(context->getGameLevel(), 0);
    EXPECT_FALSE(store()->getBoolForKey("resetGamePreference"));
    EXPECT_TRUE(store()->getBoolForKey("initSettingsDone"));
    EXPECT_EQ(store()->getIntegerForKey("currentPlayer"), 1);
    EXPECT_EQ(store()->getStringForKey("userName_p1"), "Joueur");
    EXPECT_EQ(store()->getIntegerForKey("currentSoloLevel_p1"), -1);
    EXPECT_EQ(store()->getIntegerForKey("tips1length"), 0);
    EXPECT_TRUE(store()->getBoolForKey("SoundOn"));
    EXPECT_EQ(store()->getStringForKey("userName_p2"), "Alice");
    EXPECT_EQ(store()->getIntegerForKey("solo_play_count_p2"), 14);
    EXPECT_EQ(store()->getIntegerForKey("medal_LVL3_p3"), 2);

    // The flag is cleared on disk: the next start leaves the profile alone.
    store()->setStringForKey("userName_p1", "Zélie");
    store()->flush();
    // A flag still set on disk would turn the name back into "Joueur" here.
    restart();
    EXPECT_EQ(store()->getStringForKey("userName_p1"), "Zélie");
}

TEST_F(StartTest, FirstScreenIsTheTipsScreenOnlyWhenTheProfileSawTheIntroAndTipsWait) {
    struct Case {
        int currentPlayer;
        bool seenP1, seenP2;
        int tips1length;
        const char* screen;
    };
    // The tips screen needs firstBootSeen of the current slot and a tips1length above 0. Slot 1
    // with 9 tips but only slot 2's flag set gets Splash2Scene; slot 2 with 8 tips and its own
    // flag gets TipsScene.
    const Case cases[] = {
        {1, true, false, 9, "TipsScene"},    {1, true, false, 1, "TipsScene"},
        {1, true, false, 0, "Splash2Scene"}, {1, false, true, 9, "Splash2Scene"},
        {2, false, true, 8, "TipsScene"},    {2, true, false, 8, "Splash2Scene"},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " for slot " + std::to_string(c.currentPlayer) + ", tips " +
                     std::to_string(c.tips1length));
        store()->setIntegerForKey("currentPlayer", c.currentPlayer);
        // Both flags are written each time, as the values of the case before are still in the
        // store.
        store()->setBoolForKey("firstBootSeen_p1", c.seenP1);
        store()->setBoolForKey("firstBootSeen_p2", c.seenP2);
        store()->setIntegerForKey("tips1length", c.tips1length);
        store()->flush();
        restart();
        EXPECT_EQ(runningScreen(), c.screen);
    }
}

TEST_F(StartTest, DeviceClassComesFromTheFrameSizeReadAtStart) {
    struct Case {
        Size frame;
        int deviceID;
    };
    // Landscape frames of about 4:3 give 1, and 2732 / 2048 = 1.334 is still close enough. 1536 x
    // 2048 is the first frame turned upright and gives 3, so width and height are not
    // interchangeable.
    for (const Case& c :
         {Case{{2048, 1536}, 1}, Case{{1536, 2048}, 3}, Case{{1024, 768}, 1}, Case{{2732, 2048}, 1},
          Case{{2224, 1668}, 1}, Case{{1136, 720}, 3}, Case{{1920, 1080}, 3}}) {
        SCOPED_TRACE(std::to_string(c.frame.width) + " x " + std::to_string(c.frame.height));
        EXPECT_EQ(restart(c.frame)->getDeviceID(), c.deviceID);
    }
}

TEST_F(StartTest, SoundSwitchedOffSilencesMusicAndEffectsThatStillStart) {
    start();
    store()->setBoolForKey("SoundOn", false);
    store()->flush();
    // Emptied before the restart, so that the list holds nothing from the start with sound on.
    engine::Audio::getInstance()->clearPlayed();
    Singleton* context = restart();
    emptyScreen();

    engine::Audio* audio = engine::Audio::getInstance();
    EXPECT_EQ(audio->getEffectsVolume(), 0);
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0);
    context->playShowBTFX();
    ASSERT_FALSE(audio->played().empty());
    // Only the last entry is compared: it is the effect just asked for, started at volume 0 rather
    // than skipped.
    EXPECT_EQ(audio->played().back().name, "Sounds/bt_overlay_apparition.m4v");
    EXPECT_EQ(audio->played().back().volume, 0);
}

TEST_F(StartTest, PauseStopsTheFrameLoopAndTheSoundsUntilResume) {
    start();
    emptyScreen();
    engine::Audio* audio = engine::Audio::getInstance();
    // Music has to be playing first, or the check for silence during the pause would pass without
    // proving anything.
    audio->playBackgroundMusic("Sounds/music.m4v", true);
    engine::Director* director = engine::Director::getInstance();

    run_->app()->applicationDidEnterBackground();
    const unsigned long frames = director->frameCount();
    engine::Driver::frames(5);
    EXPECT_EQ(director->frameCount(), frames);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    run_->app()->applicationWillEnterForeground();
    engine::Driver::frames(5);
    // Exactly five more: the frames asked for during the pause are not made up.
    EXPECT_EQ(director->frameCount(), frames + 5);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}

TEST_F(StartTest, TheContextIsPublishedBeforeItsInitialisationRunsAndKillFreesIt) {
    // Taken before the context exists, so that the count after kill can be held against it.
    const long before = engine::Ref::liveCount();
    Singleton* context = Singleton::getInstance();
    EXPECT_EQ(Singleton::getInstance(), context);
    EXPECT_EQ(Singleton::existingInstance(), context);
    // The texts were loaded before the profile defaults looked them up.
    EXPECT_EQ(store()->getStringForKey("guestName_p1"), "Invité");
    // One word goes into a list the context made itself, the other into an array handed to it;
    // both must be gone after kill.
    context->getLongestWordList()->addString("chien");
    context->setResponsesPossibilitiesIA(engine::Array::create());
    context->getResponsesPossibilitiesIA()->addString("niche");
    Singleton::kill();
    // Objects still held by the autorelease pool count as live until it is drained, so the count
    // is compared only afterwards.
    engine::AutoreleasePool::instance().drain();
    // existingInstance does not create a context, unlike getInstance, so it can show that none is
    // left.
    EXPECT_EQ(Singleton::existingInstance(), nullptr);
    EXPECT_EQ(engine::Ref::liveCount(), before);
}

TEST_F(StartTest, GoMainMenuDropsUnusedPicturesAndOpensTheMenu) {
    start();
    emptyScreen();
    coretest::writePng(contentDir() / "GFX/unused.png", 8, 8);
    // Without the picture in the cache, the check after goMainMenu would pass for nothing.
    ASSERT_NE(engine::TextureCache::getInstance()->addImage("GFX/unused.png"), nullptr);
    Singleton::getInstance()->goMainMenu();
    // Looked up before a frame is run: the picture goes within the call itself, while the menu is
    // checked one frame later.
    EXPECT_EQ(engine::TextureCache::getInstance()->textureForKey("GFX/unused.png"), nullptr);
    engine::Driver::frames(1);
    EXPECT_EQ(runningScreen(), "MainMenuScene");
}

}  // namespace
