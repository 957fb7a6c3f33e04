// The rules of the round feedback: speed medals, evaluations and stage
// reports, outcome labels and titles, and the filling of the texts' formats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/FeedbackRules.h"

using namespace feedback;

namespace {

// Keeps the order of the awards, so comparing the result with a literal list checks their sequence
// as well as their content: the tightest time limit comes first, then the looser ones. Each
// pointer is dereferenced unchecked, so a medal may not hold a null award.
std::vector<std::string> ids(const SpeedMedal& m) {
    std::vector<std::string> out;
    for (const achievements::Achievement* a : m.awards) out.push_back(a->id);
    return out;
}

// Same walk as ids(), but over the storage keys. Their "%i" is still unfilled at this point, so
// the expected strings carry it too.
std::vector<std::string> flags(const SpeedMedal& m) {
    std::vector<std::string> out;
    for (const achievements::Achievement* a : m.awards) out.push_back(a->key);
    return out;
}

}  // namespace

// Time limits are strict: 24.9 s is gold, while exactly 25.0 s is already silver. A faster medal
// also brings the awards of the slower ones, so gold lists three ids, silver two and bronze one.
// The medal depends on the time used, not on the round's length: 30 s in a 90 s round is silver
// because it is under 45.
TEST(SpeedMedalTest, NumbersBoundaries) {
    struct Case {
        int gameTime, target, value;
        float time;
        Medal medal;
        std::vector<std::string> ids;
        const char* picture;
    };
    const Case cases[] = {
        {45,
         503,
         503,
         24.9f,
         Medal::Gold,
         {"ZORM_CLA_CHIFFRES_LCEB_EN_25", "ZORM_CLA_CHIFFRES_LCEB_EN_45", "ZORM_CLA_CHIFFRES_LCEB_EN_90"},
         "GFX/RECOMPENSES/ct_medal_cb_or_big.png"},
        {45,
         503,
         503,
         25.0f,
         Medal::Silver,
         {"ZORM_CLA_CHIFFRES_LCEB_EN_45", "ZORM_CLA_CHIFFRES_LCEB_EN_90"},
         "GFX/RECOMPENSES/ct_medal_cb_argent_big.png"},
        {90,
         503,
         503,
         30.0f,
         Medal::Silver,
         {"ZORM_CLA_CHIFFRES_LCEB_EN_45", "ZORM_CLA_CHIFFRES_LCEB_EN_90"},
         "GFX/RECOMPENSES/ct_medal_cb_argent_big.png"},
        {90,
         503,
         503,
         45.0f,
         Medal::Bronze,
         {"ZORM_CLA_CHIFFRES_LCEB_EN_90"},
         "GFX/RECOMPENSES/ct_medal_cb_bronze_big.png"},
        {90,
         503,
         503,
         89.9f,
         Medal::Bronze,
         {"ZORM_CLA_CHIFFRES_LCEB_EN_90"},
         "GFX/RECOMPENSES/ct_medal_cb_bronze_big.png"},
        {90, 503, 503, 90.0f, Medal::None, {}, ""},
        {-1, 503, 503, 10.0f, Medal::None, {}, ""},  // untimed: never
        {45, 503, 502, 10.0f, Medal::None, {}, ""},  // one away is not exact
    };
    // The trace names the row in a failure message. The checks are EXPECT, so one bad row doesn't
    // stop the rest.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "time " << c.gameTime << " value " << c.value << " after " << c.time);
        const SpeedMedal m = numbersMedal(c.gameTime, c.target, c.value, c.time);
        EXPECT_EQ(m.medal, c.medal);
        EXPECT_EQ(ids(m), c.ids);
        EXPECT_EQ(m.picture, c.picture);
    }
    // Another target, 100, shows that exactness is what counts and not the value 503 used in the
    // table. At 1 s all three limits are met, so all three keys are expected.
    EXPECT_EQ(flags(numbersMedal(45, 100, 100, 1)),
              (std::vector<std::string>{"chiffres_quick_lceb_under25_p%i", "chiffres_quick_lceb_under45_p%i",
                                        "chiffres_quick_lceb_under90_p%i"}));
}

// Letters use limits of 15, 30 and 60 s, strict as for numbers: 14.9 s is gold, 15.0 s silver,
// 30.0 s bronze, and 60.0 s earns nothing. The word's length picks the set of keys, so an
// eight-letter word never yields the flags of nine or ten.
TEST(SpeedMedalTest, LettersBoundaries) {
    struct Case {
        int length;
        float time;
        Medal medal;
        std::vector<std::string> flags;
    };
    const Case cases[] = {
        {8,
         14.9f,
         Medal::Gold,
         {"lettre_quick_got_8_under15_p%i", "lettre_quick_got_8_under30_p%i",
          "lettre_quick_got_8_under60_p%i"}},
        {8, 15.0f, Medal::Silver, {"lettre_quick_got_8_under30_p%i", "lettre_quick_got_8_under60_p%i"}},
        {9, 30.0f, Medal::Bronze, {"lettre_quick_got_9_under60_p%i"}},
        {9, 40.0f, Medal::Bronze, {"lettre_quick_got_9_under60_p%i"}},
        {10, 59.9f, Medal::Bronze, {"lettre_quick_got_10_under60_p%i"}},
        {10, 60.0f, Medal::None, {}},
        {10,
         1.0f,
         Medal::Gold,
         {"lettre_quick_got_10_under15_p%i", "lettre_quick_got_10_under30_p%i",
          "lettre_quick_got_10_under60_p%i"}},
        {7, 1.0f, Medal::None, {}},  // a seven-letter word never has a medal
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " letters after " << c.time);
        // The round is held at 60 s and the word at accepted, so that only length and time decide
        // here; the refused and untimed cases follow the loop.
        const SpeedMedal m = lettersMedal(60, true, c.length, c.time);
        EXPECT_EQ(m.medal, c.medal);
        EXPECT_EQ(flags(m), c.flags);
    }
    // 40 s is past the 30 s limit but under 60, which leaves a single award. The picture name
    // varies with both the length and the medal.
    const SpeedMedal bronze9 = lettersMedal(60, true, 9, 40);
    EXPECT_EQ(ids(bronze9), std::vector<std::string>{"ZORM_CLA_MOT_9_LETTRES_EN_60"});
    EXPECT_EQ(bronze9.picture, "GFX/RECOMPENSES/ct_medal_9l_bronze_big.png");
    EXPECT_EQ(lettersMedal(30, true, 8, 10).picture, "GFX/RECOMPENSES/ct_medal_8l_or_big.png");
    EXPECT_EQ(lettersMedal(30, true, 10, 20).picture, "GFX/RECOMPENSES/ct_medal_10l_argent_big.png");

    // Nine letters in 5 s would be gold in an accepted, timed round, so None can come only from
    // the one argument changed in each call.
    EXPECT_EQ(lettersMedal(60, false, 9, 5).medal, Medal::None);  // refused
    EXPECT_EQ(lettersMedal(-1, true, 9, 5).medal, Medal::None);   // untimed
}

// The first argument is the play mode, 2 for numbers and 3 for letters. Each mode has its own long
// time giving index 1 (90 for numbers, 60 for letters), and -1 gives 2. A time that belongs to the
// other mode falls back to 0, as 60 does in mode 2 and 90 in mode 3.
TEST(EvaluationTest, TimeIndexOfTrainingRounds) {
    EXPECT_EQ(timeIndex(2, 45), 0);
    EXPECT_EQ(timeIndex(2, 90), 1);
    EXPECT_EQ(timeIndex(2, -1), 2);
    EXPECT_EQ(timeIndex(2, 60), 0);
    EXPECT_EQ(timeIndex(3, 30), 0);
    EXPECT_EQ(timeIndex(3, 60), 1);
    EXPECT_EQ(timeIndex(3, 90), 0);
    EXPECT_EQ(timeIndex(3, -1), 2);
}

// The evaluation rests on d, how much farther the player is from the target than the best value:
// with target 503, best 505 and player 463, d = 40 - 2 = 38. At d 0 the result is 1 and the timer
// colour sets "how" (1 gives 2, 2 gives 0, 3 gives 1, untimed gives 0). Above that, colour plays
// no part in the expected values.
TEST(EvaluationTest, Numbers) {
    struct Case {
        const char* what;
        int target, best, player, gameTime, timerColor;
        std::string key;  // with phrasing 1
        int result, how;
    };
    // The text and "how" change at different distances. "how" is 1 up to d 30, 0 from 31 to 149
    // and 2 from 150, while the key turns from Good to Bad only at 151. So d 150 still has the
    // Good text but already "how" 2.
    const Case cases[] = {
        {"exact, first half of the timer", 503, 503, 503, 45, 1, "FeedBackSceneCHevalLCEB_1", 1, 2},
        {"exact, middle phase", 503, 503, 503, 45, 2, "FeedBackSceneCHevalLCEB_1", 1, 0},
        {"exact, last seconds", 503, 503, 503, 45, 3, "FeedBackSceneCHevalLCEB_1", 1, 1},
        {"exact, untimed", 503, 503, 503, -1, -1, "FeedBackSceneCHevalLCEB_1", 1, 0},
        {"best possible, 2 away on the other side", 503, 505, 501, 90, 1, "FeedBackSceneCHevalLRLPP_1", 1, 2},
        {"best 2 away, player 40 away: d 38", 503, 505, 463, 45, 1, "FeedBackSceneCHevalGood_1", 0, 0},
        {"d 1", 503, 503, 504, 45, 1, "FeedBackSceneCHevalGood_1", 0, 1},
        {"d 30", 503, 503, 473, 45, 1, "FeedBackSceneCHevalGood_1", 0, 1},
        {"d 31", 503, 503, 472, 45, 1, "FeedBackSceneCHevalGood_1", 0, 0},
        {"d 149", 503, 503, 354, 45, 1, "FeedBackSceneCHevalGood_1", 0, 0},
        {"d 150", 503, 503, 353, 45, 1, "FeedBackSceneCHevalGood_1", 0, 2},
        {"d 151", 503, 503, 352, 45, 1, "FeedBackSceneCHevalBad_1", 0, 2},
        {"152 farther than the best", 503, 505, 349, 45, 1, "FeedBackSceneCHevalBad_1", 0, 2},
        {"no line: value 0", 503, 503, 0, 45, 1, "FeedBackSceneCHevalBad_1", 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Evaluation e = evaluateNumbers(c.target, c.best, c.player, c.gameTime, c.timerColor, 1);
        EXPECT_EQ(e.key, c.key);
        EXPECT_FALSE(e.hasArgument);
        EXPECT_EQ(e.result, c.result);
        EXPECT_EQ(e.how, c.how);
    }
    // The phrasing number becomes the suffix of the key, so every value passed needs its own text.
    EXPECT_EQ(evaluateNumbers(503, 503, 503, 45, 1, 0).key, "FeedBackSceneCHevalLCEB_0");
    EXPECT_EQ(evaluateNumbers(503, 503, 503, 45, 1, 2).key, "FeedBackSceneCHevalLCEB_2");
}

// What counts is the gap e - n between the best length and the player's. No gap gives result 1
// with "how" set by the timer colour, as for numbers; gaps of 1, 2 and 3 give "how" 1, 0 and 2. A
// refused word is Bad whatever its length, even at 9 of 9, and its key takes no phrasing suffix.
TEST(EvaluationTest, Letters) {
    struct Case {
        const char* what;
        bool accepted;
        int n, e, gameTime, timerColor;
        std::string key;  // with phrasing 2
        int argument, result, how;
    };
    const Case cases[] = {
        {"the longest, first half", true, 9, 9, 30, 1, "FeedBackSceneLTevalMLPL_2", 9, 1, 2},
        {"the longest, last seconds", true, 9, 9, 30, 3, "FeedBackSceneLTevalMLPL_2", 9, 1, 1},
        {"the longest, untimed", true, 9, 9, -1, -1, "FeedBackSceneLTevalMLPL_2", 9, 1, 0},
        {"one letter short", true, 8, 9, 30, 1, "FeedBackSceneLTevalMLPL-1_2", 8, 0, 1},
        {"best 9, accepted 7", true, 7, 9, 30, 1, "FeedBackSceneLTevalMLPL-2_2", 7, 0, 0},
        {"three short", true, 6, 9, 30, 1, "FeedBackSceneLTeval_2", 6, 0, 2},
        {"refused", false, 9, 9, 30, 1, "FeedBackSceneLTevalBad", 9, 0, 2},
        {"refused, shorter", false, 4, 9, 30, 1, "FeedBackSceneLTevalBad", 4, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Evaluation ev = evaluateLetters(c.accepted, c.n, c.e, c.gameTime, c.timerColor, 2);
        EXPECT_EQ(ev.key, c.key);
        // Unlike the numbers texts, these all take an argument: the length of the player's own
        // word, not of the best one.
        EXPECT_TRUE(ev.hasArgument);
        EXPECT_EQ(ev.argument, c.argument);
        EXPECT_EQ(ev.result, c.result);
        EXPECT_EQ(ev.how, c.how);
    }
}

// Codes run from 1 to 4 and mean different things in each kind of round. Code 3 shows it: in
// numbers it is the nearer result and scores, in letters it is a word that did no better and
// doesn't.
TEST(MatchLayoutTest, OutcomeLabelsAndScoring) {
    const char* numbers[] = {"FeedBackSceneCH_LCEB", "FeedBackSceneCH_LRLPP", "FeedBackSceneCH_PProche",
                             "FeedBackSceneCH_PasMieux"};
    const char* letters[] = {"FeedBackSceneLT_LMLPL", "FeedBackSceneLT_LongCount", "FeedBackSceneLT_PasMieux",
                             "FeedBackSceneLT_Bad"};
    const bool numbersScore[] = {true, true, true, false};
    const bool lettersScore[] = {true, true, false, false};
    for (int code = 1; code <= 4; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(outcomeKey(RoundKind::Numbers, code), numbers[code - 1]);
        EXPECT_EQ(outcomeKey(RoundKind::Letters, code), letters[code - 1]);
        EXPECT_EQ(outcomeScored(RoundKind::Numbers, code), numbersScore[code - 1]);
        EXPECT_EQ(outcomeScored(RoundKind::Letters, code), lettersScore[code - 1]);
    }
    // Code 0 lies outside the range and must give an empty key and no score.
    EXPECT_EQ(outcomeKey(RoundKind::Numbers, 0), "");
    EXPECT_FALSE(outcomeScored(RoundKind::Numbers, 0));
}

// A numbers result far from the target is said to be, whoever came nearer.
TEST(MatchLayoutTest, AFarNumbersResultIsNotCalledWellPlayed) {
    // Only codes 3 and 4 can turn into "Loin", and they do so from a distance of exactly
    // kFarFromTarget; one less keeps the usual label. Codes 1 and 2 are left alone, even at 500
    // for 797, which is 297 away. The two boundary rows are written with the constant, so they
    // follow it if it changes.
    const struct {
        int code, value, target;
        const char* key;
    } cases[] = {
        {3, 14, 797, "FeedBackSceneCH_Loin"},
        {4, 0, 500, "FeedBackSceneCH_Loin"},
        {3, 797 - kFarFromTarget + 1, 797, "FeedBackSceneCH_PProche"},
        {3, 797 - kFarFromTarget, 797, "FeedBackSceneCH_Loin"},
        {4, 790, 797, "FeedBackSceneCH_PasMieux"},
        {1, 797, 797, "FeedBackSceneCH_LCEB"},
        {2, 500, 797, "FeedBackSceneCH_LRLPP"},  // the nearest anyone could come
    };
    for (const auto& c : cases)
        EXPECT_EQ(numbersOutcomeKey(c.code, c.value, c.target), c.key) << c.code << " " << c.value;
}

// The game mode picks the family: 1 is training, 3 and 4 are solo, 2 is duo. The last argument
// turns the duo title into its "DuoC" form.
TEST(MatchLayoutTest, Titles) {
    EXPECT_EQ(titleKey(RoundKind::Numbers, 2, 1, false), "FeedBackSceneTrainTitleCH");
    EXPECT_EQ(titleKey(RoundKind::Letters, 3, 1, false), "FeedBackSceneTrainTitleLT");
    EXPECT_EQ(titleKey(RoundKind::Numbers, 4, 3, false), "FeedBackSceneSoloTitleCH");
    EXPECT_EQ(titleKey(RoundKind::Letters, 5, 4, false), "FeedBackSceneSoloTitleLT");
    EXPECT_EQ(titleKey(RoundKind::Numbers, 6, 2, false), "FeedBackSceneDuoTitleCH");
    EXPECT_EQ(titleKey(RoundKind::Letters, 7, 2, true), "FeedBackSceneDuoCTitleLT");
}

TEST(FormatTextTest, FillsTheTextsFormats) {
    struct Case {
        std::string format;
        std::vector<TextArg> args;
        std::string out;
    };
    // Arguments are used up in order, and "%%" takes none. A number given to %s prints its digits,
    // but a text given to %i prints 0. A specifier left without an argument, an unsupported one or
    // a lone final % stays in the output as written.
    const Case cases[] = {
        {"Objectif : %i", {503}, "Objectif : 503"},
        {"%s (%i lettres)", {"CHIENS", 6}, "CHIENS (6 lettres)"},
        {"%s gagne la partie !", {"Léa"}, "Léa gagne la partie !"},
        {"avatar%02d.png", {7}, "avatar07.png"},
        {"%i %% gagnés", {40}, "40 % gagnés"},
        {"%.0f points", {12}, "12 points"},
        {"pas d'argument", {1}, "pas d'argument"},
        // The texts are data: a missing or mismatched argument never reads past what is given.
        {"%s et %s", {"un"}, "un et %s"},
        {"%i lettres", {"dix"}, "0 lettres"},
        {"%s lettres", {10}, "10 lettres"},
        {"fin %", {}, "fin %"},
        {"%n%p%x", {1, 2, 3}, "%n%p%x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        std::string out;
        // The arguments go in as a braced list, whose length is fixed when compiled, so each count
        // needs its own call. The default branch passes exactly three: a row with four would
        // silently lose its last one.
        switch (c.args.size()) {
            case 0:
                out = formatText(c.format);
                break;
            case 1:
                out = formatText(c.format, {c.args[0]});
                break;
            case 2:
                out = formatText(c.format, {c.args[0], c.args[1]});
                break;
            default:
                out = formatText(c.format, {c.args[0], c.args[1], c.args[2]});
                break;
        }
        EXPECT_EQ(out, c.out);
    }
}
