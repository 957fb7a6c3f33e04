// Pictures and sounds, on any file: the SDL backend either gives a texture
// no larger than the largest side it loads, or refuses the file; a sound is
// either read or refused. Nothing reaches a decoder that it cannot survive.
// The first byte says which reader gets the rest (even: picture, odd: sound).
#include <stdlib.h>

#include <fstream>
#include <memory>

#include "FuzzSupport.h"
#include "engine/PictureHeader.h"
#include "engine/sdl/SdlBackend.h"

namespace {

engine::SdlBackend& backend() {
    static std::unique_ptr<engine::SdlBackend> b = [] {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::SdlBackendOptions options;
        options.offscreen = true;
        options.audio = true;
        options.width = 64;
        options.height = 64;
        std::string error;
        auto made = engine::SdlBackend::create(options, &error);
        if (!made) fuzz::fail("no offscreen backend", error);
        return made;
    }();
    return *b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool picture = data[0] % 2 == 0;
    const std::string path = (fuzz::scratchDir() / (picture ? "input.png" : "input.wav")).string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    engine::SdlBackend& b = backend();
    if (picture) {
        int w = 0, h = 0;
        if (engine::TextureHandle t = b.loadImage(path, &w, &h)) {
            FUZZ_CHECK(w > 0 && h > 0 && w <= engine::kMaxPictureSide && h <= engine::kMaxPictureSide,
                       std::to_string(w) + " x " + std::to_string(h));
            b.releaseTexture(t);
        }
    } else if (engine::SoundHandle s = b.loadSound(path)) {
        b.unloadSound(s);
    }
    return 0;
}
