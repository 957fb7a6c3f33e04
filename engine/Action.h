/*
 * Lays out actions as a hierarchy: the base holds a target and a tag, the next level a known
 * duration, and below that comes either a clock (ActionInterval) or a one-step flag
 * (ActionInstant). An action is created, given to ActionManager::addAction with a node, started,
 * stepped once per frame while not paused, and stopped when isDone turns true or it is removed.
 * Simple effects override update, which receives a fraction, and leave the timing to step.
 * Composites retain their children, and the manager retains both action and node.
 */
#pragma once
// Actions change a node over time: delay, show, hide, move, scale, fade,
// sequence, repeat, repeat for ever, call back, and frame animation (Animation.h).
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Selectors.h"

namespace engine {

class Node;

// The target and the progress live in the object itself, so one action can serve just one node at
// a time; starting it on a second node overwrites the first.
class Action : public Ref {
  public:
    virtual void startWithTarget(Node* target) { target_ = target; }
    virtual void stop() { target_ = nullptr; }
    // True by default, so an action that does not override it ends after one step.
    virtual bool isDone() const { return true; }
    // Called once per frame by the action manager.
    virtual void step(float dt) {}
    // t from 0 to 1.
    virtual void update(float t) {}
    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

  protected:
    // Not retained here; the manager's entry keeps the node alive while the action runs.
    Node* target_ = nullptr;
    int tag_ = -1;
};

// A duration known in advance lets Sequence lay out start times and Repeat compute its total.
class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return duration_; }

  protected:
    float duration_ = 0;
};

class ActionInterval : public FiniteTimeAction {
  public:
    bool initWithDuration(float d);
    void startWithTarget(Node* target) override;
    bool isDone() const override { return elapsed_ >= duration_; }
    void step(float dt) override;
    float getElapsed() const { return elapsed_; }

  protected:
    // Time since the first tick; it can run past duration_ when a frame overshoots the end.
    float elapsed_ = 0;
    // True until the first step after a start, which then counts as time 0.
    bool firstTick_ = true;
};

class ActionInstant : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
    void step(float dt) override;

  protected:
    // Set by step alone, so it matters when the manager runs the action directly.
    bool done_ = false;
};

// Keeps the inherited empty update and merely lets time pass; in a Sequence it pushes back the
// start of what follows.
class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(float d);
    bool init(float d) { return initWithDuration(d); }
};

class Show : public ActionInstant {
  public:
    static Show* create();
    bool init() { return true; }
    void update(float t) override;
};

class Hide : public ActionInstant {
  public:
    static Hide* create();
    bool init() { return true; }
    void update(float t) override;
};

class CallFunc : public ActionInstant {
  public:
    static CallFunc* create(std::function<void()> fn);
    static CallFunc* create(Ref* target, SEL_CallFunc selector);
    bool init(std::function<void()> fn);
    void update(float t) override;
    ~CallFunc() override;

  private:
    std::function<void()> fn_;
    // Null unless the selector form of create was used; the destructor releases it.
    Ref* retainedTarget_ = nullptr;
};

class MoveTo : public ActionInterval {
  public:
    static MoveTo* create(float d, const Vec2& position);
    bool init(float d, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    Vec2 start_, end_;
};

class MoveBy : public ActionInterval {
  public:
    static MoveBy* create(float d, const Vec2& delta);
    bool init(float d, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    Vec2 delta_, start_;
};

class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(float d, float s);
    static ScaleTo* create(float d, float sx, float sy);
    bool init(float d, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(float d, uint8_t opacity);
    bool init(float d, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    uint8_t from_ = 255, to_ = 255;
};

// Runs its actions one after the other.
class Sequence : public ActionInterval {
  public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  private:
    std::vector<FiniteTimeAction*> actions_;  // retained
    // starts_[i] is the time at which actions_[i] begins, so both lists must keep the same length
    // and order.
    std::vector<float> starts_;
    size_t current_ = 0;
    // True between the start and stop of the current child, which keeps those two calls paired.
    bool currentStarted_ = false;
};

// Runs its action `times` times.
class Repeat : public ActionInterval {
  public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // Goes by finished rounds and not by elapsed time, so the action cannot end before its last
    // round has been completed by update.
    bool isDone() const override { return done_ >= times_; }

  private:
    FiniteTimeAction* inner_ = nullptr;
    unsigned times_ = 1;
    unsigned done_ = 0;
};

// Has no duration and derives straight from Action, so the types keep it out of a Sequence or
// Repeat. Its child must be an ActionInterval because step reads the child's elapsed time.
class RepeatForever : public Action {
  public:
    static RepeatForever* create(ActionInterval* action);
    bool init(ActionInterval* action);
    ~RepeatForever() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    // The manager therefore keeps it running until it is removed.
    bool isDone() const override { return false; }

  private:
    ActionInterval* inner_ = nullptr;
};

// Runs every node's actions once per frame.
class ActionManager {
  public:
    ~ActionManager();
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, Node* target) const;
    size_t numberOfRunningActionsInTarget(Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    void update(float dt);

  private:
    // Entries are allocated one by one, so a pointer to one stays valid when entries_ grows during
    // update.
    struct Entry {
        Action* action;  // retained
        Node* target;    // retained
        bool paused;
        // Set by kill: the references are given back and the entry waits for compact to delete it.
        bool dead;
    };
    void kill(Entry& e);
    void compact();
    std::vector<Entry*> entries_;
    bool updating_ = false;
};

}  // namespace engine
