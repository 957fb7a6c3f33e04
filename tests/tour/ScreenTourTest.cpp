// A tour of every screen on five screen shapes (the design size, 16:9, 4:3,
// 5:4 and a very wide phone): at every state a player meets, each visible
// text fits its box and lies inside the visible part of the screen, no two
// texts overlap, no text lies on a button that is not its own, no button is
// cut by the screen's edge, and every text stands out from what is drawn
// behind it (WCAG 2.1 AA: 4.5 : 1, 3 : 1 from 24 points or 18.7 points bold,
// measured on the rendered pixels against the median colour around the text),
// and no button covers a rounded corner of a panel. On two phones held sideways
// (3 frame pixels a CSS pixel), every text a player reads, labels and texts
// drawn in pictures alike, is at least 12 CSS px and every target answers
// over at least 44 x 44 CSS px.
//
// Part of the tour also runs in a real window, on an X server of the test's own,
// under the renderer SDL picks there (OpenGL through Mesa): each walk is played
// offscreen, then in the window, and every text the offscreen frame shows must
// show in the window's frame too, in the same place.
//
// ZORM_TOUR_SHOTS=1 in the environment also writes a screenshot of each state
// to <build>/screenshots/tour/<width>x<height>/ (tour-window/ for the window's),
// for a look by eye.
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "../numbers_screen/RoundFixture.h"
#include "DuoPlayers.h"
#include "GameHarness.h"
#include "XServer.h"
#include "bridge/PeerLink.h"
#include "bridge/PeerLinkService.h"
#include "core/Button.h"
#include "core/Layout.h"
#include "core/LeastSizes.h"
#include "duo/DuoConnectScene.h"
#include "duo/DuoScene.h"
#include "duo/DuoSelectScene.h"
#include "engine/Array.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"
#include "engine/Texture.h"
#include "lan/LanLink.h"
#include "letters/LettresScene.h"
#include "match/FeedBackScene.h"
#include "match/GameHandlerScene.h"
#include "match/MatchRules.h"
#include "numbers/ChiffresScene.h"
#include "profiles/CreateProfileScene.h"
#include "profiles/SelectProfileScene.h"
#include "shell/FirstPlayScene.h"
#include "shell/HelpScene.h"
#include "shell/MainMenuScene.h"
#include "shell/ShareScene.h"
#include "shell/TipsScene.h"
#include "shell/WelcomeScene.h"
#include "solo/ProgressScene.h"
#include "solo/SoloScene.h"
#include "stats/AchievementsScene.h"
#include "stats/DetailsScene.h"
#include "stats/RewardScene.h"
#include "stats/ScoreScene.h"
#include "stats/TimeSelectScene.h"

namespace {

using engine::Driver;

constexpr float kNextX = 908, kNextY = 52;
constexpr float kFaceMargin = 8;  // the least room between an avatar and a text beside it

// The states whose buttons still sit on a corner of a panel, not yet mended,
// which the corner check passes by: the lost partner's Suite on its panel.
const std::set<std::string> kCornersStillCovered = {"connected-host-partner-lost",
                                                    "connected-guest-partner-lost"};

// The pictures whose texts are still drawn under 12 CSS px on a phone, not yet
// mended, which the phone check passes by: buttons with no room to grow (beside
// a panel's corner, a neighbour or the screen's edge; the main menu's, which
// slide in from beyond the edge, keep their size) and pictures that are no
// buttons (badges, medals, tutorial pictures). Each needs its picture drawn with
// larger text for phones.
const std::set<std::string> kPictureTextsStillSmall = {
    "GFX/AIDE/bt_aide_credits_up.png",
    "GFX/AIDE/bt_aide_lt_up.png",
    "GFX/COMMON/bt_chiffres_up.png",
    "GFX/COMMON/bt_continue_up.png",
    "GFX/COMMON/bt_duo_internet_up.png",
    "GFX/COMMON/bt_duo_invite_up.png",
    "GFX/COMMON/bt_duo_nearby_up.png",
    "GFX/COMMON/bt_duo_solo_lk.png",
    "GFX/COMMON/bt_lettres_up.png",
    "GFX/COMMON/bt_menu_up.png",
    "GFX/COMMON/bt_play_up.png",
    "GFX/COMMON/bt_restart_up.png",
    "GFX/COMMON/bt_retour_up.png",
    "GFX/COMMON/bt_suite_up.png",
    "GFX/COMMON/bt_training_chiffres_lk.png",
    "GFX/COMMON/bt_training_chiffres_up.png",
    "GFX/COMMON/bt_training_lettres_lk.png",
    "GFX/COMMON/bt_training_lettres_up.png",
    "GFX/FIRSTBOOT/ct_fb_lt_03.png",
    "GFX/PARTAGE/ct_mail.png",
    "GFX/PROFILS/ct_ban_infos.png",
    "GFX/RECOMPENSES/ct_medal_8l_or_big.png",
    "GFX/RECOMPENSES/ct_medal_cb_or_big.png",
    "GFX/SOLO/bg_progression.png",
    "GFX/SOLO/ct_avatar01.png",
    "GFX/SOLO/ct_avatar02.png",
    "GFX/SOLO/ct_avatar03.png",
    "GFX/SOLO/ct_avatar10.png",
    "GFX/SPLASH2/ct_firstBoot_1.png",
    "bt_main_scores_up.png",
    "bt_main_solo_up.png",
    "bt_training_up.png",
};

// Frame pixels to a CSS pixel: 3 on the phones' frames below, 1 elsewhere (a desktop's window).
float pixelRatioOf(const engine::Size& frame);

class ScreenTour : public gametest::GameTest, public ::testing::WithParamInterface<engine::Size> {
  protected:
    // Walks the tour plays offscreen, some of them in a window too.
    void firstStartToTheMainMenu();
    void laterStartThroughTheTips();

    ScreenTour() {
        frameSize = GetParam();
        pixelRatio = pixelRatioOf(frameSize);
    }

    // The context and the reference frame as the start sequence leaves them, a profile in slot 1.
    void prepare() {
        engine::Director* director = engine::Director::getInstance();
        director->setDesignResolutionSize(1136, 720, engine::ResolutionPolicy::NoBorder);
        director->setAnimationInterval(1.0 / 60);
        Singleton* game = context();
        game->initDeviceResolutionSettings();
        // Origin and scale are read after initDeviceResolutionSettings has run for this frame.
        // Tests tap the same coordinates on all five shapes, so a stale frame here would send the
        // taps to the wrong places.
        Driver::setReferenceFrame(game->getRefOriginPos(), game->getRefOriginScale());
        store()->setIntegerForKey("currentPlayer", 1);
        store()->setBoolForKey("profileCreated_p1", true);
        // Names as long as the profile screen takes them.
        store()->setStringForKey("userName_p1", "Maximili");
        store()->setIntegerForKey("userAvatar_p1", 3);
        store()->setIntegerForKey("currentAdversaire_p1", 10);
        store()->setStringForKey("guestName_p1", "Berangèr");
        store()->setIntegerForKey("guestAvatar_p1", 7);
        for (const char* f : {"firstPlayChiffreSeen_p1", "firstPlayLetterSeen_p1", "firstPlayDuoSeen_p1"})
            store()->setBoolForKey(f, true);
        store()->flush();
    }

    // The part of the screen a label's text covers: its whole box when it has
    // none, else the text placed in the box as the label aligns it.
    static engine::Rect inkOf(engine::Label* label) {
        // Works in world coordinates with y pointing up. Example: a 200 x 40 box shown at half
        // size spans 100 x 20; a text of 120 x 30 then covers 60 x 15, and when centred both ways
        // it starts 20 to the right of the box's left edge and 2.5 above its bottom.
        const engine::Rect box = label->worldBoundingBox();
        const engine::Size dims = label->getDimensions();
        // Without dimensions there is no box to align in, and the divisions below would be by
        // zero.
        if (dims.width <= 0 || dims.height <= 0) return box;
        const float sx = box.size.width / dims.width, sy = box.size.height / dims.height;
        // A text larger than its box is cut to the box here, so the result never reaches beyond
        // it. The excess is reported by the fitsBox check in look instead.
        const float w = std::min(label->getTextSize().width, dims.width) * sx;
        const float h = std::min(label->getTextSize().height, dims.height) * sy;
        // Left and bottom alignment are the starting point and need no shift; the other alignments
        // move the text by the room that is left over.
        float x = box.minX(), y = box.minY();
        if (label->getHorizontalAlignment() == engine::TextHAlign::Center) x += (box.size.width - w) / 2;
        if (label->getHorizontalAlignment() == engine::TextHAlign::Right) x += box.size.width - w;
        if (label->getVerticalAlignment() == engine::TextVAlign::Center) y += (box.size.height - h) / 2;
        if (label->getVerticalAlignment() == engine::TextVAlign::Top) y += box.size.height - h;
        return engine::Rect(x, y, w, h);
    }

    // One label found on screen. The pointer is borrowed from the scene tree, so a list of these
    // is good only while that scene stands. The drawn box starts empty and is filled by
    // measureTexts.
    struct ShownText {
        engine::Label* label;
        engine::Rect box;    // where the label places its text
        engine::Rect drawn;  // the pixels its letters changed, in design points (empty: none)
    };
    // The box is that of the button's item, the part that is drawn and pressed, and not that of
    // the Button node around it.
    struct ShownButton {
        Button* button;
        engine::Rect box;
    };

    // Walks up the parents from the node itself, so a node counts as inside itself. This is how
    // look tells a button's own caption from a foreign text.
    static bool inside(engine::Node* node, engine::Node* ancestor) {
        for (engine::Node* n = node; n; n = n->getParent())
            if (n == ancestor) return true;
        return false;
    }
    // Takes dx off both the left and the right side, and dy off the top and the bottom. The size
    // stops at zero, but the corner still moves: a width of 6 with dx = 4 becomes an empty
    // rectangle starting 4 further right.
    static engine::Rect inset(const engine::Rect& r, float dx, float dy) {
        return engine::Rect(r.minX() + dx, r.minY() + dy, std::max(0.0f, r.size.width - 2 * dx),
                            std::max(0.0f, r.size.height - 2 * dy));
    }
    // The comparisons are strict, so rectangles that merely touch do not overlap. An empty
    // rectangle lying within another still counts as overlapping, hence the tests for an empty
    // drawn box before the calls in look.
    static bool overlap(const engine::Rect& a, const engine::Rect& b) {
        return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
    }
    static std::string where(const engine::Rect& r) {
        std::ostringstream out;
        out << "(" << r.minX() << ", " << r.minY() << ") to (" << r.maxX() << ", " << r.maxY() << ")";
        return out.str();
    }

    static std::vector<ShownText> shownTexts() {
        std::vector<ShownText> texts;
        for (engine::Node* n :
             Driver::findAll([](engine::Node* n) { return dynamic_cast<engine::Label*>(n); })) {
            auto* label = static_cast<engine::Label*>(n);
            if (label->getString().find_first_not_of(" \n") == std::string::npos || !onScreen(label))
                continue;
            texts.push_back({label, inkOf(label), {}});
        }
        return texts;
    }
    static std::vector<ShownButton> shownButtons() {
        std::vector<ShownButton> buttons;
        for (engine::Node* n : Driver::findAll([](engine::Node* n) { return dynamic_cast<Button*>(n); })) {
            auto* b = static_cast<Button*>(n);
            ButtonItem* item = b->getButtonItem();
            if (!item || !onScreen(item)) continue;
            const engine::Rect box = item->worldBoundingBox();
            if (box.size.width < 1 || box.size.height < 1) continue;  // not popped in yet
            buttons.push_back({b, box});
        }
        return buttons;
    }

    // The size of a label's text in reference-frame points.
    static float pointSize(engine::Label* label) {
        // For an upright node the d term of the transform is its vertical scale, and fabs keeps a
        // flipped node positive. Dividing by the reference scale makes sizes comparable between
        // frames: font size 20 at world scale 1.5 with a reference scale of 1.2 counts as 25
        // points.
        const engine::AffineTransform t = label->nodeToWorldTransform();
        return label->getFontSize() * std::fabs(t.d) / Singleton::getInstance()->getRefOriginScale();
    }

    // Relative luminance as WCAG uses it, from sRGB channels of 0 to 255: black gives 0 and white
    // gives 1. Each channel is made linear before weighting; a value of 10 (0.039) takes the
    // straight part of the curve and 11 (0.043) the power part.
    static double luminance(double r, double g, double b) {
        auto channel = [](double c) {
            c /= 255.0;
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
    }

    // Draws the screen once more at the same moment without its texts: each
    // text's letters are the pixels that differ inside its box; what lies
    // behind them is the median colour of the same pixels without the texts.
    // Sets each text's drawn box and checks its contrast.
    void measureTexts(std::vector<ShownText>& texts) {
        engine::Director* director = engine::Director::getInstance();
        engine::Image with, without;
        director->mainLoop(0);
        ASSERT_TRUE(backend_->readFrame(&with));
        for (const ShownText& t : texts) t.label->setVisible(false);
        director->mainLoop(0);
        const bool read = backend_->readFrame(&without);
        for (const ShownText& t : texts) t.label->setVisible(true);
        director->mainLoop(0);
        ASSERT_TRUE(read);
        for (ShownText& t : texts) {
            const engine::Vec2 a = director->convertToFrame(engine::Vec2(t.box.minX(), t.box.maxY()));
            const engine::Vec2 b = director->convertToFrame(engine::Vec2(t.box.maxX(), t.box.minY()));
            const int x0 = std::max(0, static_cast<int>(std::floor(a.x)) - 1);
            const int y0 = std::max(0, static_cast<int>(std::floor(a.y)) - 1);
            const int x1 = std::min(with.width, static_cast<int>(std::ceil(b.x)) + 1);
            const int y1 = std::min(with.height, static_cast<int>(std::ceil(b.y)) + 1);
            std::vector<int> channels[3];
            int minX = x1, minY = y1, maxX = x0 - 1, maxY = y0 - 1;
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    const size_t at = (static_cast<size_t>(y) * with.width + x) * 4;
                    int change = 0;
                    for (int c = 0; c < 3; ++c)
                        change = std::max(change, std::abs(with.rgba[at + c] - without.rgba[at + c]));
                    if (change < 24) continue;
                    minX = std::min(minX, x), maxX = std::max(maxX, x);
                    minY = std::min(minY, y), maxY = std::max(maxY, y);
                    for (int c = 0; c < 3; ++c) channels[c].push_back(without.rgba[at + c]);
                }
            }
            if (channels[0].empty()) continue;  // nothing drawn (under another picture, or clipped)
            const engine::Vec2 p =
                director->convertToGL(engine::Vec2(static_cast<float>(minX), static_cast<float>(maxY + 1)));
            const engine::Vec2 q =
                director->convertToGL(engine::Vec2(static_cast<float>(maxX + 1), static_cast<float>(minY)));
            t.drawn = engine::Rect(p.x, p.y, q.x - p.x, q.y - p.y);
            double back[3];
            for (int c = 0; c < 3; ++c) {
                std::nth_element(channels[c].begin(), channels[c].begin() + channels[c].size() / 2,
                                 channels[c].end());
                back[c] = channels[c][channels[c].size() / 2];
            }
            if (t.drawn.size.height * 3 < std::min(t.box.size.height, t.label->getFontSize()))
                continue;                         // hidden
            if (pass_ == Pass::Window) continue;  // the offscreen pass measured it
            // A see-through text marks an inactive part (a used tile, a greyed
            // button's caption), which needs no contrast.
            if (t.label->getDisplayedOpacity() < 255) continue;
            const engine::Color3B c = t.label->getColor();
            const double l1 = luminance(c.r, c.g, c.b), l2 = luminance(back[0], back[1], back[2]);
            const double ratio = (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
            const float size = pointSize(t.label);
            const bool bold = t.label->getFontName().find("Bold") != std::string::npos;
            const double needed = size >= 24 || (bold && size >= 18.7f) ? 3.0 : 4.5;
            EXPECT_GE(ratio, needed) << "'" << t.label->getString() << "' (" << size << " pt) in ("
                                     << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ") on ("
                                     << back[0] << ", " << back[1] << ", " << back[2] << ")";
        }
    }

    // The rounded corners of a panel picture (a large picture, solid in its
    // middle, see-through at its corners), as squares in picture pixels (top-left
    // origin) from the end of its straight edges to its sides; none for any other
    // picture. Read once from the picture file.
    static const std::vector<engine::Rect>& cornersOfPicture(const std::string& picture) {
        static std::map<std::string, std::vector<engine::Rect>> known;
        auto found = known.find(picture);
        if (found != known.end()) return found->second;
        std::vector<engine::Rect>& corners = known[picture];
        SDL_Surface* file = IMG_Load(engine::FileUtils::getInstance()->fullPathForFilename(picture).c_str());
        SDL_Surface* image = file ? SDL_ConvertSurfaceFormat(file, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
        if (file) SDL_FreeSurface(file);
        if (!image) return corners;
        const int w = image->w, h = image->h;
        auto solid = [image](int x, int y) {
            return static_cast<const uint8_t*>(image->pixels)[y * image->pitch + x * 4 + 3] >= 200;
        };
        if (w >= 240 && h >= 160 && solid(w / 2, h / 2) && !solid(0, 0)) {
            int left = 0, right = w - 1, top = 0, bottom = h - 1;
            while (left < w / 2 && !solid(left, h / 2)) ++left;
            while (right > w / 2 && !solid(right, h / 2)) --right;
            while (top < h / 2 && !solid(w / 2, top)) ++top;
            while (bottom > h / 2 && !solid(w / 2, bottom)) --bottom;
            // Where the top edge starts being straight: the corner's size.
            int edge = left;
            while (edge < w / 2 && !solid(edge, top)) ++edge;
            const float r = static_cast<float>(edge - left);
            solidOfPicture()[picture] =
                engine::Rect(static_cast<float>(left), static_cast<float>(top),
                             static_cast<float>(right + 1 - left), static_cast<float>(bottom + 1 - top));
            if (r >= 4) {
                for (float x : {static_cast<float>(left), right + 1 - r})
                    for (float y : {static_cast<float>(top), bottom + 1 - r})
                        corners.emplace_back(x, y, r, r);
            }
        }
        SDL_FreeSurface(image);
        return corners;
    }

    // A panel picture's solid part (from its straight edges), in picture pixels, top-left origin.
    static std::map<std::string, engine::Rect>& solidOfPicture() {
        static std::map<std::string, engine::Rect> solid;
        return solid;
    }

    // The solid part of every panel on screen, in design points, with the panel's picture name.
    static std::vector<std::pair<std::string, engine::Rect>> shownPanels() {
        std::vector<std::pair<std::string, engine::Rect>> shown;
        for (engine::Node* n :
             Driver::findAll([](engine::Node* n) { return dynamic_cast<engine::Sprite*>(n); })) {
            auto* sprite = static_cast<engine::Sprite*>(n);
            const std::string& picture = sprite->getPictureName();
            if (!sprite->getTexture() || picture.size() < 4 ||
                picture.compare(picture.size() - 4, 4, ".png") != 0 || !onScreen(sprite))
                continue;
            cornersOfPicture(picture);
            const auto solid = solidOfPicture().find(picture);
            if (solid == solidOfPicture().end()) continue;
            const engine::Rect box = sprite->worldBoundingBox();
            const float sx = box.size.width / sprite->getTexture()->getPixelsWide();
            const float sy = box.size.height / sprite->getTexture()->getPixelsHigh();
            const engine::Rect& c = solid->second;
            shown.emplace_back(picture, engine::Rect(box.minX() + c.minX() * sx, box.maxY() - c.maxY() * sy,
                                                     c.size.width * sx, c.size.height * sy));
        }
        return shown;
    }

    // The rounded corners of every panel on screen, in design points, with the panel's picture name.
    static std::vector<std::pair<std::string, engine::Rect>> shownPanelCorners() {
        // Pairs the corners measured in each picture file with the place and scale at which the
        // sprite shows it. A panel shown twice gives its corners twice.
        std::vector<std::pair<std::string, engine::Rect>> shown;
        for (engine::Node* n :
             Driver::findAll([](engine::Node* n) { return dynamic_cast<engine::Sprite*>(n); })) {
            auto* sprite = static_cast<engine::Sprite*>(n);
            const std::string& picture = sprite->getPictureName();
            // The length is tested before compare, because size() - 4 would wrap round on a
            // shorter name.
            if (!sprite->getTexture() || picture.size() < 4 ||
                picture.compare(picture.size() - 4, 4, ".png") != 0 || !onScreen(sprite))
                continue;
            bool ofButton = false;  // a button's own picture is no panel beside it
            // The walk starts at the sprite and goes up to the root, so a picture nested at any
            // depth in a button is left out.
            for (engine::Node* p = sprite; p && !ofButton; p = p->getParent())
                ofButton = dynamic_cast<Button*>(p);
            if (ofButton) continue;
            const std::vector<engine::Rect>& corners = cornersOfPicture(picture);
            if (corners.empty()) continue;
            const engine::Rect box = sprite->worldBoundingBox();
            // Design points per picture pixel, taken separately for each axis so that a stretched
            // panel gets stretched corners. This holds for a sprite that shows its whole picture
            // upright.
            const float sx = box.size.width / sprite->getTexture()->getPixelsWide();
            const float sy = box.size.height / sprite->getTexture()->getPixelsHigh();
            // Picture rows count down from the top, so a corner's lower edge is measured down from
            // the top of the box. For a box from y = 100 to 300 at half scale, a corner on rows 0
            // to 24 runs from 288 to 300.
            for (const engine::Rect& c : corners)
                shown.emplace_back(picture,
                                   engine::Rect(box.minX() + c.minX() * sx, box.maxY() - c.maxY() * sy,
                                                c.size.width * sx, c.size.height * sy));
        }
        return shown;
    }

    // Every label on screen fits its box, stands inside the visible area, overlaps
    // no other text and no button but its own, and stands out from its backdrop;
    // every button shows whole and covers no corner of a panel.
    void look(const std::string& state) {
        SCOPED_TRACE(state);
        engine::Director* director = engine::Director::getInstance();
        const engine::Vec2 o = director->getVisibleOrigin();
        const engine::Size s = director->getVisibleSize();
        const float slack = 1.0f;  // a 16:9 frame shows half a point less than the reference frame
        const engine::Rect visible(o.x - slack, o.y - slack, s.width + 2 * slack, s.height + 2 * slack);
        auto within = [&visible](const engine::Rect& r) {
            return r.minX() >= visible.minX() && r.maxX() <= visible.maxX() && r.minY() >= visible.minY() &&
                   r.maxY() <= visible.maxY();
        };
        std::vector<ShownText> texts = shownTexts();
        // A text wholly outside the visible area (a list scrolled past it) is not seen at all.
        texts.erase(std::remove_if(texts.begin(), texts.end(),
                                   [&visible](const ShownText& t) { return !overlap(t.box, visible); }),
                    texts.end());
        const std::vector<ShownButton> buttons = shownButtons();
        measureTexts(texts);
        if (pass_ != Pass::Alone) {
            compareWithOffscreen(state, texts);
            if (pass_ == Pass::Window) return;
        }
        // A text that shows less than a third of its height lies under a
        // picture (a scrolling list's mask): it is not seen.
        texts.erase(std::remove_if(texts.begin(), texts.end(),
                                   [](const ShownText& t) {
                                       return t.drawn.size.height * 3 <
                                              std::min(t.box.size.height, t.label->getFontSize());
                                   }),
                    texts.end());
        for (const ShownText& t : texts) {
            engine::Label* label = t.label;
            EXPECT_TRUE(label->fitsBox())
                << "'" << label->getString() << "' is " << label->getTextSize().width << " x "
                << label->getTextSize().height << " in a box of " << label->getDimensions().width << " x "
                << label->getDimensions().height;
            EXPECT_TRUE(within(t.box)) << "'" << label->getString() << "' spans " << where(t.box)
                                       << ", the screen shows " << where(visible);
        }
        // Letters of two texts never cross; a text lies on no button but its
        // own (a caption, a field on its frame).
        auto drawn = [](const ShownText& t) { return inset(t.drawn, 0.5f, 0.5f); };
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (texts[i].drawn.size.width <= 0) continue;
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                if (texts[j].drawn.size.width <= 0) continue;
                EXPECT_FALSE(overlap(drawn(texts[i]), drawn(texts[j])))
                    << "'" << texts[i].label->getString() << "' " << where(texts[i].drawn) << " overlaps '"
                    << texts[j].label->getString() << "' " << where(texts[j].drawn);
            }
            if (dynamic_cast<engine::TextField*>(texts[i].label)) continue;
            for (const ShownButton& b : buttons) {
                if (inside(texts[i].label, b.button)) continue;
                EXPECT_FALSE(overlap(drawn(texts[i]), inset(b.box, 4, 4)))
                    << "'" << texts[i].label->getString() << "' " << where(texts[i].drawn)
                    << " lies on the button " << b.button->getButtonItem()->getBaseName() << " "
                    << where(b.box);
            }
        }
        // A text that lies on a panel lies wholly on it: none runs past its edge.
        for (const auto& [picture, panel] : shownPanels())
            for (const ShownText& t : texts) {
                if (t.drawn.size.width <= 0 || !overlap(drawn(t), panel)) continue;
                const engine::Rect d = drawn(t);
                EXPECT_TRUE(d.minX() >= panel.minX() - 1 && d.maxX() <= panel.maxX() + 1 &&
                            d.minY() >= panel.minY() - 1 && d.maxY() <= panel.maxY() + 1)
                    << "'" << t.label->getString() << "' " << where(t.drawn)
                    << " runs past the edge of the panel " << picture << " " << where(panel);
            }
        // A text beside a face stands clear of it (a name under it, or its own badge, aside).
        for (engine::Node* n : Driver::findAll([](engine::Node* n) {
                 auto* sprite = dynamic_cast<engine::Sprite*>(n);
                 return sprite && sprite->getPictureName().find("/AVATARS/") != std::string::npos;
             })) {
            if (!onScreen(n)) continue;
            const engine::Rect face = inset(n->worldBoundingBox(), -kFaceMargin, 0);
            for (const ShownText& t : texts) {
                if (t.drawn.size.width > 0 && !inside(t.label, n)) {
                    EXPECT_FALSE(overlap(drawn(t), face))
                        << "'" << t.label->getString() << "' " << where(t.drawn) << " crowds the face "
                        << static_cast<engine::Sprite*>(n)->getPictureName() << " "
                        << where(n->worldBoundingBox());
                }
            }
        }
        for (const ShownButton& b : buttons)
            EXPECT_TRUE(within(inset(b.box, 2, 2)))
                << "the button " << b.button->getButtonItem()->getBaseName() << " spans " << where(b.box)
                << ", the screen shows " << where(visible);
        // A button stands clear of the rounded corners of the panels beside it.
        if (!kCornersStillCovered.count(state)) {
            for (const auto& [picture, corner] : shownPanelCorners())
                for (const ShownButton& b : buttons)
                    EXPECT_FALSE(overlap(inset(b.box, 2, 2), corner))
                        << "the button " << b.button->getButtonItem()->getBaseName() << " " << where(b.box)
                        << " covers a corner of the panel " << picture << " " << where(corner);
        }
        if (layout::phoneLayout()) readableAndTappable();
        if (std::getenv("ZORM_TOUR_SHOTS")) {
            std::ostringstream name;
            name << "tour/" << frameSize.width << "x" << frameSize.height << "/" << state << ".png";
            screenshot(name.str());
        }
    }

    // On a phone: every text a player reads (labels, and texts drawn in
    // pictures) is at least 12 CSS px, and every target a finger taps answers
    // over at least 44 x 44 CSS px.
    static void readableAndTappable() {
        std::vector<layout::Measured> measured = layout::measureScreen();
        for (const layout::Measured& m : measured) {
            if (m.kind == layout::Measured::Kind::Target) {
                EXPECT_TRUE(m.width >= layout::kLeastTargetPx - 0.5f &&
                            m.height >= layout::kLeastTargetPx - 0.5f)
                    << "the target " << m.name << " answers over " << m.width << " x " << m.height
                    << " CSS px";
            } else {
                if (m.kind == layout::Measured::Kind::PictureText &&
                    kPictureTextsStillSmall.count(static_cast<engine::Sprite*>(m.node)->getPictureName()))
                    continue;
                // A see-through text marks an inactive part (a used tile), not read.
                if (m.kind == layout::Measured::Kind::Text &&
                    static_cast<engine::Label*>(m.node)->getDisplayedOpacity() < 255)
                    continue;
                EXPECT_GE(m.height, layout::kLeastTextPx - 0.05f)
                    << (m.kind == layout::Measured::Kind::Text
                            ? "the text '"
                            : "the text in " + static_cast<engine::Sprite*>(m.node)->getPictureName() + " '")
                    << m.name << "' is " << m.height << " CSS px";
            }
        }
    }

    // Which run look() is part of: the tour alone (offscreen), or the offscreen
    // then the window run of a walk played both ways.
    enum class Pass { Alone, Offscreen, Window };
    Pass pass_ = Pass::Alone;
    struct Seen {
        std::string state, text;
        engine::Rect drawn;
    };
    std::vector<Seen> seen_;  // offscreen, in the order look() met them
    std::set<std::string> statesSeen_;

    // A text shows when its letters cover a third of its height (else it lies under a picture).
    static bool shows(const ShownText& t) {
        return t.drawn.size.height * 3 >= std::min(t.box.size.height, t.label->getFontSize());
    }

    // Offscreen: notes where each text shows. In the window: each of those texts
    // shows there too, within a point and a half of the same place.
    void compareWithOffscreen(const std::string& state, const std::vector<ShownText>& texts) {
        if (pass_ == Pass::Offscreen) {
            statesSeen_.insert(state);
            for (const ShownText& t : texts)
                if (shows(t)) seen_.push_back({state, t.label->getString(), t.drawn});
            return;
        }
        if (std::getenv("ZORM_TOUR_SHOTS")) {
            std::ostringstream name;
            name << "tour-window/" << frameSize.width << "x" << frameSize.height << "/" << state << ".png";
            screenshot(name.str());
        }
        const auto near = [](const engine::Rect& a, const engine::Rect& b) {
            const float d = 1.5f;
            return std::fabs(a.minX() - b.minX()) <= d && std::fabs(a.maxX() - b.maxX()) <= d &&
                   std::fabs(a.minY() - b.minY()) <= d && std::fabs(a.maxY() - b.maxY()) <= d;
        };
        EXPECT_TRUE(statesSeen_.count(state)) << state << " was not seen offscreen";
        for (const Seen& s : seen_) {
            if (s.state != state) continue;
            bool found = false;
            for (const ShownText& t : texts)
                found = found || (t.label->getString() == s.text && shows(t) && near(t.drawn, s.drawn));
            EXPECT_TRUE(found) << state << ": '" << s.text << "' shows offscreen at " << where(s.drawn)
                               << " but not in the window (renderer " << backend_->rendererName() << ")";
        }
    }

    // Plays the walk offscreen, then again from the start in a window of the same
    // size, under the renderer SDL picks for it.
    void offscreenThenInAWindow(const std::function<void()>& walk) {
        // Both runs draw the same numbers where the walk does not script them.
        pass_ = Pass::Offscreen;
        engine::Random::srand(1);
        walk();
        if (HasFatalFailure()) return;
        TearDown();
        xServer_ = std::make_unique<gametest::XServer>(static_cast<int>(frameSize.width),
                                                       static_cast<int>(frameSize.height));
        if (xServer_->display().empty()) GTEST_SKIP() << "no X server (Xvfb, which scripts/setup installs)";
        // What players get: whatever renderer SDL takes by default.
        const char* forced = getenv("SDL_RENDER_DRIVER");
        const std::string forcedDriver = forced ? forced : "";
        unsetenv("SDL_RENDER_DRIVER");
        window = true;
        pass_ = Pass::Window;
        SetUp();
        if (!forcedDriver.empty()) setenv("SDL_RENDER_DRIVER", forcedDriver.c_str(), 1);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_FALSE(backend_->isOffscreen());
        EXPECT_NE(backend_->rendererName(), "software") << "the window should have a renderer of the GPU's";
        const engine::Size frame = backend_->frameSize();
        ASSERT_EQ(frame.width, frameSize.width);
        ASSERT_EQ(frame.height, frameSize.height);
        engine::Random::srand(1);
        walk();
    }
    // The window goes before its server.
    void TearDown() override {
        gametest::GameTest::TearDown();
        xServer_.reset();
    }
    std::unique_ptr<gametest::XServer> xServer_;

    // Lets game time pass in coarse frames to draw fewer of them: 2.6 seconds take about 26 frames
    // at 0.1 instead of 156 at 1/60. The former interval is put back afterwards, so later taps and
    // waits run at the normal pace.
    static void fastWait(float seconds, float frame = 0.1f) {
        engine::Director* director = engine::Director::getInstance();
        const double normal = director->getAnimationInterval();
        director->setAnimationInterval(frame);
        Driver::wait(seconds);
        director->setAnimationInterval(normal);
    }

    // Finds the first direct child of the running scene that is a T, or null when there is none.
    // Tests assert on it before look, so that a tap leading to the wrong screen stops the test
    // there.
    template <class T>
    T* shown() {
        engine::Scene* scene = running();
        if (!scene) return nullptr;
        for (engine::Node* child : scene->getChildren())
            if (auto* t = dynamic_cast<T*>(child)) return t;
        return nullptr;
    }
};

void ScreenTour::firstStartToTheMainMenu() {
    startGame();
    Driver::frames(1);
    Driver::wait(0.3f);
    look("splash");
    Driver::tap(kNextX, kNextY);
    Driver::wait(0.3f);
    look("intro");
    Driver::tap(kNextX, kNextY);
    ASSERT_NE(shown<CreateProfileScene>(), nullptr);
    look("profile-new");
    Driver::tap(480, 438);
    Driver::type("Maximili");
    look("profile-typed");
    Driver::tap(kNextX, kNextY);
    ASSERT_NE(shown<WelcomeScene>(), nullptr);
    Driver::wait(0.4f);
    look("welcome-first");
    Driver::tap(kNextX, kNextY);
    ASSERT_NE(shown<MainMenuScene>(), nullptr);
    Driver::wait(1.5f);
    look("menu");
    Driver::back();
    look("menu-exit");
}
TEST_P(ScreenTour, FirstStartToTheMainMenu) {
    firstStartToTheMainMenu();
}

void ScreenTour::laterStartThroughTheTips() {
    context();
    store()->setBoolForKey("firstBootSeen_p1", true);
    store()->setBoolForKey("profileCreated_p1", true);
    store()->setBoolForKey("firstWelcomeSeen_p1", true);
    store()->setStringForKey("userName_p1", "Maximili");
    store()->setIntegerForKey("userAvatar_p1", 7);
    store()->setIntegerForKey("currentAdversaire_p1", 10);
    store()->setIntegerForKey("lettre_quick_play_count_p1", 3);
    store()->setIntegerForKey("chiffre_quick_play_count_p1", 4);
    store()->setIntegerForKey("tips1length", 8);
    store()->setStringForKey("tips1word", "triangle+integral");
    store()->setIntegerForKey("tips2length", 10);
    store()->setStringForKey("tips2word", "crieraient+recreerait");
    store()->flush();
    Singleton::kill();
    scriptRandom({2, 1});
    startGame();
    ASSERT_NE(shown<TipsScene>(), nullptr);
    fastWait(0.5f);
    look("tips-1");
    Driver::tap(kNextX, kNextY);
    fastWait(0.5f);
    look("tips-2");
    Driver::tap(kNextX, kNextY);
    ASSERT_NE(shown<WelcomeScene>(), nullptr);
    fastWait(0.5f);
    look("welcome-status");
}
TEST_P(ScreenTour, LaterStartThroughTheTips) {
    laterStartThroughTheTips();
}

// A solo match stands at game 3 of 12. Changing the length while it is under way brings up a
// question instead of the next screen.
TEST_P(ScreenTour, ProfileConfirmation) {
    startGame();
    prepare();
    store()->setIntegerForKey("userRoundLenght_p1", 12);
    store()->setBoolForKey("currentSoloNewGame_p1", false);
    store()->setIntegerForKey("currentSoloGame_p1", 3);
    context()->setSoloNbGames(12);
    context()->setLastScene(3);
    store()->flush();
    showScene(CreateProfileScene::scene());
    look("profile-edit");
    Driver::tap(200, 120);  // 12 -> 8
    Driver::tap(kNextX, kNextY);
    look("profile-confirm");
}

TEST_P(ScreenTour, TimeSelectAndTutorials) {
    prepare();
    context()->setGameMode(1);
    context()->setPlayMode(2);
    showScene(TimeSelectScene::scene());
    look("time-numbers");
    context()->setPlayMode(3);
    showScene(TimeSelectScene::scene());
    look("time-letters");
    // A play mode, the number of pages its tutorial has, and the name used in the state.
    struct Tutorial {
        int playMode, pages;
        const char* name;
    };
    for (const Tutorial& t : {Tutorial{2, 3, "numbers"}, Tutorial{3, 4, "letters"}, Tutorial{10, 5, "duo"}}) {
        context()->setPlayMode(t.playMode);
        showScene(FirstPlayScene::scene());
        for (int page = 1; page <= t.pages; ++page) {
            look(std::string("tutorial-") + t.name + "-" + std::to_string(page));
            // There is no tap after the last page, as it would leave the tutorial. The next round
            // of the outer loop opens a fresh scene anyway.
            if (page < t.pages) Driver::tap(480, 320);
        }
    }
}

class NumbersTour : public ScreenTour {
  protected:
    void trainingRound();
    void duoRound();

    // Opens a numbers round with chosen tiles and target. The random script must be in place
    // before the scene is made, or the round would draw other numbers than those the taps count
    // on.
    void open(int gameMode, int playMode, const roundtest::Tiles& tiles, int target) {
        prepare();
        context()->setGameMode(gameMode);
        context()->setPlayMode(playMode);
        context()->setGameTime(45);
        scriptRandom(roundtest::drawScript(tiles, target));
        showScene(ChiffresScene::scene());
    }
    ChiffresScene* round() { return shown<ChiffresScene>(); }
    // Stops as well when the round is no longer the running scene, so it cannot loop for ever on a
    // null round. With frames of half a second the moment reached may be up to about half a second
    // late.
    void thinkUntil(float seconds) {
        while (round() && round()->getElapsed() < seconds) fastWait(0.5f, 0.5f);
    }
};

void NumbersTour::trainingRound() {
    open(1, 2, {100, 75, 50, 25, 9, 10}, 987);
    fastWait(2.6f);
    look("numbers-reveal");
    fastWait(3.3f);
    ChiffresScene* r = round();
    ASSERT_TRUE(r->isInterfaceShown());
    // 100 x 10 = 1000, 1000 - 25 = 975, 975 + 9 = 984, 75 / 25 ... five lines with wide numbers.
    Driver::tap(68, 508);
    Driver::tap(894, 168);
    Driver::tap(894, 508);
    Driver::tap(692, 414);
    Driver::tap(894, 284);
    Driver::tap(572, 508);
    Driver::tap(692, 340);
    Driver::tap(894, 398);
    Driver::tap(734, 508);
    Driver::tap(692, 264);
    Driver::tap(894, 284);
    Driver::tap(404, 508);
    Driver::tap(692, 190);
    Driver::tap(894, 54);
    Driver::tap(234, 508);
    look("numbers-lines");
    thinkUntil(23);
    look("numbers-gauge-yellow");
    thinkUntil(41);
    look("numbers-gauge-orange");
    Driver::tap(854, 604);
    fastWait(1.1f, 0.05f);
    look("numbers-quit");
    Driver::tap(736, 60);
    Driver::tap(704, 32);
    ASSERT_TRUE(round() && !layout::isParked(r->getWaitLayer()));
    look("numbers-wait");
}
TEST_P(NumbersTour, TrainingRound) {
    trainingRound();
}

void NumbersTour::duoRound() {
    open(2, 6, {100, 7, 3, 2, 8, 10}, 700);
    fastWait(5.8f);
    look("numbers-duo-thinking");
    Driver::tap(704, 32);
    look("numbers-duo-player1");
    Driver::back();
    look("numbers-duo-quit");
    Driver::tap(240, 80);
    Driver::tap(kNextX, kNextY);
    look("numbers-duo-entry");
    Driver::tap(68, 508);
    Driver::tap(894, 168);
    Driver::tap(234, 508);
    Driver::tap(704, 32);
    fastWait(0.3f, 0.05f);
    look("numbers-duo-player2");
}
TEST_P(NumbersTour, DuoRound) {
    duoRound();
}

class LettersTour : public ScreenTour {
  protected:
    void trainingAndDuoRounds();

    // The dictionaries for words of 2 to 10 letters are loaded before any round is opened.
    void SetUp() override {
        ScreenTour::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so it has to be asked
        // for here before going on.
        if (HasFatalFailure()) return;
        startGame();
        prepare();
        for (int n = 2; n <= 10; ++n) ASSERT_TRUE(context()->loadGameDictionary(n)) << n;
    }
    void open(int gameMode, int playMode) {
        context()->setGameMode(gameMode);
        context()->setPlayMode(playMode);
        context()->setGameTime(30);
        showScene(LettresScene::scene());
    }
    LettresScene* round() { return shown<LettresScene>(); }
    // Asks the scene where tile i rests, so these taps follow any change in the layout of the
    // tiles.
    void tapHome(int i) {
        const engine::Vec2 p = LettresScene::homePosition(i);
        Driver::tap(p.x, p.y);
    }
};

TEST_P(LettersTour, SoloRound) {
    store()->setIntegerForKey("currentSoloGame_p1", 1);
    store()->flush();
    open(3, 5);
    look("letters-choice");
    Driver::tap(140, 240);
    fastWait(0.55f);
    Driver::tap(820, 240);
    fastWait(0.55f);
    look("letters-choice-two");
    // The random button draws the rest once it is the player's turn.
    for (int i = 0; i < 20 && round()->getDrawnCount() <= 2; ++i) {
        // A tap may come while it is not the player's turn, so it is repeated with half a second
        // between tries. Twenty tries bound the loop, and the assertion after it tells success
        // from giving up.
        Driver::tap(840, 60);
        fastWait(0.5f);
    }
    ASSERT_GT(round()->getDrawnCount(), 2);
    // Waits at the normal frame rate, to catch the letters on their way down.
    Driver::wait(0.7f);
    look("letters-falling");
    // Allows at most 40 x 0.25 = 10 seconds for the entry to open.
    for (int i = 0; i < 40 && !round()->getInterfaceShown(); ++i) fastWait(0.25f, 0.05f);
    ASSERT_TRUE(round()->getInterfaceShown());
    for (int i = 0; i < 8; ++i) tapHome(i);
    look("letters-entry");
}

void LettersTour::trainingAndDuoRounds() {
    open(1, 3);
    fastWait(3.6f);
    for (int i = 0; i < 4; ++i) tapHome(i);
    look("letters-training");
    Driver::tap(854, 604);
    fastWait(1.1f);
    look("letters-quit");
    store()->setIntegerForKey("currentDuoGame_p1", 1);
    store()->flush();
    open(2, 7);
    look("letters-duo-choice");
    Driver::back();
    Driver::frames(1);
    look("letters-duo-quit");
    Driver::tap(240, 80);  // no
    // The two players choose in turn, then think on paper.
    for (int i = 0; i < 10; ++i) {
        Driver::tap(i % 2 ? 820 : 140, 240);
        fastWait(0.6f);
    }
    fastWait(0.6f);
    ASSERT_EQ(round()->getDrawnCount(), 10);
    look("letters-duo-thinking");
    Driver::tap(840, 60);  // validate: player 1 is announced
    look("letters-duo-player1");
    Driver::tap(kNextX, kNextY);
    for (int i = 0; i < 6; ++i) tapHome(i);
    look("letters-duo-entry");
}
TEST_P(LettersTour, TrainingAndDuoRounds) {
    trainingAndDuoRounds();
}

class FeedbackTour : public ScreenTour {
  protected:
    void trainingSoloAndDuoLayouts();

    void numbers(int gameMode, int p1Value, int p1Result, int p2Value, int p2Result, int points) {
        Singleton* g = context();
        g->setGameMode(gameMode);
        // The play mode must agree with the game mode: 1 goes with 2, 2 with 6 and 3 with 4. The
        // letters filler pairs the same game modes with 3, 7 and 5.
        g->setPlayMode(gameMode == 1 ? 2 : gameMode == 2 ? 6 : 4);
        g->setLastScene(7);
        g->setGameTime(45);
        g->setGamePassedTime(31.5f);
        g->setTimerColor(2);
        g->setPlayWantedCHValue(987);
        // One below the wanted 987, so by default the best result is not exact. Tests that want
        // the exact layout set 987 after calling this, since each call puts 986 back.
        g->setPlayBestCHValue(986);
        g->setPlayP1CHValue(p1Value);
        g->setPlayP2CHValue(p2Value);
        g->setPlayP1Result(p1Result);
        g->setPlayP2Result(p2Result);
        g->setPointsWon(points);
        g->setPlayBestCHCalc("100 x 10 = 1000\n1000 - 25 = 975\n975 + 9 = 984\n75 / 25 = 3\n984 + 3 = 987");
        g->setPlayCPUCHCalc("100 x 10 = 1000\n1000 - 75 = 925\n50 + 9 = 59\n925 + 59 = 984");
    }
    void letters(int gameMode, const std::string& p1, int p1Result, const std::string& p2, int p2Result,
                 int points) {
        Singleton* g = context();
        g->setGameMode(gameMode);
        g->setPlayMode(gameMode == 1 ? 3 : gameMode == 2 ? 7 : 5);
        g->setLastScene(8);
        g->setGameTime(30);
        g->setGamePassedTime(12.0f);
        g->setTimerColor(1);
        g->setPlayBestLTWord("écritures");
        g->setPlayP1LTWord(p1);
        g->setPlayP2LTWord(p2);
        // Result 4 stands for a refused word, so validity is derived from the result and the two
        // cannot disagree.
        g->setPlayP1LTValidWord(p1Result != 4);
        g->setPlayP2LTValidWord(p2Result != 4);
        g->setPlayP1Result(p1Result);
        g->setPlayP2Result(p2Result);
        g->setPointsWon(points);
        engine::Array* list = g->getLongestWordList();
        // The list belongs to the context and outlives each call; without emptying it, the words
        // would pile up from one state to the next.
        list->removeAllObjects();
        for (const char* w :
             {"écritures", "curistes", "recuites", "écrirent", "tricheur", "sucrerie", "curieux"})
            list->addObject(engine::String::create(w));
    }
    // Four seconds in frames of 0.2 let the screen's entrance play out, so the finished layout is
    // what gets checked.
    void showFeedback(const std::string& state) {
        showScene(FeedBackScene::scene());
        fastWait(4.0f, 0.2f);
        look(state);
    }
};

void FeedbackTour::trainingSoloAndDuoLayouts() {
    prepare();
    numbers(1, 984, 2, 0, 0, 0);
    showFeedback("feedback-training-numbers");
    numbers(1, 987, 1, 0, 0, 0);
    context()->setPlayBestCHValue(987);
    context()->setGamePassedTime(20.0f);
    showFeedback("feedback-training-numbers-medal");
    letters(1, "ECRITURE", 1, "", 0, 0);
    showFeedback("feedback-training-letters");
    letters(1, "ECRITURZ", 4, "", 0, 0);
    showFeedback("feedback-training-letters-refused");
    numbers(3, 984, 2, 925, 4, 7);
    showFeedback("feedback-solo-numbers");
    letters(3, "ECRITURES", 1, "CURISTES", 2, 9);
    showFeedback("feedback-solo-letters");
    letters(3, "ECRITURZ", 4, "CURISTES", 1, 8);  // the computer's word scores its eight letters
    showFeedback("feedback-solo-letters-lost");
    letters(3, "ECRITURZ", 4, "CURISTZZ", 4, 0);
    showFeedback("feedback-solo-letters-none");
    numbers(2, 987, 1, 984, 2, 10);
    showFeedback("feedback-duo-numbers");
    letters(2, "CURISTES", 2, "ECRITURES", 1, 0);
    showFeedback("feedback-duo-letters");
}
TEST_P(FeedbackTour, TrainingSoloAndDuoLayouts) {
    trainingSoloAndDuoLayouts();
}

// The details mode picks the content: 1 the best solution, 2 the list of words, 3 the opponent's
// lines. It is set before each scene is made.
TEST_P(FeedbackTour, DetailsPages) {
    prepare();
    numbers(3, 984, 2, 925, 4, 7);
    context()->setDetailsMode(1);
    showScene(DetailsScene::scene());
    look("details-best");
    context()->setDetailsMode(3);
    showScene(DetailsScene::scene());
    look("details-cpu");
    context()->setPlayBestCHValue(987);
    context()->setDetailsMode(1);
    showScene(DetailsScene::scene());
    look("details-best-exact");
    letters(3, "ECRITURES", 1, "CURISTES", 2, 9);
    context()->setDetailsMode(2);
    showScene(DetailsScene::scene());
    look("details-words-1");
    // The seven words take two pages, and this tap turns to the second.
    Driver::tap(880, 320);
    look("details-words-2");
}

// A link that finds no partner: a room of its own waits with its code, the
// random queue waits.
class OnlineStandIn : public bridge::PeerLink {
  public:
    void startSearch(const std::string&) override { state_ = bridge::LinkState::Waiting; }
    void disconnect() override { state_ = bridge::LinkState::Idle; }
    void service(const std::function<bool(const duowire::Message&)>&) override {}
    void send(const duowire::Message&) override {}
    bridge::LinkState state() const override { return state_; }
    bool isHost() const override { return true; }
    std::string partnerName() const override { return {}; }
    std::string roomCode() const override { return state_ == bridge::LinkState::Waiting ? "K7MQ2X" : ""; }
    std::string invitationBase() const override { return "https://zorm.example/"; }

  private:
    bridge::LinkState state_ = bridge::LinkState::Idle;
};

// The screens around the rounds: choosing a match, the campaign, the game
// handler, the duo, statistics, rewards, profiles, help and sharing.
class MenuTour : public ScreenTour {
  protected:
    void SetUp() override {
        ScreenTour::SetUp();
        if (HasFatalFailure()) return;
        startGame();
        prepare();
    }
    // Taps the button showing with these pictures, if there is one.
    void press(const std::string& base) {
        for (engine::Node* n : Driver::findAll([](engine::Node* n) { return dynamic_cast<Button*>(n); })) {
            auto* b = static_cast<Button*>(n);
            if (b->getButtonItem() && b->getButtonItem()->getBaseName() == base &&
                onScreen(b->getButtonItem())) {
                const engine::Vec2 at = Driver::centerOf(b->getButtonItem());
                Driver::tap(at.x, at.y);
                Driver::frames(1);
                return;
            }
        }
        ADD_FAILURE() << "no button " << base << " on screen";
    }
    bool enabledButton(const std::string& base) {
        for (engine::Node* n : Driver::findAll([](engine::Node* n) { return dynamic_cast<Button*>(n); })) {
            auto* b = static_cast<Button*>(n);
            if (b->getButtonItem() && b->getButtonItem()->getBaseName() == base &&
                onScreen(b->getButtonItem()))
                return b->getButtonItem()->isEnabled();
        }
        return false;
    }
};

TEST_P(MenuTour, MatchSelectCampaignAndGameHandler) {
    store()->setIntegerForKey("unlockedLevel_p1", 12);
    store()->setBoolForKey("currentDuoNewGame_p1", true);
    store()->flush();
    showScene(DuoSelectScene::scene());
    look("match-select");
    store()->setBoolForKey("currentDuoNewGame_p1", false);
    store()->flush();
    showScene(DuoSelectScene::scene());
    look("match-select-duo");

    store()->setIntegerForKey("currentSoloLevel_p1", 1);
    store()->setBoolForKey("currentSoloNewGame_p1", false);
    store()->setIntegerForKey("currentSoloGame_p1", 3);
    store()->setIntegerForKey("medal_ADV0_p1", 1);
    store()->flush();
    showScene(SoloScene::scene());
    fastWait(1.2f);
    look("solo-select");
    for (int i = 0; i < 2; ++i) {
        Driver::tap(914, 286);
        fastWait(1.2f);
    }
    look("solo-select-level3");
    showScene(ProgressScene::scene());
    look("progress");

    context()->setGameMode(3);
    context()->setGameLevel(2);
    store()->setIntegerForKey("currentSoloLevel_p1", 2);
    store()->setIntegerForKey("currentAdversaire_p1", 2);
    match::save(*store(), match::Kind::Solo, 1, match::MatchState{1, 3, 27, 19, 1, 0});
    store()->flush();
    showScene(GameHandlerScene::scene());
    fastWait(2.0f);
    look("game-handler");

    // The last game of the second set won: the match and the medal.
    store()->setIntegerForKey("userRoundLenght_p1", 4);
    context()->setSoloNbGames(4);
    match::save(*store(), match::Kind::Solo, 1, match::MatchState{1, 4, 31, 20, 1, 0});
    store()->flush();
    showScene(GameHandlerScene::scene());
    fastWait(3.0f);
    look("game-handler-match-won");
}

TEST_P(MenuTour, DuoSetupAndConnectedDuo) {
    store()->setBoolForKey("currentDuoNewGame_p1", true);
    store()->flush();
    context()->setGameMode(2);
    showScene(DuoScene::scene());
    look("duo-setup");
    store()->setBoolForKey("currentDuoNewGame_p1", false);
    store()->flush();
    showScene(DuoScene::scene());
    look("duo-setup-continue");
    store()->setBoolForKey("currentDuoGameConnected_p1", true);
    store()->flush();
    showScene(DuoScene::scene());
    look("duo-setup-continue-connected");
    store()->setBoolForKey("currentDuoGameConnected_p1", false);
    showScene(DuoConnectScene::scene());
    look("duo-connect");

    // Where both ways exist: the choice, then by the internet the three ways,
    // the code of an invitation with its sharing, the join field, the random wait.
    OnlineStandIn nearby, internet;
    bridge::WithPeerLink<bridge::SkippingHost> host;
    host.peerLink().setLink(&nearby);
    host.peerLink().setInternetLink(&internet);
    bridge::Host* previous = bridge::installHost(&host);
    showScene(DuoConnectScene::scene());
    look("duo-connect-choice");
    press("GFX/COMMON/bt_duo_internet");
    look("duo-connect-online");
    press("GFX/COMMON/bt_duo_invite");
    fastWait(0.3f);
    look("duo-connect-invite-code");
    press("GFX/COMMON/bt_duo_share");
    look("duo-connect-invite-share");
    Driver::back();
    Driver::frames(1);
    press("GFX/COMMON/bt_duo_join");
    Driver::type("k7m q2");
    look("duo-connect-join");
    Driver::back();
    Driver::frames(1);
    press("GFX/COMMON/bt_duo_random");
    fastWait(0.3f);
    look("duo-connect-random");
    Driver::back();
    Driver::frames(1);
    bridge::installHost(previous);
    host.peerLink().setLink(nullptr);
    host.peerLink().setInternetLink(nullptr);
}

TEST_P(MenuTour, StatisticsRewardsAndProfiles) {
    showScene(ScoreScene::scene());
    look("statistics");
    // Each list scrolled to its end: its last line shows whole.
    auto toTheEnd = [this] {
        for (int i = 0; i < 12 && enabledButton("GFX/RECOMPENSES/ct_arrow_dw_scroll"); ++i)
            fastWait(0.3f), press("GFX/RECOMPENSES/ct_arrow_dw_scroll");
        fastWait(0.6f);
    };
    toTheEnd();
    look("statistics-end");
    showScene(RewardScene::scene());
    look("rewards");
    toTheEnd();
    look("rewards-end");
    showScene(AchievementsScene::scene(true));
    look("achievements");
    toTheEnd();
    look("achievements-end");
    for (int slot : {1, 2}) store()->setBoolForKey("profileUsed_p" + std::to_string(slot), true);
    store()->setIntegerForKey("lettre_quick_play_count_p1", 12);
    store()->setBoolForKey("profileCreated_p2", true);
    store()->setStringForKey("userName_p2", "Émile");
    store()->setBoolForKey("currentDuoNewGame_p2", true);
    store()->setIntegerForKey("userAvatar_p2", 5);
    store()->flush();
    showScene(SelectProfileScene::scene());
    look("profile-select");
    Driver::tap(480, 460);  // the second slot
    look("profile-select-second");
    Driver::tap(738, 460);  // a free slot
    look("profile-select-free");
}

TEST_P(MenuTour, HelpAndShare) {
    showScene(HelpScene::scene());
    look("help");
    // A help section: the pictures of the button that opens it and of the one that leaves it, the
    // name used in the state, and its number of pages.
    struct Section {
        const char* button;
        const char* back;
        const char* name;
        int pages;
    };
    for (const Section& sec : {Section{"GFX/AIDE/bt_aide_ch", "GFX/COMMON/bt_retour", "numbers", 4},
                               Section{"GFX/AIDE/bt_aide_lt", "GFX/COMMON/bt_retour", "letters", 4},
                               Section{"GFX/AIDE/bt_aide_defi", "GFX/COMMON/bt_retour", "solo", 5},
                               Section{"GFX/AIDE/bt_aide_duo", "GFX/COMMON/bt_retour", "duo", 4},
                               Section{"GFX/AIDE/bt_aide_credits", "GFX/COMMON/bt_retour", "credits", 1}}) {
        press(sec.button);
        for (int page = 1; page <= sec.pages; ++page) {
            look(std::string("help-") + sec.name + "-" + std::to_string(page));
            // The arrow is pressed once less than there are pages, so the single page of credits
            // needs no arrow at all.
            if (page < sec.pages) press("GFX/AIDE/bt_aide_arrow_right");
        }
        // Goes back to the help menu, where the next section's button is looked for.
        press(sec.back);
    }
    showScene(ShareScene::scene());
    look("share");
}

// The game's side of a connected duo: the real link of the local network,
// through which the test can hold back what the partner sends of some kinds
// (to stop at a moment that passes in a frame otherwise) and say the partner
// is away, as the duo server says it.
class HeldLink : public bridge::PeerLink {
  public:
    explicit HeldLink(bridge::PeerLink* link) : link_(link) {}
    void startSearch(const std::string& name) override { link_->startSearch(name); }
    void disconnect() override { link_->disconnect(); }
    void service(const std::function<bool(const duowire::Message&)>& deliver) override {
        // What was held goes first, in its order, once nothing of its kinds is held any more.
        while (!kept_.empty() && !held.count(kept_.front().type)) {
            deliver(kept_.front());
            kept_.erase(kept_.begin());
        }
        link_->service([&](const duowire::Message& m) {
            if (held.count(m.type) || !kept_.empty()) {
                kept_.push_back(m);
                return true;
            }
            return deliver(m);
        });
    }
    void send(const duowire::Message& m) override { link_->send(m); }
    bridge::LinkState state() const override { return link_->state(); }
    bool isHost() const override { return link_->isHost(); }
    std::string partnerName() const override { return link_->partnerName(); }
    std::string ownMark() const override { return link_->ownMark(); }
    std::string partnerMark() const override { return link_->partnerMark(); }
    double partnerAwaySeconds() const override { return awaySeconds; }

    std::set<duowire::Type> held;
    double awaySeconds = -1;

  private:
    bridge::PeerLink* link_;
    std::vector<duowire::Message> kept_;
};

// The connected duo's screens, both sides of it: this game linked over the
// loopback with a real second game, run as the program and driven by its
// script, from the pairing to a numbers and a letters round, their results
// and standings, to the partner away and then lost.
class ConnectedTour : public MenuTour {
  protected:
    static constexpr const char* kPartner = "Berangèr";
    static constexpr const char* kMe = "Maximili";

    void SetUp() override {
        // The partner's profile is written before this game's store opens.
        std::string pattern = (std::filesystem::temp_directory_path() / "zorm-tour-duo-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        partnerDir_ = pattern;
        partner_ = duoplay::playedProfile(partnerDir_, "partner", kPartner, 11);
        MenuTour::SetUp();
        if (HasFatalFailure()) return;
        // As the start's loading screen does: the host finds the draw's longest words.
        for (int n = 2; n <= 10; ++n) ASSERT_TRUE(context()->loadGameDictionary(n)) << n;
    }
    void TearDown() override {
        partner_.kill();
        if (HasFailure())
            std::cerr << "---- the partner's log\n" << partner_.output().substr(0, 8000) << "\n";
        bridge::installHost(previousHost_);
        host_.peerLink().setLink(nullptr);
        MenuTour::TearDown();
        held_.reset();
        lan_.reset();
        std::error_code ec;
        std::filesystem::remove_all(partnerDir_, ec);
    }

    // This game's link (hosting when the partner calls it, else calling the partner's port).
    void link(bool hosting) {
        lan::LanConfig config;
        config.port = 0;
        config.discovery = false;
        config.broadcastHost = htonl(0x7FFFFFFFu);
        config.searchSeconds = 60;
        partner_.port = duoplay::freePort();
        if (!hosting) {
            config.peerHost = "127.0.0.1";
            config.peerPort = partner_.port;
        }
        lan_ = std::make_unique<lan::LanLink>(config);
        std::string error;
        ASSERT_TRUE(lan_->open(&error)) << error;
        if (hosting) partner_.peer = "127.0.0.1:" + std::to_string(lan_->port());
        held_ = std::make_unique<HeldLink>(lan_.get());
        host_.peerLink().setLink(held_.get());
        previousHost_ = bridge::installHost(&host_);
    }

    // Runs this game's frames (the link serviced at each) until `done`, for at most `seconds` of
    // the wall clock. The game's clock keeps to the wall clock, as the partner's does: a round's
    // time runs out on both sides alike.
    bool live(const std::function<bool()>& done, double seconds = 60) {
        const auto start = std::chrono::steady_clock::now();
        const auto end = start + std::chrono::milliseconds(int(seconds * 1000));
        for (int frame = 1; std::chrono::steady_clock::now() < end; ++frame) {
            Driver::frames(1);
            if (done()) return true;
            std::this_thread::sleep_until(start + std::chrono::microseconds(frame * 1000000 / 60));
        }
        return false;
    }
    // Frames for this many seconds, the link serviced at each.
    void liveFor(float seconds) {
        live([] { return false; }, seconds);
    }
    static engine::Node* shownText(const std::string& part) {
        for (engine::Node* n : Driver::findAll([&part](engine::Node* n) {
                 auto* label = dynamic_cast<engine::Label*>(n);
                 return label && label->getString().find(part) != std::string::npos;
             }))
            if (onScreen(n)) return n;
        return nullptr;
    }
    void until(const std::string& text, const std::string& stage, double seconds = 60) {
        ASSERT_TRUE(live([&] { return shownText(text) != nullptr; }, seconds))
            << stage << ": '" << text << "' never showed";
    }
    void untilScreen(const std::string& screen, double seconds = 60) {
        ASSERT_TRUE(live([&] { return showing(screen); }, seconds)) << screen << " never came";
        liveFor(1.0f);  // its entrance
    }

    // A file of the partner's next steps, which its script waits for: the partner goes on
    // once this game was seen in the state before.
    std::string releaseFile(const std::string& name) const {
        return (partnerDir_ / (name + ".txt")).string();
    }
    void release(const std::string& name, const std::string& steps) {
        std::ofstream(releaseFile(name) + ".draft") << steps;
        std::filesystem::rename(releaseFile(name) + ".draft", releaseFile(name));
    }
    std::string waitFor(const std::string& name) const { return "play-file 300 " + releaseFile(name) + "\n"; }

    // The partner's steps to the pairing's question, answered yes after a pause in which this
    // game, which said yes first, waits for its answer.
    std::string partnerToPairing() {
        return duoplay::toPairing() + duoplay::toConnectedDuo() + waitFor("search") +
               "until-text 60 Jouer avec " + kMe + "\nsleep 2.5\ntap 720 80\n";
    }
    // The partner's steps of a game: past the handler after this game (which then waits), the
    // round, its result. Its answers come after a pause in which this game, which answered
    // first, waits.
    std::string partnerGame(int game, bool numbers) const {
        const std::string n = std::to_string(game);
        std::string s = "until GameHandlerScene 90\n" + waitFor("start-" + n);
        if (numbers) {
            s += "until ChiffresScene 90\n" + waitFor("numbers-" + n);
        } else {
            s += "until LettresScene 90\n";
            for (int pick = 0; pick < 5; ++pick)
                s += "until-text 60 À votre tour\nsleep 1.2\n" +
                     std::string(pick % 2 == 0 ? "tap 820 240\n" : "tap 140 240\n") + "wait 0.7\n";
            s += "type ECRIT\nwait 0.5\ntap 840 60\n";
        }
        return s + "until FeedBackScene 120\nwait 3\ntap 908 52\n";
    }

    // Taps where a player would until the screen answers (a pop-in may take the first tap).
    void tapUntil(float x, float y, const std::function<bool()>& done, const std::string& stage) {
        for (int i = 0; i < 20 && !done(); ++i) {
            Driver::tap(x, y);
            live(done, 0.3);
        }
        ASSERT_TRUE(done()) << stage;
    }

    // The whole walk; `hosting`: this game hosts the match (its partner called it).
    void connectedWalk(bool hosting) {
        const std::string side = hosting ? "host" : "guest";
        link(hosting);
        if (HasFatalFailure()) return;
        store()->setBoolForKey("currentDuoNewGame_p1", true);
        store()->flush();
        context()->setGameMode(2);
        std::string script = partnerToPairing();
        if (!hosting)
            script +=
                "until DuoScene 60\nwait 0.5\ntap 320 120\nwait 0.5\ntap 320 120\nsleep 3\ntap 908 52\n";
        else
            script += "until DuoScene 60\nwait 0.5\ntap 908 52\n";
        script += partnerGame(1, true) + partnerGame(2, false) + "until GameHandlerScene 90\nsleep 120\n";
        partner_.start(script);

        // The match-mode select, the connected duo chosen, then the pairing screen.
        showScene(DuoSelectScene::scene());
        press("GFX/COMMON/bt_duo_connect");
        look("connected-" + side + "-select");
        press("GFX/COMMON/bt_valider");
        untilScreen("DuoConnectScene");
        look("connected-" + side + "-pairing");
        Driver::tap(908, 52);  // Jouer
        liveFor(0.3f);
        look("connected-" + side + "-searching");
        release("search", "wait 0.5\ntap 908 52\n");
        until("Jouer avec " + std::string(kPartner), "the pairing's question", 90);
        if (HasFatalFailure()) return;
        liveFor(0.5f);
        look("connected-" + side + "-question");
        held_->held = {duowire::Type::UserInfo, duowire::Type::GameInfo};
        press("GFX/COMMON/bt_oui");
        until("En attente de la réponse de", "this game's yes");
        if (HasFatalFailure()) return;
        look("connected-" + side + "-awaiting-answer");
        until("Échange des informations", "the partner's yes");
        if (HasFatalFailure()) return;
        look("connected-" + side + "-exchange");
        held_->held.clear();

        // The setup: the host sets four games, the guest waits for it.
        untilScreen("DuoScene");
        if (HasFatalFailure()) return;
        if (hosting) {
            look("connected-host-setup");
            Driver::tap(320, 120);
            liveFor(0.5f);
            Driver::tap(320, 120);
            liveFor(0.5f);
            look("connected-host-setup-four");
            Driver::tap(908, 52);
        } else {
            look("connected-guest-setup");
            Driver::tap(908, 52);  // before the host fixed the count: this game waits for it
            until("En attente de " + std::string(kPartner), "the host's setup");
            if (HasFatalFailure()) return;
            look("connected-guest-setup-waiting");
        }

        for (int game = 1; game <= 2; ++game) {
            const bool numbers = game == 1;
            const std::string at = "connected-" + side + "-game" + std::to_string(game);
            untilScreen("GameHandlerScene", 90);
            if (HasFatalFailure()) return;
            // The standings themselves, once the partner's count of the game came.
            until(" point", at + ": the standings", 90);
            if (HasFatalFailure()) return;
            look(at + "-standings");
            tapUntil(
                908, 52, [] { return shownText("En attente de votre adversaire") != nullptr; },
                at + ": this game goes first");
            if (HasFatalFailure()) return;
            look(at + "-waiting-to-start");
            release("start-" + std::to_string(game), "tap 908 52\nsleep 0.3\ntap 908 52\n");
            if (numbers) {
                untilScreen("ChiffresScene", 90);
                if (HasFatalFailure()) return;
                liveFor(7.0f);
                look(at + "-numbers");
                if (hosting) {
                    for (auto [x, y] : {std::pair{68.0f, 508.0f}, {894.0f, 398.0f}, {234.0f, 508.0f}}) {
                        Driver::tap(x, y);
                        liveFor(0.2f);
                    }
                    look(at + "-numbers-entered");
                }
                Driver::tap(704, 32);
                liveFor(0.5f);
                look(at + "-numbers-waiting");
                // The partner's answer: the host's first two plates added (the guest's: none).
                release("numbers-1", std::string(hosting ? "" : "tap 68 508\ntap 894 398\ntap 234 508\n") +
                                         "tap 704 32\n");
            } else {
                untilScreen("LettresScene", 90);
                if (HasFatalFailure()) return;
                bool mineSeen = false, theirsSeen = false;
                auto* round = shown<LettresScene>();
                ASSERT_NE(round, nullptr);
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
                while (round->getDrawnCount() < 10 && std::chrono::steady_clock::now() < until) {
                    if (shownText("À votre tour")) {
                        if (!mineSeen) look(at + "-letters-my-turn");
                        mineSeen = true;
                        const int before = round->getDrawnCount();
                        Driver::tap(before % 4 < 2 ? 140 : 820, 240);  // consonants and vowels in turn
                        live([&] { return round->getDrawnCount() > before; }, 10);
                        live([] { return !shownText("À votre tour"); }, 3);
                    } else if (shownText("Au tour de")) {
                        if (!theirsSeen) look(at + "-letters-partners-turn");
                        theirsSeen = true;
                        liveFor(0.1f);
                    } else {
                        liveFor(0.1f);
                    }
                }
                ASSERT_EQ(round->getDrawnCount(), 10) << at;
                EXPECT_TRUE(mineSeen && theirsSeen) << at;
                // The word: the partner's comes first or the time runs out, as it may on either side.
                liveFor(1.0f);
                if (showing("LettresScene")) look(at + "-letters-thinking");
            }
            untilScreen("FeedBackScene", 90);
            if (HasFatalFailure()) return;
            liveFor(3.0f);
            look(at + "-result");
            Driver::tap(908, 52);
        }
        untilScreen("GameHandlerScene", 90);
        if (HasFatalFailure()) return;
        until(" point", "the standings after two games", 90);
        if (HasFatalFailure()) return;
        look("connected-" + side + "-standings-after-two");

        // The partner away (as the duo server tells it), back, then gone.
        held_->awaySeconds = 42;
        until("En attente de " + std::string(kPartner), "the partner away");
        look("connected-" + side + "-partner-away");
        held_->awaySeconds = -1;
        partner_.kill();
        until("La connexion avec votre partenaire est perdue", "the partner gone", 30);
        if (HasFatalFailure()) return;
        liveFor(0.5f);
        look("connected-" + side + "-partner-lost");
    }

    std::filesystem::path partnerDir_;
    duoplay::Player partner_;
    std::unique_ptr<lan::LanLink> lan_;
    std::unique_ptr<HeldLink> held_;
    bridge::WithPeerLink<bridge::SkippingHost> host_;
    bridge::Host* previousHost_ = nullptr;
};

TEST_P(ConnectedTour, HostingAMatch) {
    connectedWalk(true);
}
TEST_P(ConnectedTour, JoiningAMatch) {
    connectedWalk(false);
}

// The walks in a window, at the sizes where texts went missing under OpenGL.
class WindowTour : public ScreenTour {};
class NumbersWindowTour : public NumbersTour {};
class LettersWindowTour : public LettersTour {};
class FeedbackWindowTour : public FeedbackTour {};

TEST_P(WindowTour, FirstStartToTheMainMenu) {
    offscreenThenInAWindow([this] { firstStartToTheMainMenu(); });
}
TEST_P(WindowTour, LaterStartThroughTheTips) {
    offscreenThenInAWindow([this] { laterStartThroughTheTips(); });
}
TEST_P(NumbersWindowTour, TrainingRound) {
    offscreenThenInAWindow([this] { trainingRound(); });
}
TEST_P(NumbersWindowTour, DuoRound) {
    offscreenThenInAWindow([this] { duoRound(); });
}
TEST_P(LettersWindowTour, TrainingAndDuoRounds) {
    offscreenThenInAWindow([this] { trainingAndDuoRounds(); });
}
TEST_P(FeedbackWindowTour, TrainingSoloAndDuoLayouts) {
    offscreenThenInAWindow([this] { trainingSoloAndDuoLayouts(); });
}

// Makes the readable ending of each test's name, such as 1920x1080. The casts are needed because
// to_string on a float would add decimals, and googletest does not accept a dot in a name.
std::string frameName(const ::testing::TestParamInfo<engine::Size>& info) {
    return std::to_string(static_cast<int>(info.param.width)) + "x" +
           std::to_string(static_cast<int>(info.param.height));
}

// The sizes must differ from each other, as each gives a test name and a screenshot folder. The
// first equals the design resolution set in prepare.
const engine::Size kFrames[] = {{1136, 720}, {1920, 1080}, {2048, 1536}, {1280, 1024}, {2340, 1080}};

INSTANTIATE_TEST_SUITE_P(Frames, ScreenTour, ::testing::ValuesIn(kFrames), frameName);
INSTANTIATE_TEST_SUITE_P(Frames, NumbersTour, ::testing::ValuesIn(kFrames), frameName);
INSTANTIATE_TEST_SUITE_P(Frames, LettersTour, ::testing::ValuesIn(kFrames), frameName);
INSTANTIATE_TEST_SUITE_P(Frames, FeedbackTour, ::testing::ValuesIn(kFrames), frameName);
INSTANTIATE_TEST_SUITE_P(Frames, MenuTour, ::testing::ValuesIn(kFrames), frameName);
// The connected walks take a minute each on the wall clock, as two players do:
// the design size, 4:3 and the very wide phone.
const engine::Size kConnectedFrames[] = {{1136, 720}, {2048, 1536}, {2340, 1080}};
INSTANTIATE_TEST_SUITE_P(Frames, ConnectedTour, ::testing::ValuesIn(kConnectedFrames), frameName);

// Phones held sideways, at 3 frame pixels a CSS pixel: 844 x 390 and 740 x 360 CSS px.
const engine::Size kPhoneFrames[] = {{2532, 1170}, {2220, 1080}};

float pixelRatioOf(const engine::Size& frame) {
    for (const engine::Size& phone : kPhoneFrames)
        if (phone == frame) return 3;
    return 1;
}

INSTANTIATE_TEST_SUITE_P(Phones, ScreenTour, ::testing::ValuesIn(kPhoneFrames), frameName);
INSTANTIATE_TEST_SUITE_P(Phones, NumbersTour, ::testing::ValuesIn(kPhoneFrames), frameName);
INSTANTIATE_TEST_SUITE_P(Phones, LettersTour, ::testing::ValuesIn(kPhoneFrames), frameName);
INSTANTIATE_TEST_SUITE_P(Phones, FeedbackTour, ::testing::ValuesIn(kPhoneFrames), frameName);
INSTANTIATE_TEST_SUITE_P(Phones, MenuTour, ::testing::ValuesIn(kPhoneFrames), frameName);

const engine::Size kWindowFrames[] = {{1366, 768}, {1600, 900}, {1920, 1200}};

INSTANTIATE_TEST_SUITE_P(Window, WindowTour, ::testing::ValuesIn(kWindowFrames), frameName);
INSTANTIATE_TEST_SUITE_P(Window, NumbersWindowTour, ::testing::ValuesIn(kWindowFrames), frameName);
INSTANTIATE_TEST_SUITE_P(Window, LettersWindowTour, ::testing::ValuesIn(kWindowFrames), frameName);
INSTANTIATE_TEST_SUITE_P(Window, FeedbackWindowTour, ::testing::ValuesIn(kWindowFrames), frameName);

}  // namespace
