#pragma once
// Rooms shared by several zorm-server nodes through Redis (--redis URL,...).
// A node keeps nothing but its open connections: every room lives in Redis.
// Given several Redis instances, a room's keys are all on the instance its
// code hashes to (every node must list the same instances in the same order),
// the random-partner queue and the rooms it pairs are on the first, and each
// instance has the nodes' heartbeats, attached members and channels of its own.
//
//  zorm:room:CODE          hash: names, token digests, presence, the node and
//                          listener each member is attached to, the last
//                          number kept from each member, backlog bytes
//  zorm:t:DIGEST           the member a resume token belongs to (SHA-256 of it)
//  zorm:s:CODE:h / :g      stream of what the member has not acknowledged,
//                          entry id 0-SEQ, so it is read from the last one seen
//  zorm:deadlines          sorted set: away members and unjoined codes, by when they end
//  zorm:rooms:w / :p       sorted sets: open rooms waiting for a guest / playing,
//                          by when they end unless used again (counted from them)
//  zorm:backlog            entries kept for members of open rooms, not yet acknowledged
//  zorm:queue              list: players waiting for a random partner
//  zorm:x:CODE             an expired code, told as such for a while
//  zorm:nodes, zorm:alive:NODE, zorm:nm:NODE   the nodes, their heartbeat and attached members
//  zorm:n:NODE             pub/sub channel: what that node's connections must be told
//
// Every key of a room has a time to live, renewed while the room is used.
// Each change is one Lua script, so that two nodes never see half of one.
// The calls run on a worker thread with its own connection, pipelined: the
// calls made while a batch was on its way go together in the next one, one
// round trip for all. Replies and notifications are posted to the server's
// executor. A second connection listens to the node's channel; an entry's
// notification carries the entry, so its receiver's node reads it from there. When Redis cannot be reached,
// calls answer Unavailable, the worker tries again every half second, and a node that reconnects tells its
// connections to read again (a notification lost while Redis was away is harmless: listeners read from what
// they delivered).
#include <atomic>
#include <boost/asio/any_io_executor.hpp>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "RoomStore.h"

namespace zserver {

// Where Redis is, from redis://[:PASSWORD@]HOST[:PORT][/DB].
struct RedisAddress {
    std::string host = "127.0.0.1";
    int port = 6379;
    int db = 0;
    std::string password;  // a secret: never logged
    // host:port/db, without the password, for log lines.
    std::string printable() const;
};
bool parseRedisUrl(const std::string& url, RedisAddress* out, std::string* error);
// Several instances, their URLs separated by commas.
bool parseRedisUrls(const std::string& urls, std::vector<RedisAddress>* out, std::string* error);

class RedisConnection;
struct RedisValue;

class RedisRoomStore : public RoomStore {
  public:
    // `log` receives the store's lines (Redis lost, back), on the executor.
    RedisRoomStore(boost::asio::any_io_executor executor, StoreLimits limits,
                   std::vector<RedisAddress> addresses, std::function<void(const std::string&)> log);
    ~RedisRoomStore() override;

    void createRoom(const std::string& hostName, Reply<Seat> reply) override;
    void joinRoom(const std::string& code, const std::string& guestName, Reply<Seat> reply) override;
    void queueForPartner(const std::string& name, std::weak_ptr<QueueListener> listener,
                         Reply<Seat> reply) override;
    void leaveQueue(const QueueListener* listener) override;
    void resume(const roomwire::Token& token, Reply<Resumption> reply) override;
    void attach(const MemberRef& member, std::weak_ptr<MemberListener> listener, Done done) override;
    void detach(const MemberRef& member, const MemberListener* listener) override;
    void leave(const MemberRef& member) override;
    void append(const MemberRef& from, std::uint32_t seq, std::vector<std::uint8_t> payload,
                WallClock::time_point received, Reply<std::uint32_t> reply) override;
    void read(const MemberRef& member, std::uint32_t after, std::size_t max,
              Reply<std::vector<Entry>> reply) override;
    void acknowledge(const MemberRef& member, std::uint32_t upTo) override;
    void sweep(WallClock::time_point now) override;
    StoreCounts counts() const override;

    // This node's name in Redis (random, fresh at each start).
    const std::string& node() const { return node_; }

  private:
    // One call of a batch: a script (or a plain command when `script` is
    // null) and what to do with its reply (null when Redis did not answer),
    // on the worker. Acknowledgements of one member in a batch go as one.
    struct Call {
        const char* script = nullptr;
        std::vector<std::string> args;
        std::function<void(RedisConnection&, const RedisValue*)> then;
        std::string merge;
    };
    struct Attached {
        std::weak_ptr<MemberListener> listener;
        const MemberListener* id = nullptr;
        std::string lid;          // its name in Redis
        std::deque<Entry> fresh;  // entries its notifications carried, in order, not yet read
    };
    struct Queued {
        std::weak_ptr<QueueListener> listener;
        const QueueListener* id = nullptr;
        std::string qid;
        std::string name;
    };

    // One Redis instance: its worker (one connection, pipelined), its
    // listener (the node's channel there) and its figures.
    struct Shard {
        std::size_t index = 0;
        RedisAddress address;
        std::mutex mutex;
        std::condition_variable wake;
        std::vector<Call> jobs;
        bool stop = false;
        bool swept = false;  // on the worker: a heartbeat was written
        std::atomic<bool> available{true};
        std::atomic<std::size_t> waiting{0}, playing{0}, queueLength{0}, backlog{0};
        std::atomic<int> listenSocket{-1};
        std::thread worker, listener;
    };

    Shard& shardOf(const std::string& code);
    Shard& queueShard() { return *shards_.front(); }
    // A fresh code whose instance answers, when one does; on the queue's instance when `forQueue`.
    std::string freshCode(bool forQueue);
    void submit(Shard& shard, Call call);
    void work(Shard& shard);
    // Whether Redis answered `v` (counted as a failure when not).
    bool answered(Shard& shard, const RedisValue* v);
    void createAttempt(std::string hostName, Reply<Seat> reply, int attemptsLeft);
    void queueAttempt(std::string name, std::string qid, Reply<Seat> reply, int attemptsLeft);
    // After the others took this node for gone: its attached members are
    // present again, and its players waiting for a partner are in the queue again.
    void reclaim();
    // A player of this node queued again (its old place taken out first); tried
    // again every second while the queue cannot be reached, until it leaves.
    void requeue(const std::string& qid);
    void listen(Shard& shard);
    // A notification read from the node's channel, on the executor.
    void dispatch(const std::string& message);
    void post(std::function<void()> f);
    void postAll(std::vector<std::function<void()>> fs);
    void setAvailable(Shard& shard, bool up);
    // How long a room's keys live unless used again.
    long long keepMs() const;
    // The rooms each instance holds at most: the limit shared out.
    long long maxRoomsPerShard() const;

    boost::asio::any_io_executor executor_;
    StoreLimits limits_;
    std::function<void(const std::string&)> log_;
    std::string node_;
    std::uint64_t nextId_ = 0;  // on the executor

    // On the executor only.
    std::unordered_map<std::string, Attached> attached_;  // by "CODE|h" / "CODE|g"
    std::deque<Queued> queued_;
    std::optional<std::chrono::steady_clock::time_point> lastReclaim_;

    std::vector<std::unique_ptr<Shard>> shards_;
    std::atomic<std::uint64_t> failures_{0};
    std::shared_ptr<bool> alive_;  // posted work checks it: the store may be gone
};

}  // namespace zserver
