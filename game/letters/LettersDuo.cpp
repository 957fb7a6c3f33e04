/*
 * Exchanges letters and answers with the other device through the fields of the link, and builds
 * the entry caption. What arrives waits there beside a flag until a take function copies it out
 * and clears both. takeAnswers checks no flag itself, so answersReady must be true before it is
 * called.
 */
#include "letters/LettersDuo.h"

#include "core/FrenchText.h"
#include "letters/LetterDraw.h"

std::string LettersDuo::answerCaption(std::string format, const std::string& name) {
    const std::string marker = "%s";
    const std::size_t at = format.find(marker);
    // Only the first marker is replaced, and a text without one comes back unchanged, without the
    // name.
    if (at == std::string::npos) return format;
    std::string caption = format.substr(0, at);
    french::appendName(caption, name);
    return caption + format.substr(at + marker.size());
}

void LettersDuo::sendLetter(MultipeerConnectivityInterface& link, char letter, int kind) {
    link.sendLetter(std::string(1, letter), kind);
}

std::optional<LettersDuo::PeerLetter> LettersDuo::takeLetter(MultipeerConnectivityInterface& link) {
    if (!link.letterReceived) return std::nullopt;
    PeerLetter peer;
    if (!link.letter.empty()) peer.letter = link.letter[0];
    peer.kind = link.letterKind == LetterDraw::kVowel ? LetterDraw::kVowel : LetterDraw::kConsonant;
    link.letterReceived = false;
    link.letter.clear();
    return peer;
}

void LettersDuo::sendAnswers(MultipeerConnectivityInterface& link, const std::string& word, bool valid,
                             const std::string& bestWord) {
    link.sendUserWord(word, valid);
    if (!link.isHost) return;
    link.sendLongestWord(bestWord);
    // The host fills in its own copy as if it had been received; without it answersReady would
    // stay false on the host.
    link.longestWord = bestWord;
    link.longestWordKnown = true;
}

bool LettersDuo::answersReady(const MultipeerConnectivityInterface& link) {
    return link.peerWordReceived && link.longestWordKnown;
}

LettersDuo::PeerAnswers LettersDuo::takeAnswers(MultipeerConnectivityInterface& link) {
    // Copied before the fields are cleared. A flag left set would let the next round be judged on
    // this round's word.
    PeerAnswers answers{link.peerWord, link.peerWordValid, link.longestWord};
    link.peerWord.clear();
    link.longestWord.clear();
    link.peerWordValid = false;
    link.peerWordReceived = false;
    link.longestWordKnown = false;
    return answers;
}
