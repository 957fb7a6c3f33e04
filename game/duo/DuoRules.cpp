#include "duo/DuoRules.h"

#include <cmath>

#include "profiles/CreateProfileRules.h"

namespace duo {

// The guest may take any avatar but the player's: the profile rules with the
// player's avatar standing for both blocked ones.
int startingGuestAvatar(int stored, int userAvatar) {
    return profiles::startingAvatar(stored, userAvatar, userAvatar);
}

int nextGuestAvatar(int avatar, int userAvatar) {
    return profiles::nextAvatar(avatar, userAvatar, userAvatar);
}

int previousGuestAvatar(int avatar, int userAvatar) {
    return profiles::previousAvatar(avatar, userAvatar, userAvatar);
}

int startingRoundLength(int stored) {
    return stored == 12 || stored == 8 || stored == 4 ? stored : 12;
}

int nextRoundLength(int length) {
    return profiles::nextSetLength(length);
}

std::string guestNameToStore(const std::string& typed, const std::string& defaultName) {
    return typed.empty() ? defaultName : typed;
}

bool sameMatchAsPeer(const MatchState& local, const MatchState& peer) {
    return local[0] == peer[0] && local[1] == peer[1] && local[2] == peer[2]  // count, set, game
           && local[3] == peer[5] && local[4] == peer[6]                      // mine are its opponent's
           && local[5] == peer[3] && local[6] == peer[4];                     // my opponent's are its own
}

const char* failureStatus(LinkFailure failure) {
    switch (failure) {
        case LinkFailure::NoPartner:
            return "DuoConnectNoPartner";
        case LinkFailure::Refused:
            return "DuoConnectRefused";
        case LinkFailure::Lost:
            return "DuoConnectLost";
        case LinkFailure::UnknownCode:
            return "DuoConnectUnknownCode";
        case LinkFailure::RoomFull:
            return "DuoConnectRoomFull";
        case LinkFailure::Unreachable:
            return "DuoConnectUnreachable";
        case LinkFailure::None:
            break;
    }
    return nullptr;
}

PairingStep pairingStep(const PairingInput& in) {
    PairingStep step;
    // The link is still trying: wait.
    if (in.connectRequested && in.connecting) return step;

    // The attempt is over: the first thing to say to the peer, or the buttons back.
    if (in.connectRequested) {
        step.clearRequest = true;
        if (in.connected) {
            step.status = "DuoConnectTryingToConnect";
            (in.newGame ? step.sendUserInfo : step.sendGameInfo) = true;
        } else {
            step.status = failureStatus(in.failure);
            step.stopPolling = true;
            step.showButtons = true;
        }
        return step;
    }

    // The peer went away: the buttons back, but what it sent before still counts.
    if (!in.connected) {
        step.status = "DuoConnectLost";
        step.stopPolling = true;
        step.showButtons = true;
    }

    if (in.newGame) {
        if (in.userInfoReceived) {
            step.stopPolling = true;
            step.openDuoScene = true;
        } else if (in.gameInfoReceived) {
            // The peer wants to go on with a match: the two players must choose alike.
            step.status = "DuoConnectBadNew";
            step.showButtons = true;
            step.clearGameInfo = true;
        }
        return step;
    }

    if (in.gameInfoReceived) {
        step.stopPolling = true;
        if (in.peerHasSameMatch) {
            step.openGameHandler = true;
        } else {
            step.status = "DuoConnectBadContinu";
            step.showButtons = true;
        }
        step.clearGameInfo = true;
    } else if (in.userInfoReceived) {
        // The peer wants a new match while this device goes on with one.
        step.stopPolling = true;
        step.status = "DuoConnectBadContinu";
        step.showButtons = true;
        step.clearUserInfo = true;
    }
    return step;
}

std::string timeLeftText(double seconds) {
    const int whole = seconds <= 0 ? 0 : static_cast<int>(std::ceil(seconds - 1e-9));
    const int s = whole % 60;
    return std::to_string(whole / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

}  // namespace duo
