// Text as textures: UTF-8 laid out in lines (explicit breaks, and wrapping at a width, between
// any two Chinese characters or at spaces between words), aligned, optionally outlined, and
// rasterised with SDL2_ttf once per distinct text and style. Rasters share one atlas texture
// (rows of shelves), because switching textures costs the renderer more than the drawing
// itself; when the atlas is full it starts empty again and texts are rasterised anew as they
// are drawn. A text too large for a shelf gets a texture of its own. The font is WenQuanYi
// Micro Hei, found by fontconfig, unless a font file is given (the caller's setting, else
// ACRE_FONT). Entries not drawn or measured for a while are dropped.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/Canvas.h"
#include "engine/SdlHandles.h"

namespace acre {

class TextCache {
public:
    static constexpr uint64_t kIdleFrames = 300;
    static constexpr int kAtlasSize = 2048;

    // `fontFile` empty: the ACRE_FONT variable, else fontconfig's WenQuanYi Micro Hei.
    // `atlasSize`: the side of the shared texture in pixels.
    TextCache(SDL_Renderer* renderer, std::string fontFile = "", int atlasSize = kAtlasSize);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The font file in use; empty when none could be found (text is then drawn as nothing).
    const std::string& fontFile() const { return fontFile_; }

    // A laid-out text at a pixel scale. `width`/`height` cover the glyphs; the raster, the
    // part `source` of `texture`, is larger by `margin` on every side (the outline).
    struct Image {
        SDL_Texture* texture = nullptr;  // null for empty text or when no font exists
        SDL_Rect source{0, 0, 0, 0};
        int width = 0, height = 0, margin = 0;
    };
    // `wrapWidth` in pixels (used when style.wrap); `scale` turns design units into pixels.
    Image get(const std::string& utf8, const TextStyle& style, float scale, float wrapWidth);
    // Only the size, without rasterising.
    Image measure(const std::string& utf8, const TextStyle& style, float scale, float wrapWidth);

    void endFrame();

    struct Stats {
        int rasterised = 0;   // rasters made since creation
        int entries = 0;      // texts held now
        int atlasResets = 0;  // times the full atlas started empty again
    };
    Stats stats() const;

    // WenQuanYi Micro Hei through fontconfig; empty when it is not installed.
    static std::string findDefaultFont();

private:
    struct Entry {
        TexturePtr own;               // a text too large for the atlas
        SDL_Rect slot{0, 0, 0, 0};    // its place in the atlas, valid in atlas generation `generation`
        uint64_t generation = 0;
        std::vector<std::string> lines;
        std::vector<int> lineWidths;
        int width = 0, height = 0, margin = 0;
        uint64_t lastUse = 0;
    };
    TTF_Font* font(int pixelSize, bool bold, int outline);
    Entry& layout(const std::string& utf8, const TextStyle& style, float scale, float wrapWidth);
    void breakLines(TTF_Font* font, const std::string& text, int wrapWidth, Entry& e);
    void rasterise(Entry& e, const TextStyle& style, float scale);
    bool rasterised(const Entry& e) const { return e.own || (e.generation == generation_ && e.slot.w > 0); }
    // A free place of w × h in the atlas, starting it empty again when it is full.
    std::optional<SDL_Rect> allocate(int w, int h);

    SDL_Renderer* renderer_;
    std::string fontFile_;
    std::map<std::tuple<int, bool, int>, TTF_Font*> fonts_;
    std::unordered_map<std::string, Entry> entries_;
    TexturePtr atlas_;
    int atlasSize_;
    uint64_t generation_ = 1;
    struct Shelf {
        int y = 0, height = 0, used = 0;
    };
    std::vector<Shelf> shelves_;
    uint64_t frame_ = 0;
    int rasterised_ = 0;
    int atlasResets_ = 0;
    bool ttfReady_ = false;
};

}  // namespace acre
