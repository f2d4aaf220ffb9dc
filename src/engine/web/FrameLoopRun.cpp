// In the browser a loop of our own would never give the page a turn: each frame is called
// from the page's animation frames instead, and run() never returns to its caller. The frame
// time is the page's own; a manual clock (the page's ?clock=T) moves with it from T, as in the
// desktop's window (and with play-script commands). A frame with nothing changed is
// not drawn (no GL call at all); its update still runs, so that what the page's own calls
// (host answers, scripts) start goes on at the page's pace.
#include <emscripten.h>

#include <algorithm>

#include "engine/FrameLoop.h"
#include "platform/Clock.h"
#include "platform/Service.h"

namespace acre {

void FrameLoop::run() {
    static FrameLoop* loop = this;
    static double last = emscripten_get_now() / 1000;
    emscripten_set_main_loop(
        [] {
            const double now = emscripten_get_now() / 1000;
            if (auto* manual = dynamic_cast<ManualClock*>(&Service<Clock>::get()))
                manual->advance(std::max(0.0, now - last));
            loop->frame(std::clamp(now - last, 0.0, kMaxDelta));
            last = now;
        },
        0, true);
}

}  // namespace acre
