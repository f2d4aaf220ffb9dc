// Whether the picture on screen may be out of date. Whatever changes what a frame would show
// raises it: the UI toolkit's objects when a property, a text, a picture or a page changes on
// the stage, the alert, the overlays, a resize or a lost device, a picture still settling on
// its raster; a video player raises it for each new picture. The frame loop draws and presents
// a frame only when it was raised since the last frame it drew.
#pragma once

#include <cstdint>

namespace acre {

class Redraw {
  public:
    static void request() { ++generation_; }
    // Goes up with every request; the loop compares it with the one it last drew.
    static uint64_t generation() { return generation_; }

  private:
    static inline uint64_t generation_ = 0;
};

}  // namespace acre
