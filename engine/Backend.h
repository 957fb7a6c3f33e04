#pragma once
// What the engine needs from the platform: pictures, text, drawing, sound and
// the on-screen keyboard. The SDL backend (engine/sdl) is the real one; the
// engine also has a headless stand-in (NullBackend) for tests of logic alone.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

using TextureHandle = uint64_t;  // 0: none
using SoundHandle = uint64_t;    // 0: none

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

struct TextRequest {
    std::string text;      // UTF-8
    std::string fontPath;  // full path of a TrueType font file
    int pixelSize = 12;    // font size in pixels
    int wrapWidth = 0;     // wrap lines at this width in pixels; 0 = no wrapping
    TextHAlign align = TextHAlign::Left;
};

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom
};

class Backend {
  public:
    virtual ~Backend() = default;

    // Size of the window or offscreen surface in pixels.
    virtual Size frameSize() const = 0;
    // Frame pixels to one CSS pixel, the unit sizes are read in by eye and
    // finger (the browser's device pixel ratio; a window's drawable to its size).
    virtual float pixelRatio() const { return 1; }

    // How the player points: true with a mouse (or a touchpad) moving a pointer,
    // false with a finger on a touch screen, the game's phones and tablets. The
    // texts that name the gesture follow it ("Cliquez" / "Touchez"). A browser
    // backend answers for the device it runs on.
    virtual bool pointerInput() const { return false; }

    // Loads a picture file; sets its size in pixels. Returns 0 when it cannot.
    virtual TextureHandle loadImage(const std::string& fullPath, int* width, int* height) = 0;
    // Pixels a point of a picture file: 2 for the copies a high-density screen
    // gets (drawn at twice the size, shown at the same size in points).
    virtual float pictureScale(const std::string& fullPath) const {
        (void)fullPath;
        return 1;
    }
    // Renders text in white (the draw tints it). Returns 0 for empty text or a bad font.
    virtual TextureHandle renderText(const TextRequest& request, int* width, int* height) = 0;
    virtual void releaseTexture(TextureHandle texture) = 0;
    // Whether pictures loaded are still being decoded (a browser decodes them on
    // its own threads and fills their textures when done): the director then keeps
    // the last frame shown rather than draw a screen without its pictures.
    virtual bool picturesPending() const { return false; }

    // One frame: clear, draw textured quads, present.
    virtual void beginFrame(Color4B clear) = 0;
    // Whether the last frame stays shown, and readFrame gives it, through frames that
    // draw nothing: the director then draws only the frames that differ from it.
    virtual bool keepsLastFrame() const { return false; }
    // Draws the part `source` (pixels, origin top-left) of a texture onto the
    // quad whose corners are given in frame pixels (origin top-left) in the
    // order bottom-left, bottom-right, top-right, top-left; tinted and faded.
    virtual void drawTexture(TextureHandle texture, const Rect& source, const Vec2 corners[4],
                             Color4B color) = 0;
    virtual void endFrame() = 0;
    // The last presented frame (for screenshots and pixel tests).
    virtual bool readFrame(Image* out) = 0;
    // Writes the last presented frame as a PNG file.
    virtual bool saveFramePng(const std::string& path) = 0;

    // Sound effects: loading gives a handle, each play a channel that stop() takes.
    virtual SoundHandle loadSound(const std::string& fullPath) = 0;
    virtual void unloadSound(SoundHandle sound) = 0;
    virtual int playSound(SoundHandle sound, bool loop, float volume) = 0;  // -1: not played
    virtual void stopChannel(int channel) = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual void pauseAllChannels() = 0;
    virtual void resumeAllChannels() = 0;
    virtual void stopAllChannels() = 0;

    // Background music: one at a time.
    virtual bool playMusic(const std::string& fullPath, bool loop, float volume) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;

    // The on-screen keyboard (desktop: SDL text input) is shown while a text field is attached.
    virtual void setTextInputActive(bool active) = 0;

    // Whether the back key on the first screen leaves the program at once, as a
    // browser's back leaves a page: there the game asks no question before leaving.
    virtual bool backLeavesProgram() const { return false; }

    // Says a text to the player's screen reader (a browser's live region); a
    // backend without one says nothing.
    virtual void announce(const std::string& text) {}

    // The system clipboard (desktop: SDL's); a backend without one keeps nothing.
    virtual void setClipboardText(const std::string& text) {}

    // Whether the player has a hardware keyboard (a desktop), as the backend
    // sets it: the game then names its keys in its help. Key presses and typed
    // text reach the director whatever it says (engine/Keyboard.h).
    bool hasKeyboard() const { return keyboard_; }
    void setHasKeyboard(bool keyboard) { keyboard_ = keyboard; }

  private:
    bool keyboard_ = false;
};

}  // namespace engine
