/*
 * Puts up two tips in turn, each through the same cycle: the tip is shown, a batch of word lengths
 * is loaded shortly after, and the next button appears. tipShown records which tip is on screen
 * and so decides what a press of next does. The three labels are made once, empty, and refilled by
 * showTip, while the adversary's sprite is replaced for each tip.
 */
#include "shell/TipsScene.h"

#include <cstdio>

#include "bridge/AnalyticsInterface.h"
#include "core/Layout.h"
#include "core/Singleton.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "links/ScreenLinks.h"
#include "shell/StartupRules.h"

// Layout, in the reference frame:
//   "GFX/COMMON/ct_bg_common.png"                                 (480, 320)
//   "GFX/COMMON/ct_overlay_high.png", over the next button         (480, 342)
//   title "TipsSceneTitle", Thonburi 49, (102, 102, 102)          (480, 540)
//   text "TipsSceneTexte" with the adversary's name, Thonburi 38.5 (480, 436)
//   the tip's two words, Thonburi 56, 70 apart so that their letters never cross (536, 336), (536, 266)
//   the adversary "GFX/SOLO/ct_avatar%02d.png"                    (306, 300)
//   hourglass, then next button                                   (908, 52)
namespace {
constexpr engine::Color3B kTitleColour{102, 102, 102};
constexpr engine::Color3B kWordColour{30, 57, 69};
constexpr float kTextWidth = 860;

// The number is padded to two digits: 7 gives "ct_avatar07.png" and 10 gives "ct_avatar10.png".
std::string adversaryPicture(int adversary) {
    char name[64];
    std::snprintf(name, sizeof name, "GFX/SOLO/ct_avatar%02d.png", adversary);
    return name;
}
}  // namespace

engine::Scene* TipsScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (auto* layer = engine::createAutoreleased<TipsScene>()) scene->addChild(layer);
    return scene;
}

bool TipsScene::init() {
    if (!initLoadingScreen()) return false;
    setName("TipsScene");
    // Seeded before showTip, which may draw from rand(), so that the adversary can differ from one
    // start to the next.
    engine::Random::srand(static_cast<unsigned>(engine::Random::time()));

    layout::addSprite(root, "GFX/COMMON/ct_bg_common.png", layout::kReferenceCenter);
    // The panel, 496 high at 342: its bottom corners over the next button.
    layout::addSprite(root, "GFX/COMMON/ct_overlay_high.png", {480, 342});

    engine::Label* title = engine::Label::create(gLocalizedString("TipsSceneTitle"), layout::kFont, 49);
    title->setColor(kTitleColour);
    title->setPosition(480, 540);
    root->addChild(title);

    textLabel = engine::Label::create("", layout::kFont, 38.5f, engine::Size(kTextWidth, 0),
                                      engine::TextHAlign::Center);
    textLabel->setColor(layout::kGrey);
    textLabel->setPosition(480, 436);
    root->addChild(textLabel);

    upperWordLabel = engine::Label::create("", layout::kFont, 56);
    upperWordLabel->setColor(kWordColour);
    upperWordLabel->setPosition(536, 336);
    root->addChild(upperWordLabel);
    lowerWordLabel = engine::Label::create("", layout::kFont, 56);
    lowerWordLabel->setColor(kWordColour);
    lowerWordLabel->setPosition(536, 266);
    root->addChild(lowerWordLabel);

    // The three labels must exist by now: showTip writes to them without a check.
    showTip(profile().get(profile::keys::tips1length), profile().get(profile::keys::tips1word));
    tipShown = 1;
    Singleton::getInstance()->setLastScene(kSceneTips);

    // Put off rather than run inside init, so that the scene is built and returned before the
    // loading starts.
    runAfterATenth([this] { loadFirstDictionaries(); });
    return true;
}

void TipsScene::showTip(int length, const std::string& tip) {
    const int randomValue = startup::tipAdversaryNeedsRandom(length) ? engine::Random::rand() : 0;
    const int adversary = startup::tipAdversary(length, randomValue);

    // The old sprite goes before its pointer is overwritten, otherwise both adversaries would stay
    // at the same place. On the first call the pointer is still null.
    if (adversarySprite) adversarySprite->removeFromParent();
    adversarySprite = engine::Sprite::create(adversaryPicture(adversary));
    adversarySprite->setPosition(306, 300);
    root->addChild(adversarySprite);

    const std::string name = gLocalizedString(startup::adversaryNameKey(adversary));
    textLabel->setString(startup::fillFormat(gLocalizedString("TipsSceneTexte"), name));
    // A tip "chien+niche" puts "chien" above "niche". Without a "+" the second word is empty,
    // which also clears the one left by the previous tip.
    const auto [upper, lower] = startup::splitTip(tip);
    upperWordLabel->setString(upper);
    lowerWordLabel->setString(lower);
}

void TipsScene::loadFirstDictionaries() {
    AnalyticsInterface::SharedAnalytics()->callMediaURL();
    // With 6 and 10 in the second step and 8 and 7 on the welcome screen, each length from 2 to 10
    // is loaded once.
    loadLengths({2, 3, 4, 5, 9});
    showNextButton();
}

void TipsScene::loadSecondDictionaries() {
    loadLengths({6, 10});
    showNextButton();
}

void TipsScene::pressNextBT(engine::Ref*) {
    if (tipShown == 1)
        showSecondTip();
    else
        goNextScene();
}

void TipsScene::showSecondTip() {
    // Hidden until loadSecondDictionaries brings it back, so that the player does not leave before
    // the second step is done.
    hideNextButton();
    showTip(profile().get(profile::keys::tips2length), profile().get(profile::keys::tips2word));
    tipShown = 2;
    runAfterATenth([this] { loadSecondDictionaries(); });
}

void TipsScene::goNextScene() {
    // Disabled first, so that a second tap does not ask for another change of scene.
    disableNextButton();
    const bool created = profile().get(profile::keys::profileCreated);
    engine::Director::getInstance()->replaceScene(created ? newWelcomeScene() : newCreateProfileScene());
}
