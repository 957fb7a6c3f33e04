#pragma once
// The desktop's opener ("xdg-open" found on PATH): started as a process of its
// own with the address as its one argument, never through a shell, its input
// and output on /dev/null, none of the game's other files open in it. It answers later: poll() reaps the
// openers that finished and says whether each succeeded (exit status 0). One still running after a while is
// taken to have succeeded (it became the handler itself) and is reaped silently when it ends.
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace bridge {

class Opener {
  public:
    explicit Opener(std::string program = "xdg-open") : program_(std::move(program)) {}
    ~Opener();
    Opener(const Opener&) = delete;
    Opener& operator=(const Opener&) = delete;

    // Whether the program is an executable file on PATH.
    bool isAvailable() const;
    // Starts the opener on `address`; false when it could not be started.
    // `tag` comes back with its answer.
    bool start(const std::string& address, int tag);

    struct Answer {
        int tag;
        std::string address;
        bool succeeded;
    };
    // The answers of the openers that finished (or ran long enough) since the last poll.
    std::vector<Answer> poll();

    static constexpr std::chrono::seconds kPatience{10};

  private:
    struct Running {
        pid_t pid;
        int tag;
        std::string address;
        std::chrono::steady_clock::time_point started;
        bool answered;
    };
    std::string program_;
    std::vector<Running> running_;
};

}  // namespace bridge
