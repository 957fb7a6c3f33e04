// The keyboard: key names as scripts write them, typed text cut into
// characters, and where the keys and the text go (the attached text field,
// the screens that take keys, the fallback).
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Keyboard.h"
#include "engine/Node.h"
#include "engine/TextField.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

// The calls of all delegates in one list, so that a comparison checks their order too. It is
// global and outlives a test, which is why SetUp clears it.
std::vector<std::string> gLog;

// Writes an event as text for the log. Ctrl is put in front first and Shift after it, so both
// together always read "Shift+Ctrl+x", in whatever order the name had them. Alt is not written at
// all.
std::string keyText(const KeyEvent& e) {
    std::string out;
    switch (e.code) {
        case KeyCode::Return:
            out = "Return";
            break;
        case KeyCode::BackSpace:
            out = "BackSpace";
            break;
        case KeyCode::Delete:
            out = "Delete";
            break;
        case KeyCode::Tab:
            out = "Tab";
            break;
        case KeyCode::Space:
            out = "Space";
            break;
        case KeyCode::Character:
            // Keeps one byte of the character, which is enough for the ASCII keys used here.
            out = std::string(1, static_cast<char>(e.character));
            break;
        default:
            // Escape ends up here as well, so the tests compare its code directly.
            out = "?";
            break;
    }
    if (e.has(kModCtrl)) out = "Ctrl+" + out;
    if (e.has(kModShift)) out = "Shift+" + out;
    return out;
}

// Logs whatever reaches it and answers with takes_: true ends the round for a key or a text, false
// passes it on to the next receiver.
class KeyPad : public Layer {
  public:
    static KeyPad* make(const std::string& name, bool takes) {
        KeyPad* p = createAutoreleased<KeyPad>();
        p->name_ = name;
        p->takes_ = takes;
        // Two separate switches: this one is for keys and text, the keypad one for the back key.
        p->setKeyboardEnabled(true);
        p->setKeypadEnabled(true);
        return p;
    }
    bool keyPressed(const KeyEvent& e) override {
        gLog.push_back(name_ + " key " + keyText(e));
        return takes_;
    }
    bool textTyped(const std::string& text) override {
        gLog.push_back(name_ + " text " + text);
        return takes_;
    }
    void keyBackClicked() override { gLog.push_back(name_ + " back"); }
    bool takes_ = false;
};

// The receiver of last resort. It answers true to everything, and the log shows whether a key or
// text got past the layers.
struct Fallback : KeyboardDelegate {
    bool keyPressed(const KeyEvent& e) override {
        gLog.push_back("fallback key " + keyText(e));
        return true;
    }
    bool textTyped(const std::string& text) override {
        gLog.push_back("fallback text " + text);
        return true;
    }
};

class KeyboardTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        gLog.clear();
    }
};

}  // namespace

TEST_F(KeyboardTest, KeyNamesAreReadAsAKeyAndWhatItWrites) {
    // The key and the text differ on purpose: "A" is the key a that types "A", while "Shift+a"
    // also carries the modifier. Ctrl or Alt leaves the text empty, even for Space, which types a
    // blank on its own.
    const struct {
        const char* name;
        const char* key;  // as keyText() writes it
        const char* typed;
    } cases[] = {
        {"Return", "Return", ""},
        {"BackSpace", "BackSpace", ""},
        {"Delete", "Delete", ""},
        {"Tab", "Tab", ""},
        {"Space", "Space", " "},
        {"a", "a", "a"},
        {"A", "a", "A"},
        {"7", "7", "7"},
        {"+", "+", "+"},
        {"/", "/", "/"},
        {"Shift+a", "Shift+a", "A"},
        {"Ctrl+a", "Ctrl+a", ""},
        {"Ctrl+BackSpace", "Ctrl+BackSpace", ""},
        {"Ctrl+Shift+x", "Shift+Ctrl+x", ""},
        {"Alt+Space", "Space", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KeyEvent e;
        // A value no key types, so a key without text has to overwrite it with an empty string to
        // pass.
        std::string typed = "unchanged";
        ASSERT_TRUE(parseKeyName(c.name, &e, &typed));
        EXPECT_EQ(keyText(e), c.key);
        EXPECT_EQ(typed, c.typed);
    }
    KeyEvent escape;
    ASSERT_TRUE(parseKeyName("Escape", &escape, nullptr));
    EXPECT_EQ(escape.code, KeyCode::Escape);
    // Names are case-sensitive, a modifier needs a key after it, and a blank must be written as
    // Space. The two-byte é is no key name either. Both output pointers may be null.
    for (const char* bad : {"", "Enter", "return", "ab", "Ctrl+", "Ctrl+Enter", "Hyper+a", "\xC3\xA9", " "})
        EXPECT_FALSE(parseKeyName(bad, nullptr, nullptr)) << bad;
    // "+" on its own is a key, and so is a "+" after a modifier.
    KeyEvent plus;
    // The first "+" ends the modifier, the second is the key itself.
    ASSERT_TRUE(parseKeyName("Shift++", &plus, nullptr));
    EXPECT_EQ(keyText(plus), "Shift++");
}

TEST_F(KeyboardTest, TypedTextIsCutIntoItsCharacters) {
    EXPECT_EQ(utf8Characters("75+x"), (std::vector<std::string>{"7", "5", "+", "x"}));
    // é takes two bytes in UTF-8, so these five bytes give three characters.
    EXPECT_EQ(utf8Characters("\xC3\xA9t\xC3\xA9"), (std::vector<std::string>{"\xC3\xA9", "t", "\xC3\xA9"}));
    // A three-byte character directly followed by a four-byte one: seven bytes, two entries.
    EXPECT_EQ(utf8Characters("\xE2\x88\x92\xF0\x9F\x98\x80"),
              (std::vector<std::string>{"\xE2\x88\x92", "\xF0\x9F\x98\x80"}));
    // A broken sequence gives its bytes one by one; nothing is lost.
    EXPECT_EQ(utf8Characters("a\xC3"), (std::vector<std::string>{"a", "\xC3"}));
    // E2 announces three bytes, but z cannot continue the sequence, so E2 and 88 each stand alone
    // and z is still read as a letter.
    EXPECT_EQ(utf8Characters("\xE2\x88z"), (std::vector<std::string>{"\xE2", "\x88", "z"}));
    EXPECT_TRUE(utf8Characters("").empty());
}

TEST_F(KeyboardTest, KeysGoToTheLayerEnteredLastThenTheOthersThenTheFallback) {
    Fallback fallback;
    Director::getInstance()->setKeyboardFallback(&fallback);
    Scene* scene = Scene::create();
    // Both refuse at first, so every receiver gets its turn.
    KeyPad* below = KeyPad::make("below", false);
    KeyPad* above = KeyPad::make("above", false);
    scene->addChild(below);
    scene->addChild(above);
    run(scene);

    // Nobody takes it: each in turn, then the fallback; the key comes before its text.
    Driver::key("a");
    // The fallback takes the key, and the text is sent all the same: taking a key does not hold
    // back what it types.
    EXPECT_EQ(gLog, (std::vector<std::string>{"above key a", "below key a", "fallback key a", "above text a",
                                              "below text a", "fallback text a"}));
    // A layer that takes it stops it.
    gLog.clear();
    // The layer above is still asked first and refuses, so both appear in the log and only the
    // fallback stays silent. Ctrl+BackSpace types nothing, and type() sends text without any key,
    // hence four entries.
    below->takes_ = true;
    Driver::key("Ctrl+BackSpace");
    Driver::type("\xC3\xA9");
    EXPECT_EQ(gLog, (std::vector<std::string>{"above key Ctrl+BackSpace", "below key Ctrl+BackSpace",
                                              "above text \xC3\xA9", "below text \xC3\xA9"}));
    // Escape is the back key, once however long it is held; a layer gone hears nothing.
    gLog.clear();
    // Sent straight to the director because the repeat flag has to be set by hand. The back key
    // runs the other way round from ordinary keys, below before above, and has no answer that
    // could stop it: below takes keys by now, yet above hears it too.
    KeyEvent held;
    held.code = KeyCode::Escape;
    Director::getInstance()->handleKeyDown(held);
    held.repeat = true;
    Director::getInstance()->handleKeyDown(held);
    above->removeFromParent();
    Driver::key("Return");
    EXPECT_EQ(gLog, (std::vector<std::string>{"below back", "above back", "below key Return"}));
}

TEST_F(KeyboardTest, AnAttachedTextFieldTakesTheTextBackSpaceAndReturn) {
    Fallback fallback;
    Director::getInstance()->setKeyboardFallback(&fallback);
    Scene* scene = Scene::create();
    // Refuses everything but logs it, so whatever slips past the field shows up in the log.
    scene->addChild(KeyPad::make("screen", false));
    TextField* field = TextField::create("Nom", "Thonburi", 24);
    scene->addChild(field);
    run(scene);
    // Without the attachment the keys would go to the screen, and the checks below would mean
    // nothing.
    ASSERT_TRUE(field->attachWithIME());

    Driver::type("Zo\xC3\xA9");
    // The text is "Zoéx" at this point, and BackSpace takes the x off again.
    Driver::key("x");
    Driver::key("BackSpace");
    EXPECT_EQ(field->getText(), "Zo\xC3\xA9");
    Driver::key("Delete");  // nothing for a field, and nobody else hears it
    EXPECT_TRUE(gLog.empty());
    Driver::key("Return");  // closes the keyboard
    EXPECT_FALSE(field->isAttached());
    EXPECT_TRUE(gLog.empty());

    // Detached, the keys reach the screen again.
    Driver::key("BackSpace");
    // The text stays as it was, because the field no longer receives BackSpace.
    EXPECT_EQ(field->getText(), "Zo\xC3\xA9");
    EXPECT_EQ(gLog, (std::vector<std::string>{"screen key BackSpace", "fallback key BackSpace"}));
}
