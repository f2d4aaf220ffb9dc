#include "engine/ImageCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/PictureFile.h"
#include "engine/Redraw.h"
#include "platform/Log.h"
#include "platform/Md5.h"

namespace acre {
namespace {

bool hasSvgExtension(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".svg";
}

bool isOpaque(SDL_Surface* s) {
    if (!SDL_ISPIXELFORMAT_ALPHA(s->format->format)) return s->format->palette == nullptr;
    if (s->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(s)) {
        // Read in place: a converted copy of a full-screen picture is megabytes of fresh memory.
        const Uint32 alpha = s->format->Amask;
        for (int y = 0; y < s->h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                              ptrdiff_t{y} * s->pitch);
            for (int x = 0; x < s->w; ++x) {
                if ((row[x] & alpha) != alpha) return false;
            }
        }
        return true;
    }
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return false;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + ptrdiff_t{y} * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            if (row[x * 4 + 3] != 255) return false;
        }
    }
    return true;
}

// Every pixel the same (read in place, as above); false where that would need a copy.
bool isUniform(SDL_Surface* s) {
    if (s->format->BytesPerPixel != 4 || SDL_MUSTLOCK(s)) return false;
    const Uint32 first = *static_cast<const Uint32*>(s->pixels);
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                          ptrdiff_t{y} * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            if (row[x] != first) return false;
        }
    }
    return true;
}

// Rasters larger than this on a side would only waste memory.
constexpr float kMaxRasterSide = 4096;

}  // namespace

ImageCache::ImageCache(const Renderer& renderer, TextureAtlas& atlas)
    : renderer_(renderer), atlas_(atlas) {
    setPathResolver(nullptr);
}

void ImageCache::setPathResolver(PathResolver resolver) {
    resolver_ = resolver ? std::move(resolver) : plainFileResolver();
}

std::optional<ImageCache::Raster> ImageCache::makeRaster(SDL_Surface* surface,
                                                         const std::string& what) {
    Raster r;
    r.lastUse = frame_;
    if (const auto slot = atlas_.add(surface)) {
        r.slot = *slot;
        r.generation = atlas_.generation();
        return r;
    }
    r.own.reset(SDL_CreateTextureFromSurface(renderer_.sdl(), surface));
    if (!r.own) {
        Log::error("picture {}: cannot make a texture: {}", what, SDL_GetError());
        return std::nullopt;
    }
    SDL_SetTextureBlendMode(r.own.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(r.own.get(), SDL_ScaleModeLinear);
    r.slot = {0, 0, surface->w, surface->h};
    return r;
}

ImageCache::Picture ImageCache::picture(Raster& r, const Entry& e) {
    r.lastUse = frame_;
    if (r.own) return {r.own.get(), r.slot, e.opaque};
    const TextureAtlas::Source s = atlas_.locate(r.slot);
    return {s.texture, s.rect, e.opaque};
}

bool ImageCache::knownOpaque(const std::string& name) const {
    const auto found = entries_.find(name);
    return found != entries_.end() && !found->second.failed && found->second.opaque;
}

ImageCache::Entry& ImageCache::entry(const std::string& name) {
    auto found = entries_.find(name);
    if (found != entries_.end()) return found->second;
    Entry& e = entries_[name];
    e.path = resolver_(name);
    if (e.path.empty()) {
        Log::error("picture not found: {}", name);
        e.failed = true;
        return e;
    }
    e.svg = hasSvgExtension(e.path);
    SurfacePtr surface;
    if (e.svg) {
        e.digest = Md5::ofFile(e.path);
        surface = rasterCache_.load(e.digest, 0);
        cacheHits_ += surface != nullptr;
    }
    if (!surface) {
        std::string why;
        surface = PictureFile::load(e.path, why);
        ++fileLoads_;
        if (!surface) {
            Log::error("picture {}: {} {}", name, e.path, why);
            e.failed = true;
            return e;
        }
        if (e.svg) rasterCache_.store(e.digest, 0, surface.get());
    }
    // An SVG loaded without a size comes at its own width and height.
    e.natural = {float(surface->w), float(surface->h)};
    e.opaque = isOpaque(surface.get());
    e.uniform = e.svg && isUniform(surface.get());
    // Made into a texture only when drawn: many pictures are measured at a size they are never
    // drawn at (megabytes for each full-screen one, measured).
    e.decoded = std::move(surface);
    decoded_.push_back(&e);
    return e;
}

SurfacePtr ImageCache::rasteriseSvg(Entry& e, int bucket, int w, int h) {
    if (bucket == 0 && e.decoded) return std::move(e.decoded);
    SurfacePtr surface = rasterCache_.load(e.digest, bucket);
    // SDL_image rounds the size asked for through floats and may make it a pixel larger: such
    // an entry is what rasterising would give again.
    const auto near = [](int got, int asked) { return got == asked || got == asked + 1; };
    if (surface && !(near(surface->w, w) && near(surface->h, h))) {
        Log::warn("raster cache: the entry of {} at bucket {} is {}x{}, not {}x{}; made again",
                  e.path, bucket, surface->w, surface->h, w, h);
        surface.reset();
    }
    if (surface) {
        ++cacheHits_;
        return surface;
    }
    SDL_RWops* file = SDL_RWFromFile(e.path.c_str(), "rb");
    surface.reset(file ? IMG_LoadSizedSVG_RW(file, w, h) : nullptr);
    if (file) SDL_RWclose(file);
    ++fileLoads_;
    if (surface) rasterCache_.store(e.digest, bucket, surface.get());
    return surface;
}

ImageCache::Picture ImageCache::svgRaster(Entry& e, float pixelW, float pixelH) {
    const float want = e.uniform ? 1.0f : std::max(pixelW / e.natural.w, pixelH / e.natural.h);
    const float limit = kMaxRasterSide / std::max(e.natural.w, e.natural.h);
    // Bucket b holds the raster at scale 2^(b/4); bucket 0 is the picture's own size.
    const int bucket = int(std::ceil(std::log2(std::clamp(want, 1e-3f, limit)) * 4.0f - 1e-4f));
    auto found = e.rasters.find(bucket);
    if (found != e.rasters.end() && valid(found->second)) return picture(found->second, e);
    if (e.settling != bucket) {
        e.settling = bucket;
        e.settlingSince = frame_;
    }
    if (frame_ - e.settlingSince < kSettleFrames) {
        // Drawn last frame a step away: scaled from that raster until the size settles.
        for (const int near : {bucket - 1, bucket + 1}) {
            auto r = e.rasters.find(near);
            if (r != e.rasters.end() && valid(r->second) && r->second.lastUse + 1 >= frame_) {
                // The frames that let it settle are drawn even when nothing else changes.
                Redraw::request();
                return picture(r->second, e);
            }
        }
    }
    const float scale = std::exp2(float(bucket) / 4.0f);
    const int w = std::max(1, int(std::ceil(e.natural.w * scale)));
    const int h = std::max(1, int(std::ceil(e.natural.h * scale)));
    SurfacePtr surface = rasteriseSvg(e, bucket, w, h);
    if (!surface) {
        Log::error("picture {}: cannot rasterise at {}x{}: {}", e.path, w, h, IMG_GetError());
        e.failed = true;
        return {};
    }
    auto raster = makeRaster(surface.get(), e.path);
    if (!raster) return {};
    return picture(e.rasters[bucket] = std::move(*raster), e);
}

ImageCache::Picture ImageCache::texture(const std::string& name, float pixelW, float pixelH) {
    Entry& e = entry(name);
    if (e.failed || pixelW <= 0 || pixelH <= 0) return {};
    if (e.svg) return svgRaster(e, pixelW, pixelH);
    auto found = e.rasters.find(0);
    if (found != e.rasters.end() && valid(found->second)) return picture(found->second, e);
    if (e.pinned) return {};
    // Decoded to be measured, or dropped while idle, or its atlas place was given up.
    SurfacePtr surface = std::move(e.decoded);
    if (!surface) {
        std::string why;
        surface = PictureFile::load(e.path, why);
        ++fileLoads_;
        if (!surface) {
            Log::error("picture {}: {} {}", name, e.path, why);
            e.failed = true;
            return {};
        }
    }
    auto raster = makeRaster(surface.get(), e.path);
    if (!raster) return {};
    return picture(e.rasters[0] = std::move(*raster), e);
}

std::optional<SizeF> ImageCache::naturalSize(const std::string& name) {
    const Entry& e = entry(name);
    if (e.failed) return std::nullopt;
    return e.natural;
}

void ImageCache::put(const std::string& key, TexturePtr texture, SizeF naturalSize) {
    Entry e;
    e.pinned = true;
    e.natural = naturalSize;
    int w = 0, h = 0;
    SDL_QueryTexture(texture.get(), nullptr, nullptr, &w, &h);
    Raster r;
    r.own = std::move(texture);
    r.slot = {0, 0, w, h};
    r.lastUse = frame_;
    e.rasters[0] = std::move(r);
    entries_[key] = std::move(e);
}

void ImageCache::remove(const std::string& key) {
    entries_.erase(key);
}

void ImageCache::endFrame() {
    for (Entry* e : decoded_) e->decoded.reset();
    decoded_.clear();
    ++frame_;
    // Atlas places are swept once a second; textures of their own, megabytes each, every frame.
    const bool everything = frame_ % 60 == 0;
    for (auto& [name, e] : entries_) {
        if (e.pinned) continue;
        std::erase_if(e.rasters, [&](const auto& item) {
            const Raster& r = item.second;
            if (r.own) return frame_ - r.lastUse > kIdleFramesOwn;
            if (!everything || (frame_ - r.lastUse <= kIdleFrames && valid(r))) return false;
            atlas_.release(r.slot, r.generation);
            return true;
        });
    }
}

void ImageCache::stillFrame() {
    for (auto& [name, e] : entries_)
        for (auto& [bucket, r] : e.rasters)
            if (r.lastUse + 1 == frame_) r.lastUse = frame_;
    endFrame();
}

void ImageCache::releaseTextures() {
    // A picture without a raster is read from its file again when drawn; one made in memory
    // has none to read and draws nothing.
    for (auto& [name, e] : entries_) e.rasters.clear();
}

ImageCache::Stats ImageCache::stats() const {
    Stats s;
    s.fileLoads = fileLoads_;
    s.cacheHits = cacheHits_;
    for (const auto& [name, e] : entries_) {
        s.textures += int(e.rasters.size());
        for (const auto& [bucket, r] : e.rasters) {
            if (!r.own) continue;
            ++s.ownTextures;
            s.ownTextureBytes += int64_t(r.slot.w) * r.slot.h * 4;
        }
    }
    return s;
}

}  // namespace acre
