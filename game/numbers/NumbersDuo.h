#pragma once
// A numbers round between two devices, as the round sees the peer-to-peer
// link: the draw the host sent, this device's answer and the best result
// going out, and the peer's answer with the best result coming in.
//
// Each device reports its answer; the device that has not heard the peer's
// answer yet solves the draw and shares the best result, so that both judge
// against the same one. A device decides once it holds the peer's answer and
// the best result.
#include <array>
#include <string>

#include "bridge/MultipeerConnectivityInterface.h"

class NumbersDuo {
  public:
    // The six tiles and the target's three digits the host drew; the link keeps zeros.
    static std::array<int, 6> takeTiles(MultipeerConnectivityInterface& link);
    static std::array<int, 3> takeTargetDigits(MultipeerConnectivityInterface& link);

    // Sends this device's answer. True when this device must solve the draw
    // (the peer's answer has not come yet, so the peer has not solved it).
    static bool sendAnswer(MultipeerConnectivityInterface& link, int value);
    // Sends the best result and keeps it as the link's own.
    static void shareBest(MultipeerConnectivityInterface& link, int value, const std::string& calculation);

    // Both are in: the peer's answer and the best result.
    static bool answersReady(const MultipeerConnectivityInterface& link);

    struct PeerAnswers {
        int peerValue = 0;
        int bestValue = 0;
        std::string bestCalc;
    };
    // Takes the peer's answer and the best result, and leaves the link empty for the next round.
    static PeerAnswers takeAnswers(MultipeerConnectivityInterface& link);
};
