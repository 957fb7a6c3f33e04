#pragma once
// A Redis and zorm-server nodes sharing it, started by a test on free loopback
// ports with temporary folders; and players that are the game's own internet
// link (RoomLink over the desktop's WebSocket), each given every node's address.
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../server/ServerProcess.h"
#include "bridge/DuoWire.h"
#include "bridge/RoomLink.h"
#include "internet/BeastSocket.h"

namespace clustertest {

using namespace std::chrono_literals;
using servertest::ServerProcess;
using servertest::TempDir;

// A port nobody listens on now (the kernel's choice).
inline int freePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(s);
    return ntohs(a.sin_port);
}

// redis-server on loopback, its data (an append-only file written at once) in
// a folder of the test; stopped and started again on the same port and folder.
class RedisProcess {
  public:
    // `fsync`: the append-only file's appendfsync ("always" in tests, so a
    // restart loses nothing; "everysec", as advised for production, in benchmarks).
    explicit RedisProcess(std::string fsync = "always") : port_(freePort()), fsync_(std::move(fsync)) {
        start();
    }
    ~RedisProcess() { stop(); }

    int port() const { return port_; }
    std::string url() const { return "redis://127.0.0.1:" + std::to_string(port_) + "/0"; }
    bool running() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    void start() {
        const std::string port = std::to_string(port_), dir = dir_.path().string();
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);  // a test that aborts leaves no Redis behind
            execlp("redis-server", "redis-server", "--bind", "127.0.0.1", "--port", port.c_str(), "--dir",
                   dir.c_str(), "--save", "", "--appendonly", "yes", "--appendfsync", fsync_.c_str(),
                   "--logfile", (dir + "/redis.log").c_str(), "--protected-mode", "yes",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        // Ready when it answers a PING.
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < until && !cli("PING").starts_with("PONG"))
            std::this_thread::sleep_for(20ms);
    }
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int st = 0;
        waitpid(pid_, &st, 0);
        pid_ = -1;
    }
    // One command through redis-cli, its answer.
    std::string cli(const std::string& command) const {
        const std::string line =
            "redis-cli -h 127.0.0.1 -p " + std::to_string(port_) + " " + command + " 2>/dev/null";
        std::string out;
        if (FILE* p = popen(line.c_str(), "r")) {
            char buf[256];
            while (fgets(buf, sizeof buf, p)) out += buf;
            pclose(p);
        }
        return out;
    }

  private:
    TempDir dir_;
    int port_;
    std::string fsync_;
    pid_t pid_ = -1;
};

// A zorm-server node on the shared Redis; SIGKILL leaves it for dead.
class Node {
  public:
    explicit Node(const RedisProcess& redis, std::vector<std::string> extra = {})
        : Node(redis.url(), std::move(extra)) {}
    // On several instances: their URLs separated by commas.
    explicit Node(const std::string& urls, std::vector<std::string> extra = {}) {
        extra.insert(extra.begin(), {"--redis", urls});
        process_ = std::make_unique<ServerProcess>(extra);
        port_ = process_->port();
    }
    unsigned short port() const { return port_; }
    ServerProcess& process() { return *process_; }
    void killHard() {
        process_->signal(SIGKILL);
        process_->stop();  // reaps it
    }

  private:
    std::unique_ptr<ServerProcess> process_;
    unsigned short port_ = 0;
};

// A game's side of a connected duo, as the game itself links: its addresses
// are every node's, its own first.
class Player {
  public:
    Player(const std::string& name, const std::vector<unsigned short>& ports) : name_(name) {
        bridge::RoomLinkConfig config;
        for (unsigned short p : ports)  // a node that did not start (port 0) has no address
            if (auto address = duoserver::parse("ws://127.0.0.1:" + std::to_string(p) + "/duo"))
                config.servers.push_back(*address);
        config.firstRetrySeconds = 0.2;
        config.maxRetrySeconds = 2;
        link_ = std::make_unique<bridge::RoomLink>(std::make_unique<internet::BeastSocket>(), config);
    }
    void search(bridge::RoomRequest request) {
        link_->setRoomRequest(request);
        link_->startSearch(name_);
    }
    void service() {
        link_->service([this](const duowire::Message& m) {
            received.push_back(duowire::encode(m));
            return true;
        });
    }
    void send(const duowire::Message& m) {
        sent.push_back(duowire::encode(m));
        link_->send(m);
    }
    bridge::RoomLink& link() { return *link_; }

    std::vector<std::vector<std::uint8_t>> sent, received;

  private:
    std::string name_;
    std::unique_ptr<bridge::RoomLink> link_;
};

// Services the players until `done` or the time is over; whether `done` came.
inline bool serviceUntil(const std::vector<Player*>& players, const std::function<bool()>& done,
                         std::chrono::milliseconds timeout = 10s) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < until) {
        for (Player* p : players) p->service();
        if (done()) return true;
        std::this_thread::sleep_for(2ms);
    }
    return false;
}

// The message of turn `i` of a match: each one different.
inline duowire::Message turn(int i) {
    std::string word = "mot";
    for (int n = i; n > 0 || word.size() == 3; n /= 26) word.push_back(static_cast<char>('a' + n % 26));
    return duowire::userWord(word, i % 2 == 0);
}

}  // namespace clustertest
