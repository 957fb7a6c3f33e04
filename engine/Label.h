#pragma once
// A text label: UTF-8 text in a font at a size (design points), a colour and
// opacity, and optionally a box in which the text wraps and aligns.
#include <string>

#include "engine/Backend.h"
#include "engine/Node.h"

namespace engine {

class Texture2D;

class Label : public Node {
  public:
    // The most characters drawn of one text: the rest of a longer one is left out.
    static constexpr std::size_t kMaxCharacters = 1000;
    static Label* create(const std::string& text, const std::string& fontName, float fontSize);
    // dimensions (0, 0) means no box: the label is as big as its text.
    static Label* create(const std::string& text, const std::string& fontName, float fontSize,
                         const Size& dimensions, TextHAlign hAlign, TextVAlign vAlign = TextVAlign::Top);
    bool init(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
              TextHAlign hAlign, TextVAlign vAlign);
    ~Label() override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setDimensions(const Size& box);
    const Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlign a);
    void setVerticalAlignment(TextVAlign a);
    TextHAlign getHorizontalAlignment() const { return hAlign_; }
    TextVAlign getVerticalAlignment() const { return vAlign_; }

    // Size of the rendered text in points (inside the box, when there is one).
    Size getTextSize() const { return textSize_; }
    // False when the text is taller or wider than the box.
    bool fitsBox() const;

    void draw(const RenderContext& ctx, const AffineTransform& nodeToWorld, uint8_t opacity,
              Color3B color) override;
    std::string describe() const override { return "Label '" + text_ + "'"; }

  private:
    void render();

    std::string text_, fontName_;
    float fontSize_ = 12;
    Size dimensions_;
    TextHAlign hAlign_ = TextHAlign::Left;
    TextVAlign vAlign_ = TextVAlign::Top;
    Texture2D* texture_ = nullptr;  // retained
    Size textSize_;
    float renderedScale_ = 0;
};

}  // namespace engine
