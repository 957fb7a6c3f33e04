#include "core/ScreenLinks.h"

#include "core/PlaceholderScene.h"
#include "letters/LettresScene.h"
#include "match/FeedBackScene.h"
#include "numbers/ChiffresScene.h"
#include "profiles/CreateProfileScene.h"
#include "shell/FirstPlayScene.h"
#include "shell/MainMenuScene.h"
#include "shell/Splash2Scene.h"
#include "shell/TipsScene.h"
#include "stats/DetailsScene.h"
#include "stats/TimeSelectScene.h"

engine::Scene* newMainMenuScene() {
    return MainMenuScene::scene();
}

engine::Scene* newTipsScene() {
    return TipsScene::scene();
}

engine::Scene* newSplash2Scene() {
    return Splash2Scene::scene();
}

engine::Scene* newCreateProfileScene() {
    return CreateProfileScene::scene();
}

engine::Scene* newFeedBackScene() {
    return FeedBackScene::scene();
}

engine::Scene* newTimeSelectScene() {
    return TimeSelectScene::scene();
}

engine::Scene* newFirstPlayScene() {
    return FirstPlayScene::scene();
}

engine::Scene* newDetailsScene() {
    return DetailsScene::scene();
}

engine::Scene* newChiffresScene() {
    return ChiffresScene::scene();
}

engine::Scene* newLettresScene() {
    return LettresScene::scene();
}

// REPLACE with `return GameHandlerScene::scene();` once the game handler exists.
engine::Scene* newGameHandlerScene() {
    return PlaceholderScene::scene("GameHandlerScene");
}

// REPLACE with `return DuoConnectScene::scene();` once the connected duo exists.
engine::Scene* newDuoConnectScene() {
    return PlaceholderScene::scene("DuoConnectScene");
}

// REPLACE with `return ProgressScene::scene();` once the progress screen exists.
engine::Scene* newProgressScene() {
    return PlaceholderScene::scene("ProgressScene");
}

// REPLACE with `return DuoSelectScene::scene();` once the match-mode select exists.
engine::Scene* newDuoSelectScene() {
    return PlaceholderScene::scene("DuoSelectScene");
}

// REPLACE with `return DuoScene::scene();` once the duo match setup exists.
engine::Scene* newDuoScene() {
    return PlaceholderScene::scene("DuoScene");
}

// REPLACE with `return SoloScene::scene();` once the solo level select exists.
engine::Scene* newSoloScene() {
    return PlaceholderScene::scene("SoloScene");
}

// REPLACE with `return ShareScene::scene();` once the share screen exists.
engine::Scene* newShareScene() {
    return PlaceholderScene::scene("ShareScene");
}

// REPLACE with `return ScoreScene::scene();` once the statistics screen exists.
engine::Scene* newScoreScene() {
    return PlaceholderScene::scene("ScoreScene");
}

// REPLACE with `return RewardScene::scene();` once the rewards screen exists.
engine::Scene* newRewardScene() {
    return PlaceholderScene::scene("RewardScene");
}

// REPLACE with `return SelectProfileScene::scene();` once the profile selection exists.
engine::Scene* newSelectProfileScene() {
    return PlaceholderScene::scene("SelectProfileScene");
}

// REPLACE with `return HelpScene::scene();` once the help screen exists. Until
// then the tutorials opened from help lead back to the main menu.
engine::Scene* newHelpScene() {
    return newMainMenuScene();
}
