#pragma once
// Timers: repeating callbacks at an interval, one-shot callbacks, per frame.
// A callback may unschedule itself or any other timer while it runs.
#include <functional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Selectors.h"

namespace engine {

class Scheduler {
  public:
    ~Scheduler();
    // key: a selector of the target, or a string key (selector null). Scheduling
    // the same target and key again updates the interval of the existing timer.
    void schedule(Ref* target, SEL_SCHEDULE selector, const std::string& key,
                  std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  bool paused);
    void unschedule(Ref* target, SEL_SCHEDULE selector, const std::string& key);
    void unscheduleAllForTarget(Ref* target);
    bool isScheduled(Ref* target, SEL_SCHEDULE selector, const std::string& key) const;
    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    size_t timerCount() const;

    // Runs the timers that are due, then the action manager (if any) as a timer of its own.
    void update(float dt);
    void setFrameHook(std::function<void(float)> hook) { frameHook_ = std::move(hook); }

  private:
    struct Timer {
        Ref* target;  // retained
        SEL_SCHEDULE selector;
        std::string key;
        std::function<void(float)> callback;
        float interval;
        unsigned repeat;  // kRepeatForever or the number of runs after the first
        float delay;
        float elapsed;
        bool useDelay;
        unsigned runs;
        bool paused;
        bool dead;
    };
    Timer* find(Ref* target, SEL_SCHEDULE selector, const std::string& key);
    const Timer* find(Ref* target, SEL_SCHEDULE selector, const std::string& key) const;
    void fire(Timer& t, float dt);
    void compact();

    std::vector<Timer*> timers_;
    bool updating_ = false;
    std::function<void(float)> frameHook_;
};

}  // namespace engine
