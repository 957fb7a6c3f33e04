/*
 * Separates the frame data from its playback: an Animation holds frames, delay and loop count and
 * can be shared, while each Animate keeps the progress of one run on one sprite. An Animate is run
 * like other timed actions, by the ActionManager or inside a Sequence or Repeat. The cache hands
 * out borrowed pointers, so a caller that keeps an animation beyond its removal must retain it.
 */
#pragma once
// Frame animation: an Animation is a list of sprite frames shown in turn;
// Animate plays one on a sprite; the AnimationCache keeps animations by name.
#include <map>
#include <string>
#include <vector>

#include "engine/Action.h"

namespace engine {

class SpriteFrame;

class Animation : public Ref {
  public:
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerFrame,
                             unsigned loops = 1);
    bool init(const std::vector<SpriteFrame*>& frames, float delayPerFrame, unsigned loops);
    ~Animation() override;
    // Ignores null; a frame added twice is retained twice and shown twice.
    void addSpriteFrame(SpriteFrame* frame);
    void addSpriteFrameWithFileName(const std::string& file);
    const std::vector<SpriteFrame*>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delay_; }
    void setDelayPerUnit(float d) { delay_ = d; }
    unsigned getLoops() const { return loops_; }
    void setLoops(unsigned n) { loops_ = n; }
    // When set, Animate::stop puts back the frame the sprite had at the start; otherwise the last
    // shown frame stays.
    void setRestoreOriginalFrame(bool r) { restore_ = r; }
    bool getRestoreOriginalFrame() const { return restore_; }
    // Covers all loops: 5 frames at 0.1 with 2 loops last 1 second. Without frames it is 0.
    float getDuration() const { return delay_ * frames_.size() * loops_; }

  private:
    std::vector<SpriteFrame*> frames_;  // retained
    float delay_ = 0.1f;
    unsigned loops_ = 1;
    bool restore_ = false;
};

class Animate : public ActionInterval {
  public:
    static Animate* create(Animation* animation);
    bool init(Animation* animation);
    ~Animate() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Animation* getAnimation() const { return animation_; }

  private:
    Animation* animation_ = nullptr;   // retained
    SpriteFrame* original_ = nullptr;  // retained while running
    // Index of the frame last set in this run, or -1 before the first.
    int shown_ = -1;
};

class AnimationCache {
  public:
    static AnimationCache* getInstance();
    void addAnimation(Animation* animation, const std::string& name);
    // Returns null for an unknown name; the result is not retained for the caller.
    Animation* animationByName(const std::string& name) const;
    void removeAnimationByName(const std::string& name);
    void removeAll();

  private:
    std::map<std::string, Animation*> animations_;  // retained
};

}  // namespace engine
