/*
 * Keeps a single pointer to the installed host and answers a static SkippingHost for as long as
 * that pointer is null.
 */
#include "bridge/Host.h"

namespace bridge {
namespace {
SkippingHost gSkipping;
Host* gInstalled = nullptr;
}  // namespace

Host& host() {
    return gInstalled ? *gInstalled : gSkipping;
}

Host* installHost(Host* replacement) {
    Host* previous = gInstalled;
    gInstalled = replacement;
    return previous;
}

bool noHostInstalled() {
    return gInstalled == nullptr;
}

}  // namespace bridge
