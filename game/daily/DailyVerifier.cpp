/*
 * Works out what a daily result is worth from the day's own draw, and keeps a ranking of the
 * accepted ones in memory. A posted text is decoded, then passes the day, name, refused-name and
 * duplicate tests before verify() replays it, so the search behind a day's facts is not started
 * for a result those tests turn away. verify() and pointsFor() share check(), which gives the same
 * points to both. The facts, the rankings and the taken names are maps keyed by day number, and
 * forgetBefore() trims the three together.
 */
#include "daily/DailyVerifier.h"

#include <algorithm>

#include "core/WordDictionary.h"
#include "letters/WordSearch.h"
#include "numbers/NumbersSolver.h"

namespace daily {
namespace {

// Changes the bytes A to Z and leaves other bytes as they are, with no use of the locale.
std::string lower(std::string_view word) {
    std::string s(word);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// A reason may stand beside Refusal::None: a word missing from the dictionary is explained but not
// refused. Test the refusal, not the text, to know whether the result passed.
struct Checked {
    Points points;
    Refusal refusal = Refusal::None;
    std::string why;
};

// The two halves are scored apart: a calculation that fails to replay still lets the word earn its
// points, which pointsFor() relies on.
Checked check(const Result& result, const DayFacts& facts, const WordDictionary& dictionary) {
    Checked c;
    std::string why;
    const std::optional<int> value = replay(facts.draw.plates, result.lines, &why);
    if (!value) {
        c.refusal = Refusal::BadCalculation;
        c.why = why;
    } else {
        c.points.numbers = numbersPoints(!result.lines.empty(), *value, facts.draw.target, facts.bestValue);
    }
    if (!result.word.empty()) {
        if (!madeOfLetters(result.word, facts.draw.letters)) {
            // When both halves fail, the calculation's refusal and its reason are kept.
            if (c.refusal == Refusal::None) c.refusal = Refusal::NotTheLetters;
        } else if (dictionary.isMot(lower(result.word)).empty()) {
            // A word the round refused: a player may lay one, it earns nothing.
            if (c.why.empty()) c.why = "the word is not in the dictionary";
        } else {
            c.points.letters = lettersPoints(true, static_cast<int>(result.word.size()));
        }
    }
    return c;
}

}  // namespace

DayFacts DayFacts::forDay(const Day& day, WordDictionary& dictionary) {
    DayFacts f;
    f.draw = Draw::forDay(day);
    NumbersSolver solver;
    solver.findSolution(f.draw.target, f.draw.plates);
    f.bestValue = solver.bestValue();
    f.bestCalculation = solver.bestText();
    WordSearch search(dictionary);
    search.setDrawnLetters(f.draw.letters);
    search.selectLongestWord();
    // The words found are read from the dictionary, not from the search, so they are copied out
    // before initWordList() is called on it.
    f.longestWords = dictionary.longestWordList();
    dictionary.initWordList();
    // Measured on the converted word, since an accented letter takes more than one byte: "été" is
    // five bytes in UTF-8 for three letters.
    for (const std::string& w : f.longestWords)
        f.bestLength = std::max(f.bestLength, static_cast<int>(WordDictionary::convertWord(w).size()));
    return f;
}

const char* refusalName(Refusal refusal) {
    switch (refusal) {
        case Refusal::None:
            return "accepted";
        case Refusal::Malformed:
            return "malformed";
        case Refusal::WrongDay:
            return "wrong day";
        case Refusal::BadName:
            return "bad name";
        case Refusal::RefusedName:
            return "refused name";
        case Refusal::Duplicate:
            return "duplicate";
        case Refusal::BadCalculation:
            return "bad calculation";
        case Refusal::NotTheLetters:
            return "not the letters";
        case Refusal::ForgedPoints:
            return "forged points";
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new refusal has no text.
    return "?";
}

// A bad name returns before anything is counted, with zero points. After the other refusals the
// verdict still carries the points the result really earned.
Verdict verify(const Result& result, const DayFacts& facts, const WordDictionary& dictionary) {
    Verdict v;
    if (!isAcceptableName(result.name)) {
        v.refusal = Refusal::BadName;
        return v;
    }
    Checked c = check(result, facts, dictionary);
    v.points = c.points;
    v.refusal = c.refusal;
    v.why = c.why;
    // The claim must match exactly: with 9 points earned, claims of 12 and of 5 are both refused.
    // An earlier refusal is not replaced by this one.
    if (v.accepted() && result.points != v.points.total()) {
        v.refusal = Refusal::ForgedPoints;
        v.why =
            "claims " + std::to_string(result.points) + " points, earns " + std::to_string(v.points.total());
    }
    return v;
}

// Looks neither at the name nor at the points written in the result, and drops the refusal: a half
// that fails just adds nothing.
Points pointsFor(const Result& result, const DayFacts& facts, const WordDictionary& dictionary) {
    return check(result, facts, dictionary).points;
}

// The refused names are turned into keys once, so that post() compares key with key.
Ranking::Ranking(WordDictionary& dictionary, std::vector<std::string> refusedNames, int graceDays)
    : dictionary_(dictionary), graceDays_(graceDays) {
    for (const std::string& n : refusedNames)
        if (!n.empty()) refusedKeys_.push_back(nameKey(n));
}

std::string Ranking::nameKey(std::string_view name) {
    // Capitals to small letters first, the accented ones of French too (À to Þ
    // but ×, and Œ), so that folding takes the accents off all of them.
    std::string small(name);
    for (std::size_t i = 0; i < small.size(); ++i) {
        unsigned char& c = reinterpret_cast<unsigned char&>(small[i]);
        if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
        if (i + 1 < small.size()) {
            unsigned char& next = reinterpret_cast<unsigned char&>(small[i + 1]);
            // In UTF-8, À to Þ are C3 80 to C3 9E and their small letters lie 0x20 higher: É, C3
            // 89, becomes é, C3 A9. C3 97 is ×, which the same step would turn into ÷. The extra
            // ++i passes over the second byte just changed.
            if (c == 0xC3 && next >= 0x80 && next <= 0x9E && next != 0x97)
                next += 0x20, ++i;
            else if (c == 0xC5 && next == 0x92)
                next = 0x93, ++i;
        }
    }
    std::string key = WordDictionary::convertWord(small);
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return key;
}

// The reference stays good while other days are added, as map nodes do not move, but not after
// forgetBefore() has erased its day.
const DayFacts& Ranking::facts(const Day& day) {
    auto it = facts_.find(day.number());
    if (it == facts_.end()) it = facts_.emplace(day.number(), DayFacts::forDay(day, dictionary_)).first;
    return it->second;
}

Verdict Ranking::post(std::string_view text, const Day& today) {
    Verdict v;
    const std::optional<Result> r = decode(text, &v.why);
    if (!r) {
        v.refusal = Refusal::Malformed;
        return v;
    }
    return post(*r, today);
}

Verdict Ranking::post(const Result& result, const Day& today) {
    Verdict v;
    Day day;
    // Compared by serial, not by day number, so that a month's end does not matter: 20270301 and
    // 20270228 are 73 apart as numbers but one day apart. With one grace day, yesterday and today
    // are open and tomorrow is not.
    if (!Day::fromNumber(result.day, day) || today.serial() - day.serial() > graceDays_ ||
        day.serial() > today.serial()) {
        v.refusal = Refusal::WrongDay;
        v.why = "the challenge of " + std::to_string(result.day) + " is not open";
        return v;
    }
    if (!isAcceptableName(result.name)) {
        v.refusal = Refusal::BadName;
        return v;
    }
    const std::string key = nameKey(result.name);
    if (std::find(refusedKeys_.begin(), refusedKeys_.end(), key) != refusedKeys_.end()) {
        v.refusal = Refusal::RefusedName;
        return v;
    }
    // The name is entered only after the result is accepted, so a player whose result was refused
    // may post again for the day.
    auto& names = names_[result.day];
    if (names.count(key)) {
        v.refusal = Refusal::Duplicate;
        return v;
    }
    v = verify(result, facts(day), dictionary_);
    if (!v.accepted()) return v;

    Kept kept{{result.name, v.points.total(), result.tenths()}, ++arrivals_};
    names.emplace(key, kept.arrival);
    std::vector<Kept>& list = days_[result.day];
    auto before = [](const Kept& a, const Kept& b) {
        if (a.entry.points != b.entry.points) return a.entry.points > b.entry.points;
        if (a.entry.tenths != b.entry.tenths) return a.entry.tenths < b.entry.tenths;
        return a.arrival < b.arrival;
    };
    // The arrival number grows with each result kept, so a newcomer equal in points and time goes
    // after those already there and the list stays sorted without a new sort.
    list.insert(std::upper_bound(list.begin(), list.end(), kept, before), kept);
    return v;
}

std::vector<Ranking::Entry> Ranking::top(int day, std::size_t count) const {
    std::vector<Entry> out;
    auto it = days_.find(day);
    if (it == days_.end()) return out;
    for (const Kept& k : it->second) {
        if (out.size() == count) break;
        out.push_back(k.entry);
    }
    return out;
}

// Names are compared by key, so case and accents do not matter. With 60 points, then two entries
// of 50 in equal time, then 40, the ranks are 1, 2, 2 and 4.
int Ranking::rankOf(int day, const std::string& name) const {
    auto it = days_.find(day);
    if (it == days_.end()) return 0;
    const std::vector<Kept>& list = it->second;
    const std::string key = nameKey(name);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (nameKey(list[i].entry.name) != key) continue;
        // Equal points in equal time share the place of the first of them.
        while (i > 0 && list[i - 1].entry.points == list[i].entry.points &&
               list[i - 1].entry.tenths == list[i].entry.tenths)
            --i;
        return static_cast<int>(i + 1);
    }
    return 0;
}

std::size_t Ranking::size(int day) const {
    auto it = days_.find(day);
    return it == days_.end() ? 0 : it->second.size();
}

// The day itself is kept, since lower_bound() stops at it. A day forgotten while still open would
// accept the same names again, as its taken names go too.
void Ranking::forgetBefore(int day) {
    facts_.erase(facts_.begin(), facts_.lower_bound(day));
    days_.erase(days_.begin(), days_.lower_bound(day));
    names_.erase(names_.begin(), names_.lower_bound(day));
}

}  // namespace daily
