/*
 * Keeps a short history of solo outcomes and turns it into a difficulty answer of 0, 1 or 2.
 * stageStarted remembers the kind of round, stageEnded uses it once to add the outcome to the
 * stored text, and askBLUDiff reads that text to set what getBLUDiff returns. The rule itself is
 * in free functions without state; the history lives in the store.
 */
#include "solo/DifficultyRule.h"

#include "core/Profile.h"
#include "solo/DifficultyCodes.h"

namespace difficulty {

std::string State::text() const {
    return std::to_string(answer) + ":" + outcomes;
}

// "1:WWD" gives answer 1 with three outcomes, and "0:" is valid too. "3:WW", "1WW" or an empty
// text give the default state. The fields are set only once the whole text has passed, so a bad
// text is never half taken.
State State::parse(const std::string& text) {
    State s;
    if (text.size() < 2 || text[1] != ':' || text[0] < '0' || text[0] > '2') return s;
    for (std::size_t i = 2; i < text.size(); ++i)
        if (text[i] != kWon && text[i] != kDraw && text[i] != kLost) return s;
    s.answer = text[0] - '0';
    s.outcomes = text.substr(2);
    return s;
}

double shareWon(const std::string& outcomes) {
    // Avoids dividing by zero. Otherwise "WWDL" gives 2.5 / 4 = 0.625.
    if (outcomes.empty()) return 0;
    double points = 0;
    for (char c : outcomes) points += c == kWon ? 1.0 : (c == kDraw ? 0.5 : 0.0);
    return points / static_cast<double>(outcomes.size());
}

// With kTable, "WWWL" has a share of 0.75 and raises the answer to 1. One more loss gives 0.6,
// between the limits, and the 1 holds; another gives 3 / 6 = 0.5, the target, and it returns to 0.
State afterRound(const State& state, char outcome, const Table& table) {
    State next = state;
    next.outcomes += outcome;
    if (static_cast<int>(next.outcomes.size()) > table.window)
        next.outcomes.erase(0, next.outcomes.size() - static_cast<std::size_t>(table.window));
    // Too short a history gives 0 even if the state held 1 or 2.
    if (static_cast<int>(next.outcomes.size()) < table.minRounds) {
        next.answer = 0;
        return next;
    }
    const double share = shareWon(next.outcomes);
    if (share >= table.raiseAt)
        next.answer = 1;
    else if (share <= table.lowerAt)
        next.answer = 2;
    else if ((next.answer == 1 && share <= table.target) || (next.answer == 2 && share >= table.target))
        next.answer = 0;
    return next;
}

int answerFor(RoundKind kind, int stateAnswer) {
    if (kind == RoundKind::Letters && stateAnswer != 0) return stateAnswer == 1 ? 2 : 1;
    return stateAnswer;
}

std::optional<RoundKind> soloKindOf(const std::string& tag) {
    // The stem must be followed by digits up to the end: "Numbers_03" passes, "Numbers_" and
    // "Numbers_03_Train" do not.
    auto numbered = [&](const std::string& stem) {
        if (tag.rfind(stem, 0) != 0 || tag.size() == stem.size()) return false;
        for (std::size_t i = stem.size(); i < tag.size(); ++i)
            if (tag[i] < '0' || tag[i] > '9') return false;
        return true;
    };
    if (numbered("Numbers_")) return RoundKind::Numbers;
    if (numbered("Letters_")) return RoundKind::Letters;
    return std::nullopt;
}

char outcomeOf(int result) {
    switch (result) {
        case askbluai_Result_Won:
            return kWon;
        case askbluai_Result_Draw:
            return kDraw;
        case askbluai_Result_Lost:
        case askbluai_Result_Abandoned:
            return kLost;
        default:
            return 0;
    }
}

std::string storeKey(RoundKind kind, int slot) {
    return profile::slotted(
        kind == RoundKind::Numbers ? profile::keys::numbersDifficulty : profile::keys::lettersDifficulty,
        slot);
}

namespace {
int currentSlot(const engine::UserDefault& store) {
    return profile::currentSlot(store);
}
}  // namespace

void LocalDifficulty::stageStarted(engine::UserDefault&, const std::string& tag) {
    // A tag outside solo play clears the pending kind, so that its end is not counted for an
    // earlier round.
    pending_ = soloKindOf(tag);
}

void LocalDifficulty::askBLUDiff(engine::UserDefault& store, const std::string& tag) {
    const std::optional<RoundKind> kind = soloKindOf(tag);
    answer_ = kind
                  ? answerFor(*kind,
                              State::parse(store.getStringForKey(storeKey(*kind, currentSlot(store)))).answer)
                  : 0;
}

void LocalDifficulty::stageEnded(engine::UserDefault& store, int result) {
    const std::optional<RoundKind> kind = pending_;
    // Cleared before the early return, so that a second end report, or one after an unknown
    // result, counts nothing.
    pending_.reset();
    const char outcome = outcomeOf(result);
    if (!kind || !outcome) return;
    const std::string key = storeKey(*kind, currentSlot(store));
    const State next = afterRound(State::parse(store.getStringForKey(key)), outcome, table_);
    store.setStringForKey(key, next.text());
    store.flush();
}

}  // namespace difficulty
