// The bridge classes that reach the Java host, and their single instances.
#include "bridge/AchievementInterface.h"
#include "bridge/AnalyticsInterface.h"
#include "bridge/BridgeSettings.h"
#include "bridge/ChartBoostInterface.h"
#include "bridge/JniHelper.h"
#include "bridge/MultipeerConnectivityInterface.h"
#include "bridge/ShareInterface.h"
#include "bridge/askbluai_Interface.h"
#include "core/Singleton.h"

namespace {
constexpr const char* kStringArg = "(Ljava/lang/String;)V";
constexpr const char* kThreeStringArgs = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

askbluai_Interface* gAskbluai = nullptr;
AnalyticsInterface* gAnalytics = nullptr;
}  // namespace

// ---- askbluai_Interface ----

askbluai_Interface* askbluai_Interface::getInstance() {
    if (!gAskbluai) gAskbluai = new askbluai_Interface();
    return gAskbluai;
}

void askbluai_Interface::end() {
    delete gAskbluai;
    gAskbluai = nullptr;
}

void askbluai_Interface::initWithKey(const std::string& key, bool newPlayer) {
    jni::callStaticVoidMethod(jni::kHostClass, "initWithKey", "(Ljava/lang/String;Z)V", {key, newPlayer});
}

void askbluai_Interface::initWithKey(bool newPlayer) {
    initWithKey(bridge::bridgeSettings().bluApiKey, newPlayer);
}

void askbluai_Interface::stageStarted(const std::string& tag) {
    jni::callStaticVoidMethod(jni::kHostClass, "stageStarted", kStringArg, {tag});
}

void askbluai_Interface::askBLUDiff(const std::string& tag) {
    jni::callStaticVoidMethod(jni::kHostClass, "askBLUDiff", kStringArg, {tag});
}

int askbluai_Interface::getBLUDiff() {
    return jni::callStaticIntMethod(jni::kHostClass, "getBLUDiff", "()I").value_or(0);
}

void askbluai_Interface::stageEnded(int result, int how, int helped) {
    jni::callStaticVoidMethod(jni::kHostClass, "stageEnded", "(III)V", {result, how, helped});
}

// ---- ChartBoostInterface, AchievementInterface, MultipeerConnectivityInterface ----

ChartBoostInterface* ChartBoostInterface::sharedChartBoostInterface() {
    static ChartBoostInterface instance;
    return &instance;
}

AchievementInterface* AchievementInterface::sharedAchievements() {
    static AchievementInterface instance;
    return &instance;
}

MultipeerConnectivityInterface* MultipeerConnectivityInterface::sharedMultipeerConnectivity() {
    static MultipeerConnectivityInterface instance;
    return &instance;
}

// ---- AnalyticsInterface ----

AnalyticsInterface* AnalyticsInterface::SharedAnalytics() {
    if (!gAnalytics) gAnalytics = new AnalyticsInterface();
    return gAnalytics;
}

void AnalyticsInterface::end() {
    delete gAnalytics;
    gAnalytics = nullptr;
}

void AnalyticsInterface::logAnalyticEvent(const std::string& name) {
    if (!jni::callStaticVoidMethod(jni::kHostClass, "flurryLogEvent", kStringArg, {name})) return;
    jni::callStaticVoidMethod(jni::kHostClass, "xitiLogEvent", kStringArg, {name});
}

void AnalyticsInterface::callMediaURL() {
    jni::callStaticVoidMethod(jni::kHostClass, "callMediaURL", kStringArg,
                              {bridge::bridgeSettings().mediaURL()});
}

// ---- ShareInterface ----

ShareInterface* ShareInterface::sharedShare() {
    static ShareInterface instance;
    return &instance;
}

void ShareInterface::openURL(const std::string& url) {
    jni::callStaticVoidMethod(jni::kHostClass, "openURL", kStringArg, {url});
}

void ShareInterface::openEmail(const std::string& to, const std::string& subject, const std::string& body) {
    jni::callStaticVoidMethod(jni::kHostClass, "openEmail", kThreeStringArgs, {to, subject, body});
}

void ShareInterface::noEmailNSAlert() {
    jni::callStaticVoidMethod(
        jni::kHostClass, "noEmailNSAlert", kThreeStringArgs,
        {gLocalizedString("ShareSceneNoMailTitle"), gLocalizedString("ShareSceneNoMailText"),
         gLocalizedString("ShareSceneNoMailOK")});
}

void ShareInterface::end() {
    jni::callStaticVoidMethod(jni::kHostClass, "end", "()V");
}
