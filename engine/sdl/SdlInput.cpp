/*
 * Takes events off SDL's queue and passes each one to the director, the touch tracker, the backend
 * or the application. Polling and waiting both end in handleEvent, so an event is treated the same
 * way whether the game is running or paused. Mouse and finger positions are converted to frame
 * pixels before the tracker gets them. The background_ flag joins the window's focus events and
 * the system's app events into one state, so the application's enter and leave calls alternate.
 */
#include "engine/sdl/SdlInput.h"

#include <SDL.h>

#include "engine/Application.h"
#include "engine/Director.h"

namespace engine {

KeyEvent SdlInput::keyEvent(int sym, unsigned mod, bool repeat) {
    KeyEvent key;
    key.repeat = repeat;
    // Each KMOD mask covers the left and the right key, so either one sets the engine's single
    // flag.
    if (mod & KMOD_SHIFT) key.modifiers |= kModShift;
    if (mod & KMOD_CTRL) key.modifiers |= kModCtrl;
    if (mod & KMOD_ALT) key.modifiers |= kModAlt;
    if (mod & KMOD_GUI) key.modifiers |= kModMeta;
    switch (sym) {
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER:
            key.code = KeyCode::Return;
            break;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            key.code = KeyCode::Escape;
            break;
        case SDLK_BACKSPACE:
            key.code = KeyCode::BackSpace;
            break;
        case SDLK_DELETE:
            key.code = KeyCode::Delete;
            break;
        case SDLK_TAB:
            key.code = KeyCode::Tab;
            break;
        case SDLK_SPACE:
            key.code = KeyCode::Space;
            break;
        case SDLK_LEFT:
            key.code = KeyCode::Left;
            break;
        case SDLK_RIGHT:
            key.code = KeyCode::Right;
            break;
        case SDLK_UP:
            key.code = KeyCode::Up;
            break;
        case SDLK_DOWN:
            key.code = KeyCode::Down;
            break;
        default:
            // Keys that write: SDL names them by their character (a Unicode code point).
            if (sym > SDLK_SPACE && !(sym & SDLK_SCANCODE_MASK) && sym != SDLK_DELETE) {
                // 'a' arrives as 97 and passes. F1 has the scancode mask bit set, so it stays
                // Unknown. SDL's key code ignores Shift: Shift+A still gives 'a' here, with
                // kModShift in the modifiers.
                key.code = KeyCode::Character;
                key.character = static_cast<char32_t>(sym);
            }
            break;
    }
    return key;
}

void SdlInput::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event);
}

void SdlInput::waitEvents(int milliseconds) {
    SDL_Event event;
    // The wait has already taken this event off the queue, so it must be handled here, ahead of
    // the ones polled after it. On a timeout there is nothing to handle.
    if (SDL_WaitEventTimeout(&event, milliseconds)) {
        handleEvent(event);
        pollEvents();
    }
}

void SdlInput::cancelTouches() {
    touches_.cancelAll();
}

// Touches are dropped even when already in the background, since their releases may never arrive.
// The application is told on the first loss only.
void SdlInput::focusLost() {
    cancelTouches();
    if (background_) return;
    background_ = true;
    if (app_) app_->applicationDidEnterBackground();
}

// A gain with no loss before it, such as the window's first focus, does nothing.
void SdlInput::focusGained() {
    if (!background_) return;
    background_ = false;
    if (app_) app_->applicationWillEnterForeground();
}

void SdlInput::handleEvent(const SDL_Event& e) {
    Director* director = Director::getInstance();
    switch (e.type) {
        case SDL_QUIT:
            director->end();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            focusLost();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            focusGained();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focusLost();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focusGained();
                    break;
                // SDL also sends this for size changes the program itself makes, not only for the
                // user's.
                case SDL_WINDOWEVENT_SIZE_CHANGED:  // resized, maximised, fullscreen on or off
                    director->frameSizeChanged();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    // Paused, or on a still screen, no frame comes to show it again: the last one is.
                    backend_->presentLastFrame();
                    break;
                default:
                    break;
            }
            break;

        // The mouse is touch 0. Mouse events SDL makes up from touches are left out:
        // the finger events carry them.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            touches_.mouseDown(
                backend_->windowToFrame(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            touches_.mouseMoved(
                backend_->windowToFrame(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            touches_.mouseUp(
                backend_->windowToFrame(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;

        // The wheel, and a touchpad's two-finger scroll (in fractions of a notch).
        case SDL_MOUSEWHEEL:
            // A purely sideways scroll has a preciseY of 0 and is dropped.
            if (e.wheel.which == SDL_TOUCH_MOUSEID || e.wheel.preciseY == 0) break;
            // With a flipped direction SDL reports the opposite sign, so -0.5 becomes 0.5.
            director->handleScroll(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY
                                                                               : e.wheel.preciseY);
            break;

        // Fingers: normalised coordinates, each finger a touch of its own.
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // made up from the mouse
            // Read for each event, so a resize counts at once. In a 1136 by 720 frame, a finger at
            // (0.5, 0.25) lands on (568, 180).
            Size frame = backend_->frameSize();
            Vec2 p(e.tfinger.x * frame.width, e.tfinger.y * frame.height);
            long long finger = static_cast<long long>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN)
                touches_.fingerDown(finger, p);
            else if (e.type == SDL_FINGERMOTION)
                touches_.fingerMoved(finger, p);
            else
                touches_.fingerUp(finger, p);
            break;
        }

        case SDL_KEYDOWN:
            // F11 stops here and never reaches the director. Repeats are swallowed, or holding the
            // key would keep switching the mode.
            if (e.key.keysym.sym == SDLK_F11) {
                if (!e.key.repeat) backend_->toggleFullscreen();
                break;
            }
            // Repeats do go through, marked in the event. A letter can arrive twice, as a
            // Character key here and as text below.
            if (KeyEvent key = keyEvent(e.key.keysym.sym, e.key.keysym.mod, e.key.repeat != 0);
                key.code != KeyCode::Unknown)
                director->handleKeyDown(key);
            break;
        case SDL_TEXTINPUT:
            // Without a hardware keyboard, text counts only while text input is active.
            if (backend_->isTextInputActive() || backend_->hasKeyboard())
                director->handleTextInput(e.text.text);
            break;
        default:
            break;
    }
}

}  // namespace engine
