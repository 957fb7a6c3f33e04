#pragma once
// What /metrics shows, in the Prometheus text format. The server runs on one
// thread, so the counters are plain numbers.
#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <string>

#include "RoomStore.h"

namespace zserver {

class Metrics {
  public:
    std::uint64_t connectionsOpen = 0;   // WebSocket connections now
    std::uint64_t connectionsTotal = 0;  // accepted since the start
    std::uint64_t httpRequests = 0;
    std::uint64_t roomsCreated = 0;                 // by code or by the queue
    std::uint64_t messagesIn = 0;                   // Data read from games
    std::uint64_t messagesRelayed = 0;              // Data written to games
    std::uint64_t reconnections = 0;                // successful resumes
    std::map<std::string, std::uint64_t> refusals;  // by reason

    void refused(const std::string& reason) { ++refusals[reason]; }
    // From the read of a Data to the end of its write to the partner.
    void relayed(std::chrono::nanoseconds latency);

    // The buckets' upper bounds, in seconds.
    static constexpr std::array<double, 12> kBuckets = {0.0001, 0.00025, 0.0005, 0.001, 0.0025, 0.005,
                                                        0.01,   0.025,   0.05,   0.1,   0.5,    2.5};
    std::string text(const StoreCounts& store) const;

  private:
    std::array<std::uint64_t, kBuckets.size()> bucketCounts_{};
    std::uint64_t latencyCount_ = 0;
    double latencySum_ = 0;
};

}  // namespace zserver
