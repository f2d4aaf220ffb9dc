// The desktop's real-time loop: frames at up to 60 a second until the window closes. The time
// a frame leaves goes to the spare-time work, else to SDL's event wait, which is also where a
// still screen with nothing due sleeps until its next timer or input.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/FrameLoop.h"
#include "platform/Clock.h"
#include "platform/Service.h"

namespace acre {

void FrameLoop::run() {
    // Real time, also under a manual clock (--clock T in a window), which moves with it from T.
    const SystemClock real;
    auto now = [&real] { return real.now(); };
    // SDL's offscreen driver has no event wait of its own (SDL would look every millisecond)
    // and no input: it sleeps, and a quit (a signal) is seen when the sleep ends.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool offscreen = driver && std::string_view(driver) == "offscreen";
    double last = now();
    double slept = 0;  // the wait chosen after the last frame
    while (!quit_) {
        const double start = now();
        if (auto* manual = dynamic_cast<ManualClock*>(&Service<Clock>::get()))
            manual->advance(std::max(0.0, start - last));
        // A planned sleep is real time for the timers; a longer stall (a debugger) is not.
        frame(std::clamp(start - last, 0.0, slept + kMaxDelta));
        last = start;
        const double work = now() - start;
        double left = kFrameTime - work;
        if (spare_ && spare_(std::max(left, 0.0), work)) left = kFrameTime - (now() - start);
        const double wait = std::max(left, idleSeconds());
        slept = std::max(wait, kFrameTime);
        if (wait <= 0.001 || quit_) continue;
        const int ms = int(std::lround(wait * 1000));
        if (offscreen)
            SDL_Delay(Uint32(ms));
        else
            SDL_WaitEventTimeout(nullptr, ms);
    }
}

}  // namespace acre
