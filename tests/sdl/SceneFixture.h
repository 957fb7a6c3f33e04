#pragma once
// The engine on the offscreen SDL backend, with a content folder of the test's
// own: solid-colour pictures under GFX/ and the font "Thonburi".
#include <filesystem>
#include <memory>

#include "SdlFixture.h"
#include "engine/Director.h"
#include "engine/Driver.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Texture.h"
#include "engine/sdl/SdlBackend.h"

namespace sdltest {

class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override { startFrame(1136, 720); }

    void TearDown() override {
        engine::Director::purge();
        backend_.reset();
    }

    // Restarts the engine on an offscreen frame of this size.
    void startFrame(int w, int h) {
        engine::Director::purge();
        backend_.reset();
        engine::SdlBackendOptions o;
        o.offscreen = true;
        o.width = w, o.height = h;
        std::string error;
        backend_ = engine::SdlBackend::create(o, &error);
        ASSERT_TRUE(backend_) << error;
        namespace fs = std::filesystem;
        fs::create_directories(dir_.file("GFX"));
        fs::create_directories(dir_.file("fonts"));
        fs::copy_file(kFont, dir_.file("fonts/Thonburi.ttf"), fs::copy_options::overwrite_existing);
        ASSERT_TRUE(writeSolidPng(dir_.file("GFX/red.png"), 40, 20, {255, 0, 0, 255}));
        ASSERT_TRUE(writeSolidPng(dir_.file("GFX/green.png"), 40, 20, {0, 255, 0, 255}));
        ASSERT_TRUE(writeSolidPng(dir_.file("GFX/white.png"), 40, 20, {255, 255, 255, 255}));
        ASSERT_TRUE(writeSolidPng(dir_.file("GFX/bar.png"), 100, 10, {255, 255, 0, 255}));
        engine::FileUtils::getInstance()->setSearchPaths({dir_.path()});
        engine::Director* d = engine::Director::getInstance();
        d->setBackend(backend_.get());
        d->setDesignResolutionSize(1136, 720, engine::ResolutionPolicy::NoBorder);
        d->setClearColor({0, 0, 0, 255});
        engine::Driver::setReferenceFrame({88, 40}, 1);
        engine::clearMissingContent();
    }

    // Runs `scene` and draws one frame.
    void show(engine::Scene* scene) {
        engine::Director::getInstance()->runWithScene(scene);
        engine::Driver::frames(1);
    }

    engine::Image frame() {
        engine::Image img;
        EXPECT_TRUE(backend_->readFrame(&img));
        return img;
    }

    // A design point (origin bottom-left) in frame pixels.
    static engine::Vec2 toFrame(float x, float y) {
        return engine::Director::getInstance()->convertToFrame(engine::Vec2(x, y));
    }

    ScratchDir dir_;
    std::unique_ptr<engine::SdlBackend> backend_;
};

}  // namespace sdltest
