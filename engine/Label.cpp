/*
 * Draws a text as one textured quad. Creation and the setters store a property and call render(),
 * which has the backend draw the text, keeps the result as a texture and sets the content size, so
 * sizes are up to date when a setter returns. draw() places that texture in the box, calling
 * render() again first if the content scale has changed. Without a backend, a font or any text
 * there is no texture: the label keeps its box size and draws nothing.
 */
#include "engine/Label.h"

#include <cmath>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

namespace engine {

namespace {
// The first `limit` characters of a UTF-8 text, whole characters.
std::string firstCharacters(const std::string& text, std::size_t limit) {
    // `end` moves past a first byte and the continuation bytes (10xxxxxx) after it, so the cut
    // falls between characters: "éa" with limit 1 gives the two bytes of "é".
    std::size_t end = 0;
    for (std::size_t count = 0; end < text.size() && count < limit; ++count) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    }
    return text.substr(0, end);
}
}  // namespace

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(), TextHAlign::Left, TextVAlign::Top);
}

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize,
                     const Size& dimensions, TextHAlign hAlign, TextVAlign vAlign) {
    return createAutoreleased<Label>(text, fontName, fontSize, dimensions, hAlign, vAlign);
}

bool Label::init(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                 TextHAlign hAlign, TextVAlign vAlign) {
    anchorPoint_ = Vec2(0.5f, 0.5f);
    text_ = text;
    fontName_ = fontName;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlign_ = hAlign;
    vAlign_ = vAlign;
    render();
    return true;
}

Label::~Label() {
    if (texture_) texture_->release();
}

void Label::setString(const std::string& text) {
    // An unchanged text costs nothing, so callers may set it every frame. The other setters render
    // each time.
    if (text == text_) return;
    text_ = text;
    render();
}

void Label::setFontName(const std::string& name) {
    fontName_ = name;
    render();
}

void Label::setFontSize(float size) {
    fontSize_ = size;
    render();
}

void Label::setDimensions(const Size& box) {
    dimensions_ = box;
    render();
}

void Label::setHorizontalAlignment(TextHAlign a) {
    hAlign_ = a;
    render();
}

void Label::setVerticalAlignment(TextVAlign a) {
    vAlign_ = a;
    render();
}

bool Label::fitsBox() const {
    // A side of 0 or less sets no bound. Half a point of slack absorbs rounding to whole pixels:
    // in a box 100 wide, text of 100.4 fits and 100.6 does not.
    if (dimensions_.width <= 0 && dimensions_.height <= 0) return true;
    const float slack = 0.5f;
    return (dimensions_.width <= 0 || textSize_.width <= dimensions_.width + slack) &&
           (dimensions_.height <= 0 || textSize_.height <= dimensions_.height + slack);
}

void Label::render() {
    // The old texture goes first, so a render that fails leaves the label blank instead of showing
    // the former text.
    if (texture_) {
        texture_->release();
        texture_ = nullptr;
    }
    textSize_ = Size();
    Director* director = Director::getInstance();
    Backend* backend = director->getBackend();
    float scale = director->getContentScale();
    // Recorded even when nothing gets drawn below; otherwise draw() would render again every frame
    // for a label whose font is missing.
    renderedScale_ = scale;
    std::string fontPath = FileUtils::getInstance()->fullPathForFont(fontName_);
    if (fontPath.empty()) reportMissing("font", fontName_);
    if (backend && !fontPath.empty() && !text_.empty()) {
        TextRequest request;
        // No text of the game comes near the bound; one that does is not drawn
        // whole, whatever its origin, before the font library lays it out.
        request.text = firstCharacters(text_, kMaxCharacters);
        if (request.text.size() < text_.size())
            log("text of %zu bytes cut to its first %zu characters", text_.size(), kMaxCharacters);
        request.fontPath = fontPath;
        // Points become pixels of the frame: size 12 at scale 1.5 is 18. The lower bound keeps a
        // tiny size from rounding to 0.
        request.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize_ * scale)));
        request.wrapWidth = dimensions_.width > 0 ? static_cast<int>(dimensions_.width * scale) : 0;
        request.align = hAlign_;
        int w = 0, h = 0;
        TextureHandle handle = backend->renderText(request, &w, &h);
        if (handle) {
            texture_ = new Texture2D();
            texture_->init(handle, w, h, scale, "text:" + text_);
            textSize_ = texture_->getContentSize();
        }
    }
    // Each side comes from the box if it has one, else from the text: text of 80 x 20 in a box of
    // 100 x 0 gives 100 x 20.
    Size content = textSize_;
    if (dimensions_.width > 0) content.width = dimensions_.width;
    if (dimensions_.height > 0) content.height = dimensions_.height;
    setContentSize(content);
}

void Label::draw(const RenderContext& ctx, const AffineTransform& nodeToWorld, uint8_t opacity,
                 Color3B color) {
    // Text drawn for another frame size is drawn again, sharp, at the new one.
    if (renderedScale_ != Director::getInstance()->getContentScale() && !text_.empty()) render();
    if (!texture_) return;
    // The offset of the text from the bottom-left corner of the box, y upwards. With a box 50 high
    // and text 20 high, Top gives 30, Center 15 and Bottom 0. Text 60 high with Top gives -10: its
    // top edge stays in place and the rest runs out below.
    float x = 0, y = 0;
    if (dimensions_.width > 0) {
        if (hAlign_ == TextHAlign::Center) x = (contentSize_.width - textSize_.width) / 2;
        if (hAlign_ == TextHAlign::Right) x = contentSize_.width - textSize_.width;
    }
    if (dimensions_.height > 0) {
        if (vAlign_ == TextVAlign::Top) y = contentSize_.height - textSize_.height;
        if (vAlign_ == TextVAlign::Center) y = (contentSize_.height - textSize_.height) / 2;
    }
    drawTextureQuad(ctx, texture_, Rect(0, 0, textSize_.width, textSize_.height),
                    Rect(x, y, textSize_.width, textSize_.height), nodeToWorld, opacity, color);
}

}  // namespace engine
