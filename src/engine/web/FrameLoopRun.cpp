// In the browser a loop of our own would never give the page a turn: each frame is called
// from the page's animation frames instead, and run() never returns to its caller. The frame
// time is the page's own; a manual clock (the page's ?clock=, for tests) stays where it is,
// moved only by play-script commands, as in a headless run. An animation frame with nothing
// to draw, no input and no work due does nothing at all.
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>

#include "engine/FrameLoop.h"

namespace acre {

void FrameLoop::run() {
    static FrameLoop* loop = this;
    static double last = emscripten_get_now() / 1000;
    static double idle = 0;  // how long the update had no work, after the last frame
    emscripten_set_main_loop(
        [] {
            const double now = emscripten_get_now() / 1000;
            SDL_PumpEvents();
            if (now < last + idle && !SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
            // A planned pause is real time for the timers; a tab in the background is not.
            loop->frame(std::clamp(now - last, 0.0, std::max(idle, kFrameTime) + kMaxDelta));
            last = now;
            idle = loop->idleSeconds();
        },
        0, true);
}

}  // namespace acre
