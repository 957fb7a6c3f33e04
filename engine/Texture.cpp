/*
 * Wraps backend picture handles in reference-counted textures and caches them by file name.
 * addImage returns the cached texture or loads it through the backend, and stamps each use from a
 * running counter. removeUnusedTextures reads those stamps to decide which unheld pictures stay
 * within the budget. When the last reference to a texture goes, its destructor gives the handle
 * back to the backend.
 */
#include "engine/Texture.h"

#include <algorithm>
#include <vector>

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
    // getContentSize divides by the scale, so zero or a negative value is replaced by 1.
    scale_ = scale > 0 ? scale : 1;
    name_ = name;
    ++generation_;
    return true;
}

Texture2D::~Texture2D() {
    ++generation_;
    // A texture can be destroyed when there is no director or backend; the handle is then not
    // released here.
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
    if (it != textures_.end()) {
        it->second.lastUse = ++uses_;
        return it->second.texture;
    }
    Backend* backend = Director::getInstance()->getBackend();
    FileUtils* files = FileUtils::getInstance();
    const std::string file = name.empty() ? std::string() : files->pictureFile(name);
    if (!backend || file.empty()) {
        reportMissing("picture", name);
        return nullptr;
    }
    int w = 0, h = 0;
    TextureHandle handle = backend->loadImage(files->fullPathForFilename(file), &w, &h);
    if (!handle) {
        reportMissing("picture", name);
        return nullptr;
    }
    Texture2D* texture = new Texture2D();
    texture->init(handle, w, h, backend->pictureScale(files->fullPathForFilename(file)), name);
    // Only successful loads are stored, so a picture that failed is tried, and reported, again at
    // the next request. The map keeps the reference that came with `new`.
    textures_[name] = Entry{texture, ++uses_};
    return texture;
}

Texture2D* TextureCache::textureForKey(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.texture;
}

namespace {
size_t pictureBytes(const Texture2D* t) {
    // Widened before multiplying, so the product is not computed in int. A 1776 x 768 picture
    // counts as 5,455,872 bytes.
    return static_cast<size_t>(t->getPixelsWide()) * static_cast<size_t>(t->getPixelsHigh()) * 4;
}
}  // namespace

size_t TextureCache::bytes() const {
    size_t total = 0;
    for (const auto& [name, e] : textures_) total += pictureBytes(e.texture);
    return total;
}

void TextureCache::removeUnusedTextures() {
    // The unused ones, most recently used first: those within the budget stay.
    std::vector<std::map<std::string, Entry>::iterator> unused;
    for (auto it = textures_.begin(); it != textures_.end(); ++it)
        if (it->second.texture->referenceCount() == 1) unused.push_back(it);
    std::sort(unused.begin(), unused.end(),
              [](auto a, auto b) { return a->second.lastUse > b->second.lastUse; });
    size_t kept = 0;
    for (auto it : unused) {
        const size_t size = pictureBytes(it->second.texture);
        // A picture that does not fit is dropped, but the older ones are still tried. With a
        // budget of 10 and sizes 6, 5, 3 from newest to oldest, 6 stays, 5 would make 11 and goes,
        // and 3 stays for a total of 9.
        if (kept + size <= unusedBudget_) {
            kept += size;
            continue;
        }
        it->second.texture->release();
        // Erasing from a std::map invalidates only the erased iterator, so the others collected in
        // `unused` remain usable.
        textures_.erase(it);
    }
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it)
        if (it->second.texture == texture) {
            // Gives up the cache's reference only; a sprite or frame that retains the texture
            // keeps it alive. A texture that is not in the cache is left alone.
            texture->release();
            textures_.erase(it);
            return;
        }
}

void TextureCache::removeAllTextures() {
    for (auto& [name, e] : textures_) e.texture->release();
    textures_.clear();
}

}  // namespace engine
