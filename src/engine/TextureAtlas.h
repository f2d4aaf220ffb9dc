// Many small rasters in one texture, packed on shelves, so that drawing them needs no texture
// switches (which cost the renderer more than the drawing itself). Each raster gets a border of
// its own edge pixels, so filtering never reaches a neighbour. When the atlas is full it starts
// empty again and bumps its generation: holders of an older place make their raster again.
// It starts again at most once a second; when it fills faster, rasters are refused instead
// (their holders keep a texture of their own) so a working set larger than the atlas does not
// make everything again every frame. A raster added during a frame is drawn from a texture of
// its own until the next frame begins, and copied in then: changing the atlas while the frame
// draws from it made llvmpipe finish everything drawn so far, at every new raster (25 ms a
// frame for 50 new rasters, measured).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/SdlHandles.h"

namespace acre {

class TextureAtlas {
  public:
    static constexpr uint64_t kFramesBetweenResets = 60;

    // Rasters up to `maxSide` pixels on each side are taken.
    TextureAtlas(SDL_Renderer* renderer, int size, int maxSide);

    // Copies `surface` in; its place in texture(), or nothing when it is too large, the atlas
    // is refusing, or SDL failed (logged). The place holds the pixels from the next
    // beginFrame(); draw it through locate().
    std::optional<SDL_Rect> add(SDL_Surface* surface);
    // Where a place's pixels are drawn from now: the atlas, or the texture of a raster added
    // since the frame began.
    struct Source {
        SDL_Texture* texture = nullptr;
        SDL_Rect rect{0, 0, 0, 0};
    };
    Source locate(const SDL_Rect& place) const;
    // Before a frame's first draw: copies the rasters added since into the texture.
    void beginFrame();
    // A place handed out in `generation` is valid while this is the generation.
    uint64_t generation() const { return generation_; }
    SDL_Texture* texture() const { return texture_.get(); }
    // The texture's bytes once made (it is made with the first raster), else 0.
    int64_t bytes() const { return texture_ ? int64_t(size_) * size_ * 4 : 0; }
    void endFrame() { ++frame_; }
    int resets() const { return resets_; }
    // The share of the texture's area handed out since it last started again, 0 to 1.
    double fill() const;

  private:
    std::optional<SDL_Rect> allocate(int w, int h);
    bool createTexture();

    struct Shelf {
        int y = 0, height = 0, used = 0;
    };
    struct Staged {
        SDL_Rect slot;  // framed, in the atlas
        SurfacePtr framed;
        TexturePtr texture;
    };
    std::vector<Staged> staged_;
    SDL_Renderer* renderer_;
    int size_, maxSide_;
    TexturePtr texture_;
    bool failed_ = false;
    std::vector<Shelf> shelves_;
    uint64_t generation_ = 1;
    uint64_t frame_ = 0, lastReset_ = 0;
    int resets_ = 0;
};

}  // namespace acre
