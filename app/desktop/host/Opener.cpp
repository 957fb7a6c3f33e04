/*
 * Launches a helper program for an address and collects its exit status without ever blocking the
 * caller. start() spawns the process and records it in running_; poll() goes through that list,
 * reaps what has ended and turns each process into one answer carrying the caller's tag. poll()
 * has to be called regularly, or ended processes stay zombies and their answers never arrive.
 */
#include "app/desktop/host/Opener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "engine/Log.h"

extern char** environ;

namespace bridge {

Opener::~Opener() {
    // Reaps those that have already ended; one still running is neither waited for nor killed.
    for (const Running& r : running_) waitpid(r.pid, nullptr, WNOHANG);
}

bool Opener::isAvailable() const {
    auto executable = [](const std::string& path) {
        struct stat st {};
        return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
    };
    // A name with a slash is a path and skips the PATH search, as posix_spawnp does in start().
    if (program_.find('/') != std::string::npos) return executable(program_);
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && executable(dir + "/" + program_)) return true;
    return false;
}

bool Opener::start(const std::string& address, int tag) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Standard error is not redirected, and the close below starts at descriptor 3, so the
    // opener's complaints still go where the game's do.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // The game's own files and connections stay with the game.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    // argv needs writable strings, hence the copies; they live past the spawn call.
    std::string program = program_, argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // The error number is the return value; errno is not used.
    const int error = posix_spawnp(&pid, program_.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        engine::log("share: the opener %s could not be started (%s)", program_.c_str(), std::strerror(error));
        return false;
    }
    running_.push_back({pid, tag, address, std::chrono::steady_clock::now(), false});
    return true;
}

std::vector<Opener::Answer> Opener::poll() {
    std::vector<Answer> answers;
    const auto now = std::chrono::steady_clock::now();
    for (auto it = running_.begin(); it != running_.end();) {
        int status = 0;
        const pid_t done = waitpid(it->pid, &status, WNOHANG);
        // waitpid gives 0 while the process runs, its pid once it has ended, and -1 on an error.
        if (done == it->pid || (done < 0 && errno == ECHILD)) {
            // Reaped by someone else (ECHILD): its answer is unknown, taken as a success.
            const bool ok = done != it->pid || (WIFEXITED(status) && WEXITSTATUS(status) == 0);
            if (!ok && done == it->pid)
                engine::log("share: the opener %s failed (%s %d)", program_.c_str(),
                            WIFEXITED(status) ? "exit status" : "signal",
                            WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status));
            if (!it->answered) answers.push_back({it->tag, it->address, ok});
            it = running_.erase(it);
            continue;
        }
        // Answered but kept in the list, so that it is still reaped. An opener running at 10 s
        // gives a success now; if it exits with status 1 at 60 s, that is logged and gives no
        // second answer.
        if (!it->answered && now - it->started >= kPatience) {
            it->answered = true;
            answers.push_back({it->tag, it->address, true});
        }
        ++it;
    }
    return answers;
}

}  // namespace bridge
