// A run of the game as the programs make it: what the stop keeps and what it leaves.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "TestHost.h"
#include "app/common/GameRun.h"
#include "bridge/Host.h"
#include "core/Singleton.h"
#include "engine/Director.h"
#include "engine/Driver.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/Texture.h"
#include "engine/UserDefault.h"
#include "engine/sdl/SdlBackend.h"

namespace {

namespace fs = std::filesystem;

// A screen that, as it leaves, writes what the game context holds into the
// store without a flush (as a round left half-way keeps its state).
class LeavingScreen : public engine::Layer {
  public:
    static LeavingScreen* create() {
        auto* layer = new LeavingScreen();
        layer->init();
        layer->autorelease();
        return layer;
    }
    void onExit() override {
        engine::UserDefault::getInstance()->setIntegerForKey("leftWithDevice",
                                                             Singleton::getInstance()->getDeviceID());
        engine::Layer::onExit();
    }
};

class GameRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zorm-run-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        engine::SdlBackendOptions options;
        options.offscreen = true;
        options.audio = false;
        options.vsync = false;
        std::string error;
        backend_ = engine::SdlBackend::create(options, &error);
        ASSERT_TRUE(backend_) << error;
        setup_.backend = backend_.get();
        setup_.assetsDirs = {ZORM_TEST_ASSETS};
        setup_.dataDir = dataDir();
        setup_.clock = [] { return static_cast<std::time_t>(1766400000); };
    }
    void TearDown() override {
        backend_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    std::string dataDir() const { return (dir_ / "data").string(); }
    // What the store's file holds for `key`, read as the next run reads it.
    int onDisk(const std::string& key) const {
        return engine::UserDefault(dataDir()).getIntegerForKey(key, -1);
    }

    // Nothing of the run is left: no director, no context, no store, nothing
    // waiting in the pool, no picture kept.
    static void expectNothingRunning() {
        EXPECT_EQ(engine::Director::existing(), nullptr);
        EXPECT_EQ(Singleton::existingInstance(), nullptr);
        EXPECT_EQ(engine::AutoreleasePool::instance().size(), 0u);
        EXPECT_EQ(engine::TextureCache::getInstance()->bytes(), 0u);
    }

    fs::path dir_;
    std::unique_ptr<engine::SdlBackend> backend_;
    app::GameSetup setup_;
};

TEST_F(GameRunTest, AStopWritesWhatTheGameSetWithoutAFlushAndLeavesNothingRunning) {
    {
        app::GameRun run(setup_);
        ASSERT_TRUE(run.launch());
        engine::Driver::frames(2);
        ASSERT_NE(engine::Director::getInstance()->getRunningScene(), nullptr);
        engine::UserDefault::getInstance()->setIntegerForKey("setWithoutFlush", 7);
        run.stop();
        expectNothingRunning();
        EXPECT_EQ(run.app(), nullptr);
        run.stop();  // a second stop (and the end of the scope) does nothing
    }
    EXPECT_EQ(onDisk("setWithoutFlush"), 7);
    // The start sequence's own values were kept too.
    EXPECT_TRUE(engine::UserDefault(dataDir()).getBoolForKey("initSettingsDone"));
    expectNothingRunning();
}

TEST_F(GameRunTest, TheScreenLeavesWhileTheContextIsThereAndWhatItWritesIsKept) {
    app::GameRun run(setup_);
    ASSERT_TRUE(run.launch());
    engine::Driver::frames(1);
    Singleton::getInstance()->setDeviceID(5);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(LeavingScreen::create());
    engine::Director::getInstance()->replaceScene(scene);
    engine::Driver::frames(1);
    run.stop();
    // The context the screen read was the game's, and no new one was made for it.
    EXPECT_EQ(onDisk("leftWithDevice"), 5);
    expectNothingRunning();
}

TEST_F(GameRunTest, AStopWithNothingNewLeavesTheFileAsItWas) {
    int writes = 0;
    {
        app::GameRun run(setup_);
        ASSERT_TRUE(run.launch());
        engine::Driver::frames(1);
        engine::UserDefault::getInstance()->setIntegerForKey("written", 3);
        ASSERT_TRUE(engine::UserDefault::getInstance()->flush());
        engine::UserDefault::setFlushObserver([&writes](const engine::UserDefault&) { ++writes; });
    }
    engine::UserDefault::setFlushObserver(nullptr);
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(onDisk("written"), 3);
}

TEST_F(GameRunTest, ARunNeverLaunchedStopsTheSameAndGivesBackTheHostAndTheClock) {
    bridge::Host* before = &bridge::host();
    testhost::TestHost own([](const testhost::HostCall&) {});
    setup_.host = &own;
    {
        app::GameRun run(setup_);
        EXPECT_EQ(&bridge::host(), &own);
        EXPECT_EQ(engine::Random::time(), 1766400000);
        // A test (or a tool) may use the context and the store without the start sequence.
        Singleton::getInstance()->setDeviceID(1);
        engine::UserDefault::getInstance()->setIntegerForKey("beforeLaunch", 1);
        EXPECT_FALSE(run.launched());
    }
    EXPECT_EQ(&bridge::host(), before);
    EXPECT_NE(engine::Random::time(), 1766400000);
    EXPECT_EQ(onDisk("beforeLaunch"), 1);
    expectNothingRunning();
}

}  // namespace
