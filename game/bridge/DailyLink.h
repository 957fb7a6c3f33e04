#pragma once
// The daily challenge's link to the ranking server (server/DailyRoutes.h):
// it posts each profile's counted results, and reads the day's ranking for
// the result screen. Serviced once a frame on the main thread, through the
// platform's HttpClient.
//
// Posting: the results wait in each profile's queue (daily::Store::pending)
// until the server has answered for them, one request at a time:
//   200 taken, 409 already there (an earlier post whose answer was lost):
//       off the queue;
//   422 refused (forged, another day, a refused name): off the queue, with a
//       log line that says why;
//   anything else, or no answer (no network, no server): kept, and tried
//       again later, sooner after a success and at most every few minutes.
// So a result is never lost while the server cannot be reached, and never
// counted twice: the server's answer decides.
//
// Without a link installed (no server set), the game neither posts nor ranks.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/DuoServerAddress.h"
#include "bridge/HttpClient.h"

namespace bridge {

// The day's ranking as the server gives it, checked line by line.
struct DailyRanking {
    struct Line {
        int rank = 0;
        int points = 0;
        int tenths = 0;
        std::string name;  // a profile name fit to show, or "?" for one that is not
        bool operator==(const Line&) const = default;
    };
    int day = 0;
    int players = 0;
    int own = 0;  // the profile's rank, 0 without a result
    std::vector<Line> top;

    // The answer of GET /daily/ranking, or nothing when it is not one.
    static std::optional<DailyRanking> parse(std::string_view body);
};

class DailyLink {
  public:
    struct Options {
        double idleSeconds = 2;        // how often the queues are looked at when nothing is sent
        double retrySeconds = 5;       // the first wait after a post that had no answer
        double maxRetrySeconds = 300;  // the longest wait
    };

    enum class RankingState {
        None,         // never asked
        Waiting,      // asked, no answer yet
        Ready,        // ranking() holds the day's ranking
        Offline,      // the server did not answer
        Unavailable,  // the server answered without a ranking (none kept there, an error)
    };

    DailyLink(HttpClient& http, duoserver::Address server);
    DailyLink(HttpClient& http, duoserver::Address server, Options options);

    // The link the game uses, or nullptr when no server is set.
    static DailyLink* installed();
    static void install(DailyLink* link);

    void serviceFrame(float dt);
    // A result was just recorded: look at the queues now.
    void wake() { wait_ = 0; }

    // Asks the day's ranking, with `name`'s rank; a new question replaces the one before.
    void askRanking(int day, const std::string& name);
    RankingState rankingState() const { return rankingState_; }
    const DailyRanking& ranking() const { return ranking_; }
    // Grows each time the state or the ranking changes.
    std::uint64_t rankingVersion() const { return rankingVersion_; }

    const duoserver::Address& server() const { return server_; }

    // "/daily/ranking?day=20270102&name=%C3%89mile".
    static std::string rankingTarget(int day, const std::string& name);

  private:
    void postNext();
    void posted(const HttpClient::Answer& answer);
    void ranked(const HttpClient::Answer& answer);
    void sendRanking();
    void setRanking(RankingState state);

    HttpClient& http_;
    duoserver::Address server_;
    Options options_;
    double wait_ = 0;
    int failures_ = 0;
    bool toldOffline_ = false;
    // The post in flight: its request, profile slot and day.
    int postId_ = 0, postSlot_ = 0, postDay_ = 0;
    // The ranking asked.
    int rankingId_ = 0, rankingDay_ = 0;
    std::string rankingName_;
    RankingState rankingState_ = RankingState::None;
    DailyRanking ranking_;
    std::uint64_t rankingVersion_ = 0;
};

}  // namespace bridge
