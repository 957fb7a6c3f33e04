/*
 * Common machinery of the loading screens: initLoadingScreen puts the hourglass and a hidden
 * button at the same spot, a deferred step does the loading, and showNextButton swaps the two.
 * Both ways of deferring also wait until FileUtils reports that the files have arrived. A subclass
 * calls initLoadingScreen first, since the other methods use the nodes it creates.
 */
#include "shell/LoadingScreen.h"

#include <utility>

#include "core/Button.h"
#include "core/Layout.h"
#include "core/Singleton.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"

namespace {
constexpr const char* kLoadingStep = "loadingStep";
constexpr const char* kArrivalWait = "loadingArrivalWait";
constexpr float kATenth = 0.1f;
}  // namespace

bool LoadingScreen::initLoadingScreen() {
    if (!engine::Layer::init()) return false;
    root = layout::createRootSprite();
    addChild(root);

    hourglass = engine::Sprite::create(kHourglassPicture);
    hourglass->setPosition(kNextButtonPosition);
    // Orders 10 and 11 keep the hourglass and the button above the picture that IntroScene and
    // Splash2Scene add to root afterwards without an order.
    root->addChild(hourglass, 10);

    nextButton = Button::buttonWithImage(kNextButton, this, engine::menuSelector(&LoadingScreen::pressNextBT),
                                         false, kNextButtonPosition);
    nextButton->setIsVisible(false);
    root->addChild(nextButton, 11);
    return true;
}

void LoadingScreen::runAfterFirstFrame(std::function<void()> step) {
    framesShown_ = 0;
    // Called in every frame from the one the screen appears in; that first frame is drawn untouched.
    // The dictionaries and the next screens' files may still be on their way (a
    // browser fetches them behind the first screen): the hourglass stays until they are in.
    schedule(
        [this, step = std::move(step)](float) {
            // The first call turns framesShown_ from 0 to 1 and returns, whatever has arrived. The
            // second finds 1 and goes on if the files are in; otherwise each later frame asks
            // again.
            if (framesShown_++ == 0 || !engine::FileUtils::getInstance()->allArrived()) return;
            unschedule(kLoadingStep);
            step();
        },
        kLoadingStep);
}

void LoadingScreen::runAfterATenth(std::function<void()> step) {
    scheduleOnce(
        [this, step = std::move(step)](float) {
            if (engine::FileUtils::getInstance()->allArrived()) {
                step();
                return;
            }
            // The tenth is over but files are missing, so a second timer under its own key asks in
            // each frame. It takes a copy of step, which has to outlive this one-shot callback.
            schedule(
                [this, step](float) {
                    if (!engine::FileUtils::getInstance()->allArrived()) return;
                    unschedule(kArrivalWait);
                    step();
                },
                kArrivalWait);
        },
        kATenth, kLoadingStep);
}

void LoadingScreen::loadLengths(std::initializer_list<int> lengths) {
    Singleton* context = Singleton::getInstance();
    for (int length : lengths) context->loadGameDictionary(length);
}

void LoadingScreen::showNextButton() {
    hourglass->setVisible(false);
    nextButton->setIsVisible(true);
    layout::popIn(nextButton, kNextButtonPosition);
}

void LoadingScreen::hideNextButton() {
    nextButton->stopAllActions();
    nextButton->setIsVisible(false);
    hourglass->setVisible(true);
}

void LoadingScreen::disableNextButton() {
    nextButton->setIsEnabled(false);
}
