/*
 * Keeps the rules of a match of sets, working directly on the counters in the profile store under
 * one slot. A visit loads the six counters into a MatchState and passes it to decide, which
 * touches no storage and returns both the standings to show and the state to play on from; save
 * writes a state back. When a solo match is over, endSoloMatch turns the stored counters into
 * medals, cups and statistics and picks the button to offer. The set counters must already be in
 * the store by then, because it reads the result from there. goToNextAdversary and restartMatch
 * then prepare the store for the match behind that button.
 */
#include "match/MatchRules.h"

#include "core/Achievements.h"
#include "core/Profile.h"
#include "core/ProfileStore.h"

namespace match {

namespace {

namespace keys = profile::keys;

// Filled by position, so the order must follow the fields of MatchKeys. Two swapped entries would
// still compile and silently exchange, say, the two players' scores.
constexpr MatchKeys kSoloKeys = {
    keys::soloRound,   keys::soloGame,       keys::soloMyScore,
    keys::soloP2Score, keys::soloMyRoundWon, keys::soloP2RoundWon,
};
constexpr MatchKeys kDuoKeys = {
    keys::duoRound,   keys::duoGame,       keys::duoMyScore,
    keys::duoP2Score, keys::duoMyRoundWon, keys::duoP2RoundWon,
};

constexpr int kSetsToWin = 2;

void add(engine::UserDefault& store, const std::string& key, int n) {
    store.setIntegerForKey(key, store.getIntegerForKey(key) + n);
}

// Forgets the solo match in progress (the profile store's own reset; it writes no text).
void resetSoloMatch(engine::UserDefault& store, int slot, bool full) {
    ProfileStore(store, [](const std::string& key) { return key; }).resetCurrentGameData(slot, full);
}

}  // namespace

// Returns a reference to a table of static lifetime, so callers may hold on to it. Every kind
// other than Duo gets the solo keys.
const MatchKeys& keysOf(Kind kind) {
    return kind == Kind::Duo ? kDuoKeys : kSoloKeys;
}

MatchState load(const engine::UserDefault& store, Kind kind, int slot) {
    const MatchKeys& k = keysOf(kind);
    MatchState s;
    s.round = store.getIntegerForKey(profile::slotted(k.round, slot));
    s.game = store.getIntegerForKey(profile::slotted(k.game, slot));
    s.myScore = store.getIntegerForKey(profile::slotted(k.myScore, slot));
    s.p2Score = store.getIntegerForKey(profile::slotted(k.p2Score, slot));
    s.myRoundWon = store.getIntegerForKey(profile::slotted(k.myRoundWon, slot));
    s.p2RoundWon = store.getIntegerForKey(profile::slotted(k.p2RoundWon, slot));
    return s;
}

// Does not flush, unlike the functions below that change the store; that is left to the caller.
void save(engine::UserDefault& store, Kind kind, int slot, const MatchState& s) {
    const MatchKeys& k = keysOf(kind);
    store.setIntegerForKey(profile::slotted(k.round, slot), s.round);
    store.setIntegerForKey(profile::slotted(k.game, slot), s.game);
    store.setIntegerForKey(profile::slotted(k.myScore, slot), s.myScore);
    store.setIntegerForKey(profile::slotted(k.p2Score, slot), s.p2Score);
    store.setIntegerForKey(profile::slotted(k.myRoundWon, slot), s.myRoundWon);
    store.setIntegerForKey(profile::slotted(k.p2RoundWon, slot), s.p2RoundWon);
}

// Works out the standings without writing them. afterSet includes the set just closed but keeps
// its scores for display, while next is what the following game starts from. With setLength 4,
// game 4 and scores 30 to 20 in round 0, afterSet has one more set for the player at 30 to 20, and
// next is round 1, game 0, scores 0 to 0.
Decision decide(const MatchState& state, int setLength) {
    Decision d;
    d.afterSet = d.next = state;
    d.decidedSet = state.round;
    if (state.myRoundWon >= kSetsToWin || state.p2RoundWon >= kSetsToWin) {
        // Decided at an earlier visit: its sets were counted then.
        d.alreadyDecided = d.matchOver = true;
        d.playerWonMatch = state.myRoundWon >= kSetsToWin;
        d.set = d.playerWonMatch ? SetResult::PlayerWon : SetResult::OpponentWon;
        return d;
    }
    // Uses >= because a drawn set runs past its length: the state is kept, one more game is
    // played, and the set is tested again after it until the scores differ.
    if (state.game >= setLength) {
        if (state.myScore == state.p2Score) {
            d.set = SetResult::Drawn;
        } else if (state.myScore > state.p2Score) {
            d.set = SetResult::PlayerWon;
            ++d.afterSet.myRoundWon;
        } else {
            d.set = SetResult::OpponentWon;
            ++d.afterSet.p2RoundWon;
        }
        d.next = d.afterSet;
        // Equality is enough here: the early return above leaves both sides below two sets, and
        // one game adds at most one.
        if (d.afterSet.myRoundWon == kSetsToWin || d.afterSet.p2RoundWon == kSetsToWin) {
            d.matchOver = true;
            d.playerWonMatch = d.afterSet.myRoundWon == kSetsToWin;
            return d;
        }
        // A draw skips this, so the round, the game count and the level scores carry over into the
        // extra game.
        if (d.set != SetResult::Drawn) {
            d.next.round = state.round + 1;
            d.next.game = d.next.myScore = d.next.p2Score = 0;
        }
    }
    d.nextGame = d.next.game;
    // Even games are numbers and odd ones letters, so each new set opens with numbers.
    d.nextIsLetters = d.next.game % 2 == 1;
    return d;
}

// Gives 4 and 5 for solo numbers and letters, 6 and 7 for duo.
int playModeFor(Kind kind, bool letters) {
    return (kind == Kind::Duo ? 6 : 4) + (letters ? 1 : 0);
}

int gameTimeFor(bool letters) {
    return letters ? 30 : 45;
}

// The test for level 11 has to come first, since 11 with 11 unlocked would otherwise fall through
// to NewLevel. Level 5 with 7 unlocked is Replayed, 5 with 5 is NewLevel, and 11 with 12 is
// Replayed.
LevelDecision levelDecision(int gameLevel, int unlocked) {
    if (gameLevel == 11 && unlocked <= 11) return LevelDecision::LastMatchFirstWin;
    if (gameLevel < unlocked || gameLevel > 11) return LevelDecision::Replayed;
    return LevelDecision::NewLevel;
}

SoloEnd endSoloMatch(engine::UserDefault& store, int slot, int challenge, int adversary, int gameLevel) {
    using namespace campaign;
    engine::UserDefault::FlushGroup oneWrite(store);
    SoloEnd end;
    // The result, position, lost sets and level are all read before the reset at the end clears
    // the match in progress.
    const bool won = store.getIntegerForKey(profile::slotted(keys::soloMyRoundWon, slot)) == 2;
    const int position = store.getIntegerForKey(profile::slotted(keys::soloChallengePos, slot));
    const int lostSets = store.getIntegerForKey(profile::slotted(keys::soloP2RoundWon, slot));
    const int level = store.getIntegerForKey(profile::slotted(keys::soloLevel, slot));
    const int medal = medalForWin(lostSets);

    if (challenge >= 1) {
        if (won && position < kRosterSize - 1) {
            // The run goes on: the match keys stay until the next adversary is met.
            store.setIntegerForKey(runResultKey(challenge, position, slot), medal);
            end.sound = "Sounds/win_2a.m4v";
            end.button = EndButton::NextAdversary;
            store.flush();
            return end;
        }
        // Reached only when a run ends, by a defeat or by a win over the last adversary, so a run
        // counts once however many matches it took.
        add(store, profile::slotted(keys::challengePlayCount, slot), 1);
        if (!won) {
            end.button = EndButton::Restart;
        } else {
            // The last medal must be stored before the loop below, which reads the whole roster
            // back to grade the cup.
            store.setIntegerForKey(runResultKey(challenge, position, slot), medal);
            add(store, profile::slotted(keys::challengeWinCount, slot), 1);
            for (int i = 0; i < kRosterSize; ++i)
                end.runResults[i] = store.getIntegerForKey(runResultKey(challenge, i, slot));
            const int grade = cupGrade(end.runResults);
            const int held = store.getIntegerForKey(cupKey(challenge, slot));
            // A cup is only ever replaced by a higher grade. Holding 1 and earning 3 passes 2 and
            // 3 to cupIds, leaving out the grade already held.
            end.cupImproved = held < grade;
            end.cup = grade;
            if (end.cupImproved) {
                store.setIntegerForKey(cupKey(challenge, slot), grade);
                end.achievements = achievements::cupIds(challenge, held + 1, grade);
                end.sound = "Sounds/win_3b.m4v";
            } else {
                end.sound = "Sounds/win_3a.m4v";
            }
            end.button = EndButton::ChallengeEnd;
        }
    } else {
        const std::string adversaryMedal = adversaryMedalKey(adversary, slot);
        const int held = store.getIntegerForKey(adversaryMedal);
        if (won && medal == kWonInTwo) {
            if (held == kWonInTwo) {
                end.sound = "Sounds/win_2a.m4v";
            } else {
                store.setIntegerForKey(adversaryMedal, kWonInTwo);
                store.setIntegerForKey(levelMedalKey(level, slot), kWonInTwo);
                end.bigMedal = true;
                end.achievements.push_back(achievements::twoSetWinId(adversary));
                end.sound = "Sounds/win_2b.m4v";
            }
            add(store, profile::slotted(keys::soloWinIn2Count, slot), 1);
        } else if (won) {
            // Written only where no medal is held, so a win in three sets never lowers an earlier
            // win in two.
            if (held == kNotWon) {
                store.setIntegerForKey(adversaryMedal, kWonInThree);
                store.setIntegerForKey(levelMedalKey(level, slot), kWonInThree);
            }
            end.sound = "Sounds/win_2a.m4v";
            add(store, profile::slotted(keys::soloWinIn3Count, slot), 1);
        } else {
            add(store, profile::slotted(keys::soloLossCount, slot), 1);
            end.button = EndButton::Restart;
        }
        if (store.getIntegerForKey(unlockedLevelKey(slot)) < gameLevel) {
            store.setIntegerForKey(unlockedLevelKey(slot), unlockedValueFor(gameLevel));
            end.analyticsEvent = firstWinEvent(adversary);
        }
    }
    resetSoloMatch(store, slot, true);
    store.flush();
    return end;
}

// Expects a position below the last of the roster, the case in which endSoloMatch offers
// NextAdversary. From position 2 it stores position 3 and the adversary found there.
void goToNextAdversary(engine::UserDefault& store, int slot, int challenge) {
    engine::UserDefault::FlushGroup oneWrite(store);  // never the reset without the new adversary
    const std::string positionKey = profile::slotted(keys::soloChallengePos, slot);
    const int position = store.getIntegerForKey(positionKey);
    resetSoloMatch(store, slot, false);
    store.setIntegerForKey(profile::slotted(keys::adversary, slot),
                           campaign::rosterAdversary(challenge, position + 1));
    store.setIntegerForKey(positionKey, position + 1);
    store.flush();
}

// In a challenge the adversary argument is ignored: the run starts again at position 0 against the
// first of its roster. The set and score counters are not touched here.
void restartMatch(engine::UserDefault& store, int slot, int challenge, int adversary, int level) {
    if (challenge == 0) {
        store.setIntegerForKey(profile::slotted(keys::adversary, slot), adversary);
    } else {
        store.setIntegerForKey(profile::slotted(keys::soloChallenge, slot), challenge);
        store.setIntegerForKey(profile::slotted(keys::soloChallengePos, slot), 0);
        store.setIntegerForKey(profile::slotted(keys::adversary, slot),
                               campaign::rosterAdversary(challenge, 0));
    }
    store.setIntegerForKey(profile::slotted(keys::soloLevel, slot), level);
    store.setBoolForKey(profile::slotted(keys::soloNewGame, slot), false);
    store.flush();
}

}  // namespace match
