#pragma once
// A real zorm-server started by a test on a free loopback port, with its own
// web folder and its log kept; stopped with SIGTERM at the end.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace servertest {

namespace fs = std::filesystem;

// A folder of the test, removed at the end.
class TempDir {
  public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "zorm-server-test.XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    void write(const std::string& relative, const std::string& content) const {
        fs::create_directories((path_ / relative).parent_path());
        std::ofstream(path_ / relative, std::ios::binary) << content;
    }

  private:
    fs::path path_;
};

class ServerProcess {
  public:
    // descriptorLimit: the most files the server may open (its hard limit), 0 for the test's own.
    explicit ServerProcess(const std::vector<std::string>& extraArgs = {}, const fs::path& web = {},
                           int descriptorLimit = 0) {
        logPath_ = logDir_.path() / "server.log";
        std::vector<std::string> args = {ZORM_TEST_BINARY_DIR "/zorm-server", "--bind", "127.0.0.1", "--port",
                                         "0", "--web", web.empty() ? logDir_.path().string() : web.string(),
                                         // Each message acknowledged at once, as the raw clients of
                                         // the tests wait for it; a test of the delay gives its own.
                                         "--ack-delay", "0"};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);  // a test that aborts leaves no server behind
            if (descriptorLimit > 0) {
                const rlimit limit{static_cast<rlim_t>(descriptorLimit),
                                   static_cast<rlim_t>(descriptorLimit)};
                setrlimit(RLIMIT_NOFILE, &limit);
            }
            FILE* log = std::fopen(logPath_.c_str(), "w");
            if (log) dup2(fileno(log), 2);
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until && port_ == 0) {
            const std::string text = log();
            const auto at = text.find("listening on http://127.0.0.1:");
            if (at != std::string::npos)
                port_ = std::stoi(text.substr(at + 30));
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~ServerProcess() { stop(); }

    unsigned short port() const { return static_cast<unsigned short>(port_); }
    std::string log() const {
        std::ifstream in(logPath_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // SIGTERM, then the exit status (-1 when it did not exit by itself within 10 s).
    int stop() {
        if (pid_ <= 0) return status_;
        kill(pid_, SIGTERM);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int st = 0;
        while (waitpid(pid_, &st, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() >= until) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &st, 0);
                pid_ = -1;
                return status_ = -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        pid_ = -1;
        return status_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    void signal(int sig) const { kill(pid_, sig); }
    pid_t pid() const { return pid_; }

  private:
    TempDir logDir_;
    fs::path logPath_;
    pid_t pid_ = -1;
    int port_ = 0;
    int status_ = -1;
};

}  // namespace servertest
