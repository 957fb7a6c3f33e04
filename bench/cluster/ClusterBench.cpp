// Relay latency and throughput of zorm-server with its rooms in memory (one
// node) and shared through Redis (1, 2 and 3 nodes, on 1 or 2 Redis instances
// splitting the rooms), the same number of rooms in all, every room's two
// players on different nodes when there are several.
// Everything on loopback; each case opens its rooms, exchanges for a few
// seconds at a fixed rate, and stops. Players live in a few child processes
// (a process may hold only so many sockets), each measuring, on its own clock,
// from a message's send by one player to its arrival at the other.
//
//   ZORM_BENCH_ROOMS (default 10000)  ZORM_BENCH_SECONDS (default 5)
//   ZORM_BENCH_RATE messages per second per player (default 0.5)
//   ZORM_BENCH_PLAYERS processes the players are shared among (default 8: with
//   fewer, on a loaded machine, the players are slower than the servers)
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <random>

#include "../../tests/cluster/Cluster.h"
#include "bridge/RoomWire.h"

namespace {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

int envInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v ? std::max(1, std::atoi(v)) : fallback;
}
double envDouble(const char* name, double fallback) {
    const char* v = std::getenv(name);
    return v ? std::max(0.01, std::atof(v)) : fallback;
}

// One player: a WebSocket, the room protocol, a send every so often carrying its send time.
struct Member : std::enable_shared_from_this<Member> {
    Member(net::io_context& io, unsigned short port) : ws(io), timer(io), port(port) {}
    websocket::stream<beast::tcp_stream> ws;
    net::steady_timer timer;
    unsigned short port;
    beast::flat_buffer buffer;
    std::deque<std::vector<std::uint8_t>> out;
    bool writing = false, inRoom = false;
    std::uint32_t seq = 0, lastReceived = 0;
    std::function<void(const roomwire::Message&)> onMessage;

    void send(const roomwire::Message& m) {
        out.push_back(roomwire::encode(m));
        if (!writing) writeNext();
    }
    void writeNext() {
        if (out.empty()) return void(writing = false);
        writing = true;
        ws.async_write(net::buffer(out.front()),
                       [self = shared_from_this()](beast::error_code ec, std::size_t) {
                           self->out.pop_front();
                           if (ec) return;
                           self->writeNext();
                       });
    }
    void readNext() {
        ws.async_read(buffer, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) return;
            const auto d = self->buffer.cdata();
            const auto m = roomwire::decode(static_cast<const std::uint8_t*>(d.data()), d.size());
            self->buffer.consume(self->buffer.size());
            if (m.ok() && self->onMessage) self->onMessage(m.message);
            self->readNext();
        });
    }
    void open(std::function<void()> ready) {
        beast::get_lowest_layer(ws).async_connect(
            tcp::endpoint(net::ip::make_address("127.0.0.1"), port),
            [self = shared_from_this(), ready](beast::error_code ec) {
                if (ec) return;
                beast::get_lowest_layer(self->ws).socket().set_option(tcp::no_delay(true));
                self->ws.binary(true);
                self->ws.async_handshake("127.0.0.1:" + std::to_string(self->port), "/duo",
                                         [self, ready](beast::error_code e) {
                                             if (e) return;
                                             self->readNext();
                                             ready();
                                         });
            });
    }
};

// The players of some rooms, in one process; writes its latencies (µs) and counts to `fd`.
void runPlayers(const std::vector<unsigned short>& ports, int firstRoom, int rooms, double rate,
                double seconds, int fd) {
    net::io_context io(1);
    std::vector<std::int64_t> latencies;
    std::int64_t ready = 0, received = 0;
    std::vector<std::shared_ptr<Member>> members;
    std::mt19937 random(static_cast<unsigned>(firstRoom));
    // The exchange starts once every room of this process is open (or after a minute at most).
    const auto setupDeadline = Clock::now() + 60s;
    auto start = setupDeadline,
         stop = setupDeadline + std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
    auto opened = [&] {
        if (ready < 2 * rooms || start != setupDeadline) return;
        start = Clock::now() + 200ms;
        stop = start + std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
    };
    auto beginSending = [&](const std::shared_ptr<Member>& m) {
        auto tick = std::make_shared<std::function<void()>>();
        *tick = [&, m, tick] {
            const auto now = Clock::now();
            if (now >= stop) return;
            if (now >= start && m->inRoom) {
                const std::int64_t micros =
                    std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
                std::vector<std::uint8_t> payload(sizeof micros + 24, 0);
                std::memcpy(payload.data(), &micros, sizeof micros);
                m->send(roomwire::data(++m->seq, payload));
            }
            m->timer.expires_after(std::chrono::microseconds(static_cast<long long>(1e6 / rate)));
            m->timer.async_wait([tick](beast::error_code ec) {
                if (!ec) (*tick)();
            });
        };
        m->timer.expires_after(std::chrono::microseconds(random() % static_cast<long long>(1e6 / rate)));
        m->timer.async_wait([tick](beast::error_code ec) {
            if (!ec) (*tick)();
        });
    };
    auto handle = [&](Member& m, const roomwire::Message& msg) {
        if (msg.type == roomwire::Type::Data && msg.seq > m.lastReceived) {
            m.lastReceived = msg.seq;
            m.send(roomwire::ack(msg.seq));
            std::int64_t sent = 0;
            if (msg.payload.size() >= sizeof sent) std::memcpy(&sent, msg.payload.data(), sizeof sent);
            const std::int64_t now =
                std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch())
                    .count();
            if (Clock::now() < stop) latencies.push_back(now - sent);
            ++received;
        }
    };
    for (int r = 0; r < rooms; ++r) {
        const int room = firstRoom + r;
        auto host = std::make_shared<Member>(io, ports[room % ports.size()]);
        auto guest = std::make_shared<Member>(io, ports[(room + 1) % ports.size()]);
        members.push_back(host);
        members.push_back(guest);
        Member* h = host.get();
        Member* g = guest.get();
        guest->onMessage = [&, g](const roomwire::Message& msg) {
            if (msg.type == roomwire::Type::Room) {
                g->inRoom = true;
                ++ready;
                opened();
            }
            handle(*g, msg);
        };
        host->onMessage = [&, h, g, guest](const roomwire::Message& msg) {
            if (msg.type == roomwire::Type::Welcome) h->send(roomwire::create());
            if (msg.type == roomwire::Type::Room) {
                h->inRoom = true;
                ++ready;
                opened();
                const std::string code = msg.code;
                guest->open([g, code] {
                    g->onMessage = [prev = g->onMessage, g, code](const roomwire::Message& m) {
                        if (m.type == roomwire::Type::Welcome) g->send(roomwire::join(code));
                        prev(m);
                    };
                    g->send(roomwire::hello("Léa"));
                });
            }
            handle(*h, msg);
        };
        // Rooms open a little apart, not all at once.
        auto delay = std::make_shared<net::steady_timer>(io, std::chrono::microseconds(r * 500));
        delay->async_wait(
            [host, delay](beast::error_code) { host->open([host] { host->send(roomwire::hello("Zoé")); }); });
        beginSending(host);
        beginSending(guest);
    }
    while (Clock::now() < stop + 1s) io.run_for(100ms);
    std::int64_t header[3] = {ready, received, static_cast<std::int64_t>(latencies.size())};
    (void)!write(fd, header, sizeof header);
    (void)!write(fd, latencies.data(), latencies.size() * sizeof(std::int64_t));
    close(fd);
}

bool readAll(int fd, void* out, std::size_t size) {
    auto* p = static_cast<char*>(out);
    while (size > 0) {
        const ssize_t n = read(fd, p, size);
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The processor time a process used so far, in seconds (user and system).
double cpuSeconds(pid_t pid) {
    FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (!f) return 0;
    char text[1024] = {};
    const std::size_t n = std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    // After the command's closing parenthesis: state is field 3, utime 14, stime 15.
    const char* p = std::strrchr(text, ')');
    if (!p || n == 0) return 0;
    unsigned long long utime = 0, stime = 0;
    if (std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) != 2)
        return 0;
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Each socket is a descriptor: the soft limit is raised to the hard one (the
// nodes do the same for themselves); what the hard limit allows, per process.
rlim_t descriptorLimit() {
    rlimit r{};
    if (getrlimit(RLIMIT_NOFILE, &r) != 0) return 1024;
    if (r.rlim_cur < r.rlim_max) {
        r.rlim_cur = r.rlim_max;
        setrlimit(RLIMIT_NOFILE, &r);
    }
    return r.rlim_cur;
}

// redis 0: one node with its rooms in memory; else that many nodes on that many Redis instances.
void BM_Relay(benchmark::State& state) {
    const int nodeCount = static_cast<int>(state.range(0));
    const int redisCount = static_cast<int>(state.range(1));
    const int rooms = envInt("ZORM_BENCH_ROOMS", 10000);
    // A node holds two sockets per room of its own, and a few more.
    const auto perNode = static_cast<rlim_t>(2 * rooms / std::max(1, nodeCount) + 64);
    if (descriptorLimit() < perNode)
        state.SetLabel("a node may open " + std::to_string(descriptorLimit()) + " descriptors, " +
                       std::to_string(perNode) + " wanted");
    const double seconds = envInt("ZORM_BENCH_SECONDS", 5);
    const double rate = envDouble("ZORM_BENCH_RATE", 0.5);
    const std::vector<std::string> limits = {
        "--per-address",   "100000", "--max-connections", "100000", "--max-rooms", "1000000",
        "--rate",          "100",    "--burst",           "100",    "--idle",      "60",
        "--lobby-timeout", "600"};
    for (auto _ : state) {
        std::vector<std::unique_ptr<clustertest::RedisProcess>> redis;
        std::vector<std::unique_ptr<servertest::ServerProcess>> nodes;
        if (redisCount == 0) {
            nodes.push_back(std::make_unique<servertest::ServerProcess>(limits));
        } else {
            std::string urls;
            for (int i = 0; i < redisCount; ++i) {
                redis.push_back(std::make_unique<clustertest::RedisProcess>("everysec"));
                urls += (urls.empty() ? "" : ",") + redis.back()->url();
            }
            for (int i = 0; i < nodeCount; ++i) {
                std::vector<std::string> args = {"--redis", urls};
                args.insert(args.end(), limits.begin(), limits.end());
                nodes.push_back(std::make_unique<servertest::ServerProcess>(args));
            }
        }
        std::vector<unsigned short> ports;
        for (auto& n : nodes) ports.push_back(n->port());
        const int children = envInt("ZORM_BENCH_PLAYERS", 8);
        std::vector<std::pair<pid_t, int>> kids;
        for (int c = 0; c < children; ++c) {
            int pipeFds[2];
            if (pipe(pipeFds) != 0) return state.SkipWithError("pipe");
            const int first = rooms * c / children, count = rooms * (c + 1) / children - first;
            const pid_t pid = fork();
            if (pid == 0) {
                close(pipeFds[0]);
                runPlayers(ports, first, count, rate, seconds, pipeFds[1]);
                _exit(0);
            }
            close(pipeFds[1]);
            kids.emplace_back(pid, pipeFds[0]);
        }
        std::vector<std::int64_t> all;
        std::int64_t ready = 0, received = 0;
        for (auto& [pid, fd] : kids) {
            std::int64_t header[3] = {};
            if (readAll(fd, header, sizeof header)) {
                ready += header[0];
                received += header[1];
                std::vector<std::int64_t> l(static_cast<std::size_t>(header[2]));
                if (readAll(fd, l.data(), l.size() * sizeof(std::int64_t)))
                    all.insert(all.end(), l.begin(), l.end());
            }
            close(fd);
            waitpid(pid, nullptr, 0);
        }
        // Where the time went: the busiest Redis and the busiest node, over the whole case.
        double redisCpu = 0, nodeCpu = 0;
        for (auto& r : redis) redisCpu = std::max(redisCpu, cpuSeconds(r->pid()));
        for (auto& n : nodes) nodeCpu = std::max(nodeCpu, cpuSeconds(n->pid()));
        std::sort(all.begin(), all.end());
        auto pct = [&](double p) {
            return all.empty()
                       ? 0.0
                       : all[std::min(all.size() - 1, static_cast<std::size_t>(p * all.size()))] / 1000.0;
        };
        state.counters["rooms"] = static_cast<double>(ready) / 2;
        state.counters["p50_ms"] = pct(0.50);
        state.counters["p99_ms"] = pct(0.99);
        state.counters["max_ms"] = all.empty() ? 0 : all.back() / 1000.0;
        state.counters["relayed_per_s"] = static_cast<double>(all.size()) / seconds;
        state.counters["offered_per_s"] = rooms * 2 * rate;
        state.counters["redis_cpu_s"] = redisCpu;
        state.counters["node_cpu_s"] = nodeCpu;
    }
}

BENCHMARK(BM_Relay)
    ->ArgNames({"nodes", "redis"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({3, 1})
    ->Args({1, 2})
    ->Args({2, 2})
    ->Args({3, 2})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
