// The game inside a real Java VM, with a host that has every method the game calls.
#include <string>
#include <vector>

#include "JvmFixture.h"
#include "app/android/JniHelper.h"
#include "bridge/AnalyticsInterface.h"
#include "bridge/BridgeSettings.h"
#include "bridge/ShareInterface.h"
#include "bridge/askbluai_Interface.h"

using jvmtest::gEnv;
using jvmtest::takeCalls;
using Calls = std::vector<std::string>;

namespace {

// Drives the game through its bridge classes and compares what the Java host recorded, one text
// line per call with the name and arguments joined by "|". The environment registered here starts
// the VM before the tests run. A test starts the game, acts, then reads the record with
// takeCalls(); reading also empties it, so an expectation covers just the calls since the last
// take. Some tests go the other way and let Java call into the game.
const auto* const kJvm = ::testing::AddGlobalTestEnvironment(new jvmtest::JvmEnvironment);

class HostCalls : public jvmtest::GameOnJvm {};

TEST_F(HostCalls, TheStartLogsTheSessionToBothAnalyticsServices) {
    ASSERT_TRUE(jni::hasJavaVM());
    startGame();
    // The session event comes first, before anything the first screen asks of the host.
    const Calls atStart = takeCalls();
    // Stops the test here on a shorter record, since begin() + 2 below would run past its end.
    ASSERT_GE(atStart.size(), 2u);
    EXPECT_EQ(Calls(atStart.begin(), atStart.begin() + 2),
              (Calls{"flurryLogEvent|START_SESSION_FULL", "xitiLogEvent|START_SESSION_FULL"}));

    AnalyticsInterface::SharedAnalytics()->logAnalyticEvent("OUVRIR_ECRAN_MENU");
    EXPECT_EQ(takeCalls(), (Calls{"flurryLogEvent|OUVRIR_ECRAN_MENU", "xitiLogEvent|OUVRIR_ECRAN_MENU"}));
}

TEST_F(HostCalls, TheHostAsksTheGameWhetherItMayShowAnAdvert) {
    startGame();
    testing::internal::CaptureStderr();
    const bool atStart = jvmtest::callHostBoolean("mayShowAdvert");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(atStart);
    EXPECT_NE(log.find("Java_XXX_nativeGetAllowAdvert\n"), std::string::npos) << log;

    // The flag lives in the Singleton, which TearDown kills, so false does not carry over to the
    // next test.
    Singleton::getInstance()->setAllowAdvert(false);
    EXPECT_FALSE(jvmtest::callHostBoolean("nativeGetAllowAdvert"));

    EXPECT_EQ(jvmtest::callHostInt("getPlayerStatus"), 1);
}

TEST_F(HostCalls, AdaptiveDifficultyCallsCarryTheirArguments) {
    startGame();
    takeCalls();
    askbluai_Interface* blu = askbluai_Interface::getInstance();
    blu->initWithKey(Singleton::getInstance()->getIsNewPlayer());
    blu->stageStarted("Numbers_03");
    blu->askBLUDiff("Numbers_03");
    jvmtest::callHostWithInt("setBLUDiffAnswer", 2);
    EXPECT_EQ(blu->getBLUDiff(), 2);
    // A negative answer must come back unchanged, neither clamped nor taken for an error.
    jvmtest::callHostWithInt("setBLUDiffAnswer", -7);
    EXPECT_EQ(blu->getBLUDiff(), -7);
    blu->stageEnded(askbluai_Result_Won, askbluai_How_Close, askbluai_Helped_ShortTime);

    const std::string key = bridge::bridgeSettings().bluApiKey;
    EXPECT_EQ(key.size(), 40u);
    // getBLUDiff stands twice because each read asks the host again instead of keeping the earlier
    // answer; the three enum arguments of stageEnded arrive as the numbers 1, 1 and 0.
    EXPECT_EQ(takeCalls(), (Calls{"initWithKey|" + key + "|true", "stageStarted|Numbers_03",
                                  "askBLUDiff|Numbers_03", "getBLUDiff", "getBLUDiff", "stageEnded|1|1|0"}));
}

TEST_F(HostCalls, MailAndWebTextsReachTheHostIntact) {
    startGame();
    takeCalls();
    const std::string subject = "ZORM : défi relevé à 100 % !";
    const std::string body = "J’ai trouvé « cœur » en 12 s — ça t’intéresse ? Élodie 😀\nLigne deux";
    ShareInterface* share = ShareInterface::sharedShare();
    share->openEmail("", subject, body);
    share->openURL("https://www.example.fr/zorm?é=1");
    share->noEmailNSAlert();
    share->end();
    // The single openEmail call fills two entries: takeCalls() splits at newlines and the body
    // contains one. The empty first argument shows as "||".
    EXPECT_EQ(takeCalls(),
              (Calls{"openEmail||" + subject + "|J’ai trouvé « cœur » en 12 s — ça t’intéresse ? Élodie 😀",
                     "Ligne deux", "openURL|https://www.example.fr/zorm?é=1",
                     "noEmailNSAlert|Pas de messagerie|Aucun compte de messagerie n’est configuré sur "
                     "cet appareil.|OK",
                     "end"}));

    AnalyticsInterface::SharedAnalytics()->callMediaURL();
    EXPECT_EQ(takeCalls(), Calls{"callMediaURL|" + bridge::bridgeSettings().mediaURL()});
}

TEST_F(HostCalls, AnExceptionInTheHostIsClearedAndTheNextCallsWork) {
    startGame();
    takeCalls();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(
        jni::callStaticVoidMethod(jni::kHostClass, "openURL", "(Ljava/lang/String;)V", {"throw:now"}));
    const std::string log = testing::internal::GetCapturedStderr();
    // An exception left pending would make most further JNI calls invalid, so the helper has to
    // clear it before returning false.
    EXPECT_FALSE(gEnv->ExceptionCheck());
    EXPECT_NE(log.find("openURL"), std::string::npos) << log;

    ShareInterface::sharedShare()->openURL("https://www.example.fr/");
    // A method the host does not have, or has with another signature, is skipped.
    EXPECT_FALSE(jni::callStaticVoidMethod(jni::kHostClass, "noSuchMethod", "()V"));
    // JNI looks a method up by name and signature together, so "(I)V" does not find the openURL
    // that takes a String.
    EXPECT_FALSE(jni::callStaticVoidMethod(jni::kHostClass, "openURL", "(I)V", {3}));
    EXPECT_FALSE(
        jni::callStaticVoidMethod("fr/qvk/zorm/cla/Missing", "openURL", "(Ljava/lang/String;)V", {"x"}));
    // Failed class and method lookups raise Java errors of their own, which must be cleared too.
    EXPECT_FALSE(gEnv->ExceptionCheck());
    // The call that threw left no entry, though the record was not emptied after it.
    EXPECT_EQ(takeCalls(), Calls{"openURL|https://www.example.fr/"});
}

}  // namespace
