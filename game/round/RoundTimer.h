#pragma once
// The gauge of a timed round and the seconds left beside it, on the round's
// timer layer. It ticks the round's clock once per point of the gauge, turns
// the gauge yellow at half time and orange for the last five seconds, and
// tells the round when the last seconds begin and when the time is up.
#include <functional>

#include "engine/Node.h"
#include "round/RoundClock.h"
#include "round/RoundMode.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class RoundTimer : public engine::Node {
  public:
    // The gauge's horizontal scale when the time is up.
    static constexpr float kGaugeWidth = 368;

    // Builds the hidden gauge on `timerLayer` for a round of `gameTime` seconds (-1: untimed).
    static RoundTimer* create(engine::Node* timerLayer, float gameTime);
    // The timer of a round played in `mode`: in training the last seconds have
    // their music; when the time is up a local duo's thinking ends, and any
    // other round's entry is validated.
    static RoundTimer* forRound(engine::Node* timerLayer, float gameTime, RoundMode mode,
                                std::function<void()> endThinking, std::function<void()> validate);

    std::function<void()> onLastSeconds;
    std::function<void()> onTimeUp;

    // Shows the gauge full of green and starts ticking; an untimed round shows nothing.
    void start();
    // Stops ticking; the gauge stays as it is.
    void stop();
    // Hides the gauge and its track.
    void hide();

    const RoundClock& clock() const { return clock_; }
    engine::Sprite* gauge() const { return gauge_; }
    engine::Label* secondsLabel() const { return seconds_; }

  private:
    void tick(float dt);
    void draw();

    RoundClock clock_;
    engine::Sprite* track_ = nullptr;
    engine::Sprite* gauge_ = nullptr;
    engine::Label* seconds_ = nullptr;
};
