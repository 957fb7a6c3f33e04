#pragma once
// The 960 x 640 reference frame every screen is laid out in, and the overlay
// convention: a pop-up panel is built once with its screen as a second root
// sprite, parked far outside the screen, and shown by moving it onto the
// reference origin (usually while the main root sprite is parked in its turn).
#include <string>

#include "engine/Geometry.h"
#include "engine/Sprite.h"

namespace engine {
class Label;
class Node;
class Sprite;
class FiniteTimeAction;
}  // namespace engine

namespace layout {

inline constexpr float kReferenceWidth = 960;
inline constexpr float kReferenceHeight = 640;
inline constexpr engine::Vec2 kReferenceCenter{480, 320};
// Where the reference frame sits in the 1136 x 720 design area when nothing needs fitting.
inline constexpr engine::Vec2 kDefaultOrigin{88, 40};
// Where hidden panels wait.
inline constexpr engine::Vec2 kParkedPosition{-4000, -4000};

// The game's fonts and its recurring grey, dark enough to read on the white and
// pale panels (4.9 : 1 on white, enough for the small texts).
inline constexpr const char* kFont = "Thonburi";
inline constexpr const char* kBoldFont = "Thonburi-Bold";
inline constexpr engine::Color3B kGrey{112, 112, 112};
// Body text straight on the dark backgrounds (the help pages, the exit question).
inline constexpr engine::Color3B kLightText{226, 232, 236};

// What a small screen keeps readable and tappable, in CSS pixels: the least
// size of a text a player reads, and of a target a finger taps.
inline constexpr float kLeastTextPx = 12;
inline constexpr float kLeastTargetPx = 44;
// CSS pixels a point of the reference frame is drawn at, as the frame now stands.
float cssPixelsPerPoint();
// The phone layout: the frame drawn under 0.8 CSS px a point (a phone held
// sideways, or a window as small), where targets answer over a fingertip's
// box and texts are set larger.
bool phoneLayout();

// A text's size in reference points, raised on a phone to what reads there
// (kLeastTextPx); as it is elsewhere.
float readableSize(float size);

// The root sprites and panels, told apart from the nodes they hold when the
// frame is refitted. A panel of its own kind (the quit question, the duo
// announcement) derives from it.
class FrameRoot : public engine::Sprite {};

// A screen's root sprite: an empty sprite placed and scaled on the reference frame.
engine::Sprite* createRootSprite();
// A panel's root sprite: scaled like the frame, parked until shown.
engine::Sprite* createOverlay();
// Scales a panel like the frame and parks it (what createOverlay does to the panels it makes).
void fitOverlay(engine::Sprite* overlay);

// The frame changed size: computes the reference frame again for it, then moves
// and scales every root sprite and panel of the running screen (and of the one
// about to replace it) onto the new frame, parked ones staying parked. Every
// screen hangs its nodes from these roots, so it then looks and answers taps as
// if the game had started at this size, whatever state it is in.
void refitScreens();

// A label in the game's font, of that size and colour, at `at` in `parent`.
engine::Label* addLabel(engine::Node* parent, const std::string& text, float size,
                        const engine::Color3B& color, const engine::Vec2& at, int z = 0);
// A label as big as its text, in the game's font; a text of several lines is centred.
engine::Label* addCentredLabel(engine::Node* parent, const std::string& text, float size,
                               const engine::Color3B& color, const engine::Vec2& at, int z = 0);
// A sprite of `picture` at `at` in `parent`.
engine::Sprite* addSprite(engine::Node* parent, const std::string& picture, const engine::Vec2& at,
                          int z = 0);

// The text of a key that names the gesture: the key's own text on a touch
// screen ("Touchez..."), the text of key + "Click" when the player points
// with a mouse ("Cliquez..."), if the texts file has one.
std::string gestureText(const std::string& key);

// The seconds left of a timed round, a small label beside its gauge in the
// gauge's colour: added as a child of the gauge's track (so it shows and hides
// with it), then set on every tick.
engine::Label* addSecondsLeft(engine::Sprite* gaugeBackground);
void showSecondsLeft(engine::Label* label, float gameTime, float elapsed, const engine::Color3B& colour);
// Whole seconds left, rounded up, never below 0.
int secondsLeft(float gameTime, float elapsed);

// Parks a node at (-4000, -4000); whether it is parked there.
void park(engine::Node* node);
bool isParked(const engine::Node* node);
// Shows a panel on the reference origin; parks the main root sprite when one is given.
void showOverlay(engine::Node* overlay, engine::Node* mainRoot = nullptr);
// Parks a panel again; puts the main root sprite back on the reference origin when one is given.
void hideOverlay(engine::Node* overlay, engine::Node* mainRoot = nullptr);

// The pop-in of a button added while its screen is showing: scale to 1.2 in
// 0.2 s, move to its final position at once, scale to 1.0 in 0.05 s, then the
// button-appearance sound.
engine::FiniteTimeAction* popInSequence(const engine::Vec2& finalPosition);
// Sets the node's scale to 0 and runs the pop-in on it.
void popIn(engine::Node* node, const engine::Vec2& finalPosition);

}  // namespace layout
