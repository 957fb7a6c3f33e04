// The connected duo's record: what each checked message of the partner fills.
#include "bridge/MultipeerConnectivityInterface.h"

#include "engine/Log.h"

using duowire::Message;
using duowire::Type;

// Clears what the partner sent, not the link itself: `state`, `partner`, the marks, the room code
// and the transport fields keep their values.
void MultipeerConnectivityInterface::clearRecord() {
    // The role outlives the clearing, because receive() relies on it to tell which messages this
    // device may take.
    const bool host = isHost;
    peerName.clear();
    peerAvatar = 0;
    userInfoReceived = false;
    for (int& v : peerGameInfo) v = 0;
    gameInfoReceived = false;
    peerSendsCounts = false;
    peerRoundLength = 0;
    roundLengthFinal = roundLengthReceived = peerReady = false;
    for (int& d : digits) d = 0;
    for (int& n : numbers) n = 0;
    numbersReady = false;
    bestValue = 0;
    bestCalc.clear();
    bestReady = false;
    peerValue = 0;
    peerValueReceived = false;
    letter.clear();
    letterKind = 0;
    letterReceived = false;
    longestWord.clear();
    longestWordKnown = false;
    peerWord.clear();
    peerWordValid = peerWordReceived = false;
    peerAnswered = peerAccepted = false;
    isHost = host;
}

// ---- receiving ----

bool MultipeerConnectivityInterface::receive(const Message& m) {
    // Only the host draws the numbers, knows the longest word and sets the game
    // count; the link's own messages never reach the record.
    const bool hostOnly =
        m.type == Type::ChiffresData || m.type == Type::LongestWord || m.type == Type::RoundLength;
    // This comes before any write, which is what keeps the record untouched on false. A
    // RoundLength, for instance, is refused when isHost is true and stored when it is false.
    if ((hostOnly && isHost) || m.type == Type::Hello || m.type == Type::Refuse) {
        engine::log("duo link: a message of type %d out of turn", static_cast<int>(m.type));
        return false;
    }
    switch (m.type) {
        case Type::UserInfo:
            peerName = m.text;
            peerAvatar = m.value;
            // The flag tells a screen that the fields beside it are filled. There is no queue: a
            // second message of the same type overwrites the first, read or not.
            userInfoReceived = true;
            break;
        case Type::GameInfo:
            // The bound is the message's array, seven values, so peerGameInfo must keep at least
            // that size.
            for (size_t i = 0; i < m.values.size(); ++i) peerGameInfo[i] = m.values[i];
            gameInfoReceived = true;
            peerSendsCounts = true;
            break;
        case Type::RoundLength:
            peerRoundLength = m.value;
            roundLengthFinal = m.flag;
            roundLengthReceived = true;
            break;
        case Type::ReadyGoNext:
            peerReady = true;
            break;
        case Type::ChiffresData:
            // Only the first three of the seven values count here: a target of 742 comes as 7, 4,
            // 2.
            for (int i = 0; i < 3; ++i) digits[i] = m.values[i];
            for (int i = 0; i < 6; ++i) numbers[i] = m.numbers[i];
            numbersReady = true;
            break;
        case Type::ChiffresBestResult:
            bestValue = m.value;
            bestCalc = m.calculation;
            bestReady = true;
            break;
        case Type::ChiffresUserResult:
            peerValue = m.value;
            peerValueReceived = true;
            break;
        case Type::Letter:
            letter = m.text;
            letterKind = m.value;
            letterReceived = true;
            break;
        case Type::LongestWord:
            longestWord = m.text;
            longestWordKnown = true;
            break;
        case Type::UserWord:
            // In capitals, as this game keeps a player's word (the wire has it in small letters).
            peerWord = m.text;
            // Only a to z change: 'm' (109) becomes 109 - 97 + 65 = 77, 'M'. The bytes of an
            // accented UTF-8 letter fall outside the range and stay as they are.
            for (char& c : peerWord)
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            peerWordValid = m.flag;
            peerWordReceived = true;
            break;
        case Type::Answer:
            // Two flags, since peerAccepted alone is false both for a refusal and for no answer
            // yet.
            peerAnswered = true;
            peerAccepted = m.flag;
            break;
        // Already refused above; listed so that the switch names every type and, having no
        // default, lets a compiler warn when a new one is added.
        case Type::Hello:
        case Type::Refuse:
            break;
    }
    return true;
}
