/*
 * Keeps the daily challenge history of a profile slot in the key-value store: the days played, one
 * encoded result per day, the days still to be posted and the day last begun. A day passes through
 * begin, record and posted. Lists come back from the store sorted and without duplicates, which
 * the binary search, the last-day tests and the run counts rely on. Streaks are worked out from
 * the list at each call, not stored.
 */
#include "daily/DailyStore.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "core/Profile.h"

namespace daily {
namespace {

// An item is kept only if it is a number to its last character and Day::fromNumber accepts it, so
// "12x" is dropped and an empty text gives an empty list.
std::vector<int> readList(const std::string& text) {
    std::vector<int> out;
    std::stringstream s(text);
    std::string item;
    while (std::getline(s, item, ',')) {
        int number = 0;
        Day d;
        const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), number);
        if (error == std::errc() && end == item.data() + item.size() && Day::fromNumber(number, d))
            out.push_back(d.number());
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::string writeList(const std::vector<int>& days) {
    std::string s;
    for (int d : days) s += (s.empty() ? "" : ",") + std::to_string(d);
    return s;
}

// The number must be one that Day::fromNumber accepts, as its answer is not checked here; readList
// ensures this for stored lists.
long serialOf(int number) {
    Day d;
    Day::fromNumber(number, d);
    return d.serial();
}

}  // namespace

std::string Store::daysKey(int slot) {
    return profile::slotted(profile::keys::dailyDays, slot);
}
std::string Store::resultKey(int day, int slot) {
    return profile::slotted(profile::keys::dailyResult, slot, {day});
}
std::string Store::pendingKey(int slot) {
    return profile::slotted(profile::keys::dailyPending, slot);
}

std::string Store::startedKey(int slot) {
    return profile::slotted(profile::keys::dailyStarted, slot);
}

void Store::begin(int slot, const Day& today) {
    store_.setIntegerForKey(startedKey(slot), today.number());
    store_.flush();
}

// Record leaves the started mark in place: once the day is recorded, counts refuses it and this
// returns 0.
int Store::unfinishedDay(int slot) const {
    const int started = store_.getIntegerForKey(startedKey(slot));
    Day day;
    if (!Day::fromNumber(started, day) || !counts(slot, day)) return 0;
    return started;
}

std::vector<int> Store::days(int slot) const {
    return readList(store_.getStringForKey(daysKey(slot)));
}

bool Store::hasPlayed(int slot, const Day& today) const {
    const std::vector<int> d = days(slot);
    return std::binary_search(d.begin(), d.end(), today.number());
}

// A day must come after the last one recorded, so a skipped day cannot be filled in later.
bool Store::counts(int slot, const Day& today) const {
    const std::vector<int> d = days(slot);
    return d.empty() || d.back() < today.number();
}

bool Store::record(int slot, const Result& result) {
    Day day;
    if (!Day::fromNumber(result.day, day) || !counts(slot, day)) return false;
    std::vector<int> d = days(slot);
    d.push_back(result.day);
    store_.setStringForKey(resultKey(result.day, slot), encode(result));
    store_.setStringForKey(daysKey(slot), writeList(d));
    std::vector<int> p = pending(slot);
    p.push_back(result.day);
    // The round trip through text sorts the list again and removes a duplicate.
    store_.setStringForKey(pendingKey(slot), writeList(readList(writeList(p))));
    store_.flush();
    return true;
}

std::optional<Result> Store::result(int slot, int day) const {
    const std::string text = store_.getStringForKey(resultKey(day, slot));
    if (text.empty()) return std::nullopt;
    return decode(text);
}

Summary summarize(const engine::UserDefault& store, int slot, const Day& today) {
    // Only read: the store's readers are const, its writers are not called.
    const Store days(const_cast<engine::UserDefault&>(store));
    Summary s;
    const std::vector<int> played = days.days(slot);
    s.days = static_cast<int>(played.size());
    s.streak = days.streak(slot, today);
    s.bestStreak = days.bestStreak(slot);
    // A day without a readable result still counts in the days and streaks, but adds no points.
    for (int d : played)
        if (const std::optional<Result> r = days.result(slot, d)) s.totalPoints += r->points;
    return s;
}

int longestRun(const std::vector<int>& days) {
    int best = 0, run = 0;
    long last = 0;
    for (int d : days) {
        const long s = serialOf(d);
        // Serials 5, 6, 8 give runs of 1, 2, 1, so the best is 2; the days must be in ascending
        // order.
        run = (run > 0 && s == last + 1) ? run + 1 : 1;
        last = s;
        best = std::max(best, run);
    }
    return best;
}

int runEndingAt(const std::vector<int>& days, int day) {
    auto it = std::find(days.begin(), days.end(), day);
    if (it == days.end()) return 0;
    int run = 1;
    long s = serialOf(day);
    while (it != days.begin()) {
        --it;
        if (serialOf(*it) != s - 1) break;
        --s;
        ++run;
    }
    return run;
}

int Store::streak(int slot, const Day& today) const {
    const std::vector<int> d = days(slot);
    if (d.empty()) return 0;
    // The streak holds through the day after the last one played: with last serial 10, today 11
    // keeps it and 12 gives 0.
    if (today.serial() > serialOf(d.back()) + 1) return 0;
    return runEndingAt(d, d.back());
}

int Store::bestStreak(int slot) const {
    return longestRun(days(slot));
}

std::vector<int> Store::pending(int slot) const {
    return readList(store_.getStringForKey(pendingKey(slot)));
}

void Store::posted(int slot, int day) {
    std::vector<int> p = pending(slot);
    p.erase(std::remove(p.begin(), p.end(), day), p.end());
    store_.setStringForKey(pendingKey(slot), writeList(p));
    store_.flush();
}

void Store::forget(int slot) {
    // Results go first, because the list of days is what tells which result keys exist.
    for (int d : days(slot)) store_.setStringForKey(resultKey(d, slot), "");
    store_.setStringForKey(daysKey(slot), "");
    store_.setStringForKey(pendingKey(slot), "");
    store_.setIntegerForKey(startedKey(slot), 0);
    store_.flush();
}

}  // namespace daily
