/*
 * Judges a round from the length and validity of both words, then turns the verdict into scores
 * and result codes and adds them to the stored profile. decide yields a Kind, effects combines it
 * with the answers, and addPoints stores the amounts. effects doesn't check that the kind fits the
 * answers, so both must come from the same round.
 */
#include "letters/LettersOutcome.h"

#include <algorithm>
#include <cstdlib>

#include "core/Profile.h"
#include "core/WordDictionary.h"
#include "engine/UserDefault.h"

int LettersOutcome::lettersIn(std::string_view word) {
    // Measured after conversion, because an accented letter can take more than one byte in the raw
    // text.
    return static_cast<int>(WordDictionary::convertWord(word).size());
}

int LettersOutcome::howFor(const Answers& a) {
    const int gap = std::abs(a.l1 - a.l2);
    // Lengths 9 and 6 give 2, and so does an invalid word on either side; valid words of 7 and 6
    // letters give 1.
    if (gap > 2 || !a.v1 || !a.v2) return 2;
    return gap == 1 ? 1 : 0;
}

LettersOutcome::Decision LettersOutcome::decide(const Answers& a) {
    const int how = howFor(a);
    // The middle value is 1 when the first player wins, 0 when he loses and 3 for a draw.
    auto won = [&](Kind k) { return Decision{k, 1, how}; };
    auto lost = [&](Kind k) { return Decision{k, 0, how}; };
    // The longer word is judged first, and the shorter one wins only if the longer is invalid: 8
    // letters invalid against 6 valid gives kP2WinValeurFaute.
    if (a.l1 > a.l2) {
        if (a.v1) return won(a.l1 == a.lb ? kIWinLMLPL : kIWinMotLong);
        if (a.v2) return lost(kP2WinValeurFaute);
        return Decision{kDrawValeurFaute, 3, 0};
    }
    if (a.l1 < a.l2) {
        if (a.v2) return lost(a.l2 == a.lb ? kP2WinLMLPL : kP2WinMotLong);
        if (a.v1) return won(kIWinValeurFaute);
        return Decision{kDrawValeurFaute, 3, 0};
    }
    if (a.v1 && a.v2) return Decision{kDrawMotLong, 3, 0};
    if (a.v1) return won(kIWinValeurFaute);
    if (a.v2) return lost(kP2WinValeurFaute);
    return Decision{kDrawValeurFaute, 3, how};
}

LettersOutcome::Effects LettersOutcome::effects(Kind kind, const Answers& a) {
    Effects e;
    // A loser's result is 3 for a valid word that was beaten and 4 for an invalid one.
    const int p2Lost = a.v2 ? 3 : 4;
    const int p1Lost = a.v1 ? 3 : 4;
    switch (kind) {
        case kIWinLMLPL:
        case kIWinMotLong:
            e.total = a.l1;
            e.myScore = a.l1;
            e.p1Result = kind == kIWinLMLPL ? 1 : 2;
            e.p2Result = p2Lost;
            e.pointsWon = a.l1;
            break;
        case kIWinValeurFaute:
            e.total = a.l1;
            // A win by the other's fault scores the length of the invalid word: 6 valid letters
            // against 8 invalid ones give a score of 8, while total takes the player's own 6.
            e.myScore = a.l2;
            e.p1Result = 2;
            e.p2Result = 4;
            e.pointsWon = a.l2;
            break;
        case kP2WinLMLPL:
        case kP2WinMotLong:
            e.p2Score = a.l2;
            e.p1Result = p1Lost;
            e.p2Result = kind == kP2WinLMLPL ? 1 : 2;
            e.pointsWon = a.l2;
            break;
        case kP2WinValeurFaute:
            // The same rule for the second player, who scores the length of the first player's
            // invalid word.
            e.p2Score = a.l1;
            e.p1Result = 4;
            e.p2Result = 2;
            e.pointsWon = a.l1;
            break;
        case kDrawMotLong:
            e.total = a.l1;
            e.myScore = a.l1;
            // The lengths are equal in this draw, so l1 serves for both players.
            e.p2Score = a.l1;
            e.p1Result = 2;
            e.p2Result = 2;
            e.pointsWon = a.l1;
            break;
        case kDrawValeurFaute:
            // Neither word was valid, so the effects keep their defaults.
            break;
    }
    return e;
}

const char* LettersOutcome::name(Kind kind) {
    switch (kind) {
        case kIWinLMLPL:
            return "goIWinLMLPL";
        case kIWinMotLong:
            return "goIWinMotLong";
        case kIWinValeurFaute:
            return "goIWinValeurFaute";
        case kP2WinLMLPL:
            return "goP2WinLMLPL";
        case kP2WinMotLong:
            return "goP2WinMotLong";
        case kP2WinValeurFaute:
            return "goP2WinValeurFaute";
        case kDrawMotLong:
            return "goDrawMotLong";
        case kDrawValeurFaute:
            return "goDrawValeurFaute";
    }
    return "";
}

namespace {

namespace keys = profile::keys;

void addTo(engine::UserDefault& store, profile::IntKey key, int slot, int amount) {
    profile::Profile(store, slot).add(key, amount);
}

}  // namespace

void LettersOutcome::addPoints(engine::UserDefault& store, int slot, const Effects& e, bool duo) {
    if (e.myScore) addTo(store, duo ? keys::duoMyScore : keys::soloMyScore, slot, e.myScore);
    if (e.p2Score) addTo(store, duo ? keys::duoP2Score : keys::soloP2Score, slot, e.p2Score);
    // The running total is kept for solo play only, and amounts of zero are not written.
    if (e.total && !duo) addTo(store, keys::soloTotalPoints, slot, e.total);
}

void LettersOutcome::countTrainingWord(engine::UserDefault& store, int slot, int letters, bool valid) {
    addTo(store, keys::letterPlayCount, slot, 1);
    // The word has already been counted as played; only valid words of eight letters or more go on
    // to the long-word counters.
    if (!valid || letters < 8) return;
    static constexpr profile::IntKey kLongWordCounts[] = {
        keys::letterLongest8Count, keys::letterLongest9Count, keys::letterLongest10Count};
    // Nine letters give index 1, and anything above ten shares index 2 with ten. The check above
    // keeps the index from going negative.
    addTo(store, kLongWordCounts[std::min(letters, 10) - 8], slot, 1);
}

void LettersOutcome::countMatchGame(engine::UserDefault& store, int slot, bool duo) {
    addTo(store, duo ? keys::duoGame : keys::soloGame, slot, 1);
    // addPoints doesn't flush, so points added before this call are in the store when it is
    // flushed here.
    store.flush();
}
