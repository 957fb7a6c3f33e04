#pragma once
// One run of the game, the same on every platform and in the screen tests:
// the start (the director on the platform's backend, the game's data, the
// store's folder, the host, the start sequence and its first screen) and the
// stop, in the one order that keeps what the player did and leaves nothing
// running.
//
//     app::GameRun run(setup);           // the director, the files, the store's folder, the host
//     engine::SdlInput input(backend, run.app());
//     if (!run.launch()) ...             // the start sequence, the first screen
//     ... frames ...
//     run.stop();                        // or at the end of the scope
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class AppDelegate;

namespace bridge {
class Host;
}

namespace engine {
class Backend;
}

namespace app {

struct GameSetup {
    // The platform's window, canvas or offscreen surface; it outlives the run.
    engine::Backend* backend = nullptr;
    // Where the game's pictures, sounds and texts are found, in order.
    std::vector<std::string> assetsDirs;
    // The store's folder ("" leaves the folder chosen before).
    std::string dataDir;
    // Pictures the screens share stay decoded from one screen to the next
    // (what players get; the screen tests keep none, to see each screen load its own).
    bool keepPictures = true;
    // Installed for the run and taken away at the stop; null leaves the host
    // installed before (the tests install their own).
    bridge::Host* host = nullptr;
    // The game's clock ("now" in seconds); empty leaves the clock as it is.
    std::function<std::time_t()> clock;
};

class GameRun {
  public:
    explicit GameRun(const GameSetup& setup);
    // Stops the run if it was not stopped.
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // The game's application, for the platform's input (pause and resume); null once stopped.
    AppDelegate* app() const { return app_.get(); }
    // The start sequence and the first screen (shown from the next frame on);
    // false when the game did not start.
    bool launch();
    bool launched() const { return launched_; }

    // The stop, in this order:
    //  1. the running screen leaves (its exit may still write into the store
    //     and read the game context), the director and its caches go;
    //  2. the application goes, and with it the game context;
    //  3. a context made again meanwhile goes too, and what the two released;
    //  4. the store writes what it holds that is not on disk yet, and closes;
    //  5. the host is taken away and the clock given back.
    // The backend is the platform's: it goes after the stop. Stopping twice does nothing.
    void stop();

  private:
    std::unique_ptr<AppDelegate> app_;
    bridge::Host* host_ = nullptr;
    bridge::Host* previousHost_ = nullptr;
    bool ownsClock_ = false;
    bool launched_ = false;
    bool stopped_ = false;
};

}  // namespace app
