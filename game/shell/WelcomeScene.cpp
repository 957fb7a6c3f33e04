/*
 * Greets the player of the current profile and loads the last two word lengths before the main
 * menu can be opened. init builds the title and the avatar, then takes one of two ways for the
 * text below them: a first visit is marked as seen and gets a fixed text, a later one gets the
 * sentence made by statusLine. statusLine needs only the store and a slot, no scene, and may
 * correct the stored adversary on the way. The loading is deferred past init, and its end reveals
 * the next button.
 */
#include "shell/WelcomeScene.h"

#include <cstdio>

#include "core/Layout.h"
#include "core/Singleton.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "shell/StartupRules.h"

// Layout, in the reference frame:
//   "GFX/COMMON/ct_bg_common.png"                                        (480, 320)
//   "GFX/COMMON/ct_overlay_high.png", over the next button               (480, 342)
//   title "WelcomeSceneTitle" with the name, Thonburi 49, (102, 102, 102) (480, 540)
//   avatar "GFX/AVATARS/ct_avatar_%02d_big.png"                          (480, 374)
//   first visit: "WelcomeSceneFirstText", centred                       (480, 198)
//   later visits: the status line, centred                              (480, 198)
//   both Thonburi 38.5, grey
//   hourglass, then next button                                          (908, 52)
namespace {
namespace keys = profile::keys;

constexpr engine::Color3B kTitleColour{102, 102, 102};
constexpr float kTextWidth = 860;

// Padded to two digits: avatar 3 gives "ct_avatar_03_big.png".
std::string bigAvatarPicture(int avatar) {
    char name[64];
    std::snprintf(name, sizeof name, "GFX/AVATARS/ct_avatar_%02d_big.png", avatar);
    return name;
}
}  // namespace

engine::Scene* WelcomeScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (auto* layer = engine::createAutoreleased<WelcomeScene>()) scene->addChild(layer);
    return scene;
}

bool WelcomeScene::init() {
    if (!initLoadingScreen()) return false;
    setName("WelcomeScene");
    // Serves the reads and the write below, and gives statusLine its slot, so that the whole
    // screen speaks of one profile.
    const profile::Profile player = profile();

    layout::addSprite(root, "GFX/COMMON/ct_bg_common.png", layout::kReferenceCenter);
    // The panel, 496 high at 342: its bottom corners over the next button.
    layout::addSprite(root, "GFX/COMMON/ct_overlay_high.png", {480, 342});

    const std::string name = player.get(keys::userName);
    engine::Label* title = engine::Label::create(
        startup::fillFormat(gLocalizedString("WelcomeSceneTitle"), name), layout::kFont, 49);
    title->setColor(kTitleColour);
    title->setPosition(480, 540);
    root->addChild(title);

    // A profile not created yet has no avatar: it shows the first, as the profile screen would.
    const int avatar = player.get(keys::userAvatar);
    engine::Sprite* avatarSprite = engine::Sprite::create(bigAvatarPicture(avatar == 0 ? 1 : avatar));
    avatarSprite->setPosition(480, 374);
    root->addChild(avatarSprite);

    engine::Label* status;
    if (!player.get(keys::firstWelcomeSeen)) {
        // Saved at once and not on leaving, so that the first text is not shown again if the game
        // is closed on this screen.
        player.set(keys::firstWelcomeSeen, true);
        store()->flush();
        status = engine::Label::create(gLocalizedString("WelcomeSceneFirstText"), layout::kFont, 38.5f,
                                       engine::Size(kTextWidth, 0), engine::TextHAlign::Center);
        status->setPosition(480, 198);
    } else {
        status = engine::Label::create(statusLine(player.slot()), layout::kFont, 38.5f);
        status->setPosition(480, 198);  // centred under the centred title
    }
    status->setColor(layout::kGrey);
    root->addChild(status);

    Singleton::getInstance()->setLastScene(kSceneWelcome);
    runAfterATenth([this] { loadDictionaries(); });
    return true;
}

// Picks the sentence by the kind of match in progress and fills its one placeholder. With no
// match, 12 letter rounds and 5 number rounds give the number 17.
std::string WelcomeScene::statusLine(int slot) {
    const profile::Profile player(*store(), slot);
    const int adversary = player.get(keys::adversary);
    switch (startup::welcomeStatus(adversary, player.get(keys::duoNewGame))) {
        case startup::WelcomeStatus::TrainingCount:
            return startup::fillFormat(gLocalizedString("PrifileTotalTrainingCount"),
                                       player.get(keys::letterPlayCount) + player.get(keys::numberPlayCount));
        case startup::WelcomeStatus::DuoAgainst:
            return startup::fillFormat(gLocalizedString("PrifileDuoAgainst"), player.get(keys::guestName));
        case startup::WelcomeStatus::SoloAgainst:
            // Solo alone leaves the switch, because its adversary may need correcting before the
            // sentence is built.
            break;
    }
    const int shown = startup::welcomeAdversary(adversary);
    // A stored 0 is shown as 1, and the store is brought into line so that later reads find the
    // adversary named here.
    if (shown != adversary) {
        player.set(keys::adversary, shown);
        store()->flush();
    }
    // The name is a localized text itself: adversary 7 is looked up as "AdversaireName07", and the
    // result fills the placeholder.
    return startup::fillFormat(gLocalizedString("PrifileSoloAgainst"),
                               gLocalizedString(startup::adversaryNameKey(shown)));
}

void WelcomeScene::loadDictionaries() {
    // The button comes after the loading, which keeps the player from opening the main menu before
    // these lengths are in.
    loadLengths({8, 7});
    showNextButton();
}

void WelcomeScene::pressNextBT(engine::Ref*) {
    goToMainMenu();
}

void WelcomeScene::goToMainMenu() {
    // A second tap must not ask for the menu again.
    disableNextButton();
    Singleton::getInstance()->goMainMenu();
}
