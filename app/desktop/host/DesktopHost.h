#pragma once
// The host of the desktop game (installed by app/desktop): each service of
// the phone's Java host done with what a desktop has. Nothing it does reaches
// the network by itself.
//
//   share          the desktop's opener (Opener), only http, https and mailto
//                  addresses; without a session or an opener, the game's own
//                  no-mail message, and a web address shown and copied to the clipboard
//   achievements   kept per profile on the device, with our banner and screen (LocalServicesHost)
//   difficulty     the local adaptive-difficulty rule (LocalServicesHost)
//   analytics      sent nowhere; each event one JSON line in the file the
//                  setting ZORM_ANALYTICS_LOG names, when it names one
//   peer-to-peer   the connected duo's link over the local network: the program
//                  gives the transport (peerLink().setLink), serviced every frame
//   adverts        none: nothing asks the game for one
#include <string>

#include "app/desktop/host/Opener.h"
#include "bridge/PeerLinkService.h"
#include "bridge/local/LocalServicesHost.h"

namespace bridge {

class DesktopHost : public WithPeerLink<LocalServicesHost> {
  public:
    // `opener`: the program that opens addresses (found on PATH).
    explicit DesktopHost(std::string opener = "xdg-open");
    ~DesktopHost() override;

    // ---- web pages and mail ----
    void openURL(const std::string& url) override;
    void openEmail(const std::string& to, const std::string& subject, const std::string& body) override;
    // False without a desktop session (DISPLAY or WAYLAND_DISPLAY), without the
    // opener, or once it failed on a mail (until it opens something again).
    bool canSendEmail() override;
    void noEmailNSAlert(const std::string& title, const std::string& text, const std::string& ok) override;

    // ---- analytics ----
    bool flurryLogEvent(const std::string& name) override;
    // The same events: counted once, by flurryLogEvent.
    bool xitiLogEvent(const std::string&) override { return true; }
    // No request on the desktop.
    void callMediaURL(const std::string&) override {}

    // The openers' answers, then the connected duo's link.
    void serviceFrame(float dt) override;

    // One JSON line of the analytics file: {"time":"2026-12-24T08:15:00Z","name":"..."}.
    static std::string analyticsLine(const std::string& name, long long epochSeconds);

  private:
    enum Kind { kWeb = 1, kMail = 2 };
    static bool hasSession();
    void showAddress(const std::string& address);

    Opener opener_;
    bool mailFailed_ = false;
    bool analyticsFailed_ = false;
};

}  // namespace bridge
