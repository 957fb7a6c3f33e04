#pragma once
// The checks a ranking server makes on a posted daily result, with no engine
// and no trust in the client: it draws the day itself, replays every line of
// the calculation on the drawn plates, looks the word up in the dictionary the
// game plays with and in the drawn letters, and counts the points itself. The
// points the client claims must be those.
//
// What needs a search (the best value of the draw, the longest words) is
// worked out once per day (DayFacts), so that checking one result is a
// replay and one dictionary lookup.
#include <map>
#include <string>
#include <vector>

#include "daily/DailyDraw.h"
#include "daily/DailyResult.h"

class WordDictionary;

namespace daily {

// The day's draw and the best answers it allows.
struct DayFacts {
    Draw draw;
    int bestValue = 0;
    std::string bestCalculation;            // the solver's lines, as the game stores them
    std::vector<std::string> longestWords;  // as the dictionary spells them
    int bestLength = 0;                     // letters of the longest words (0: none)

    // Solves the draw and searches the longest words (a few milliseconds).
    static DayFacts forDay(const Day& day, WordDictionary& dictionary);
};

enum class Refusal {
    None,
    Malformed,       // not a result (the text does not decode)
    WrongDay,        // not today's challenge (nor yesterday's, posted late)
    BadName,         // not a profile name
    RefusedName,     // a name the server refuses
    Duplicate,       // the profile has a result for the day already
    BadCalculation,  // a line that cannot be played on the drawn plates
    NotTheLetters,   // a word the drawn letters do not make (the tiles cannot lay it)
    ForgedPoints,    // points other than the result earns (a word the dictionary
                     // does not hold is refused by the round and earns nothing)
};
const char* refusalName(Refusal refusal);

struct Verdict {
    Refusal refusal = Refusal::None;
    std::string why;
    Points points;
    bool accepted() const { return refusal == Refusal::None; }
};

// Checks the result against its day's facts (the caller has matched the day).
Verdict verify(const Result& result, const DayFacts& facts, const WordDictionary& dictionary);

// The points a result earns on its day, as the game counts them after a
// round: the same rules as verify, for the player's own device. A line that
// does not replay or a word that is not one earns nothing.
Points pointsFor(const Result& result, const DayFacts& facts, const WordDictionary& dictionary);

// The day's ranking: every accepted result of each day, ordered by points
// (more first), then time used (less first), then arrival.
class Ranking {
  public:
    struct Entry {
        std::string name;
        int points = 0;
        int tenths = 0;
        bool operator==(const Entry&) const = default;
    };

    // `refusedNames` are compared without case or accents. A result is taken
    // for the server's day and, posted late by a device that was offline, for
    // the `graceDays` days before it.
    Ranking(WordDictionary& dictionary, std::vector<std::string> refusedNames, int graceDays = 1);

    // Checks the result posted on `today` and keeps it when it passes.
    Verdict post(const Result& result, const Day& today);
    Verdict post(std::string_view text, const Day& today);

    // The first `count` entries of the day, best first.
    std::vector<Entry> top(int day, std::size_t count) const;
    // 1-based rank of the name on the day; 0 when it has no result. Equal
    // points in equal time share a rank (1st, 1st, 3rd); the list keeps them
    // in their order of arrival.
    int rankOf(int day, const std::string& name) const;
    std::size_t size(int day) const;

    // The day's facts, worked out on first use and kept.
    const DayFacts& facts(const Day& day);
    // Forgets the days before `day` (rankings and facts).
    void forgetBefore(int day);

    // The form in which names are compared: accents and case folded.
    static std::string nameKey(std::string_view name);

  private:
    struct Kept {
        Entry entry;
        long arrival = 0;
    };
    WordDictionary& dictionary_;
    std::vector<std::string> refusedKeys_;
    int graceDays_;
    long arrivals_ = 0;
    std::map<int, DayFacts> facts_;
    std::map<int, std::vector<Kept>> days_;             // sorted, best first
    std::map<int, std::map<std::string, long>> names_;  // name key -> arrival
};

}  // namespace daily
