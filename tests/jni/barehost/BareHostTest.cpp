// The game inside a real Java VM whose host lacks "flurryLogEvent" and "getBLUDiff".
#include <string>
#include <vector>

#include "../JvmFixture.h"
#include "bridge/AnalyticsInterface.h"
#include "bridge/askbluai_Interface.h"

using jvmtest::takeCalls;
using Calls = std::vector<std::string>;

namespace {

const auto* const kJvm = ::testing::AddGlobalTestEnvironment(new jvmtest::JvmEnvironment);

class BareHost : public jvmtest::GameOnJvm {};

TEST_F(BareHost, WithoutTheFirstAnalyticsMethodNoEventIsLoggedAtAll) {
    startGame();
    takeCalls();
    AnalyticsInterface::SharedAnalytics()->logAnalyticEvent("DUO_START_FULL");
    // "xitiLogEvent" exists but is not tried when "flurryLogEvent" is missing.
    EXPECT_EQ(takeCalls(), Calls{});
}

TEST_F(BareHost, MissingMethodsAreSkippedAndTheDifficultyAnswersZero) {
    startGame();
    takeCalls();
    askbluai_Interface* blu = askbluai_Interface::getInstance();
    blu->initWithKey(false);  // no such method either
    blu->stageStarted("Letters_02");
    EXPECT_EQ(blu->getBLUDiff(), 0);
    blu->askBLUDiff("Letters_02");
    EXPECT_EQ(takeCalls(), (Calls{"stageStarted|Letters_02", "askBLUDiff|Letters_02"}));
}

}  // namespace
