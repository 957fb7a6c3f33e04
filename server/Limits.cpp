/*
 * Refills a bucket from the time passed since its last call, and keeps one table entry per address
 * holding both its open connections and its wrong codes. An entry is erased only when both counts
 * are zero, by disconnect or by sweep. mayTryCode only asks; the caller reports a failed try
 * through wrongCode.
 */
#include "Limits.h"

#include <algorithm>
#include <cmath>

namespace zserver {

namespace {
constexpr auto kMinute = std::chrono::minutes(1);
}

TokenBucket::TokenBucket(double rate, double burst, SteadyClock::time_point now)
    : rate_(rate), burst_(burst), tokens_(burst), last_(now) {}

bool TokenBucket::take(SteadyClock::time_point now) {
    const double elapsed = std::chrono::duration<double>(now - last_).count();
    if (elapsed > 0) {
        tokens_ = std::min(burst_, tokens_ + elapsed * rate_);
        last_ = now;
    }
    // A refusal costs nothing and fractions add up: at rate 2, an empty bucket grants one message
    // after 0.5 s.
    if (tokens_ < 1) return false;
    tokens_ -= 1;
    return true;
}

bool AddressBook::connect(const std::string& address) {
    Counts& c = table_[address];
    if (c.connections >= perAddress_) return false;
    ++c.connections;
    return true;
}

void AddressBook::disconnect(const std::string& address) {
    auto it = table_.find(address);
    if (it == table_.end() || it->second.connections == 0) return;
    --it->second.connections;
    // Wrong codes outlive the connection, so reconnecting does not clear them.
    if (it->second.connections == 0 && it->second.wrongCodes == 0) table_.erase(it);
}

std::size_t AddressBook::connections(const std::string& address) const {
    auto it = table_.find(address);
    return it == table_.end() ? 0 : it->second.connections;
}

bool AddressBook::mayTryCode(const std::string& address, SteadyClock::time_point now, int* wait) const {
    auto it = table_.find(address);
    if (it == table_.end() || now - it->second.windowStart >= kMinute || it->second.wrongCodes < attempts_)
        return true;
    // Rounded up: 59.3 s into the window, 0.7 s are left and *wait is 1.
    const double left = std::chrono::duration<double>(it->second.windowStart + kMinute - now).count();
    *wait = std::max(1, static_cast<int>(std::ceil(left)));
    return false;
}

void AddressBook::wrongCode(const std::string& address, SteadyClock::time_point now) {
    Counts& c = table_[address];
    // The minute runs from its first wrong code; later ones do not extend it.
    if (c.wrongCodes == 0 || now - c.windowStart >= kMinute) {
        c.windowStart = now;
        c.wrongCodes = 0;
    }
    ++c.wrongCodes;
}

void AddressBook::sweep(SteadyClock::time_point now) {
    for (auto it = table_.begin(); it != table_.end();) {
        Counts& c = it->second;
        if (c.wrongCodes > 0 && now - c.windowStart >= kMinute) c.wrongCodes = 0;
        it = c.connections == 0 && c.wrongCodes == 0 ? table_.erase(it) : std::next(it);
    }
}

}  // namespace zserver
