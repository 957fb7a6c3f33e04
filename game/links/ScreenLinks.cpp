/*
 * Gives one function for each way of opening a screen, each returning a scene made by the screen
 * class's own static factory, so the screens' headers are needed here and the callers deal only in
 * engine::Scene pointers. Showing the scene is left to the caller. The letters round is the
 * exception to plain forwarding: it depends on the dictionary and can turn into the main menu. The
 * save-failure notice makes no scene and only posts a message.
 */
#include "links/ScreenLinks.h"

#include "bridge/HostNotices.h"
#include "core/Singleton.h"
#include "daily/DailyScene.h"
#include "duo/DuoConnectScene.h"
#include "duo/DuoScene.h"
#include "duo/DuoSelectScene.h"
#include "letters/LettresScene.h"
#include "match/FeedBackScene.h"
#include "match/GameHandlerScene.h"
#include "numbers/ChiffresScene.h"
#include "profiles/CreateProfileScene.h"
#include "profiles/SelectProfileScene.h"
#include "shell/FirstPlayScene.h"
#include "shell/HelpScene.h"
#include "shell/IntroScene.h"
#include "shell/MainMenuScene.h"
#include "shell/ShareScene.h"
#include "shell/Splash2Scene.h"
#include "shell/TipsScene.h"
#include "shell/WelcomeScene.h"
#include "solo/ProgressScene.h"
#include "solo/SoloScene.h"
#include "stats/DetailsScene.h"
#include "stats/RewardScene.h"
#include "stats/ScoreScene.h"
#include "stats/TimeSelectScene.h"

// The folder takes the place of the first "%s" in the localized text by plain string replacement,
// not by a format call, so a percent sign in the folder name is harmless and a translation without
// "%s" is shown as it stands.
void showSaveFailedNotice(const std::string& folder) {
    std::string text = gLocalizedString("SaveFailedText");
    if (const std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, folder);
    hostnotices::showMessageSoon(gLocalizedString("SaveFailedTitle"), text);
}

engine::Scene* newMainMenuScene() {
    return MainMenuScene::scene();
}

engine::Scene* newTipsScene() {
    return TipsScene::scene();
}

engine::Scene* newSplash2Scene() {
    return Splash2Scene::scene();
}

engine::Scene* newIntroScene() {
    return IntroScene::scene();
}

engine::Scene* newWelcomeScene() {
    return WelcomeScene::scene();
}

engine::Scene* newCreateProfileScene() {
    return CreateProfileScene::scene();
}

// Uses a different factory from newCreateProfileScene, though the class is the same; entrySlot is
// passed on unchanged.
engine::Scene* newCreateProfileSceneFromProfiles(int entrySlot) {
    return CreateProfileScene::sceneFromProfiles(entrySlot);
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
    // A round nobody could win is not opened: the player is told why.
    const std::string unreadable = Singleton::getInstance()->getWordDictionary().unreadableFile();
    // An empty name means no file failed to read. Otherwise the notice names the file and the
    // caller still receives a scene to show, the main menu, so it must not assume that the result
    // is a LettresScene. The dictionary is asked again on every call, so a refusal is not
    // remembered here.
    if (!unreadable.empty()) {
        std::string text = gLocalizedString("DictionaryUnreadableText");
        if (const std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, unreadable);
        hostnotices::showMessageSoon(gLocalizedString("DictionaryUnreadableTitle"), text);
        return MainMenuScene::scene();
    }
    return LettresScene::scene();
}

// From here down the functions forward with no condition of their own. A check placed in one of
// them, as in newLettresScene, would apply to every caller that opens the screen through it.
engine::Scene* newGameHandlerScene() {
    return GameHandlerScene::scene();
}

engine::Scene* newDuoConnectScene() {
    return DuoConnectScene::scene();
}

engine::Scene* newProgressScene() {
    return ProgressScene::scene();
}

engine::Scene* newDuoSelectScene() {
    return DuoSelectScene::scene();
}

engine::Scene* newDuoScene() {
    return DuoScene::scene();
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

engine::Scene* newSelectProfileScene() {
    return SelectProfileScene::scene();
}

engine::Scene* newHelpScene() {
    return HelpScene::scene();
}

engine::Scene* newDailyScene() {
    return DailyScene::scene();
}
