// The developer's overlay (F3): frame time, frames drawn, live UI objects, open windows and how
// full the texture atlas is, in a box at the top left, drawn over the game until F3 hides it
// again. Its figures are those of the frames drawn: they change nothing by themselves, so a
// still screen stays still with the overlay on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Redraw.h"

namespace acre {

class Canvas;

class DevOverlay {
  public:
    struct Figures {
        double frameSeconds = 0;
        uint64_t framesDrawn = 0;
        size_t liveObjects = 0;
        size_t openWindows = 0;
        double atlasFill = 0;  // 0 to 1
    };

    void toggle() {
        shown_ = !shown_;
        Redraw::request();
    }
    bool shown() const { return shown_; }
    // The overlay's lines for `figures`.
    static std::vector<std::string> lines(const Figures& figures);
    // Draws the lines when shown.
    void draw(Canvas& canvas, const Figures& figures) const;

  private:
    bool shown_ = false;
};

}  // namespace acre
