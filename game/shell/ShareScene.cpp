/*
 * Shows up to three cards, each with a button that asks the share bridge for a mail or a web page,
 * and a button back to the menu. The bridge settings decide in init which cards appear, and the
 * handlers read them again for the addresses. A request leaves the screen as it is; the way out is
 * goToMainMenu, from its button or the back key.
 */
#include "shell/ShareScene.h"

#include <string>

#include "bridge/BridgeSettings.h"
#include "bridge/ShareInterface.h"
#include "core/Button.h"
#include "core/Layout.h"
#include "core/Singleton.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "links/ScreenLinks.h"

using engine::Vec2;

namespace {

// ---- layout (960 x 640 reference frame) ----

constexpr const char* kBackground = "GFX/COMMON/ct_bg_common.png";
constexpr Vec2 kTitleAt{480, 576};
constexpr Vec2 kMenuAt{52, 586};

// Mail to a friend, web site, newsletter: a card and its button below it.
struct Way {
    const char* card;
    // When false, the card and its button are left out and the others share the width.
    bool offered;
    engine::SEL_MenuHandler handler;
};
constexpr float kCardY = 280, kButtonY = 90;
constexpr const char* kButton = "GFX/PARTAGE/bt_get";

}  // namespace

engine::Scene* ShareScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (auto* layer = engine::createAutoreleased<ShareScene>()) scene->addChild(layer);
    return scene;
}

// ---- build ----

bool ShareScene::init() {
    if (!engine::Layer::init()) return false;
    setKeypadEnabled(true);
    root_ = layout::createRootSprite();
    addChild(root_);

    engine::Sprite* background = engine::Sprite::create(kBackground);
    background->setPosition(layout::kReferenceCenter);
    root_->addChild(background);
    engine::Label* title = engine::Label::create(gLocalizedString("ShareSceneTitle"), layout::kFont, 49);
    title->setColor(engine::Color3B(255, 255, 255));
    title->setPosition(kTitleAt);
    root_->addChild(title);

    // The web site and the newsletter are offered only where the deployment names them.
    const bridge::BridgeSettings& settings = bridge::bridgeSettings();
    const Way ways[3] = {
        {"GFX/PARTAGE/ct_mail.png", true, engine::menuSelector(&ShareScene::shareMail)},
        {"GFX/PARTAGE/ct_qvk_site.png", settings.webAddressSet, engine::menuSelector(&ShareScene::shareWeb)},
        {"GFX/PARTAGE/ct_newsletter.png", settings.newsletterAddressSet,
         engine::menuSelector(&ShareScene::shareNewsLetter)},
    };
    // At least 1, since the mail card is offered unconditionally, so the division below never
    // meets a zero.
    int offered = 0;
    for (const Way& way : ways) offered += way.offered ? 1 : 0;
    // The cards offered share the width: 160, 480, 800 for three, 320 and 640 for two, 480 alone.
    const float step = 960.0f / static_cast<float>(offered);
    // Half a step puts each card in the middle of its column: with two offered, step is 480 and x
    // takes 240, then 720.
    float x = step / 2;
    for (int i = 0; i < 3; ++i) {
        // A way left out does not advance x, so no gap appears. Its slot in shareButtons_ stays
        // null: without the web site, slots 0 and 2 are filled.
        if (!ways[i].offered) continue;
        engine::Sprite* card = engine::Sprite::create(ways[i].card);
        card->setPosition(Vec2(x, kCardY));
        root_->addChild(card);
        shareButtons_[i] = Button::buttonWithImage(kButton, this, ways[i].handler, false, Vec2(x, kButtonY));
        root_->addChild(shareButtons_[i]);
        x += step;
    }
    menuButton_ = Button::buttonWithImage("GFX/COMMON/bt_menu", this,
                                          engine::menuSelector(&ShareScene::goToMainMenu), false, kMenuAt);
    root_->addChild(menuButton_);
    return true;
}

// ---- sharing: the texts go to the host as they stand ----

void ShareScene::shareMail(engine::Ref*) {
    ShareInterface* share = ShareInterface::sharedShare();
    // When the host cannot send mail, the bridge's alert takes the place of the composer.
    if (!share->canSendEmail()) {
        share->noEmailNSAlert();
        return;
    }
    std::string body = gLocalizedString("ShareSceneMailFriendBody");
    // The address gets a line of its own, added only when set, so the text does not end in a blank
    // line.
    if (bridge::bridgeSettings().webAddressSet) body += "\n" + bridge::bridgeSettings().webAddress;
    share->openEmail("", gLocalizedString("ShareSceneMailFriendSubject"), body);
}

void ShareScene::shareWeb(engine::Ref*) {
    // The card is missing without an address, but the handler is public and can be called without
    // it.
    if (!bridge::bridgeSettings().webAddressSet) return;
    ShareInterface::sharedShare()->openURL(bridge::bridgeSettings().webAddress);
}

void ShareScene::shareNewsLetter(engine::Ref*) {
    ShareInterface* share = ShareInterface::sharedShare();
    // Tested before the address, so a host without mail gives the alert whether or not an address
    // is set.
    if (!share->canSendEmail()) {
        share->noEmailNSAlert();
        return;
    }
    if (!bridge::bridgeSettings().newsletterAddressSet) return;
    share->openEmail(bridge::bridgeSettings().newsletterAddress,
                     gLocalizedString("ShareSceneMailNewsSubject"),
                     gLocalizedString("ShareSceneMailNewsBody"));
}

// ---- leaving ----

void ShareScene::goToMainMenu(engine::Ref*) {
    // The back key comes here without passing through the disabled button, so the flag is what
    // stops a second replacement.
    if (leaving_) return;
    menuButton_->setIsEnabled(false);
    // Slots of the ways not offered are null.
    for (Button* b : shareButtons_)
        if (b) b->setIsEnabled(false);
    leaving_ = true;
    engine::Director::getInstance()->replaceScene(newMainMenuScene());
}

void ShareScene::keyBackClicked() {
    goToMainMenu();
}

void ShareScene::onExit() {
    engine::Layer::onExit();
    engine::TextureCache::getInstance()->removeUnusedTextures();
}
