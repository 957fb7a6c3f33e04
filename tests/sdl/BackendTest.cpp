// The SDL backend on its own, offscreen: quads, tints, text, frames, sounds.
#include <SDL.h>
#include <SDL_mixer.h>
#include <webp/encode.h>

#include <fstream>
#include <memory>
#include <vector>

#include "SdlFixture.h"
#include "engine/Log.h"
#include "engine/PictureHeader.h"
#include "engine/sdl/SdlBackend.h"

using engine::Color4B;
using engine::Image;
using engine::Rect;
using engine::SdlBackend;
using engine::SdlBackendOptions;
using engine::TextHAlign;
using engine::TextRequest;
using engine::Vec2;
using sdltest::Rgba;

namespace {

constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

// Each test gets a fresh offscreen backend of 200 x 100 and an own scratch folder. Tests that need
// another size, or no sound, call start again, which replaces the backend and makes the textures
// and sounds of the former one unusable.
class BackendTest : public ::testing::Test {
  protected:
    void SetUp() override { start(200, 100); }

    void start(int w, int h, bool audio = true) {
        // The old backend must be gone before the new one is created, because create refuses a
        // second one while the first lives.
        backend_.reset();
        SdlBackendOptions o;
        o.offscreen = true;
        o.width = w, o.height = h;
        o.audio = audio;
        std::string error;
        backend_ = SdlBackend::create(o, &error);
        ASSERT_TRUE(backend_) << error;
    }

    // Writes a plain picture and loads it, so that the whole path from file to texture is used.
    // The sizes start at 0, which makes a load that leaves them unset fail the checks. The caller
    // still has to compare the handle with 0.
    engine::TextureHandle picture(const std::string& name, int w, int h, Rgba c) {
        std::string path = dir_.file(name);
        EXPECT_TRUE(sdltest::writeSolidPng(path, w, h, c));
        int pw = 0, ph = 0;
        engine::TextureHandle t = backend_->loadImage(path, &pw, &ph);
        EXPECT_EQ(pw, w);
        EXPECT_EQ(ph, h);
        return t;
    }

    // A 20 x 20 picture: red top-left, green top-right, blue bottom-left, white bottom-right.
    engine::TextureHandle quadrants() {
        std::string path = dir_.file("quadrants.png");
        // Rows count downwards from the top, so y < 10 is the upper half.
        EXPECT_TRUE(sdltest::writePng(path, 20, 20, [](int x, int y) {
            return y < 10 ? (x < 10 ? kRed : kGreen) : (x < 10 ? kBlue : kWhite);
        }));
        return backend_->loadImage(path, nullptr, nullptr);
    }

    // Draws one texture on a black frame and reads the frame back.
    Image drawOne(engine::TextureHandle t, Rect source, const Vec2 corners[4], Color4B color,
                  Color4B clear = {0, 0, 0, 255}) {
        // The order matters: the clear colour fills the frame first, the quad goes over it, and
        // the frame is read back once it has ended.
        backend_->beginFrame(clear);
        backend_->drawTexture(t, source, corners, color);
        backend_->endFrame();
        Image img;
        EXPECT_TRUE(backend_->readFrame(&img));
        return img;
    }

    // Members are destroyed in reverse order, so the backend closes before the scratch folder that
    // holds its files goes away.
    sdltest::ScratchDir dir_;
    std::unique_ptr<SdlBackend> backend_;
};

// The quad (x0, y0)-(x1, y1) in frame pixels, corners bottom-left, bottom-right, top-right, top-left.
struct Quad {
    // The y axis points down, so the larger y is the bottom. Quad(20, 20, 60, 40) gives (20, 40),
    // (60, 40), (60, 20), (20, 20), the corner order drawTexture receives.
    Vec2 c[4];
    Quad(float x0, float y0, float x1, float y1) : c{{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}} {}
};

TEST_F(BackendTest, OffscreenFrameHasTheAskedSizeAndTheClearColour) {
    EXPECT_EQ(backend_->frameSize(), engine::Size(200, 100));
    EXPECT_TRUE(backend_->isOffscreen());
    EXPECT_EQ(backend_->window(), nullptr);
    backend_->beginFrame({10, 20, 30, 255});
    backend_->endFrame();
    Image img;
    ASSERT_TRUE(backend_->readFrame(&img));
    ASSERT_EQ(img.width, 200);
    ASSERT_EQ(img.height, 100);
    // The first and the last pixel together show that the clear reaches both ends of the frame.
    EXPECT_PIXEL(img, 0, 0, (Rgba{10, 20, 30, 255}));
    EXPECT_PIXEL(img, 199, 99, (Rgba{10, 20, 30, 255}));
}

TEST_F(BackendTest, PictureLandsOnItsQuadAndNowhereElse) {
    engine::TextureHandle red = picture("red.png", 10, 10, kRed);
    ASSERT_NE(red, 0u);
    Quad q(20, 20, 60, 40);
    Image img = drawOne(red, Rect(0, 0, 10, 10), q.c, {255, 255, 255, 255});
    EXPECT_PIXEL(img, 21, 21, kRed);
    EXPECT_PIXEL(img, 58, 38, kRed);
    EXPECT_PIXEL(img, 40, 30, kRed);
    EXPECT_PIXEL(img, 18, 30, kBlack);
    EXPECT_PIXEL(img, 62, 30, kBlack);
    EXPECT_PIXEL(img, 40, 42, kBlack);
    // The probes above miss an edge that is one pixel off; the exact count does not. The quad is
    // 40 wide and 20 high, so 800 pixels may differ from black.
    EXPECT_EQ(sdltest::countDifferent(img, 0, 0, 200, 100, kBlack), 40 * 20);
}

TEST_F(BackendTest, SourceCornersFollowTheQuadsCorners) {
    engine::TextureHandle t = quadrants();
    ASSERT_NE(t, 0u);
    // Corners bottom-left, bottom-right, top-right, top-left of the picture, in frame pixels.
    const Vec2 upright[4] = {{0, 100}, {100, 100}, {100, 0}, {0, 0}};
    // The first entry is still the picture's bottom-left corner; it now lies on the right of the
    // frame. The order names picture corners, and the coordinates decide where they land.
    const Vec2 mirrored[4] = {{100, 100}, {0, 100}, {0, 0}, {100, 0}};
    const Vec2 upsideDown[4] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    // Source rectangles are measured from the picture's top-left in texels, so Rect(0, 10, 10, 10)
    // is the lower-left quarter, entirely blue. The four colours are those expected in the frame
    // after the picture is placed on its corners.
    struct Case {
        const char* what;
        Rect source;
        const Vec2* corners;
        Rgba topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        {"whole picture", Rect(0, 0, 20, 20), upright, kRed, kGreen, kBlue, kWhite},
        {"right half", Rect(10, 0, 10, 20), upright, kGreen, kGreen, kWhite, kWhite},
        {"bottom-left quarter", Rect(0, 10, 10, 10), upright, kBlue, kBlue, kBlue, kBlue},
        {"mirrored left to right", Rect(0, 0, 20, 20), mirrored, kGreen, kRed, kWhite, kBlue},
        {"upside down", Rect(0, 0, 20, 20), upsideDown, kBlue, kWhite, kRed, kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The picture covers 100 x 100 pixels, so a quadrant is 50 wide and probes at 20 and 80
        // lie well away from the seams at 50.
        Image img = drawOne(t, c.source, c.corners, {255, 255, 255, 255});
        EXPECT_PIXEL(img, 20, 20, c.topLeft);
        EXPECT_PIXEL(img, 80, 20, c.topRight);
        EXPECT_PIXEL(img, 20, 80, c.bottomLeft);
        EXPECT_PIXEL(img, 80, 80, c.bottomRight);
    }
}

TEST_F(BackendTest, TurnedPicturesKeepTheirOrientation) {
    // A square of half side 50 reaches about 71 pixels from its centre when turned by 45 degrees,
    // more than the 50 available above and below in the default frame.
    start(200, 200);
    engine::TextureHandle t = quadrants();
    const Vec2 centre(100, 100);
    const float half = 50;
    for (float degrees : {0.0f, 30.0f, 90.0f, 135.0f, 180.0f, 270.0f, 333.0f}) {
        for (bool mirror : {false, true}) {
            SCOPED_TRACE(std::to_string(degrees) + (mirror ? " degrees, mirrored" : " degrees"));
            // A picture point (u, v) in [-1, 1] (v down) lands at centre + R (u h, v h), R clockwise.
            float a = degrees * 3.14159265f / 180, cs = std::cos(a), sn = std::sin(a);
            // At 90 degrees the cosine is 0 and the sine 1: the red probe (-0.5, -0.5) lands at x
            // = 100 + 0.5 * 50 = 125, y = 100 - 0.5 * 50 = 75. The top-left colour has moved to
            // the top right, a clockwise turn.
            auto place = [&](float u, float v) {
                // The flip comes before the turn, so the picture is mirrored along its own axis.
                // Corners and probes share this function, which is why the expected colours need
                // no mirrored version.
                if (mirror) u = -u;
                return Vec2(centre.x + (u * cs - v * sn) * half, centre.y + (u * sn + v * cs) * half);
            };
            Vec2 corners[4] = {place(-1, 1), place(1, 1), place(1, -1), place(-1, -1)};
            Image img = drawOne(t, Rect(0, 0, 20, 20), corners, {255, 255, 255, 255});
            struct Probe {
                float u, v;
                Rgba want;
            } probes[] = {
                {-0.5f, -0.5f, kRed}, {0.5f, -0.5f, kGreen}, {-0.5f, 0.5f, kBlue}, {0.5f, 0.5f, kWhite}};
            for (const Probe& p : probes) {
                Vec2 at = place(p.u, p.v);
                EXPECT_PIXEL(img, static_cast<int>(at.x), static_cast<int>(at.y), p.want);
            }
            // This point is about 134 pixels from the centre, beyond the 71 a corner can reach, so
            // it must stay clear at every angle tried.
            EXPECT_PIXEL(img, 5, 5, kBlack);
        }
    }
}

TEST_F(BackendTest, TinyPicturesStretchWithoutLosingTexels) {
    // Two texels, red then green, stretched over 100 pixels: half of each.
    std::string path = dir_.file("pair.png");
    ASSERT_TRUE(sdltest::writePng(path, 2, 1, [](int x, int) { return x == 0 ? kRed : kGreen; }));
    engine::TextureHandle t = backend_->loadImage(path, nullptr, nullptr);
    Quad q(0, 0, 100, 10);
    Image img = drawOne(t, Rect(0, 0, 2, 1), q.c, {255, 255, 255, 255});
    // Only points near the two ends are probed. Near x = 50, where red meets green, the result
    // depends on how the texels are filtered, and nothing is asked there.
    EXPECT_PIXEL(img, 5, 5, kRed);
    EXPECT_PIXEL(img, 95, 5, kGreen);
}

TEST_F(BackendTest, RotatedQuadCoversItsDiamondOnly) {
    engine::TextureHandle red = picture("red.png", 8, 8, kRed);
    // A square of side 40 turned by 45 degrees about (100, 50).
    const float r = 28.28f;
    // Half the diagonal of a square of side 40 is 40 * 1.4142 / 2 = 28.28. The corners follow the
    // usual order, turned so that the bottom-left one is the lowest point.
    Vec2 corners[4] = {{100, 50 + r}, {100 + r, 50}, {100, 50 - r}, {100 - r, 50}};
    Image img = drawOne(red, Rect(0, 0, 8, 8), corners, {255, 255, 255, 255});
    // A point lies inside when its horizontal and vertical distances from the centre add up to at
    // most 28.28. The tips probed at 25 + 0 are inside; the corners probed at 24 + 24 = 48 are
    // outside.
    EXPECT_PIXEL(img, 100, 50, kRed);
    EXPECT_PIXEL(img, 100, 50 - 25, kRed);  // near the top tip
    EXPECT_PIXEL(img, 100 + 25, 50, kRed);  // near the right tip
    // The corners of the diamond's bounding box stay clear.
    EXPECT_PIXEL(img, 100 - 24, 50 - 24, kBlack);
    EXPECT_PIXEL(img, 100 + 24, 50 + 24, kBlack);
    int painted = sdltest::countDifferent(img, 0, 0, 200, 100, kBlack);
    // The side is 40, so the area is 1600. The margin of 120 allows for pixels cut by the slanted
    // edges, whose total length is 160.
    EXPECT_NEAR(painted, 1600, 120);  // the area of the square
}

TEST_F(BackendTest, TintAndOpacityBlendOverTheFrame) {
    engine::TextureHandle white = picture("white.png", 4, 4, kWhite);
    // The tint multiplies the white texel, then its alpha mixes it with the frame. Alpha 64 of
    // green over red leaves 255 * 191 / 255 = 191 of red and adds 64 of green. Over blue,
    // half-opaque white keeps blue at 255 and raises red and green to 128.
    struct Case {
        const char* what;
        Color4B color;
        Color4B clear;
        Rgba want;
    } cases[] = {
        {"tinted red", {255, 0, 0, 255}, {0, 0, 0, 255}, kRed},
        {"tinted grey", {142, 142, 142, 255}, {0, 0, 0, 255}, {142, 142, 142, 255}},
        {"half opaque over black", {255, 255, 255, 128}, {0, 0, 0, 255}, {128, 128, 128, 255}},
        {"half opaque over blue", {255, 255, 255, 128}, {0, 0, 255, 255}, {128, 128, 255, 255}},
        {"tinted and faded", {0, 255, 0, 64}, {255, 0, 0, 255}, {191, 64, 0, 255}},
        {"transparent", {255, 255, 255, 0}, {0, 0, 255, 255}, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Quad q(10, 10, 50, 50);
        Image img = drawOne(white, Rect(0, 0, 4, 4), q.c, c.color, c.clear);
        EXPECT_PIXEL(img, 30, 30, c.want);
    }
}

TEST_F(BackendTest, EachDrawTakesItsOwnTint) {
    engine::TextureHandle white = picture("white.png", 4, 4, kWhite);
    Quad q(10, 10, 50, 50);
    // The steps repeat a tint, change it, go back to white and change the opacity, all on one
    // texture. A colour or alpha left over from the previous draw would show in the next step.
    struct Step {
        Color4B color;
        Rgba want;
    } steps[] = {{{255, 0, 0, 255}, kRed},
                 {{255, 0, 0, 255}, kRed},
                 {{0, 255, 0, 255}, kGreen},
                 {{255, 255, 255, 255}, kWhite},
                 {{0, 0, 255, 128}, {0, 0, 128, 255}},
                 {{255, 0, 0, 255}, kRed}};
    for (const Step& step : steps) {
        Image img = drawOne(white, Rect(0, 0, 4, 4), q.c, step.color);
        EXPECT_PIXEL(img, 30, 30, step.want);
    }
    // Two tints in one frame.
    backend_->beginFrame({0, 0, 0, 255});
    // Within a single frame no new beginFrame separates the draws, so the second tint must take
    // effect without recolouring the first quad.
    backend_->drawTexture(white, Rect(0, 0, 4, 4), Quad(0, 0, 20, 20).c, {0, 255, 0, 255});
    backend_->drawTexture(white, Rect(0, 0, 4, 4), Quad(30, 0, 50, 20).c, {255, 0, 0, 255});
    backend_->endFrame();
    Image img;
    ASSERT_TRUE(backend_->readFrame(&img));
    EXPECT_PIXEL(img, 10, 10, kGreen);
    EXPECT_PIXEL(img, 40, 10, kRed);
}

TEST_F(BackendTest, PictureAlphaBlendsToo) {
    engine::TextureHandle glass = picture("glass.png", 4, 4, {255, 255, 255, 128});
    Quad q(10, 10, 50, 50);
    // The tint is opaque here, so the transparency comes from the file alone: 255 * 128 / 255 =
    // 128 in red and green, with blue staying full.
    Image img = drawOne(glass, Rect(0, 0, 4, 4), q.c, {255, 255, 255, 255}, {0, 0, 255, 255});
    EXPECT_PIXEL(img, 30, 30, (Rgba{128, 128, 255, 255}));
}

TEST_F(BackendTest, MissingOrBrokenPictureGivesNoTexture) {
    EXPECT_EQ(backend_->loadImage(dir_.file("none.png"), nullptr, nullptr), 0u);
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // load below reads it.
    std::ofstream(dir_.file("broken.png")) << "not a picture";
    EXPECT_EQ(backend_->loadImage(dir_.file("broken.png"), nullptr, nullptr), 0u);
    // A refused picture must leave no entry behind, in addition to returning 0.
    EXPECT_EQ(backend_->textureCount(), 0u);
}

// A picture is judged by its header before it is decoded: a valid PNG larger
// than any the game draws (23200 pixels a side took the decoder down) is a
// missing picture with its log line, one at the limit loads.
TEST_F(BackendTest, APictureBeyondTheLargestSideIsRefusedByItsHeader) {
    // One side beyond the limit is enough for a refusal, whichever side it is. The other side is 1
    // or 2 pixels, which keeps the files and their decoding small.
    const struct {
        int w, h;
        bool loads;
    } cases[] = {
        {engine::kMaxPictureSide + 1, 1, false},
        {1, engine::kMaxPictureSide + 1, false},
        {engine::kMaxPictureSide, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        const std::string path = dir_.file("big.png");
        ASSERT_TRUE(sdltest::writeSolidPng(path, c.w, c.h, {1, 2, 3, 255}));
        // The capture surrounds the load alone. GetCapturedStderr also ends it, which has to
        // happen before the next pass starts another.
        testing::internal::CaptureStderr();
        engine::TextureHandle t = backend_->loadImage(path, nullptr, nullptr);
        const std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_EQ(t != 0, c.loads);
        if (!c.loads) {
            EXPECT_NE(logged.find("beyond the 4096 a side"), std::string::npos) << logged;
        }
        // Only the accepted picture needs releasing; without this the count at the end of the test
        // would not be 0.
        if (t) backend_->releaseTexture(t);
    }
    // A header that claims 23200 x 23200 with nothing behind it.
    // (signature, IHDR length and name, 13 bytes of header, a CRC)
    std::string forged("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x5a\xa0\0\0\x5a\xa0\x08\x06\0\0\0\0\0\0\0", 33);
    // The header alone is enough to read the size, though no pixel data follows. The explicit
    // length of 33 (8 + 4 + 4 + 13 + 4) is needed because the text contains zero bytes, at which a
    // plain string literal would be cut.
    EXPECT_EQ(engine::pngSize(forged)->width, 23200);
    std::ofstream(dir_.file("forged.png"), std::ios::binary) << forged;
    EXPECT_EQ(backend_->loadImage(dir_.file("forged.png"), nullptr, nullptr), 0u);
    EXPECT_EQ(backend_->textureCount(), 0u);
}

// The web build's pictures are WebP files: lossless, lossy with an alpha
// channel (the extended kind of file), each loads with its size and draws its
// quadrants where the PNG's are; a WebP header that claims too much is refused.
TEST_F(BackendTest, WebpPicturesLoadAndDrawAsPngOnesDo) {
    // Four bytes a pixel, rows from the top without padding: a row takes 20 * 4 = 80 bytes, the
    // stride given to both encoders below.
    std::vector<uint8_t> rgba(20 * 20 * 4);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const Rgba c = y < 10 ? (x < 10 ? kRed : kGreen) : (x < 10 ? kBlue : kWhite);
            uint8_t* p = &rgba[(y * 20 + x) * 4];
            // One transparent pixel in the last corner makes the alpha channel necessary, even in
            // the lossy file. The probes stay at the quadrants' middles, away from it.
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = x == 19 && y == 19 ? 0 : 255;
        }
    const struct {
        const char* name;
        bool lossless;
    } kinds[] = {{"lossless.webp", true}, {"lossy.webp", false}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        uint8_t* out = nullptr;
        // The encoder allocates the output and returns its length, 0 on failure. The buffer
        // belongs to the caller, who must copy it to the file before WebPFree.
        const size_t bytes = kind.lossless ? WebPEncodeLosslessRGBA(rgba.data(), 20, 20, 80, &out)
                                           : WebPEncodeRGBA(rgba.data(), 20, 20, 80, 95.f, &out);
        ASSERT_GT(bytes, 0u);
        const std::string path = dir_.file(kind.name);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(out), bytes);
        WebPFree(out);
        // The first 64 bytes are enough for webpSize, which shows that the size is known without
        // decoding the picture.
        std::string head(64, '\0');
        std::ifstream(path, std::ios::binary).read(head.data(), 64);
        ASSERT_TRUE(engine::webpSize(head));
        EXPECT_EQ(engine::webpSize(head)->width, 20);
        int w = 0, h = 0;
        engine::TextureHandle t = backend_->loadImage(path, &w, &h);
        ASSERT_NE(t, 0u);
        EXPECT_EQ(w, 20);
        EXPECT_EQ(h, 20);
        // The 20 x 20 picture is drawn twice as large, from 20 to 60, so a quadrant covers 20
        // pixels and the points 30 and 50 are its middle.
        Quad q(20, 20, 60, 60);
        Image img = drawOne(t, Rect(0, 0, 20, 20), q.c, {255, 255, 255, 255});
        // Lossy colours come back near, not equal: compare the quadrants' middles by their strongest channel.
        const auto near = [&](int x, int y, Rgba want) {
            // The frame holds four bytes a pixel, hence the factor 4. The expected channels are
            // read by stepping from r, so r, g and b must stay next to each other in that order in
            // Rgba. Alpha is not compared.
            const uint8_t* p = &img.rgba[(y * img.width + x) * 4];
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(p[i], (&want.r)[i], kind.lossless ? 0 : 24) << x << "," << y << " channel " << i;
        };
        near(30, 30, kRed);
        near(50, 30, kGreen);
        near(30, 50, kBlue);
        near(50, 50, kWhite);
        // Both kinds must be released for the texture count at the end to be 0.
        backend_->releaseTexture(t);
    }
    // RIFF, WEBP and a lossless chunk whose sizes say 16384 x 16384.
    std::string forged("RIFF\x1a\0\0\0WEBPVP8L\x0d\0\0\0\x2f\xff\xff\xff\x0f\0\0\0\0\0\0\0\0\0", 34);
    // The claimed size can be read although the chunk holds no usable picture, so the refusal
    // below rests on the header, as for PNG. The length is explicit because of the zero bytes.
    ASSERT_TRUE(engine::webpSize(forged));
    EXPECT_EQ(engine::webpSize(forged)->width, 16384);
    std::ofstream(dir_.file("forged.webp"), std::ios::binary) << forged;
    testing::internal::CaptureStderr();
    EXPECT_EQ(backend_->loadImage(dir_.file("forged.webp"), nullptr, nullptr), 0u);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("beyond the 4096 a side"), std::string::npos);
    EXPECT_EQ(backend_->textureCount(), 0u);
}

TEST_F(BackendTest, ReleasedTexturesAreGoneAndDrawingThemDoesNothing) {
    engine::TextureHandle a = picture("a.png", 4, 4, kRed);
    engine::TextureHandle b = picture("b.png", 4, 4, kGreen);
    EXPECT_NE(a, b);
    EXPECT_EQ(backend_->textureCount(), 2u);
    backend_->releaseTexture(a);
    // A second release of the same handle, and one of a handle that was not given out, are
    // ignored: the count goes from 2 to 1 and the green picture remains.
    backend_->releaseTexture(a);
    backend_->releaseTexture(12345);
    EXPECT_EQ(backend_->textureCount(), 1u);
    Quad q(0, 0, 50, 50);
    // The red picture's old handle must draw nothing; the green one must not appear in its place
    // either.
    Image img = drawOne(a, Rect(0, 0, 4, 4), q.c, {255, 255, 255, 255});
    EXPECT_EQ(sdltest::countDifferent(img, 0, 0, 200, 100, kBlack), 0);
}

// ---- Text ----

TEST_F(BackendTest, TextIsWhiteAndGrowsWithItsSize) {
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    TextRequest small{"Zorm", sdltest::kFont, 16};
    TextRequest big{"Zorm", sdltest::kFont, 32};
    engine::TextureHandle a = backend_->renderText(small, &w1, &h1);
    engine::TextureHandle b = backend_->renderText(big, &w2, &h2);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    // The size doubles, so the texture should come close to doubling too. Half as much again is
    // the least accepted, since glyph sizes are rounded to whole pixels.
    EXPECT_GT(w2, w1 * 3 / 2);
    EXPECT_GT(h2, h1 * 3 / 2);
    // Drawn untinted on black, the ink is white.
    Quad q(0, 0, static_cast<float>(w2), static_cast<float>(h2));
    Image img =
        drawOne(b, Rect(0, 0, static_cast<float>(w2), static_cast<float>(h2)), q.c, {255, 255, 255, 255});
    // The text is drawn at its own size, so ink inside the strokes keeps full white. The grey
    // pixels of smoothed edges are not counted, which is why the test asks for more than 50 and no
    // exact number.
    int white = 0;
    for (int y = 0; y < h2; ++y)
        for (int x = 0; x < w2; ++x)
            if (sdltest::near(sdltest::pixel(img, x, y), kWhite, 2)) ++white;
    EXPECT_GT(white, 50);
    EXPECT_EQ(sdltest::countDifferent(img, w2, 0, 200, 100, kBlack), 0);
}

TEST_F(BackendTest, FontsAreOpenedOncePerFileAndSize) {
    TextRequest r{"Un", sdltest::kFont, 20};
    backend_->renderText(r, nullptr, nullptr);
    backend_->renderText(TextRequest{"Deux", sdltest::kFont, 20}, nullptr, nullptr);
    // Two different texts at size 20 share one font; size 21 of the same file needs a second one.
    EXPECT_EQ(backend_->fontCount(), 1u);
    backend_->renderText(TextRequest{"Trois", sdltest::kFont, 21}, nullptr, nullptr);
    EXPECT_EQ(backend_->fontCount(), 2u);
}

TEST_F(BackendTest, NoTextureForEmptyTextOrABadFont) {
    EXPECT_EQ(backend_->renderText(TextRequest{"", sdltest::kFont, 20}, nullptr, nullptr), 0u);
    EXPECT_EQ(backend_->renderText(TextRequest{"abc", dir_.file("none.ttf"), 20}, nullptr, nullptr), 0u);
    // A file there that is no font blanks every text drawn with it: said once, and recorded.
    std::ofstream(dir_.file("bad.ttf")) << "not a font";
    // The record of missing content outlives a single call, so it is emptied first. Otherwise the
    // font missing above could be in it and the exact comparison below would fail.
    engine::clearMissingContent();
    testing::internal::CaptureStderr();
    // Two sizes are asked for because fonts are opened by file and size, while the message must
    // come once for the file.
    for (int size : {20, 30})
        EXPECT_EQ(backend_->renderText(TextRequest{"abc", dir_.file("bad.ttf"), size}, nullptr, nullptr), 0u);
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("cannot read the font " + dir_.file("bad.ttf")), std::string::npos) << logged;
    // The second search starts one character after the first hit, so finding nothing means that
    // the message was logged once.
    EXPECT_EQ(logged.find("cannot read the font", logged.find("cannot read the font") + 1),
              std::string::npos);
    EXPECT_EQ(engine::missingContent(), std::vector<std::string>{"font " + dir_.file("bad.ttf")});
    // Emptied again so that this deliberate failure does not reach a later test that reads the
    // record.
    engine::clearMissingContent();
    EXPECT_EQ(backend_->renderText(TextRequest{"abc", sdltest::kFont, 0}, nullptr, nullptr), 0u);
    EXPECT_EQ(backend_->textureCount(), 0u);
}

TEST_F(BackendTest, TextWrapsAtItsWidthAndBreaksAtNewlines) {
    const std::string sentence = "Le compte est bon, et le mot le plus long aussi";
    int w = 0, h = 0, lineH = 0, wrappedW = 0, wrappedH = 0, twoH = 0;
    // Without a wrap width the sentence stays on one line, which gives the line height used as the
    // measure below.
    ASSERT_NE(backend_->renderText(TextRequest{sentence, sdltest::kFont, 20}, &w, &lineH), 0u);
    ASSERT_NE(backend_->renderText(TextRequest{sentence, sdltest::kFont, 20, 150}, &wrappedW, &wrappedH), 0u);
    EXPECT_LE(wrappedW, 150);
    // At 150 pixels the sentence must take three lines or more. A height of one line would mean
    // that the width was ignored.
    EXPECT_GE(wrappedH, 3 * lineH);
    ASSERT_NE(backend_->renderText(TextRequest{"Un\nDeux", sdltest::kFont, 20}, &w, &twoH), 0u);
    // The two pixels of slack allow a block of two lines to be slightly lower than two separate
    // ones.
    EXPECT_GE(twoH, 2 * lineH - 2);
    (void)h;
}

TEST_F(BackendTest, WrappedLinesFollowTheAlignment) {
    // The wider frame leaves room for the line of ten capitals at size 24, which is drawn at its
    // full size.
    start(400, 200);
    // A short line over a long one: where the short line's ink sits says the alignment.
    struct Case {
        TextHAlign align;
        const char* what;
    } cases[] = {{TextHAlign::Left, "left"}, {TextHAlign::Center, "centre"}, {TextHAlign::Right, "right"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int w = 0, h = 0;
        // A wrap width of 0 breaks the text at the newline alone. The long line sets the width of
        // the texture, and the short one has room to move within it.
        TextRequest r{"I\nMMMMMMMMMM", sdltest::kFont, 24, 0, c.align};
        engine::TextureHandle t = backend_->renderText(r, &w, &h);
        ASSERT_NE(t, 0u);
        Quad q(0, 0, static_cast<float>(w), static_cast<float>(h));
        Image img =
            drawOne(t, Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), q.c, {255, 255, 255, 255});
        // The bounds start crossed, so the first ink pixel sets both. If no ink is found maxX
        // stays -1, and the assertion after the loop stops the case.
        int minX = w, maxX = -1;
        // Only the upper half is searched: it holds the short line, while the long one would
        // stretch the bounds over the whole width.
        for (int y = 0; y < h / 2; ++y)
            for (int x = 0; x < w; ++x)
                if (!sdltest::near(sdltest::pixel(img, x, y), kBlack, 60))
                    minX = std::min(minX, x), maxX = std::max(maxX, x);
        ASSERT_GE(maxX, 0);
        float middle = (minX + maxX) / 2.0f;
        // The positions are fractions of the texture's width. They stop short of 0 and 1 because
        // the middle of the letter, not its edge, is measured; 0.1 either way still keeps the
        // three alignments apart.
        float want = c.align == TextHAlign::Left ? 0.05f : c.align == TextHAlign::Center ? 0.5f : 0.95f;
        EXPECT_NEAR(middle / w, want, 0.1f);
        backend_->releaseTexture(t);
    }
}

// ---- Frames ----

TEST_F(BackendTest, SavedFrameIsThePresentedOne) {
    engine::TextureHandle red = picture("red.png", 4, 4, kRed);
    Quad q(50, 10, 150, 90);
    Image frame = drawOne(red, Rect(0, 0, 4, 4), q.c, {255, 255, 255, 255}, {0, 0, 255, 255});
    std::string png = dir_.file("frame.png");
    // No frame is begun between the reading in drawOne and this save, so the file and the image in
    // memory must agree byte for byte.
    ASSERT_TRUE(backend_->saveFramePng(png));
    Image saved;
    ASSERT_TRUE(sdltest::loadPng(png, &saved));
    EXPECT_EQ(saved.width, 200);
    EXPECT_EQ(saved.height, 100);
    EXPECT_EQ(saved.rgba, frame.rgba);
    EXPECT_PIXEL(saved, 100, 50, kRed);
    EXPECT_PIXEL(saved, 10, 50, kBlue);
}

TEST_F(BackendTest, SavingIntoAMissingFolderFails) {
    // A finished frame exists before the save, so the missing folder is what makes it fail.
    backend_->beginFrame({0, 0, 0, 255});
    backend_->endFrame();
    EXPECT_FALSE(backend_->saveFramePng(dir_.file("no/such/folder/frame.png")));
}

TEST_F(BackendTest, OnlyOneBackendAtATime) {
    SdlBackendOptions o;
    o.offscreen = true;
    std::string error;
    // The fixture's own backend is still alive here, so this one is refused with a null pointer
    // and a message.
    EXPECT_EQ(SdlBackend::create(o, &error), nullptr);
    EXPECT_FALSE(error.empty());
    backend_.reset();
    // The result is a temporary that is destroyed at the end of the statement, so no backend is
    // left to block the next test.
    EXPECT_NE(SdlBackend::create(o, &error), nullptr);
}

TEST_F(BackendTest, TextInputIsOnOnlyWhileAskedUnlessThereIsAKeyboard) {
    // With a keyboard (the desktop) the game reads typed text on every screen.
    EXPECT_TRUE(backend_->hasKeyboard());
    EXPECT_TRUE(SDL_IsTextInputActive());
    backend_->setTextInputActive(true);
    backend_->setTextInputActive(false);
    // With a keyboard, SDL keeps its text input on even after the field has let go.
    // isTextInputActive answers another question, whether a field is asking, and so gives false at
    // the same moment.
    EXPECT_TRUE(SDL_IsTextInputActive());
    EXPECT_FALSE(backend_->isTextInputActive());

    // As on a phone: the on-screen keyboard only while a field asks for it.
    backend_.reset();
    SdlBackendOptions o;
    o.offscreen = true;
    // Without a keyboard, SDL's text input has to follow the request exactly, because on a phone
    // it is what brings up the on-screen keyboard.
    o.keyboard = false;
    std::string error;
    backend_ = SdlBackend::create(o, &error);
    ASSERT_TRUE(backend_) << error;
    EXPECT_FALSE(backend_->hasKeyboard());
    EXPECT_FALSE(SDL_IsTextInputActive());
    backend_->setTextInputActive(true);
    EXPECT_TRUE(SDL_IsTextInputActive());
    EXPECT_TRUE(backend_->isTextInputActive());
    backend_->setTextInputActive(false);
    EXPECT_FALSE(SDL_IsTextInputActive());
}

// ---- Sounds ----

TEST_F(BackendTest, EffectsPlayAndStopByTheirPlay) {
    ASSERT_TRUE(backend_->hasAudio());  // the dummy sound driver
    // Two seconds of sound, so the play that does not loop is still running when it is checked.
    ASSERT_TRUE(sdltest::writeWav(dir_.file("bip.wav"), 2.0f));
    engine::SoundHandle bip = backend_->loadSound(dir_.file("bip.wav"));
    ASSERT_NE(bip, 0u);
    // The number returned names this play, not the sound or the mixer's channel: the same sound
    // played twice gives two numbers, and one can be stopped without the other.
    int first = backend_->playSound(bip, true, 1.0f);
    int second = backend_->playSound(bip, false, 0.5f);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    EXPECT_NE(first, second);
    EXPECT_TRUE(backend_->isPlaying(first));
    EXPECT_TRUE(backend_->isPlaying(second));
    backend_->stopChannel(first);
    EXPECT_FALSE(backend_->isPlaying(first));
    EXPECT_TRUE(backend_->isPlaying(second));
    backend_->stopAllChannels();
    EXPECT_FALSE(backend_->isPlaying(second));
}

TEST_F(BackendTest, StoppingAFinishedPlayLeavesTheNextOneOnItsChannel) {
    ASSERT_TRUE(sdltest::writeWav(dir_.file("bip.wav"), 2.0f));
    engine::SoundHandle bip = backend_->loadSound(dir_.file("bip.wav"));
    int old = backend_->playSound(bip, false, 1.0f);
    // Stopping the first play frees its channel, which the next play can then take over.
    backend_->stopChannel(old);
    int next = backend_->playSound(bip, true, 1.0f);  // takes the channel `old` had
    ASSERT_GT(next, 0);
    // The old number must no longer reach the channel. If plays were known by channel alone, this
    // late stop would silence the new one.
    backend_->stopChannel(old);
    EXPECT_TRUE(backend_->isPlaying(next));
}

TEST_F(BackendTest, ChannelsGrowWhenEveryOneIsBusy) {
    ASSERT_TRUE(sdltest::writeWav(dir_.file("loop.wav"), 0.5f));
    engine::SoundHandle loop = backend_->loadSound(dir_.file("loop.wav"));
    int start = backend_->channelCount();
    std::vector<int> plays;
    // The sounds loop, so none ends and frees a channel during the test. Five plays more than the
    // channels available at the start force the backend to add some.
    for (int i = 0; i < start + 5; ++i) plays.push_back(backend_->playSound(loop, true, 1.0f));
    for (int p : plays) EXPECT_GT(p, 0);
    EXPECT_GT(backend_->channelCount(), start);
    for (int p : plays) EXPECT_TRUE(backend_->isPlaying(p));
}

TEST_F(BackendTest, PausedEffectsResume) {
    ASSERT_TRUE(sdltest::writeWav(dir_.file("bip.wav"), 2.0f));
    int play = backend_->playSound(backend_->loadSound(dir_.file("bip.wav")), true, 1.0f);
    backend_->pauseAllChannels();
    // SDL_mixer knows channels, not plays, so the play's number is translated before the mixer is
    // asked.
    EXPECT_TRUE(Mix_Paused(backend_->channelOf(play)));
    backend_->resumeAllChannels();
    EXPECT_FALSE(Mix_Paused(backend_->channelOf(play)));
    EXPECT_TRUE(backend_->isPlaying(play));
}

TEST_F(BackendTest, VolumesMapOntoTheMixersScale) {
    ASSERT_TRUE(sdltest::writeWav(dir_.file("bip.wav"), 2.0f));
    engine::SoundHandle bip = backend_->loadSound(dir_.file("bip.wav"));
    int play = backend_->playSound(bip, true, 0.5f);
    int channel = backend_->channelOf(play);
    // A volume of -1 reads the mixer's value without changing it. MIX_MAX_VOLUME is 128, so a play
    // at 0.5 stands at 64.
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 2);
    backend_->setEffectsVolume(0.5f);
    // The play's volume and the effects' volume multiply, 128 * 0.5 * 0.5 = 32, and the change
    // reaches a sound that is already playing.
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 4);
    backend_->setEffectsVolume(3.0f);  // out of range: clamped
    // 3.0 is taken as 1.0, so the play returns to its own half volume, 64, rather than going to
    // the mixer's maximum.
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 2);
    backend_->setMusicVolume(0.25f);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4);
}

TEST_F(BackendTest, MusicLoopsPausesAndStops) {
    ASSERT_TRUE(sdltest::writeWav(dir_.file("theme.wav"), 0.2f));
    ASSERT_TRUE(backend_->playMusic(dir_.file("theme.wav"), true, 1.0f));
    EXPECT_TRUE(backend_->isMusicPlaying());
    // The music lasts 200 ms, so after 400 ms it would have ended without the loop.
    SDL_Delay(400);  // longer than the music: it loops
    EXPECT_TRUE(backend_->isMusicPlaying());
    backend_->pauseMusic();
    // Paused music counts as not playing, although it can be resumed.
    EXPECT_FALSE(backend_->isMusicPlaying());
    backend_->resumeMusic();
    EXPECT_TRUE(backend_->isMusicPlaying());
    backend_->stopMusic();
    EXPECT_FALSE(backend_->isMusicPlaying());
    EXPECT_FALSE(backend_->playMusic(dir_.file("none.ogg"), true, 1.0f));
}

TEST_F(BackendTest, BadSoundsGiveNoHandle) {
    EXPECT_EQ(backend_->loadSound(dir_.file("none.wav")), 0u);
    std::ofstream(dir_.file("bad.wav")) << "not a sound";
    EXPECT_EQ(backend_->loadSound(dir_.file("bad.wav")), 0u);
    EXPECT_FALSE(backend_->playMusic(dir_.file("bad.wav"), false, 1.0f));
    EXPECT_FALSE(backend_->isMusicPlaying());
    // An unknown sound gives -1 in place of a play number. The calls that follow show that -1 and
    // 0 can be passed to stopChannel, and an unknown handle to unloadSound, without effect, so a
    // caller need not check for a failed play first.
    EXPECT_EQ(backend_->playSound(999, false, 1.0f), -1);
    backend_->stopChannel(-1);
    backend_->stopChannel(0);
    backend_->unloadSound(999);
}

TEST_F(BackendTest, UnloadingAPlayingSoundStopsIt) {
    ASSERT_TRUE(sdltest::writeWav(dir_.file("bip.wav"), 2.0f));
    engine::SoundHandle bip = backend_->loadSound(dir_.file("bip.wav"));
    int play = backend_->playSound(bip, true, 1.0f);
    backend_->unloadSound(bip);
    // The play loops and would not end by itself, so its stop comes from the unloading. The handle
    // is dead afterwards and gives -1 when played.
    EXPECT_FALSE(backend_->isPlaying(play));
    EXPECT_EQ(backend_->soundCount(), 0u);
    EXPECT_EQ(backend_->playSound(bip, false, 1.0f), -1);
}

TEST_F(BackendTest, WithoutASoundDeviceEverySoundCallIsSilent) {
    start(200, 100, /*audio=*/false);
    EXPECT_FALSE(backend_->hasAudio());
    ASSERT_TRUE(sdltest::writeWav(dir_.file("bip.wav"), 0.2f));
    engine::SoundHandle bip = backend_->loadSound(dir_.file("bip.wav"));
    // A handle is still given for a file that exists and 0 for one that does not, so missing files
    // are told apart from a missing device.
    EXPECT_NE(bip, 0u);  // the file is there: it is not missing content
    EXPECT_EQ(backend_->loadSound(dir_.file("none.wav")), 0u);
    // Playing gives -1, the same answer as for an unknown sound, and the calls below must simply
    // return with no mixer open.
    EXPECT_EQ(backend_->playSound(bip, true, 1.0f), -1);
    backend_->setEffectsVolume(0.5f);
    backend_->pauseAllChannels();
    backend_->resumeAllChannels();
    backend_->stopAllChannels();
    // Music follows the same rule: the file exists, so the call succeeds, yet nothing is reported
    // as playing.
    EXPECT_TRUE(backend_->playMusic(dir_.file("bip.wav"), true, 1.0f));
    EXPECT_FALSE(backend_->isMusicPlaying());
    backend_->pauseMusic();
    backend_->resumeMusic();
    backend_->stopMusic();
    backend_->unloadSound(bip);
}

}  // namespace
