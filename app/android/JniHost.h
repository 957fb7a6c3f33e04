#pragma once
// The host of the phone app: each service is a static method of the Java host
// class, looked up by name and JNI signature and skipped when missing (a query
// then answers as the SkippingHost does). The app's host has no achievements
// and no peer-to-peer link.
#include "bridge/Host.h"

namespace jni {

class JniHost : public bridge::SkippingHost {
  public:
    static JniHost& instance();

    void initWithKey(const std::string& key, bool newPlayer) override;
    void stageStarted(const std::string& tag) override;
    void askBLUDiff(const std::string& tag) override;
    int getBLUDiff() override;
    void stageEnded(int result, int how, int helped) override;

    bool flurryLogEvent(const std::string& name) override;
    bool xitiLogEvent(const std::string& name) override;
    void callMediaURL(const std::string& url) override;

    void openURL(const std::string& url) override;
    void openEmail(const std::string& to, const std::string& subject, const std::string& body) override;
    void noEmailNSAlert(const std::string& title, const std::string& text, const std::string& ok) override;
    void endShare() override;
};

}  // namespace jni
