#pragma once
// The game started by a benchmark: an SDL backend of the given options, a data
// folder of its own (removed at the end) holding one profile, Léa, ready for
// the main menu. The benchmark then opens the screen it times.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/AppDelegate.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "engine/sdl/SdlBackend.h"

namespace bench {

class BenchGame {
  public:
    BenchGame(const std::string& name, const engine::SdlBackendOptions& options) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("zorm-" + name + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) {
            error_ = "no temporary folder";
            return;
        }
        dir_ = pattern;
        backend_ = engine::SdlBackend::create(options, &error_);
        if (!backend_) return;
        engine::Director::getInstance()->setBackend(backend_.get());
        engine::FileUtils::getInstance()->addSearchPath(ZORM_BENCH_ASSETS);
        engine::UserDefault::setStorageDirectory(dir_.string());
        app_ = std::make_unique<AppDelegate>();
        app_->applicationDidFinishLaunching();
        engine::UserDefault* store = engine::UserDefault::getInstance();
        store->setIntegerForKey("currentPlayer", 1);
        store->setBoolForKey("profileCreated_p1", true);
        store->setBoolForKey("profileUsed_p1", true);
        store->setStringForKey("userName_p1", "Léa");
        store->setIntegerForKey("userAvatar_p1", 3);
        store->flush();
    }
    ~BenchGame() {
        engine::Director::purge();
        app_.reset();
        engine::Director::purge();
        engine::UserDefault::destroyInstance();
        backend_.reset();
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    // Empty when the game started.
    const std::string& error() const { return error_; }
    bool started() const { return app_ != nullptr; }
    engine::SdlBackend* backend() const { return backend_.get(); }

  private:
    std::filesystem::path dir_;
    std::string error_;
    std::unique_ptr<engine::SdlBackend> backend_;
    std::unique_ptr<AppDelegate> app_;
};

}  // namespace bench
