/*
 * Keeps a list of timers, each live one holding a reference to its target, and fires the due ones
 * from update(), which ends with the frame hook. Target, selector and key together identify a
 * timer. Removal marks it dead and releases the target at once; compact() frees the record later
 * if a walk is under way, so callbacks may schedule and unschedule during update().
 */
#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/Node.h"

namespace engine {
namespace {
// Frames of 1/60 s add up to a little less than the interval in floats.
constexpr float kTimeSlack = 1e-5f;
}  // namespace

Scheduler::~Scheduler() {
    for (Timer* t : timers_) {
        // A dead timer has already given up its reference.
        if (!t->dead) t->target->release();
        delete t;
    }
}

Scheduler::Timer* Scheduler::find(Ref* target, SEL_SCHEDULE selector, const std::string& key) {
    for (Timer* t : timers_)
        if (!t->dead && t->target == target && t->selector == selector && t->key == key) return t;
    return nullptr;
}

const Scheduler::Timer* Scheduler::find(Ref* target, SEL_SCHEDULE selector, const std::string& key) const {
    return const_cast<Scheduler*>(this)->find(target, selector, key);
}

void Scheduler::schedule(Ref* target, SEL_SCHEDULE selector, const std::string& key,
                         std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                         bool paused) {
    if (!target) return;
    if (Timer* t = find(target, selector, key)) {
        // Scheduling again changes the interval alone: the callback, repeat count, delay, pause
        // state and elapsed time of the existing timer stay.
        t->interval = interval;
        return;
    }
    target->retain();
    timers_.push_back(new Timer{target, selector, key, std::move(callback), interval, repeat, delay, 0.0f,
                                delay > 0, 0, paused, false});
}

void Scheduler::unschedule(Ref* target, SEL_SCHEDULE selector, const std::string& key) {
    if (Timer* t = find(target, selector, key)) {
        t->dead = true;
        t->target->release();
        compact();
    }
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    bool any = false;
    for (Timer* t : timers_) {
        if (!t->dead && t->target == target) {
            t->dead = true;
            any = true;
            t->target->release();
        }
    }
    if (any) compact();
}

bool Scheduler::isScheduled(Ref* target, SEL_SCHEDULE selector, const std::string& key) const {
    return find(target, selector, key) != nullptr;
}

void Scheduler::pauseTarget(Ref* target) {
    for (Timer* t : timers_)
        if (t->target == target) t->paused = true;
}

void Scheduler::resumeTarget(Ref* target) {
    for (Timer* t : timers_)
        if (t->target == target) t->paused = false;
}

size_t Scheduler::timerCount() const {
    return std::count_if(timers_.begin(), timers_.end(), [](const Timer* t) { return !t->dead; });
}

void Scheduler::fire(Timer& t, float dt) {
    // The target stays alive during its own callback even if it unschedules itself.
    Ref* target = t.target;
    target->retain();
    if (t.selector)
        (target->*t.selector)(dt);
    else if (t.callback) {
        auto callback = t.callback;  // the timer may be unscheduled inside
        callback(dt);
    }
    target->release();
}

void Scheduler::compact() {
    // update() still reads a timer after its callback returns, so nothing may be freed yet; it
    // calls compact() itself when the walk is over.
    if (updating_) return;
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [](Timer* t) {
                                     if (!t->dead) return false;
                                     delete t;
                                     return true;
                                 }),
                  timers_.end());
}

void Scheduler::update(float dt) {
    updating_ = true;
    // Timers added during this update start counting next frame.
    size_t count = timers_.size();
    for (size_t i = 0; i < count; ++i) {
        // Looked up by index because a callback may append and move the vector's storage; the
        // Timer itself stays where it is.
        Timer* t = timers_[i];
        if (t->dead || t->paused) continue;
        t->elapsed += dt;
        if (t->useDelay) {
            // The first firing comes when the delay is up, without waiting for an interval as
            // well.
            if (t->elapsed < t->delay - kTimeSlack) continue;
            float passed = t->elapsed;
            t->elapsed = 0;
            t->useDelay = false;
            fire(*t, passed);
        } else if (t->elapsed >= t->interval - kTimeSlack) {
            // Time beyond the interval is not carried over: interval 0.1 and dt 0.25 give one call
            // with 0.25, and counting restarts at 0.
            float passed = t->elapsed;
            t->elapsed = 0;
            fire(*t, passed);
        } else {
            continue;
        }
        if (!t->dead && t->repeat != kRepeatForever) {
            // repeat counts the firings after the first: with repeat 2, runs is 0, 1, then 2 at
            // this test, so the third firing ends the timer.
            if (t->runs++ >= t->repeat) {
                t->dead = true;
                t->target->release();
            }
        }
    }
    updating_ = false;
    compact();
    if (frameHook_) frameHook_(dt);
}

}  // namespace engine
