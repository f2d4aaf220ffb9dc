// The Canvas on an SDL renderer: maps design units to the renderer's pixels, draws pictures
// and text from their caches (which share one texture atlas), fills (rotated) rectangles, keeps
// the clip stack (what lies wholly outside it is not drawn) and makes blurred captures of the
// frame. beginFrame/endFrame bracket every drawn frame. The canvas holds the renderer's
// textures: it must go before the renderer does.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/ImageCache.h"
#include "engine/Renderer.h"
#include "engine/TextCache.h"
#include "engine/TextureAtlas.h"

namespace acre {

class SdlCanvas final : public Canvas {
  public:
    // `renderer` must outlive the canvas.
    explicit SdlCanvas(Renderer& renderer, TextCache::FontFile font = TextCache::readDefaultFont());
    ~SdlCanvas() override;
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    // Picture names to files (the search paths); by default a name is a path.
    void setPathResolver(PathResolver resolver);

    // Clears the surface and the clip stack.
    void beginFrame();
    // Lets the caches drop what was not used for a while.
    void endFrame();
    // Ends a frame the loop ran without drawing (a still screen). The caches age by the
    // loop's frames, not only the drawn ones: counting drawn frames alone kept closed screens'
    // pictures and texts in memory far longer while the screen was still (a higher peak).
    void stillFrame();
    // After the graphics device was lost: every texture is dropped and the renderer made
    // again; pictures and texts are made anew as they are drawn, blurred captures are not (a
    // popup's background is then plain until it is opened again). False when no renderer
    // could be made.
    bool resetDevice();

    ImageCache& images() { return images_; }
    TextCache& texts() { return texts_; }
    TextureAtlas& atlas() { return atlas_; }

    // The textures the canvas holds now (pictures', texts', captures' and the atlas) and their
    // pixels' bytes.
    struct Holdings {
        int textures = 0;
        int64_t bytes = 0;
        friend bool operator==(const Holdings&, const Holdings&) = default;
    };
    Holdings holdings() const;

    SizeF designSize() const override;
    void drawImage(const std::string& image, const DrawBox& box, float alpha) override;
    std::optional<SizeF> imageSize(const std::string& image) override;
    bool knownOpaque(const std::string& image) const override { return images_.knownOpaque(image); }
    void fillRect(const DrawBox& box, Color color, float alpha) override;
    void drawText(const std::string& utf8, const TextStyle& style, const DrawBox& box,
                  float alpha) override;
    SizeF measureText(const std::string& utf8, const TextStyle& style, float maxWidth = 0) override;
    void pushClip(const DrawBox& box) override;
    void popClip() override;
    // Keys look like "@blur/3"; the last kKeptCaptures stay valid, older ones are released.
    std::string captureBlurred(float radius) override;

    static constexpr size_t kKeptCaptures = 4;
    // The atlas that pictures and texts share: up to two pages of 2048 x 512 pixels, taking
    // rasters up to 510 pixels a side (512 with their border). A day of play starts them again
    // three or four times, at popups that take 20 to 80 ms to open anyway (10 to 20 ms more);
    // a third page, 4 MB more at the day's peak, kept it to once (measured).
    static constexpr int kAtlasWidth = 2048;
    static constexpr int kAtlasPageRows = 512;
    static constexpr int kAtlasPages = 2;
    // More pages when what a frame draws does not fit two: 3,000 objects with 1,000 texts of
    // their own took four.
    static constexpr int kAtlasMaxPages = 8;

  private:
    void applyClip();
    // Whether any of `dst`, turned by `angle` about `pivot` (relative to its corner), lies
    // inside the clip.
    bool visible(const SDL_FRect& dst, float angle, SDL_FPoint pivot) const;
    void copy(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& dst, float angle,
              SDL_FPoint pivot, SDL_RendererFlip flip, SDL_BlendMode blend, Uint8 alpha);
    // Gives the batch to SDL.
    void flush();

    Renderer& renderer_;
    // Upright draws from one atlas page in a row, in one blend mode, go to SDL as one list of
    // triangles (the alpha in the vertices): a copy each was a draw call each for the renderer,
    // most of the game thread's time in a frame of 3,000 objects (measured). Anything else
    // drawn, a clip change, a read-back or a present gives it to SDL first. Not on the
    // software renderer, whose triangles do not give its copies' pixels.
    struct Batch {
        SDL_Texture* texture = nullptr;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    Batch batch_;
    bool batching_ = false;
    TextureAtlas atlas_;
    ImageCache images_;
    TextCache texts_;
    std::vector<SDL_Rect> clips_;
    std::deque<std::string> captures_;
    int captureCount_ = 0;
};

}  // namespace acre
