#pragma once
// The turns of a round played by two on one device: both think on paper
// while the timer runs, then each enters his answer in turn, untimed, while
// the other looks away. The validate button ends the thinking, then closes
// player 1's entry (the board is cleared for the guest), then closes the
// guest's entry and the round is judged.
class DuoTurns {
  public:
    enum Phase {
        kThinking = 0,       // both players think, the timer runs
        kPlayer1Enters = 1,  // player 1 enters his answer
        kPlayer2Enters = 2,  // the guest enters his
    };

    // What the validate button does in each phase.
    enum class Step {
        EndThinking,  // stop the timer, announce player 1
        HandOver,     // keep player 1's answer, clear the board, announce the guest
        Decide,       // keep the guest's answer, judge the round
    };
    static Step validateStep(int phase) {
        switch (phase) {
            case kThinking:
                return Step::EndThinking;
            case kPlayer1Enters:
                return Step::HandOver;
            default:
                return Step::Decide;
        }
    }
};
