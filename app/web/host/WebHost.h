#pragma once
// The host of the game in a web page (installed by app/web): each service of
// the phone's Java host done with what a browser has.
//
//   share          web pages in a new tab, mail through a mailto: address (the
//                  system's mail composer); only the addresses share::webAddress
//                  and share::mailtoAddress make
//   achievements   kept per profile in the saved game, with our banner and screen (LocalServicesHost)
//   difficulty     the local adaptive-difficulty rule (LocalServicesHost)
//   analytics      sent nowhere
//   peer-to-peer   the connected duo through the duo server of the page's own
//                  site (the program gives the link: peerLink().setInternetLink)
//   share sheet    the browser's own (navigator.share), where it has one
#include <string>

#include "bridge/PeerLinkService.h"
#include "bridge/local/LocalServicesHost.h"

namespace bridge {

class WebHost : public WithPeerLink<LocalServicesHost> {
  public:
    void openURL(const std::string& url) override;
    void openEmail(const std::string& to, const std::string& subject, const std::string& body) override;
    // The browser hands a mailto: address to the system's composer.
    bool canSendEmail() override { return true; }
    bool canShareSheet() override;
    void shareSheet(const std::string& title, const std::string& text, const std::string& url) override;
};

}  // namespace bridge
