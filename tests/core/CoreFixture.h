#pragma once
// A game started on the headless backend for one test: its own temporary
// store folder and content folder (searched before the source tree's assets,
// so the real texts file is found), a frame size of the test's choice. At the
// end the game context is killed, the director purged and the store closed.
#include <cxxabi.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <typeinfo>

#include "app/common/GameRun.h"
#include "core/AppDelegate.h"
#include "core/Singleton.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Driver.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/NullBackend.h"
#include "engine/Ref.h"
#include "engine/UserDefault.h"

namespace coretest {

namespace fs = std::filesystem;

// A file that starts like a PNG of the given size: enough for the null backend.
inline void writePng(const fs::path& path, int w, int h) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    const unsigned char head[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                    0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    out.write(reinterpret_cast<const char*>(head), sizeof head);
    for (int v : {w, h}) {
        const unsigned char b[4] = {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                                    static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
        out.write(reinterpret_cast<const char*>(b), 4);
    }
}

inline void writeFile(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

class CoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zorm-core-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        fs::create_directories(storeDir());
        fs::create_directories(contentDir());
        // Stand-ins for the shipped sounds and font (the null backend only needs the files).
        for (const char* sound : {"touch_action", "touch_down", "bt_overlay_apparition"})
            writeFile(contentDir() / "Sounds" / (std::string(sound) + ".wav"), "RIFF");
        writeFile(contentDir() / "fonts/Thonburi.ttf", "font");
        setup_.backend = &backend_;
        setup_.assetsDirs = {contentDir().string(), std::string(ZORM_TEST_SOURCE_DIR) + "/assets"};
        setup_.dataDir = storeDir().string();
        setup_.keepPictures = false;
        run_ = std::make_unique<app::GameRun>(setup_);
        engine::Audio* audio = engine::Audio::getInstance();
        audio->setEffectsVolume(1);
        audio->setBackgroundMusicVolume(1);
        audio->clearPlayed();
        engine::clearMissingContent();
    }

    // The game stops as the programs stop it (app/common/GameRun.h).
    void TearDown() override {
        run_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path storeDir() const { return dir_ / "store"; }
    fs::path contentDir() const { return dir_ / "content"; }
    engine::UserDefault* store() { return engine::UserDefault::getInstance(); }

    // Launches the game on a frame of this size: the start sequence runs and
    // the first screen is built; it shows from the next frame on.
    Singleton* launch(engine::Size frame = engine::Size(1136, 720)) {
        backend_.setFrameSize(frame);
        EXPECT_TRUE(run_->launch());
        return Singleton::getInstance();
    }
    // Launches the game and runs its first frame.
    Singleton* start(engine::Size frame = engine::Size(1136, 720)) {
        Singleton* context = launch(frame);
        engine::Driver::frames(1);
        return context;
    }
    // Replaces the first screen by an empty one (for tests of what screens use,
    // away from what the start-up screens do by themselves).
    engine::Scene* emptyScreen() {
        engine::Scene* scene = engine::Scene::create();
        engine::Director::getInstance()->replaceScene(scene);
        engine::Driver::frames(1);
        engine::Audio::getInstance()->clearPlayed();
        engine::clearMissingContent();
        return scene;
    }

    // The game started again on the same store: a new context, a new director.
    Singleton* restart(engine::Size frame = engine::Size(1136, 720)) {
        run_.reset();
        run_ = std::make_unique<app::GameRun>(setup_);
        return start(frame);
    }

    // The screen the running scene holds: the screen a placeholder stands
    // for, else the name a built screen gives its layer, else the layer's
    // class name ("" when no screen runs).
    static std::string runningScreen();

    fs::path dir_;
    engine::NullBackend backend_;
    app::GameSetup setup_;
    std::unique_ptr<app::GameRun> run_;
};

inline std::string CoreTest::runningScreen() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return "";
    for (engine::Node* child : scene->getChildren()) {
        if (!dynamic_cast<engine::Layer*>(child)) continue;
        if (!child->getName().empty()) return child->getName();
        int status = 0;
        char* name = abi::__cxa_demangle(typeid(*child).name(), nullptr, nullptr, &status);
        std::string result = status == 0 && name ? name : "";
        std::free(name);
        return result;
    }
    return "";
}

}  // namespace coretest
