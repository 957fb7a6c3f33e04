#include "app/android/JniHost.h"

#include "app/android/JniHelper.h"

namespace jni {
namespace {
constexpr const char* kStringArg = "(Ljava/lang/String;)V";
constexpr const char* kThreeStringArgs = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
}  // namespace

JniHost& JniHost::instance() {
    static JniHost host;
    return host;
}

void JniHost::initWithKey(const std::string& key, bool newPlayer) {
    callStaticVoidMethod(kHostClass, "initWithKey", "(Ljava/lang/String;Z)V", {key, newPlayer});
}

void JniHost::stageStarted(const std::string& tag) {
    callStaticVoidMethod(kHostClass, "stageStarted", kStringArg, {tag});
}

void JniHost::askBLUDiff(const std::string& tag) {
    callStaticVoidMethod(kHostClass, "askBLUDiff", kStringArg, {tag});
}

int JniHost::getBLUDiff() {
    return callStaticIntMethod(kHostClass, "getBLUDiff", "()I").value_or(0);
}

void JniHost::stageEnded(int result, int how, int helped) {
    callStaticVoidMethod(kHostClass, "stageEnded", "(III)V", {result, how, helped});
}

bool JniHost::flurryLogEvent(const std::string& name) {
    return callStaticVoidMethod(kHostClass, "flurryLogEvent", kStringArg, {name});
}

bool JniHost::xitiLogEvent(const std::string& name) {
    return callStaticVoidMethod(kHostClass, "xitiLogEvent", kStringArg, {name});
}

void JniHost::callMediaURL(const std::string& url) {
    callStaticVoidMethod(kHostClass, "callMediaURL", kStringArg, {url});
}

void JniHost::openURL(const std::string& url) {
    callStaticVoidMethod(kHostClass, "openURL", kStringArg, {url});
}

void JniHost::openEmail(const std::string& to, const std::string& subject, const std::string& body) {
    callStaticVoidMethod(kHostClass, "openEmail", kThreeStringArgs, {to, subject, body});
}

void JniHost::noEmailNSAlert(const std::string& title, const std::string& text, const std::string& ok) {
    callStaticVoidMethod(kHostClass, "noEmailNSAlert", kThreeStringArgs, {title, text, ok});
}

void JniHost::endShare() {
    callStaticVoidMethod(kHostClass, "end", "()V");
}

}  // namespace jni
