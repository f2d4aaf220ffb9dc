// In the browser a loop of our own would never give the page a turn: each frame is called
// from the page's animation frames instead, and run() never returns to its caller.
#include <emscripten.h>

#include <algorithm>

#include "engine/FrameLoop.h"
#include "platform/Clock.h"
#include "platform/Service.h"

namespace acre {

void FrameLoop::run() {
    static FrameLoop* loop = this;
    static double last = Service<Clock>::get().now();
    emscripten_set_main_loop(
        [] {
            const double now = Service<Clock>::get().now();
            loop->frame(std::clamp(now - last, 0.0, kMaxDelta));
            last = now;
        },
        0, true);
}

}  // namespace acre
