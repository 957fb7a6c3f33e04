#pragma once
// Analytics and audience measurement, services of the platform's host
// (bridge/Host.h); the method names and signatures below are the phone's Java host's.
#include <string>

class AnalyticsInterface {
  public:
    static AnalyticsInterface* SharedAnalytics();
    // Deletes the instance; the next SharedAnalytics makes a new one.
    static void end();

    // Called once at start; no host call.
    void startAnalytics() {}
    // Host "flurryLogEvent" then "xitiLogEvent", (Ljava/lang/String;)V, each
    // with the event name. When the first is missing the second is not tried.
    void logAnalyticEvent(const std::string& name);
    // Host "callMediaURL" (Ljava/lang/String;)V with the audience-measurement
    // address (its host is a setting, see bridge/BridgeSettings.h).
    void callMediaURL();

  private:
    AnalyticsInterface() = default;
};
