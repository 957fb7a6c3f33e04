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

// REPLACE with `return FeedBackScene::scene();` once the feedback screen exists.
engine::Scene* newFeedBackScene() {
    return PlaceholderScene::scene("FeedBackScene");
}

// REPLACE with `return TimeSelectScene::scene();` once the training time select exists.
engine::Scene* newTimeSelectScene() {
    return PlaceholderScene::scene("TimeSelectScene");
}
