// zorm-server under load, on loopback: ROOMS rooms of two games each, every
// game sending a duo-sized message every 2 s (about twice what a player's game
// sends in a match) and acknowledging what it receives as the game does
// (together, once the first has waited 5 s). Measured while the
// traffic runs: the relay latency from one game's send to its partner's
// receive (p50, p99), the server's CPU (per room, per relayed message and in
// all) and its memory per room. The same load against a bare Beast WebSocket echo server (each
// message comes back to its sender: the same two hops) is the limit the
// server is compared with. Beside the end-to-end figures, the server's own
// histogram (/metrics) gives the bound of its share of the p99: the time from
// reading a message to having written it to the partner.
//
// Each case connects its games (shared among a few worker processes, 2,500
// rooms each), lets them play for a few seconds, and stops; nothing goes
// anywhere but 127.0.0.0/8 (the games' own addresses are spread over
// 127.0.0.2-127.0.0.65 so that the ports of one address suffice).
//   build/zorm_server_bench [--benchmark_filter=Relay/10000/]
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bridge/RoomWire.h"

namespace {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kSendEvery = 2s;  // per game
constexpr auto kWarmUp = 6s;     // a whole round of acknowledgements before the measure
constexpr auto kMeasure = 6s;
constexpr auto kAckDelay = 5s;        // as the game acknowledges what it receives
constexpr auto kFrame = 100ms;        // how often the games look at what they owe
constexpr std::size_t kPayload = 48;  // a duo message's size (a calculation is longer, a letter shorter)
constexpr int kSourceAddresses = 64;

// ---- the programs under load ----

// Runs `args` with its stderr in a file; the port it printed.
struct Process {
    pid_t pid = -1;
    unsigned short port = 0;
    std::string logPath;
    ~Process() { stop(); }
    void stop() {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
};

bool startServer(Process& p, std::vector<std::string> args) {
    char path[] = "/tmp/zorm-server-bench.XXXXXX";
    const int fd = mkstemp(path);
    p.logPath = path;
    p.pid = fork();
    if (p.pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives the benchmark
        dup2(fd, 2);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(fd);
    for (int i = 0; i < 500 && p.port == 0; ++i) {
        std::ifstream in(p.logPath);
        std::stringstream s;
        s << in.rdbuf();
        const auto at = s.str().find("listening on http://127.0.0.1:");
        if (at != std::string::npos)
            p.port = static_cast<unsigned short>(std::stoi(s.str().substr(at + 30)));
        else
            std::this_thread::sleep_for(10ms);
    }
    unlink(path);
    return p.port != 0;
}

// The bare echo: Beast's WebSocket server in its simplest form, one thread,
// each message written back as it came. Runs in a child process.
void echoServer(int reportFd) {
    net::io_context io(1);
    tcp::acceptor acceptor(io, tcp::endpoint(net::ip::make_address("127.0.0.1"), 0));
    const unsigned short port = acceptor.local_endpoint().port();
    if (write(reportFd, &port, sizeof port) != sizeof port) _exit(1);
    struct Echo : std::enable_shared_from_this<Echo> {
        websocket::stream<beast::tcp_stream> ws;
        beast::flat_buffer buffer;
        explicit Echo(tcp::socket s) : ws(std::move(s)) {}
        void start() {
            ws.binary(true);
            ws.async_accept([self = shared_from_this()](beast::error_code ec) {
                if (!ec) self->read();
            });
        }
        void read() {
            ws.async_read(buffer, [self = shared_from_this()](beast::error_code ec, std::size_t) {
                if (ec) return;
                self->ws.async_write(self->buffer.data(), [self](beast::error_code ec2, std::size_t) {
                    if (ec2) return;
                    self->buffer.consume(self->buffer.size());
                    self->read();
                });
            });
        }
    };
    net::steady_timer pause(io);
    std::function<void()> accept = [&] {
        acceptor.async_accept([&](beast::error_code ec, tcp::socket s) {
            if (ec) {  // out of descriptors: a moment before the next
                pause.expires_after(50ms);
                pause.async_wait([&](beast::error_code) { accept(); });
                return;
            }
            beast::error_code ignored;
            s.set_option(tcp::no_delay(true), ignored);
            std::make_shared<Echo>(std::move(s))->start();
            accept();
        });
    };
    accept();
    io.run();
}

bool startEcho(Process& p) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    p.pid = fork();
    if (p.pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        close(fds[0]);
        echoServer(fds[1]);
        _exit(0);
    }
    close(fds[1]);
    unsigned short port = 0;
    const bool ok = read(fds[0], &port, sizeof port) == sizeof port;
    close(fds[0]);
    p.port = port;
    return ok;
}

// CPU seconds the process has used, and its resident memory in bytes.
double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string s((std::istreambuf_iterator<char>(in)), {});
    std::istringstream fields(s.substr(s.rfind(')') + 2));
    std::string f;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> f; ++i) {
        if (i == 14) utime = std::stoull(f);
        if (i == 15) stime = std::stoull(f);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double residentBytes(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) * 1024;
    return 0;
}

// The server's own relay latency, from reading a message to having written it
// to the partner, as its /metrics histogram counts it: each bucket's bound
// (seconds, the last one infinite) and the relays at or under it so far.
std::vector<std::pair<double, double>> relayHistogram(unsigned short port) {
    std::vector<std::pair<double, double>> buckets;
    try {
        net::io_context io;
        beast::tcp_stream stream(io);
        stream.expires_after(5s);
        stream.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port));
        beast::http::request<beast::http::empty_body> request{beast::http::verb::get, "/metrics", 11};
        request.set(beast::http::field::host, "127.0.0.1");
        beast::http::write(stream, request);
        beast::flat_buffer buffer;
        beast::http::response<beast::http::string_body> response;
        beast::http::read(stream, buffer, response);
        std::istringstream lines(response.body());
        const std::string prefix = "zorm_relay_latency_seconds_bucket{le=\"";
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind(prefix, 0) != 0) continue;
            const std::size_t close = line.find('"', prefix.size());
            const std::string bound = line.substr(prefix.size(), close - prefix.size());
            buckets.emplace_back(bound == "+Inf" ? 1e9 : std::stod(bound), std::stod(line.substr(close + 3)));
        }
    } catch (const std::exception&) {
        buckets.clear();
    }
    return buckets;
}

// The bound under which the share `p` of the relays between two readings fell; 0 when unknown.
double histogramBound(const std::vector<std::pair<double, double>>& before,
                      const std::vector<std::pair<double, double>>& after, double p) {
    if (before.size() != after.size() || after.empty()) return 0;
    const double all = after.back().second - before.back().second;
    for (std::size_t i = 0; i < after.size(); ++i)
        if (after[i].second - before[i].second >= p * all) return after[i].first;
    return 0;
}

// ---- the games ----

struct Load;

// One game's connection.
struct Game : std::enable_shared_from_this<Game> {
    Load& load;
    websocket::stream<beast::tcp_stream> ws;
    beast::flat_buffer buffer;
    net::steady_timer timer;
    std::deque<std::vector<std::uint8_t>> out;
    bool writing = false;
    bool echo = false;
    std::string name;
    std::function<void(const roomwire::Message&)> onMessage;  // while setting up
    std::uint32_t sent = 0, received = 0, acknowledged = 0;
    std::optional<Clock::time_point> ackOwedSince;  // as the game acknowledges: together, a moment later
    bool playing = false;
    bool connected = false;

    Game(Load& l, net::io_context& io, bool isEcho) : load(l), ws(io), timer(io), echo(isEcho) {}
    void connect(unsigned short port, int index, std::function<void(bool)> done);
    void send(std::vector<std::uint8_t> bytes) {
        out.push_back(std::move(bytes));
        write();
    }
    void write() {
        if (writing || out.empty()) return;
        writing = true;
        ws.async_write(net::buffer(out.front()),
                       [self = shared_from_this()](beast::error_code ec, std::size_t) {
                           self->writing = false;
                           if (ec) return;
                           self->out.pop_front();
                           self->write();
                       });
    }
    void read();
    // What arrived is acknowledged as the game does it: once the first waited kAckDelay, or 16 at once.
    void acknowledge(Clock::time_point now);
    void play();
    void tick();
};

struct Load {
    net::io_context io{1};
    std::vector<double> latencies;  // seconds, of what arrived in [from, until)
    Clock::time_point from = Clock::time_point::max(), until = Clock::time_point::max();
    std::size_t failures = 0;
    std::size_t delivered = 0;
    std::mt19937 random{7};
    Clock::duration ackDelay = kAckDelay;
};

void Game::acknowledge(Clock::time_point now) {
    if (!ackOwedSince || (now - *ackOwedSince < load.ackDelay && received - acknowledged < 16)) return;
    ackOwedSince.reset();
    acknowledged = received;
    send(roomwire::encode(roomwire::ack(received)));
}

void Game::connect(unsigned short port, int index, std::function<void(bool)> done) {
    auto& socket = beast::get_lowest_layer(ws).socket();
    beast::error_code ec;
    socket.open(tcp::v4(), ec);
    const int one = 1;
    setsockopt(socket.native_handle(), IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &one, sizeof one);
    const std::string source = "127.0.0." + std::to_string(2 + index % kSourceAddresses);
    socket.bind(tcp::endpoint(net::ip::make_address(source), 0), ec);
    socket.set_option(tcp::no_delay(true), ec);
    beast::get_lowest_layer(ws).expires_after(20s);
    beast::get_lowest_layer(ws).async_connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port),
                                              [self = shared_from_this(), port, done](beast::error_code ec2) {
                                                  if (ec2) return done(false);
                                                  beast::get_lowest_layer(self->ws).expires_never();
                                                  self->ws.binary(true);
                                                  self->ws.async_handshake(
                                                      "127.0.0.1:" + std::to_string(port), "/duo",
                                                      [self, done](beast::error_code ec3) {
                                                          if (ec3) return done(false);
                                                          self->connected = true;
                                                          self->read();
                                                          done(true);
                                                      });
                                              });
}

void Game::read() {
    ws.async_read(buffer, [self = shared_from_this()](beast::error_code ec, std::size_t) {
        if (ec) return;
        const auto data = self->buffer.cdata();
        const auto* bytes = static_cast<const std::uint8_t*>(data.data());
        const Clock::time_point now = Clock::now();
        auto record = [&](const std::uint8_t* payload) {
            std::int64_t sentAt;
            std::memcpy(&sentAt, payload, sizeof sentAt);
            if (now >= self->load.from && now < self->load.until)
                self->load.latencies.push_back(
                    std::chrono::duration<double>(now.time_since_epoch() - std::chrono::nanoseconds(sentAt))
                        .count());
            ++self->load.delivered;
        };
        if (self->echo) {
            record(bytes);
        } else {
            const roomwire::Decoded d = roomwire::decode(bytes, data.size());
            if (!d.ok()) {
                ++self->load.failures;
            } else if (d.message.type == roomwire::Type::Data) {
                record(d.message.payload.data());
                self->received = d.message.seq;
                if (!self->ackOwedSince) self->ackOwedSince = now;
                self->acknowledge(now);
            } else if (d.message.type == roomwire::Type::Error ||
                       d.message.type == roomwire::Type::PartnerGone) {
                ++self->load.failures;
            } else if (self->onMessage) {
                const auto handler = self->onMessage;  // it may replace itself
                handler(d.message);
            }
        }
        self->buffer.consume(self->buffer.size());
        self->read();
    });
}

void Game::play() {
    playing = true;
    std::uniform_int_distribution<int> offset(
        0, static_cast<int>(std::chrono::milliseconds(kSendEvery).count()));
    timer.expires_after(std::chrono::milliseconds(offset(load.random)));
    timer.async_wait([self = shared_from_this()](beast::error_code ec) {
        if (!ec) self->tick();
    });
}

void Game::tick() {
    std::vector<std::uint8_t> payload(kPayload, 0x5a);
    const std::int64_t now = Clock::now().time_since_epoch().count();
    std::memcpy(payload.data(), &now, sizeof now);
    if (echo)
        send(std::move(payload));
    else
        send(roomwire::encode(roomwire::data(++sent, std::move(payload))));
    timer.expires_after(kSendEvery);
    timer.async_wait([self = shared_from_this()](beast::error_code ec) {
        if (!ec) self->tick();
    });
}

void raiseDescriptorLimit(rlim_t wanted) {
    rlimit r{};
    getrlimit(RLIMIT_NOFILE, &r);
    if (r.rlim_cur >= wanted) return;
    rlimit more{std::max(wanted, r.rlim_cur), std::max(wanted, r.rlim_max)};
    if (setrlimit(RLIMIT_NOFILE, &more) != 0) {  // without the right to raise the hard limit
        more = {r.rlim_max, r.rlim_max};
        setrlimit(RLIMIT_NOFILE, &more);
    }
}

double percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0;
    const std::size_t k = std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
    return v[k];
}

// The games of a run are shared among worker processes, each with its own
// loop: a process holds only so many descriptors (often 20,000 at most), and
// one loop for all of them would itself add to the latency it measures.
constexpr int kRoomsPerWorker = 2500;

// Reads or writes all of `size` bytes; false when the other side is gone.
bool readAll(int fd, void* data, std::size_t size) {
    auto* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, p, size);
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool writeAll(int fd, const void* data, std::size_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// What a worker reports once its rooms are set up, then after the measurement.
struct SetUp {
    std::int32_t ready = 0, failed = 0;
};
struct Played {
    std::uint64_t failures = 0, delivered = 0, latencies = 0;  // then `latencies` doubles
};
struct Window {
    std::int64_t from = 0, until = 0;  // steady clock, nanoseconds: latencies measured in between
};

// One worker: sets up `rooms` rooms (its games' addresses counted from
// `firstIndex`), says so, plays until the end of the window it is given, and
// sends what it measured.
void worker(int rooms, int firstIndex, unsigned short port, bool echo, bool ackAtOnce, int in, int out) {
    raiseDescriptorLimit(static_cast<rlim_t>(rooms) * 2 + 256);
    Load load;
    load.random.seed(static_cast<unsigned>(7 + firstIndex));
    if (ackAtOnce) load.ackDelay = Clock::duration::zero();
    std::vector<std::shared_ptr<Game>> games;
    int ready = 0, failed = 0;
    // Rooms are set up a few hundred at a time, as players arrive.
    int next = 0;
    std::function<void()> setUpOne;
    auto roomDone = [&](bool ok) {
        ok ? ++ready : ++failed;
        if (next < rooms) setUpOne();
    };
    setUpOne = [&] {
        const int index = firstIndex + next++;
        auto host = std::make_shared<Game>(load, load.io, echo);
        auto guest = std::make_shared<Game>(load, load.io, echo);
        games.push_back(host);
        games.push_back(guest);
        if (echo) {
            // The room is done when both have answered, whatever they answered.
            auto answers = std::make_shared<int>(0);
            auto allOk = std::make_shared<bool>(true);
            auto half = [answers, allOk, roomDone](bool ok) {
                *allOk = *allOk && ok;
                if (++*answers == 2) roomDone(*allOk);
            };
            host->connect(port, 2 * index, half);
            guest->connect(port, 2 * index + 1, half);
            return;
        }
        host->connect(port, 2 * index, [&, host, guest, index, roomDone](bool ok) {
            if (!ok) return roomDone(false);
            host->onMessage = [&, host, guest, index, roomDone](const roomwire::Message& m) {
                if (m.type != roomwire::Type::Room) return;
                host->onMessage = nullptr;
                guest->connect(port, 2 * index + 1, [guest, code = m.code, roomDone](bool ok2) {
                    if (!ok2) return roomDone(false);
                    guest->onMessage = [guest, roomDone](const roomwire::Message& m2) {
                        if (m2.type != roomwire::Type::Partner) return;
                        guest->onMessage = nullptr;
                        roomDone(true);
                    };
                    guest->send(roomwire::encode(roomwire::hello("Léa")));
                    guest->send(roomwire::encode(roomwire::join(code)));
                });
            };
            host->send(roomwire::encode(roomwire::hello("Zoé")));
            host->send(roomwire::encode(roomwire::create()));
        });
    };
    for (int i = 0; i < std::min(rooms, 128); ++i) setUpOne();
    const auto setUpUntil = Clock::now() + 120s;
    while (ready + failed < rooms && Clock::now() < setUpUntil) load.io.run_for(50ms);
    const SetUp done{ready, failed};
    Window window;
    if (!writeAll(out, &done, sizeof done) || !readAll(in, &window, sizeof window)) _exit(1);
    load.from = Clock::time_point(std::chrono::nanoseconds(window.from));
    load.until = Clock::time_point(std::chrono::nanoseconds(window.until));
    for (auto& g : games)
        if (g->connected) g->play();
    net::steady_timer frames(load.io);
    std::function<void()> frame = [&] {
        const Clock::time_point now = Clock::now();
        for (auto& g : games) g->acknowledge(now);
        frames.expires_after(kFrame);
        frames.async_wait([&](beast::error_code ec) {
            if (!ec) frame();
        });
    };
    if (!echo) frame();
    load.io.run_until(load.until + 50ms);
    const Played played{load.failures, load.delivered, load.latencies.size()};
    writeAll(out, &played, sizeof played);
    writeAll(out, load.latencies.data(), load.latencies.size() * sizeof(double));
    _exit(0);  // the sockets close with the process
}

struct Worker {
    pid_t pid = -1;
    int in = -1, out = -1;  // the parent's ends: what the worker says, what it is told
};

// Connects `rooms` pairs, plays, measures. `server` is the process under load.
void run(benchmark::State& state, bool echo, bool ackAtOnce = false) {
    const int rooms = static_cast<int>(state.range(0));
    raiseDescriptorLimit(static_cast<rlim_t>(rooms) * 2 + 4096);  // for the echo, which inherits it
    Process server;
    const bool started =
        echo ? startEcho(server)
             : startServer(server, {ZORM_BENCH_BINARY_DIR "/zorm-server", "--bind", "127.0.0.1", "--port",
                                    "0", "--web", "/nonexistent", "--per-address", "1000000",
                                    "--max-connections", "1000000", "--max-rooms", std::to_string(rooms + 10),
                                    "--idle", "60", "--ack-delay", ackAtOnce ? "0" : "5"});
    if (!started) {
        state.SkipWithError("the server did not start");
        return;
    }
    const double baseMemory = residentBytes(server.pid);
    for (auto _ : state) {
        std::vector<Worker> workers;
        for (int first = 0; first < rooms; first += kRoomsPerWorker) {
            int toWorker[2], fromWorker[2];
            if (pipe(toWorker) != 0 || pipe(fromWorker) != 0) break;
            Worker w;
            w.pid = fork();
            if (w.pid == 0) {
                prctl(PR_SET_PDEATHSIG, SIGKILL);
                close(toWorker[1]);
                close(fromWorker[0]);
                worker(std::min(kRoomsPerWorker, rooms - first), first, server.port, echo, ackAtOnce,
                       toWorker[0], fromWorker[1]);
            }
            close(toWorker[0]);
            close(fromWorker[1]);
            w.in = fromWorker[0];
            w.out = toWorker[1];
            workers.push_back(w);
        }
        int ready = 0;
        for (Worker& w : workers) {
            SetUp done;
            if (readAll(w.in, &done, sizeof done)) ready += done.ready;
        }
        // On a loaded machine a few connections may time out: they are left out and counted.
        bool measured = ready >= rooms * 99 / 100;
        double cpu0 = 0, cpu1 = 0, memory = 0;
        std::vector<std::pair<double, double>> relays0, relays1;
        std::vector<double> l;
        Played all;
        if (measured) {
            const Clock::time_point from = Clock::now() + kWarmUp, until = from + kMeasure;
            const Window window{std::chrono::nanoseconds(from.time_since_epoch()).count(),
                                std::chrono::nanoseconds(until.time_since_epoch()).count()};
            for (Worker& w : workers) writeAll(w.out, &window, sizeof window);
            std::this_thread::sleep_until(from);
            cpu0 = cpuSeconds(server.pid);
            if (!echo) relays0 = relayHistogram(server.port);
            std::this_thread::sleep_until(until);
            cpu1 = cpuSeconds(server.pid);
            if (!echo) relays1 = relayHistogram(server.port);
            memory = residentBytes(server.pid);
            for (Worker& w : workers) {
                Played p;
                if (!readAll(w.in, &p, sizeof p)) {
                    measured = false;
                    continue;
                }
                const std::size_t at = l.size();
                l.resize(at + p.latencies);
                if (!readAll(w.in, l.data() + at, p.latencies * sizeof(double))) measured = false;
                all.failures += p.failures;
                all.delivered += p.delivered;
            }
        }
        for (Worker& w : workers) {
            close(w.in);
            close(w.out);
            kill(w.pid, SIGKILL);
            waitpid(w.pid, nullptr, 0);
        }
        if (!measured) {
            state.SkipWithError(("only " + std::to_string(ready) + " rooms set up").c_str());
            break;
        }
        const double seconds = std::chrono::duration<double>(kMeasure).count();
        state.counters["rooms"] = ready;
        state.counters["msgs_per_s"] = static_cast<double>(l.size()) / seconds;
        state.counters["p50_ms"] = percentile(l, 0.50) * 1e3;
        state.counters["p99_ms"] = percentile(l, 0.99) * 1e3;
        // The server's own share of the relay: 99 % of the messages spent at most this long
        // between being read and being written to the partner (a bucket's bound).
        if (!echo) state.counters["server_p99_ms_at_most"] = histogramBound(relays0, relays1, 0.99) * 1e3;
        state.counters["server_cpu_pct"] = (cpu1 - cpu0) / seconds * 100;
        state.counters["cpu_us_per_room_s"] = (cpu1 - cpu0) / seconds / ready * 1e6;
        state.counters["cpu_us_per_msg"] = (cpu1 - cpu0) / static_cast<double>(l.size()) * 1e6;
        state.counters["mem_kb_per_room"] = (memory - baseMemory) / ready / 1024;
        state.counters["failures"] = static_cast<double>(all.failures);
    }
    server.stop();
}

void Relay(benchmark::State& state) {
    run(state, false);
}
// Every message acknowledged at once by the server and by the games, as
// before acknowledgements were grouped: what the grouping saves.
void RelayAckedAtOnce(benchmark::State& state) {
    run(state, false, true);
}
void BareEcho(benchmark::State& state) {
    run(state, true);
}

BENCHMARK(Relay)->Arg(100)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(RelayAckedAtOnce)->Arg(100)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BareEcho)->Arg(100)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
