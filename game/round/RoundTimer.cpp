/*
 * Runs a round's clock and draws it: start schedules tick, and each tick advances the clock,
 * redraws the gauge and calls onLastSeconds or onTimeUp when the clock reports them. forRound
 * wraps create and picks these callbacks from the mode, so they are in place before start.
 */
#include "round/RoundTimer.h"

#include "core/Layout.h"
#include "core/LocalizedStrings.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

namespace {

constexpr engine::Vec2 kTrackPos{474, 604};
constexpr engine::Vec2 kGaugePos{290, 604};
constexpr engine::Color3B kGaugeColours[] = {{142, 188, 62}, {255, 227, 0}, {236, 112, 46}};

}  // namespace

RoundTimer* RoundTimer::forRound(engine::Node* timerLayer, float gameTime, RoundMode mode,
                                 std::function<void()> endThinking, std::function<void()> validate) {
    RoundTimer* timer = create(timerLayer, gameTime);
    if (mode.isTraining())
        timer->onLastSeconds = [] {
            engine::Audio::getInstance()->playBackgroundMusic("Sounds/mus_fin.m4v", false);
        };
    timer->onTimeUp = mode.isLocalDuo() ? std::move(endThinking) : std::move(validate);
    return timer;
}

RoundTimer* RoundTimer::create(engine::Node* timerLayer, float gameTime) {
    RoundTimer* timer = engine::createAutoreleased<RoundTimer>();
    timer->clock_ = RoundClock(gameTime);
    timer->track_ = layout::addSprite(timerLayer, "GFX/COMMON/ct_jauge_fond.png", kTrackPos);
    timer->track_->setVisible(false);
    timer->gauge_ = layout::addSprite(timerLayer, "GFX/COMMON/ct_jauge.png", kGaugePos, 1);
    // Anchored at the middle of its left edge, so scaling in x makes the gauge grow to the right
    // from a fixed point.
    timer->gauge_->setAnchorPoint(engine::Vec2(0, 0.5f));
    timer->gauge_->setColor(kGaugeColours[0]);
    timer->gauge_->setVisible(false);
    timer->seconds_ = layout::addSecondsLeft(timer->track_);
    timerLayer->addChild(timer);
    return timer;
}

void RoundTimer::start() {
    if (!clock_.timed()) return;
    track_->setVisible(true);
    gauge_->setVisible(true);
    gauge_->setScaleX(1);
    layout::showSecondsLeft(seconds_, clock_.gameTime(), clock_.elapsed(), gauge_->getColor());
    // A 60 s round ticks about every 60 / 368 = 0.163 s. Untimed rounds have returned above, as
    // their -1 would give a negative interval.
    schedule([this](float dt) { tick(dt); }, "tick", clock_.tickInterval(kGaugeWidth));
}

void RoundTimer::stop() {
    unschedule("tick");
}

void RoundTimer::hide() {
    gauge_->setVisible(false);
    track_->setVisible(false);
}

void RoundTimer::tick(float dt) {
    // Taken before the clock moves, to catch the one tick that crosses the mark, say from 10.1 s
    // left to 9.9 s. A round of ten seconds or less starts below it and gets no announcement.
    const bool moreThanTen = clock_.gameTime() - clock_.elapsed() > 10;
    const RoundClock::Tick tick = clock_.advance(dt);
    draw();
    // Ten seconds left, said to a screen reader once.
    if (moreThanTen && clock_.gameTime() - clock_.elapsed() <= 10 && !tick.expired)
        engine::Director::getInstance()->announce(gLocalizedString("SpeakTenSecondsLeft"));
    if (tick.lastSeconds && onLastSeconds) onLastSeconds();
    if (tick.expired) {
        // Ticking ends before the callback runs, so later ticks cannot report the same end again.
        stop();
        if (onTimeUp) onTimeUp();
    }
}

void RoundTimer::draw() {
    // Phases count from 1 and the colours from 0: kOrange, 3, reads index 2.
    gauge_->setColor(kGaugeColours[clock_.phase() - 1]);
    gauge_->setScaleX(clock_.gaugeScale(kGaugeWidth));
    layout::showSecondsLeft(seconds_, clock_.gameTime(), clock_.elapsed(), gauge_->getColor());
}
