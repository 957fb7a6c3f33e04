#pragma once
// The rules of a match: its state in the profile store (one copy of the keys
// for the solo match or challenge, one for the duo), the decision taken after
// each game (set won, drawn or still going, match over), the next game, the
// level decision after a solo win, and everything the end of a solo match
// writes to the campaign (medals, cups, unlocking, the run of a challenge).
// Plain rules on the store, no screen.
#include <array>
#include <string>
#include <vector>

#include "core/ProfileKeys.h"
#include "engine/UserDefault.h"
#include "match/CampaignRules.h"

namespace match {

enum class Kind { Solo, Duo };

// The keys of one match in a profile.
struct MatchKeys {
    profile::IntKey round;       // index of the current set, from 0
    profile::IntKey game;        // games played in the current set
    profile::IntKey myScore;     // set score of the profile's player
    profile::IntKey p2Score;     // set score of the adversary or the guest
    profile::IntKey myRoundWon;  // sets won by the profile's player
    profile::IntKey p2RoundWon;  // sets won by the adversary or the guest
};
const MatchKeys& keysOf(Kind kind);

struct MatchState {
    int round = 0;
    int game = 0;
    int myScore = 0;
    int p2Score = 0;
    int myRoundWon = 0;
    int p2RoundWon = 0;
    bool operator==(const MatchState&) const = default;
};
MatchState load(const engine::UserDefault& store, Kind kind, int slot);
// Writes the six keys (no flush).
void save(engine::UserDefault& store, Kind kind, int slot, const MatchState& state);

// What the game just played did to its set.
enum class SetResult {
    Going,       // the nominal games of the set are not all played
    Drawn,       // all played, equal scores: one more game of the same set
    PlayerWon,   // the profile's player had the strictly higher score
    OpponentWon  // the adversary or the guest had it
};

struct Decision {
    SetResult set = SetResult::Going;
    int decidedSet = 0;      // index of the set just decided (or drawn)
    bool matchOver = false;  // a player has two sets
    bool playerWonMatch = false;
    // Found decided: the match had been decided at an earlier visit (its
    // winner already holds two sets). Shown again as it ended, counted once.
    bool alreadyDecided = false;
    MatchState afterSet;  // the set counts updated, the finished set's scores kept
    MatchState next;      // what stays in the store: the next set starts from 0 when one begins
    // The game offered next (when the match goes on): its number in the set and its kind.
    int nextGame = 0;
    bool nextIsLetters = false;
};

// The decision after a visit: `state` as the rounds left it, `setLength` the
// nominal games per set (4, 8 or 12). Games alternate numbers (even count)
// and letters (odd count); a drawn set goes on with extra games until the
// scores differ; the first to two sets wins the match.
Decision decide(const MatchState& state, int setLength);

// The play mode of the next game: 4 numbers, 5 letters in solo; 6 and 7 in duo.
int playModeFor(Kind kind, bool letters);
// Its time: 45 s for numbers, 30 s for letters.
int gameTimeFor(bool letters);

// ---- after a solo win ----

enum class LevelDecision {
    LastMatchFirstWin,  // the last simple match won for the first time: level 12 opens, no announcement
    Replayed,           // a level already passed, or a challenge: nothing new
    NewLevel,           // the first win at the frontier: the next match is announced
};
// `gameLevel` the level played, `unlocked` the highest unlocked level.
LevelDecision levelDecision(int gameLevel, int unlocked);

// What the result layer offers at the place of the continue button, after the end of a solo match.
enum class EndButton {
    None,           // a simple match won: only the menu
    NextAdversary,  // a challenge match won before its last position
    ChallengeEnd,   // the last match of a challenge won: the end-of-challenge screen
    Restart,        // a defeat: play again from the start of the match or of the challenge
};

struct SoloEnd {
    EndButton button = EndButton::None;
    std::string sound;                      // played at the end, empty for none
    bool bigMedal = false;                  // a first win in two sets: the big medal and the medal text
    std::vector<std::string> achievements;  // to submit, in order
    std::string analyticsEvent;             // empty for none
    // The end of a completed challenge run.
    bool cupImproved = false;
    int cup = 0;                                          // the grade the run earned
    std::array<int, campaign::kRosterSize> runResults{};  // the run as it ended, for its banner
};

// The end of a solo match of `challenge` (0 for a simple match) against
// `adversary`, with `gameLevel` the level of the game context (already moved
// on when this win opened a new level). Reads the match keys, writes the
// medals, cups, counters and the unlocked level, then forgets the match
// (unless a challenge run goes on), and flushes.
SoloEnd endSoloMatch(engine::UserDefault& store, int slot, int challenge, int adversary, int gameLevel);

// The next match of a challenge run: the set counters cleared, the next
// adversary of the roster and the next position stored; flushes.
void goToNextAdversary(engine::UserDefault& store, int slot, int challenge);

// Replay after a defeat: the same adversary, or a challenge from its first
// match; the level kept and the match marked as set up; flushes. The caller refills the solo letter bag.
void restartMatch(engine::UserDefault& store, int slot, int challenge, int adversary, int level);

}  // namespace match
