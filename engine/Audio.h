#pragma once
// Sound effects and background music, by the names the game uses. Every play
// is recorded, so that a test can read which sounds a walk played.
#include <map>
#include <string>
#include <vector>

#include "engine/Backend.h"

namespace engine {

class Audio {
  public:
    static Audio* getInstance();

    void preloadEffect(const std::string& name);
    // Returns a handle that stopEffect takes (0 when nothing could be played).
    unsigned playEffect(const std::string& name, bool loop = false);
    void stopEffect(unsigned handle);
    void unloadEffect(const std::string& name);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }

    void preloadBackgroundMusic(const std::string& name) {}
    void playBackgroundMusic(const std::string& name, bool loop = false);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }
    const std::string& getBackgroundMusic() const { return music_; }

    struct Played {
        std::string kind;  // "effect" or "music"
        std::string name;
        bool loop;
        float volume;  // the volume of its kind when it started
    };
    const std::vector<Played>& played() const { return played_; }
    // Names played (effects and music), in order.
    std::vector<std::string> playedNames() const;
    void clearPlayed() { played_.clear(); }

    // Forgets loaded sounds (the backend is going away).
    void reset();

  private:
    SoundHandle load(const std::string& name);
    std::map<std::string, SoundHandle> sounds_;
    std::map<unsigned, int> channels_;  // handle -> backend channel
    unsigned nextHandle_ = 1;
    float effectsVolume_ = 1, musicVolume_ = 1;
    std::string music_;
    bool musicPlaying_ = false, musicPaused_ = false, musicLoop_ = false;
    std::vector<Played> played_;
};

}  // namespace engine
