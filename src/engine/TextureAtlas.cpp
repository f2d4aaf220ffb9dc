#include "engine/TextureAtlas.h"

#include <cstring>

#include "platform/Log.h"

namespace acre {

TextureAtlas::TextureAtlas(SDL_Renderer* renderer, int size, int maxSide)
    : renderer_(renderer), size_(size), maxSide_(maxSide) {}

bool TextureAtlas::createTexture() {
    if (texture_ || failed_) return !failed_;
    texture_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                     size_, size_));
    if (!texture_) {
        Log::error("atlas: cannot make a {} px texture: {}", size_, SDL_GetError());
        failed_ = true;  // every raster keeps a texture of its own from now on
        return false;
    }
    SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeLinear);
    return true;
}

double TextureAtlas::fill() const {
    double area = 0;
    for (const Shelf& shelf : shelves_) area += double(shelf.used) * shelf.height;
    return area / (double(size_) * size_);
}

std::optional<SDL_Rect> TextureAtlas::allocate(int w, int h) {
    for (Shelf& shelf : shelves_) {
        // A shelf takes rasters up to a quarter lower than itself, so little height is lost.
        if (shelf.height >= h && shelf.height <= h + h / 4 + 2 && shelf.used + w <= size_) {
            const SDL_Rect slot{shelf.used, shelf.y, w, h};
            shelf.used += w;
            return slot;
        }
    }
    const int top = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
    if (top + h <= size_) {
        shelves_.push_back({top, h, w});
        return SDL_Rect{0, top, w, h};
    }
    if (resets_ > 0 && frame_ - lastReset_ < kFramesBetweenResets) return std::nullopt;
    // Full: start empty. What was drawn from it earlier this frame is already on its way.
    shelves_.clear();
    staged_.clear();
    ++generation_;
    ++resets_;
    lastReset_ = frame_;
    shelves_.push_back({0, h, w});
    return SDL_Rect{0, 0, w, h};
}

std::optional<SDL_Rect> TextureAtlas::add(SDL_Surface* surface) {
    const int w = surface->w, h = surface->h;
    if (w <= 0 || h <= 0 || w > maxSide_ || h > maxSide_ || !createTexture()) return std::nullopt;
    SurfacePtr framed(
        SDL_CreateRGBSurfaceWithFormat(0, w + 2, h + 2, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!framed) {
        Log::error("atlas: cannot make a {}x{} surface: {}", w + 2, h + 2, SDL_GetError());
        return std::nullopt;
    }
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetSurfaceBlendMode(surface, &mode);
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    SDL_Rect at{1, 1, w, h};
    SDL_BlitSurface(surface, nullptr, framed.get(), &at);
    SDL_SetSurfaceBlendMode(surface, mode);
    // The border repeats the edge pixels: the side columns, then the top and bottom rows.
    auto* pixels = static_cast<uint8_t*>(framed->pixels);
    const int pitch = framed->pitch;
    for (int y = 1; y <= h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(pixels + y * pitch);
        row[0] = row[1];
        row[w + 1] = row[w];
    }
    std::memcpy(pixels, pixels + pitch, size_t(w + 2) * 4);
    std::memcpy(pixels + (h + 1) * pitch, pixels + h * pitch, size_t(w + 2) * 4);
    const auto slot = allocate(w + 2, h + 2);
    if (!slot) return std::nullopt;
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer_, framed.get()));
    if (!texture) {
        // Copied in at once instead.
        if (SDL_UpdateTexture(texture_.get(), &*slot, framed->pixels, framed->pitch) != 0) {
            Log::error("atlas: cannot fill the texture: {}", SDL_GetError());
            return std::nullopt;
        }
    } else {
        SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
        staged_.push_back({*slot, std::move(framed), std::move(texture)});
    }
    return SDL_Rect{slot->x + 1, slot->y + 1, w, h};
}

TextureAtlas::Source TextureAtlas::locate(const SDL_Rect& place) const {
    for (const Staged& s : staged_) {
        if (s.slot.x + 1 == place.x && s.slot.y + 1 == place.y)
            return {s.texture.get(), {1, 1, place.w, place.h}};
    }
    return {texture_.get(), place};
}

void TextureAtlas::beginFrame() {
    for (const Staged& s : staged_) {
        if (SDL_UpdateTexture(texture_.get(), &s.slot, s.framed->pixels, s.framed->pitch) != 0)
            Log::error("atlas: cannot fill the texture: {}", SDL_GetError());
    }
    staged_.clear();
}

}  // namespace acre
