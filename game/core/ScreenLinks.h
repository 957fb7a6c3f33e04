#pragma once
// The screens the game context and the start sequence open, which other parts
// of the game build. Each function answers a new scene holding that screen.
// Until a screen exists its function answers a placeholder scene that names
// it; the screen's developer replaces the body of its function.
namespace engine {
class Scene;
}

engine::Scene* newMainMenuScene();    // MainMenuScene
engine::Scene* newTipsScene();        // TipsScene, the loading screen with the anagram tips
engine::Scene* newSplash2Scene();     // Splash2Scene, the first loading screen
engine::Scene* newFeedBackScene();    // FeedBackScene, the round feedback
engine::Scene* newTimeSelectScene();  // TimeSelectScene, the training time select
