// The drawing surface of the game: an SDL window (resizable, sharp at any size) or, headless,
// an offscreen one that needs no display. It fixes the design size once from the surface's
// pixels (the start-up screen fit), maps design units to pixels, clears and presents frames
// and reads them back as PNG screenshots. It asks SDL for an accelerated renderer first and
// takes the software renderer only when none exists.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/Canvas.h"
#include "engine/DesignFit.h"
#include "engine/SdlHandles.h"

namespace acre {

struct RendererOptions {
    bool headless = false;  // SDL's offscreen video driver: no display needed
    // The window's size in screen points, or headless the surface's size in pixels.
    int width = kDesignWidth;
    int height = kDesignHeight;
    std::string title = "Acre";
    // A window larger than the display's usable area is shrunk to fit it, keeping the
    // design's aspect ratio exactly.
    bool fitToDisplay = false;
};

class Renderer {
  public:
    // Nothing (and a logged reason) when SDL cannot give a window and a renderer.
    static std::unique_ptr<Renderer> create(const RendererOptions& options);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    SDL_Renderer* sdl() const { return renderer_; }
    SDL_Window* window() const { return window_; }
    bool headless() const { return headless_; }
    // The SDL renderer's name ("opengl", "software", ...) and whether it is accelerated.
    const std::string& name() const { return name_; }
    bool accelerated() const { return accelerated_; }

    // Fixed at creation from the surface's pixel size (fitDesignSize).
    SizeF designSize() const { return design_; }
    // Design units to output pixels (drawing) and to window points (mouse input).
    const ViewMapping& pixelMapping() const { return pixels_; }
    const ViewMapping& windowMapping() const { return points_; }
    // The window in points (touch positions arrive as fractions of it).
    SizeF windowSize() const { return windowSize_; }
    // After the window changed size: the design size stays, the mapping follows the new
    // size (letterboxed when the aspect ratio differs).
    void updateMapping();

    // Clears the whole surface to black and limits drawing to the design area.
    void beginFrame();
    // Whoever holds draws not yet given to SDL (the canvas's batch) gives them here; the
    // renderer asks for them before it reads the frame back or presents it. Empty: none.
    void setPendingDraws(std::function<void()> flush) { pendingDraws_ = std::move(flush); }
    // `meanwhile`, while it returns true, runs in slices as long as an offscreen surface waits
    // for the frame before to be rasterised (work that would otherwise wait: downloads).
    void present(const std::function<bool()>& meanwhile = {});
    // The pixels drawn so far this frame (before present), RGBA; `area` in pixels, or all.
    SurfacePtr readPixels(const SDL_Rect* area = nullptr) const;
    // Writes the frame drawn so far as a PNG; false (and logged) on failure.
    bool saveScreenshot(const std::string& path) const;
    // The design area in output pixels.
    SDL_Rect designRect() const;

    // After the graphics device was lost (a browser's WebGL context, a driver reset): a new
    // SDL renderer (in the browser on a new window on the same canvas) with the same design
    // size. Every texture of the old one is gone with it: whoever holds textures drops them
    // first. False (and logged) when none could be made.
    bool recreate();

  private:
    Renderer() = default;
    bool makeWindow(int width, int height);
    bool makeRenderer();
    void destroyRenderer();

    // Owned: destroyed by the destructor (the renderer also by destroyRenderer()).
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::function<void()> pendingDraws_;
    bool headless_ = false;
    std::string title_;
    bool accelerated_ = false;
    std::string name_;
    struct FramePacing;
    std::unique_ptr<FramePacing> pacing_;  // offscreen OpenGL only
    SizeF design_;
    SizeF windowSize_;
    ViewMapping pixels_;
    ViewMapping points_;
};

}  // namespace acre
