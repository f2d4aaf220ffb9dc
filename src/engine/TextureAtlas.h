// Many small rasters in one texture, packed on shelves, so that drawing them needs no texture
// switches (which cost the renderer more than the drawing itself). Each raster gets a border of
// its own edge pixels, so filtering never reaches a neighbour. When the atlas is full it starts
// empty again and bumps its generation: holders of an older place make their raster again.
// It starts again at most once a second; when it fills faster, rasters are refused instead
// (their holders keep a texture of their own) so a working set larger than the atlas does not
// make everything again every frame.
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
    // is refusing, or SDL failed (logged).
    std::optional<SDL_Rect> add(SDL_Surface* surface);
    // A place handed out in `generation` is valid while this is the generation.
    uint64_t generation() const { return generation_; }
    SDL_Texture* texture() const { return texture_.get(); }
    // The texture's bytes once made (it is made with the first raster), else 0.
    int64_t bytes() const { return texture_ ? int64_t(size_) * size_ * 4 : 0; }
    void endFrame() { ++frame_; }
    int resets() const { return resets_; }

  private:
    std::optional<SDL_Rect> allocate(int w, int h);
    bool createTexture();

    struct Shelf {
        int y = 0, height = 0, used = 0;
    };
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
