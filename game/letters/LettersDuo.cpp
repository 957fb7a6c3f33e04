#include "letters/LettersDuo.h"

#include "core/FrenchText.h"

std::string LettersDuo::answerCaption(std::string format, const std::string& name) {
    const std::string marker = "%s";
    const std::size_t at = format.find(marker);
    if (at == std::string::npos) return format;
    std::string caption = format.substr(0, at);
    french::appendName(caption, name);
    return caption + format.substr(at + marker.size());
}

void LettersDuo::sendAnswers(MultipeerConnectivityInterface& link, const std::string& word, bool valid,
                             const std::string& bestWord) {
    link.sendUserWord(word, valid);
    if (!link.isHost) return;
    link.sendLongestWord(bestWord);
    link.longestWord = bestWord;
    link.longestWordKnown = true;
}

bool LettersDuo::answersReady(const MultipeerConnectivityInterface& link) {
    return link.peerWordReceived && link.longestWordKnown;
}

LettersDuo::PeerAnswers LettersDuo::takeAnswers(MultipeerConnectivityInterface& link) {
    PeerAnswers answers{link.peerWord, link.peerWordValid, link.longestWord};
    link.peerWord.clear();
    link.longestWord.clear();
    link.peerWordValid = false;
    link.peerWordReceived = false;
    link.longestWordKnown = false;
    return answers;
}
