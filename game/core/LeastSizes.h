#pragma once
// How large what a player reads and taps is drawn on screen, in CSS pixels:
// every text (labels, and the texts drawn into pictures, whose sizes the
// content tool lists in GFX/texts_in_pictures.txt) and every target a finger
// taps (buttons, letter tiles), as they stand on screen now. The tour holds a
// phone's screens to the least sizes with it; the web build reports it.
#include <string>
#include <vector>

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace layout {

struct Measured {
    enum class Kind { Text, PictureText, Target };
    Kind kind;
    engine::Node* node;  // the label, the picture's sprite, the target
    std::string name;    // the text, or the target's name
    float width = 0;     // CSS pixels: a text's size, a target's box
    float height = 0;
};

// Everything on screen that a player reads or taps, measured.
std::vector<Measured> measureScreen();

// The smallest text and the smallest target (the one of least side) among them;
// nullptr when there is none.
const Measured* smallestText(const std::vector<Measured>& measured);
const Measured* smallestTarget(const std::vector<Measured>& measured);

// The smallest text a player reads in a sprite's picture, in the sprite's own
// points (a picture drawn at twice the size shows its pixels at half); 0 when
// it has none.
float pictureTextPoints(const engine::Sprite* sprite, std::string* text = nullptr);

// The smallest text a player reads in a picture or a sheet frame, in picture
// pixels, and that text; 0 and "" when it has none.
float textSizeInPicture(const std::string& picture, std::string* text = nullptr);

}  // namespace layout
