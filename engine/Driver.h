#pragma once
// Drives a running game the way a player would, for screen tests and scripted
// runs: advance time, tap, drag, press back, type; find nodes; take a screenshot.
// Points are in the game's 960 x 640 reference frame (origin bottom-left),
// which sits in the design area at an origin and a scale the game sets.
#include <functional>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Touch.h"

namespace engine {

class Node;

class Driver {
  public:
    // Where the reference frame sits in the design area (default (88, 40), scale 1).
    static void setReferenceFrame(Vec2 origin, float scale);
    static Vec2 referenceToDesign(Vec2 p);
    static Vec2 designToReference(Vec2 p);

    // Runs frames of 1/60 s (the director's interval) until `seconds` have passed (at least one frame).
    static void wait(float seconds);
    static void frames(int count);
    static void tap(float x, float y, TouchKind kind = TouchKind::Finger);
    // Presses at (x1, y1), moves to (x2, y2) over `seconds`, releases there.
    static void drag(float x1, float y1, float x2, float y2, float seconds = 0.25f);
    // A finger unless told (the mouse pointer, seen where it is: nothing hides it).
    static void touchDown(int id, float x, float y, TouchKind kind = TouchKind::Finger);
    static void touchMove(int id, float x, float y);
    static void touchUp(int id, float x, float y);
    static void back();
    // Turns the mouse wheel by `notches` (positive: away from the player), then runs a frame.
    static void scroll(float notches);
    static void type(const std::string& utf8);
    // Presses a key named as engine::parseKeyName reads it ("Return", "a",
    // "Ctrl+BackSpace"): the key, then the text it writes; false for any other name.
    static bool key(const std::string& name);
    static bool screenshot(const std::string& pngPath);

    // Finding nodes in the running scene.
    static std::vector<Node*> findAll(const std::function<bool(Node*)>& match);
    static Node* findLabel(const std::string& text);  // a Label showing exactly this text
    static Node* findLabelContaining(const std::string& part);
    static Node* findSprite(const std::string& pictureName);  // file path or frame name shown
    static Node* findByName(const std::string& name);
    // On screen: the node and all its parents visible, its box meets the visible area.
    static bool isOnScreen(Node* node);
    // Centre of a node's box, in the reference frame.
    static Vec2 centerOf(Node* node);
    // A node's box in the reference frame.
    static Rect boxOf(Node* node);
};

}  // namespace engine
