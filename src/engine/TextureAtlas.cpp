/*
 * Gives each raster a one-pixel border, finds it a slot and stages it until beginFrame() uploads
 * it. Slots live in one tall coordinate space in which page i starts at row i * pageRows_;
 * onPage() turns such a slot back into a page and its local rows. allocate() tries the slots given
 * back, then the pages, and after that adds an extra page or starts empty. Slots include the
 * border, while the places callers hold do not.
 */
#include "engine/TextureAtlas.h"

#include <algorithm>
#include <cstring>

#include "platform/Log.h"

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

namespace acre {

// The skyline of a page's places: each new one goes as low as it fits.
struct TextureAtlas::Packer {
    // The context keeps pointers into itself and into `nodes`, so a Packer must stay where it was
    // built. Page holds it by pointer, so growth of pages_ does not move it.
    stbrp_context context{};
    std::vector<stbrp_node> nodes;

    // With one node for each pixel column the packer cannot run out of nodes and need not round
    // widths up.
    Packer(int w, int h) : nodes(size_t(w)) { stbrp_init_target(&context, w, h, nodes.data(), w); }
    std::optional<SDL_Rect> place(int w, int h) {
        stbrp_rect r{0, w, h, 0, 0, 0};
        if (!stbrp_pack_rects(&context, &r, 1)) return std::nullopt;
        return SDL_Rect{r.x, r.y, w, h};
    }
};

// No texture is made here. grownPages_ reads maxPages_, so it must stay declared after it. With
// `pages` 2 and `maxPages` 0 both are 2, and the atlas does not grow past its normal size.
TextureAtlas::TextureAtlas(const Renderer& renderer, int width, int pageRows, int pages,
                           int maxPages)
    : renderer_(renderer),
      width_(width),
      pageRows_(pageRows),
      maxPages_(std::max(1, pages)),
      grownPages_(std::max(maxPages_, maxPages)) {}

// Defined here because destroying the pages needs the complete Packer.
TextureAtlas::~TextureAtlas() = default;

// Pages still to be made count as empty: 262144 pixels handed out of four 1024 x 256 pages give
// 0.25, even if one page exists.
double TextureAtlas::fill() const {
    return double(handedOut_) /
           (double(width_) * pageRows_ * std::max(maxPages_, int(pages_.size())));
}

std::optional<SDL_Rect> TextureAtlas::place(int w, int h) {
    // When `i` runs past the last page, addPage() makes one and the body tries it. A size too big
    // for an empty page would use up all the pages, which is why add() checks it first.
    for (size_t i = 0; i < pages_.size() || addPage(maxPages_); ++i) {
        if (auto at = pages_[i].packer->place(w, h)) {
            at->y += int(i) * pageRows_;
            return at;
        }
    }
    return std::nullopt;
}

bool TextureAtlas::addPage(int limit) {
    // After one failure no page is tried again until releaseTextures() clears the flag.
    if (failed_ || int(pages_.size()) >= limit) return false;
    TexturePtr texture(SDL_CreateTexture(renderer_.sdl(), SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STATIC, width_, pageRows_));
    if (!texture) {
        Log::error("atlas: cannot make a {}x{} page: {}", width_, pageRows_, SDL_GetError());
        failed_ = true;
        return false;
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    pages_.push_back({std::move(texture), std::make_unique<Packer>(width_, pageRows_)});
    return true;
}

// The packers are not touched: the caller must replace them or drop the pages, or the old area
// stays taken.
void TextureAtlas::forgetPlaces() {
    handedOut_ = 0;
    staged_.clear();
    free_.clear();
    ++generation_;
}

std::optional<SDL_Rect> TextureAtlas::reuse(int w, int h) {
    auto best = free_.end();
    for (auto it = free_.begin(); it != free_.end(); ++it) {
        if (it->w >= w && it->h >= h && (best == free_.end() || it->w * it->h < best->w * best->h))
            best = it;
    }
    if (best == free_.end()) return std::nullopt;
    // A 20 x 12 raster in a free 40 x 30 place at (0, 0) leaves 20 x 12 at (20, 0) and 40 x 18 at
    // (0, 12).
    const SDL_Rect taken{best->x, best->y, w, h};
    // The rest: a strip to the right as tall as the raster, and the full width below it.
    const SDL_Rect right{best->x + w, best->y, best->w - w, h};
    const SDL_Rect below{best->x, best->y + h, best->w, best->h - h};
    // Erased only after its numbers are copied, and before push_back(), which may invalidate
    // `best`.
    free_.erase(best);
    for (const SDL_Rect& rest : {right, below}) {
        if (rest.w >= kMinFreeSide && rest.h >= kMinFreeSide) free_.push_back(rest);
    }
    return taken;
}

void TextureAtlas::release(const SDL_Rect& place, uint64_t generation) {
    if (generation != generation_ || place.w <= 0 || place.h <= 0) return;
    // Adds the border back: (11, 21, 30, 10) frees (10, 20, 32, 12). Give a place back once only,
    // or two rasters could get the same area.
    free_.push_back({place.x - 1, place.y - 1, place.w + 2, place.h + 2});
}

std::optional<SDL_Rect> TextureAtlas::allocate(int w, int h) {
    // Not added to handedOut_: release() did not subtract the area, so it is still counted.
    if (auto again = reuse(w, h)) return again;
    std::optional<SDL_Rect> slot = place(w, h);
    // The resets_ test matters because frame_ and lastReset_ both start at 0, so a first fill in
    // the early frames would look like a recent restart. After a restart at frame 100, filling up
    // at 130 adds a page, and at 160 starts empty.
    if (!slot && !pages_.empty() && resets_ > 0 && frame_ - lastReset_ < kFramesBetweenResets) {
        // Full again soon after it started again: more room, not everything made again.
        if (!addPage(grownPages_)) return std::nullopt;
        const int last = int(pages_.size()) - 1;
        slot = pages_.back().packer->place(w, h);
        if (slot) slot->y += last * pageRows_;
    } else if (!slot && !pages_.empty()) {
        // Full: start empty. What was drawn from it earlier this frame is already on its way.
        for (Page& page : pages_) page.packer = std::make_unique<Packer>(width_, pageRows_);
        forgetPlaces();
        ++resets_;
        lastReset_ = frame_;
        slot = place(w, h);
    }
    if (slot) handedOut_ += int64_t(w) * h;
    return slot;
}

std::pair<const TextureAtlas::Page*, SDL_Rect> TextureAtlas::onPage(const SDL_Rect& place) const {
    // A slot never spans two pages, since each packer is only pageRows_ high. With 512 rows, y
    // 1034 is row 10 of page 2.
    const size_t page = size_t(place.y / pageRows_);
    if (page >= pages_.size()) return {nullptr, place};
    return {&pages_[page], {place.x, place.y - int(page) * pageRows_, place.w, place.h}};
}

std::optional<SDL_Rect> TextureAtlas::add(SDL_Surface* surface) {
    const int w = surface->w, h = surface->h;
    // The border takes two pixels each way, so a page 256 wide takes rasters up to 254.
    if (w <= 0 || h <= 0 || w + 2 > width_ || h + 2 > pageRows_) return std::nullopt;
    SurfacePtr framed(
        SDL_CreateRGBSurfaceWithFormat(0, w + 2, h + 2, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!framed) {
        Log::error("atlas: cannot make a {}x{} surface: {}", w + 2, h + 2, SDL_GetError());
        return std::nullopt;
    }
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetSurfaceBlendMode(surface, &mode);
    // Without blending the blit copies alpha as it is; the caller's mode is put back afterwards.
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    SDL_Rect at{1, 1, w, h};
    SDL_BlitSurface(surface, nullptr, framed.get(), &at);
    SDL_SetSurfaceBlendMode(surface, mode);
    // The border repeats the edge pixels: the side columns, then the top and bottom rows.
    auto* pixels = static_cast<uint8_t*>(framed->pixels);
    const ptrdiff_t pitch = framed->pitch;
    for (int y = 1; y <= h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(pixels + y * pitch);
        row[0] = row[1];
        row[w + 1] = row[w];
    }
    // Whole rows are copied after the side columns are filled, so the corners get their pixels
    // too.
    std::memcpy(pixels, pixels + pitch, size_t(w + 2) * 4);
    std::memcpy(pixels + (h + 1) * pitch, pixels + h * pitch, size_t(w + 2) * 4);
    // This may start the atlas again and clear staged_, so the new raster is staged only
    // afterwards.
    const auto slot = allocate(w + 2, h + 2);
    if (!slot) return std::nullopt;
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer_.sdl(), framed.get()));
    if (!texture) {
        // Copied in at once instead.
        const auto [page, local] = onPage(*slot);
        if (SDL_UpdateTexture(page->texture.get(), &local, framed->pixels, framed->pitch) != 0) {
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
    const auto [page, at] = onPage(place);
    return {page ? page->texture.get() : nullptr, at};
}

bool TextureAtlas::isPage(const SDL_Texture* texture) const {
    return std::any_of(pages_.begin(), pages_.end(),
                       [texture](const Page& p) { return p.texture.get() == texture; });
}

void TextureAtlas::releaseTextures() {
    forgetPlaces();
    pages_.clear();
    failed_ = false;
}

void TextureAtlas::beginFrame() {
    for (const Staged& s : staged_) {
        // The page exists: staged_ is emptied whenever pages_ is.
        const auto [page, at] = onPage(s.slot);
        if (SDL_UpdateTexture(page->texture.get(), &at, s.framed->pixels, s.framed->pitch) != 0)
            Log::error("atlas: cannot fill the texture: {}", SDL_GetError());
    }
    staged_.clear();
}

}  // namespace acre
