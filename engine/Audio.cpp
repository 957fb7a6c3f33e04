/*
 * Maps the game's sound names to backend handles and channels. Effects are loaded on first use and
 * kept by name, and each successful play gets a handle of its own for stopping it later. Music is
 * passed to the backend by path, with its playing, paused and looping state kept here. Volumes and
 * play records are kept even without a backend.
 */
#include "engine/Audio.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {
namespace {
// Asked afresh for each use, since there may be no backend; callers check for null.
Backend* backend() {
    return Director::getInstance()->getBackend();
}
}  // namespace

Audio* Audio::getInstance() {
    static Audio instance;
    return &instance;
}

// Returns the cached handle or loads the sound. A failure gives 0 and is not cached, so the next
// request tries again.
SoundHandle Audio::load(const std::string& name) {
    auto it = sounds_.find(name);
    if (it != sounds_.end()) return it->second;
    std::string path = FileUtils::getInstance()->fullPathForSound(name);
    if (path.empty()) {
        reportMissing("sound", name);
        return 0;
    }
    SoundHandle handle = backend() ? backend()->loadSound(path) : 0;
    if (handle) sounds_[name] = handle;
    return handle;
}

void Audio::preloadEffect(const std::string& name) {
    load(name);
}

unsigned Audio::playEffect(const std::string& name, bool loop) {
    // Recorded before loading, so the list also holds effects that could not be played.
    played_.push_back({"effect", name, loop, effectsVolume_});
    SoundHandle sound = load(name);
    if (!sound || !backend()) return 0;
    int channel = backend()->playSound(sound, loop, effectsVolume_);
    if (channel < 0) return 0;
    // Counts up from 1, which leaves 0 free to mean that nothing was played.
    unsigned handle = nextHandle_++;
    channels_[handle] = channel;
    return handle;
}

// Unknown handles, including 0 and ones already stopped, are ignored.
void Audio::stopEffect(unsigned handle) {
    auto it = channels_.find(handle);
    if (it == channels_.end()) return;
    if (backend()) backend()->stopChannel(it->second);
    channels_.erase(it);
}

void Audio::unloadEffect(const std::string& name) {
    auto it = sounds_.find(name);
    if (it == sounds_.end()) return;
    if (backend()) backend()->unloadSound(it->second);
    sounds_.erase(it);
}

void Audio::pauseAllEffects() {
    if (backend()) backend()->pauseAllChannels();
}

void Audio::resumeAllEffects() {
    if (backend()) backend()->resumeAllChannels();
}

void Audio::stopAllEffects() {
    if (backend()) backend()->stopAllChannels();
    channels_.clear();
}

void Audio::setEffectsVolume(float volume) {
    // Limits the volume to 0 to 1: 1.5 becomes 1 and -0.2 becomes 0. It is stored as well, because
    // later plays pass it on.
    effectsVolume_ = volume < 0 ? 0 : volume > 1 ? 1 : volume;
    if (backend()) backend()->setEffectsVolume(effectsVolume_);
}

void Audio::playBackgroundMusic(const std::string& name, bool loop) {
    // The request is recorded and the state set before the file is looked up.
    played_.push_back({"music", name, loop, musicVolume_});
    music_ = name;
    musicPlaying_ = true;
    musicPaused_ = false;
    musicLoop_ = loop;
    std::string path = FileUtils::getInstance()->fullPathForSound(name);
    if (path.empty()) {
        reportMissing("sound", name);
        return;
    }
    if (backend()) backend()->playMusic(path, loop, musicVolume_);
}

void Audio::stopBackgroundMusic() {
    musicPlaying_ = false;
    musicPaused_ = false;
    if (backend()) backend()->stopMusic();
}

void Audio::pauseBackgroundMusic() {
    // Without started music there is nothing to pause, and the paused flag stays clear.
    if (!musicPlaying_) return;
    musicPaused_ = true;
    if (backend()) backend()->pauseMusic();
}

void Audio::resumeBackgroundMusic() {
    if (!musicPlaying_) return;
    musicPaused_ = false;
    if (backend()) backend()->resumeMusic();
}

// Without a backend, started music counts as playing until it is paused or stopped, even if it
// does not loop.
bool Audio::isBackgroundMusicPlaying() const {
    if (!musicPlaying_ || musicPaused_) return false;
    // Music played once ends by itself; looping music plays until stopped.
    return musicLoop_ || !backend() || backend()->isMusicPlaying();
}

void Audio::setBackgroundMusicVolume(float volume) {
    musicVolume_ = volume < 0 ? 0 : volume > 1 ? 1 : volume;
    if (backend()) backend()->setMusicVolume(musicVolume_);
}

std::vector<std::string> Audio::playedNames() const {
    std::vector<std::string> names;
    for (const Played& p : played_) names.push_back(p.name);
    return names;
}

// Needs the backend still in place, since the loaded sounds are unloaded through it before their
// handles are forgotten. Volumes, the play record and nextHandle_ are kept, so a handle from
// before the reset cannot match a later effect.
void Audio::reset() {
    if (backend()) {
        backend()->stopAllChannels();
        backend()->stopMusic();
        for (auto& [n, h] : sounds_) backend()->unloadSound(h);
    }
    sounds_.clear();
    channels_.clear();
    musicPlaying_ = false;
    music_.clear();
}

}  // namespace engine
