/*
 * Draws a textured quad and keeps a sprite's texture, source rectangle and content size in step.
 * The create functions make an autoreleased sprite and then load it, and the loading paths meet in
 * setTexture and setTextureRect. They return the sprite even when the picture is missing, so
 * callers get an empty sprite rather than null. draw() hands the resulting state to
 * drawTextureQuad, which either queues a command or calls the backend directly.
 */
#include "engine/Sprite.h"

#include "engine/Backend.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"

namespace engine {

void drawTextureQuad(const RenderContext& ctx, Texture2D* texture, const Rect& source, const Rect& dest,
                     const AffineTransform& nodeToWorld, uint8_t opacity, Color3B color, bool flipX,
                     bool flipY) {
    if (!ctx.backend || !texture || !texture->getHandle() || opacity == 0) return;
    if (dest.size.width <= 0 || dest.size.height <= 0) return;
    AffineTransform toFrame = ctx.designToFrame.after(nodeToWorld);
    // The corners run round the rectangle from (minX, minY) by way of (maxX, minY), and the swaps
    // below depend on this order.
    Vec2 corners[4] = {toFrame.apply({dest.minX(), dest.minY()}), toFrame.apply({dest.maxX(), dest.minY()}),
                       toFrame.apply({dest.maxX(), dest.maxY()}), toFrame.apply({dest.minX(), dest.maxY()})};
    // Flipping exchanges corners and leaves `px` alone, so the picture is mirrored within the same
    // area.
    if (flipX) std::swap(corners[0], corners[1]), std::swap(corners[2], corners[3]);
    if (flipY) std::swap(corners[0], corners[3]), std::swap(corners[1], corners[2]);
    // Converts the source from points to texture pixels: at scale 2, a source of 10, 20, 30, 40
    // becomes 20, 40, 60, 80.
    float s = texture->getScale();
    Rect px(source.origin.x * s, source.origin.y * s, source.size.width * s, source.size.height * s);
    const Color4B tint(color.r, color.g, color.b, opacity);
    if (ctx.commands)
        ctx.commands->push_back(
            {texture->getHandle(), px, {corners[0], corners[1], corners[2], corners[3]}, tint});
    else
        ctx.backend->drawTexture(texture->getHandle(), px, corners, tint);
}

Sprite* Sprite::create() {
    return createAutoreleased<Sprite>();
}

Sprite* Sprite::create(const std::string& file) {
    Sprite* s = create();
    s->initWithFile(file);
    return s;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    Sprite* s = create();
    if (texture)
        s->initWithTexture(texture,
                           Rect(0, 0, texture->getContentSize().width, texture->getContentSize().height));
    return s;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* s = create();
    s->initWithSpriteFrame(frame);
    return s;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    Sprite* s = create();
    // Set before the lookup, so describe() still names the picture when the frame is unknown.
    s->pictureName_ = name;
    s->initWithSpriteFrame(SpriteFrameCache::getInstance()->spriteFrameByName(name));
    return s;
}

bool Sprite::init() {
    anchorPoint_ = Vec2(0.5f, 0.5f);
    return true;
}

Sprite::~Sprite() {
    if (texture_) texture_->release();
    if (frame_) frame_->release();
}

bool Sprite::initWithFile(const std::string& file) {
    pictureName_ = file;
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) return false;
    Size s = texture->getContentSize();
    return initWithTexture(texture, Rect(0, 0, s.width, s.height));
}

// A null texture still sets the rectangle and thus the content size; only the return value tells.
// A name already set, such as the path from initWithFile, is kept.
bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    setTexture(texture);
    if (texture && pictureName_.empty()) pictureName_ = texture->getName();
    setTextureRect(rect);
    return texture != nullptr;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    setDisplayFrame(frame);
    return true;
}

// Retains before releasing: if the same texture is passed again and this sprite holds the last
// reference, the opposite order would destroy it.
void Sprite::setTexture(Texture2D* texture) {
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
}

// The content size follows the rectangle, so draw() maps the source onto an area of the same size
// in points.
void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) return;
    frame->retain();
    if (frame_) frame_->release();
    frame_ = frame;
    pictureName_ = frame->getName();
    setTexture(frame->getTexture());
    setTextureRect(frame->getRect());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    setDisplayFrame(SpriteFrameCache::getInstance()->spriteFrameByName(frameName));
}

// Compares the texture and the rectangle, not the pointer, so another frame object for the same
// area also counts as displayed.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    return frame && texture_ == frame->getTexture() && rect_ == frame->getRect();
}

void Sprite::draw(const RenderContext& ctx, const AffineTransform& nodeToWorld, uint8_t opacity,
                  Color3B color) {
    drawTextureQuad(ctx, texture_, rect_, Rect(0, 0, contentSize_.width, contentSize_.height), nodeToWorld,
                    opacity, color, flipX_, flipY_);
}

}  // namespace engine
