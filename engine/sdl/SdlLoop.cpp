/*
 * Drives the director from SDL's performance counter: a frame's time is the distance between the
 * starts of two turns, so what one turn spends on drawing and sleeping is what the next frame
 * advances.
 */
#include "engine/sdl/SdlLoop.h"

#include <SDL.h>

#include "engine/Director.h"
#include "engine/sdl/SdlInput.h"

namespace engine {
namespace {
constexpr double kMaxFrameTime = 0.25;  // a longer pause (a blocking search, a dragged window) counts as this
}

void runWindowLoop(SdlInput& input, const std::function<bool()>& keepGoing) {
    Director* director = Director::getInstance();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    bool first = true;
    for (;;) {
        input.pollEvents();
        if (director->isEnded() || (keepGoing && !keepGoing())) break;
        if (!director->isAnimating()) {  // in the background: sleep until something happens
            input.waitEvents(100);
            last = SDL_GetPerformanceCounter();
            first = true;
            continue;
        }
        const Uint64 start = SDL_GetPerformanceCounter();
        // The first frame, and the first after a wait, has no earlier frame to measure from and
        // counts as one interval.
        double dt = first ? director->getAnimationInterval() : (start - last) / frequency;
        first = false;
        last = start;
        if (dt > kMaxFrameTime) dt = kMaxFrameTime;
        if (!director->mainLoop(static_cast<float>(dt))) break;
        const double spent = (SDL_GetPerformanceCounter() - start) / frequency;
        const double left = director->getAnimationInterval() - spent;
        // With an interval of 1/60 s and 5 ms spent, 11.67 ms are left and the delay is 11; the
        // fraction is cut off.
        if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000));
    }
}

}  // namespace engine
