#pragma once
// The game's application: what the engine calls when the program has
// finished launching, goes to the background and comes back.
#include "engine/Application.h"
#include "engine/Geometry.h"

class AppDelegate : public engine::Application {
  public:
    AppDelegate() = default;
    // The end of the program: the game context goes with the application.
    ~AppDelegate() override;

    // The start sequence: the notice of a save that failed, bridges, design resolution 1136 x 720 with no
    // border, 1/60 s frames, the keys every screen shares, the game context, the device class, the session
    // event, the reference frame, and the first screen (TipsScene when the
    // current profile has seen the introduction and tips were prepared at an
    // earlier run, else Splash2Scene).
    bool applicationDidFinishLaunching() override;
    // Stops the frame loop and the sounds / starts them again.
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The device class of a frame size: 1 for the four tablet sizes
    // 1024 x 768, 2048 x 1536, 2732 x 2048 and 2224 x 1668 (landscape), else 3.
    static int deviceClassForFrame(const engine::Size& frame);
    // The host finishes once a frame what it started (an opener's answer, the
    // link's messages): a timer of the director's scheduler, made at start.
    static void scheduleHostFrames();
    // Whether the start opens TipsScene (else Splash2Scene).
    static bool startsOnTips(bool firstBootSeen, int tips1length) {
        return firstBootSeen && tips1length >= 1;
    }

  private:
    // A save that failed is told once a run, naming the folder; every later
    // save tries again.
    bool saveFailureTold_ = false;
};
