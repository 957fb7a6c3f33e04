#pragma once
// Screen tests: the real game on the SDL backend's offscreen mode (no display,
// no sound device), the assets the build produced, a temporary data folder of
// the test's own. A test reads like a player's session:
//
//     startGame();                       // the start sequence, first screen shown
//     engine::Driver::tap(480, 320);     // in the 960 x 640 reference frame
//     engine::Driver::wait(6);
//     EXPECT_TRUE(onScreen(findLabel("...")));
//
// or opens one screen directly with showScene(SomeScene::scene()) after
// preparing the store (store()->set...) and the context (context()->set...).
// The game starts and stops as the programs run it (app/common/GameRun.h): at
// the end the screen leaves, the context is killed, the director purged, the
// store written and closed, and the test fails if the walk met any missing
// picture, sound, font or text.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/common/GameRun.h"
#include "core/AppDelegate.h"
#include "core/Singleton.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Driver.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/sdl/SdlBackend.h"

namespace gametest {

namespace fs = std::filesystem;

class GameTest : public ::testing::Test {
  protected:
    // The frame size in pixels of the simulated device (before SetUp runs).
    engine::Size frameSize{1136, 720};
    // Set false in a test that walks on purpose into missing content.
    bool checkMissingContent = true;
    // Set true (before SetUp runs) to play with a finger on a touch screen instead of a mouse.
    bool touchScreen = false;
    // Frame pixels to one CSS pixel (3: a phone's frame), set before SetUp runs.
    float pixelRatio = 1;
    // Set true (before SetUp runs) to play in a real window, under the renderer SDL
    // picks for it, on the X server DISPLAY names, instead of offscreen.
    bool window = false;

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zorm-game-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        engine::SdlBackendOptions options;
        options.offscreen = !window;
        options.audio = false;
        options.vsync = false;
        options.width = static_cast<int>(frameSize.width);
        options.height = static_cast<int>(frameSize.height);
        options.touchScreen = touchScreen;
        options.pixelRatio = pixelRatio;
        std::string error;
        backend_ = engine::SdlBackend::create(options, &error);
        ASSERT_TRUE(backend_) << error;
        setup_.backend = backend_.get();
        setup_.assetsDirs = {ZORM_TEST_ASSETS};
        setup_.dataDir = (dir_ / "data").string();
        setup_.keepPictures = false;
        setup_.clock = [] { return static_cast<std::time_t>(1766400000); };
        run_ = std::make_unique<app::GameRun>(setup_);
        engine::Audio::getInstance()->clearPlayed();
        engine::Random::clearScript();
        engine::clearMissingContent();
    }

    void TearDown() override {
        if (checkMissingContent) {
            EXPECT_EQ(engine::missingContent(), std::vector<std::string>{});
        }
        run_.reset();
        backend_.reset();
        engine::Random::clearScript();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // The start sequence of the game, then its first frame.
    Singleton* startGame() {
        EXPECT_TRUE(run_->launch());
        engine::Driver::frames(1);
        return Singleton::getInstance();
    }

    // The game stops as the programs stop it, and a new run begins on the same
    // data folder and backend (a new context, director and store read back from
    // disk), not started yet.
    void newRun() {
        run_.reset();
        run_ = std::make_unique<app::GameRun>(setup_);
    }

    // The context and the store ready (as after the start sequence), without the first screen.
    Singleton* context() { return Singleton::getInstance(); }
    engine::UserDefault* store() { return engine::UserDefault::getInstance(); }

    // Replaces whatever runs by this scene and runs one frame.
    void showScene(engine::Scene* scene) {
        engine::Director::getInstance()->replaceScene(scene);
        engine::Driver::frames(1);
    }

    engine::Scene* running() { return engine::Director::getInstance()->getRunningScene(); }

    // The layer of class T the running scene holds (a screen), or nullptr.
    template <class T>
    T* runningLayer() {
        engine::Scene* scene = running();
        if (!scene) return nullptr;
        for (engine::Node* child : scene->getChildren())
            if (auto* layer = dynamic_cast<T*>(child)) return layer;
        return nullptr;
    }

    // Whether the screen shown is `screen` ("FeedBackScene"), built or still a placeholder.
    bool showing(const std::string& screen) {
        engine::Scene* scene = running();
        if (!scene) return false;
        for (engine::Node* child : scene->getChildren()) {
            if (child->getName() == screen) return true;
            if (std::string(typeid(*child).name()).find(screen) != std::string::npos) return true;
        }
        return false;
    }

    // The numbers rand() hands out next (then the C library's).
    void scriptRandom(const std::deque<int>& values) { engine::Random::script(values); }

    static engine::Node* findLabel(const std::string& text) { return engine::Driver::findLabel(text); }
    static engine::Node* findSprite(const std::string& name) { return engine::Driver::findSprite(name); }
    static bool onScreen(engine::Node* n) { return engine::Driver::isOnScreen(n); }
    // A label showing the text of a key of the texts file.
    static engine::Node* findText(const std::string& key) { return findLabel(gLocalizedString(key)); }

    // Sounds played since the last call.
    std::vector<std::string> takeSounds() {
        auto names = engine::Audio::getInstance()->playedNames();
        engine::Audio::getInstance()->clearPlayed();
        return names;
    }

    bool screenshot(const std::string& name) {
        fs::path out = fs::path(ZORM_TEST_BINARY_DIR) / "screenshots" / name;
        fs::create_directories(out.parent_path());
        return engine::Driver::screenshot(out.string());
    }

    fs::path dir_;
    std::unique_ptr<engine::SdlBackend> backend_;
    // The game's run: started by startGame(), stopped at the end of the test.
    app::GameSetup setup_;
    std::unique_ptr<app::GameRun> run_;
};

}  // namespace gametest
