/*
 * Turns the figures of a finished round into text keys, medals and report numbers, from its
 * arguments and constant tables alone. The training half picks a speed medal with its awards, then
 * an evaluation whose result and how feed the stage report. The match half maps an outcome code to
 * a label, to whether it scored and to a title. Nothing is kept between calls, so the functions
 * can run in any order, and an input outside a rule gives an empty medal or an empty key.
 */
#include "match/FeedbackRules.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace feedback {

// ---- training speed medals ----

namespace {

const char* const kNumbersPictures[3] = {
    "GFX/RECOMPENSES/ct_medal_cb_or_big.png",
    "GFX/RECOMPENSES/ct_medal_cb_argent_big.png",
    "GFX/RECOMPENSES/ct_medal_cb_bronze_big.png",
};

// [length - 8][gold, silver, bronze]
const char* const kLettersPictures[3][3] = {
    {"GFX/RECOMPENSES/ct_medal_8l_or_big.png", "GFX/RECOMPENSES/ct_medal_8l_argent_big.png",
     "GFX/RECOMPENSES/ct_medal_8l_bronze_big.png"},
    {"GFX/RECOMPENSES/ct_medal_9l_or_big.png", "GFX/RECOMPENSES/ct_medal_9l_argent_big.png",
     "GFX/RECOMPENSES/ct_medal_9l_bronze_big.png"},
    {"GFX/RECOMPENSES/ct_medal_10l_or_big.png", "GFX/RECOMPENSES/ct_medal_10l_argent_big.png",
     "GFX/RECOMPENSES/ct_medal_10l_bronze_big.png"},
};

// The first limit the time is under (0, 1, 2), or 3 when it is under none.
int firstLimitUnder(float passedTime, const int (&limits)[3]) {
    // The limits must rise, as the first match wins. The comparison is strict: with 25, 45 and 90,
    // a time of exactly 25 s gives index 1.
    for (int i = 0; i < 3; ++i)
        if (passedTime < static_cast<float>(limits[i])) return i;
    return 3;
}

}  // namespace

SpeedMedal numbersMedal(int gameTime, int target, int playerValue, float passedTime) {
    SpeedMedal medal;
    if (gameTime == -1 || playerValue != target) return medal;
    const int first = firstLimitUnder(passedTime, achievements::kNumbersSpeedLimits);
    if (first == 3) return medal;
    // Shifts the limit index past Medal::None. A time of 30 s gives first = 1, so Silver, the
    // awards for limits 1 and 2, and the second picture.
    medal.medal = static_cast<Medal>(first + 1);
    for (int limit = first; limit < 3; ++limit) medal.awards.push_back(achievements::numbersSpeed(limit));
    medal.picture = kNumbersPictures[first];
    return medal;
}

SpeedMedal lettersMedal(int gameTime, bool accepted, int length, float passedTime) {
    SpeedMedal medal;
    // The length check also guards the picture table below, which is indexed by length - 8.
    if (gameTime == -1 || !accepted || length < 8 || length > 10) return medal;
    const int first = firstLimitUnder(passedTime, achievements::kLettersSpeedLimits);
    if (first == 3) return medal;
    medal.medal = static_cast<Medal>(first + 1);
    for (int limit = first; limit < 3; ++limit)
        medal.awards.push_back(achievements::lettersSpeed(length, limit));
    medal.picture = kLettersPictures[length - 8][first];
    return medal;
}

// ---- training evaluation and stage report ----

namespace {

// How a best possible answer was found: 0 untimed or in the middle phase of
// the timer, 1 in its last seconds, 2 in its first half.
int howForBest(int gameTime, int timerColor) {
    if (gameTime == -1) return 0;
    if (timerColor == 2) return 0;
    if (timerColor == 3) return 1;
    return 2;
}

std::string withPhrasing(const std::string& base, int phrasing) {
    // The remainder of a negative number is negative in C++, so 3 is added before the second one:
    // -1 becomes 2, and the suffix stays within 0..2.
    return base + std::to_string(((phrasing % 3) + 3) % 3);
}

}  // namespace

int timeIndex(int playMode, int gameTime) {
    if (gameTime == -1) return 2;
    const int longTime = playMode == 2 ? 90 : 60;
    return gameTime == longTime ? 1 : 0;
}

Evaluation evaluateNumbers(int target, int best, int player, int gameTime, int timerColor, int phrasing) {
    const int dBest = std::abs(target - best);
    // Compares distances, not values, so an answer as close as the best one on the other side of
    // the target also gives 0. Target 500, best 498, player 505: dBest is 2, the player's distance
    // 5, d is 3, so the text is good, result 0 and how 1.
    const int d = std::abs(dBest - std::abs(target - player));
    Evaluation e{};
    e.hasArgument = false;
    e.argument = 0;
    if (d >= kFarFromTarget)
        e.key = withPhrasing("FeedBackSceneCHevalBad_", phrasing);
    else if (d >= 1)
        e.key = withPhrasing("FeedBackSceneCHevalGood_", phrasing);
    else if (dBest != 0)
        e.key = withPhrasing("FeedBackSceneCHevalLRLPP_", phrasing);
    else
        e.key = withPhrasing("FeedBackSceneCHevalLCEB_", phrasing);

    e.result = d == 0 ? 1 : 0;
    // The meaning of how depends on result: with the best answer it tells when it was found,
    // otherwise it grades the distance d.
    if (d == 0)
        e.how = howForBest(gameTime, timerColor);
    else if (d <= 30)
        e.how = 1;
    else if (d <= 149)
        e.how = 0;
    else
        e.how = 2;
    return e;
}

Evaluation evaluateLetters(bool accepted, int n, int e, int gameTime, int timerColor, int phrasing) {
    Evaluation ev{};
    ev.hasArgument = true;
    ev.argument = n;
    if (!accepted) {
        ev.key = "FeedBackSceneLTevalBad";
    } else if (n == e) {
        ev.key = withPhrasing("FeedBackSceneLTevalMLPL_", phrasing);
        ev.argument = e;
    } else if (n == e - 1) {
        ev.key = withPhrasing("FeedBackSceneLTevalMLPL-1_", phrasing);
    } else if (n == e - 2) {
        ev.key = withPhrasing("FeedBackSceneLTevalMLPL-2_", phrasing);
    } else {
        ev.key = withPhrasing("FeedBackSceneLTeval_", phrasing);
    }

    // A refused word is never the best answer, even at the best length: it gets result 0 and how
    // 2. An accepted 7 against a best of 8 gets result 0 and how 1.
    ev.result = accepted && n == e ? 1 : 0;
    if (ev.result == 1)
        ev.how = howForBest(gameTime, timerColor);
    else if (accepted && n == e - 1)
        ev.how = 1;
    else if (accepted && n == e - 2)
        ev.how = 0;
    else
        ev.how = 2;
    return ev;
}

// ---- match layouts ----

std::string outcomeKey(RoundKind kind, int code) {
    static const char* const kNumbers[4] = {"FeedBackSceneCH_LCEB", "FeedBackSceneCH_LRLPP",
                                            "FeedBackSceneCH_PProche", "FeedBackSceneCH_PasMieux"};
    static const char* const kLetters[4] = {"FeedBackSceneLT_LMLPL", "FeedBackSceneLT_LongCount",
                                            "FeedBackSceneLT_PasMieux", "FeedBackSceneLT_Bad"};
    if (code < 1 || code > 4) return {};
    return kind == RoundKind::Numbers ? kNumbers[code - 1] : kLetters[code - 1];
}

std::string numbersOutcomeKey(int code, int value, int target) {
    // Codes 1 and 2 keep their own label whatever the distance.
    if ((code == 3 || code == 4) && std::abs(target - value) >= kFarFromTarget) return "FeedBackSceneCH_Loin";
    return outcomeKey(RoundKind::Numbers, code);
}

bool isNoWord(const std::string& word) {
    // An empty string has no character to find, so it counts as no word too.
    return word.find_first_not_of('.') == std::string::npos;
}

bool outcomeScored(RoundKind kind, int code) {
    return code >= 1 && code <= (kind == RoundKind::Numbers ? 3 : 2);
}

std::string titleKey(RoundKind kind, int playMode, int gameMode, bool connected) {
    const char* suffix = kind == RoundKind::Numbers ? "CH" : "LT";
    // Tested first, so a training round gets the training title whatever game mode is still set.
    if (playMode == 2 || playMode == 3) return std::string("FeedBackSceneTrainTitle") + suffix;
    if (gameMode == 2)
        return std::string(connected ? "FeedBackSceneDuoCTitle" : "FeedBackSceneDuoTitle") + suffix;
    return std::string("FeedBackSceneSoloTitle") + suffix;
}

}  // namespace feedback
