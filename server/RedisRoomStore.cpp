/*
 * Keeps rooms, their messages and the random-partner queue in one or more Redis instances that
 * several server processes can share. A call on a room becomes a job for the shard its code hashes
 * to; that shard's worker thread sends jobs in batches, and each job's continuation turns the
 * Redis reply into a status and posts it to the executor. A second thread per shard subscribes to
 * this node's channel and posts what arrives to dispatch(), which finds the listener concerned.
 * attached_ and queued_ have no lock, so the store's public calls must come from the executor's
 * thread, where the posted work also runs.
 */
#include "RedisRoomStore.h"

#include <hiredis/hiredis.h>
#include <openssl/evp.h>
#include <sys/socket.h>

#include <algorithm>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <charconv>
#include <optional>

#include "MemoryRoomStore.h"
#include "RedisScripts.h"

namespace zserver {

using roomwire::GoneReason;
using roomwire::PartnerState;
using roomwire::Role;
namespace scripts = redisscripts;

// Leaves the password out, so the result can go into logs and error messages.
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
    // The last '@' ends the credentials, so a password may hold '@' itself. Since they are cut off
    // before '/' and ':' are looked for, it may hold those too.
    if (const auto at = rest.rfind('@'); at != std::string::npos) {
        std::string user = rest.substr(0, at);
        // What stands before the first ':' is a user name and is dropped; without a ':' the whole
        // text is the password. Both "me:pw" and "pw" give "pw".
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
    // Empty text is accepted and leaves the default in place. The check of r.ptr refuses trailing
    // characters, as in "6379x", which from_chars alone would read as 6379.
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

// The order of the list matters: an address's position becomes its shard's index, and shardOf()
// picks the shard by hash and count. Nodes that share rooms therefore need the same list in the
// same order. An empty piece, as after a trailing comma, fails for want of a scheme, and *out
// stays untouched on failure.
bool parseRedisUrls(const std::string& urls, std::vector<RedisAddress>* out, std::string* error) {
    std::vector<RedisAddress> list;
    std::size_t from = 0;
    for (;;) {
        const auto comma = urls.find(',', from);
        RedisAddress a;
        if (!parseRedisUrl(urls.substr(from, comma == std::string::npos ? std::string::npos : comma - from),
                           &a, error))
            return false;
        // The same database listed twice would act as two shards over one set of keys. The
        // password is not compared, since it does not change which database is meant.
        for (const RedisAddress& b : list)
            if (b.host == a.host && b.port == a.port && b.db == a.db) {
                *error = "--redis: " + a.printable() + " given twice";
                return false;
            }
        list.push_back(a);
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    *out = std::move(list);
    return true;
}

// A reply, copied out of hiredis's.
struct RedisValue {
    int type = REDIS_REPLY_NIL;
    std::string str;
    long long integer = 0;
    std::vector<RedisValue> elements;

    bool isError() const { return type == REDIS_REPLY_ERROR; }
    // Past the end, or on a reply that is no array, this gives one shared nil value. Callers can
    // therefore write v->at(1).str without checking the length and get an empty string, or 0 from
    // number().
    const RedisValue& at(std::size_t i) const {
        static const RedisValue nil;
        return i < elements.size() ? elements[i] : nil;
    }
    // Accepts a number sent as an integer or as text. Text that does not start with a number gives
    // 0, so callers cannot tell that from a real 0.
    long long number() const {
        if (type == REDIS_REPLY_INTEGER) return integer;
        long long v = 0;
        std::from_chars(str.data(), str.data() + str.size(), v);
        return v;
    }
};

namespace {

using Value = RedisValue;

// Copies deeply, nested arrays included, so the hiredis reply can be freed right afterwards.
// Strings are taken by length, not up to a zero byte, because payloads are binary. Reply types not
// handled here keep only their type.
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

// Two lowercase digits a byte, the high half first: the byte 47 becomes "2f". unhex() is the way
// back.
std::string hex(const std::uint8_t* data, std::size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < size; ++i) {
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 15]);
    }
    return out;
}

// The text must have exactly two digits for each byte wanted. On failure the bytes before the bad
// pair have already been written to out, so the caller must discard it.
bool unhex(const std::string& text, std::uint8_t* out, std::size_t size) {
    if (text.size() != 2 * size) return false;
    for (std::size_t i = 0; i < size; ++i) {
        unsigned v = 0;
        const auto r = std::from_chars(text.data() + 2 * i, text.data() + 2 * i + 2, v, 16);
        // Without the test of r.ptr a pair such as "4g" would pass as 4, because from_chars stops
        // at the first character it cannot use.
        if (r.ec != std::errc() || r.ptr != text.data() + 2 * i + 2) return false;
        out[i] = static_cast<std::uint8_t>(v);
    }
    return true;
}

// What Redis keeps of a token: its SHA-256, so that reading Redis does not give a seat away.
std::string digest(const roomwire::Token& token) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // SHA-256 gives 32 bytes, so the digest is 64 hex characters. The same token always gives the
    // same text, which lets resume() look a seat up by it.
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
// Anything but "g" is taken for the Host, an empty string included.
Role roleOf(const std::string& r) {
    return r == "g" ? Role::Guest : Role::Host;
}
// Gives "CODE|h" or "CODE|g". It is the key of attached_ and also the merge key of
// acknowledgements; reclaim() splits it again at the last bar.
std::string keyOf(const MemberRef& m) {
    return m.code + "|" + roleKey(m.role);
}

constexpr int kHeartbeatMs = 5000;  // a node silent this long is taken for gone
// Serves twice: as the least time between two connection attempts of a worker, and as the listener
// thread's pause between its own.
constexpr auto kRetry = std::chrono::milliseconds(500);
constexpr auto kRequeueRetry =
    std::chrono::seconds(1);  // a player queued again while the queue was unreachable
constexpr auto kReclaimApart = std::chrono::seconds(3);

// Returns a connection already logged in and set to its database, or null with the reason in
// *error. The caller owns the context and must redisFree() it. The one-second timeout bounds
// connecting only, so the listener thread can later wait on its channel for as long as it is
// quiet.
redisContext* connectTo(const RedisAddress& a, std::string* error) {
    const timeval timeout{1, 0};
    redisContext* c = redisConnectWithTimeout(a.host.c_str(), a.port, timeout);
    if (!c || c->err) {
        *error = c ? c->errstr : "out of memory";
        if (c) redisFree(c);
        return nullptr;
    }
    // Passes each argument with its length, so a password with spaces or odd bytes arrives as it
    // is. An error answer is still a reply and must be freed like the others, after its text has
    // been copied.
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
    // AUTH has to come first, because a Redis with a password refuses SELECT before it. Database 0
    // is where a new connection starts, so it needs no SELECT.
    if ((!a.password.empty() && !simple({"AUTH", a.password})) ||
        (a.db != 0 && !simple({"SELECT", std::to_string(a.db)}))) {
        redisFree(c);
        return nullptr;
    }
    return c;
}

}  // namespace

// The worker's connection: reconnects when needed, runs the scripts by their
// digest, a batch of calls at a time.
class RedisConnection {
  public:
    explicit RedisConnection(RedisAddress address) : address_(std::move(address)) {}
    ~RedisConnection() { drop(); }

    // The reply, or nothing when Redis could not be reached (the reason in error()).
    std::optional<Value> command(const std::vector<std::string>& args) {
        // Sends one call and reads one reply. Redis answers in the order of the calls, so this
        // must not run while a pipeline still has replies to read: it would take one of theirs.
        if (!c_ && !reconnect()) return std::nullopt;
        if (!append(args)) return std::nullopt;
        return reply();
    }

    // Calls a script by its digest, at most twice. A NOSCRIPT answer clears the remembered digest,
    // which makes load() send the body again on the second round. Other errors are returned as
    // replies, for the caller to check with isError().
    std::optional<Value> script(const char* body, std::vector<std::string> args) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (!load(body)) return std::nullopt;
            auto v = command(evalsha(body, args));
            if (v && v->isError() && v->str.rfind("NOSCRIPT", 0) == 0) {
                shas_[body].clear();  // Redis restarted without its scripts
                continue;
            }
            return v;
        }
        return std::nullopt;
    }

    // Every call sent, then every reply read: one round trip for the batch.
    // A reply is missing (nothing) where Redis did not answer.
    template <typename Call>
    std::vector<std::optional<Value>> pipeline(const std::vector<Call>& calls) {
        // Starts with every reply missing, so an early return leaves the rest that way. After a
        // broken connection, a missing reply does not tell whether Redis carried the call out: it
        // may already have been sent.
        std::vector<std::optional<Value>> out(calls.size());
        if (!c_ && !reconnect()) return out;
        // Scripts are loaded before the first call is appended, since load() waits for a reply of
        // its own and would otherwise read that of a call in the batch.
        for (const Call& call : calls)
            if (call.script && !load(call.script)) return out;
        for (const Call& call : calls)
            if (!append(call.script ? evalsha(call.script, call.args) : call.args)) return out;
        // Calls refused with NOSCRIPT are only noted here and run again once the other replies are
        // in, as script() needs a connection with nothing outstanding. They thus run after the
        // rest of the batch: the second of five, refused, runs after the fifth.
        std::vector<std::size_t> again;
        for (std::size_t i = 0; i < calls.size(); ++i) {
            out[i] = reply();
            if (!out[i]) return out;
            if (calls[i].script && out[i]->isError() && out[i]->str.rfind("NOSCRIPT", 0) == 0) {
                shas_[calls[i].script].clear();
                again.push_back(i);
            }
        }
        for (std::size_t i : again) out[i] = script(calls[i].script, calls[i].args);
        return out;
    }

    const std::string& error() const { return error_; }

  private:
    // Remembers the digest Redis returns, so a body is sent once until a NOSCRIPT clears it. The
    // map is keyed by the pointer, not the text, so a script must be passed as the same constant
    // each time. kPrelude goes in front of every body and is part of what the digest covers.
    bool load(const char* body) {
        std::string& sha = shas_[body];
        if (!sha.empty()) return true;
        auto loaded = command({"SCRIPT", "LOAD", std::string(scripts::kPrelude) + body});
        if (!loaded || loaded->isError()) return false;
        sha = loaded->str;
        return true;
    }
    std::vector<std::string> evalsha(const char* body, const std::vector<std::string>& args) {
        // The "0" says that no keys follow, so the scripts receive all their arguments in ARGV.
        std::vector<std::string> argv = {"EVALSHA", shas_[body], "0"};
        argv.insert(argv.end(), args.begin(), args.end());
        return argv;
    }
    // Only puts the call into hiredis's output buffer; it is written to the socket when reply()
    // asks for the first answer. That is what makes a batch one round trip.
    bool append(const std::vector<std::string>& args) {
        std::vector<const char*> argv;
        std::vector<std::size_t> lens;
        for (const auto& s : args) {
            argv.push_back(s.data());
            lens.push_back(s.size());
        }
        if (redisAppendCommandArgv(c_, static_cast<int>(argv.size()), argv.data(), lens.data()) != REDIS_OK)
            return fault();
        return true;
    }
    // Flushes what append() buffered, then blocks until one reply is complete. A failure drops the
    // connection, and with it the replies still due, so the caller must stop reading.
    std::optional<Value> reply() {
        void* r = nullptr;
        if (redisGetReply(c_, &r) != REDIS_OK || !r) {
            fault();
            return std::nullopt;
        }
        Value v = copy(static_cast<redisReply*>(r));
        freeReplyObject(r);
        return v;
    }
    // The reason is copied first, because drop() frees the context that holds it. Always returns
    // false, so that callers can return its result directly; the next command reconnects.
    bool fault() {
        error_ = c_->errstr;
        drop();
        return false;
    }
    bool reconnect() {
        const auto now = std::chrono::steady_clock::now();
        // Within kRetry of the last attempt this fails at once, and error_ keeps the earlier
        // reason. Calls made while Redis is down thus get their answer quickly, instead of each
        // trying to connect.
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

namespace {
constexpr std::size_t kBatch = 1024;     // calls sent together at most
constexpr std::size_t kFreshKept = 256;  // entries kept from notifications per member
}  // namespace

RedisRoomStore::RedisRoomStore(boost::asio::any_io_executor executor, StoreLimits limits,
                               std::vector<RedisAddress> addresses,
                               std::function<void(const std::string&)> log)
    : executor_(std::move(executor)),
      limits_(limits),
      log_(std::move(log)),
      alive_(std::make_shared<bool>(true)) {
    // Eight random bytes, 16 hex digits, name this process to the others: they appear in its
    // channel, its heartbeat key and the ids of its listeners. A restarted process is a new node.
    std::uint8_t id[8];
    secureRandom(id, sizeof id);
    node_ = hex(id, sizeof id);
    // Without any address there is still one shard, at the defaults of RedisAddress; shardOf()
    // would otherwise divide by zero.
    if (addresses.empty()) addresses.emplace_back();
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        shards_.push_back(std::make_unique<Shard>());
        shards_.back()->index = i;
        shards_.back()->address = addresses[i];
    }
    // The threads start only when shards_ is complete and node_ is set. They read both without a
    // lock, and a vector still growing would move its elements under them.
    for (auto& shard : shards_) {
        Shard& s = *shard;
        s.worker = std::thread([this, &s] { work(s); });
        s.listener = std::thread([this, &s] { listen(s); });
    }
}

// Every shard is told to stop before any is waited for, so they wind down side by side. The
// heartbeat's DEL is submitted before stop is set, and a worker leaves only with its job list
// empty, so calls already submitted are still attempted. The alive flag is a plain bool read by
// posted work, so the store must not be destroyed while the executor runs that work on another
// thread.
RedisRoomStore::~RedisRoomStore() {
    for (auto& shard : shards_) {
        Shard& s = *shard;
        // The node's heartbeat goes with it: the others take its members for away at once.
        submit(s, Call{nullptr, {"DEL", "zorm:alive:" + node_}, [](RedisConnection&, const Value*) {}, {}});
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            s.stop = true;
        }
        s.wake.notify_all();
    }
    for (auto& shard : shards_) {
        shard->worker.join();
        // The listener may be blocked reading its channel and would not notice stop. Shutting the
        // socket down makes that read return; it is not closed here, because the hiredis context
        // still owns the descriptor. A value of -1 means no subscription is open.
        const int fd = shard->listenSocket.load();
        if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
        shard->listener.join();
    }
    *alive_ = false;
}

namespace {
// While a worker runs the replies of one batch, what they post to the
// executor goes there together: one wake-up of the server's thread, not one a reply.
thread_local std::vector<std::function<void()>>* gathered = nullptr;
}  // namespace

void RedisRoomStore::post(std::function<void()> f) {
    // Set only on a worker thread, and only while it runs continuations: there f joins the batch's
    // list. On other threads the pointer is null and f is posted by itself.
    if (gathered) return gathered->push_back(std::move(f));
    // Posted work can outlive the store. It holds the flag weakly and does nothing once the store
    // is gone, so f may use `this` freely.
    boost::asio::post(executor_, [alive = std::weak_ptr<bool>(alive_), f = std::move(f)] {
        if (auto a = alive.lock(); a && *a) f();
    });
}

void RedisRoomStore::postAll(std::vector<std::function<void()>> fs) {
    if (fs.empty()) return;
    boost::asio::post(executor_, [alive = std::weak_ptr<bool>(alive_), fs = std::move(fs)] {
        for (const auto& f : fs) {
            // Tested before each function and not once for all, since one of them may lead to the
            // store's destruction.
            auto a = alive.lock();
            if (!a || !*a) return;
            f();
        }
    });
}

namespace {
// The same on every node, whatever its build: FNV-1a.
std::uint32_t codeHash(const std::string& code) {
    std::uint32_t h = 2166136261u;
    // Reads unsigned char, so that a byte above 127 hashes alike whether plain char is signed or
    // not. The product wraps modulo 2^32, which FNV-1a relies on.
    for (unsigned char c : code) h = (h ^ c) * 16777619u;
    return h;
}
}  // namespace

// A room lives wholly on one shard, found from its code alone: a hash of 10 with three shards
// gives index 1. A different number of addresses sends most codes elsewhere, so the list cannot
// change while rooms are to be kept.
RedisRoomStore::Shard& RedisRoomStore::shardOf(const std::string& code) {
    return *shards_[codeHash(code) % shards_.size()];
}

// Draws codes until one hashes to a suitable shard: index 0 for the queue, whose script makes the
// room where the queue lives, or one that currently answers for a room by code. With three shards
// about one draw in three falls on index 0, so 64 redraws practically always suffice. If none
// fits, the last code is returned and the call to Redis decides.
std::string RedisRoomStore::freshCode(bool forQueue) {
    std::string code = randomRoomCode();
    for (int i = 0; i < 64; ++i) {
        const Shard& s = shardOf(code);
        if (forQueue ? s.index == 0 : s.available.load()) break;
        code = randomRoomCode();
    }
    return code;
}

// May be called from any thread. The call's continuation later runs on the shard's worker, so it
// must go through post() before it touches attached_, queued_ or a listener.
void RedisRoomStore::submit(Shard& shard, Call call) {
    {
        std::lock_guard<std::mutex> lock(shard.mutex);
        shard.jobs.push_back(std::move(call));
    }
    shard.wake.notify_one();
}

void RedisRoomStore::setAvailable(Shard& shard, bool up) {
    // Every answer comes through here, but exchange() lets only a change pass, so an outage is
    // logged once and its end once.
    if (shard.available.exchange(up) == up) return;
    const std::string where = "redis " + shard.address.printable();
    const std::string rooms = shards_.size() == 1 ? "new rooms refused"
                              : shard.index == 0
                                  ? "its rooms and the random-partner queue wait, new rooms go to the others"
                                  : "its rooms wait, new rooms go to the others";
    post([this, up, where, rooms, several = shards_.size() > 1] {
        log_(up ? where + " answers again: " + (several ? "its rooms go on" : "new rooms are open")
                : where + " unreachable: " + rooms + " until it answers");
    });
}

// Continuations call this before they look at the reply. Null means Redis was not reached and
// marks the shard unavailable; an error reply counts as a failure too, but the shard stays
// available, since it did answer. After false, v may therefore still point to an error.
bool RedisRoomStore::answered(Shard& shard, const Value* v) {
    setAvailable(shard, v != nullptr);
    if (v && !v->isError()) return true;
    ++failures_;
    return false;
}

// The body of a shard's worker thread, which alone uses this connection. It takes jobs in the
// order submitted, sends them as one pipeline, runs their continuations and hands what they posted
// to the executor in one piece.
void RedisRoomStore::work(Shard& shard) {
    RedisConnection connection(shard.address);
    std::vector<Call> batch;
    for (;;) {
        batch.clear();
        {
            std::unique_lock<std::mutex> lock(shard.mutex);
            shard.wake.wait(lock, [&shard] { return shard.stop || !shard.jobs.empty(); });
            if (shard.jobs.empty()) return;  // stopping, and nothing left
            // A short list is taken whole by a swap. From a longer one the oldest kBatch calls are
            // moved out and the rest keep their order: 3000 jobs go as 1024, 1024 and 952.
            if (shard.jobs.size() <= kBatch) {
                batch.swap(shard.jobs);
            } else {
                batch.assign(std::make_move_iterator(shard.jobs.begin()),
                             std::make_move_iterator(shard.jobs.begin() + kBatch));
                shard.jobs.erase(shard.jobs.begin(), shard.jobs.begin() + kBatch);
            }
        }
        // A member's acknowledgements: only the furthest is sent.
        std::unordered_map<std::string, std::size_t> furthest;
        for (std::size_t i = 0; i < batch.size(); ++i) {
            if (batch[i].merge.empty()) continue;
            auto [it, fresh] = furthest.try_emplace(batch[i].merge, i);
            if (fresh) continue;
            Call& kept = batch[it->second];
            // Acknowledgements of 5, 9 and 7 by one member become a single call with 9, sent in
            // the place of the first. Index 2 is where acknowledge() puts the number; the two must
            // change together.
            if (std::stoll(batch[i].args[2]) > std::stoll(kept.args[2])) kept.args[2] = batch[i].args[2];
            batch[i].script = nullptr;
            batch[i].args.clear();
        }
        // Merged calls are removed before the pipeline runs, so that replies[i] still belongs to
        // batch[i]. Their continuations never run, which is fine for an acknowledgement, whose
        // continuation only notes whether Redis answered.
        std::erase_if(batch, [](const Call& c) { return !c.script && c.args.empty(); });
        auto replies = connection.pipeline(batch);
        std::vector<std::function<void()>> posted;
        gathered = &posted;
        for (std::size_t i = 0; i < batch.size(); ++i)
            batch[i].then(connection, replies[i] ? &*replies[i] : nullptr);
        // Must be reset before the list goes out of scope, or a later post() on this thread would
        // write through a dangling pointer.
        gathered = nullptr;
        postAll(std::move(posted));
    }
}

// The node's channel, on a connection of its own. After a reconnection every
// attached connection reads again, in case a notification went by meanwhile.
void RedisRoomStore::listen(Shard& shard) {
    bool first = true;
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(shard.mutex);
            if (shard.stop) return;
        }
        std::string error;
        redisContext* c = connectTo(shard.address, &error);
        if (c) {
            auto* r = static_cast<redisReply*>(redisCommand(c, "SUBSCRIBE zorm:n:%s", node_.c_str()));
            if (r) {
                freeReplyObject(r);
                // Published so that the destructor can interrupt the blocking read below.
                shard.listenSocket = c->fd;
                // The first subscription has nothing to catch up on. After a later one the call
                // goes to all attached listeners, whichever shard holds their room.
                if (!first)
                    post([this] {
                        for (auto& [key, a] : attached_)
                            if (auto l = a.listener.lock()) l->entriesAdded();
                    });
                first = false;
                void* reply = nullptr;
                while (redisGetReply(c, &reply) == REDIS_OK && reply) {
                    // This one, and those already read with it: dispatched together.
                    std::vector<std::string> texts;
                    // The outer call blocks for one message; this loop then takes those already in
                    // the reader's buffer without touching the socket. redisReaderGetReply()
                    // leaves the reply null when no complete one is left, which ends the loop.
                    do {
                        auto* m = static_cast<redisReply*>(reply);
                        // A published message is an array of three: the word "message", the
                        // channel and the text. A confirmation of a subscription has a number in
                        // third place and is skipped.
                        if (m->type == REDIS_REPLY_ARRAY && m->elements == 3 &&
                            m->element[2]->type == REDIS_REPLY_STRING)
                            texts.emplace_back(m->element[2]->str, m->element[2]->len);
                        freeReplyObject(m);
                        reply = nullptr;
                    } while (redisReaderGetReply(c->reader, &reply) == REDIS_OK && reply);
                    if (!texts.empty())
                        post([this, texts = std::move(texts)] {
                            for (const std::string& text : texts) dispatch(text);
                        });
                }
                // Withdrawn before redisFree() closes the descriptor, as its number may then be
                // reused for something else.
                shard.listenSocket = -1;
            }
            redisFree(c);
        }
        // Reached after a failed connection as well as a broken one. The pause keeps a dead Redis
        // from being tried without rest, and a stop ends it early.
        std::unique_lock<std::mutex> lock(shard.mutex);
        if (shard.wake.wait_for(lock, kRetry, [&shard] { return shard.stop; })) return;
    }
}

// Hands one notification to the listener it is meant for. It runs on the executor, posted there by
// listen(), and so may use attached_ and queued_ and call listeners directly.
void RedisRoomStore::dispatch(const std::string& message) {
    // KIND|CODE|MEMBER|LISTENER|ARGUMENT
    std::string part[5];
    std::size_t from = 0;
    // Only the first four bars separate fields; later ones belong to the argument, which may be a
    // name or binary payload. "J|CODE|h|ID|Ann" gives kind J, the Host of room CODE, listener ID
    // and the argument Ann. A message with fewer bars is dropped.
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
        // For a pairing, the fourth field is the queue id, not a listener's, and the argument is
        // the seat's token in hex, a bar and the partner's name.
        Seat seat{member, {}, bar == std::string::npos ? std::string() : part[4].substr(bar + 1)};
        if (bar == std::string::npos || !unhex(part[4].substr(0, bar), seat.token.data(), seat.token.size()))
            return;
        for (auto it = queued_.begin(); it != queued_.end(); ++it)
            if (it->qid == part[3]) {
                // The entry is erased before paired() runs, since the listener may call back into
                // the store and change queued_.
                auto l = it->listener.lock();
                queued_.erase(it);
                if (l) return l->paired(seat);
                break;
            }
        // The room already exists with this place taken, so the place is given up rather than left
        // to a player who is not there.
        return leave(member);  // the waiting player went away meanwhile
    }
    const auto it = attached_.find(keyOf(member));
    // The id changes with each attachment, so a late notification meant for an earlier connection
    // of the same member does not reach its successor.
    if (it == attached_.end() || it->second.lid != part[3]) return;
    auto l = it->second.listener.lock();
    if (!l) return;
    if (kind == "E") {
        // SEQ|RECEIVED|PAYLOAD: kept for the listener's next read, in order.
        const std::string& arg = part[4];
        // Two bars frame the numbers, and whatever follows the second is payload, bars included. A
        // message that does not parse is not kept, but the listener is still told and its read
        // then goes to Redis.
        const auto bar1 = arg.find('|'), bar2 = bar1 == std::string::npos ? bar1 : arg.find('|', bar1 + 1);
        Entry e;
        long long micros = 0;
        if (bar2 != std::string::npos &&
            std::from_chars(arg.data(), arg.data() + bar1, e.seq).ec == std::errc() &&
            std::from_chars(arg.data() + bar1 + 1, arg.data() + bar2, micros).ec == std::errc()) {
            e.received = WallClock::time_point(std::chrono::microseconds(micros));
            e.payload.assign(arg.begin() + static_cast<std::ptrdiff_t>(bar2 + 1), arg.end());
            auto& fresh = it->second.fresh;
            // fresh must stay a run of consecutive numbers, because read() hands it out without
            // asking Redis. If it ends at 7 and 9 arrives, it is emptied and 9 kept alone; a read
            // after 7 then finds 9 instead of 8 and goes to Redis.
            if (!fresh.empty() && fresh.back().seq + 1 != e.seq) fresh.clear();
            fresh.push_back(std::move(e));
            // Dropping the oldest keeps the run consecutive. A reader that far behind no longer
            // finds its next number at the front and reads from Redis instead.
            if (fresh.size() > kFreshKept) fresh.pop_front();
        }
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
        // Stands as the reason if the argument is not a number.
        int reason = static_cast<int>(GoneReason::Closed);
        std::from_chars(part[4].data(), part[4].data() + part[4].size(), reason);
        l->partnerGone(static_cast<GoneReason>(reason));
    } else if (kind == "R") {
        // Erased first, so a detach() made from within replaced() finds no entry and sends
        // nothing. The listener itself stays alive through l.
        attached_.erase(it);
        l->replaced();
    }
}

void RedisRoomStore::createRoom(const std::string& hostName, Reply<Seat> reply) {
    createAttempt(hostName, std::move(reply), 8);
}

// One try at making a room, with a code and token of its own. It runs on the caller's thread the
// first time and on a worker's for a retry, so it must not touch attached_ or queued_. Redis gets
// the token's digest; the token itself goes only into the reply.
void RedisRoomStore::createAttempt(std::string hostName, Reply<Seat> reply, int attemptsLeft) {
    const std::string code = freshCode(false);
    Shard& shard = shardOf(code);
    const roomwire::Token token = freshToken();
    const long long now = millis(WallClock::now());
    submit(shard,
           Call{scripts::kCreate,
                {code, hostName, digest(token), num(now), num(millis(limits_.awayWindow)),
                 num(millis(limits_.codeLifetime)), num(keepMs()), num(maxRoomsPerShard())},
                [this, &shard, hostName, code, token, reply, attemptsLeft](RedisConnection&, const Value* v) {
                    if (!answered(shard, v)) {
                        // Another instance may answer: the room goes there, with a code of its own.
                        const bool another = std::any_of(shards_.begin(), shards_.end(),
                                                         [](const auto& s) { return s->available.load(); });
                        // An unreachable shard has just been marked so by answered(), and
                        // freshCode() therefore avoids it in the next try. With no shard
                        // answering, the caller is told at once instead of using up the tries.
                        if (another && attemptsLeft > 1)
                            return createAttempt(hostName, reply, attemptsLeft - 1);
                        return post([reply] { reply(StoreStatus::Unavailable, Seat{}); });
                    }
                    // The drawn code is in use already: another is drawn, up to eight tries in
                    // all, before the caller hears Unavailable.
                    if (v->str == "taken") {
                        if (attemptsLeft > 1) return createAttempt(hostName, reply, attemptsLeft - 1);
                        return post([reply] { reply(StoreStatus::Unavailable, Seat{}); });
                    }
                    if (v->str == "full") return post([reply] { reply(StoreStatus::TooManyRooms, Seat{}); });
                    post([reply, seat = Seat{MemberRef{code, Role::Host}, token, {}}] {
                        reply(StoreStatus::Ok, seat);
                    });
                },
                {}});
}

void RedisRoomStore::joinRoom(const std::string& code, const std::string& guestName, Reply<Seat> reply) {
    const roomwire::Token token = freshToken();
    Shard& shard = shardOf(code);
    submit(shard, Call{scripts::kJoin,
                       {code, guestName, digest(token), num(millis(WallClock::now())),
                        num(millis(limits_.awayWindow)), num(keepMs())},
                       [this, &shard, code, token, reply](RedisConnection&, const Value* v) {
                           if (!answered(shard, v))
                               return post([reply] { reply(StoreStatus::Unavailable, Seat{}); });
                           // The answer is a list: a word, then the host's name when it is "ok". A
                           // word not recognised is told as UnknownCode.
                           const std::string answer = v->at(0).str;
                           StoreStatus status = answer == "ok"        ? StoreStatus::Ok
                                                : answer == "full"    ? StoreStatus::RoomFull
                                                : answer == "expired" ? StoreStatus::Expired
                                                                      : StoreStatus::UnknownCode;
                           Seat seat;
                           if (status == StoreStatus::Ok)
                               seat = Seat{MemberRef{code, Role::Guest}, token, v->at(1).str};
                           post([reply, status, seat] { reply(status, seat); });
                       },
                       {}});
}

void RedisRoomStore::queueForPartner(const std::string& name, std::weak_ptr<QueueListener> listener,
                                     Reply<Seat> reply) {
    const std::string qid = std::to_string(++nextId_);
    // Entered before the call is submitted, so a pairing notified before the reply arrives still
    // finds the player. The raw pointer is kept for comparison in leaveQueue() only and is never
    // followed.
    queued_.push_back(Queued{listener, listener.lock().get(), qid, name});
    queueAttempt(
        name, qid,
        [this, qid, reply = std::move(reply)](StoreStatus status, Seat seat) {
            // Paired at once, or refused: no longer waiting.
            if (status != StoreStatus::Ok || !seat.member.code.empty())
                std::erase_if(queued_, [&](const Queued& q) { return q.qid == qid; });
            reply(status, seat);
        },
        8);
}

// Its reply comes on the executor: an empty seat when queued, the Guest place when paired.
void RedisRoomStore::queueAttempt(std::string name, std::string qid, Reply<Seat> reply, int attemptsLeft) {
    const std::string code = freshCode(true);
    // Both places get their tokens in advance, as the call may pair this player at once. The
    // caller would be the Guest and gets its token in the reply. The Host is the player already
    // waiting, perhaps on another node, who learns its token from a notification; hence the host's
    // token goes along in hex and the guest's only as a digest.
    const roomwire::Token host = freshToken(), guest = freshToken();
    Shard& shard = queueShard();
    submit(
        shard,
        Call{scripts::kQueue,
             {node_, qid, name, num(millis(WallClock::now())), num(millis(limits_.awayWindow)),
              num(millis(limits_.codeLifetime)), num(keepMs()), num(maxRoomsPerShard()), code, digest(host),
              digest(guest), hex(host.data(), host.size())},
             [this, &shard, name, qid, code, guest, reply, attemptsLeft](RedisConnection&, const Value* v) {
                 if (!answered(shard, v) || (v->at(0).str == "taken" && attemptsLeft <= 1))
                     return post([reply] { reply(StoreStatus::Unavailable, Seat{}); });
                 const std::string answer = v->at(0).str;
                 if (answer == "taken") return queueAttempt(name, qid, reply, attemptsLeft - 1);
                 // Besides "full", an answer that comes this far counts as success. Only "paired"
                 // fills the seat, so callers recognise "queued" by the empty room code.
                 StoreStatus status = answer == "full" ? StoreStatus::TooManyRooms : StoreStatus::Ok;
                 Seat seat;
                 if (answer == "paired") seat = Seat{MemberRef{code, Role::Guest}, guest, v->at(1).str};
                 post([reply, status, seat] { reply(status, seat); });
             },
             {}});
}

void RedisRoomStore::leaveQueue(const QueueListener* listener) {
    for (auto it = queued_.begin(); it != queued_.end(); ++it)
        if (it->id == listener) {
            // Redis needs the whole entry to remove it, so the list is read first and the match
            // removed from the continuation. Using the connection there is allowed, because the
            // batch's replies have all been read by then.
            submit(queueShard(), Call{nullptr,
                                      {"LRANGE", "zorm:queue", "0", "-1"},
                                      [entry = node_ + "|" + it->qid](RedisConnection& c, const Value* list) {
                                          // The entry ends with the name: found by its start.
                                          if (!list) return;
                                          // The closing bar belongs to the match: without it the
                                          // id 1 would also find the entry of 12.
                                          for (const Value& e : list->elements)
                                              if (e.str.rfind(entry + "|", 0) == 0)
                                                  c.command({"LREM", "zorm:queue", "1", e.str});
                                      },
                                      {}});
            // Forgotten here at once, before Redis has removed the entry. If a partner is found in
            // between, dispatch() no longer finds the player and leaves the room on its behalf.
            queued_.erase(it);
            return;
        }
}

void RedisRoomStore::resume(const roomwire::Token& token, Reply<Resumption> reply) {
    // The token says nothing of its room's code: every instance is asked, the
    // one that holds it answers.
    struct Asked {
        std::size_t left = 0;
        bool unavailable = false, done = false;
    };
    // Shared by the continuations of all shards. They run on different worker threads, but
    // settle() reads and writes it only inside posted work, so it needs no lock.
    auto asked = std::make_shared<Asked>();
    asked->left = shards_.size();
    auto settle = [this, asked, reply](StoreStatus s, Resumption r) {
        post([asked, reply, s, r] {
            if (asked->done) return;
            if (s == StoreStatus::Ok || s == StoreStatus::RoomEnded) {
                asked->done = true;
                return reply(s, r);
            }
            // A failure is remembered until all have answered. With BadToken, Unavailable and
            // BadToken from three shards the result is Unavailable, since the silent one may hold
            // the token. BadToken is told only when every shard denied it.
            asked->unavailable = asked->unavailable || s == StoreStatus::Unavailable;
            if (--asked->left > 0) return;
            asked->done = true;
            reply(asked->unavailable ? StoreStatus::Unavailable : StoreStatus::BadToken, Resumption{});
        });
    };
    const std::string tokenDigest = digest(token);
    for (auto& each : shards_) {
        Shard& shard = *each;
        submit(shard, Call{scripts::kResume,
                           {tokenDigest},
                           [this, &shard, settle](RedisConnection&, const Value* v) {
                               if (!answered(shard, v)) return settle(StoreStatus::Unavailable, Resumption{});
                               const std::string answer = v->at(0).str;
                               // Every answer other than "ok" and "badtoken" is told as RoomEnded,
                               // which settles the request without waiting for the other shards.
                               if (answer != "ok")
                                   return settle(
                                       answer == "badtoken" ? StoreStatus::BadToken : StoreStatus::RoomEnded,
                                       Resumption{});
                               Resumption r;
                               r.member = MemberRef{v->at(1).str, roleOf(v->at(2).str)};
                               r.lastStored = static_cast<std::uint32_t>(v->at(3).number());
                               r.partnerName = v->at(4).str;
                               const long long state = v->at(5).number();
                               r.partner = state == 2   ? PartnerState::Away
                                           : state == 1 ? PartnerState::Present
                                                        : PartnerState::None;
                               r.partnerDeadline =
                                   WallClock::time_point(std::chrono::milliseconds(v->at(6).number()));
                               settle(StoreStatus::Ok, r);
                           },
                           {}});
    }
}

void RedisRoomStore::attach(const MemberRef& member, std::weak_ptr<MemberListener> listener, Done done) {
    Shard& shard = shardOf(member.code);
    const std::string key = keyOf(member);
    if (auto it = attached_.find(key); it != attached_.end()) {
        // Attached here already: the earlier connection is told at once.
        if (auto old = it->second.listener.lock(); old && old.get() != listener.lock().get())
            post([old] { old->replaced(); });
    }
    // A new id for each attachment, unique across nodes because it starts with this node's.
    // dispatch(), detach() and reclaim() use it to tell this connection from an earlier or later
    // one of the same member.
    const std::string lid = node_ + "." + std::to_string(++nextId_);
    // Entered before Redis knows of it, so that a notification arriving ahead of the script's
    // reply finds its listener. It replaces an earlier entry whole, with nothing in fresh.
    attached_[key] = Attached{listener, listener.lock().get(), lid, {}};
    submit(shard,
           Call{scripts::kAttach,
                {member.code, roleKey(member.role), node_, lid, num(keepMs()), num(millis(WallClock::now()))},
                [this, &shard, listener, done](RedisConnection&, const Value* v) {
                    const StoreStatus s = !answered(shard, v)    ? StoreStatus::Unavailable
                                          : v->at(0).str == "ok" ? StoreStatus::Ok
                                                                 : StoreStatus::RoomEnded;
                    const std::string partner = s == StoreStatus::Ok ? v->at(1).str : std::string();
                    post([done, s, listener, partner] {
                        // The outcome is told first, so the caller hears that the attach succeeded
                        // before the listener calls that follow from it.
                        done(s);
                        if (s != StoreStatus::Ok) return;
                        auto l = listener.lock();
                        if (!l) return;
                        // A partner that joined before this attach reached Redis was told to nobody.
                        if (!partner.empty()) l->partnerJoined(partner);
                        // Nor was what the partner sent meanwhile: the listener reads now.
                        l->entriesAdded();
                    });
                },
                {}});
}

void RedisRoomStore::detach(const MemberRef& member, const MemberListener* listener) {
    Shard& shard = shardOf(member.code);
    const auto it = attached_.find(keyOf(member));
    // After a newer connection has taken the member over, the older one's detach() must not undo
    // that: the entry then carries another listener and is left alone.
    if (it == attached_.end() || it->second.id != listener) return;
    const std::string lid = it->second.lid;
    attached_.erase(it);
    submit(shard,
           Call{scripts::kDetach,
                {member.code, roleKey(member.role), lid, num(millis(WallClock::now() + limits_.awayWindow))},
                [this, &shard](RedisConnection&, const Value* v) { answered(shard, v); },
                {}});
}

void RedisRoomStore::leave(const MemberRef& member) {
    Shard& shard = shardOf(member.code);
    // Removed at once, so notifications still under way find no listener. Erasing does nothing for
    // a seat that was never attached, as when dispatch() gives up the place of a player who left
    // the queue.
    attached_.erase(keyOf(member));
    submit(shard, Call{scripts::kLeave,
                       {member.code, roleKey(member.role), num(static_cast<int>(GoneReason::Left)),
                        num(millis(limits_.endedKept))},
                       [this, &shard](RedisConnection&, const Value* v) { answered(shard, v); },
                       {}});
}

void RedisRoomStore::append(const MemberRef& from, std::uint32_t seq, std::vector<std::uint8_t> payload,
                            WallClock::time_point received, Reply<std::uint32_t> reply) {
    Shard& shard = shardOf(from.code);
    // Microseconds here, where the other times sent are milliseconds; dispatch() and read()
    // rebuild Entry::received from the same unit.
    const long long micros =
        std::chrono::duration_cast<std::chrono::microseconds>(received.time_since_epoch()).count();
    submit(shard, Call{scripts::kAppend,
                       {from.code, roleKey(from.role), num(seq), std::string(payload.begin(), payload.end()),
                        num(micros), num(static_cast<long long>(limits_.backlogEntries)),
                        num(static_cast<long long>(limits_.backlogBytes)), num(keepMs()),
                        num(millis(limits_.endedKept)), num(static_cast<int>(GoneReason::Overflow)),
                        num(millis(WallClock::now()))},
                       [this, &shard, reply](RedisConnection&, const Value* v) {
                           if (!answered(shard, v))
                               return post([reply] { reply(StoreStatus::Unavailable, 0); });
                           const std::string answer = v->at(0).str;
                           // The number is passed on with every status Redis gives, not with Ok
                           // alone. When Redis did not answer, the reply carries 0 instead, which
                           // says nothing about what is stored.
                           const auto kept = static_cast<std::uint32_t>(v->at(1).number());
                           const StoreStatus s = answer == "ok"          ? StoreStatus::Ok
                                                 : answer == "gap"       ? StoreStatus::Gap
                                                 : answer == "nopartner" ? StoreStatus::NoPartner
                                                 : answer == "overflow"  ? StoreStatus::Overflow
                                                                         : StoreStatus::RoomEnded;
                           post([reply, s, kept] { reply(s, kept); });
                       },
                       {}});
}

void RedisRoomStore::read(const MemberRef& member, std::uint32_t after, std::size_t max,
                          Reply<std::vector<Entry>> reply) {
    Shard& shard = shardOf(member.code);
    // What the notifications brought, when it follows on from `after`: no round trip.
    if (auto it = attached_.find(keyOf(member)); it != attached_.end()) {
        // Entries up to `after` are dropped, since the reader has them. With 4 to 7 at hand, a
        // read after 5 with max 1 gives 6 and keeps 7 for the next one.
        auto& fresh = it->second.fresh;
        while (!fresh.empty() && fresh.front().seq <= after) fresh.pop_front();
        // A front beyond after + 1 means something is missing in between, so Redis is asked. The
        // same happens on a second read from an earlier `after`, because entries handed out are
        // gone from fresh.
        if (!fresh.empty() && fresh.front().seq == after + 1) {
            std::vector<Entry> entries;
            while (!fresh.empty() && entries.size() < max) {
                entries.push_back(std::move(fresh.front()));
                fresh.pop_front();
            }
            // Posted even though the entries are at hand, so the reply is never called from inside
            // read().
            return post([reply, entries = std::move(entries)]() mutable {
                reply(StoreStatus::Ok, std::move(entries));
            });
        }
    }
    submit(shard, Call{scripts::kRead,
                       {member.code, roleKey(member.role), num(after), num(static_cast<long long>(max))},
                       [this, &shard, reply](RedisConnection&, const Value* v) {
                           if (!answered(shard, v))
                               return post([reply] { reply(StoreStatus::Unavailable, {}); });
                           // An array, even an empty one, means the room is there; any other type
                           // is told as RoomEnded.
                           if (v->type != REDIS_REPLY_ARRAY)
                               return post([reply] { reply(StoreStatus::RoomEnded, {}); });
                           std::vector<Entry> entries;
                           for (const Value& e : v->elements) {
                               Entry entry;
                               // The message number is the second half of the entry's id: "0-12"
                               // is number 12. An id without a dash is skipped.
                               const std::string& id = e.at(0).str;  // 0-SEQ
                               const auto dash = id.find('-');
                               if (dash == std::string::npos) continue;
                               std::from_chars(id.data() + dash + 1, id.data() + id.size(), entry.seq);
                               const Value& fields = e.at(1);
                               // Fields come as a flat list of names and values in turn: "p" the
                               // payload, "t" the time received in microseconds. The bound i + 1
                               // leaves out a name without a value.
                               for (std::size_t i = 0; i + 1 < fields.elements.size(); i += 2) {
                                   const std::string& value = fields.at(i + 1).str;
                                   if (fields.at(i).str == "p")
                                       entry.payload.assign(value.begin(), value.end());
                                   if (fields.at(i).str == "t")
                                       entry.received = WallClock::time_point(
                                           std::chrono::microseconds(fields.at(i + 1).number()));
                               }
                               entries.push_back(std::move(entry));
                           }
                           post([reply, entries = std::move(entries)]() mutable {
                               reply(StoreStatus::Ok, std::move(entries));
                           });
                       },
                       {}});
}

void RedisRoomStore::acknowledge(const MemberRef& member, std::uint32_t upTo) {
    Shard& shard = shardOf(member.code);
    // The last argument, the merge key, lets work() fold several acknowledgements of one member
    // into one. The number must stay the third argument and be decimal, since work() parses it
    // with std::stoll.
    submit(shard, Call{scripts::kAcknowledge,
                       {member.code, roleKey(member.role), num(upTo)},
                       [this, &shard](RedisConnection&, const Value* v) { answered(shard, v); },
                       keyOf(member)});
}

// Sends one sweep to each shard and takes home the figures counts() shows, so those are as old as
// the last sweep answered.
void RedisRoomStore::sweep(WallClock::time_point now) {
    for (auto& each : shards_) {
        Shard& shard = *each;
        submit(shard,
               Call{scripts::kSweep,
                    {node_, num(millis(now)), num(millis(limits_.awayWindow)), num(millis(limits_.endedKept)),
                     num(kHeartbeatMs), num(static_cast<int>(GoneReason::TimedOut))},
                    [this, &shard](RedisConnection&, const Value* v) {
                        if (!answered(shard, v)) {
                            // Only an error reply is logged here. When Redis was not reached at
                            // all, setAvailable() has already logged it.
                            if (v) post([this, e = v->str] { log_("redis: " + e); });
                            return;
                        }
                        // Clamped before the cast, because a negative count would turn into a huge
                        // unsigned one.
                        shard.waiting = static_cast<std::size_t>(std::max(0LL, v->at(0).number()));
                        shard.playing = static_cast<std::size_t>(std::max(0LL, v->at(1).number()));
                        shard.queueLength = static_cast<std::size_t>(std::max(0LL, v->at(2).number()));
                        shard.backlog = static_cast<std::size_t>(std::max(0LL, v->at(3).number()));
                        // Not among the living any more: this node was blocked, or
                        // cut from Redis, past its heartbeat, and its members were
                        // taken for away while their connections stayed.
                        if (shard.swept && v->at(4).number() == 0) post([this] { reclaim(); });
                        shard.swept = true;
                    },
                    {}});
    }
}

void RedisRoomStore::reclaim() {
    // Every instance takes a silent node for gone at about the same time: one reclaim covers them all.
    const auto now = std::chrono::steady_clock::now();
    // The first reclaim has no predecessor and always passes. With three shards reporting within a
    // second, one call does the work and two return here.
    if (lastReclaim_ && now - *lastReclaim_ < kReclaimApart) return;
    lastReclaim_ = now;
    log_("redis: this node's heartbeat had stopped and the others took it for gone: " +
         std::to_string(attached_.size()) + " members taken back, " + std::to_string(queued_.size()) +
         " players queued again");
    // The queue dropped these players' places as a gone node's: each queues
    // again, and is told when it is paired, as if it had been waiting all along.
    for (const Queued& q : queued_) requeue(q.qid);
    // The listeners' ids stay as they were, so notifications still find them. Neither this loop
    // nor the one above changes the container it walks: removals happen in posted work, which runs
    // after this function has returned.
    for (const auto& [key, a] : attached_) {
        const auto bar = key.rfind('|');
        const MemberRef member{key.substr(0, bar), roleOf(key.substr(bar + 1))};
        Shard& shard = shardOf(member.code);
        submit(shard,
               Call{scripts::kReclaim,
                    {member.code, roleKey(member.role), node_, a.lid, num(keepMs()),
                     num(millis(WallClock::now()))},
                    [this, &shard, key, lid = a.lid](RedisConnection&, const Value* v) {
                        if (!answered(shard, v)) return;
                        const std::string answer = v->at(0).str;
                        const long long reason = v->at(1).number();
                        post([this, key, lid, answer, reason] {
                            // Looked up again because the member may have left or attached anew
                            // since the call. A different id means this answer is about an
                            // attachment that no longer counts.
                            const auto it = attached_.find(key);
                            if (it == attached_.end() || it->second.lid != lid) return;
                            auto l = it->second.listener.lock();
                            if (!l) return;
                            if (answer == "replaced") {
                                attached_.erase(it);
                                l->replaced();
                            } else if (answer == "ended") {
                                // A reason of 0 means none was given, and the listener is told
                                // Closed.
                                l->partnerGone(reason ? static_cast<GoneReason>(reason) : GoneReason::Closed);
                            } else {
                                l->entriesAdded();  // what the partner sent meanwhile was told to nobody
                            }
                        });
                    },
                    {}});
    }
}

// Queues a player again under its old id, so that a later pairing still matches its entry in
// queued_. After a failure it comes back here through the timer, once a second, until it succeeds
// or the entry is gone.
void RedisRoomStore::requeue(const std::string& qid) {
    const auto found =
        std::find_if(queued_.begin(), queued_.end(), [&](const Queued& q) { return q.qid == qid; });
    if (found == queued_.end()) return;  // it left, or was paired meanwhile
    const std::string name = found->name;
    // Its old place, if still there, is taken out by the queue's script.
    queueAttempt(
        name, qid,
        [this, qid](StoreStatus status, Seat seat) {
            // Searched for again, since the player may have left the queue while Redis was working
            // and iterators from before would no longer hold.
            const auto it =
                std::find_if(queued_.begin(), queued_.end(), [&](const Queued& q) { return q.qid == qid; });
            if (status != StoreStatus::Ok) {
                if (it == queued_.end()) return;
                // The queue's Redis cannot be reached (or holds its limit of rooms): again in a while.
                auto timer = std::make_shared<boost::asio::steady_timer>(executor_, kRequeueRetry);
                // The handler holds the timer itself; otherwise the timer would be destroyed on
                // leaving this block and the wait cancelled. The store is held weakly, so one that
                // has gone is not called.
                timer->async_wait([this, timer, qid,
                                   alive = std::weak_ptr<bool>(alive_)](const boost::system::error_code& ec) {
                    if (auto a = alive.lock(); !ec && a && *a) requeue(qid);
                });
                return;
            }
            if (seat.member.code.empty()) return;  // in the queue again: told when paired
            // Paired, but the player is no longer waiting: the place is given up. The same holds
            // below when its listener has expired.
            if (it == queued_.end()) return leave(seat.member);
            auto l = it->listener.lock();
            queued_.erase(it);
            if (l) return l->paired(seat);
            leave(seat.member);
        },
        8);
}

StoreCounts RedisRoomStore::counts() const {
    StoreCounts c;
    c.shared = true;
    c.available = true;
    // Adds up what each shard last reported, without asking Redis; a shard that stopped answering
    // keeps its old figures. The store counts as available only if all shards are: two of three
    // answering gives false.
    for (const auto& s : shards_) {
        c.roomsWaiting += s->waiting;
        c.roomsPlaying += s->playing;
        c.queued += s->queueLength;
        c.backlogEntries += s->backlog;
        c.available = c.available && s->available;
    }
    c.failures = failures_;
    return c;
}

long long RedisRoomStore::maxRoomsPerShard() const {
    const auto n = static_cast<long long>(shards_.size());
    // Rounds up, so the shards together allow at least maxRooms: 100 rooms on three shards give 34
    // each, 102 in all.
    return (static_cast<long long>(limits_.maxRooms) + n - 1) / n;
}

long long RedisRoomStore::keepMs() const {
    // The sum of the three windows, so never shorter than one of them: 600, 60 and 300 seconds
    // give 960000.
    return millis(limits_.codeLifetime + limits_.awayWindow + limits_.endedKept);
}

}  // namespace zserver
