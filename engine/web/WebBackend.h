#pragma once
// The browser backend: WebGL draws the textured, tinted quads on the page's
// canvas; pictures are decoded by the browser and fill their textures when
// decoded (the page fetches part of them behind the first screen); texts are drawn by
// the browser's canvas text in the game's fonts (loaded as web fonts before
// the game starts) and uploaded as textures; sounds and music play through
// Web Audio. Input lives in WebInput.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Backend.h"

namespace engine {

class WebBackend : public Backend {
  public:
    // Takes the WebGL context of the canvas with this CSS selector. Returns
    // nullptr (the reason in *error) when the browser has no WebGL.
    static std::unique_ptr<WebBackend> create(const std::string& canvasSelector, std::string* error);
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    // engine::Backend
    Size frameSize() const override;
    // A mouse or touchpad (the browser's "pointer: fine" with hover), not a finger.
    bool pointerInput() const override { return pointer_; }
    float pixelRatio() const override { return pixelRatio_; }
    // Back on the main menu leaves the page (there is nothing else to quit in a browser).
    bool backLeavesProgram() const override { return true; }
    TextureHandle loadImage(const std::string& fullPath, int* width, int* height) override;
    float pictureScale(const std::string& fullPath) const override;
    TextureHandle renderText(const TextRequest& request, int* width, int* height) override;
    void releaseTexture(TextureHandle texture) override;
    bool picturesPending() const override;
    void beginFrame(Color4B clear) override;
    // The page keeps showing the last frame drawn until another is drawn; the
    // frame's quads are kept too, so that readFrame can draw it again (the
    // drawing buffer itself is cleared once the browser has shown it).
    bool keepsLastFrame() const override { return true; }
    void drawTexture(TextureHandle texture, const Rect& source, const Vec2 corners[4],
                     Color4B color) override;
    void endFrame() override;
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
    // The page's live region.
    void announce(const std::string& text) override;
    // The browser's clipboard (navigator.clipboard), where the page may write to it.
    void setClipboardText(const std::string& text) override;

    // The canvas's drawing buffer follows its size on the page (CSS pixels
    // times the device pixel ratio). Returns whether the frame size changed.
    bool fitCanvasToPage();
    bool isTextInputActive() const { return textInput_; }
    // Waits until the frame drawn so far is rasterised (the benchmark's frame time).
    void finishDrawing();
    size_t textureCount() const { return textures_.size(); }

  private:
    WebBackend() = default;
    bool init(const std::string& canvasSelector, std::string* error);
    TextureHandle addTexture(const uint8_t* rgba, int width, int height);
    void flushBatch();
    void drawBatch(unsigned texture, const float* vertices, size_t floats);
    void redrawLastFrame();

    struct TextureEntry {
        unsigned id;
        int width, height;
    };
    std::string canvas_;
    int context_ = 0;
    int width_ = 0, height_ = 0;
    unsigned program_ = 0, buffer_ = 0;
    int attrPos_ = -1, attrUv_ = -1, attrColor_ = -1, uniFrame_ = -1;
    std::vector<float> batch_;  // x y u v r g b a per vertex, six vertices a quad
    unsigned batchTexture_ = 0;
    // The frame last drawn: its clear colour and its batches (texture, vertices).
    struct Batch {
        unsigned texture;
        size_t first, floats;
    };
    Color4B lastClear_{0, 0, 0, 255};
    std::vector<float> lastVertices_;
    std::vector<Batch> lastBatches_;
    bool inFrame_ = false;
    bool textInput_ = false;
    bool pointer_ = false;
    float pixelRatio_ = 1;

    uint64_t nextHandle_ = 1;
    std::map<TextureHandle, TextureEntry> textures_;
    float effectsVolume_ = 1, musicVolume_ = 1;
};

}  // namespace engine
