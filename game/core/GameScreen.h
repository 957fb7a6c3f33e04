#pragma once
// What every screen reads the game with: the shared store, the profile in use
// and its slot. A screen derives from GameScreen instead of engine::Layer.
#include "core/Profile.h"
#include "engine/Node.h"
#include "engine/UserDefault.h"

class GameScreen : public engine::Layer {
  protected:
    static engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
    // Read at each call: a screen that changes the slot sees the new one.
    static profile::Profile profile() { return profile::Profile::current(); }
    static int slot() { return profile().slot(); }
};
