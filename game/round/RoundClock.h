#pragma once
// The thinking time of a round, as plain numbers: the time given (-1 for no
// limit), the time gone, and the gauge's three phases: green for the first
// half, yellow from half time, orange for the last five seconds. The round
// moves it by ticks; each tick says what changed.
class RoundClock {
  public:
    enum Phase { kGreen = 1, kYellow = 2, kOrange = 3 };

    explicit RoundClock(float gameTime = -1) : gameTime_(gameTime) {}

    // What one tick changed.
    struct Tick {
        bool lastSeconds = false;  // the orange phase has just begun
        bool expired = false;      // the time is up (the clock then stands)
    };
    // Adds dt seconds. Half time is checked after the last five seconds, so a
    // tick moves the gauge by one phase at the most.
    Tick advance(float dt);

    bool timed() const { return gameTime_ != -1; }
    float gameTime() const { return gameTime_; }
    float elapsed() const { return elapsed_; }
    int phase() const { return phase_; }
    bool expired() const { return timed() && elapsed_ > gameTime_; }
    // The gauge's horizontal scale, from 0 to `fullWidth` when the time is up.
    float gaugeScale(float fullWidth) const;
    // The tick's interval that moves the gauge by one point of its full width.
    float tickInterval(float fullWidth) const { return gameTime_ / fullWidth; }

  private:
    float gameTime_;
    float elapsed_ = 0;
    int phase_ = kGreen;
};
