#pragma once
// Textures (pictures and rendered text) and the cache of pictures by file name.
#include <map>
#include <string>

#include "engine/Backend.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {

class Texture2D : public Ref {
  public:
    // Takes ownership of the backend texture. `scale` is pixels per point.
    static Texture2D* create(TextureHandle handle, int pixelsWide, int pixelsHigh, float scale,
                             const std::string& name);
    bool init(TextureHandle handle, int w, int h, float scale, const std::string& name);
    ~Texture2D() override;

    TextureHandle getHandle() const { return handle_; }
    int getPixelsWide() const { return w_; }
    int getPixelsHigh() const { return h_; }
    float getScale() const { return scale_; }
    // Size in points.
    Size getContentSize() const { return Size(w_ / scale_, h_ / scale_); }
    const std::string& getName() const { return name_; }

    // Counts every texture made or let go: a frame drawn after a change of it may
    // show other pixels under the same draws.
    static unsigned long generation() { return generation_; }

  private:
    static inline unsigned long generation_ = 0;
    TextureHandle handle_ = 0;
    int w_ = 0, h_ = 0;
    float scale_ = 1;
    std::string name_;
};

class TextureCache {
  public:
    static TextureCache* getInstance();
    // The picture file `name` (found through FileUtils), loaded once. nullptr
    // (and a "missing: picture NAME" report) when it cannot be loaded.
    Texture2D* addImage(const std::string& name);
    Texture2D* textureForKey(const std::string& name) const;
    // Drops the textures nothing else holds, except the most recently used of
    // them up to the kept budget (below): a picture the next screen shows
    // again is then not read and decoded again.
    void removeUnusedTextures();
    // Bytes of decoded pictures (4 per pixel) that removeUnusedTextures keeps
    // although nothing holds them; 0 (the default) keeps none.
    void setUnusedBudget(size_t bytes) { unusedBudget_ = bytes; }
    // What the game keeps while it plays: 64 MB, about eleven full-screen
    // backgrounds of 1776 x 768 (the game's pictures decode to 163 MB in all).
    static constexpr size_t kPlayingBudget = size_t{64} << 20;
    size_t unusedBudget() const { return unusedBudget_; }
    // Bytes of every picture the cache holds.
    size_t bytes() const;
    void removeTexture(Texture2D* texture);
    void removeAllTextures();
    size_t count() const { return textures_.size(); }

  private:
    struct Entry {
        Texture2D* texture;     // retained
        unsigned long lastUse;  // when addImage last gave it
    };
    std::map<std::string, Entry> textures_;
    unsigned long uses_ = 0;
    size_t unusedBudget_ = 0;
};

}  // namespace engine
