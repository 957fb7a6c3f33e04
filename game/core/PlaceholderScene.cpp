/*
 * Builds a scene with a single layer that shows a screen's name as its title.
 */
#include "core/PlaceholderScene.h"

#include "core/Layout.h"
#include "core/Singleton.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

engine::Scene* PlaceholderScene::scene(const std::string& screenName) {
    engine::Scene* scene = engine::Scene::create();
    if (auto* layer = engine::createAutoreleased<PlaceholderScene>(screenName)) scene->addChild(layer);
    return scene;
}

bool PlaceholderScene::init(const std::string& screenName) {
    if (!engine::Layer::init()) return false;
    screenName_ = screenName;
    setName(screenName);

    // The title hangs from a frame root, so refitScreens moves and scales it with the frame; added
    // straight to the layer, it would stay at its old place and size.
    engine::Sprite* root = layout::createRootSprite();
    addChild(root);
    engine::Label* title = engine::Label::create(screenName, layout::kFont, 42);
    title->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    title->setPosition(layout::kReferenceCenter);
    root->addChild(title);
    return true;
}
