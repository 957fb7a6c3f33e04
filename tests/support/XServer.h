#pragma once
// An X server of the test's own (Xvfb, with its OpenGL through Mesa), so that a
// screen test can open a real window under the renderer SDL picks there. The
// server takes the first free display number, which it tells through a pipe,
// and is stopped when the object goes. DISPLAY points at it meanwhile.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace gametest {

class XServer {
  public:
    // width x height: the size of the server's screen, in pixels.
    XServer(int width, int height) {
        int fds[2];
        if (pipe(fds) != 0) return;
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        const std::string fd = std::to_string(fds[1]);
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            int null = open("/dev/null", O_RDWR);
            dup2(null, STDOUT_FILENO), dup2(null, STDERR_FILENO);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
                   "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (pid_ < 0) {
            close(fds[0]);
            return;
        }
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) return;  // the server did not start
        const char* previous = getenv("DISPLAY");
        if (previous) previous_ = previous, hadDisplay_ = true;
        setenv("DISPLAY", (":" + number).c_str(), 1);
        display_ = ":" + number;
    }
    ~XServer() {
        if (hadDisplay_)
            setenv("DISPLAY", previous_.c_str(), 1);
        else
            unsetenv("DISPLAY");
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // ":N" once the server accepts windows, "" when it could not start.
    const std::string& display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_, previous_;
    bool hadDisplay_ = false;
};

}  // namespace gametest
