/*
 * Starts the game, and pauses or resumes it with the application. The launch prepares the shared
 * services in order, since later steps use what earlier ones set, and ends by running the first
 * scene. From then on a scheduler timer gives the host its share of each frame. The destructor
 * takes away the save hook and the Singleton context.
 */
#include "core/AppDelegate.h"

#include <string>

#include "bridge/AchievementInterface.h"
#include "bridge/AnalyticsInterface.h"
#include "bridge/DailyLink.h"
#include "bridge/Host.h"
#include "core/KeyShortcuts.h"
#include "core/Layout.h"
#include "core/Profile.h"
#include "core/Singleton.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Driver.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"
#include "engine/UserDefault.h"
#include "links/ScreenLinks.h"

namespace {
constexpr float kDesignWidth = 1136;
constexpr float kDesignHeight = 720;
}  // namespace

AppDelegate::~AppDelegate() {
    // The hook captures this object, so it is removed before the object goes; a save failing later
    // would otherwise call into freed memory.
    engine::UserDefault::setFlushFailureHook(nullptr);
    Singleton::kill();
}

int AppDelegate::deviceClassForFrame(const engine::Size& frame) {
    // The match is exact: 2048 x 1536 gives 1, while the portrait 1536 x 2048 gives 3.
    static constexpr engine::Size kTablets[] = {{1024, 768}, {2048, 1536}, {2732, 2048}, {2224, 1668}};
    for (const engine::Size& tablet : kTablets)
        if (frame == tablet) return 1;
    return 3;
}

void AppDelegate::scheduleHostFrames() {
    auto* hostFrame = new engine::Ref();
    hostFrame->autorelease();
    engine::Director::getInstance()->getScheduler()->schedule(
        hostFrame, nullptr, "hostFrame",
        [](float dt) {
            bridge::host().serviceFrame(dt);
            // The link is looked up on each frame, so one installed after the start is still
            // served, and having none is fine.
            if (bridge::DailyLink* daily = bridge::DailyLink::installed()) daily->serviceFrame(dt);
        },
        0, engine::kRepeatForever, 0, false);
}

bool AppDelegate::applicationDidFinishLaunching() {
    engine::UserDefault::setFlushFailureHook([this](const std::string& folder) {
        if (saveFailureTold_) return;
        // Set before the notice is shown, so a save failing while it is being built cannot open a
        // second one.
        saveFailureTold_ = true;
        showSaveFailedNotice(folder);
    });
    AchievementInterface::sharedAchievements()->initAchievement();

    // The frame size is read before the design resolution is set.
    engine::Director* director = engine::Director::getInstance();
    const engine::Size frame = director->getFrameSize();
    director->setDesignResolutionSize(kDesignWidth, kDesignHeight, engine::ResolutionPolicy::NoBorder);
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
    scheduleHostFrames();
    KeyShortcuts::install();

    Singleton* context = Singleton::getInstance();
    context->setDeviceID(deviceClassForFrame(frame));

    AnalyticsInterface* analytics = AnalyticsInterface::SharedAnalytics();
    analytics->startAnalytics();
    analytics->logAnalyticEvent("START_SESSION_FULL");

    // Both values are read before the first scene is created, as the choice of that scene rests on
    // them. A tips length of 0 leads to Splash2Scene even when the introduction was seen.
    const profile::Profile profile = profile::Profile::current();
    const bool firstBootSeen = profile.get(profile::keys::firstBootSeen);
    const int tips1length = profile.get(profile::keys::tips1length);

    context->initDeviceResolutionSettings();
    // Scripts and screen tests tap in the reference frame.
    engine::Driver::setReferenceFrame(context->getRefOriginPos(), context->getRefOriginScale());
    // A window resized, maximised or made fullscreen: every screen follows at once.
    director->setFrameSizeListener(layout::refitScreens);

    director->runWithScene(startsOnTips(firstBootSeen, tips1length) ? newTipsScene() : newSplash2Scene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    engine::Audio::getInstance()->pauseBackgroundMusic();
    engine::Audio::getInstance()->pauseAllEffects();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    engine::Audio::getInstance()->resumeBackgroundMusic();
    engine::Audio::getInstance()->resumeAllEffects();
}
