#include "shell/FirstPlayScene.h"

#include <string>

#include "core/Achievements.h"
#include "core/KeyShortcuts.h"
#include "core/Layout.h"
#include "core/Singleton.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "links/ScreenLinks.h"

namespace {

// ---- the tutorials, by playMode ----

struct Tutorial {
    const char* pictures;  // page n from 1
    int pages;
    const char* keys;  // with a keyboard, the line under every page that names the keys (null: none)
};
constexpr Tutorial kNumbers{"GFX/FIRSTBOOT/ct_fb_ch_0%i.png", 3, "FirstPlaySceneClavierChiffres"};
constexpr Tutorial kLetters{"GFX/FIRSTBOOT/ct_fb_lt_0%i.png", 4, "FirstPlaySceneClavierLettres"};
constexpr Tutorial kDuo{"GFX/FIRSTBOOT/ct_fb_duo_0%i.png", 5, nullptr};            // on the same device
constexpr Tutorial kDuoConnected{"GFX/FIRSTBOOT/ct_fb_duoc_0%i.png", 5, nullptr};  // each on his own

// The keys line: under the page's card, white on the page's dark ground.
constexpr engine::Vec2 kKeysAt{480, 28};
constexpr float kKeysSize = 22;

// The footer at the foot of the page's card, in the card's dark grey.
constexpr engine::Vec2 kFooterAt{480, 90};
constexpr engine::Color3B kFooterColour{96, 104, 112};

enum class Next { Numbers, Letters, Help, DuoConnect, MainMenu };

struct Route {
    int playMode;
    const Tutorial* tutorial;
    const profile::BoolKey* flag;  // the profile's seen flag written after the last page
    Next next;
};
constexpr Route kRoutes[] = {
    {kPlayModeTrainingNumbers, &kNumbers, &profile::keys::firstPlayChiffreSeen, Next::Numbers},
    {kPlayModeSoloNumbers, &kNumbers, &profile::keys::firstPlayChiffreSeen, Next::Numbers},
    {kPlayModeDuoNumbers, &kNumbers, &profile::keys::firstPlayChiffreSeen, Next::Numbers},
    {kPlayModeHelpNumbersTutorial, &kNumbers, &profile::keys::firstPlayChiffreSeen, Next::Help},
    {kPlayModeTrainingLetters, &kLetters, &profile::keys::firstPlayLetterSeen, Next::Letters},
    {kPlayModeSoloLetters, &kLetters, &profile::keys::firstPlayLetterSeen, Next::Letters},
    {kPlayModeDuoLetters, &kLetters, &profile::keys::firstPlayLetterSeen, Next::Letters},
    {kPlayModeHelpLettersTutorial, &kLetters, &profile::keys::firstPlayLetterSeen, Next::Help},
    {kPlayModeFirstDuoTutorial, &kDuoConnected, &profile::keys::firstPlayDuoSeen, Next::DuoConnect},
    {kPlayModeHelpDuoTutorial, &kDuo, &profile::keys::firstPlayDuoSeen, Next::Help},
};
// Any other playMode (none opens the tutorial): the numbers pages, then the main menu.
constexpr Route kFallback{0, &kNumbers, nullptr, Next::MainMenu};

const Route& routeFor(int playMode) {
    for (const Route& r : kRoutes)
        if (r.playMode == playMode) return r;
    return kFallback;
}

engine::Scene* sceneFor(Next next) {
    switch (next) {
        case Next::Numbers:
            return newChiffresScene();
        case Next::Letters:
            return newLettresScene();
        case Next::Help:
            return newHelpScene();
        case Next::DuoConnect:
            return newDuoConnectScene();
        case Next::MainMenu:
            break;
    }
    return newMainMenuScene();
}

const Route& currentRoute() {
    return routeFor(Singleton::getInstance()->getPlayMode());
}

}  // namespace

engine::Scene* FirstPlayScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (auto* layer = engine::createAutoreleased<FirstPlayScene>()) scene->addChild(layer);
    return scene;
}

bool FirstPlayScene::init() {
    if (!engine::Layer::init()) return false;
    setTouchEnabled(true);
    setKeyboardEnabled(true);
    root_ = layout::createRootSprite();
    addChild(root_);
    page_ = 1;
    picture_ = engine::Sprite::create(pagePicture(page_));
    picture_->setPosition(layout::kReferenceCenter);
    root_->addChild(picture_);
    // The footer names the gesture of the device: "Touchez" on a touch screen, "Cliquez" with a mouse.
    layout::addLabel(root_, layout::gestureText("FirstPlaySceneContinue"), 21, kFooterColour, kFooterAt, 1);
    if (const char* keys = currentRoute().tutorial->keys; keys && hasKeyboard())
        layout::addLabel(root_, gLocalizedString(keys), kKeysSize, engine::Color3B::white(), kKeysAt, 1);
    return true;
}

std::string FirstPlayScene::pagePicture(int page) const {
    return achievements::fillKey(currentRoute().tutorial->pictures, {page});
}

// The whole screen is one touch area: every touch that ends on it turns the page.
bool FirstPlayScene::touchBegan(engine::Touch*) {
    return true;
}

void FirstPlayScene::touchEnded(engine::Touch*) {
    goNextPage();
}

// Enter and the space bar turn the page too.
bool FirstPlayScene::keyPressed(const engine::KeyEvent& event) {
    if (event.repeat || (event.code != engine::KeyCode::Return && event.code != engine::KeyCode::Space))
        return false;
    goNextPage();
    return true;
}

void FirstPlayScene::goNextPage() {
    if (leaving_) return;
    if (page_ >= currentRoute().tutorial->pages) {
        goNextScene();
        return;
    }
    ++page_;
    engine::Sprite* next = engine::Sprite::create(pagePicture(page_));
    next->setPosition(layout::kReferenceCenter);
    root_->removeChild(picture_);
    picture_ = next;
    root_->addChild(picture_);
}

void FirstPlayScene::goNextScene() {
    if (leaving_) return;
    leaving_ = true;
    const Route& route = currentRoute();
    if (route.flag) profile().set(*route.flag, true);
    engine::Director::getInstance()->replaceScene(sceneFor(route.next));
    store()->flush();
}
