/*
 * Turns frame time into changes on nodes. ActionManager::update calls step on the live, unpaused
 * entries; a timed action adds up the time, converts it to a fraction from 0 to 1 and hands that
 * to update, where the subclass writes to the node. Sequence and Repeat drive their children
 * through update alone, while RepeatForever steps its child. startWithTarget has to come before
 * stepping, because it sets the target and captures the node's starting values. Composites look at
 * their own state again after a child has run, since the child may have stopped them.
 */
#include "engine/Action.h"

#include <algorithm>

#include "engine/Node.h"

namespace engine {

// ---- base timing ----

bool ActionInterval::initWithDuration(float d) {
    // A negative duration becomes 0, which step treats as complete at once.
    duration_ = std::max(0.0f, d);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
}

void ActionInterval::step(float dt) {
    // The frame in which an action starts does not count towards it.
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0;
    } else {
        elapsed_ += dt;
        // Frames of 1/60 s add up to a little less than a whole second in floats.
        if (elapsed_ < duration_ && duration_ - elapsed_ < 1e-4f) elapsed_ = duration_;
    }
    // A zero duration cannot be divided by, so it goes straight to the end value.
    update(duration_ > 0 ? std::min(1.0f, elapsed_ / duration_) : 1.0f);
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

// One step completes the action, whatever the frame time. A Sequence or Repeat calls update
// directly and so leaves done_ untouched.
void ActionInstant::step(float) {
    done_ = true;
    update(1);
}

// ---- instants ----

DelayTime* DelayTime::create(float d) {
    return createAutoreleased<DelayTime>(d);
}
Show* Show::create() {
    return createAutoreleased<Show>();
}
Hide* Hide::create() {
    return createAutoreleased<Hide>();
}

void Show::update(float) {
    if (target_) target_->setVisible(true);
}

void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

CallFunc* CallFunc::create(std::function<void()> fn) {
    return createAutoreleased<CallFunc>(std::move(fn));
}

// The lambda holds a bare pointer, so the action retains the target until its own destruction to
// keep that pointer valid.
CallFunc* CallFunc::create(Ref* target, SEL_CallFunc selector) {
    CallFunc* action = create([target, selector] { (target->*selector)(); });
    if (target) target->retain();
    action->retainedTarget_ = target;
    return action;
}

bool CallFunc::init(std::function<void()> fn) {
    fn_ = std::move(fn);
    return true;
}

CallFunc::~CallFunc() {
    if (retainedTarget_) retainedTarget_->release();
}

void CallFunc::update(float) {
    if (fn_) {
        // Runs a local copy, so the callable outlives the call even if the call leads to this
        // action, and fn_ with it, being destroyed.
        auto fn = fn_;
        fn();
    }
}

// ---- intervals ----

MoveTo* MoveTo::create(float d, const Vec2& p) {
    return createAutoreleased<MoveTo>(d, p);
}

bool MoveTo::init(float d, const Vec2& p) {
    end_ = p;
    return initWithDuration(d);
}

// The start is read here and not at creation, so a MoveTo placed later in a Sequence begins where
// the earlier steps left the node.
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (target_) target_->setPosition(start_ + (end_ - start_) * t);
}

MoveBy* MoveBy::create(float d, const Vec2& delta) {
    return createAutoreleased<MoveBy>(d, delta);
}

bool MoveBy::init(float d, const Vec2& delta) {
    delta_ = delta;
    return initWithDuration(d);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

// The position is computed from start_ each time instead of being nudged, so rounding does not
// build up. Position changes made by others in the meantime are overwritten.
void MoveBy::update(float t) {
    if (target_) target_->setPosition(start_ + delta_ * t);
}

ScaleTo* ScaleTo::create(float d, float s) {
    return createAutoreleased<ScaleTo>(d, s, s);
}
ScaleTo* ScaleTo::create(float d, float sx, float sy) {
    return createAutoreleased<ScaleTo>(d, sx, sy);
}

bool ScaleTo::init(float d, float sx, float sy) {
    endX_ = sx;
    endY_ = sy;
    return initWithDuration(d);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

// Both axes run independently from the scale found at the start: from 1 to 3, t = 0.25 gives 1.5.
void ScaleTo::update(float t) {
    if (target_) target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}

FadeTo* FadeTo::create(float d, uint8_t opacity) {
    return createAutoreleased<FadeTo>(d, opacity);
}

bool FadeTo::init(float d, uint8_t opacity) {
    to_ = opacity;
    return initWithDuration(d);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    // The added 0.5 makes the cast round to nearest instead of down: from 255 to 0 at t = 0.5
    // gives 127.5 + 0.5 = 128.
    if (target_) target_->setOpacity(static_cast<uint8_t>(from_ + (to_ - from_) * t + 0.5f));
}

// ---- composites ----

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Sequence>(actions);
}

// Null entries are skipped; the others are retained and get a start time equal to the sum of the
// durations before them. Durations 1, 0 and 2 give starts_ 0, 1, 1 and a total of 3.
bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    float total = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        a->retain();
        actions_.push_back(a);
        starts_.push_back(total);
        total += a->getDuration();
    }
    return initWithDuration(total);
}

Sequence::~Sequence() {
    for (FiniteTimeAction* a : actions_) a->release();
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

// Just the child in progress needs stopping: update has stopped the earlier ones, and the later
// ones have not started. Clearing currentStarted_ also tells a running update that it was stopped
// from within.
void Sequence::stop() {
    if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

// Catches up with the time reached, possibly through several children in one frame. With durations
// 1, 0 and 2 and t = 0.5, now is 1.5: the first child is finished, the second starts and finishes,
// and the third starts and gets (1.5 - 1) / 2 = 0.25.
void Sequence::update(float t) {
    float now = t * duration_;
    while (target_ && current_ < actions_.size()) {
        FiniteTimeAction* a = actions_[current_];
        float start = starts_[current_], d = a->getDuration();
        if (now < start) break;
        if (!currentStarted_) {
            a->startWithTarget(target_);
            currentStarted_ = true;
        }
        // A child without duration finishes as soon as it is reached, which also keeps d = 0 out
        // of the division below. At t >= 1 the child is finished even if rounding leaves now just
        // short of its end.
        if (d <= 0 || now >= start + d || t >= 1) {
            a->update(1);
            // The step may have stopped this sequence (its node left the scene).
            if (!currentStarted_) return;
            a->stop();
            currentStarted_ = false;
            ++current_;
            continue;
        }
        a->update((now - start) / d);
        break;
    }
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return createAutoreleased<Repeat>(action, times);
}

// Fails without an action. A count of 0 is raised to 1, so the child runs at least once.
bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (!action) return false;
    inner_ = action;
    inner_->retain();
    times_ = std::max(1u, times);
    return initWithDuration(action->getDuration() * times_);
}

Repeat::~Repeat() {
    if (inner_) inner_->release();
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    done_ = 0;
    inner_->startWithTarget(target);
}

void Repeat::stop() {
    // After the last round update has already stopped the child, so it is not stopped a second
    // time.
    if (done_ < times_) inner_->stop();
    ActionInterval::stop();
}

// Scales t to rounds: the whole part is the number of rounds due, the rest is the progress in the
// current one. With times_ = 3 and t = 0.5, now is 1.5, so round one is finished, the child
// restarts and gets 0.5. A jump to t = 1 still plays out the remaining rounds.
void Repeat::update(float t) {
    float now = t * times_;
    while (target_ && done_ < times_ && (now >= done_ + 1 || t >= 1)) {
        inner_->update(1);
        // If the child's update stopped this repeat, stop has already dealt with the child, so the
        // round must not be counted or restarted.
        if (!target_) return;
        inner_->stop();
        ++done_;
        if (done_ < times_) inner_->startWithTarget(target_);
        if (t >= 1 && done_ >= times_) return;
    }
    if (target_ && done_ < times_) inner_->update(now - done_);
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return createAutoreleased<RepeatForever>(action);
}

bool RepeatForever::init(ActionInterval* action) {
    if (!action) return false;
    inner_ = action;
    inner_->retain();
    return true;
}

RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

// Time beyond the end of a round goes into the next one, so loops do not drift. If a child of
// duration 1 reaches 1.02, it restarts and is moved on by 0.02. The target_ check covers a child
// that stopped this action during its step.
void RepeatForever::step(float dt) {
    inner_->step(dt);
    if (target_ && inner_->isDone()) {
        float over = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(target_);
        // Uses up the first tick, which ignores its time; without it the step below would lose the
        // surplus.
        inner_->step(0);
        if (over > 0) inner_->step(over);
    }
}

// ---- manager ----

ActionManager::~ActionManager() {
    for (Entry* e : entries_) {
        // Dead entries gave back their references in kill and must not release them twice.
        if (!e->dead) {
            e->action->release();
            e->target->release();
        }
        delete e;
    }
}

// Holds one reference to the action and one to the node until kill returns them. A paused action
// is still started; the flag just holds back its steps.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    action->retain();
    target->retain();
    entries_.push_back(new Entry{action, target, paused, false});
    action->startWithTarget(target);
}

// The entry is marked first, so a nested removal during stop finds it dead and cannot release
// twice. stop comes before the releases, which may destroy the action or the node.
void ActionManager::kill(Entry& e) {
    if (e.dead) return;
    e.dead = true;
    e.action->stop();
    e.action->release();
    e.target->release();
}

// Does nothing while update walks the list, because erasing would shift its indexes and delete an
// entry still in use. update compacts at its end instead.
void ActionManager::compact() {
    if (updating_) return;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](Entry* e) {
                                      if (!e->dead) return false;
                                      delete e;
                                      return true;
                                  }),
                   entries_.end());
}

void ActionManager::removeAction(Action* action) {
    for (Entry* e : entries_)
        if (!e->dead && e->action == action) {
            kill(*e);
            break;
        }
    compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    // Going by index and rereading the size keeps the loop valid if entries_ grows while an action
    // is being stopped.
    for (size_t i = 0; i < entries_.size(); ++i)
        if (!entries_[i]->dead && entries_[i]->target == target) kill(*entries_[i]);
    compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (Entry* e : entries_)
        if (!e->dead && e->target == target && e->action->getTag() == tag) {
            kill(*e);
            break;
        }
    compact();
}

// The pointer is borrowed. Tags start at -1, so asking for -1 finds the node's first untagged
// action.
Action* ActionManager::getActionByTag(int tag, Node* target) const {
    for (Entry* e : entries_)
        if (!e->dead && e->target == target && e->action->getTag() == tag) return e->action;
    return nullptr;
}

// Paused actions count as well.
size_t ActionManager::numberOfRunningActionsInTarget(Node* target) const {
    return std::count_if(entries_.begin(), entries_.end(),
                         [&](const Entry* e) { return !e->dead && e->target == target; });
}

// Flags the entries present now; an action added later follows its own paused argument.
void ActionManager::pauseTarget(Node* target) {
    for (Entry* e : entries_)
        if (e->target == target) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    for (Entry* e : entries_)
        if (e->target == target) e->paused = false;
}

void ActionManager::update(float dt) {
    updating_ = true;
    // The count is fixed up front, so actions added during this pass get their first step in the
    // next frame.
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry* e = entries_[i];
        if (e->dead || e->paused) continue;
        Action* action = e->action;
        // The step may remove this very action; the extra reference keeps it alive until isDone
        // has been asked.
        action->retain();
        action->step(dt);
        if (!e->dead && action->isDone()) kill(*e);
        action->release();
    }
    updating_ = false;
    compact();
}

}  // namespace engine
