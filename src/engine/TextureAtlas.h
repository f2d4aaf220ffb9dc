// Many small rasters in a few textures, packed on a skyline, so that drawing them needs few
// texture switches (which cost the renderer more than the drawing itself). Each raster gets a
// border of its own edge pixels, so filtering never reaches a neighbour. The atlas is a stack of
// pages, each made when the ones before are full: a start that draws little does not clear a
// whole square atlas (16 MB took 5 ms in llvmpipe, measured), and a page is never copied to
// grow. When every page is full the atlas starts empty again and bumps its generation: holders
// of an older place make their raster again. It starts again at most once a second; when it
// fills faster, what is drawn needs more room than the pages hold, and it makes more pages, up
// to a limit (past it, rasters are refused and their holders keep a texture of their own), so
// a working set larger than the atlas stays in it and is not made again and again. A place its
// holder gives back (a text not drawn for a while: a timer makes a new one every second) is
// taken again by a later raster that fits in it. A raster added
// during a frame is drawn from a texture of its own until the next frame begins, and copied in
// then: changing the atlas while the frame draws from it made llvmpipe finish everything drawn
// so far, at every new raster (25 ms a frame for 50 new rasters, measured).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/Renderer.h"
#include "engine/SdlHandles.h"

namespace acre {

class TextureAtlas {
  public:
    static constexpr uint64_t kFramesBetweenResets = 60;
    // Rests of a place taken again narrower than this are not worth keeping.
    static constexpr int kMinFreeSide = 8;

    // `pages` pages of `width` x `pageRows` pixels, up to `maxPages` when it fills again soon
    // after it started again, taking rasters that fit a page with their border. `renderer`
    // must outlive the atlas.
    TextureAtlas(const Renderer& renderer, int width, int pageRows, int pages, int maxPages = 0);
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    // Copies `surface` in; its place, or nothing when it is too large, the atlas
    // is refusing, or SDL failed (logged). The place holds the pixels from the next
    // beginFrame(); draw it through locate().
    std::optional<SDL_Rect> add(SDL_Surface* surface);
    // Where a place's pixels are drawn from now: its page, or the texture of a raster added
    // since the frame began.
    struct Source {
        SDL_Texture* texture = nullptr;
        SDL_Rect rect{0, 0, 0, 0};
    };
    Source locate(const SDL_Rect& place) const;
    // Whether `texture` is one of the pages (they live until releaseTextures(); a raster's own
    // texture of this frame goes at the next beginFrame()).
    bool isPage(const SDL_Texture* texture) const;
    // Gives back `place` (from add(), handed out in `generation`), whose holder no longer draws
    // it: a later raster that fits takes it. A place of an older generation is already free.
    void release(const SDL_Rect& place, uint64_t generation);
    // Before a frame's first draw: copies the rasters added since into their pages.
    void beginFrame();
    // A place handed out in `generation` is valid while this is the generation.
    uint64_t generation() const { return generation_; }
    // The pages made so far (the first is made with the first raster), and their bytes.
    int pages() const { return int(pages_.size()); }
    int64_t bytes() const { return int64_t(pages_.size()) * width_ * pageRows_ * 4; }
    void endFrame() { ++frame_; }
    int resets() const { return resets_; }
    // Drops every page (the device that held them was lost): every place handed out is no
    // longer valid, and pages are made again as rasters come.
    void releaseTextures();
    // The share of every page it may make handed out since it last started again, 0 to 1.
    double fill() const;

  private:
    struct Packer;
    struct Page {
        TexturePtr texture;
        std::unique_ptr<Packer> packer;
    };
    struct Staged {
        SDL_Rect slot;  // framed, in the atlas
        SurfacePtr framed;
        TexturePtr texture;
    };
    std::optional<SDL_Rect> allocate(int w, int h);
    // A place on the pages made so far, else on a new page; nothing when none is left.
    std::optional<SDL_Rect> place(int w, int h);
    // The tightest place given back that `w` x `h` fits in; what it leaves is given back.
    std::optional<SDL_Rect> reuse(int w, int h);
    // A new empty page while there are fewer than `limit`; false when no more may or can be
    // made.
    bool addPage(int limit);
    // Every place handed out is given up (a new generation).
    void forgetPlaces();
    // A place's page, and where it is on that page.
    std::pair<const Page*, SDL_Rect> onPage(const SDL_Rect& place) const;

    std::vector<Staged> staged_;
    std::vector<SDL_Rect> free_;  // framed places given back, in atlas coordinates
    const Renderer& renderer_;
    int width_, pageRows_, maxPages_, grownPages_;
    std::vector<Page> pages_;
    bool failed_ = false;    // a page could not be made: no more are tried
    int64_t handedOut_ = 0;  // pixels, since it last started again
    uint64_t generation_ = 1;
    uint64_t frame_ = 0, lastReset_ = 0;
    int resets_ = 0;
};

}  // namespace acre
