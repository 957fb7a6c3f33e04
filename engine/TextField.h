#pragma once
// A single-line text field. While it is attached the keyboard is shown and
// typed text reaches it; its delegate may refuse what is typed or deleted.
// Lengths count characters (UTF-8 code points), not bytes.
#include <string>

#include "engine/Label.h"

namespace engine {

class TextField;

class TextFieldDelegate {
  public:
    virtual ~TextFieldDelegate() = default;
    // Return true to refuse.
    virtual bool onTextFieldAttachWithIME(TextField* sender) { return false; }
    virtual bool onTextFieldDetachWithIME(TextField* sender) { return false; }
    // `text` is what is about to be inserted ("\n" for the return key, which closes the keyboard).
    virtual bool onTextFieldInsertText(TextField* sender, const std::string& text) { return false; }
    // `deleted` is the character about to be deleted.
    virtual bool onTextFieldDeleteBackward(TextField* sender, const std::string& deleted) { return false; }
};

class TextField : public Label {
  public:
    static TextField* create(const std::string& placeholder, const std::string& fontName, float fontSize);
    static TextField* create(const std::string& placeholder, const std::string& fontName, float fontSize,
                             const Size& dimensions, TextHAlign hAlign);
    bool initField(const std::string& placeholder, const Size& dimensions);
    ~TextField() override;

    void setDelegate(TextFieldDelegate* delegate) { delegate_ = delegate; }
    TextFieldDelegate* getDelegate() const { return delegate_; }

    // The typed text (not the placeholder).
    void setText(const std::string& text);
    const std::string& getText() const { return input_; }
    size_t getCharCount() const;
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setColorSpaceHolder(const Color3B& color);
    void setTextColor(const Color3B& color);

    // Shows the keyboard (true when attached).
    bool attachWithIME();
    bool detachWithIME();
    bool isAttached() const;

    // From the keyboard.
    void insertText(const std::string& utf8);
    void deleteBackward();

    void onExit() override;
    std::string describe() const override { return "TextField '" + input_ + "'"; }

  private:
    void refresh();
    std::string input_, placeholder_;
    Color3B textColor_, placeholderColor_{112, 112, 112};
    TextFieldDelegate* delegate_ = nullptr;
};

// UTF-8 helpers: number of code points; byte length of the last code point.
size_t utf8Length(const std::string& s);
size_t utf8LastCharBytes(const std::string& s);

}  // namespace engine
