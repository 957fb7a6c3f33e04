#pragma once
// A picture on screen: a whole image file, or a frame of a sprite sheet.
#include <string>

#include "engine/Node.h"

namespace engine {

class Texture2D;
class SpriteFrame;

// Draws part of a texture (rect in texture points, origin top-left) onto the
// node-space rectangle `dest`.
void drawTextureQuad(const RenderContext& ctx, Texture2D* texture, const Rect& source, const Rect& dest,
                     const AffineTransform& nodeToWorld, uint8_t opacity, Color3B color, bool flipX = false,
                     bool flipY = false);

class Sprite : public Node {
  public:
    // An empty sprite (no picture, size 0): the root of a screen's layout.
    static Sprite* create();
    // A picture file. When it cannot be loaded the sprite is empty and the
    // picture is reported missing.
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithTexture(Texture2D* texture, const Rect& rect);
    bool initWithSpriteFrame(SpriteFrame* frame);
    ~Sprite() override;

    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_; }
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }
    void setDisplayFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);
    SpriteFrame* displayFrame() const { return frame_; }
    bool isFrameDisplayed(SpriteFrame* frame) const;
    void setFlipX(bool f) { flipX_ = f; }
    void setFlipY(bool f) { flipY_ = f; }

    // The file path or the frame name shown.
    const std::string& getPictureName() const { return pictureName_; }

    void draw(const RenderContext& ctx, const AffineTransform& nodeToWorld, uint8_t opacity,
              Color3B color) override;
    std::string describe() const override { return "Sprite " + pictureName_; }

  private:
    Texture2D* texture_ = nullptr;  // retained
    SpriteFrame* frame_ = nullptr;  // retained
    Rect rect_;
    bool flipX_ = false, flipY_ = false;
    std::string pictureName_;
};

}  // namespace engine
