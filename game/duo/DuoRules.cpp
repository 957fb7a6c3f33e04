#include "duo/DuoRules.h"

#include <cmath>
#include <sstream>

#include "match/MatchRules.h"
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

MatchState settled(const MatchState& state, bool* over) {
    match::MatchState m{state[1], state[2], state[3], state[5], state[4], state[6]};
    const match::Decision d = match::decide(m, state[0]);
    if (over) *over = d.matchOver;
    if (d.set == match::SetResult::Going || d.set == match::SetResult::Drawn || d.matchOver) return state;
    return {state[0],          d.next.round,   d.next.game,      d.next.myScore,
            d.next.myRoundWon, d.next.p2Score, d.next.p2RoundWon};
}

bool hasNoGame(const MatchState& s) {
    return s[1] == 0 && s[2] == 0 && s[3] == 0 && s[4] == 0 && s[5] == 0 && s[6] == 0;
}

std::string matchText(const MatchState& state) {
    std::string out;
    for (int v : state) out += (out.empty() ? "" : " ") + std::to_string(v);
    return out;
}

bool matchFromText(const std::string& text, MatchState* state) {
    std::istringstream in(text);
    MatchState read{};
    for (int& v : read)
        if (!(in >> v) || v < 0) return false;
    std::string rest;
    if (in >> rest) return false;
    *state = read;
    return true;
}

MatchState mirrored(const MatchState& p) {
    return {p[0], p[1], p[2], p[5], p[6], p[3], p[4]};
}

namespace {

// `ahead` is `behind` with one more game counted, both brought to their next standings.
bool oneGameMore(const MatchState& behind, const MatchState& ahead) {
    const MatchState target = settled(ahead);
    for (int mine = 0; mine <= kMaxGamePoints; ++mine)
        for (int its = 0; its <= kMaxGamePoints; ++its) {
            MatchState next = behind;
            next[2] += 1;
            next[3] += mine;
            next[5] += its;
            if (settled(next) == target) return true;
        }
    return false;
}

}  // namespace

Agreement agreement(const MatchState& local, const MatchState& peer) {
    const MatchState theirs = mirrored(peer);
    if (local[0] != theirs[0]) return Agreement::Differ;
    if (sameMatchAsPeer(settled(local), settled(peer))) return Agreement::Same;
    if (oneGameMore(theirs, local)) return Agreement::Ahead;
    if (oneGameMore(local, theirs)) return Agreement::Behind;
    return Agreement::Differ;
}

MatchState offered(const HeldMatch& held) {
    return held.unchecked() ? held.before : held.now;
}

Resolution resolve(const HeldMatch& held, const MatchState& peer) {
    if (held.unchecked()) {
        if (agreement(held.now, peer) == Agreement::Same) return {Agreement::Same, held.now};
        if (agreement(held.before, peer) == Agreement::Same) return {Agreement::Same, held.before};
        return {Agreement::Differ, held.now};
    }
    const Agreement a = agreement(held.now, peer);
    return {a == Agreement::Behind ? Agreement::Differ : a, held.now};
}

CountCheck checkCount(const MatchState& mine, bool peerSent, const MatchState& peer) {
    if (!peerSent || peer[0] != mine[0] || peer[1] != mine[1] || peer[2] != mine[2])
        return CountCheck::Awaited;
    return sameMatchAsPeer(mine, peer) ? CountCheck::Agreed : CountCheck::Differ;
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
        case LinkFailure::TooManyAttempts:
            return "DuoConnectTooManyAttempts";
        case LinkFailure::Outdated:
            return "DuoConnectOutdated";
        case LinkFailure::ServerOutdated:
            return "DuoConnectServerOutdated";
        case LinkFailure::Untrusted:
            return "DuoConnectUntrusted";
        case LinkFailure::None:
            break;
    }
    return nullptr;
}

PairingStep pairingStep(const PairingInput& in) {
    PairingStep step;
    // The link is still trying: wait.
    if (in.connectRequested && in.connecting) return step;

    // The partner's player said no: it is left, and this player sees why.
    if (in.peerAnswered && !in.peerAccepted && in.confirmation != Confirmation::Started) {
        step.clearRequest = true;
        step.status = "DuoConnectDeclined";
        step.leavePartner = true;
        step.hideQuestion = true;
        step.stopPolling = true;
        step.showButtons = true;
        return step;
    }

    // The attempt is over: ask this player about the partner found, or the buttons back.
    if (in.connectRequested) {
        step.clearRequest = true;
        if (in.connected) {
            step.askPartner = true;
        } else {
            step.status = failureStatus(in.failure);
            step.stopPolling = true;
            step.showButtons = true;
        }
        return step;
    }

    // The question asked: nothing of the match is said before both said yes.
    if (in.confirmation == Confirmation::Asking || in.confirmation == Confirmation::Accepted) {
        if (!in.connected) {
            step.status = "DuoConnectLost";
            step.leavePartner = true;
            step.hideQuestion = true;
            step.stopPolling = true;
            step.showButtons = true;
        } else if (in.confirmation == Confirmation::Accepted && in.peerAnswered) {
            step.status = "DuoConnectTryingToConnect";
            step.started = true;
            (in.newGame ? step.sendUserInfo : step.sendGameInfo) = true;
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
            step.clearGameInfo = true;
            // A match only set up on the peer (this device was stopped before it set up its own):
            // the peer leaves it and sets up a new one with this device, whose player it then names.
            if (in.peerMatchEmpty) return step;
            // The match this device ended, the peer stopped before it counted its last game: the
            // peer takes it from here and its standings end it; the two are then free for a new one.
            if (in.finishedAgreement == Agreement::Same || in.finishedAgreement == Agreement::Ahead) {
                step.sendFinishedMatch = true;
                step.clearGameInfo = true;
                step.status = "DuoConnectPartnerCaughtUp";
                step.leavePartner = true;
                step.stopPolling = true;
                step.showButtons = true;
                return step;
            }
            // The peer wants to go on with a match: the two players must choose alike. The peer
            // is left, which tells it so.
            step.status = "DuoConnectBadNew";
            step.leavePartner = true;
            step.stopPolling = true;
            step.showButtons = true;
        }
        return step;
    }

    if (in.gameInfoReceived) {
        step.stopPolling = true;
        if (in.agreement != Agreement::Differ) {
            step.takePeerMatch = in.agreement == Agreement::Behind;
            step.openGameHandler = true;
        } else {
            step.status = "DuoConnectBadContinu";
            step.showButtons = true;
        }
        step.clearGameInfo = true;
    } else if (in.userInfoReceived && in.localMatchEmpty) {
        // The peer has no match: this one was only set up, the peer stopped before it did the same.
        // It is left, and the two set up a new match.
        step.stopPolling = true;
        step.dropEmptyMatch = true;
        step.sendUserInfo = true;
        step.openDuoScene = true;
    } else if (in.userInfoReceived && in.connected) {
        // The peer sets up a new match while this device goes on with one: the peer answers the
        // match this device sent, with the match it ended when this one is a game behind it
        // (taken above), else by leaving.
    } else if (in.userInfoReceived) {
        // The peer sets up a new match, and left: this device's match is not the one it ended.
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
