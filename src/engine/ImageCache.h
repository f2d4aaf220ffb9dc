// Pictures as textures, loaded once. PNG (and anything else SDL_image reads) is kept at its own
// resolution; an SVG is rasterised at the pixel size it is drawn, rounded up to a size bucket
// (steps of about 19 %), so it stays sharp at any window size while a slowly scaling picture
// does not rasterise again every frame; its rasters are kept on disk by the raster cache. An
// SVG of one colour looks the same at any size, so it is drawn from its own-size raster. Names
// are resolved to files by an injectable resolver (the search paths). A name that cannot be
// found or read is logged once and then stays missing. Small rasters go into the shared atlas,
// larger ones get a texture of their own; a picture only measured makes none. Rasters not drawn
// for a while, or whose atlas place was given up, are made again when needed.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Canvas.h"
#include "engine/PathResolver.h"
#include "engine/RasterCache.h"
#include "engine/SdlHandles.h"
#include "engine/TextureAtlas.h"

namespace acre {

class ImageCache {
  public:
    // Frames a texture may go undrawn before it is dropped.
    static constexpr uint64_t kIdleFrames = 600;
    // A texture of its own (a large picture: megabytes) goes soon, swept every frame, so a
    // closed screen's background does not lie under the next one's; the raster cache makes it
    // again in a few milliseconds.
    static constexpr uint64_t kIdleFramesOwn = 10;
    // An SVG whose size moves into the next bucket up or down is drawn from the raster it has
    // until it stays there this long: a popup's opening no longer rasterises each bucket it
    // passes (megabytes for a few frames of overshoot, measured).
    static constexpr uint64_t kSettleFrames = 12;

    // The renderer and the atlas must outlive the cache.
    ImageCache(const Renderer& renderer, TextureAtlas& atlas);

    // Null puts back the default, plainFileResolver().
    void setPathResolver(PathResolver resolver);
    // Where SVG rasters are kept between runs; by default nowhere.
    void setRasterCache(RasterCache cache) { rasterCache_ = std::move(cache); }
    RasterCache& rasterCache() { return rasterCache_; }

    struct Picture {
        SDL_Texture* texture = nullptr;
        SDL_Rect source{0, 0, 0, 0};  // the picture's part of `texture`
        bool opaque = false;          // no pixel is see-through: may be drawn without blending
    };
    // A texture for drawing `name` about `pixelW` × `pixelH` pixels large; null when missing.
    Picture texture(const std::string& name, float pixelW, float pixelH);
    // The picture's own size (an SVG's width and height), or nothing.
    std::optional<SizeF> naturalSize(const std::string& name);
    // Loaded, and no pixel of it is see-through.
    bool knownOpaque(const std::string& name) const;

    // A picture made in memory (a blurred capture) under `key`; kept until removed.
    void put(const std::string& key, TexturePtr texture, SizeF naturalSize);
    void remove(const std::string& key);

    // Ends a frame: drops textures idle for kIdleFrames (kIdleFramesOwn) frames.
    void endFrame();
    // Ends a frame the loop ran without drawing (a still screen): what the last drawn frame
    // showed is still shown, as if drawn again; the rest ages as in a drawn frame.
    void stillFrame();
    // Drops every texture (the device that held them was lost); pictures are made again as
    // they are drawn. One made in memory cannot be: its key draws nothing.
    void releaseTextures();

    struct Stats {
        int fileLoads = 0;            // files decoded (an SVG counts once per size rasterised)
        int cacheHits = 0;            // SVG rasters read from the raster cache instead
        int textures = 0;             // rasters held now (own textures and atlas places)
        int ownTextures = 0;          // of those, textures of their own
        int64_t ownTextureBytes = 0;  // and their pixels' bytes
    };
    Stats stats() const;

  private:
    struct Raster {
        TexturePtr own;  // or a place in the atlas:
        SDL_Rect slot{0, 0, 0, 0};
        uint64_t generation = 0;
        uint64_t lastUse = 0;
    };
    struct Entry {
        bool failed = false;
        bool svg = false;
        bool pinned = false;  // made in memory: never dropped, cannot be reloaded
        bool opaque = false;
        // An SVG whose every pixel is the same: scaled, never rasterised again.
        bool uniform = false;
        // The bucket it was last asked for and had no raster of, since which frame.
        int settling = 0;
        uint64_t settlingSince = 0;
        std::string path;
        std::string digest;  // an SVG's MD5, its name in the raster cache
        SizeF natural;
        SurfacePtr decoded;  // its own size, decoded to measure it: drawn or dropped this frame
        std::map<int, Raster> rasters;  // by size bucket; PNG uses bucket 0 only
    };

    Entry& entry(const std::string& name);
    // The raster of `surface`: in the atlas when it takes it, else a texture of its own.
    std::optional<Raster> makeRaster(SDL_Surface* surface, const std::string& what);
    bool valid(const Raster& r) const { return r.own || r.generation == atlas_.generation(); }
    Picture picture(Raster& r, const Entry& e);
    Picture svgRaster(Entry& e, float pixelW, float pixelH);
    // The raster of an SVG at `bucket` (w × h pixels): from the raster cache, else rasterised
    // and kept there.
    SurfacePtr rasteriseSvg(Entry& e, int bucket, int w, int h);

    const Renderer& renderer_;
    TextureAtlas& atlas_;
    PathResolver resolver_;
    RasterCache rasterCache_;
    std::unordered_map<std::string, Entry> entries_;
    // Entries holding a decoded surface until the frame ends. Map nodes stay put, and remove()
    // drops only put() pictures, which are never decoded.
    std::vector<Entry*> decoded_;
    uint64_t frame_ = 0;
    int fileLoads_ = 0;
    int cacheHits_ = 0;
};

}  // namespace acre
