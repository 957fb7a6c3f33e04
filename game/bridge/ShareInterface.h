#pragma once
// Web pages and mail, opened by the Java host.
#include <string>

class ShareInterface {
  public:
    static ShareInterface* sharedShare();
    // Host "openURL" (Ljava/lang/String;)V.
    void openURL(const std::string& url);
    // Host "openEmail" (Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V:
    // recipient (may be empty), subject, body.
    void openEmail(const std::string& to, const std::string& subject, const std::string& body);
    // The host always has a mail composer.
    bool canSendEmail() const { return true; }
    // Host "noEmailNSAlert" with the texts "ShareSceneNoMailTitle",
    // "ShareSceneNoMailText" and "ShareSceneNoMailOK".
    void noEmailNSAlert();
    // Host "end" ()V.
    void end();

  private:
    ShareInterface() = default;
};
