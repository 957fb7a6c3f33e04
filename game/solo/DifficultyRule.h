#pragma once
// The adaptive difficulty of the hosts that answer on the device (desktop,
// web): the game reports each round's start and end; per profile and per kind
// of round (numbers, letters), the outcomes of the last rounds of solo play
// decide how the computer opponent plays:
//
//   1  a stronger opponent, when the player wins clearly more than the target share
//   2  a weaker one, when clearly less
//   0  as the adversary's level says
//
// That is the state kept. The answer the game is given follows how each
// round reads it: the numbers round takes 1 as more precise and 2 as less,
// while the letters round's length tables take 1 as shorter words and 2 as
// longer ones, so for letters the two answers are swapped (answerFor).
//
// with hysteresis: an answer of 1 or 2 holds until the share crosses back
// over the target, so one round more or less does not flip it. Training
// rounds (their tags end in "_Train") are not counted.
#include <optional>
#include <string>

#include "engine/UserDefault.h"

namespace difficulty {

// The whole rule, as data.
struct Table {
    int window;      // the last rounds counted
    int minRounds;   // rounds counted before any answer other than 0
    double raiseAt;  // share won at or above which the answer becomes 1
    double lowerAt;  // share won at or below which the answer becomes 2
    double target;   // 1 goes back to 0 at or below it, 2 at or above it
};
inline constexpr Table kTable{8, 4, 0.70, 0.30, 0.50};

// A won round counts 1, a draw 1/2, a lost or abandoned round 0.
inline constexpr char kWon = 'W', kDraw = 'D', kLost = 'L';

enum class RoundKind { Numbers, Letters };

// One profile's state for one kind of round: the outcomes counted, oldest
// first, and the answer they lead to. Stored as "ANSWER:OUTCOMES" ("1:WWDWLW").
struct State {
    std::string outcomes;
    int answer = 0;

    std::string text() const;
    // A damaged text gives the empty state.
    static State parse(const std::string& text);
};

// The share of points won by these outcomes (0 when there are none).
double shareWon(const std::string& outcomes);
// The state after one more round (kWon, kDraw or kLost).
State afterRound(const State& state, char outcome, const Table& table = kTable);

// The answer the game is given for a kept state's answer (1 stronger, 2 weaker).
int answerFor(RoundKind kind, int stateAnswer);

// The kind of a solo round's stage tag ("Numbers_03", "Letters_10"); nothing
// for a training tag or any other.
std::optional<RoundKind> soloKindOf(const std::string& tag);
// An askbluai_Result as counted (abandoned as lost); 0 for an unknown value.
char outcomeOf(int result);

// The store key of a profile's state for a kind of round.
std::string storeKey(RoundKind kind, int slot);

// The service over the profile store, fed by the bridge's calls. The state of
// the profile in use (the store's current slot) is read and written at each
// report; the answer of askBLUDiff is computed at once.
class LocalDifficulty {
  public:
    explicit LocalDifficulty(const Table& table = kTable) : table_(table) {}

    void stageStarted(engine::UserDefault& store, const std::string& tag);
    void askBLUDiff(engine::UserDefault& store, const std::string& tag);
    int getBLUDiff() const { return answer_; }
    // Counts the round started last, once; a round outside solo play is not counted.
    void stageEnded(engine::UserDefault& store, int result);

  private:
    Table table_;
    std::optional<RoundKind> pending_;
    int answer_ = 0;
};

}  // namespace difficulty
