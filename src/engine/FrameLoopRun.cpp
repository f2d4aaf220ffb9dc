// The desktop's real-time loop: frames at 60 a second until the window closes.
#include <SDL.h>

#include <algorithm>

#include "engine/FrameLoop.h"
#include "platform/Clock.h"
#include "platform/Service.h"

namespace acre {

void FrameLoop::run() {
    double last = Service<Clock>::get().now();
    while (!quit_) {
        const double start = Service<Clock>::get().now();
        frame(std::clamp(start - last, 0.0, kMaxDelta));
        last = start;
        const double left = kFrameTime - (Service<Clock>::get().now() - start);
        if (left > 0.001) SDL_Delay(Uint32(left * 1000));
    }
}

}  // namespace acre
