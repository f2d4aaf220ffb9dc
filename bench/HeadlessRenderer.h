// The renderer of the frame benchmarks: SDL's offscreen driver at the design size, 640 x 1136
// (OpenGL on Mesa llvmpipe here).
#pragma once

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Renderer.h"

namespace acre::bench {

// Null, with the benchmark skipped, when there is none.
inline std::unique_ptr<Renderer> headlessRenderer(benchmark::State& state) {
    RendererOptions options;
    options.headless = true;
    auto renderer = Renderer::create(options);
    if (!renderer) state.SkipWithError("no renderer");
    return renderer;
}

}  // namespace acre::bench
