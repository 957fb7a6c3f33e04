/*
 * Moves a round's values through the link's fields. The draw is copied out and zeroed, and
 * shareBest stores the best result in the same fields that takeAnswers later empties. answersReady
 * judges by the two flags alone, not by the values.
 */
#include "numbers/NumbersDuo.h"

std::array<int, 6> NumbersDuo::takeTiles(MultipeerConnectivityInterface& link) {
    std::array<int, 6> tiles{};
    for (std::size_t k = 0; k < tiles.size(); ++k) {
        tiles[k] = link.numbers[k];
        link.numbers[k] = 0;
    }
    return tiles;
}

std::array<int, 3> NumbersDuo::takeTargetDigits(MultipeerConnectivityInterface& link) {
    std::array<int, 3> digits{};
    for (std::size_t i = 0; i < digits.size(); ++i) {
        digits[i] = link.digits[i];
        link.digits[i] = 0;
    }
    return digits;
}

bool NumbersDuo::sendAnswer(MultipeerConnectivityInterface& link, int value) {
    link.sendChiffresUserResult(value);
    return !link.peerValueReceived;
}

void NumbersDuo::shareBest(MultipeerConnectivityInterface& link, int value, const std::string& calculation) {
    link.sendChiffresBestResult(value, calculation);
    link.bestValue = value;
    link.bestCalc = calculation;
    // Raised once the value and its text are stored, because answersReady looks at this flag and
    // not at them.
    link.bestReady = true;
}

bool NumbersDuo::answersReady(const MultipeerConnectivityInterface& link) {
    return link.bestReady && link.peerValueReceived;
}

NumbersDuo::PeerAnswers NumbersDuo::takeAnswers(MultipeerConnectivityInterface& link) {
    // Copied before the resets below, which would leave nothing to return.
    PeerAnswers answers{link.peerValue, link.bestValue, link.bestCalc};
    link.bestReady = false;
    link.peerValueReceived = false;
    link.bestValue = 0;
    link.bestCalc.clear();
    link.peerValue = 0;
    return answers;
}
