/*
 * Defines a host whose frame work is empty, leaving the services to SkippingHost.
 */
#include "bridge/desktop/DesktopHost.h"

namespace bridge {

DesktopHost::DesktopHost() = default;
DesktopHost::~DesktopHost() = default;

void DesktopHost::serviceFrame(float dt) {}

}  // namespace bridge
