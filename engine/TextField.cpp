/*
 * Keeps the typed text and the placeholder apart and shows one of them through the Label base.
 * Changes to either string or either colour end in refresh, which picks what is displayed. The
 * Director holds the one attached field, so being attached means being the field it points to.
 * Keyboard input enters through insertText and deleteBackward, which let the delegate refuse
 * before input_ changes.
 */
#include "engine/TextField.h"

#include "engine/Director.h"

namespace engine {

// Counts the bytes that are not continuation bytes (10xxxxxx). "é" is C3 A9: C3 counts, A9 does
// not, so the result is 1.
size_t utf8Length(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Walks back from the end over continuation bytes to the lead byte. For "aé" (3 bytes) i goes from
// 2 to 1, giving 2. An empty string gives 0.
size_t utf8LastCharBytes(const std::string& s) {
    if (s.empty()) return 0;
    size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    return s.size() - i;
}

TextField* TextField::create(const std::string& placeholder, const std::string& fontName, float fontSize) {
    return create(placeholder, fontName, fontSize, Size(), TextHAlign::Center);
}

TextField* TextField::create(const std::string& placeholder, const std::string& fontName, float fontSize,
                             const Size& dimensions, TextHAlign hAlign) {
    TextField* field = new TextField();
    field->init(placeholder, fontName, fontSize, dimensions, hAlign, TextVAlign::Center);
    field->initField(placeholder, dimensions);
    field->autorelease();
    return field;
}

bool TextField::initField(const std::string& placeholder, const Size&) {
    placeholder_ = placeholder;
    textColor_ = Color3B::white();
    refresh();
    return true;
}

TextField::~TextField() {
    Director* d = Director::existing();
    // The Director keeps a plain pointer, which would dangle if an attached field died without
    // clearing it.
    if (d && d->getAttachedTextField() == this) d->setAttachedTextField(nullptr);
}

void TextField::refresh() {
    if (input_.empty()) {
        setString(placeholder_);
        Label::setColor(placeholderColor_);
    } else {
        setString(input_);
        Label::setColor(textColor_);
    }
}

void TextField::setText(const std::string& text) {
    input_ = text;
    refresh();
}

size_t TextField::getCharCount() const {
    return utf8Length(input_);
}

void TextField::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    refresh();
}

void TextField::setColorSpaceHolder(const Color3B& color) {
    placeholderColor_ = color;
    refresh();
}

void TextField::setTextColor(const Color3B& color) {
    textColor_ = color;
    refresh();
}

bool TextField::isAttached() const {
    return Director::getInstance()->getAttachedTextField() == this;
}

bool TextField::attachWithIME() {
    if (isAttached()) return true;
    if (delegate_ && delegate_->onTextFieldAttachWithIME(this)) return false;
    Director::getInstance()->setAttachedTextField(this);
    return true;
}

bool TextField::detachWithIME() {
    if (!isAttached()) return true;
    if (delegate_ && delegate_->onTextFieldDetachWithIME(this)) return false;
    Director::getInstance()->setAttachedTextField(nullptr);
    return true;
}

// "ab\ncd" inserts "ab", then handles the line feed; "cd" is not used. Without a line feed, substr
// takes the whole string.
void TextField::insertText(const std::string& utf8) {
    // Text before a line feed is inserted; the line feed itself closes the keyboard.
    size_t newline = utf8.find('\n');
    std::string text = utf8.substr(0, newline);
    if (!text.empty()) {
        if (!delegate_ || !delegate_->onTextFieldInsertText(this, text)) {
            input_ += text;
            refresh();
        }
    }
    if (newline == std::string::npos) return;
    // Refusing the line feed keeps the field attached, even when the text before it was accepted.
    if (delegate_ && delegate_->onTextFieldInsertText(this, "\n")) return;
    detachWithIME();
}

void TextField::deleteBackward() {
    size_t bytes = utf8LastCharBytes(input_);
    if (bytes == 0) return;
    std::string deleted = input_.substr(input_.size() - bytes);
    if (delegate_ && delegate_->onTextFieldDeleteBackward(this, deleted)) return;
    input_.erase(input_.size() - bytes);
    refresh();
}

void TextField::onExit() {
    // Goes straight to the Director instead of through detachWithIME, so the delegate cannot keep
    // a field attached that is leaving.
    if (isAttached()) Director::getInstance()->setAttachedTextField(nullptr);
    Label::onExit();
}

}  // namespace engine
