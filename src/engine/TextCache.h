// Text as textures: UTF-8 laid out in lines (explicit breaks, and wrapping at a width, between
// any two Chinese characters or at spaces between words), aligned, optionally outlined, and
// rasterised with SDL2_ttf once per distinct text and style, into the shared atlas (a text the
// atlas does not take gets a texture of its own; a text whose place the atlas gave up is
// rasterised again when drawn). The font is WenQuanYi Micro Hei, found by fontconfig, unless
// a font file is given (the caller's setting, else ACRE_FONT); it is read whole, and FreeType
// reads its glyphs from memory. Entries not drawn or measured for a while are dropped.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/Canvas.h"
#include "engine/SdlHandles.h"
#include "engine/TextureAtlas.h"

namespace acre {

class TextCache {
  public:
    static constexpr uint64_t kIdleFrames = 300;
    // No raster is larger than this on a side, in pixels, which every renderer takes: lines
    // beyond it are cut, the last one ending in "…", and so is a line wider than it.
    static constexpr int kMaxRasterSide = 4096;

    // A font file and its bytes. Read whole, FreeType takes each glyph from memory: from the
    // file it took a seek and a read for each, most of the first frame's text time (measured).
    struct FontFile {
        std::string path;   // empty: none found
        std::string bytes;  // empty: it could not be read
    };
    // The ACRE_FONT variable, else WenQuanYi Micro Hei (findDefaultFont), read whole. It touches
    // nothing of SDL's, so it may run on another thread while the renderer is made.
    static FontFile readDefaultFont();

    // The renderer and the atlas must outlive the cache.
    TextCache(const Renderer& renderer, TextureAtlas& atlas, FontFile font = readDefaultFont());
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
    // `shown`, when given, is asked with the laid-out size first: a text it says nobody sees is
    // not rasterised (its texture stays null).
    Image get(const std::string& utf8, const TextStyle& style, float scale, float wrapWidth,
              const std::function<bool(const Image& laidOut)>& shown = {});
    // Only the size, without rasterising.
    Image measure(const std::string& utf8, const TextStyle& style, float scale, float wrapWidth);

    void endFrame();
    // Ends a frame the loop ran without drawing: the texts the last drawn frame showed are
    // still shown; the rest ages as in a drawn frame.
    void stillFrame();
    // Drops every raster (the device that held them was lost); texts are made again as they
    // are drawn.
    void releaseTextures() { entries_.clear(); }

    struct Stats {
        int rasterised = 0;           // rasters made since creation
        int entries = 0;              // texts held now
        int ownTextures = 0;          // of those, with a texture of their own
        int64_t ownTextureBytes = 0;  // and their pixels' bytes
    };
    Stats stats() const;

    // WenQuanYi Micro Hei: through fontconfig on the desktop, the page's subset in the
    // browser; empty when it is not there.
    static std::string findDefaultFont();

  private:
    struct Entry {
        TexturePtr own;             // a text too large for the atlas
        SDL_Rect slot{0, 0, 0, 0};  // its place in `own` or in the atlas of `generation`
        uint64_t generation = 0;
        std::vector<std::string> lines;
        std::vector<int> lineWidths;
        int width = 0, height = 0, margin = 0;
        uint64_t lastUse = 0;
    };
    // The one font, set to this size, weight and outline; valid until the next call. One font
    // for every size and style, not one each: each font of its own made FreeType hint the whole
    // face again, which took 4 ms a text at start (measured), and a megabyte.
    TTF_Font* font(int pixelSize, bool bold, int outline);
    Entry& layout(const std::string& utf8, const TextStyle& style, float scale, float wrapWidth);
    // At most `maxLines` + 1 lines: one more than fits says the text was cut.
    void breakLines(TTF_Font* font, const std::string& text, int wrapWidth, size_t maxLines,
                    Entry& e);
    void rasterise(Entry& e, const TextStyle& style, float scale);
    bool rasterised(const Entry& e) const {
        return e.own || (e.generation == atlas_.generation() && e.slot.w > 0);
    }

    const Renderer& renderer_;
    std::string fontFile_;
    std::string fontBytes_;                              // what font_ reads from
    TTF_Font* font_ = nullptr;                           // owned: closed by the destructor
    std::tuple<int, bool, int> fontState_{0, false, 0};  // size, bold, outline set on font_
    std::unordered_map<std::string, Entry> entries_;
    TextureAtlas& atlas_;
    uint64_t frame_ = 0;
    int rasterised_ = 0;
    bool ttfReady_ = false;
};

}  // namespace acre
