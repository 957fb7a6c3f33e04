#pragma once
// The two-player turns of a duo letters round.
//
// On one device the turns are those of every duo round (round/DuoTurns.h).
//
// Between two devices the letters are drawn in turns: the letter a player
// chooses is sent to the partner, whose game takes it off the link and out of
// its own bag. Then each player enters his word on his own device; the
// words are exchanged over the peer-to-peer link, and the host sends its best
// word so that both devices judge against the same one. A device decides once
// it holds both the peer's word and that best word.
#include <optional>
#include <string>

#include "bridge/MultipeerConnectivityInterface.h"
#include "round/DuoTurns.h"

class LettersDuo : public DuoTurns {
  public:
    // The caption of an entry: the "DuoPlayerAnswer" text with the player's
    // name in place of its "%s" (the name is never read as a format).
    static std::string answerCaption(std::string format, const std::string& name);

    // ---- between two devices ----

    // This device's player chose `letter` of `kind` (LetterDraw::kConsonant or kVowel).
    static void sendLetter(MultipeerConnectivityInterface& link, char letter, int kind);
    // The partner's letter: none until it has arrived. It is taken off the link,
    // which waits for the next one; a letter without its character reads 'e', a
    // kind other than a vowel's a consonant.
    struct PeerLetter {
        char letter = 'e';
        int kind = 0;
    };
    static std::optional<PeerLetter> takeLetter(MultipeerConnectivityInterface& link);

    // This device's entry is over: sends its word and validity, and on the
    // host also the best word, which the host keeps as the link's longest word.
    static void sendAnswers(MultipeerConnectivityInterface& link, const std::string& word, bool valid,
                            const std::string& bestWord);

    // Both answers are in: the peer's word has arrived and the longest word is known.
    static bool answersReady(const MultipeerConnectivityInterface& link);

    // What the round is judged on, read off the link.
    struct PeerAnswers {
        std::string peerWord;
        bool peerValid = false;
        std::string bestWord;
    };
    // Takes the peer's word, its validity and the longest word, and leaves the
    // link empty for the next round: words emptied, every flag cleared.
    static PeerAnswers takeAnswers(MultipeerConnectivityInterface& link);
};
