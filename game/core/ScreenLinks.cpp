#include "core/ScreenLinks.h"

#include "core/PlaceholderScene.h"

// REPLACE with `return MainMenuScene::scene();` once the main menu exists.
engine::Scene* newMainMenuScene() {
    return PlaceholderScene::scene("MainMenuScene");
}

// REPLACE with `return TipsScene::scene();` once the start-up screens exist.
engine::Scene* newTipsScene() {
    return PlaceholderScene::scene("TipsScene");
}

// REPLACE with `return Splash2Scene::scene();` once the start-up screens exist.
engine::Scene* newSplash2Scene() {
    return PlaceholderScene::scene("Splash2Scene");
}
