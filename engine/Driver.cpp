/*
 * Plays a running game through the same director calls that a host program uses for input.
 * Reference points become design points, then frame pixels, which the director turns back into
 * design points. Taps, drags, keys and scrolls run frames so that the game can react; the separate
 * touch calls run none, so the caller must advance time. Searches walk the running scene, and box
 * results come back in reference points, ready to be tapped.
 */
#include "engine/Driver.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/Keyboard.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

namespace engine {
namespace {
Vec2 gOrigin(88, 40);
float gScale = 1;

Director* director() {
    return Director::getInstance();
}

// With the default origin and scale, (100, 100) is the design point (188, 140). In a 1136 x 720
// frame that is pixel (188, 580), counted from the top.
Vec2 toFrame(float x, float y) {
    return director()->convertToFrame(Driver::referenceToDesign(Vec2(x, y)));
}

// A parent comes before its children, and children in their list order, which decides the node the
// find functions return among several matches. Hidden nodes are included.
void collect(Node* node, const std::function<bool(Node*)>& match, std::vector<Node*>& out) {
    if (!node) return;
    if (match(node)) out.push_back(node);
    for (Node* child : node->getChildren()) collect(child, match, out);
}
}  // namespace

void Driver::setReferenceFrame(Vec2 origin, float scale) {
    gOrigin = origin;
    // Kept above zero, because designToReference divides by it.
    gScale = scale > 0 ? scale : 1;
}

Vec2 Driver::referenceToDesign(Vec2 p) {
    return Vec2(p.x * gScale + gOrigin.x, p.y * gScale + gOrigin.y);
}

Vec2 Driver::designToReference(Vec2 p) {
    return Vec2((p.x - gOrigin.x) / gScale, (p.y - gOrigin.y) / gScale);
}

void Driver::frames(int count) {
    float dt = static_cast<float>(director()->getAnimationInterval());
    // The result is not looked at: once the director has ended or is paused, the remaining calls
    // do nothing.
    for (int i = 0; i < count; ++i) director()->mainLoop(dt);
}

void Driver::wait(float seconds) {
    double interval = director()->getAnimationInterval();
    // Rounded to the nearest frame: 0.25 s at 1/60 s gives 15 frames, and 0 s still gives one.
    int count = std::max(1, static_cast<int>(std::lround(seconds / interval)));
    frames(count);
}

void Driver::touchDown(int id, float x, float y, TouchKind kind) {
    Vec2 p = toFrame(x, y);
    director()->handleTouchBegan(id, p.x, p.y, kind);
}

void Driver::touchMove(int id, float x, float y) {
    Vec2 p = toFrame(x, y);
    director()->handleTouchMoved(id, p.x, p.y);
}

void Driver::touchUp(int id, float x, float y) {
    Vec2 p = toFrame(x, y);
    director()->handleTouchEnded(id, p.x, p.y);
}

void Driver::tap(float x, float y, TouchKind kind) {
    touchDown(0, x, y, kind);
    // The frame between press and release lets the game run once with the finger down. Touch id 0
    // is used here and in drag, so a touch held by the caller needs another id.
    frames(1);
    touchUp(0, x, y);
    frames(1);
}

void Driver::drag(float x1, float y1, float x2, float y2, float seconds) {
    touchDown(0, x1, y1);
    frames(1);
    double interval = director()->getAnimationInterval();
    int steps = std::max(1, static_cast<int>(std::lround(seconds / interval)));
    for (int i = 1; i <= steps; ++i) {
        // The last step has t = 1 and lands on the end point before the release. A drag of 0.25 s
        // at 1/60 s runs 17 frames: one after the press, 15 moves, one after the release.
        float t = static_cast<float>(i) / steps;
        touchMove(0, x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
        frames(1);
    }
    touchUp(0, x2, y2);
    frames(1);
}

void Driver::scroll(float notches) {
    director()->handleScroll(notches);
    frames(1);
}

void Driver::back() {
    director()->handleBackKey();
    frames(1);
}

void Driver::type(const std::string& utf8) {
    director()->handleTextInput(utf8);
    frames(1);
}

bool Driver::key(const std::string& name) {
    KeyEvent event;
    std::string typed;
    // An unknown name returns before any input is sent or frame run.
    if (!parseKeyName(name, &event, &typed)) return false;
    // As a keyboard gives it: the key, then what it writes.
    director()->handleKeyDown(event);
    if (!typed.empty()) director()->handleTextInput(typed);
    frames(1);
    return true;
}

bool Driver::screenshot(const std::string& pngPath) {
    Backend* backend = director()->getBackend();
    if (!backend) return false;
    // Runs a first frame if none has run yet.
    if (director()->frameCount() == 0) frames(1);
    return backend->saveFramePng(pngPath);
}

std::vector<Node*> Driver::findAll(const std::function<bool(Node*)>& match) {
    std::vector<Node*> out;
    // Without a running scene the result is empty. The pointers hold no reference, so a node may
    // be gone after further frames.
    collect(director()->getRunningScene(), match, out);
    return out;
}

static Node* first(const std::vector<Node*>& v) {
    return v.empty() ? nullptr : v.front();
}

Node* Driver::findLabel(const std::string& text) {
    return first(findAll([&](Node* n) {
        auto* l = dynamic_cast<Label*>(n);
        return l && l->getString() == text;
    }));
}

Node* Driver::findLabelContaining(const std::string& part) {
    return first(findAll([&](Node* n) {
        auto* l = dynamic_cast<Label*>(n);
        // An empty part matches the first label met.
        return l && l->getString().find(part) != std::string::npos;
    }));
}

Node* Driver::findSprite(const std::string& pictureName) {
    return first(findAll([&](Node* n) {
        auto* s = dynamic_cast<Sprite*>(n);
        return s && s->getPictureName() == pictureName;
    }));
}

Node* Driver::findByName(const std::string& name) {
    return first(findAll([&](Node* n) { return n->getName() == name; }));
}

bool Driver::isOnScreen(Node* node) {
    if (!node || !node->isRunning()) return false;
    for (Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    if (node->getDisplayedOpacity() == 0) return false;
    Rect box = node->worldBoundingBox();
    Vec2 o = director()->getVisibleOrigin();
    Size s = director()->getVisibleSize();
    // Strict comparisons: a box that only touches the edge is off screen, while any overlap
    // counts. Nodes drawn on top are not considered.
    return box.maxX() > o.x && box.minX() < o.x + s.width && box.maxY() > o.y && box.minY() < o.y + s.height;
}

// The node must not be null, so check a find result first. The positive scale keeps the lower-left
// corner the lower-left one.
Rect Driver::boxOf(Node* node) {
    const Rect box = node->worldBoundingBox();
    const Vec2 a = designToReference(Vec2(box.minX(), box.minY()));
    const Vec2 b = designToReference(Vec2(box.maxX(), box.maxY()));
    return Rect(a.x, a.y, b.x - a.x, b.y - a.y);
}

Vec2 Driver::centerOf(Node* node) {
    Rect box = node->worldBoundingBox();
    return designToReference(Vec2(box.minX() + box.size.width / 2, box.minY() + box.size.height / 2));
}

}  // namespace engine
