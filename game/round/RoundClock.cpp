/*
 * Adds up a round's elapsed time and derives from it the gauge's phase, its width and whether the
 * time is up.
 */
#include "round/RoundClock.h"

RoundClock::Tick RoundClock::advance(float dt) {
    Tick tick;
    elapsed_ += dt;
    if (phase_ == kYellow && gameTime_ - elapsed_ < 5) {
        phase_ = kOrange;
        tick.lastSeconds = true;
    }
    if (phase_ == kGreen && elapsed_ > gameTime_ * 0.5f) phase_ = kYellow;
    tick.expired = elapsed_ > gameTime_;
    return tick;
}

// Held at the full width once the time is passed; 30 s of 60 with a width of 368 give 184.
float RoundClock::gaugeScale(float fullWidth) const {
    return elapsed_ > gameTime_ ? fullWidth : elapsed_ * fullWidth / gameTime_;
}
