#pragma once
// The scene graph: nodes with a transform, children ordered by z then by
// insertion, visibility, opacity and colour, actions and scheduled callbacks.
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Selectors.h"
#include "engine/Touch.h"

namespace engine {

class Action;
class Backend;

// One textured quad of a frame, as the backend draws it.
struct DrawCommand {
    uint64_t texture;
    Rect source;
    Vec2 corners[4];
    Color4B color;
    bool operator==(const DrawCommand& o) const {
        return texture == o.texture && source == o.source && corners[0] == o.corners[0] &&
               corners[1] == o.corners[1] && corners[2] == o.corners[2] && corners[3] == o.corners[3] &&
               color == o.color;
    }
};

// What a node needs to draw itself: the backend, the design-to-frame mapping,
// and the list its quads go to (the director compares it with the last frame's).
struct RenderContext {
    Backend* backend = nullptr;
    AffineTransform designToFrame;  // design points (origin bottom-left) to frame pixels (origin top-left)
    std::vector<DrawCommand>* commands = nullptr;  // when set, quads are listed here, not drawn
};

constexpr unsigned kRepeatForever = UINT_MAX - 1;

class Node : public Ref {
  public:
    static Node* create();
    Node();
    ~Node() override;
    virtual bool init() { return true; }

    // Geometry (all in the parent's space, design points).
    virtual void setPosition(const Vec2& p) { position_ = p; }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setAnchorPoint(const Vec2& a) { anchorPoint_ = a; }
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    virtual void setContentSize(const Size& s) { contentSize_ = s; }
    const Size& getContentSize() const { return contentSize_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) { scaleX_ = sx, scaleY_ = sy; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise.
    void setRotation(float degrees) { rotation_ = degrees; }
    float getRotation() const { return rotation_; }
    // Scenes and layers are placed by their bottom-left corner whatever their anchor.
    void ignoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    void setZOrder(int z);
    int getZOrder() const { return zOrder_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }

    // Opacity 0..255 and colour tint. A node whose cascade flag is on passes
    // its opacity (or colour) on to its children, multiplied with theirs.
    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(const Color3B& color) { color_ = color; }
    const Color3B& getColor() const { return color_; }
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    // Opacity as drawn: own opacity times that of cascading parents.
    uint8_t getDisplayedOpacity() const;

    // Children.
    virtual void addChild(Node* child, int zOrder, int tag);
    void addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->tag_ : -1); }
    void addChild(Node* child) { addChild(child, child ? child->zOrder_ : 0); }
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeAllChildren(bool cleanup = true);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // In drawing order: z, then insertion.
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    void reorderChild(Node* child, int zOrder);

    // Lifecycle: entering and leaving the running scene.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    // Stops actions and scheduled callbacks, here and in every child.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // Actions.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // Scheduled callbacks. A selector callback is a member of this node's class.
    // interval 0: every frame. The callback gets the time since it last ran.
    void schedule(SEL_SCHEDULE selector, float interval = 0, unsigned repeat = kRepeatForever,
                  float delay = 0);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void unschedule(SEL_SCHEDULE selector);
    bool isScheduled(SEL_SCHEDULE selector) const;
    void schedule(std::function<void(float)> callback, const std::string& key, float interval = 0,
                  unsigned repeat = kRepeatForever, float delay = 0);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllSelectors();
    // update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) {}

    // Transforms.
    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // The node's box in its parent's space.
    Rect boundingBox() const;
    // The node's box in world (design) space.
    Rect worldBoundingBox() const;

    // Drawing.
    virtual void visit(const RenderContext& ctx, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                       Color3B parentColor);
    virtual void draw(const RenderContext& ctx, const AffineTransform& nodeToWorld, uint8_t opacity,
                      Color3B color) {}

    // A value for the game's own use.
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

    // A short description for tests and logs ("Sprite GFX/a.png", "Label 'Suite'").
    virtual std::string describe() const { return "Node"; }

  protected:
    Vec2 position_;
    Vec2 anchorPoint_{0, 0};
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchor_ = false;
    int zOrder_ = 0;
    int tag_ = -1;
    std::string name_;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;
    bool running_ = false;
    void* userData_ = nullptr;

  private:
    void sortChildren() const;
    void detachChild(Node* child, size_t index, bool cleanup);

    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;  // retained
    mutable bool childrenDirty_ = false;
    unsigned long orderOfArrival_ = 0;
};

class Scene : public Node {
  public:
    static Scene* create();
    bool init() override;
    std::string describe() const override { return "Scene"; }
};

// A full-screen node that can take touches, the back key and the keyboard.
class Layer : public Node, public TouchDelegate, public KeypadDelegate, public KeyboardDelegate {
  public:
    static Layer* create();
    bool init() override;

    // Touches: a layer with touches enabled is a targeted delegate of the
    // touch dispatcher while it is running (priority 0, swallowing the touches it claims).
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchPriority(int priority) { touchPriority_ = priority; }
    void setTouchSwallows(bool swallows) { touchSwallows_ = swallows; }
    bool touchBegan(Touch* touch) override { return false; }
    void touchMoved(Touch* touch) override {}
    void touchEnded(Touch* touch) override {}
    void touchCancelled(Touch* touch) override {}

    // The back key (Android) / Escape (desktop) reaches the layers that enable it.
    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }
    void keyBackClicked() override {}

    // The keys and typed text no text field takes reach the running layers that
    // enable them, the layer entered last first (engine/Keyboard.h).
    void setKeyboardEnabled(bool enabled);
    bool isKeyboardEnabled() const { return keyboardEnabled_; }

    void onEnter() override;
    void onExit() override;
    std::string describe() const override { return "Layer"; }

  private:
    void registerTouches();
    void unregisterTouches();
    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
    bool keyboardEnabled_ = false;
    int touchPriority_ = 0;
    bool touchSwallows_ = true;
    bool registered_ = false;
};

}  // namespace engine
