/*
 * Keeps the scene tree: parents retain their children, pass lifecycle calls down to them and draw
 * them in z order. A node is running between onEnter and onExit; its timers and actions live in
 * the director's scheduler and action manager, paused outside that span and removed by cleanup.
 * Positions go through each node's transform to its parent, chained up to world space for touches
 * and down from the parent while drawing. Layers add input registration, which follows the same
 * enter and exit calls.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Scheduler.h"

namespace engine {
namespace {
// Shared by all nodes and only ever increased, so each add or reorder gets a later number than
// those before it; it settles ties between equal z orders.
unsigned long gArrival = 0;
Scheduler* scheduler() {
    return Director::getInstance()->getScheduler();
}
ActionManager* actions() {
    return Director::getInstance()->getActionManager();
}
const std::string kUpdateKey = "__update";
}  // namespace

Node* Node::create() {
    return createAutoreleased<Node>();
}

Node::Node() = default;

// A child may outlive this node if someone else retains it, so its parent pointer is cleared
// before the reference is given up.
Node::~Node() {
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
}

// With a parent, the change goes through reorderChild so that the parent's list is marked for
// sorting.
void Node::setZOrder(int z) {
    if (parent_)
        parent_->reorderChild(this, z);
    else
        zOrder_ = z;
}

// Walks up until an ancestor does not cascade, which shields the node from everything above as
// well. Division truncates: 128 under a cascading parent of 128 gives 128 * 128 / 255 = 64.
uint8_t Node::getDisplayedOpacity() const {
    unsigned value = opacity_;
    for (const Node* p = parent_; p; p = p->parent_) {
        if (!p->cascadeOpacity_) break;
        value = value * p->opacity_ / 255;
    }
    return static_cast<uint8_t>(value);
}

// ---- children ----

void Node::addChild(Node* child, int zOrder, int tag) {
    // A child that already has a parent is ignored, not moved; it must be removed from the old
    // parent first.
    if (!child || child->parent_ || child == this) return;
    child->retain();
    child->zOrder_ = zOrder;
    child->tag_ = tag;
    child->orderOfArrival_ = ++gArrival;
    child->parent_ = this;
    children_.push_back(child);
    childrenDirty_ = true;
    // The child is fully linked by now, so its onEnter can use its parent. In a running parent it
    // gets both entry calls at once, as no later pass would deliver them.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// The index must be the child's current place in children_. The exit and cleanup calls come while
// the child is still linked, and the release comes last because it may destroy the child.
void Node::detachChild(Node* child, size_t index, bool cleanup) {
    if (running_) child->onExit();
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    children_.erase(children_.begin() + static_cast<long>(index));
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(child, static_cast<size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

// The parent's reference is dropped here, so this node may be destroyed by the time the call
// returns.
void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    std::vector<Node*> old;
    // The list is emptied first, so callbacks see a node without children, and a child they add is
    // kept rather than lost in the loop.
    old.swap(children_);
    for (Node* child : old) {
        if (running_) child->onExit();
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
        child->release();
    }
}

// With duplicate tags the first in drawing order, the one furthest back, is returned.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : getChildren())
        if (child->tag_ == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : getChildren())
        if (child->name_ == name) return child;
    return nullptr;
}

// Sorting waits until the list is next read, so adding many children costs one sort. Lower z comes
// first, then earlier arrival.
void Node::sortChildren() const {
    if (!childrenDirty_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->zOrder_ != b->zOrder_) return a->zOrder_ < b->zOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenDirty_ = false;
}

const std::vector<Node*>& Node::getChildren() const {
    sortChildren();
    return children_;
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->parent_ != this) return;
    child->zOrder_ = zOrder;
    // A fresh arrival number puts the child in front of its siblings with the same z, even when
    // its z has not changed.
    child->orderOfArrival_ = ++gArrival;
    childrenDirty_ = true;
}

// ---- lifecycle ----

void Node::onEnter() {
    running_ = true;
    scheduler()->resumeTarget(this);
    actions()->resumeTarget(this);
    // A copy is walked because a child's onEnter may add siblings. Since running_ is already true,
    // addChild enters such a newcomer itself, and its absence from the copy keeps it from being
    // entered twice.
    std::vector<Node*> kids = getChildren();
    for (Node* child : kids) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    std::vector<Node*> kids = getChildren();
    for (Node* child : kids) child->onEnterTransitionDidFinish();
}

// Timers and actions are paused, not removed, so a node removed without cleanup can be added again
// and carry on.
void Node::onExit() {
    running_ = false;
    scheduler()->pauseTarget(this);
    actions()->pauseTarget(this);
    std::vector<Node*> kids = getChildren();
    for (Node* child : kids) child->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    std::vector<Node*> kids = getChildren();
    for (Node* child : kids) child->cleanup();
}

// ---- actions ----

Action* Node::runAction(Action* action) {
    // An action given to a node that is not running is added paused and starts moving when onEnter
    // resumes the target. A null action is handed back untouched.
    if (action) actions()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    actions()->removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
    actions()->removeAction(action);
}
void Node::stopActionByTag(int tag) {
    actions()->removeActionByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return actions()->getActionByTag(tag, const_cast<Node*>(this));
}
size_t Node::getNumberOfRunningActions() const {
    return actions()->numberOfRunningActionsInTarget(const_cast<Node*>(this));
}

// ---- scheduling ----

void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned repeat, float delay) {
    // A selector timer is identified by its selector with an empty key, a callback timer by its
    // key with a null selector. The matching unschedule and isScheduled calls must pass the same
    // pair.
    scheduler()->schedule(this, selector, "", nullptr, interval, repeat, delay, !running_);
}

void Node::scheduleOnce(SEL_SCHEDULE selector, float delay) {
    schedule(selector, 0, 0, delay);
}

void Node::unschedule(SEL_SCHEDULE selector) {
    scheduler()->unschedule(this, selector, "");
}

bool Node::isScheduled(SEL_SCHEDULE selector) const {
    return scheduler()->isScheduled(const_cast<Node*>(this), selector, "");
}

void Node::schedule(std::function<void(float)> callback, const std::string& key, float interval,
                    unsigned repeat, float delay) {
    scheduler()->schedule(this, nullptr, key, std::move(callback), interval, repeat, delay, !running_);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    schedule(std::move(callback), key, 0, 0, delay);
}

void Node::unschedule(const std::string& key) {
    scheduler()->unschedule(this, nullptr, key);
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler()->isScheduled(const_cast<Node*>(this), nullptr, key);
}

void Node::unscheduleAllSelectors() {
    scheduler()->unscheduleAllForTarget(this);
}

void Node::scheduleUpdate() {
    // The lambda holds a bare this pointer and does not keep the node alive.
    schedule([this](float dt) { update(dt); }, kUpdateKey);
}

void Node::unscheduleUpdate() {
    unschedule(kUpdateKey);
}

// ---- transforms ----

AffineTransform Node::nodeToParentTransform() const {
    Vec2 anchor(anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height);
    Vec2 pos = position_;
    // Position then places the lower left corner instead of the anchor, while rotation and scale
    // still turn about the anchor. A 100 by 50 node anchored at its centre and placed at (200,
    // 100) starts at (150, 75) normally and at (200, 100) in this mode.
    if (ignoreAnchor_) pos = pos + anchor;
    // With y pointing up, a positive angle is counterclockwise, hence the minus: a rotation of 90
    // takes (1, 0) to about (0, -1).
    float rad = -rotation_ * static_cast<float>(M_PI) / 180.0f;  // clockwise
    float c = std::cos(rad), s = std::sin(rad);
    // translate(pos) * rotate * scale * translate(-anchor)
    AffineTransform t =
        AffineTransform::make(c * scaleX_, s * scaleX_, -s * scaleY_, c * scaleY_, pos.x, pos.y);
    t.tx -= t.a * anchor.x + t.c * anchor.y;
    t.ty -= t.b * anchor.x + t.d * anchor.y;
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each parent is applied after what has been gathered so far, from the innermost outwards;
    // swapping the order would scale and rotate the wrong offsets.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform().after(t);
    return t;
}

AffineTransform Node::worldToNodeTransform() const {
    return nodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

// All four corners are mapped because rotation can make any of them the extreme. A 100 by 50 size
// turned by 90 gives a box about 50 wide and 100 high.
static Rect boxOf(const AffineTransform& t, const Size& size) {
    Vec2 p[4] = {t.apply({0, 0}), t.apply({size.width, 0}), t.apply({size.width, size.height}),
                 t.apply({0, size.height})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (auto& q : p) {
        minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

Rect Node::boundingBox() const {
    return boxOf(nodeToParentTransform(), contentSize_);
}

Rect Node::worldBoundingBox() const {
    return boxOf(nodeToWorldTransform(), contentSize_);
}

// ---- drawing ----

void Node::visit(const RenderContext& ctx, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                 Color3B parentColor) {
    // A hidden node hides its whole subtree, whatever its children's own flags say.
    if (!visible_) return;
    AffineTransform world = parentToWorld.after(nodeToParentTransform());
    uint8_t opacity = static_cast<uint8_t>(opacity_ * parentOpacity / 255);
    Color3B color(static_cast<uint8_t>(color_.r * parentColor.r / 255),
                  static_cast<uint8_t>(color_.g * parentColor.g / 255),
                  static_cast<uint8_t>(color_.b * parentColor.b / 255));
    // The node itself is always drawn with the combined values. Without cascading, children start
    // afresh from full opacity or white, which cuts off the effect of higher ancestors too.
    uint8_t passOpacity = cascadeOpacity_ ? opacity : 255;
    Color3B passColor = cascadeColor_ ? color : Color3B::white();
    const auto& kids = getChildren();
    // Children are held while drawing: drawing never changes the tree.
    size_t i = 0;
    // Children with negative z are drawn before the node and so lie behind it; those at zero and
    // above follow in front. The sorted list lets one index serve both loops.
    for (; i < kids.size() && kids[i]->zOrder_ < 0; ++i) kids[i]->visit(ctx, world, passOpacity, passColor);
    draw(ctx, world, opacity, color);
    for (; i < kids.size(); ++i) kids[i]->visit(ctx, world, passOpacity, passColor);
}

// ---- Scene and Layer ----

Scene* Scene::create() {
    return createAutoreleased<Scene>();
}

bool Scene::init() {
    // Position (0, 0) thus puts the corner at the parent's origin, while scaling and rotation work
    // about the centre of the window area.
    ignoreAnchor_ = true;
    anchorPoint_ = Vec2(0.5f, 0.5f);
    contentSize_ = Director::getInstance()->getWinSize();
    return true;
}

Layer* Layer::create() {
    return createAutoreleased<Layer>();
}

bool Layer::init() {
    ignoreAnchor_ = true;
    anchorPoint_ = Vec2(0.5f, 0.5f);
    contentSize_ = Director::getInstance()->getWinSize();
    return true;
}

// Applies the flags set while the layer was not running, when the setters only store them.
void Layer::registerTouches() {
    auto* dispatcher = Director::getInstance()->getTouchDispatcher();
    if (touchEnabled_) dispatcher->addTargetedDelegate(this, touchPriority_, touchSwallows_);
    if (keypadEnabled_) dispatcher->addKeypadDelegate(this);
    if (keyboardEnabled_) dispatcher->addKeyboardDelegate(this);
    registered_ = true;
}

void Layer::unregisterTouches() {
    auto* dispatcher = Director::getInstance()->getTouchDispatcher();
    // All three are removed whatever the flags say, so none is left pointing at a layer that has
    // gone off stage.
    dispatcher->removeDelegate(this);
    dispatcher->removeKeypadDelegate(this);
    dispatcher->removeKeyboardDelegate(this);
    registered_ = false;
}

void Layer::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    // Off stage only the flag changes and registerTouches acts on it later; registering here as
    // well would add the layer twice. The keypad and keyboard setters follow the same rule.
    if (!running_) return;
    auto* dispatcher = Director::getInstance()->getTouchDispatcher();
    if (enabled)
        dispatcher->addTargetedDelegate(this, touchPriority_, touchSwallows_);
    else
        dispatcher->removeDelegate(this);
}

void Layer::setKeypadEnabled(bool enabled) {
    if (keypadEnabled_ == enabled) return;
    keypadEnabled_ = enabled;
    if (!running_) return;
    auto* dispatcher = Director::getInstance()->getTouchDispatcher();
    if (enabled)
        dispatcher->addKeypadDelegate(this);
    else
        dispatcher->removeKeypadDelegate(this);
}

void Layer::setKeyboardEnabled(bool enabled) {
    if (keyboardEnabled_ == enabled) return;
    keyboardEnabled_ = enabled;
    if (!running_) return;
    auto* dispatcher = Director::getInstance()->getTouchDispatcher();
    if (enabled)
        dispatcher->addKeyboardDelegate(this);
    else
        dispatcher->removeKeyboardDelegate(this);
}

void Layer::onEnter() {
    // Registration comes before the children enter and while running_ is still false. A setter
    // called from a child's onEnter finds running_ true and updates the dispatcher directly.
    registerTouches();
    Node::onEnter();
}

void Layer::onExit() {
    // Input stops first, so the layer is no longer registered while its children are leaving.
    unregisterTouches();
    Node::onExit();
}

}  // namespace engine
