#include "app/common/GameRun.h"

#include "bridge/Host.h"
#include "core/AppDelegate.h"
#include "core/Singleton.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/Texture.h"
#include "engine/UserDefault.h"

namespace app {

GameRun::GameRun(const GameSetup& setup) : app_(std::make_unique<AppDelegate>()), host_(setup.host) {
    engine::Director::getInstance()->setBackend(setup.backend);
    engine::FileUtils::getInstance()->setSearchPaths(setup.assetsDirs);
    engine::TextureCache::getInstance()->setUnusedBudget(
        setup.keepPictures ? engine::TextureCache::kPlayingBudget : 0);
    if (!setup.dataDir.empty()) engine::UserDefault::setStorageDirectory(setup.dataDir);
    if (setup.clock) {
        engine::Random::setTimeSource(setup.clock);
        ownsClock_ = true;
    }
    if (host_) previousHost_ = bridge::installHost(host_);
}

GameRun::~GameRun() {
    stop();
}

bool GameRun::launch() {
    launched_ = app_ && app_->applicationDidFinishLaunching();
    return launched_;
}

void GameRun::stop() {
    if (stopped_) return;
    stopped_ = true;
    engine::Director::purge();
    app_.reset();
    Singleton::kill();
    engine::Director::purge();
    engine::AutoreleasePool::instance().drain();
    engine::UserDefault::closeInstance();
    if (host_) bridge::installHost(previousHost_);
    if (ownsClock_) engine::Random::setTimeSource(nullptr);
}

}  // namespace app
