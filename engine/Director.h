#pragma once
// The director runs the frame loop: input events, then the scheduler (timers,
// then actions), then drawing, then the autorelease pool is drained.
#include <functional>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "engine/Geometry.h"
#include "engine/Keyboard.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Touch.h"

namespace engine {

class Scene;
class Scheduler;
class ActionManager;
class TouchDispatcher;
class TextField;
class Node;

enum class ResolutionPolicy { NoBorder, ShowAll, ExactFit };

class Director {
  public:
    static Director* getInstance();
    // Ends the scene, drops every cache and frees the director (end of the program, tests).
    static void purge();
    // The director if one exists (never creates one).
    static Director* existing();

    void setBackend(Backend* backend);  // not owned
    Backend* getBackend() const { return backend_; }
    // Whether the player points with a mouse rather than a finger (see Backend::pointerInput).
    bool pointerInput() const { return backend_ && backend_->pointerInput(); }

    // Frame size in pixels (from the backend), design resolution and the no-border fit.
    Size getFrameSize() const;
    // Frame pixels to one CSS pixel (see Backend::pixelRatio).
    float getPixelRatio() const;
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getWinSize() const { return designSize_; }  // the design size
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Pixels per design point.
    float getContentScale() const;
    // Frame pixel (origin top-left) to design point (origin bottom-left) and back.
    Vec2 convertToGL(const Vec2& framePixel) const;
    Vec2 convertToFrame(const Vec2& designPoint) const;

    // The frame changed size (a window resized or made fullscreen, a page's canvas
    // resized). The platform's host calls this as soon as it learns of the new size;
    // the frame loop also calls it on its own when the backend's frameSize() is no
    // longer the size last fitted, so a backend that only reports its size is enough.
    // The design area follows the frame at once (the no-border fit is computed from
    // the backend's size); then the frame-size listener runs, which is where the
    // game lays its screens out again, as if it had started at the new size.
    // Nothing happens while the size is the one last fitted.
    void frameSizeChanged();
    // The one listener (the game); an empty function removes it.
    void setFrameSizeListener(std::function<void()> listener) { frameSizeListener_ = std::move(listener); }

    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }

    void runWithScene(Scene* scene);
    // The new scene takes over at the start of the next frame.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_.get(); }
    // The scene that takes over at the start of the next frame, if any.
    Scene* getNextScene() const { return nextScene_.get(); }
    // Asks the program to stop after this frame.
    void end();
    bool isEnded() const { return ended_; }

    // Application pause: the frame loop stops (mainLoop does nothing) until started again.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    // One frame of `dt` seconds. Returns false once the director has ended. On a
    // backend that keeps its last frame, a frame whose draws are those of the frame
    // last drawn (same quads, textures, frame size and clear colour) is not drawn
    // again: a still screen costs no drawing.
    bool mainLoop(float dt);
    unsigned long frameCount() const { return frames_; }
    // Frames actually drawn (and presented) so far.
    unsigned long drawnFrameCount() const { return drawnFrames_; }
    // The next frame is drawn whatever it shows (the window lost its pixels).
    void setNeedsRedraw() { needsRedraw_ = true; }
    // Draws the running scene again now, without running time (once the
    // pictures a backend was still decoding are in).
    void redraw() {
        needsRedraw_ = true;
        drawScene();
    }
    double totalTime() const { return totalTime_; }  // seconds of game time run so far

    Scheduler* getScheduler() const { return scheduler_; }
    ActionManager* getActionManager() const { return actionManager_; }
    TouchDispatcher* getTouchDispatcher() const { return touchDispatcher_; }

    // Input from the host program (frame pixels, origin top-left).
    void handleTouchBegan(int id, float x, float y, TouchKind kind = TouchKind::Finger);
    void handleTouchMoved(int id, float x, float y);
    void handleTouchEnded(int id, float x, float y);
    void handleTouchCancelled(int id, float x, float y);
    void handleBackKey();
    // The keyboard (engine/Keyboard.h). An attached text field takes the typed
    // text, BackSpace (delete backward) and Return (closes the keyboard); else
    // the keyboard delegates get them, then the fallback. Escape is the back key.
    void handleKeyDown(const KeyEvent& event);
    // The mouse wheel or a touchpad's two-finger scroll (see TouchDelegate::scrolled).
    void handleScroll(float notches);
    // Text typed while a text field is attached.
    void handleTextInput(const std::string& utf8);
    // BackSpace and Return.
    void handleDeleteBackward();
    void handleReturnKey();
    // Asked last, for the keys no screen used (not owned; null: none).
    void setKeyboardFallback(KeyboardDelegate* fallback) { keyboardFallback_ = fallback; }

    // The text field that has the keyboard, if any (set by TextField).
    void setAttachedTextField(TextField* field);
    TextField* getAttachedTextField() const { return attachedField_; }

    // Says `text` to the player's screen reader (through the backend); the
    // last ones said are kept for the tests. A second of game time after a new
    // scene starts, the texts it shows are said, in reading order (its title
    // first, then what it reports: a round's result on the feedback screen).
    void announce(const std::string& text);
    const std::vector<std::string>& announcements() const { return announcements_; }
    // How many texts have been said since the start (the list above keeps the last ones).
    unsigned long announcedCount() const { return announcedCount_; }
    // Says `text` once `seconds` of game time have gone by, unless another
    // text is asked that way before (it takes its place: of a fast run of
    // asks, only the last is said) or the scene changes first.
    void announceAfter(const std::string& text, double seconds);

    // Clear colour of the frame.
    void setClearColor(Color4B c) { clearColor_ = c; }

  private:
    Director();
    ~Director();
    void setNextScene();
    void drawScene();

    Backend* backend_ = nullptr;
    Size designSize_{1136, 720};
    Size fittedFrame_;  // the frame size the listener last laid the screens out for
    std::function<void()> frameSizeListener_;
    ResolutionPolicy policy_ = ResolutionPolicy::NoBorder;
    double animationInterval_ = 1.0 / 60;
    bool displayStats_ = false;
    bool animating_ = true;
    bool ended_ = false;
    unsigned long frames_ = 0;
    unsigned long drawnFrames_ = 0;
    // The frame last drawn, to tell whether the next one differs.
    std::vector<DrawCommand> lastDraws_, draws_;
    Size lastDrawnSize_;
    Color4B lastClear_;
    unsigned long lastTextureGeneration_ = 0;
    bool needsRedraw_ = true;
    double totalTime_ = 0;
    RefPtr<Scene> runningScene_;
    RefPtr<Scene> nextScene_;
    Scheduler* scheduler_;
    ActionManager* actionManager_;
    TouchDispatcher* touchDispatcher_;
    TextField* attachedField_ = nullptr;
    std::vector<std::string> announcements_;
    unsigned long announcedCount_ = 0;
    double sceneAge_ = -1;  // game time the running scene has run, until it is said (then -1)
    std::string pendingSaid_;
    double pendingIn_ = -1;  // game time until pendingSaid_ is said (-1: nothing waits)
    void announceScene();
    KeyboardDelegate* keyboardFallback_ = nullptr;
    Color4B clearColor_{0, 0, 0, 255};
};

}  // namespace engine
