// What a round tells the adaptive-difficulty service about itself: its stage
// tag in each mode, and the help a training player had from the time chosen.
#include <gtest/gtest.h>

#include "round/RoundMode.h"

namespace {

TEST(RoundMode, TheStageTagNamesTrainingAndTheSoloAdversaryAndNothingElse) {
    struct Case {
        RoundMode mode;
        const char* round;
        int adversary;
        const char* tag;
    };
    // The adversary's number is padded to two digits, so 7 gives "07" and 0 gives "00". Training
    // ignores the number: 4 still gives "Letters_Train". The duo and daily modes give an empty tag
    // whatever the adversary.
    for (const Case& c : {
             Case{RoundMode::Training, "Letters", 4, "Letters_Train"},
             Case{RoundMode::Training, "Numbers", 0, "Numbers_Train"},
             Case{RoundMode::Solo, "Letters", 7, "Letters_07"},
             Case{RoundMode::Solo, "Numbers", 12, "Numbers_12"},
             Case{RoundMode::Solo, "Numbers", 0, "Numbers_00"},
             Case{RoundMode::LocalDuo, "Letters", 7, ""},
             Case{RoundMode::ConnectedDuo, "Numbers", 7, ""},
             Case{RoundMode::Daily, "Letters", 7, ""},
         }) {
        EXPECT_EQ(c.mode.stageTag(c.round, c.adversary), c.tag) << c.round << " " << c.mode.kind();
    }
}

TEST(RoundMode, TheHelpIsTheTimeChosenAgainstTheRoundsLongTime) {
    struct Case {
        int gameTime, longTime, helped;
    };
    // The same choice can count differently by round: 60 is the long time where the long time is
    // 60, but a short one where it is 90. A game time of -1 means no limit and is told apart
    // before any comparison with the long time matters.
    for (const Case& c : {
             Case{-1, 60, askbluai_Helped_NoTimeLimit},
             Case{60, 60, askbluai_Helped_LongTime},
             Case{30, 60, askbluai_Helped_ShortTime},
             Case{90, 90, askbluai_Helped_LongTime},
             Case{60, 90, askbluai_Helped_ShortTime},
             Case{45, 90, askbluai_Helped_ShortTime},
         }) {
        EXPECT_EQ(RoundMode::helped(c.gameTime, c.longTime), c.helped) << c.gameTime << " of " << c.longTime;
    }
}

}  // namespace
