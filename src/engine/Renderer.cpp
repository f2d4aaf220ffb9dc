#include "engine/Renderer.h"

#include <SDL_image.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/Log.h"

namespace acre {
namespace {

// Sanitizer builds draw with the software renderer: Mesa's GL driver leaks when it is
// unloaded, where LeakSanitizer cannot see into it, and those runs are about our own code.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizerBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitizerBuild = true;
#else
constexpr bool kSanitizerBuild = false;
#endif
#else
constexpr bool kSanitizerBuild = false;
#endif

}  // namespace

// At most one frame in flight on an offscreen OpenGL surface, as a swap chain would keep.
struct Renderer::FramePacing {
    PFNGLFENCESYNCPROC fenceSync = nullptr;
    PFNGLCLIENTWAITSYNCPROC clientWaitSync = nullptr;
    PFNGLDELETESYNCPROC deleteSync = nullptr;
    void(APIENTRY* flush)() = nullptr;
    GLsync previous = nullptr;

    // Waits for the frame before, then sends this one off without waiting for it.
    void framePresented(const std::function<bool()>& meanwhile) {
        if (previous) {
            if (meanwhile) {
                while (clientWaitSync(previous, GL_SYNC_FLUSH_COMMANDS_BIT, 0) ==
                           GL_TIMEOUT_EXPIRED &&
                       meanwhile()) {
                }
            }
            clientWaitSync(previous, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
            deleteSync(previous);
        }
        previous = fenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        flush();
    }
};

std::unique_ptr<Renderer> Renderer::create(const RendererOptions& options) {
    if (options.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    const int started = SDL_InitSubSystem(SDL_INIT_VIDEO);
    // The choice is for this start only; a later window takes the environment's driver again.
    if (options.headless) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (started != 0) {
        Log::error("renderer: cannot start SDL video: {}", SDL_GetError());
        return nullptr;
    }
    int width = std::max(1, options.width), height = std::max(1, options.height);
    SDL_Rect usable;
    if (!options.headless && options.fitToDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        const double scale = std::min({1.0, usable.w * 0.95 / width, usable.h * 0.92 / height});
        if (scale < 1.0 && width == kDesignWidth && height == kDesignHeight) {
            // Widths in steps of 40 keep 640 : 1136 (= 40 : 71) exact.
            width = std::max(40, static_cast<int>(kDesignWidth * scale) / 40 * 40);
            height = width / 40 * 71;
        } else if (scale < 1.0) {
            width = std::max(1, static_cast<int>(width * scale));
            height = std::max(1, static_cast<int>(height * scale));
        }
    }
    std::unique_ptr<Renderer> r(new Renderer());
    r->headless_ = options.headless;
    r->title_ = options.title;
    if (!r->makeWindow(width, height) || !r->makeRenderer()) return nullptr;
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(r->renderer_, &pw, &ph);
    r->design_ = fitDesignSize(pw, ph);
    r->updateMapping();
    Log::info("renderer: {} ({}), {} {}x{} pixels, design size {}x{}", r->name_,
              r->accelerated_ ? "accelerated" : "software",
              options.headless ? "offscreen" : "window", pw, ph, r->design_.w, r->design_.h);
    return r;
}

Renderer::~Renderer() {
    destroyRenderer();
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Renderer::makeWindow(int width, int height) {
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= headless_ ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
    window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               width, height, flags);
    if (!window_) {
        Log::error("renderer: cannot create a {}x{} window: {}", width, height, SDL_GetError());
        return false;
    }
    return true;
}

bool Renderer::makeRenderer() {
    if (!kSanitizerBuild) {
        // A window waits for the display's refresh (no tearing); offscreen nothing is shown.
        const Uint32 vsync = headless_ ? 0 : SDL_RENDERER_PRESENTVSYNC;
        renderer_ = SDL_CreateRenderer(
            window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsync);
    }
    if (!renderer_ && !kSanitizerBuild) {
        Log::warn("renderer: no accelerated renderer ({}), using the software renderer",
                  SDL_GetError());
    }
    if (!renderer_) {
        // SDL may present the software renderer's surface through GL; not in sanitizer builds.
        if (kSanitizerBuild) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        Log::error("renderer: cannot create a renderer: {}", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    name_ = info.name ? info.name : "unknown";
    accelerated_ = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // An offscreen surface's swap does nothing, so nothing ever ended a frame's GL work:
    // llvmpipe then kept every frame's commands and textures (megabytes a frame, measured).
    // Each present now sends its frame off and waits for the one before, as a display's swap
    // chain does: memory stays flat and drawing the next frame overlaps rasterising this one.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::string_view(driver) == "offscreen" && name_ == "opengl") {
        auto pacing = std::make_unique<FramePacing>();
        pacing->fenceSync =
            reinterpret_cast<PFNGLFENCESYNCPROC>(SDL_GL_GetProcAddress("glFenceSync"));
        pacing->clientWaitSync =
            reinterpret_cast<PFNGLCLIENTWAITSYNCPROC>(SDL_GL_GetProcAddress("glClientWaitSync"));
        pacing->deleteSync =
            reinterpret_cast<PFNGLDELETESYNCPROC>(SDL_GL_GetProcAddress("glDeleteSync"));
        pacing->flush = reinterpret_cast<void(APIENTRY*)()>(SDL_GL_GetProcAddress("glFlush"));
        if (pacing->fenceSync && pacing->clientWaitSync && pacing->deleteSync && pacing->flush)
            pacing_ = std::move(pacing);
        else
            Log::warn("renderer: no GL fences; offscreen frames are not paced");
    }
    return true;
}

void Renderer::destroyRenderer() {
    if (pacing_ && pacing_->previous) pacing_->deleteSync(pacing_->previous);
    pacing_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
}

bool Renderer::recreate() {
    destroyRenderer();
#ifdef __EMSCRIPTEN__
    // Deleting the old WebGL context took the canvas's input handlers with it; a new window
    // on the same canvas registers them again.
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (!makeWindow(w, h)) return false;
#endif
    if (!makeRenderer()) return false;
    updateMapping();
    Log::info("renderer: made again after the device was lost: {}", name_);
    return true;
}

void Renderer::updateMapping() {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    windowSize_ = {float(ww), float(wh)};
    pixels_ = ViewMapping::fit(design_, float(pw), float(ph));
    points_ = ViewMapping::fit(design_, float(ww), float(wh));
}

SDL_Rect Renderer::designRect() const {
    const int x = int(std::lround(pixels_.offsetX)), y = int(std::lround(pixels_.offsetY));
    return {x, y, int(std::lround(pixels_.toSurfaceX(design_.w))) - x,
            int(std::lround(pixels_.toSurfaceY(design_.h))) - y};
}

void Renderer::beginFrame() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect area = designRect();
    SDL_RenderSetClipRect(renderer_, &area);
}

void Renderer::present(const std::function<bool()>& meanwhile) {
    if (pendingDraws_) pendingDraws_();
    SDL_RenderPresent(renderer_);
    if (pacing_) pacing_->framePresented(meanwhile);
}

SurfacePtr Renderer::readPixels(const SDL_Rect* area) const {
    if (pendingDraws_) pendingDraws_();
    SDL_Rect rect{0, 0, 0, 0};
    if (area) {
        rect = *area;
    } else {
        SDL_GetRendererOutputSize(renderer_, &rect.w, &rect.h);
    }
    SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, rect.w, rect.h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        Log::error("renderer: cannot make a {}x{} surface: {}", rect.w, rect.h, SDL_GetError());
        return nullptr;
    }
    if (SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_RGBA32, surface->pixels,
                             surface->pitch) != 0) {
        Log::error("renderer: cannot read the frame back: {}", SDL_GetError());
        return nullptr;
    }
    return surface;
}

bool Renderer::saveScreenshot(const std::string& path) const {
    SurfacePtr frame = readPixels();
    if (!frame) return false;
    if (IMG_SavePNG(frame.get(), path.c_str()) != 0) {
        Log::error("renderer: cannot write the screenshot {}: {}", path, IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace acre
