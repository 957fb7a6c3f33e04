/*
 * Wraps backend texture handles in reference-counted objects and caches those loaded from picture
 * files by name. The cache owns one reference to each texture in its map, and the backend texture
 * is released when the last reference goes.
 */
#include "engine/Texture.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

Texture2D* Texture2D::create(TextureHandle handle, int w, int h, float scale, const std::string& name) {
    return createAutoreleased<Texture2D>(handle, w, h, scale, name);
}

bool Texture2D::init(TextureHandle handle, int w, int h, float scale, const std::string& name) {
    handle_ = handle;
    w_ = w;
    h_ = h;
    // getContentSize divides by the scale, so zero or a negative value becomes 1. 200 pixels at
    // scale 2 measure 100 points.
    scale_ = scale > 0 ? scale : 1;
    name_ = name;
    ++generation_;
    return true;
}

Texture2D::~Texture2D() {
    ++generation_;
    Director* director = Director::existing();
    Backend* backend = director ? director->getBackend() : nullptr;
    if (handle_ && backend) backend->releaseTexture(handle_);
}

TextureCache* TextureCache::getInstance() {
    static TextureCache instance;
    return &instance;
}

Texture2D* TextureCache::addImage(const std::string& name) {
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second;
    Backend* backend = Director::getInstance()->getBackend();
    FileUtils* files = FileUtils::getInstance();
    if (!backend || name.empty() || !files->isFileExist(name)) {
        reportMissing("picture", name);
        return nullptr;
    }
    int w = 0, h = 0;
    TextureHandle handle = backend->loadImage(files->fullPathForFilename(name), &w, &h);
    // A failed load leaves no entry in the map, so the next request for the name tries again.
    if (!handle) {
        reportMissing("picture", name);
        return nullptr;
    }
    // The reference from new becomes the map's own, so there is no autorelease here.
    Texture2D* texture = new Texture2D();
    texture->init(handle, w, h, 1, name);
    textures_[name] = texture;
    return texture;
}

Texture2D* TextureCache::textureForKey(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the cache's own reference, so nobody else holds the texture.
        if (it->second->referenceCount() == 1) {
            it->second->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// Finds the entry by pointer and ignores a texture that is not cached. Other holders keep theirs
// alive, but a later addImage of that name loads a new one.
void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it)
        if (it->second == texture) {
            texture->release();
            textures_.erase(it);
            return;
        }
}

void TextureCache::removeAllTextures() {
    for (auto& [name, t] : textures_) t->release();
    textures_.clear();
}

}  // namespace engine
