/*
 * Keeps at most one room code, in a function-local static: setting replaces it, taking swaps it
 * out and leaves the store empty.
 */
#include "duo/Invitation.h"

#include "bridge/RoomWire.h"

namespace duo {
namespace {

std::string& pending() {
    static std::string code;
    return code;
}

}  // namespace

void setPendingInvitation(const std::string& code) {
    pending() = roomwire::normalizeCode(code);
}

bool hasPendingInvitation() {
    return !pending().empty();
}

std::string takePendingInvitation() {
    std::string code;
    code.swap(pending());
    return code;
}

}  // namespace duo
