#include "engine/web/WebInput.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Keyboard.h"
#include "engine/web/WebBackend.h"

namespace {
engine::WebInput* gInput = nullptr;
}

// clang-format off
// From here the JavaScript inside EM_JS and EM_ASM is laid out by hand:
// clang-format reads it as C++ and would break its arrows (=>).
// The page's event handlers. Touch and mouse handlers call the game at once,
// inside the event, so that focusing the text field's input element counts as
// the player's gesture (a phone then raises its keyboard).
EM_JS(void, zorm_js_wire_input, (const char* selector), {
    const canvas = document.querySelector(UTF8ToString(selector));
    const at = (e) => {
        const r = canvas.getBoundingClientRect();
        return [ e.clientX - r.left, e.clientY - r.top ];
    };
    const phases = {touchstart : 0, touchmove : 1, touchend : 2, touchcancel : 3};
    const onTouch = (e) => {
        e.preventDefault();  // no mouse events made up from the touch, no scrolling
        for (const t of e.changedTouches) {
            const [x, y] = at(t);
            _zorm_touch(phases[e.type], t.identifier, x, y);
        }
    };
    for (const type in phases) canvas.addEventListener(type, onTouch, {passive : false});
    let mouseDown = false;
    canvas.addEventListener("mousedown", (e) => {
        if (e.button !== 0) return;
        mouseDown = true;
        const [x, y] = at(e);
        _zorm_mouse(0, x, y);
    });
    window.addEventListener("mousemove", (e) => {
        if (!mouseDown) return;
        const [x, y] = at(e);
        _zorm_mouse(1, x, y);
    });
    window.addEventListener("mouseup", (e) => {
        if (e.button !== 0 || !mouseDown) return;
        mouseDown = false;
        const [x, y] = at(e);
        _zorm_mouse(2, x, y);
    });
    // A hardware keyboard: each key as a key event, then the text it writes
    // (engine/Keyboard.h). While the text field's input element has the focus,
    // it takes the text and the deletions itself; Escape is still the back key.
    const input = Module.zormInputElement || document.getElementById("zorm-text");
    const NAMED = {
        Enter : 1,
        Escape : 2,
        Backspace : 3,
        Delete : 4,
        Tab : 5,
        " " : 6,
        ArrowLeft : 8,
        ArrowRight : 9,
        ArrowUp : 10,
        ArrowDown : 11
    };
    window.addEventListener("keydown", (e) => {
        if (e.key === "F11") {
            e.preventDefault();
            if (!e.repeat && Module.zormFullscreen) Module.zormFullscreen();
            return;
        }
        if (e.target === input && e.key !== "Escape") return;
        const named = NAMED[e.key];
        const chars = Array.from(e.key);
        if (!named && chars.length !== 1) return;  // Shift, Dead, F5 ...
        const mods = (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0);
        if (mods & 10) return;  // the browser's own shortcuts stay its own
        e.preventDefault();
        _zorm_key(named || 7, named ? 0 : chars[0].toLowerCase().codePointAt(0), mods, e.repeat ? 1 : 0);
        if ((!named || e.key === " ") && !(mods & 4)) {
            const n = lengthBytesUTF8(e.key) + 1;
            const p = _malloc(n);
            stringToUTF8(e.key, p, n);
            _zorm_text_input(p);
            _free(p);
        }
    });
    // The back gesture (or the browser's back button) steps back through one
    // history entry of our own, put back each time the game took the back key;
    // once the game has ended (the back key on the main menu), the page is left.
    history.replaceState({zorm : "base"}, "");
    history.pushState({zorm : "game"}, "");
    window.addEventListener("popstate", () => {
        _zorm_back();
        if (Module.zormEnded) {
            if (Module.zormLeave) Module.zormLeave(true);
            return;
        }
        history.pushState({zorm : "game"}, "");
    });
    // The game pauses while the page is hidden, and while a phone is held
    // upright (the page then asks to turn it): the round clock waits.
    const upright = window.matchMedia(Module.zormUprightQuery || "(orientation: portrait) and (max-width: 900px)");
    // (and for good once another tab has taken the game: Module.zormStopped).
    const pause = () => {
        if (Module.zormUpright) Module.zormUpright(upright.matches);
        _zorm_visibility(document.hidden || upright.matches || Module.zormStopped ? 1 : 0);
    };
    Module.zormPause = pause;
    document.addEventListener("visibilitychange", pause);
    upright.addEventListener("change", pause);
    pause();

    // The text field: typed text and deletions, read from how the input's value
    // changed (phone keyboards compose words and send no key events). The value
    // holds an invisible mark first, so that a backspace always has something
    // to delete; it is laid back after each change outside a composition.
    if (!input) return;
    const MARK = String.fromCharCode(0x2063);
    let value = MARK;
    const reset = () => {
        input.value = MARK;
        value = MARK;
        input.setSelectionRange(1, 1);
    };
    input.addEventListener("input", (e) => {
        const before = Array.from(value), after = Array.from(input.value);
        let same = 0;
        while (same < before.length && same < after.length && before[same] === after[same]) ++same;
        for (let i = same; i < before.length; ++i) _zorm_delete_backward();
        const added = after.slice(same).filter((c) => c !== MARK).join("");
        if (added) {
            const n = lengthBytesUTF8(added) + 1;
            const p = _malloc(n);
            stringToUTF8(added, p, n);
            _zorm_text_input(p);
            _free(p);
        }
        value = input.value;
        if (!e.isComposing) reset();
    });
    input.addEventListener("compositionend", () => setTimeout(reset, 0));
    input.addEventListener("keydown", (e) => {
        if (e.key === "Enter") {
            e.preventDefault();
            _zorm_return_key();
        }
    });
    input.setAttribute("aria-hidden", "true");
    Module.zormTextInput = (active) => {
        reset();
        input.setAttribute("aria-hidden", active ? "false" : "true");
        if (active) {
            input.focus({preventScroll : true});
        } else {
            input.blur();
        }
    };
});

// The back key ended the game (the main menu's back): the page is left.
EM_JS(void, zorm_js_ended_by_back, (), { Module.zormEnded = true; });

extern "C" {
EMSCRIPTEN_KEEPALIVE void zorm_touch(int phase, long identifier, float x, float y) {
    if (gInput) gInput->touch(phase, identifier, x, y);
}
EMSCRIPTEN_KEEPALIVE void zorm_mouse(int phase, float x, float y) {
    if (gInput) gInput->mouse(phase, x, y);
}
EMSCRIPTEN_KEEPALIVE void zorm_back() {
    if (!gInput) return;
    engine::Director::getInstance()->handleBackKey();
    if (engine::Director::getInstance()->isEnded()) zorm_js_ended_by_back();
}
// code: 1 Return, 2 Escape, 3 BackSpace, 4 Delete, 5 Tab, 6 Space, 7 a character key,
// 8 to 11 the arrows (left, right, up, down).
EMSCRIPTEN_KEEPALIVE void zorm_key(int code, int character, int modifiers, int repeat) {
    if (!gInput) return;
    using engine::KeyCode;
    static constexpr KeyCode kCodes[] = {KeyCode::Unknown, KeyCode::Return, KeyCode::Escape, KeyCode::BackSpace,
                                         KeyCode::Delete,  KeyCode::Tab,    KeyCode::Space,  KeyCode::Character,
                                         KeyCode::Left,    KeyCode::Right,  KeyCode::Up,     KeyCode::Down};
    engine::KeyEvent key;
    key.code = code >= 1 && code <= 11 ? kCodes[code] : KeyCode::Unknown;
    key.character = key.code == KeyCode::Character ? static_cast<char32_t>(character) : 0;
    key.modifiers = static_cast<unsigned>(modifiers);
    key.repeat = repeat != 0;
    if (key.code != KeyCode::Unknown) engine::Director::getInstance()->handleKeyDown(key);
}
EMSCRIPTEN_KEEPALIVE void zorm_visibility(int hidden) {
    if (gInput) gInput->visibility(hidden != 0);
}
EMSCRIPTEN_KEEPALIVE void zorm_text_input(const char* utf8) {
    if (gInput) engine::Director::getInstance()->handleTextInput(utf8);
}
EMSCRIPTEN_KEEPALIVE void zorm_delete_backward() {
    if (gInput) engine::Director::getInstance()->handleDeleteBackward();
}
EMSCRIPTEN_KEEPALIVE void zorm_return_key() {
    if (gInput) engine::Director::getInstance()->handleReturnKey();
}
}

namespace engine {

WebInput::WebInput(WebBackend* backend, Application* app, const char* canvasSelector)
    : backend_(backend), app_(app), canvas_(canvasSelector) {
    gInput = this;
    zorm_js_wire_input(canvasSelector);
}

WebInput::~WebInput() {
    if (gInput == this) gInput = nullptr;
}

Vec2 WebInput::toFrame(float cssX, float cssY) const {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(canvas_, &cssW, &cssH);
    Size frame = backend_->frameSize();
    float sx = cssW > 0 ? frame.width / static_cast<float>(cssW) : 1;
    float sy = cssH > 0 ? frame.height / static_cast<float>(cssH) : 1;
    return Vec2(cssX * sx, cssY * sy);
}

void WebInput::touch(int phase, long identifier, float cssX, float cssY) {
    const Vec2 p = toFrame(cssX, cssY);
    switch (phase) {
        case 0:
            touches_.fingerDown(identifier, p);
            break;
        case 1:
            touches_.fingerMoved(identifier, p);
            break;
        case 2:
            touches_.fingerUp(identifier, p);
            break;
        default:
            touches_.fingerCancelled(identifier, p);
            break;
    }
}

// The browser's mouse reaches the game as a finger would (a letter dragged rises above it).
void WebInput::mouse(int phase, float cssX, float cssY) {
    const Vec2 p = toFrame(cssX, cssY);
    if (phase == 0)
        touches_.mouseDown(p, TouchKind::Finger);
    else if (phase == 1)
        touches_.mouseMoved(p);
    else
        touches_.mouseUp(p);
}

void WebInput::cancelTouches() {
    touches_.cancelAll();
}

void WebInput::visibility(bool hidden) {
    if (hidden) {
        cancelTouches();
        if (background_) return;
        background_ = true;
        if (app_) app_->applicationDidEnterBackground();
    } else {
        Director::getInstance()->setNeedsRedraw();  // the page may have dropped the frame it showed
        if (!background_) return;
        background_ = false;
        if (app_) app_->applicationWillEnterForeground();
    }
}

}  // namespace engine
// clang-format on
