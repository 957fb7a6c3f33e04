/*
 * Counts relayed messages with their latencies and writes the counters, together with the store's
 * figures, as a page of Prometheus text. The relay path feeds the histogram through relayed(),
 * while text() only reads the members, so a scrape resets nothing. The members have no lock, so
 * both must run on the one server thread.
 */
#include "Metrics.h"

#include <sstream>

namespace zserver {

void Metrics::relayed(std::chrono::nanoseconds latency) {
    ++messagesRelayed;
    const double s = std::chrono::duration<double>(latency).count();
    ++latencyCount_;
    latencySum_ += s;
    // Buckets are cumulative, as Prometheus expects: a latency counts in every bucket whose bound
    // it does not exceed. 0.003 s raises the seven buckets from 0.005 to 2.5. A latency above 2.5
    // s raises none of them and shows only in latencyCount_.
    for (std::size_t i = 0; i < kBuckets.size(); ++i)
        if (s <= kBuckets[i]) ++bucketCounts_[i];
}

std::string Metrics::text(const StoreCounts& store) const {
    std::ostringstream out;
    // Writes the header that must stand before a metric's samples, once per name: the two
    // zorm_rooms lines share one header and differ by label.
    auto metric = [&](const char* name, const char* type, const char* help) {
        out << "# HELP " << name << ' ' << help << "\n# TYPE " << name << ' ' << type << '\n';
    };
    metric("zorm_connections", "gauge", "WebSocket connections open.");
    out << "zorm_connections " << connectionsOpen << '\n';
    metric("zorm_connections_total", "counter", "WebSocket connections accepted.");
    out << "zorm_connections_total " << connectionsTotal << '\n';
    metric("zorm_http_requests_total", "counter", "HTTP requests answered.");
    out << "zorm_http_requests_total " << httpRequests << '\n';
    metric("zorm_rooms", "gauge", "Rooms open, by state.");
    out << "zorm_rooms{state=\"waiting\"} " << store.roomsWaiting << '\n';
    out << "zorm_rooms{state=\"playing\"} " << store.roomsPlaying << '\n';
    metric("zorm_queue_players", "gauge", "Players waiting for a random partner.");
    out << "zorm_queue_players " << store.queued << '\n';
    metric("zorm_backlog_messages", "gauge", "Messages kept for players, not yet acknowledged.");
    out << "zorm_backlog_messages " << store.backlogEntries << '\n';
    // A store that is not shared leaves these two metrics out, rather than showing them as 0.
    if (store.shared) {
        metric("zorm_store_available", "gauge", "1 while the shared room store (Redis) answers, else 0.");
        out << "zorm_store_available " << (store.available ? 1 : 0) << '\n';
        metric("zorm_store_failures_total", "counter", "Calls the shared room store could not answer.");
        out << "zorm_store_failures_total " << store.failures << '\n';
    }
    metric("zorm_rooms_created_total", "counter", "Rooms created, by code or from the queue.");
    out << "zorm_rooms_created_total " << roomsCreated << '\n';
    metric("zorm_messages_received_total", "counter", "Duo messages read from games.");
    out << "zorm_messages_received_total " << messagesIn << '\n';
    metric("zorm_messages_relayed_total", "counter", "Duo messages written to games.");
    out << "zorm_messages_relayed_total " << messagesRelayed << '\n';
    metric("zorm_reconnections_total", "counter", "Players that came back into their room.");
    out << "zorm_reconnections_total " << reconnections << '\n';
    metric("zorm_refusals_total", "counter", "Connections, requests or messages refused, by reason.");
    // A reason appears here only once it has been counted; until then the metric has a header and
    // no samples.
    for (const auto& [reason, count] : refusals)
        out << "zorm_refusals_total{reason=\"" << reason << "\"} " << count << '\n';
    metric("zorm_relay_latency_seconds", "histogram",
           "From reading a duo message to writing it to the partner.");
    for (std::size_t i = 0; i < kBuckets.size(); ++i)
        out << "zorm_relay_latency_seconds_bucket{le=\"" << kBuckets[i] << "\"} " << bucketCounts_[i] << '\n';
    // The format wants the +Inf bucket equal to the count, so both come from latencyCount_.
    out << "zorm_relay_latency_seconds_bucket{le=\"+Inf\"} " << latencyCount_ << '\n';
    out << "zorm_relay_latency_seconds_sum " << latencySum_ << '\n';
    out << "zorm_relay_latency_seconds_count " << latencyCount_ << '\n';
    return out.str();
}

}  // namespace zserver
