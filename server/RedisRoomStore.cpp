#include "RedisRoomStore.h"

#include <hiredis/hiredis.h>
#include <openssl/evp.h>
#include <sys/socket.h>

#include <boost/asio/post.hpp>
#include <charconv>
#include <optional>

#include "MemoryRoomStore.h"
#include "RedisScripts.h"

namespace zserver {

using roomwire::GoneReason;
using roomwire::PartnerState;
using roomwire::Role;
namespace scripts = redisscripts;

std::string RedisAddress::printable() const {
    return host + ":" + std::to_string(port) + "/" + std::to_string(db);
}

bool parseRedisUrl(const std::string& url, RedisAddress* out, std::string* error) {
    const std::string scheme = "redis://";
    if (url.rfind(scheme, 0) != 0) {
        *error = "--redis wants redis://[:PASSWORD@]HOST[:PORT][/DB]";
        return false;
    }
    RedisAddress a;
    std::string rest = url.substr(scheme.size());
    if (const auto at = rest.rfind('@'); at != std::string::npos) {
        std::string user = rest.substr(0, at);
        a.password = user.substr(user.find(':') == std::string::npos ? 0 : user.find(':') + 1);
        rest = rest.substr(at + 1);
    }
    std::string dbText;
    if (const auto slash = rest.find('/'); slash != std::string::npos) {
        dbText = rest.substr(slash + 1);
        rest = rest.substr(0, slash);
    }
    std::string portText;
    if (const auto colon = rest.rfind(':'); colon != std::string::npos) {
        portText = rest.substr(colon + 1);
        rest = rest.substr(0, colon);
    }
    if (!rest.empty()) a.host = rest;
    auto number = [](const std::string& text, int lo, int hi, int* value) {
        if (text.empty()) return true;
        const auto r = std::from_chars(text.data(), text.data() + text.size(), *value);
        return r.ec == std::errc() && r.ptr == text.data() + text.size() && *value >= lo && *value <= hi;
    };
    if (!number(portText, 1, 65535, &a.port) || !number(dbText, 0, 1 << 20, &a.db)) {
        *error = "--redis: bad port or database number";  // the URL may hold a password: not repeated
        return false;
    }
    *out = a;
    return true;
}

namespace {

// A reply, copied out of hiredis's.
struct Value {
    int type = REDIS_REPLY_NIL;
    std::string str;
    long long integer = 0;
    std::vector<Value> elements;

    bool isError() const { return type == REDIS_REPLY_ERROR; }
    const Value& at(std::size_t i) const {
        static const Value nil;
        return i < elements.size() ? elements[i] : nil;
    }
    // The reply's text, or its number written out.
    std::string text() const { return type == REDIS_REPLY_INTEGER ? std::to_string(integer) : str; }
    long long number() const {
        if (type == REDIS_REPLY_INTEGER) return integer;
        long long v = 0;
        std::from_chars(str.data(), str.data() + str.size(), v);
        return v;
    }
};

Value copy(const redisReply* r) {
    Value v;
    v.type = r->type;
    if (r->type == REDIS_REPLY_STRING || r->type == REDIS_REPLY_STATUS || r->type == REDIS_REPLY_ERROR)
        v.str.assign(r->str, r->len);
    if (r->type == REDIS_REPLY_INTEGER) v.integer = r->integer;
    if (r->type == REDIS_REPLY_ARRAY)
        for (std::size_t i = 0; i < r->elements; ++i) v.elements.push_back(copy(r->element[i]));
    return v;
}

std::string hex(const std::uint8_t* data, std::size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < size; ++i) {
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 15]);
    }
    return out;
}

bool unhex(const std::string& text, std::uint8_t* out, std::size_t size) {
    if (text.size() != 2 * size) return false;
    for (std::size_t i = 0; i < size; ++i) {
        unsigned v = 0;
        const auto r = std::from_chars(text.data() + 2 * i, text.data() + 2 * i + 2, v, 16);
        if (r.ec != std::errc() || r.ptr != text.data() + 2 * i + 2) return false;
        out[i] = static_cast<std::uint8_t>(v);
    }
    return true;
}

// What Redis keeps of a token: its SHA-256, so that reading Redis does not give a seat away.
std::string digest(const roomwire::Token& token) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(token.data(), token.size(), out, &size, EVP_sha256(), nullptr);
    return hex(out, size);
}

roomwire::Token freshToken() {
    roomwire::Token t;
    secureRandom(t.data(), t.size());
    return t;
}

long long millis(WallClock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}
long long millis(std::chrono::seconds s) {
    return s.count() * 1000LL;
}
std::string num(long long v) {
    return std::to_string(v);
}
const char* roleKey(Role r) {
    return r == Role::Host ? "h" : "g";
}
Role roleOf(const std::string& r) {
    return r == "g" ? Role::Guest : Role::Host;
}
std::string keyOf(const MemberRef& m) {
    return m.code + "|" + roleKey(m.role);
}

constexpr int kHeartbeatMs = 5000;  // a node silent this long is taken for gone
constexpr auto kRetry = std::chrono::milliseconds(500);

redisContext* connectTo(const RedisAddress& a, std::string* error) {
    const timeval timeout{1, 0};
    redisContext* c = redisConnectWithTimeout(a.host.c_str(), a.port, timeout);
    if (!c || c->err) {
        *error = c ? c->errstr : "out of memory";
        if (c) redisFree(c);
        return nullptr;
    }
    auto simple = [&](std::vector<std::string> args) {
        std::vector<const char*> argv;
        std::vector<std::size_t> lens;
        for (const auto& s : args) {
            argv.push_back(s.data());
            lens.push_back(s.size());
        }
        auto* r = static_cast<redisReply*>(
            redisCommandArgv(c, static_cast<int>(argv.size()), argv.data(), lens.data()));
        if (!r) {
            *error = c->errstr;
            return false;
        }
        const bool ok = r->type != REDIS_REPLY_ERROR;
        if (!ok) *error = std::string(r->str, r->len);
        freeReplyObject(r);
        return ok;
    };
    if ((!a.password.empty() && !simple({"AUTH", a.password})) ||
        (a.db != 0 && !simple({"SELECT", std::to_string(a.db)}))) {
        redisFree(c);
        return nullptr;
    }
    return c;
}

}  // namespace

// The worker's connection: reconnects when needed, runs the scripts by their digest.
class RedisConnection {
  public:
    explicit RedisConnection(RedisAddress address) : address_(std::move(address)) {}
    ~RedisConnection() { drop(); }

    // The reply, or nothing when Redis could not be reached (the reason in error()).
    std::optional<Value> command(const std::vector<std::string>& args) {
        if (!c_ && !reconnect()) return std::nullopt;
        std::vector<const char*> argv;
        std::vector<std::size_t> lens;
        for (const auto& s : args) {
            argv.push_back(s.data());
            lens.push_back(s.size());
        }
        auto* r = static_cast<redisReply*>(
            redisCommandArgv(c_, static_cast<int>(argv.size()), argv.data(), lens.data()));
        if (!r) {
            error_ = c_->errstr;
            drop();
            return std::nullopt;
        }
        Value v = copy(r);
        freeReplyObject(r);
        return v;
    }

    std::optional<Value> script(const char* body, std::vector<std::string> args) {
        std::string& sha = shas_[body];
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (sha.empty()) {
                auto loaded = command({"SCRIPT", "LOAD", std::string(scripts::kPrelude) + body});
                if (!loaded) return std::nullopt;
                if (loaded->isError()) return loaded;
                sha = loaded->str;
            }
            std::vector<std::string> argv = {"EVALSHA", sha, "0"};
            argv.insert(argv.end(), args.begin(), args.end());
            auto v = command(argv);
            if (v && v->isError() && v->str.rfind("NOSCRIPT", 0) == 0) {
                sha.clear();  // Redis restarted without its scripts
                continue;
            }
            return v;
        }
        return std::nullopt;
    }

    const std::string& error() const { return error_; }

  private:
    bool reconnect() {
        const auto now = std::chrono::steady_clock::now();
        if (now < nextAttempt_) return false;
        nextAttempt_ = now + kRetry;
        c_ = connectTo(address_, &error_);
        return c_ != nullptr;
    }
    void drop() {
        if (c_) redisFree(c_);
        c_ = nullptr;
    }

    RedisAddress address_;
    redisContext* c_ = nullptr;
    std::string error_;
    std::chrono::steady_clock::time_point nextAttempt_{};
    std::unordered_map<const char*, std::string> shas_;
};

RedisRoomStore::RedisRoomStore(boost::asio::any_io_executor executor, StoreLimits limits,
                               RedisAddress address, std::function<void(const std::string&)> log)
    : executor_(std::move(executor)),
      limits_(limits),
      address_(std::move(address)),
      log_(std::move(log)),
      alive_(std::make_shared<bool>(true)) {
    std::uint8_t id[8];
    secureRandom(id, sizeof id);
    node_ = hex(id, sizeof id);
    worker_ = std::thread([this] { work(); });
    listener_ = std::thread([this] { listen(); });
}

RedisRoomStore::~RedisRoomStore() {
    // The node's heartbeat goes with it: the others take its members for away at once.
    submit([node = node_](RedisConnection& c) { c.command({"DEL", "zorm:alive:" + node}); });
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
    const int fd = listenSocket_.load();
    if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
    listener_.join();
    *alive_ = false;
}

void RedisRoomStore::post(std::function<void()> f) {
    boost::asio::post(executor_, [alive = std::weak_ptr<bool>(alive_), f = std::move(f)] {
        if (auto a = alive.lock(); a && *a) f();
    });
}

void RedisRoomStore::submit(Job job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void RedisRoomStore::setAvailable(bool up) {
    if (available_.exchange(up) == up) return;
    post([this, up] {
        log_(up ? "redis " + address_.printable() + " answers again: new rooms are open"
                : "redis " + address_.printable() + " unreachable: new rooms refused until it answers");
    });
}

void RedisRoomStore::work() {
    RedisConnection connection(address_);
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            if (jobs_.empty()) return;  // stopping, and nothing left
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job(connection);
    }
}

// The node's channel, on a connection of its own. After a reconnection every
// attached connection reads again, in case a notification went by meanwhile.
void RedisRoomStore::listen() {
    bool first = true;
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stop_) return;
        }
        std::string error;
        redisContext* c = connectTo(address_, &error);
        if (c) {
            auto* r = static_cast<redisReply*>(redisCommand(c, "SUBSCRIBE zorm:n:%s", node_.c_str()));
            if (r) {
                freeReplyObject(r);
                listenSocket_ = c->fd;
                if (!first)
                    post([this] {
                        for (auto& [key, a] : attached_)
                            if (auto l = a.listener.lock()) l->entriesAdded();
                    });
                first = false;
                void* reply = nullptr;
                while (redisGetReply(c, &reply) == REDIS_OK) {
                    auto* m = static_cast<redisReply*>(reply);
                    if (m->type == REDIS_REPLY_ARRAY && m->elements == 3 &&
                        m->element[2]->type == REDIS_REPLY_STRING) {
                        std::string text(m->element[2]->str, m->element[2]->len);
                        post([this, text = std::move(text)] { dispatch(text); });
                    }
                    freeReplyObject(m);
                }
                listenSocket_ = -1;
            }
            redisFree(c);
        }
        std::unique_lock<std::mutex> lock(mutex_);
        if (wake_.wait_for(lock, kRetry, [this] { return stop_; })) return;
    }
}

void RedisRoomStore::dispatch(const std::string& message) {
    // KIND|CODE|MEMBER|LISTENER|ARGUMENT
    std::string part[5];
    std::size_t from = 0;
    for (int i = 0; i < 4; ++i) {
        const auto bar = message.find('|', from);
        if (bar == std::string::npos) return;
        part[i] = message.substr(from, bar - from);
        from = bar + 1;
    }
    part[4] = message.substr(from);
    const std::string& kind = part[0];
    const MemberRef member{part[1], roleOf(part[2])};
    if (kind == "Q") {
        const auto bar = part[4].find('|');
        Seat seat{member, {}, bar == std::string::npos ? std::string() : part[4].substr(bar + 1)};
        if (bar == std::string::npos || !unhex(part[4].substr(0, bar), seat.token.data(), seat.token.size()))
            return;
        for (auto it = queued_.begin(); it != queued_.end(); ++it)
            if (it->qid == part[3]) {
                auto l = it->listener.lock();
                queued_.erase(it);
                if (l) return l->paired(seat);
                break;
            }
        return leave(member);  // the waiting player went away meanwhile
    }
    const auto it = attached_.find(keyOf(member));
    if (it == attached_.end() || it->second.lid != part[3]) return;
    auto l = it->second.listener.lock();
    if (!l) return;
    if (kind == "E") {
        l->entriesAdded();
    } else if (kind == "J") {
        l->partnerJoined(part[4]);
    } else if (kind == "A") {
        long long ms = 0;
        std::from_chars(part[4].data(), part[4].data() + part[4].size(), ms);
        l->partnerAway(WallClock::time_point(std::chrono::milliseconds(ms)));
    } else if (kind == "B") {
        l->partnerBack();
    } else if (kind == "G") {
        int reason = static_cast<int>(GoneReason::Closed);
        std::from_chars(part[4].data(), part[4].data() + part[4].size(), reason);
        l->partnerGone(static_cast<GoneReason>(reason));
    } else if (kind == "R") {
        attached_.erase(it);
        l->replaced();
    }
}

// Runs a script on the worker and hands its reply (nothing when Redis did not
// answer) to `then`, on the worker too.
#define ZORM_REDIS_FAILED(v) (!(v) || (v)->isError())

namespace {
std::uint64_t countFailure(const std::optional<Value>& v, std::atomic<std::uint64_t>& failures) {
    if (ZORM_REDIS_FAILED(v)) return ++failures;
    return 0;
}
}  // namespace

void RedisRoomStore::createRoom(const std::string& hostName, Reply<Seat> reply) {
    submit([this, hostName, reply = std::move(reply)](RedisConnection& c) mutable {
        for (int attempt = 0; attempt < 8; ++attempt) {
            const std::string code = randomRoomCode();
            const roomwire::Token token = freshToken();
            auto v = c.script(scripts::kCreate,
                              {code, hostName, digest(token), num(millis(WallClock::now())),
                               num(millis(limits_.awayWindow)), num(millis(limits_.codeLifetime)),
                               num(keepMs()), num(static_cast<long long>(limits_.maxRooms))});
            setAvailable(!!v);
            if (countFailure(v, failures_)) break;
            if (v->str == "taken") continue;
            if (v->str == "full") return post([reply] { reply(StoreStatus::TooManyRooms, Seat{}); });
            return post([reply, seat = Seat{MemberRef{code, Role::Host}, token, {}}] {
                reply(StoreStatus::Ok, seat);
            });
        }
        post([reply] { reply(StoreStatus::Unavailable, Seat{}); });
    });
}

void RedisRoomStore::joinRoom(const std::string& code, const std::string& guestName, Reply<Seat> reply) {
    submit([this, code, guestName, reply = std::move(reply)](RedisConnection& c) mutable {
        const roomwire::Token token = freshToken();
        auto v = c.script(scripts::kJoin, {code, guestName, digest(token), num(millis(WallClock::now())),
                                           num(millis(limits_.awayWindow)), num(keepMs())});
        setAvailable(!!v);
        if (countFailure(v, failures_)) return post([reply] { reply(StoreStatus::Unavailable, Seat{}); });
        const std::string answer = v->at(0).str;
        StoreStatus status = answer == "ok"        ? StoreStatus::Ok
                             : answer == "full"    ? StoreStatus::RoomFull
                             : answer == "expired" ? StoreStatus::Expired
                                                   : StoreStatus::UnknownCode;
        Seat seat;
        if (status == StoreStatus::Ok) seat = Seat{MemberRef{code, Role::Guest}, token, v->at(1).str};
        post([reply, status, seat] { reply(status, seat); });
    });
}

void RedisRoomStore::queueForPartner(const std::string& name, std::weak_ptr<QueueListener> listener,
                                     Reply<Seat> reply) {
    const std::string qid = std::to_string(++nextId_);
    queued_.push_back(Queued{listener, listener.lock().get(), qid});
    submit([this, name, qid, reply = std::move(reply)](RedisConnection& c) mutable {
        for (int attempt = 0; attempt < 8; ++attempt) {
            const std::string code = randomRoomCode();
            const roomwire::Token host = freshToken(), guest = freshToken();
            auto v =
                c.script(scripts::kQueue, {node_, qid, name, num(millis(WallClock::now())),
                                           num(millis(limits_.awayWindow)), num(millis(limits_.codeLifetime)),
                                           num(keepMs()), num(static_cast<long long>(limits_.maxRooms)), code,
                                           digest(host), digest(guest), hex(host.data(), host.size())});
            setAvailable(!!v);
            if (countFailure(v, failures_)) break;
            const std::string answer = v->at(0).str;
            if (answer == "taken") continue;
            StoreStatus status = answer == "full" ? StoreStatus::TooManyRooms : StoreStatus::Ok;
            Seat seat;
            if (answer == "paired") seat = Seat{MemberRef{code, Role::Guest}, guest, v->at(1).str};
            return post([this, reply, status, seat, qid] {
                if (status != StoreStatus::Ok || !seat.member.code.empty())
                    std::erase_if(queued_, [&](const Queued& q) { return q.qid == qid; });
                reply(status, seat);
            });
        }
        post([this, reply, qid] {
            std::erase_if(queued_, [&](const Queued& q) { return q.qid == qid; });
            reply(StoreStatus::Unavailable, Seat{});
        });
    });
}

void RedisRoomStore::leaveQueue(const QueueListener* listener) {
    for (auto it = queued_.begin(); it != queued_.end(); ++it)
        if (it->id == listener) {
            submit([entry = node_ + "|" + it->qid](RedisConnection& c) {
                // The entry ends with the name: found by its start.
                auto list = c.command({"LRANGE", "zorm:queue", "0", "-1"});
                if (!list) return;
                for (const Value& e : list->elements)
                    if (e.str.rfind(entry + "|", 0) == 0) c.command({"LREM", "zorm:queue", "1", e.str});
            });
            queued_.erase(it);
            return;
        }
}

void RedisRoomStore::resume(const roomwire::Token& token, Reply<Resumption> reply) {
    submit([this, d = digest(token), reply = std::move(reply)](RedisConnection& c) mutable {
        auto v = c.script(scripts::kResume, {d});
        setAvailable(!!v);
        if (countFailure(v, failures_))
            return post([reply] { reply(StoreStatus::Unavailable, Resumption{}); });
        const std::string answer = v->at(0).str;
        if (answer != "ok") {
            const StoreStatus s = answer == "badtoken" ? StoreStatus::BadToken : StoreStatus::RoomEnded;
            return post([reply, s] { reply(s, Resumption{}); });
        }
        Resumption r;
        r.member = MemberRef{v->at(1).str, roleOf(v->at(2).str)};
        r.lastStored = static_cast<std::uint32_t>(v->at(3).number());
        r.partnerName = v->at(4).str;
        const long long state = v->at(5).number();
        r.partner = state == 2 ? PartnerState::Away : state == 1 ? PartnerState::Present : PartnerState::None;
        r.partnerDeadline = WallClock::time_point(std::chrono::milliseconds(v->at(6).number()));
        post([reply, r] { reply(StoreStatus::Ok, r); });
    });
}

void RedisRoomStore::attach(const MemberRef& member, std::weak_ptr<MemberListener> listener, Done done) {
    const std::string key = keyOf(member);
    if (auto it = attached_.find(key); it != attached_.end()) {
        // Attached here already: the earlier connection is told at once.
        if (auto old = it->second.listener.lock(); old && old.get() != listener.lock().get())
            post([old] { old->replaced(); });
    }
    const std::string lid = node_ + "." + std::to_string(++nextId_);
    attached_[key] = Attached{listener, listener.lock().get(), lid};
    submit([this, member, lid, listener, done = std::move(done)](RedisConnection& c) mutable {
        auto v = c.script(scripts::kAttach, {member.code, roleKey(member.role), node_, lid, num(keepMs())});
        setAvailable(!!v);
        const StoreStatus s = countFailure(v, failures_) ? StoreStatus::Unavailable
                              : v->str == "ok"           ? StoreStatus::Ok
                                                         : StoreStatus::RoomEnded;
        post([done, s, listener] {
            done(s);
            // What the partner sent before this attach was seen on its node was
            // told to nobody: the listener reads now.
            if (s == StoreStatus::Ok)
                if (auto l = listener.lock()) l->entriesAdded();
        });
    });
}

void RedisRoomStore::detach(const MemberRef& member, const MemberListener* listener) {
    const auto it = attached_.find(keyOf(member));
    if (it == attached_.end() || it->second.id != listener) return;
    const std::string lid = it->second.lid;
    attached_.erase(it);
    submit([this, member, lid](RedisConnection& c) {
        auto v = c.script(scripts::kDetach, {member.code, roleKey(member.role), lid,
                                             num(millis(WallClock::now() + limits_.awayWindow))});
        setAvailable(!!v);
        countFailure(v, failures_);
    });
}

void RedisRoomStore::leave(const MemberRef& member) {
    attached_.erase(keyOf(member));
    submit([this, member](RedisConnection& c) {
        auto v = c.script(scripts::kLeave,
                          {member.code, roleKey(member.role), num(static_cast<int>(GoneReason::Left)),
                           num(millis(limits_.endedKept))});
        setAvailable(!!v);
        countFailure(v, failures_);
    });
}

void RedisRoomStore::append(const MemberRef& from, std::uint32_t seq, std::vector<std::uint8_t> payload,
                            WallClock::time_point received, Reply<std::uint32_t> reply) {
    submit([this, from, seq, payload = std::move(payload), received,
            reply = std::move(reply)](RedisConnection& c) mutable {
        const long long micros =
            std::chrono::duration_cast<std::chrono::microseconds>(received.time_since_epoch()).count();
        auto v =
            c.script(scripts::kAppend,
                     {from.code, roleKey(from.role), num(seq), std::string(payload.begin(), payload.end()),
                      num(micros), num(static_cast<long long>(limits_.backlogEntries)),
                      num(static_cast<long long>(limits_.backlogBytes)), num(keepMs()),
                      num(millis(limits_.endedKept)), num(static_cast<int>(GoneReason::Overflow))});
        setAvailable(!!v);
        if (countFailure(v, failures_)) return post([reply] { reply(StoreStatus::Unavailable, 0); });
        const std::string answer = v->at(0).str;
        const auto kept = static_cast<std::uint32_t>(v->at(1).number());
        const StoreStatus s = answer == "ok"          ? StoreStatus::Ok
                              : answer == "gap"       ? StoreStatus::Gap
                              : answer == "nopartner" ? StoreStatus::NoPartner
                              : answer == "overflow"  ? StoreStatus::Overflow
                                                      : StoreStatus::RoomEnded;
        post([reply, s, kept] { reply(s, kept); });
    });
}

void RedisRoomStore::read(const MemberRef& member, std::uint32_t after, std::size_t max,
                          Reply<std::vector<Entry>> reply) {
    submit([this, member, after, max, reply = std::move(reply)](RedisConnection& c) mutable {
        auto v = c.script(scripts::kRead,
                          {member.code, roleKey(member.role), num(after), num(static_cast<long long>(max))});
        setAvailable(!!v);
        if (countFailure(v, failures_)) return post([reply] { reply(StoreStatus::Unavailable, {}); });
        if (v->type != REDIS_REPLY_ARRAY) return post([reply] { reply(StoreStatus::RoomEnded, {}); });
        std::vector<Entry> entries;
        for (const Value& e : v->elements) {
            Entry entry;
            const std::string& id = e.at(0).str;  // 0-SEQ
            const auto dash = id.find('-');
            if (dash == std::string::npos) continue;
            std::from_chars(id.data() + dash + 1, id.data() + id.size(), entry.seq);
            const Value& fields = e.at(1);
            for (std::size_t i = 0; i + 1 < fields.elements.size(); i += 2) {
                const std::string& value = fields.at(i + 1).str;
                if (fields.at(i).str == "p") entry.payload.assign(value.begin(), value.end());
                if (fields.at(i).str == "t")
                    entry.received =
                        WallClock::time_point(std::chrono::microseconds(fields.at(i + 1).number()));
            }
            entries.push_back(std::move(entry));
        }
        post([reply, entries = std::move(entries)]() mutable { reply(StoreStatus::Ok, std::move(entries)); });
    });
}

void RedisRoomStore::acknowledge(const MemberRef& member, std::uint32_t upTo) {
    submit([this, member, upTo](RedisConnection& c) {
        auto v = c.script(scripts::kAcknowledge, {member.code, roleKey(member.role), num(upTo)});
        setAvailable(!!v);
        countFailure(v, failures_);
    });
}

void RedisRoomStore::sweep(WallClock::time_point now) {
    submit([this, now](RedisConnection& c) {
        auto v = c.script(scripts::kSweep, {node_, num(millis(now)), num(millis(limits_.awayWindow)),
                                            num(millis(limits_.endedKept)), num(kHeartbeatMs),
                                            num(static_cast<int>(GoneReason::TimedOut))});
        setAvailable(!!v);
        if (countFailure(v, failures_)) {
            if (v) post([this, e = v->str] { log_("redis: " + e); });
            return;
        }
        waiting_ = static_cast<std::size_t>(std::max(0LL, v->at(0).number()));
        playing_ = static_cast<std::size_t>(std::max(0LL, v->at(1).number()));
        queueLength_ = static_cast<std::size_t>(std::max(0LL, v->at(2).number()));
    });
}

StoreCounts RedisRoomStore::counts() const {
    StoreCounts c;
    c.roomsWaiting = waiting_;
    c.roomsPlaying = playing_;
    c.queued = queueLength_;
    c.shared = true;
    c.available = available_;
    c.failures = failures_;
    return c;
}

long long RedisRoomStore::keepMs() const {
    return millis(limits_.codeLifetime + limits_.awayWindow + limits_.endedKept);
}

}  // namespace zserver
