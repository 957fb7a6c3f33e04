#pragma once
// The game's hooks, called by the program that hosts the engine.
namespace engine {

class Application {
  public:
    virtual ~Application() = default;
    // The engine is ready: set up the director and run the first scene.
    virtual bool applicationDidFinishLaunching() = 0;
    // The application goes to the background / comes back to the foreground.
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace engine
