#pragma once
// The two-player turns of a duo letters round.
//
// On one device both players think on paper while the timer runs, then each
// enters his word in turn, untimed, while the other looks away: the validate
// button ends the thinking, then closes player 1's entry (the board is cleared
// for the guest), then closes the guest's entry and the round is judged.
//
// Between two devices each player enters his word on his own device; then the
// words are exchanged over the peer-to-peer link, and the host sends its best
// word so that both devices judge against the same one. A device decides once
// it holds both the peer's word and that best word.
#include <string>

#include "bridge/MultipeerConnectivityInterface.h"

class LettersDuo {
  public:
    // The phases of a duo on one device.
    enum Phase {
        kThinking = 0,       // both players think, the timer runs
        kPlayer1Enters = 1,  // player 1 enters his word
        kPlayer2Enters = 2,  // the guest enters his
    };

    // What the validate button does in each phase.
    enum class Step {
        EndThinking,  // stop the timer, announce player 1
        HandOver,     // keep player 1's word, clear the board, announce the guest
        Decide,       // keep the guest's word, judge the round
    };
    static Step validateStep(int phase);

    // The caption of an entry: the "DuoPlayerAnswer" text with the player's
    // name in place of its "%s" (the name is never read as a format).
    static std::string answerCaption(std::string format, const std::string& name);

    // ---- between two devices ----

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
