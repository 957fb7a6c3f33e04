/*
 * Shows one picture while two lengths of the dictionary load, then waits for a tap on the next
 * button. init builds the screen and puts loadDictionaries off to a later frame; the tap reaches
 * goNextScene, which records that the introduction was seen and picks the next screen from the
 * profile.
 */
#include "shell/IntroScene.h"

#include <string>

#include "core/Singleton.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "links/ScreenLinks.h"

// Layout, in the reference frame:
//   "GFX/SPLASH2/ct_firstBoot_1.png"  (480, 320)
//   hourglass, then next button        (908, 52)

engine::Scene* IntroScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (auto* layer = engine::createAutoreleased<IntroScene>()) scene->addChild(layer);
    return scene;
}

bool IntroScene::init() {
    if (!initLoadingScreen()) return false;
    setName("IntroScene");
    Singleton::getInstance()->setLastScene(kSceneIntro);

    engine::Sprite* picture = engine::Sprite::create("GFX/SPLASH2/ct_firstBoot_1.png");
    picture->setPosition(480, 320);
    root->addChild(picture);

    // Deferred so that the picture and the hourglass are on screen before the loading starts.
    runAfterFirstFrame([this] { loadDictionaries(); });
    return true;
}

void IntroScene::loadDictionaries() {
    loadLengths({6, 10});
    showNextButton();
}

void IntroScene::pressNextBT(engine::Ref*) {
    goNextScene();
}

void IntroScene::goNextScene() {
    disableNextButton();
    const profile::Profile player = profile();
    player.set(profile::keys::firstBootSeen, true);
    store()->flush();
    const bool created = player.get(profile::keys::profileCreated);
    engine::Director::getInstance()->replaceScene(created ? newWelcomeScene() : newCreateProfileScene());
}
