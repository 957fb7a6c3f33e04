#pragma once
// Touches and their dispatch to targeted delegates ordered by priority.
#include <map>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Keyboard.h"
#include "engine/Ref.h"

namespace engine {

class Node;

// The least size, in design points, a target answers touches over (0: its own
// box): a small screen sets it to what a fingertip covers. A target smaller
// than that takes touches over a box of that size around its centre.
void setMinimumTouchSize(float designPoints);
float minimumTouchSize();
// `local`, a target's box in the node's space, grown about its centre to the
// least touch size (as drawn on screen, whatever the node's scale).
Rect touchBoxOf(const Node* node, const Rect& local);

// What a touch comes from: a finger (which hides what is under it) or a mouse pointer.
enum class TouchKind { Finger, Mouse };

class Touch : public Ref {
  public:
    int getID() const { return id_; }
    TouchKind getKind() const { return kind_; }
    bool isMouse() const { return kind_ == TouchKind::Mouse; }
    void setKind(TouchKind kind) { kind_ = kind; }
    // In design points (origin bottom-left).
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }

    void setTouchInfo(int id, Vec2 location) {
        id_ = id;
        previous_ = started_ ? location_ : location;
        if (!started_) start_ = location;
        started_ = true;
        location_ = location;
    }

  private:
    int id_ = 0;
    TouchKind kind_ = TouchKind::Finger;
    bool started_ = false;
    Vec2 location_, previous_, start_;
};

class TouchDelegate {
  public:
    virtual ~TouchDelegate() = default;
    // Return true to claim the touch: the later phases of it then come here.
    virtual bool touchBegan(Touch* touch) = 0;
    virtual void touchMoved(Touch* touch) {}
    virtual void touchEnded(Touch* touch) {}
    virtual void touchCancelled(Touch* touch) {}
    // The mouse wheel or a two-finger scroll on a touchpad: `notches` of the wheel,
    // positive away from the player (towards the top of what is shown), fractions
    // from a touchpad. Return true to take it: the delegates after it do not see it.
    virtual bool scrolled(float notches) { return false; }
};

// A node that answers taps itself rather than through a menu (a letter tile),
// as the measure of a screen's targets sees it.
class TouchTarget {
  public:
    virtual ~TouchTarget() = default;
    // Whether a tap on it now does something.
    virtual bool answersTouches() const = 0;
    // Where it answers touches, in design points.
    virtual Rect worldTouchBox() const = 0;
    virtual std::string targetName() const = 0;
};

class KeypadDelegate {
  public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked() = 0;
};

class TouchDispatcher {
  public:
    // Lower priority values are asked first; equal priorities in the order added.
    // A swallowing delegate that claims a touch hides it from those after it.
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallows);
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    bool hasDelegate(TouchDelegate* delegate) const;

    void addKeypadDelegate(KeypadDelegate* delegate);
    void removeKeypadDelegate(KeypadDelegate* delegate);
    // Keyboard delegates: the one added last is asked first.
    void addKeyboardDelegate(KeyboardDelegate* delegate);
    void removeKeyboardDelegate(KeyboardDelegate* delegate);

    void touchBegan(int id, Vec2 location, TouchKind kind = TouchKind::Finger);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void touchCancelled(int id, Vec2 location);
    // Offers a scroll to the delegates in their order until one takes it.
    void scroll(float notches);
    // Cancels every touch in progress (the scene is replaced).
    void cancelAll();
    void backKey();
    // True when a keyboard delegate used the key or the text.
    bool keyPressed(const KeyEvent& event);
    bool textTyped(const std::string& utf8);

    ~TouchDispatcher();

  private:
    struct Entry {
        TouchDelegate* delegate;
        int priority;
        bool swallows;
        unsigned long order;
        bool removed;
    };
    enum class Phase { Moved, Ended, Cancelled };
    void deliver(int id, Vec2 location, Phase phase);
    void compact();

    std::vector<Entry> entries_;
    unsigned long nextOrder_ = 0;
    int dispatching_ = 0;
    struct Active {
        Touch* touch;
        std::vector<TouchDelegate*> claimedBy;
    };
    std::map<int, Active> active_;
    std::vector<KeypadDelegate*> keypad_;
    std::vector<KeyboardDelegate*> keyboard_;
};

}  // namespace engine
