/*
 * Shows the start picture while five lengths of the dictionary load, then opens the introduction
 * at a tap. init builds the screen and defers loadDictionaries, which reveals the button when it
 * has finished; the button leads to goToIntro. IntroScene loads two more lengths in the same
 * manner.
 */
#include "shell/Splash2Scene.h"

#include "bridge/AnalyticsInterface.h"
#include "bridge/askbluai_Interface.h"
#include "core/Singleton.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "links/ScreenLinks.h"

// Layout, in the reference frame:
//   "GFX/SPLASH2/ct_sp2.png"          (480, 320)
//   hourglass, then next button        (908, 52)

engine::Scene* Splash2Scene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (auto* layer = engine::createAutoreleased<Splash2Scene>()) scene->addChild(layer);
    return scene;
}

bool Splash2Scene::init() {
    if (!initLoadingScreen()) return false;
    setName("Splash2Scene");

    engine::Sprite* picture = engine::Sprite::create("GFX/SPLASH2/ct_sp2.png");
    picture->setPosition(480, 320);
    root->addChild(picture);

    // Done in init and not in the deferred step, so it does not wait for the files to arrive.
    askbluai_Interface::getInstance()->initWithKey(Singleton::getInstance()->getIsNewPlayer());
    runAfterFirstFrame([this] { loadDictionaries(); });
    return true;
}

void Splash2Scene::loadDictionaries() {
    AnalyticsInterface::SharedAnalytics()->callMediaURL();
    loadLengths({2, 3, 4, 5, 9});
    showNextButton();
}

void Splash2Scene::pressNextBT(engine::Ref*) {
    goToIntro();
}

void Splash2Scene::goToIntro() {
    // Disabled first, so that a second tap cannot replace the scene again.
    disableNextButton();
    engine::Director::getInstance()->replaceScene(newIntroScene());
}
