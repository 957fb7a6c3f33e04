#pragma once
// Sprite frames (a rectangle of a texture) and sprite sheets: property-list
// files that name the frames of one texture.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {

class Texture2D;

class SpriteFrame : public Ref {
  public:
    // rect in points of the texture, origin top-left.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, const std::string& name = "");
    bool init(Texture2D* texture, const Rect& rect, const std::string& name);
    ~SpriteFrame() override;
    Texture2D* getTexture() const { return texture_; }
    const Rect& getRect() const { return rect_; }
    const std::string& getName() const { return name_; }

  private:
    Texture2D* texture_ = nullptr;  // retained
    Rect rect_;
    std::string name_;
};

// What a sheet's property list (format 2) says: the texture file beside it
// and each frame's name and rectangle, in file order.
struct SpriteSheetData {
    std::string textureFileName;
    std::vector<std::pair<std::string, Rect>> frames;
};
// Reads a sheet's property list; false when it is not one. A frame without a
// name or a readable rectangle is left out.
bool parseSpriteSheet(const std::string& xml, SpriteSheetData* out);

class SpriteFrameCache {
  public:
    static SpriteFrameCache* getInstance();
    // Reads a sheet ("GFX/CHIFFRES/chiffres_sheet.plist"): its texture is the
    // file named in its metadata, beside the property list. False when unreadable.
    // Each screen that adds a sheet removes it once when it goes: the frames stay
    // while another screen that added it still stands (a round replaced by the next).
    bool addSpriteFramesWithFile(const std::string& plist);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // nullptr when unknown; spriteFrameByName also reports it as missing content.
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const;
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();
    size_t count() const { return frames_.size(); }

  private:
    std::map<std::string, SpriteFrame*> frames_;  // retained
    std::map<std::string, std::string> sheetOf_;  // frame name -> plist
    std::map<std::string, int> users_;            // plist -> screens that added it and stand
};

}  // namespace engine
