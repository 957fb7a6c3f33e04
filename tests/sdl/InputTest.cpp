// SDL events turned into the director's input: mouse and fingers as touches,
// back keys, typed text, focus changes and closing the window.
#include <SDL.h>

#include <vector>

#include "SceneFixture.h"
#include "engine/Application.h"
#include "engine/TextField.h"
#include "engine/sdl/SdlInput.h"

using engine::Vec2;

namespace {

// Feeds hand-filled SDL events to SdlInput and compares what comes out at the other end. The
// fixture shows a scene holding a Recorder layer, which logs touches, scrolls and back keys, and
// gives SdlInput a Hooks application, which counts focus changes. The helpers mouse, finger, key,
// text and window each build one event and pass it straight to handleEvent; the last test goes
// through SDL's own queue instead. Expectations are read right after the calls, so events must be
// delivered before handleEvent returns.
struct Seen {
    char phase;  // b(egan) m(oved) e(nded) c(ancelled)
    int id;
    Vec2 at;  // design points
    bool mouse;
};

class Recorder : public engine::Layer {
  public:
    bool init() override {
        if (!Layer::init()) return false;
        setTouchEnabled(true);
        setKeypadEnabled(true);
        return true;
    }
    // The comma runs record, which returns nothing, and then yields true: the layer accepts the
    // touch, and the tests expect its moves and its end to arrive here too.
    bool touchBegan(engine::Touch* t) override { return record('b', t), true; }
    void touchMoved(engine::Touch* t) override { record('m', t); }
    void touchEnded(engine::Touch* t) override { record('e', t); }
    void touchCancelled(engine::Touch* t) override { record('c', t); }
    void keyBackClicked() override { ++backs; }
    bool scrolled(float notches) override { return scrolls.push_back(notches), true; }

    std::vector<Seen> seen;
    std::vector<float> scrolls;
    int backs = 0;

  private:
    // Copies the values out while the callback runs, so a later move of the same touch cannot
    // change an entry already logged.
    void record(char phase, engine::Touch* t) {
        seen.push_back({phase, t->getID(), t->getLocation(), t->isMouse()});
    }
};

// Counters rather than flags, so that a focus change reported twice shows up as 2.
class Hooks : public engine::Application {
  public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { ++background; }
    void applicationWillEnterForeground() override { ++foreground; }
    int background = 0, foreground = 0;
};

class InputTest : public sdltest::SceneTest {
  protected:
    // The base fixture goes first, because show and backend_ come from it. The input is built
    // last, once there is a scene to receive events.
    void SetUp() override {
        SceneTest::SetUp();
        engine::Scene* scene = engine::Scene::create();
        recorder_ = engine::createAutoreleased<Recorder>();
        scene->addChild(recorder_);
        show(scene);
        input_ = std::make_unique<engine::SdlInput>(backend_.get(), &hooks_);
    }

    // SDL_Event is a union, so only the member that belongs to the type is filled. The button
    // argument has no effect on a motion event.
    void mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y, e.motion.which = which;
        } else {
            e.button.x = x, e.button.y = y, e.button.button = button, e.button.which = which;
        }
        input_->handleEvent(e);
    }
    // Unlike the mouse, whose place is in pixels, a finger's x and y are fractions of the window
    // from 0 to 1, with y growing downwards.
    void finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device, e.tfinger.fingerId = id, e.tfinger.x = x, e.tfinger.y = y;
        input_->handleEvent(e);
    }
    void key(SDL_Keycode sym, bool repeat = false, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        input_->handleEvent(e);
    }
    void text(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
        input_->handleEvent(e);
    }
    void window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        input_->handleEvent(e);
    }
    // Writes the log as phase and touch id, each entry followed by a space, hence the trailing
    // space in the expected strings: a press and release of touch 0 read "b0 e0 ".
    std::string phases() const {
        std::string s;
        for (const Seen& t : recorder_->seen) s += t.phase + std::to_string(t.id) + " ";
        return s;
    }

    Recorder* recorder_ = nullptr;
    Hooks hooks_;
    // Declared after hooks_, whose address it is given, so that it is destroyed first.
    std::unique_ptr<engine::SdlInput> input_;
};

TEST_F(InputTest, MouseIsTouchZeroWhileTheButtonIsHeld) {
    mouse(SDL_MOUSEMOTION, 10, 10);  // not held: nothing
    mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    mouse(SDL_MOUSEMOTION, 110, 210);
    // A right press while the left button is held neither starts a second touch nor ends the
    // first.
    mouse(SDL_MOUSEBUTTONDOWN, 120, 220, SDL_BUTTON_RIGHT);
    mouse(SDL_MOUSEBUTTONUP, 120, 220);
    mouse(SDL_MOUSEMOTION, 130, 230);
    EXPECT_EQ(phases(), "b0 m0 e0 ");
    ASSERT_EQ(recorder_->seen.size(), 3u);
    // Frame 1136 x 720 at scale 1: the design point is (x, 720 - y).
    EXPECT_EQ(recorder_->seen[0].at, Vec2(100, 520));
    EXPECT_EQ(recorder_->seen[1].at, Vec2(110, 510));
    EXPECT_EQ(recorder_->seen[2].at, Vec2(120, 500));
}

// SDL can report one press both as a touch and as a mouse event, marking the made-up copy with a
// special device id. Letting the copies through would deliver the same press twice.
TEST_F(InputTest, MouseEventsMadeUpFromTouchesAreLeftOut) {
    mouse(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    mouse(SDL_MOUSEBUTTONUP, 100, 200, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f, SDL_MOUSE_TOUCHID);  // and touches made up from the mouse
    EXPECT_EQ(phases(), "");
}

TEST_F(InputTest, EachFingerIsATouchOfItsOwn) {
    // SDL's finger ids are arbitrary, so each finger gets the lowest free touch id from 1 up, 0
    // being the mouse: 77 becomes 1, 99 becomes 2, and 55 takes 1 again once 77 is up.
    finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f);
    finger(SDL_FINGERDOWN, 99, 0.75f, 0.5f);
    finger(SDL_FINGERMOTION, 99, 0.75f, 0.25f);
    finger(SDL_FINGERUP, 77, 0.25f, 0.5f);
    finger(SDL_FINGERDOWN, 55, 0.5f, 0.5f);  // takes the id the first finger freed
    finger(SDL_FINGERUP, 99, 0.75f, 0.25f);
    finger(SDL_FINGERUP, 55, 0.5f, 0.5f);
    finger(SDL_FINGERUP, 55, 0.5f, 0.5f);  // already up: nothing
    EXPECT_EQ(phases(), "b1 b2 m2 e1 b1 e2 e1 ");
    // Fractions times the 1136 x 720 frame, with y flipped: 0.25 * 1136 = 284 and 720 - 0.5 * 720
    // = 360. The move of the second finger gives 0.75 * 1136 = 852 and 720 - 0.25 * 720 = 540.
    EXPECT_EQ(recorder_->seen[0].at, Vec2(284, 360));
    EXPECT_EQ(recorder_->seen[2].at, Vec2(852, 540));
    EXPECT_EQ(input_->fingersDown(), 0u);
}

TEST_F(InputTest, MouseAndFingersTogether) {
    mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    mouse(SDL_MOUSEBUTTONUP, 100, 100);
    finger(SDL_FINGERUP, 1, 0.5f, 0.5f);
    EXPECT_EQ(phases(), "b0 b1 e0 e1 ");
    // Nothing hides what is under the mouse pointer: the scene may tell the two apart.
    EXPECT_TRUE(recorder_->seen[0].mouse);
    EXPECT_FALSE(recorder_->seen[1].mouse);
}

TEST_F(InputTest, TheWheelAndATouchpadScrollInNotches) {
    auto wheel = [this](float y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.preciseY = y;
        // The whole-number field truncates 0.25 to 0, so the touchpad step below is seen only if
        // the precise value is read.
        e.wheel.y = static_cast<Sint32>(y);
        e.wheel.direction = direction;
        e.wheel.which = which;
        input_->handleEvent(e);
    };
    wheel(1);
    wheel(-2);
    wheel(0.25f);                                        // a touchpad
    wheel(1, SDL_MOUSEWHEEL_FLIPPED);                    // "natural" scrolling: the same turn of the fingers
    wheel(0);                                            // a sideways scroll only
    wheel(1, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID);  // made up from a touch
    // Six events leave four entries: the flipped one changes sign, while the zero and the one made
    // up from a touch are dropped.
    EXPECT_EQ(recorder_->scrolls, (std::vector<float>{1, -2, 0.25f, -1}));
}

TEST_F(InputTest, EscapeAndTheAndroidBackKeyGoBack) {
    key(SDLK_ESCAPE);
    key(SDLK_AC_BACK);
    // A held key must not go back through several screens, so the repeat adds nothing and the
    // count stays at 2.
    key(SDLK_ESCAPE, /*repeat=*/true);
    key(SDLK_a);
    EXPECT_EQ(recorder_->backs, 2);
}

TEST_F(InputTest, TypedTextReachesTheAttachedField) {
    engine::TextField* field = engine::TextField::create("Nom", "Thonburi", 24);
    recorder_->addChild(field);
    text("x");  // no field attached: dropped
    EXPECT_FALSE(backend_->isTextInputActive());
    ASSERT_TRUE(field->attachWithIME());
    EXPECT_TRUE(backend_->isTextInputActive());
    text("Zoé");
    text(" ");
    // The first backspace removes the space and the repeated one the whole "é", though it takes
    // two bytes in UTF-8. Repeats count here, unlike for Escape.
    key(SDLK_BACKSPACE);
    key(SDLK_BACKSPACE, /*repeat=*/true);
    EXPECT_EQ(field->getText(), "Zo");
    key(SDLK_RETURN);  // closes the keyboard
    EXPECT_FALSE(field->isAttached());
    EXPECT_FALSE(backend_->isTextInputActive());
    text("!");
    EXPECT_EQ(field->getText(), "Zo");
}

TEST_F(InputTest, KeysBecomeTheEnginesKeysAndTheirTextReachesTheScreens) {
    struct Heard : engine::KeyboardDelegate {
        bool keyPressed(const engine::KeyEvent& e) override {
            // Keys and typed text go into one list of strings, so the comparison checks their
            // order as well as their content.
            std::string k = e.code == engine::KeyCode::Character ? "char " + std::to_string(e.character)
                                                                 : "code " + std::to_string(int(e.code));
            if (e.has(engine::kModCtrl)) k += " ctrl";
            if (e.has(engine::kModShift)) k += " shift";
            if (e.repeat) k += " repeat";
            seen.push_back(k);
            return true;
        }
        bool textTyped(const std::string& t) override { return seen.push_back("text " + t), true; }
        std::vector<std::string> seen;
    } heard;
    // The director is handed the address of a local object, so it has to be cleared before the
    // test returns. The checks in between are EXPECTs, which do not leave the function when they
    // fail.
    engine::Director::getInstance()->setKeyboardFallback(&heard);
    const auto code = [](engine::KeyCode c) { return "code " + std::to_string(int(c)); };

    key(SDLK_RETURN);
    key(SDLK_KP_ENTER, /*repeat=*/true);
    // Left and right modifier keys are not told apart: left Ctrl here and right Shift below come
    // out as plain ctrl and shift.
    key(SDLK_BACKSPACE, false, KMOD_LCTRL);
    key(SDLK_DELETE);
    key(SDLK_SPACE, false, KMOD_RSHIFT);
    key(SDLK_a);
    // The key stays 55, the code of "7", even with Shift held. What the combination writes comes
    // separately as a text event.
    key(SDLK_7, false, KMOD_LSHIFT);
    key(0xE9);          // the "é" key of a French keyboard
    key(SDLK_KP_PLUS);  // the keypad writes its text; the key itself means nothing to the game
    key(SDLK_LSHIFT);
    key(SDLK_F11);
    text("7");
    text("\xC3\xA9");
    EXPECT_EQ(heard.seen, (std::vector<std::string>{
                              code(engine::KeyCode::Return), code(engine::KeyCode::Return) + " repeat",
                              code(engine::KeyCode::BackSpace) + " ctrl", code(engine::KeyCode::Delete),
                              code(engine::KeyCode::Space) + " shift", "char 97", "char 55 shift", "char 233",
                              "text 7", "text \xC3\xA9"}));
    // Neither backspace nor any other key sent here counts as a back key.
    EXPECT_EQ(recorder_->backs, 0);
    engine::Director::getInstance()->setKeyboardFallback(nullptr);
}

TEST_F(InputTest, LosingTheFocusPausesAndCancelsTouchesRegainingItResumes) {
    mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
    window(SDL_WINDOWEVENT_FOCUS_GAINED);  // not in the background: nothing to resume
    EXPECT_EQ(hooks_.foreground, 0);
    // The release may never reach a window without focus, so both held touches are cancelled at
    // once. The second loss changes nothing: the background count stays at 1 and no touch is
    // cancelled twice.
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(hooks_.background, 1);
    EXPECT_TRUE(input_->inBackground());
    EXPECT_EQ(phases(), "b0 b1 c0 c1 ");
    EXPECT_FALSE(input_->isMouseDown());
    mouse(SDL_MOUSEBUTTONUP, 100, 100);  // the cancelled press ends with nothing more
    window(SDL_WINDOWEVENT_FOCUS_GAINED);
    window(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(hooks_.foreground, 1);
    EXPECT_EQ(phases(), "b0 b1 c0 c1 ");
}

TEST_F(InputTest, ClosingTheWindowEndsTheDirector) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    input_->handleEvent(e);
    EXPECT_TRUE(engine::Director::getInstance()->isEnded());
    // Once ended, the main loop returns false, even when asked for one more frame of a sixtieth of
    // a second.
    EXPECT_FALSE(engine::Director::getInstance()->mainLoop(1.0f / 60));
}

TEST_F(InputTest, PendingEventsArePolled) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    // SDL_PushEvent returns 1 when the event was queued, 0 when it was filtered out and a negative
    // number on error. Stopping here keeps a queue failure from looking like a lost back key.
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    input_->pollEvents();
    EXPECT_EQ(recorder_->backs, 1);
}

}  // namespace
