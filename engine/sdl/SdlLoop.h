#pragma once
// The game on real time in its window. Each turn handles the pending events,
// runs one frame of the time that passed, then sleeps for what is left of the
// frame's interval (the director's animation interval). With a renderer that
// waits for the display's refresh the frame itself takes that time; on a still
// screen the director draws nothing, so the turn is mostly sleep either way.
// In the background (the window lost the focus, the app was paused) it waits
// for events instead of running frames.
#include <functional>

namespace engine {

class SdlInput;

// Runs until the director ends, or `keepGoing` (asked once a turn, may be empty) says no.
void runWindowLoop(SdlInput& input, const std::function<bool()>& keepGoing = {});

}  // namespace engine
