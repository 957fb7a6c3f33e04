/*
 * Carries daily results to a ranking server and brings a day's ranking back, all driven by
 * serviceFrame. Each frame polls the HttpClient and hands an answer to posted() or ranked()
 * according to the request id it matches. When no post is in flight and the wait has run out,
 * postNext sends one stored result, and posted() then decides whether it leaves the queue and how
 * long to wait. The ranking runs beside this with its own request id, and a result that reaches
 * the server makes it ask again when the same day is on show.
 */
#include "bridge/DailyLink.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "bridge/local/ShareAddress.h"
#include "daily/DailyResult.h"
#include "daily/DailyStore.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"

namespace bridge {
namespace {

constexpr int kFirstSlot = 1, kLastSlot = 3;
constexpr std::size_t kMaxLines = 100;

DailyLink* gInstalled = nullptr;

// The whole text must be one number that fits an int: "12x", "+5", an empty text and an
// overflowing value all fail. On "12x" the 12 has already been written to *value, so callers must
// give up on false.
bool readInt(std::string_view text, int* value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return ec == std::errc() && end == text.data() + text.size();
}

// The first line of a server's answer, fit for a log line.
std::string firstLine(std::string_view body) {
    // Cut at the first newline or after 60 bytes, whichever comes first; without a newline, find
    // gives npos and the 60 wins. Control bytes become '?', so the server's text cannot break up
    // the log line.
    std::string line;
    for (char c : body.substr(0, std::min(body.find('\n'), std::size_t{60})))
        line += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    return line;
}

bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

}  // namespace

// ---- the ranking's text ----

std::optional<DailyRanking> DailyRanking::parse(std::string_view body) {
    DailyRanking r;
    // Zero is a valid value for all three numbers, so flags record which lines were seen. These
    // lines may come in any order, and a repeated one replaces the value before it.
    bool hasDay = false, hasPlayers = false, hasOwn = false;
    std::size_t at = 0;
    while (at < body.size()) {
        // A last line without a newline ends at body.size(); `at` then moves one past the end and
        // the loop stops.
        const std::size_t end = std::min(body.find('\n', at), body.size());
        const std::string_view line = body.substr(at, end - at);
        at = end + 1;
        if (line.empty()) continue;
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos) return std::nullopt;
        const std::string_view head = line.substr(0, space), rest = line.substr(space + 1);
        if (head == "day") {
            if (!readInt(rest, &r.day)) return std::nullopt;
            hasDay = true;
        } else if (head == "players") {
            if (!readInt(rest, &r.players) || r.players < 0) return std::nullopt;
            hasPlayers = true;
        } else if (head == "own") {
            if (!readInt(rest, &r.own) || r.own < 0) return std::nullopt;
            hasOwn = true;
        } else {
            // "R P T NAME": the name is the rest of the line, spaces and all.
            Line l;
            // For "1 250 431 Ann Lee", head is "1" and rest is "250 431 Ann Lee": p is 3, t is 7,
            // and the name starts at 8.
            const std::size_t p = rest.find(' ');
            if (p == std::string_view::npos) return std::nullopt;
            const std::size_t t = rest.find(' ', p + 1);
            if (t == std::string_view::npos) return std::nullopt;
            if (!readInt(head, &l.rank) || !readInt(rest.substr(0, p), &l.points) ||
                !readInt(rest.substr(p + 1, t - p - 1), &l.tenths) || l.rank < 1 || l.points < 0 ||
                l.tenths < 0)
                return std::nullopt;
            const std::string_view name = rest.substr(t + 1);
            // A name that is not acceptable costs only the name: the line stays, so the rank and
            // points are still shown.
            l.name = daily::isAcceptableName(name) ? std::string(name) : std::string("?");
            if (r.top.size() < kMaxLines) r.top.push_back(std::move(l));
        }
    }
    if (!hasDay || !hasPlayers || !hasOwn) return std::nullopt;
    return r;
}

std::string DailyLink::rankingTarget(int day, const std::string& name) {
    std::string target = "/daily/ranking?day=" + std::to_string(day);
    return name.empty() ? target : target + "&name=" + share::percentEncode(name);
}

// ---- the link ----

DailyLink::DailyLink(HttpClient& http, duoserver::Address server)
    : DailyLink(http, std::move(server), Options{}) {}

// The client is held by reference, so it must outlive the link.
DailyLink::DailyLink(HttpClient& http, duoserver::Address server, Options options)
    : http_(http), server_(std::move(server)), options_(options) {}

DailyLink* DailyLink::installed() {
    return gInstalled;
}

// Only the pointer is kept, with no ownership: whoever installs a link must install nullptr or
// another link before destroying it.
void DailyLink::install(DailyLink* link) {
    gInstalled = link;
}

// Answers that match neither id, such as one to a replaced ranking question, are passed over.
void DailyLink::serviceFrame(float dt) {
    std::vector<HttpClient::Answer> answers;
    http_.poll(&answers);
    for (const HttpClient::Answer& a : answers) {
        if (a.id == postId_) posted(a);
        if (a.id == rankingId_) ranked(a);
    }
    // 0 means no post is in flight. The wait runs down only then, which keeps posts to one at a
    // time.
    if (postId_ != 0) return;
    wait_ -= dt;
    if (wait_ <= 0) postNext();
}

// The first result of the queues, oldest profile slot first.
void DailyLink::postNext() {
    // Set before the queues are read, so empty queues or a missing store are looked at again only
    // after idleSeconds. If a post does go out, posted() replaces this wait.
    wait_ = options_.idleSeconds;
    engine::UserDefault* store = engine::UserDefault::getInstance();
    if (!store) return;
    daily::Store days(*store);
    for (int slot = kFirstSlot; slot <= kLastSlot; ++slot) {
        for (int day : days.pending(slot)) {
            const std::optional<daily::Result> result = days.result(slot, day);
            if (!result) {
                engine::log("daily: the result of %d (profile %d) cannot be read: it is not posted", day,
                            slot);
                // Taken off the queue as if posted, since it would otherwise turn up again at
                // every look; the search goes on with the next day.
                days.posted(slot, day);
                continue;
            }
            // Kept until the answer arrives, because posted() needs both to take the right result
            // off the queue.
            postSlot_ = slot;
            postDay_ = day;
            postId_ =
                http_.send(server_, HttpClient::Request{"POST", "/daily/result", daily::encode(*result)});
            return;
        }
    }
}

void DailyLink::posted(const HttpClient::Answer& answer) {
    postId_ = 0;
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // These three statuses settle the result for good; anything else, status 0 included, leaves it
    // queued.
    const bool answered = answer.status == 200 || answer.status == 409 || answer.status == 422;
    if (!answered) {
        // Kept for later: the server is out of reach, or has no ranking now.
        ++failures_;
        // Doubles with each failure in a row: with the default options 5, 10, 20, 40, 80, 160
        // seconds, then 300 instead of 320. The power is a double, so a long outage cannot
        // overflow it.
        wait_ = std::min(options_.maxRetrySeconds, options_.retrySeconds * std::pow(2.0, failures_ - 1));
        // Logged once per outage, not at every retry; the next settled post clears the flag.
        if (!toldOffline_) {
            engine::log("daily: the ranking server does not take results now (%s): they wait",
                        answer.status == 0 ? answer.reason.c_str()
                                           : ("status " + std::to_string(answer.status)).c_str());
            toldOffline_ = true;
        }
        return;
    }
    failures_ = 0;
    toldOffline_ = false;
    // serviceFrame reads this right after handling the answers, so the next queued result goes out
    // in the same frame.
    wait_ = 0;
    if (answer.status == 200)
        engine::log("daily: the result of %d is in the ranking", postDay_);
    else if (answer.status == 409)
        engine::log("daily: the result of %d was in the ranking already", postDay_);
    else
        engine::log("daily: the server refused the result of %d (%s): it is dropped", postDay_,
                    firstLine(answer.body).c_str());
    if (store) daily::Store(*store).posted(postSlot_, postDay_);
    // The ranking on screen now has the player's place.
    if (answer.status != 422 && postDay_ == rankingDay_ && rankingState_ != RankingState::None) sendRanking();
}

void DailyLink::askRanking(int day, const std::string& name) {
    // Both are remembered so that posted() can put the same question again.
    rankingDay_ = day;
    rankingName_ = name;
    sendRanking();
}

void DailyLink::sendRanking() {
    // The answer of an earlier question is no longer read.
    rankingId_ =
        http_.send(server_, HttpClient::Request{"GET", rankingTarget(rankingDay_, rankingName_), ""});
    // A ranking already held stays Ready during a refresh, so the screen does not fall back to
    // waiting.
    if (rankingState_ != RankingState::Ready) setRanking(RankingState::Waiting);
}

void DailyLink::ranked(const HttpClient::Answer& answer) {
    rankingId_ = 0;
    if (answer.status == 0) return setRanking(RankingState::Offline);
    std::optional<DailyRanking> r;
    if (answer.status == 200) r = DailyRanking::parse(answer.body);
    // A ranking for a day other than the one asked counts as no ranking.
    if (!r || r->day != rankingDay_) return setRanking(RankingState::Unavailable);
    // Stored before setRanking raises the version, so a reader that sees the new version also
    // finds the new ranking.
    ranking_ = std::move(*r);
    setRanking(RankingState::Ready);
}

void DailyLink::setRanking(RankingState state) {
    rankingState_ = state;
    // Counts even when the state stays the same: a refresh from Ready to Ready brings new lines
    // that must be redrawn.
    ++rankingVersion_;
}

}  // namespace bridge
