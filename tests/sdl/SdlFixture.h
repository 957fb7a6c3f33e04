/*
 * Makes the input and checks the output of picture tests. The writers put PNG and WAV files at
 * paths a ScratchDir hands out, and loadPng turns a saved frame back into an engine::Image of
 * tightly packed RGBA bytes. pixel() relies on that packing, and near(), countDifferent() and
 * colours() judge the bytes without looking at alpha. EXPECT_PIXEL joins pixel(), near() and
 * show() so that a failure names the place and both colours. A ScratchDir must outlive the use of
 * its files, since its destructor deletes the folder.
 */
#pragma once
// Helpers for the SDL backend's tests: a scratch folder, pictures and sounds
// written on the fly, pixels of the offscreen frame.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Backend.h"

namespace sdltest {

inline const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A folder of its own, removed at the end.
class ScratchDir {
  public:
    ScratchDir() {
        // mkdtemp overwrites the six X's in place, so the pattern is copied into a writable,
        // null-terminated buffer first. If it fails, path_ stays empty.
        std::string pattern = (std::filesystem::temp_directory_path() / "zorm-sdl-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data())) path_ = buf.data();
    }
    ~ScratchDir() {
        std::error_code ec;
        // An empty path_ means no folder was made, so there is nothing to remove. The error_code
        // overload keeps a failed removal from throwing out of the destructor.
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

struct Rgba {
    uint8_t r, g, b, a;
};

// A PNG of w x h pixels, each given by paint(x, y).
template <class Paint>
bool writePng(const std::string& path, int w, int h, Paint paint) {
    // RGBA32 means the bytes lie as R, G, B, A in memory whatever the machine's byte order, which
    // is why the loop below can write p[0] to p[3] directly.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgba c = paint(x, y);
            // Rows are pitch bytes apart, which may be more than w * 4.
            uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

inline bool writeSolidPng(const std::string& path, int w, int h, Rgba c) {
    return writePng(path, w, h, [c](int, int) { return c; });
}

// A mono 16-bit WAV of `seconds` of a square wave.
inline bool writeWav(const std::string& path, float seconds) {
    const uint32_t rate = 22050;
    uint32_t samples = static_cast<uint32_t>(rate * seconds);
    std::vector<int16_t> data(samples);
    // The sign flips every 50 samples: 0 to 49 are -8000, 50 to 99 are 8000. A period is thus 100
    // samples, about 220 Hz at this rate.
    for (uint32_t i = 0; i < samples; ++i) data[i] = (i / 50) % 2 ? 8000 : -8000;
    uint32_t bytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the fmt chunk and 8 of the
    // data chunk's header make 36, plus the samples. Half a second gives 11025 samples, 22050
    // bytes and a RIFF size of 22086.
    out.write("RIFF", 4), u32(36 + bytes), out.write("WAVE", 4);
    out.write("fmt ", 4), u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out.write("data", 4), u32(bytes);
    out.write(reinterpret_cast<const char*>(data.data()), bytes);
    return out.good();
}

// A PNG file read back (false when it cannot be).
inline bool loadPng(const std::string& path, engine::Image* out) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return false;
    // The file may hold a palette or no alpha; converting gives four bytes per pixel in every
    // case. The loaded surface is freed before the result is tested, so both outcomes release it,
    // and *out is untouched on failure.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return false;
    out->width = rgba->w, out->height = rgba->h;
    out->rgba.clear();
    // Copying row by row drops the padding at the end of each row, so that pixel() can index by
    // width alone.
    for (int y = 0; y < rgba->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        out->rgba.insert(out->rgba.end(), row, row + rgba->w * 4);
    }
    SDL_FreeSurface(rgba);
    return true;
}

// The caller keeps x and y inside the picture; there is no bounds check here.
inline Rgba pixel(const engine::Image& img, int x, int y) {
    const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Each channel is compared separately and may be off by the tolerance itself: with 3, a red of 203
// matches 200 and 204 does not.
inline bool near(Rgba c, Rgba want, int tolerance = 3) {
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
           std::abs(c.b - want.b) <= tolerance;
}

inline std::string show(Rgba c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// A wanted colour written with braces, such as Rgba{1, 2, 3, 4}, must be wrapped in parentheses or
// named first, because the preprocessor splits it at its commas. The do/while makes the macro a
// single statement after an if.
#define EXPECT_PIXEL(img, x, y, want)                                                         \
    do {                                                                                      \
        ::sdltest::Rgba got_ = ::sdltest::pixel(img, x, y);                                   \
        EXPECT_TRUE(::sdltest::near(got_, want))                                              \
            << "pixel (" << (x) << "," << (y) << ") is " << ::sdltest::show(got_) << ", not " \
            << ::sdltest::show(want);                                                         \
    } while (0)

// Pixels inside the rectangle [x0, x1) x [y0, y1) that differ from `background`.
inline int countDifferent(const engine::Image& img, int x0, int y0, int x1, int y1, Rgba background) {
    int n = 0;
    // The rectangle is clipped to the picture, so it may reach past the edges, and an empty one
    // counts 0.
    for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x)
            if (!near(pixel(img, x, y), background, 8)) ++n;
    return n;
}

// The number of distinct colours in a picture, up to `enough` (a blank frame has one).
inline int colours(const engine::Image& img, int enough = 8) {
    std::vector<uint32_t> seen;
    // Stopping at `enough` keeps the search through `seen` short, but also caps the result: a test
    // expecting more than 8 colours must pass a larger limit. An empty picture gives 0.
    for (size_t i = 0; i + 3 < img.rgba.size() && static_cast<int>(seen.size()) < enough; i += 4) {
        uint32_t c = img.rgba[i] | img.rgba[i + 1] << 8 | img.rgba[i + 2] << 16;
        if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
    }
    return static_cast<int>(seen.size());
}

}  // namespace sdltest
