#include "engine/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_syswm.h>
#include <SDL_ttf.h>
#ifdef ZORM_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#include <fcntl.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/PictureHeader.h"
#include "engine/SoundHeader.h"

namespace engine {
namespace {

bool gBackendAlive = false;

// Sound channels: start with enough for a busy screen, grow when all are busy.
constexpr int kInitialChannels = 32;
constexpr int kMaxChannels = 256;
// A play id is (serial << kChannelBits) | channel, so that stopping a sound that
// has already ended never stops another sound that took its channel since.
constexpr int kChannelBits = 8;
static_assert((1 << kChannelBits) == kMaxChannels);
constexpr int kMaxSerial = (1 << (31 - kChannelBits)) - 1;

float clamp01(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

int mixVolume(float v) {
    return static_cast<int>(std::lround(clamp01(v) * MIX_MAX_VOLUME));
}

// A regular file that may be read; anything else (a FIFO, a device) is never
// opened, so that it cannot block the game.
bool readable(const std::string& path) {
    return isRegularFile(path) && ::access(path.c_str(), R_OK) == 0;
}

// An SDL stream that appends what is written to a string (a PNG encoded in memory).
SDL_RWops* stringWriter(std::string* out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = out;
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* self, Sint64, int) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(self->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

// Writes the bytes to the file, every failure (a full disk) reported.
bool writeFile(const std::string& path, const std::string& data, std::string* problem) {
    // O_NONBLOCK: a FIFO without a reader is refused at once instead of waited on.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return *problem = std::strerror(errno), false;
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            *problem = n < 0 ? std::strerror(errno) : "nothing written";
            ::close(fd);
            if (isRegularFile(path)) ::unlink(path.c_str());  // no half picture left behind
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (::close(fd) != 0) {
        *problem = std::strerror(errno);
        if (isRegularFile(path)) ::unlink(path.c_str());
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::create(const SdlBackendOptions& options, std::string* error) {
    if (gBackendAlive) {
        if (error) *error = "an SDL backend is already running";
        return nullptr;
    }
    std::unique_ptr<SdlBackend> backend(new SdlBackend());
    gBackendAlive = true;
    std::string why;
    if (!backend->init(options, &why)) {
        if (error) *error = why;
        return nullptr;
    }
    return backend;
}

bool SdlBackend::init(const SdlBackendOptions& options, std::string* error) {
    offscreen_ = options.offscreen;
    touchScreen_ = options.touchScreen;
    pixelRatio_ = options.pixelRatio > 0 ? options.pixelRatio : 1;
    if (options.width <= 0 || options.height <= 0) {
        *error = "the frame size must be positive";
        return false;
    }
    if (offscreen_) {
        // Whatever the environment says: no display, no sound device.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        *error = std::string("SDL could not start: ") + SDL_GetError();
        return false;
    }
    sdlStarted_ = true;
    if (!(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG)) {
        *error = std::string("SDL_image cannot read PNG pictures: ") + IMG_GetError();
        return false;
    }
    imgStarted_ = true;
    if (TTF_Init() != 0) {
        *error = std::string("SDL_ttf could not start: ") + TTF_GetError();
        return false;
    }
    ttfStarted_ = true;

    if (offscreen_) {
        // The software renderer needs a surface of its own; the frame is drawn into a
        // render target of the frame's size, which setFrameSize can change.
        frameW_ = options.width, frameH_ = options.height;
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface_) {
            *error = std::string("no offscreen surface: ") + SDL_GetError();
            return false;
        }
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!renderer_) {
            *error = std::string("no software renderer: ") + SDL_GetError();
            return false;
        }
    } else {
        window_ =
            SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            *error = std::string("no window: ") + SDL_GetError();
            return false;
        }
        Uint32 flags = SDL_RENDERER_TARGETTEXTURE | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | flags);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, flags);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (!renderer_) {
            *error = std::string("no renderer for the window: ") + SDL_GetError();
            return false;
        }
        if (!options.iconPath.empty()) {
            if (SDL_Surface* icon =
                    readable(options.iconPath) ? IMG_Load(options.iconPath.c_str()) : nullptr) {
                SDL_SetWindowIcon(window_, icon);
                SDL_FreeSurface(icon);
            } else {
                log("window icon %s: %s", options.iconPath.c_str(), IMG_GetError());
            }
        }
    }
    SDL_RendererInfo info;
    softwareRenderer_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
#if defined(__GLIBC__)
    // The software renderer's scaled blits take a buffer of the picture's
    // scaled size and give it back at once, several times a frame. Left to
    // itself the C library maps such a buffer from the kernel and unmaps it
    // each time (or trims the heap under it), which cost as much as the
    // drawing on large frames: big buffers come from a heap kept as it grew.
    if (softwareRenderer_) {
        mallopt(M_MMAP_THRESHOLD, 64 << 20);
        mallopt(M_TRIM_THRESHOLD, 256 << 20);
    }
#endif
    // SDL turns text input on by default. With a keyboard it stays on: the game
    // reads typed text too; without one it is on only while a text field is attached.
    setHasKeyboard(options.keyboard);
    setTextInputActive(false);

    if (options.audio) openAudio();
    return true;
}

void SdlBackend::openAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("no sound: %s", SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("no sound: %s", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    audioOpen_ = true;
    channels_ = Mix_AllocateChannels(kInitialChannels);
    channelVolume_.assign(kMaxChannels, 1.0f);
    channelPlay_.assign(kMaxChannels, 0);
}

SdlBackend::~SdlBackend() {
    if (audioOpen_) {
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        Mix_HaltChannel(-1);
        for (auto& [handle, chunk] : sounds_)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    sounds_.clear();
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    fonts_.clear();
    for (auto& [handle, entry] : textures_) {
        SDL_DestroyTexture(entry.texture);
        for (auto& [tint, copy] : entry.tinted) SDL_DestroyTexture(copy);
    }
    textures_.clear();
    if (target_) SDL_DestroyTexture(target_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (ttfStarted_) TTF_Quit();
    if (imgStarted_) IMG_Quit();
    if (sdlStarted_) SDL_Quit();
    gBackendAlive = false;
}

// ---- Frame ----

std::string SdlBackend::rendererName() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer_, &info) == 0 && info.name ? info.name : "";
}

Size SdlBackend::frameSize() const {
    int w = 0, h = 0;
    if (offscreen_) {
        w = frameW_, h = frameH_;
    } else if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) {
        SDL_GetWindowSize(window_, &w, &h);
    }
    // A minimised window may report nothing; the director divides by this.
    return Size(static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1)));
}

float SdlBackend::pixelRatio() const {
    if (offscreen_) return pixelRatio_;
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w <= 0 || SDL_GetRendererOutputSize(renderer_, &pw, &ph) != 0 || pw <= 0) return 1;
    return static_cast<float>(pw) / static_cast<float>(w);
}

void SdlBackend::setFrameSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    if (window_)
        SDL_SetWindowSize(window_, width, height);
    else
        frameW_ = width, frameH_ = height;
}

bool SdlBackend::ensureTarget() {
    if (!SDL_RenderTargetSupported(renderer_)) return false;
    SDL_SetRenderTarget(renderer_, nullptr);
    int w = frameW_, h = frameH_;
    if (!offscreen_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w <= 0 || h <= 0) return false;
    if (!target_ || w != targetW_ || h != targetH_) {
        if (target_) SDL_DestroyTexture(target_);
        target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        targetW_ = w, targetH_ = h;
        if (!target_) return false;
        SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
    }
    return true;
}

void SdlBackend::beginFrame(Color4B clear) {
    // A minimised window has no pixels: that frame is drawn nowhere that lasts.
    frameInTarget_ = ensureTarget();
    if (frameInTarget_) SDL_SetRenderTarget(renderer_, target_);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
}

// The software renderer's triangles map a picture onto one texel less than it
// has (a 2 x 2 picture comes out in one colour), turn some quarter-turned quads
// the wrong way and are slow, while its blitter samples right and is faster.
// There, every quad that is a rectangle (any scale, mirrored, turned by any
// angle) is blitted; only skewed ones go through triangles.
bool SdlBackend::blitRectangle(TextureEntry& t, const Rect& source, const Vec2 c[4], Color4B color) {
    constexpr float kEpsilon = 1e-3f;
    // c: bottom-left, bottom-right, top-right, top-left. e1 runs along the picture's
    // width (left to right), e2 along its height (bottom to top).
    Vec2 e1 = c[1] - c[0], e2 = c[3] - c[0];
    Vec2 far = c[2] - c[0];
    float w = std::hypot(e1.x, e1.y), h = std::hypot(e2.x, e2.y);
    if (w < kEpsilon || h < kEpsilon) return true;  // nothing to cover
    if (std::fabs(far.x - e1.x - e2.x) > kEpsilon || std::fabs(far.y - e1.y - e2.y) > kEpsilon) return false;
    if (std::fabs(e1.x * e2.x + e1.y * e2.y) > kEpsilon * w * h) return false;  // skewed
    // The turn (clockwise, frame y grows downwards) that takes the width along e1;
    // the height then runs along -e2 unless the picture is mirrored.
    double angle = std::atan2(e1.y, e1.x) * 180 / M_PI;
    if (angle < 0) angle += 360;
    double quarter = std::round(angle / 90) * 90;
    if (std::fabs(angle - quarter) < 1e-3) angle = quarter;
    if (angle >= 360) angle -= 360, quarter -= 360;
    bool mirrored = e1.x * e2.y - e1.y * e2.x > 0;
    Vec2 centre = (c[0] + c[2]) * 0.5f;
    float x0 = centre.x - w / 2, y0 = centre.y - h / 2, x1 = centre.x + w / 2, y1 = centre.y + h / 2;
    if (angle == 0 || angle == 180) {
        // Whole-pixel edges, rounded one by one: pictures laid side by side meet without a seam.
        x0 = std::round(x0), y0 = std::round(y0), x1 = std::round(x1), y1 = std::round(y1);
        if (x1 <= x0 || y1 <= y0) return true;
    }
    SDL_Rect src{static_cast<int>(std::lround(source.minX())), static_cast<int>(std::lround(source.minY())),
                 static_cast<int>(std::lround(source.size.width)),
                 static_cast<int>(std::lround(source.size.height))};
    SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
    // A tinted picture is drawn from a copy made in its tint: blitting with a tint is slow.
    SDL_Texture* texture = t.texture;
    if (SDL_Texture* tinted = tintedCopy(t, color)) {
        texture = tinted;
        color.r = color.g = color.b = 255;
    }
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    // An opaque picture drawn opaque is copied, not blended.
    SDL_SetTextureBlendMode(texture, t.opaque && color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (angle == 0 && !mirrored)
        SDL_RenderCopyF(renderer_, texture, &src, &dst);
    else {
        // Smoothed turns by odd angles come out a pixel short on each side (and slow): those are sampled
        // to the nearest texel. Quarter turns and mirrors stay smoothed.
        bool odd = angle != quarter;
        if (odd) SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
        SDL_RenderCopyExF(renderer_, texture, &src, &dst, angle, nullptr,
                          mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
        if (odd) SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return true;
}

SDL_Texture* SdlBackend::tintedCopy(TextureEntry& t, Color4B color) {
    constexpr size_t kTintsKept = 4;  // a picture shown in a few colours keeps a copy in each
    if (color.r == 255 && color.g == 255 && color.b == 255) return nullptr;
    Color3B tint(color.r, color.g, color.b);
    for (size_t i = 0; i < t.tinted.size(); ++i)
        if (t.tinted[i].first == tint) {
            std::rotate(t.tinted.begin(), t.tinted.begin() + i,
                        t.tinted.begin() + i + 1);  // most recent first
            return t.tinted.front().second;
        }
    SDL_Texture* copy =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, t.width, t.height);
    if (!copy) return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, copy);
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(t.texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(t.texture, 255);
    SDL_RenderCopy(renderer_, t.texture, nullptr, nullptr);
    SDL_SetTextureColorMod(t.texture, 255, 255, 255);
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer_, previous);
    SDL_SetTextureScaleMode(copy, SDL_ScaleModeLinear);
    if (t.tinted.size() == kTintsKept) {
        SDL_DestroyTexture(t.tinted.back().second);
        t.tinted.pop_back();
    }
    t.tinted.insert(t.tinted.begin(), {tint, copy});
    return copy;
}

void SdlBackend::drawTexture(TextureHandle texture, const Rect& source, const Vec2 corners[4],
                             Color4B color) {
    auto it = textures_.find(texture);
    if (it == textures_.end() || color.a == 0) return;
    TextureEntry& t = it->second;
    if (softwareRenderer_ && blitRectangle(t, source, corners, color)) return;
    // A source measured in points and turned back into pixels can end a hair past
    // the picture's edge (1034 / 1.2025 * 1.2025); SDL refuses the whole quad for
    // a coordinate outside 0..1, and the text or picture would not show at all.
    auto fraction = [](float at, int side) { return std::clamp(at / static_cast<float>(side), 0.0f, 1.0f); };
    float u0 = fraction(source.minX(), t.width), u1 = fraction(source.maxX(), t.width);
    float v0 = fraction(source.minY(), t.height), v1 = fraction(source.maxY(), t.height);
    SDL_Color c{color.r, color.g, color.b, color.a};
    // Corners: bottom-left, bottom-right, top-right, top-left; the source's top is v0.
    SDL_Vertex v[4] = {
        {{corners[0].x, corners[0].y}, c, {u0, v1}},
        {{corners[1].x, corners[1].y}, c, {u1, v1}},
        {{corners[2].x, corners[2].y}, c, {u1, v0}},
        {{corners[3].x, corners[3].y}, c, {u0, v0}},
    };
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    if (SDL_RenderGeometry(renderer_, t.texture, v, 4, indices, 6) != 0 && !geometryRefused_) {
        geometryRefused_ = true;
        log("a picture was not drawn: %s", SDL_GetError());
    }
}

void SdlBackend::endFrame() {
    if (frameInTarget_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        if (!offscreen_) SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
    } else if (!offscreen_ && !SDL_RenderTargetSupported(renderer_)) {
        // No render targets: keep a copy of the frame before it is presented.
        readRenderer(&lastFrame_);
    }
    frameInTarget_ = false;
    SDL_RenderPresent(renderer_);
}

void SdlBackend::presentLastFrame() {
    if (offscreen_ || !target_) return;
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

bool SdlBackend::readRenderer(Image* out) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4) != 0) {
        log("cannot read the frame: %s", SDL_GetError());
        return false;
    }
    // What the screen shows is opaque, whatever alpha the clear colour had.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    out->width = w, out->height = h;
    out->rgba = std::move(pixels);
    return true;
}

bool SdlBackend::readFrame(Image* out) {
    if (!target_) {
        if (lastFrame_.rgba.empty()) return false;
        *out = lastFrame_;
        return true;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, target_);
    bool ok = readRenderer(out);
    SDL_SetRenderTarget(renderer_, previous);
    return ok;
}

bool SdlBackend::saveFramePng(const std::string& path) {
    Image frame;
    if (!readFrame(&frame)) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(frame.rgba.data(), frame.width, frame.height, 32,
                                                        frame.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    // Encoded in memory, then written with every error checked: the image
    // library does not report a write that fails on the way (a full disk).
    std::string png;
    SDL_RWops* out = stringWriter(&png);
    bool encoded = out && IMG_SavePNG_RW(s, out, 1) == 0 && !png.empty();
    SDL_FreeSurface(s);
    if (!encoded) {
        log("cannot write %s: %s", path.c_str(), IMG_GetError());
        return false;
    }
    std::string problem;
    if (!writeFile(path, png, &problem)) {
        log("cannot write %s: %s", path.c_str(), problem.c_str());
        return false;
    }
    return true;
}

// ---- Textures ----

namespace {
// No pixel of the picture lets anything through.
bool isOpaque(SDL_Surface* surface) {
    if (!surface->format->Amask) return true;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return false;
    bool opaque = true;
    for (int y = 0; y < rgba->h && opaque; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            if (row[x * 4 + 3] != 255) {
                opaque = false;
                break;
            }
    }
    SDL_FreeSurface(rgba);
    return opaque;
}
}  // namespace

TextureHandle SdlBackend::addTexture(SDL_Surface* surface, bool mayBeOpaque, int* width, int* height) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    int w = surface->w, h = surface->h;
    bool opaque = mayBeOpaque && softwareRenderer_ && texture && isOpaque(surface);
    SDL_FreeSurface(surface);
    if (!texture) {
        log("cannot make a texture: %s", SDL_GetError());
        return 0;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    TextureHandle handle = nextHandle_++;
    textures_[handle] = TextureEntry{texture, w, h, opaque, {}};
    if (width) *width = w;
    if (height) *height = h;
    return handle;
}

TextureHandle SdlBackend::loadImage(const std::string& fullPath, int* width, int* height) {
    if (!readable(fullPath)) return 0;
    // The header first: a picture the game cannot use is never decoded.
    if (const std::string refusal = pictureRefusal(fullPath); !refusal.empty()) {
        log("cannot load the picture %s: %s", fullPath.c_str(), refusal.c_str());
        return 0;
    }
    SDL_Surface* surface = IMG_Load(fullPath.c_str());
    if (!surface) {
        log("cannot read the picture %s: %s", fullPath.c_str(), IMG_GetError());
        return 0;
    }
    return addTexture(surface, true, width, height);
}

TTF_Font* SdlBackend::font(const std::string& path, int size) {
    auto key = std::make_pair(path, size);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    if (!readable(path)) return nullptr;  // not cached: the engine reports the missing font
    TTF_Font* f = TTF_OpenFont(path.c_str(), size);
    if (!f) {
        // A file that is there but no font: every text in it would be blank.
        if (unreadableFonts_.insert(path).second) {
            log("cannot read the font %s: %s", path.c_str(), TTF_GetError());
            reportMissing("font", path);
        }
        return nullptr;
    }
    fonts_[key] = f;
    return f;
}

TextureHandle SdlBackend::renderText(const TextRequest& request, int* width, int* height) {
    if (request.text.empty() || request.pixelSize <= 0 || request.fontPath.empty()) return 0;
    TTF_Font* f = font(request.fontPath, request.pixelSize);
    if (!f) return 0;
    int align = request.align == TextHAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                : request.align == TextHAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                     : TTF_WRAPPED_ALIGN_LEFT;
    TTF_SetFontWrappedAlign(f, align);
    // A wrap length of 0 breaks lines at newlines only.
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(f, request.text.c_str(), SDL_Color{255, 255, 255, 255},
                                       static_cast<Uint32>(std::max(request.wrapWidth, 0)));
    if (!surface) return 0;
    return addTexture(surface, false, width, height);
}

void SdlBackend::releaseTexture(TextureHandle texture) {
    auto it = textures_.find(texture);
    if (it == textures_.end()) return;
    SDL_DestroyTexture(it->second.texture);
    for (auto& [tint, copy] : it->second.tinted) SDL_DestroyTexture(copy);
    textures_.erase(it);
}

// ---- Sound effects ----

SoundHandle SdlBackend::loadSound(const std::string& fullPath) {
    Mix_Chunk* chunk = nullptr;
    if (audioOpen_) {
        if (!readable(fullPath)) return 0;
        // The chunks first: a damaged length would have the mixer ask for gigabytes.
        if (const std::string refusal = soundRefusal(fullPath); !refusal.empty()) {
            log("cannot load the sound %s: %s", fullPath.c_str(), refusal.c_str());
            return 0;
        }
        // The file is opened and closed here: the mixer leaks it on some malformed sounds.
        SDL_RWops* file = SDL_RWFromFile(fullPath.c_str(), "rb");
        chunk = file ? Mix_LoadWAV_RW(file, 0) : nullptr;
        if (file) SDL_RWclose(file);
        if (!chunk) {
            log("cannot read the sound %s: %s", fullPath.c_str(), Mix_GetError());
            return 0;
        }
    } else if (!readable(fullPath)) {
        return 0;
    }
    SoundHandle handle = nextHandle_++;
    sounds_[handle] = chunk;
    return handle;
}

void SdlBackend::unloadSound(SoundHandle sound) {
    auto it = sounds_.find(sound);
    if (it == sounds_.end()) return;
    if (it->second) Mix_FreeChunk(it->second);  // stops the channels playing it
    sounds_.erase(it);
}

int SdlBackend::playSound(SoundHandle sound, bool loop, float volume) {
    auto it = sounds_.find(sound);
    if (!audioOpen_ || it == sounds_.end() || !it->second) return -1;
    int channel = Mix_PlayChannel(-1, it->second, loop ? -1 : 0);
    while (channel < 0 && channels_ < kMaxChannels) {
        channels_ = Mix_AllocateChannels(std::min(channels_ * 2, kMaxChannels));
        channel = Mix_PlayChannel(-1, it->second, loop ? -1 : 0);
    }
    if (channel < 0 || channel >= kMaxChannels) return -1;
    channelVolume_[channel] = clamp01(volume);
    applyChannelVolume(channel);
    serial_ = serial_ >= kMaxSerial ? 1 : serial_ + 1;
    int id = (serial_ << kChannelBits) | channel;
    channelPlay_[channel] = id;
    return id;
}

void SdlBackend::applyChannelVolume(int channel) {
    Mix_Volume(channel, mixVolume(channelVolume_[channel] * effectsVolume_));
}

int SdlBackend::channelOf(int id) const {
    if (!audioOpen_ || id <= 0) return -1;
    int channel = id & (kMaxChannels - 1);
    return channel < channels_ && channelPlay_[channel] == id ? channel : -1;
}

void SdlBackend::stopChannel(int id) {
    int channel = channelOf(id);
    if (channel >= 0) Mix_HaltChannel(channel);
}

bool SdlBackend::isPlaying(int id) const {
    int channel = channelOf(id);
    return channel >= 0 && Mix_Playing(channel);
}

void SdlBackend::setEffectsVolume(float volume) {
    effectsVolume_ = clamp01(volume);
    if (!audioOpen_) return;
    for (int ch = 0; ch < channels_; ++ch) applyChannelVolume(ch);
}

void SdlBackend::pauseAllChannels() {
    if (audioOpen_) Mix_Pause(-1);
}

void SdlBackend::resumeAllChannels() {
    if (audioOpen_) Mix_Resume(-1);
}

void SdlBackend::stopAllChannels() {
    if (audioOpen_) Mix_HaltChannel(-1);
}

// ---- Music ----

bool SdlBackend::playMusic(const std::string& fullPath, bool loop, float volume) {
    stopMusic();
    musicVolume_ = clamp01(volume);
    if (!readable(fullPath)) return false;
    if (!audioOpen_) return true;
    music_ = Mix_LoadMUS(fullPath.c_str());
    if (!music_) {
        log("cannot read the music %s: %s", fullPath.c_str(), Mix_GetError());
        return false;
    }
    Mix_VolumeMusic(mixVolume(musicVolume_));
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
        log("cannot play the music %s: %s", fullPath.c_str(), Mix_GetError());
        Mix_FreeMusic(music_);
        music_ = nullptr;
        return false;
    }
    Mix_VolumeMusic(mixVolume(musicVolume_));
    return true;
}

void SdlBackend::stopMusic() {
    if (!audioOpen_ || !music_) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
}

void SdlBackend::pauseMusic() {
    if (audioOpen_ && music_) Mix_PauseMusic();
}

void SdlBackend::resumeMusic() {
    if (audioOpen_ && music_) Mix_ResumeMusic();
}

bool SdlBackend::isMusicPlaying() const {
    return audioOpen_ && music_ && Mix_PlayingMusic() && !Mix_PausedMusic();
}

void SdlBackend::setMusicVolume(float volume) {
    musicVolume_ = clamp01(volume);
    if (audioOpen_) Mix_VolumeMusic(mixVolume(musicVolume_));
}

// ---- Keyboard and window ----

void SdlBackend::setClipboardText(const std::string& text) {
    if (offscreen_) return;  // no display, no clipboard
    if (SDL_SetClipboardText(text.c_str()) != 0)
        engine::log("sdl: the clipboard refused the text: %s", SDL_GetError());
}

void SdlBackend::setTextInputActive(bool active) {
    textInput_ = active;
    if (active || hasKeyboard())
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

bool SdlBackend::hasWindowManager() const {
#ifdef ZORM_HAVE_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window_ || !SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    // A window manager that follows the desktop conventions names its check window on the root.
    Display* display = info.info.x11.display;
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                    &format, &count, &after, &data) == Success &&
                 type == XA_WINDOW && count == 1;
    if (data) XFree(data);
    return found;
#else
    return true;
#endif
}

void SdlBackend::toggleFullscreen() {
    if (!window_) return;
    if (coversDisplay_) {  // back to the window it was
        coversDisplay_ = false;
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowedBox_.w, windowedBox_.h);
        SDL_SetWindowPosition(window_, windowedBox_.x, windowedBox_.y);
        return;
    }
    if (isFullscreen()) {
        SDL_SetWindowFullscreen(window_, 0);
        return;
    }
    if (hasWindowManager()) {
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    // Without a window manager nobody would carry out SDL's fullscreen request, while SDL
    // would take the window for the display's size: the drawing would no longer match the
    // window, nor the clicks what is drawn. The window covers its display itself instead.
    SDL_Rect display;
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) != 0) return;
    SDL_GetWindowPosition(window_, &windowedBox_.x, &windowedBox_.y);
    SDL_GetWindowSize(window_, &windowedBox_.w, &windowedBox_.h);
    coversDisplay_ = true;
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
}

bool SdlBackend::isFullscreen() const {
    return window_ && (coversDisplay_ || (SDL_GetWindowFlags(window_) &
                                          (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)));
}

Vec2 SdlBackend::windowToFrame(float x, float y) const {
    if (!window_) return Vec2(x, y);
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0 || ww <= 0 || wh <= 0) return Vec2(x, y);
    return Vec2(x * ow / ww, y * oh / wh);
}

}  // namespace engine
