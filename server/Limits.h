#pragma once
// The limits a server keeps per connection and per address. Times are given
// by the caller (a steady clock), so that the rules are tested without waiting.
#include <chrono>
#include <cstddef>
#include <string>
#include <unordered_map>

namespace zserver {

using SteadyClock = std::chrono::steady_clock;

// So many messages per second, with a burst: a bucket of `burst` tokens
// refilled at `rate` per second; each message takes one.
class TokenBucket {
  public:
    TokenBucket(double rate, double burst, SteadyClock::time_point now);
    bool take(SteadyClock::time_point now);

  private:
    double rate_, burst_, tokens_;
    SteadyClock::time_point last_;
};

// What the server counts per client address: open connections, and wrong
// room codes in the current minute. Addresses with nothing counted are
// forgotten, so the table holds no more than the clients of the last minute.
class AddressBook {
  public:
    AddressBook(std::size_t connectionsPerAddress, int attemptsPerMinute)
        : perAddress_(connectionsPerAddress), attempts_(attemptsPerMinute) {}

    // A new connection from `address`: false (and nothing counted) over the limit.
    bool connect(const std::string& address);
    void disconnect(const std::string& address);
    std::size_t connections(const std::string& address) const;

    // Whether `address` may try a code now; when it may not, *wait is the
    // number of seconds until it may.
    bool mayTryCode(const std::string& address, SteadyClock::time_point now, int* wait) const;
    void wrongCode(const std::string& address, SteadyClock::time_point now);

    // Forgets the windows that are over.
    void sweep(SteadyClock::time_point now);
    std::size_t size() const { return table_.size(); }

  private:
    struct Counts {
        std::size_t connections = 0;
        int wrongCodes = 0;
        SteadyClock::time_point windowStart;
    };
    std::size_t perAddress_;
    int attempts_;
    std::unordered_map<std::string, Counts> table_;
};

}  // namespace zserver
