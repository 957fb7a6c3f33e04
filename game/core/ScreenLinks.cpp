/*
 * Builds screens on demand for callers that see only an engine::Scene pointer. Each function
 * passes on what the screen class's own scene() answers, or a PlaceholderScene carrying the
 * screen's name where no such class is included here. Nothing is stored, retained or shown at this
 * point: the caller takes the pointer and hands it on, as goMainMenu does with the director's
 * replaceScene. The functions share no state and can be called in any order.
 */
#include "core/ScreenLinks.h"

#include "core/PlaceholderScene.h"
#include "letters/LettresScene.h"
#include "match/FeedBackScene.h"
#include "match/GameHandlerScene.h"
#include "numbers/ChiffresScene.h"
#include "profiles/CreateProfileScene.h"
#include "shell/FirstPlayScene.h"
#include "shell/HelpScene.h"
#include "shell/MainMenuScene.h"
#include "shell/ShareScene.h"
#include "shell/Splash2Scene.h"
#include "shell/TipsScene.h"
#include "solo/ProgressScene.h"
#include "solo/SoloScene.h"
#include "stats/DetailsScene.h"
#include "stats/RewardScene.h"
#include "stats/ScoreScene.h"
#include "stats/TimeSelectScene.h"

// Callers need only the forward declaration of engine::Scene, so a change to a screen's header
// recompiles this unit and not the code that opens the screen.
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

engine::Scene* newGameHandlerScene() {
    return GameHandlerScene::scene();
}

// REPLACE with `return DuoConnectScene::scene();` once the connected duo exists.
engine::Scene* newDuoConnectScene() {
    // The string is only the name handed to the placeholder. Replacing this body also needs the
    // real screen's include above, while callers stay as they are.
    return PlaceholderScene::scene("DuoConnectScene");
}

engine::Scene* newProgressScene() {
    return ProgressScene::scene();
}

// REPLACE with `return DuoSelectScene::scene();` once the match-mode select exists.
engine::Scene* newDuoSelectScene() {
    return PlaceholderScene::scene("DuoSelectScene");
}

// REPLACE with `return DuoScene::scene();` once the duo match setup exists.
engine::Scene* newDuoScene() {
    return PlaceholderScene::scene("DuoScene");
}

engine::Scene* newSoloScene() {
    return SoloScene::scene();
}

engine::Scene* newShareScene() {
    return ShareScene::scene();
}

engine::Scene* newScoreScene() {
    return ScoreScene::scene();
}

engine::Scene* newRewardScene() {
    return RewardScene::scene();
}

// REPLACE with `return SelectProfileScene::scene();` once the profile selection exists.
engine::Scene* newSelectProfileScene() {
    return PlaceholderScene::scene("SelectProfileScene");
}

engine::Scene* newHelpScene() {
    return HelpScene::scene();
}
