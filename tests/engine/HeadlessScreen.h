// A headless renderer and canvas for engine tests, with pixel reads of the frame drawn so far.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/Renderer.h"
#include "engine/SdlCanvas.h"

namespace acre::test {

struct HeadlessScreen {
    explicit HeadlessScreen(int width = 320, int height = 568) {
        renderer = Renderer::create({true, width, height, "test"});
        if (renderer) canvas = std::make_unique<SdlCanvas>(*renderer);
    }
    // The colour of the design point (x, y) in the frame drawn so far.
    SDL_Color pixelAt(float x, float y) const {
        const ViewMapping& m = renderer->pixelMapping();
        SDL_Rect one{int(m.toSurfaceX(x)), int(m.toSurfaceY(y)), 1, 1};
        SurfacePtr s = renderer->readPixels(&one);
        const auto* p = static_cast<const Uint8*>(s->pixels);
        return {p[0], p[1], p[2], p[3]};
    }

    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<SdlCanvas> canvas;
};

}  // namespace acre::test
