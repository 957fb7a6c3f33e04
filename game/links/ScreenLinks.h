#pragma once
// The screens the game context and the start sequence open, which other parts
// of the game build. Each function answers a new scene holding that screen.
// Until a screen exists its function answers a placeholder scene that names
// it; the screen's developer replaces the body of its function.
#include <string>

namespace engine {
class Scene;
}

// The notice that the game could not be saved in this folder, over the screen shown.
void showSaveFailedNotice(const std::string& folder);

engine::Scene* newMainMenuScene();       // MainMenuScene
engine::Scene* newTipsScene();           // TipsScene, the loading screen with the anagram tips
engine::Scene* newSplash2Scene();        // Splash2Scene, the first loading screen
engine::Scene* newIntroScene();          // IntroScene, the loading screen of the first start
engine::Scene* newWelcomeScene();        // WelcomeScene, the loading screen that greets the player
engine::Scene* newFeedBackScene();       // FeedBackScene, the round feedback
engine::Scene* newTimeSelectScene();     // TimeSelectScene, the training time select
engine::Scene* newFirstPlayScene();      // FirstPlayScene, the first-play tutorial of the playMode
engine::Scene* newDetailsScene();        // DetailsScene, the round details behind the feedback
engine::Scene* newChiffresScene();       // ChiffresScene, the numbers round
engine::Scene* newLettresScene();        // LettresScene, the letters round
engine::Scene* newGameHandlerScene();    // GameHandlerScene, between the games of a match
engine::Scene* newHelpScene();           // HelpScene, the help book
engine::Scene* newDuoConnectScene();     // DuoConnectScene, the connected duo
engine::Scene* newProgressScene();       // ProgressScene, the campaign progress
engine::Scene* newDuoSelectScene();      // DuoSelectScene, the match-mode select
engine::Scene* newDuoScene();            // DuoScene, the duo match setup
engine::Scene* newSoloScene();           // SoloScene, the solo level select
engine::Scene* newShareScene();          // ShareScene, mail and web
engine::Scene* newScoreScene();          // ScoreScene, the statistics
engine::Scene* newRewardScene();         // RewardScene, the rewards
engine::Scene* newSelectProfileScene();  // SelectProfileScene, the profile selection
engine::Scene* newCreateProfileScene();  // CreateProfileScene, the profile creation and editing
// CreateProfileScene opened from the profile selection, which it goes back to with `entrySlot` current.
engine::Scene* newCreateProfileSceneFromProfiles(int entrySlot);
engine::Scene* newDailyScene();  // DailyScene, the daily challenge and its result
