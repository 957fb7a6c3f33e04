#include "shell/ShareScene.h"

#include <string>

#include "bridge/ShareInterface.h"
#include "core/Button.h"
#include "core/Layout.h"
#include "core/ScreenLinks.h"
#include "core/Singleton.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

using engine::Vec2;

namespace {

// ---- layout (960 x 640 reference frame) ----

constexpr const char* kBackground = "GFX/COMMON/ct_bg_common.png";
constexpr Vec2 kTitleAt{480, 576};
constexpr Vec2 kMenuAt{52, 586};

// Mail to a friend, web site, newsletter: a card and its button below it.
struct Way {
    const char* card;
    float x;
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

    const Way ways[3] = {
        {"GFX/PARTAGE/ct_mail.png", 160, engine::menuSelector(&ShareScene::shareMail)},
        {"GFX/PARTAGE/ct_qvk_site.png", 480, engine::menuSelector(&ShareScene::shareWeb)},
        {"GFX/PARTAGE/ct_newsletter.png", 800, engine::menuSelector(&ShareScene::shareNewsLetter)},
    };
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* card = engine::Sprite::create(ways[i].card);
        card->setPosition(Vec2(ways[i].x, kCardY));
        root_->addChild(card);
        shareButtons_[i] =
            Button::buttonWithImage(kButton, this, ways[i].handler, false, Vec2(ways[i].x, kButtonY));
        root_->addChild(shareButtons_[i]);
    }
    menuButton_ = Button::buttonWithImage("GFX/COMMON/bt_menu", this,
                                          engine::menuSelector(&ShareScene::goToMainMenu), false, kMenuAt);
    root_->addChild(menuButton_);
    return true;
}

// ---- sharing: the texts go to the host as they stand ----

void ShareScene::shareMail(engine::Ref*) {
    ShareInterface* share = ShareInterface::sharedShare();
    if (!share->canSendEmail()) {
        share->noEmailNSAlert();
        return;
    }
    share->openEmail("", gLocalizedString("ShareSceneMailFriendSubject"),
                     gLocalizedString("ShareSceneMailFriendBody"));
}

void ShareScene::shareWeb(engine::Ref*) {
    ShareInterface::sharedShare()->openURL(gLocalizedString("ShareSceneQVKURL"));
}

void ShareScene::shareNewsLetter(engine::Ref*) {
    ShareInterface* share = ShareInterface::sharedShare();
    if (!share->canSendEmail()) {
        share->noEmailNSAlert();
        return;
    }
    share->openEmail(gLocalizedString("ShareSceneMailNewsDest"),
                     gLocalizedString("ShareSceneMailNewsSubject"),
                     gLocalizedString("ShareSceneMailNewsBody"));
}

// ---- leaving ----

void ShareScene::goToMainMenu(engine::Ref*) {
    if (leaving_) return;
    menuButton_->setIsEnabled(false);
    for (Button* b : shareButtons_) b->setIsEnabled(false);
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
