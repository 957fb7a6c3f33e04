/*
 * Measures the texts and tap targets now on screen, in CSS pixels. measureScreen takes the nodes
 * the driver reports as on screen and multiplies their own sizes by their world scale and the
 * director's scale; touch boxes are already in world units and need only the latter. Sizes of
 * texts drawn into pictures come from a table loaded on first use. The two smallest... functions
 * return pointers into the vector they are given, so it must outlive the result and stay unchanged
 * meanwhile.
 */
#include "core/LeastSizes.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <utility>

#include "engine/Director.h"
#include "engine/Driver.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/Touch.h"

namespace layout {
namespace {

constexpr const char* kTextsInPictures = "GFX/texts_in_pictures.txt";

// The table is read once, on the first call, and kept for the rest of the run; if the file can't
// be read it stays empty. A line holds a picture name, a size and a text, separated by tabs. When
// a name comes twice, the later line wins.
const std::map<std::string, std::pair<float, std::string>>& textsInPictures() {
    static const std::map<std::string, std::pair<float, std::string>> texts = [] {
        std::map<std::string, std::pair<float, std::string>> read;
        bool ok = false;
        std::istringstream in(engine::FileUtils::getInstance()->getFileData(kTextsInPictures, &ok));
        std::string line;
        while (ok && std::getline(in, line)) {
            // Without a first tab, b takes npos from a, so the one test below rejects lines with
            // no tab or a single one.
            const size_t a = line.find('\t'), b = a == std::string::npos ? a : line.find('\t', a + 1);
            if (b == std::string::npos) continue;
            // strtof stops at the second tab and gives 0 for something that is not a number, which
            // drops the line.
            const float size = std::strtof(line.c_str() + a + 1, nullptr);
            if (size > 0) read[line.substr(0, a)] = {size, line.substr(b + 1)};
        }
        return read;
    }();
    return texts;
}

// A node's scale on the frame, across and up.
std::pair<float, float> worldScale(const engine::Node* node) {
    // Taking the length of each transformed axis keeps the scale right under rotation: a quarter
    // turn at scale 2 has a = 0 and b = 2, and still gives 2.
    const engine::AffineTransform t = node->nodeToWorldTransform();
    return {std::sqrt(t.a * t.a + t.b * t.b), std::sqrt(t.c * t.c + t.d * t.d)};
}

// Whether a target answers touches now: every node up to the screen shown and enabled.
bool answers(const engine::MenuItem* item) {
    // An enabled item inside a disabled menu does not answer, so each Menu among its ancestors is
    // asked too. Being on screen is settled beforehand by measureScreen.
    if (!item->isEnabled()) return false;
    for (const engine::Node* n = item->getParent(); n; n = n->getParent())
        if (auto* menu = dynamic_cast<const engine::Menu*>(n))
            if (!menu->isEnabled()) return false;
    return true;
}

}  // namespace

float textSizeInPicture(const std::string& picture, std::string* text) {
    const auto& texts = textsInPictures();
    const auto found = texts.find(picture);
    if (found == texts.end()) return 0;
    if (text) *text = found->second.second;
    return found->second.first;
}

float pictureTextPoints(const engine::Sprite* sprite, std::string* text) {
    if (!sprite) return 0;
    const float size = textSizeInPicture(sprite->getPictureName(), text);
    if (size <= 0) return 0;
    return size;  // listed in the picture's points, whatever its pixels a point
}

std::vector<Measured> measureScreen() {
    engine::Director* director = engine::Director::getInstance();
    // Design points to CSS pixels.
    const float css = director->getContentScale() / director->getPixelRatio();
    std::vector<Measured> measured;
    for (engine::Node* node :
         engine::Driver::findAll([](engine::Node* n) { return engine::Driver::isOnScreen(n); })) {
        if (auto* label = dynamic_cast<engine::Label*>(node)) {
            // Blank labels, such as a seconds counter not yet set, are left out so they can't pass
            // for the smallest text.
            if (label->getString().find_first_not_of(" \n") == std::string::npos) continue;
            // A 28 point label at world scale 0.5 and 1.5 CSS pixels a design point measures 21.
            const float px = label->getFontSize() * worldScale(label).second * css;
            measured.push_back({Measured::Kind::Text, label, label->getString(), px, px});
        } else if (auto* item = dynamic_cast<engine::MenuItem*>(node)) {
            if (!answers(item)) continue;
            const engine::Rect box = item->worldTouchBox();
            if (box.size.width < 1 || box.size.height < 1) continue;  // not popped in yet
            measured.push_back(
                {Measured::Kind::Target, item, item->getName(), box.size.width * css, box.size.height * css});
        } else if (auto* target = dynamic_cast<engine::TouchTarget*>(node)) {
            if (!target->answersTouches()) continue;
            const engine::Rect box = target->worldTouchBox();
            measured.push_back({Measured::Kind::Target, node, target->targetName(), box.size.width * css,
                                box.size.height * css});
        }
        // Tested apart from the chain above, so a sprite that is also a touch target can add a
        // second entry for the text in its picture.
        if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) {
            std::string text;
            const float points = pictureTextPoints(sprite, &text);
            if (points <= 0) continue;
            const float px = points * worldScale(sprite).second * css;
            measured.push_back({Measured::Kind::PictureText, sprite, text, px, px});
        }
    }
    return measured;
}

// Labels and picture texts compete together. The strict comparison keeps the first of equal sizes.
const Measured* smallestText(const std::vector<Measured>& measured) {
    const Measured* least = nullptr;
    for (const Measured& m : measured)
        if (m.kind != Measured::Kind::Target && (!least || m.height < least->height)) least = &m;
    return least;
}

// A target counts by its shorter side: 60 x 30 ranks as 30, below 40 x 40.
const Measured* smallestTarget(const std::vector<Measured>& measured) {
    const Measured* least = nullptr;
    for (const Measured& m : measured)
        if (m.kind == Measured::Kind::Target &&
            (!least || std::min(m.width, m.height) < std::min(least->width, least->height)))
            least = &m;
    return least;
}

}  // namespace layout
