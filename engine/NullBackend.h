#pragma once
// A backend without screen or sound, for tests of logic alone: pictures take
// the size written in their PNG header, text an estimate from its length.
// Screen tests use the SDL backend's offscreen mode for real sizes and pixels.
#include <map>

#include "engine/Backend.h"

namespace engine {

class NullBackend : public Backend {
  public:
    explicit NullBackend(Size frame = Size(1136, 720)) : frame_(frame) {}
    void setFrameSize(Size s) { frame_ = s; }
    Size frameSize() const override { return frame_; }
    TextureHandle loadImage(const std::string& fullPath, int* width, int* height) override;
    TextureHandle renderText(const TextRequest& request, int* width, int* height) override;
    void releaseTexture(TextureHandle texture) override { live_.erase(texture); }
    void beginFrame(Color4B) override { draws_ = 0; }
    void drawTexture(TextureHandle, const Rect&, const Vec2[4], Color4B) override { ++draws_; }
    void endFrame() override {}
    bool keepsLastFrame() const override { return true; }
    bool readFrame(Image*) override { return false; }
    bool saveFramePng(const std::string&) override { return false; }
    SoundHandle loadSound(const std::string&) override { return ++next_; }
    void unloadSound(SoundHandle) override {}
    int playSound(SoundHandle, bool, float) override { return channel_++; }
    void stopChannel(int) override {}
    void setEffectsVolume(float) override {}
    void pauseAllChannels() override {}
    void resumeAllChannels() override {}
    void stopAllChannels() override {}
    bool playMusic(const std::string&, bool, float) override { return true; }
    void stopMusic() override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    bool isMusicPlaying() const override { return false; }
    void setMusicVolume(float) override {}
    void setTextInputActive(bool active) override { textInput_ = active; }

    bool textInputActive() const { return textInput_; }
    int drawsLastFrame() const { return draws_; }
    size_t liveTextures() const { return live_.size(); }

  private:
    Size frame_;
    uint64_t next_ = 0;
    int channel_ = 0;
    int draws_ = 0;
    bool textInput_ = false;
    std::map<TextureHandle, int> live_;
};

}  // namespace engine
