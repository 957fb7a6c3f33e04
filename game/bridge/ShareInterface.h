#pragma once
// Web pages and mail, opened by the platform's host (bridge/Host.h).
#include <string>

class ShareInterface {
  public:
    static ShareInterface* sharedShare();
    // Host "openURL" (Ljava/lang/String;)V.
    void openURL(const std::string& url);
    // Host "openEmail" (Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V:
    // recipient (may be empty), subject, body.
    void openEmail(const std::string& to, const std::string& subject, const std::string& body);
    // Whether the host can compose a mail (the phone's host always can).
    bool canSendEmail() const;
    // The host's no-mail message ("noEmailNSAlert"), with the texts "ShareSceneNoMailTitle",
    // "ShareSceneNoMailText" and "ShareSceneNoMailOK".
    void noEmailNSAlert();
    // The platform's own share sheet (a phone's browser), where it has one.
    bool canShareSheet() const;
    void shareSheet(const std::string& title, const std::string& text, const std::string& url);
    // Host "end" ()V.
    void end();

  private:
    ShareInterface() = default;
};
