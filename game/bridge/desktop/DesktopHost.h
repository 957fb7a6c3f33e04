#pragma once
// The host of the desktop game (installed by app/desktop): each service of
// the phone's Java host done with what a desktop has.
//
//   share            the desktop's opener, started without a shell
//   achievements     recorded per profile in the profile store, our own banner and screen
//   difficulty       the local adaptive-difficulty rule, fed by the game's round reports
//   analytics        nothing leaves the machine; events counted in a local file on request
//   peer-to-peer     the connected duo's link over the local network (a service of its own, below)
//   adverts          none: no host asks the game
#include "bridge/Host.h"

namespace bridge {

class DesktopHost : public SkippingHost {
  public:
    DesktopHost();
    ~DesktopHost() override;

    // ---- peer-to-peer link of the connected duo ----
    // The desktop's link over the local network takes these methods (and its
    // share of serviceFrame); until then the desktop has no link.

    void serviceFrame(float dt) override;
};

}  // namespace bridge
