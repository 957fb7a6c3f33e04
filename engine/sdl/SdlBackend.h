#pragma once
// The SDL2 backend: a window (or an offscreen surface), pictures through
// SDL2_image, text through SDL2_ttf, sounds and music through SDL2_mixer.
//
// Window mode draws every frame into a render target of the window's pixel size
// and copies it to the window, so the last frame can always be read back.
// Offscreen mode needs no display and no sound device: SDL's dummy video and
// audio drivers, and a software renderer drawing into a render target of the
// frame's size.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Backend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct _TTF_Font;
struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

struct SdlBackendOptions {
    bool offscreen = false;
    int width = 1136, height = 720;  // the window's or the surface's size in pixels
    std::string title = "ZORM";
    std::string iconPath;      // window mode: a PNG file shown as the window's icon ("" = none)
    bool vsync = true;         // window mode: present on the display's refresh
    bool audio = true;         // false: never open an audio device (every sound call is a no-op)
    bool touchScreen = false;  // true: the player's finger on a touch screen rather than a mouse
    float pixelRatio = 1;      // offscreen: frame pixels to one CSS pixel (3: a phone's frame)
    bool keyboard = true;  // the player has a hardware keyboard (Backend::hasKeyboard); false: as on a phone
};

class SdlBackend : public Backend {
  public:
    // Starts SDL and opens the window or the offscreen surface. Returns nullptr
    // (and the reason in *error) when that cannot be done. Only one backend may
    // live at a time. A missing audio device is not an error: sounds are silent.
    static std::unique_ptr<SdlBackend> create(const SdlBackendOptions& options, std::string* error);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // engine::Backend
    Size frameSize() const override;
    float pixelRatio() const override;
    bool pointerInput() const override { return !touchScreen_; }
    TextureHandle loadImage(const std::string& fullPath, int* width, int* height) override;
    TextureHandle renderText(const TextRequest& request, int* width, int* height) override;
    void releaseTexture(TextureHandle texture) override;
    void beginFrame(Color4B clear) override;
    void drawTexture(TextureHandle texture, const Rect& source, const Vec2 corners[4],
                     Color4B color) override;
    void endFrame() override;
    bool keepsLastFrame() const override { return true; }  // the frame's render target
    bool readFrame(Image* out) override;
    bool saveFramePng(const std::string& path) override;
    SoundHandle loadSound(const std::string& fullPath) override;
    void unloadSound(SoundHandle sound) override;
    int playSound(SoundHandle sound, bool loop, float volume) override;
    void stopChannel(int channel) override;
    void setEffectsVolume(float volume) override;
    void pauseAllChannels() override;
    void resumeAllChannels() override;
    void stopAllChannels() override;
    bool playMusic(const std::string& fullPath, bool loop, float volume) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;
    void setTextInputActive(bool active) override;
    void setClipboardText(const std::string& text) override;

    // Beyond the engine's interface: what the desktop program and the tests use.
    bool isOffscreen() const { return offscreen_; }
    bool hasAudio() const { return audioOpen_; }
    bool isTextInputActive() const { return textInput_; }
    SDL_Window* window() const { return window_; }  // nullptr offscreen
    // The name of the renderer SDL chose ("opengl", "software"...).
    std::string rendererName() const;
    // Window mode: F11. With a window manager, the desktop's fullscreen; without one
    // (a bare X server), the window itself made borderless and as large as its display.
    void toggleFullscreen();  // offscreen: nothing
    bool isFullscreen() const;
    // Asks for a new frame size in pixels: the window is resized (the window manager
    // may refuse), the offscreen frame takes it from the next frame on. The director
    // learns of it through Director::frameSizeChanged.
    void setFrameSize(int width, int height);
    // A point in window coordinates (mouse events) in frame pixels (they differ on high-DPI screens).
    Vec2 windowToFrame(float x, float y) const;
    // Shows the last frame again (the window was exposed while the game is paused).
    void presentLastFrame();
    // Backend objects alive: textures (pictures and texts), loaded sounds, open fonts.
    size_t textureCount() const { return textures_.size(); }
    size_t soundCount() const { return sounds_.size(); }
    size_t fontCount() const { return fonts_.size(); }
    // Sound channels the mixer has (grows when every channel is busy).
    int channelCount() const { return channels_; }
    // Whether the sound that playSound() started with this id is still playing.
    bool isPlaying(int playId) const;
    // The mixer channel of a play id that is still the last play of its channel, else -1.
    int channelOf(int playId) const;

  private:
    SdlBackend() = default;
    bool init(const SdlBackendOptions& options, std::string* error);
    bool hasWindowManager() const;
    void openAudio();
    bool ensureTarget();
    bool readRenderer(Image* out);
    TextureHandle addTexture(SDL_Surface* surface, bool mayBeOpaque, int* width, int* height);
    _TTF_Font* font(const std::string& path, int size);
    void applyChannelVolume(int channel);

    struct TextureEntry {
        SDL_Texture* texture;
        int width, height;
        bool opaque;  // software renderer: no pixel lets anything through
        // Software renderer: copies in the tints it was last drawn with, the latest first.
        std::vector<std::pair<Color3B, SDL_Texture*>> tinted;
    };
    bool blitRectangle(TextureEntry& t, const Rect& source, const Vec2 corners[4], Color4B color);
    SDL_Texture* tintedCopy(TextureEntry& t, Color4B color);

    bool offscreen_ = false;
    bool touchScreen_ = false;
    float pixelRatio_ = 1;  // offscreen
    bool softwareRenderer_ = false;
    bool sdlStarted_ = false, imgStarted_ = false, ttfStarted_ = false;
    bool audioOpen_ = false;
    bool textInput_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // offscreen: the frame
    SDL_Texture* target_ = nullptr;   // window: the frame
    int targetW_ = 0, targetH_ = 0;
    int frameW_ = 0, frameH_ = 0;  // offscreen: the frame's size
    bool coversDisplay_ = false;   // fullscreen without a window manager
    struct {
        int x = 0, y = 0, w = 0, h = 0;
    } windowedBox_;               // where the window was before it covered its display
    bool frameInTarget_ = false;  // the frame being drawn goes to target_
    Image lastFrame_;             // window without render targets: the frame kept before presenting

    uint64_t nextHandle_ = 1;
    std::map<TextureHandle, TextureEntry> textures_;
    std::map<std::pair<std::string, int>, _TTF_Font*> fonts_;
    std::set<std::string> unreadableFonts_;     // told once each
    bool geometryRefused_ = false;              // told once
    std::map<SoundHandle, Mix_Chunk*> sounds_;  // nullptr chunk: no audio device
    _Mix_Music* music_ = nullptr;
    int channels_ = 0;
    std::vector<float> channelVolume_;  // the volume each channel was started with
    std::vector<int> channelPlay_;      // the id of the last play on each channel
    int serial_ = 0;
    float effectsVolume_ = 1;
    float musicVolume_ = 1;
};

}  // namespace engine
