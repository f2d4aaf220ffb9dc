/*
 * Lays out UTF-8 text in lines and turns it into rasters, keeping both under a key made of the
 * text and its pixel settings. Drawing goes through get(), which lays the text out, may ask the
 * caller whether it is seen, and rasterises it when no valid raster is at hand; measure() stops
 * after the layout. Both steps share one font that is set anew for each size, weight and outline.
 * The frame counter stamps each entry on use, and endFrame() must advance it for idle entries to
 * go.
 */
#include "engine/TextCache.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/Log.h"
#include "platform/Utf8.h"

namespace acre {
namespace {

// Bytes from 0x80 up belong to multi-byte characters, so Chinese text counts as no word and may
// break anywhere. ASCII punctuation does count, which keeps "end." in one piece.
bool isWordByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x80 && u > ' ';
}

// Punctuation that must not begin a line: it stays with the character before it.
bool closesLine(const std::string& s, size_t at) {
    static const char* const kClosing[] = {"，", "。", "！", "？", "、", "；", "：",
                                           "）", "》", "」", "』", "】", "…",  ",",
                                           ".",  "!",  "?",  ";",  ":",  ")"};
    for (const char* p : kClosing) {
        if (s.compare(at, std::strlen(p), p) == 0) return true;
    }
    return false;
}

// `line` shortened from its end until it and an ellipsis fit `width` pixels.
std::string withEllipsis(TTF_Font* f, const std::string& line, int width) {
    // The ellipsis is measured first and its width set aside. The count is in characters, so it is
    // turned into a byte offset to avoid cutting inside a UTF-8 sequence. When nothing fits beside
    // it, the ellipsis stands alone.
    static const char* const kEllipsis = "…";
    int ellipsis = 0, height = 0, extent = 0, count = 0;
    TTF_SizeUTF8(f, kEllipsis, &ellipsis, &height);
    TTF_MeasureUTF8(f, line.c_str(), std::max(0, width - ellipsis), &extent, &count);
    std::string kept = line.substr(0, utf8PrefixOfChars(line, size_t(std::max(0, count))));
    while (!kept.empty() && kept.back() == ' ') kept.pop_back();
    return kept + kEllipsis;
}

// Red ends in the top byte: 255, 128, 0 with alpha 255 prints as ff8000ff in the key.
uint32_t packed(Color c) {
    return uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | c.b << 8 | c.a;
}

}  // namespace

TextCache::FontFile TextCache::readDefaultFont() {
    FontFile font;
    if (const char* env = std::getenv("ACRE_FONT"); env && *env) font.path = env;
    if (font.path.empty()) font.path = findDefaultFont();
    if (font.path.empty()) return font;
    std::ifstream in(font.path, std::ios::binary | std::ios::ate);
    // Opening at the end makes the position the file's size. A path with empty bytes tells the
    // constructor that a font was found but not read.
    const std::streamoff size = in ? std::streamoff(in.tellg()) : 0;
    if (size <= 0) return font;
    font.bytes.resize(size_t(size));
    in.seekg(0);
    if (!in.read(font.bytes.data(), size)) font.bytes.clear();
    return font;
}

TextCache::TextCache(const Renderer& renderer, TextureAtlas& atlas, FontFile font)
    : renderer_(renderer),
      fontFile_(std::move(font.path)),
      fontBytes_(std::move(font.bytes)),
      atlas_(atlas) {
    // An empty fontFile_ is the one sign that no text can be drawn: font() tests it, so each
    // failure here clears it.
    if (TTF_Init() != 0) {
        Log::error("text: cannot start SDL_ttf: {}", TTF_GetError());
        fontFile_.clear();
        return;
    }
    ttfReady_ = true;
    if (fontFile_.empty()) {
        Log::error("text: no font found; texts are drawn as nothing");
    } else if (fontBytes_.empty()) {
        Log::error("text: cannot read the font {}; texts are drawn as nothing", fontFile_);
        fontFile_.clear();
    }
}

TextCache::~TextCache() {
    // Order matters: the font is closed before SDL_ttf shuts down, and while fontBytes_, which it
    // reads from, still exists.
    entries_.clear();
    if (font_) TTF_CloseFont(font_);
    if (ttfReady_) TTF_Quit();
}

// Every caller gets the same font object, so it must be asked for again after a call with other
// settings.
TTF_Font* TextCache::font(int pixelSize, bool bold, int outline) {
    if (fontFile_.empty()) return nullptr;
    if (!font_) {
        // The bytes are not copied, so fontBytes_ must stay unchanged while the font is open. The
        // 1 hands the stream to SDL_ttf, which closes it.
        font_ = TTF_OpenFontRW(SDL_RWFromConstMem(fontBytes_.data(), int(fontBytes_.size())), 1,
                               pixelSize);
        if (!font_) {
            Log::error("text: cannot open the font {} at {} px: {}", fontFile_, pixelSize,
                       TTF_GetError());
            // One failure means the file is unusable: stop trying and draw nothing.
            fontFile_.clear();
            return nullptr;
        }
        TTF_SetFontHinting(font_, TTF_HINTING_LIGHT);
        fontState_ = {pixelSize, false, 0};
    }
    // Each setter empties the font's glyph cache, so only what changed is set.
    auto& [size, isBold, stroke] = fontState_;
    // The size is recorded only on success, so a failed change is tried again at the next call.
    if (size != pixelSize && TTF_SetFontSize(font_, pixelSize) == 0) size = pixelSize;
    if (isBold != bold) TTF_SetFontStyle(font_, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    if (stroke != outline) TTF_SetFontOutline(font_, outline);
    isBold = bold;
    stroke = outline;
    return font_;
}

void TextCache::breakLines(TTF_Font* f, const std::string& text, int wrapWidth, size_t maxLines,
                           Entry& e) {
    // Each pass takes one paragraph. An empty one still adds a line, so "a\n\nb" gives three.
    size_t start = 0;
    while (e.lines.size() <= maxLines) {
        const size_t end = text.find('\n', start);
        std::string rest = text.substr(start, end == std::string::npos ? end : end - start);
        if (!rest.empty() && rest.back() == '\r') rest.pop_back();
        if (wrapWidth <= 0) {
            e.lines.push_back(std::move(rest));
        } else {
            do {
                // No more characters than pixels are measured: the font lays out all it is
                // given, and a paragraph may be a long one.
                const std::string probe =
                    rest.substr(0, utf8PrefixOfChars(rest, size_t(wrapWidth) + 1));
                int extent = 0, count = 0;
                TTF_MeasureUTF8(f, probe.c_str(), wrapWidth, &extent, &count);
                // The paragraph is finished only if the probe held all of it and every character
                // fitted.
                if (probe.size() == rest.size() && size_t(count) >= utf8CharCount(rest)) {
                    e.lines.push_back(rest);
                    break;
                }
                // At least one character is taken even when none fits, or the loop would never
                // end.
                size_t cut = utf8PrefixOfChars(rest, size_t(std::max(1, count)));
                // Inside a word of Latin letters or digits, break at the last space instead.
                if (isWordByte(rest[cut - 1]) && isWordByte(rest[cut])) {
                    // With "hello world" and room for 8 characters, the cut moves from 8 back to
                    // 6: "hello" stays and "world" goes down. A word with no space before it is
                    // split where the width ends.
                    const size_t space = rest.rfind(' ', cut - 1);
                    if (space != std::string::npos && space > 0) cut = space + 1;
                } else if (closesLine(rest, cut)) {
                    // The character before the mark moves down with it: "你好，" with room for two
                    // becomes "你" and "好，". A lone character stays, as moving it would leave an
                    // empty line.
                    const size_t previous = utf8PreviousChar(rest, cut);
                    if (previous > 0) cut = previous;
                }
                std::string line = rest.substr(0, cut);
                while (!line.empty() && line.back() == ' ') line.pop_back();
                e.lines.push_back(std::move(line));
                // Spaces at the break are dropped, so the next line does not start indented.
                const size_t next = rest.find_first_not_of(' ', cut);
                rest = next == std::string::npos ? std::string() : rest.substr(next);
            } while (!rest.empty() && e.lines.size() <= maxLines);
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

// The reference points into entries_ and holds until the entry is erased; adding others does not
// move it. Without a font or text the entry stays, with no lines and zero width and height.
TextCache::Entry& TextCache::layout(const std::string& utf8, const TextStyle& style, float scale,
                                    float wrapWidth) {
    const int px = std::max(1, int(std::lround(style.size * scale)));
    // A wanted outline never rounds away: 1 unit at scale 0.3 still gives 1 pixel.
    const int outline =
        style.outline > 0 ? std::max(1, int(std::lround(style.outline * scale))) : 0;
    const int spacing = int(std::lround(style.lineSpacing * scale));
    // Rounded down so lines do not exceed the given width; 0 means no wrapping. Unwrapped texts
    // ignore the width and so share an entry whatever it is.
    const int wrap = style.wrap ? std::max(0, int(std::floor(wrapWidth))) : 0;
    const int maxLines = style.wrap ? std::max(0, style.maxLines) : 0;
    // Whatever changes the layout or the pixels must be in this key, or two styles would share a
    // raster. The text goes last, so its content cannot be mistaken for a setting.
    std::string key = fmt::format("{}|{}|{}|{}|{}|{:08x}|{:08x}|{}|{}\x1f", px, style.bold, wrap,
                                  outline, spacing, packed(style.color), packed(style.outlineColor),
                                  int(style.align), maxLines);
    key += utf8;
    auto found = entries_.find(key);
    if (found != entries_.end()) {
        found->second.lastUse = frame_;
        return found->second;
    }
    Entry& e = entries_[key];
    e.lastUse = frame_;
    e.margin = outline;
    TTF_Font* f = font(px, style.bold, 0);
    if (!f || utf8.empty()) return e;
    // Within the raster bound and the style's line count; a text cut ends in an ellipsis.
    const int skip = TTF_FontLineSkip(f);
    const int side = kMaxRasterSide - 2 * outline;
    // n lines need n * skip + (n - 1) * spacing pixels. With skip 36, spacing 4 and outline 2,
    // side is 4092 and 4096 / 40 gives 102 lines, 4076 pixels high.
    size_t lines = size_t(std::max(1, (side + spacing) / std::max(1, skip + spacing)));
    if (maxLines > 0) lines = std::min(lines, size_t(maxLines));
    breakLines(f, utf8, wrap, lines, e);
    // The extra line from breakLines() only shows that text was left over; it is dropped and the
    // last kept line gets the ellipsis.
    if (e.lines.size() > lines) {
        e.lines.resize(lines);
        e.lines.back() = withEllipsis(f, e.lines.back(), wrap > 0 ? std::min(wrap, side) : side);
    }
    for (auto& line : e.lines) {
        int w = 0, h = 0;
        if (!line.empty() && TTF_SizeUTF8(f, line.c_str(), &w, &h) != 0) w = 0;
        // Catches lines that wrapping did not bound, such as a long unwrapped text.
        if (w > side) {
            line = withEllipsis(f, line, side);
            if (TTF_SizeUTF8(f, line.c_str(), &w, &h) != 0) w = 0;
        }
        e.lineWidths.push_back(w);
        e.width = std::max(e.width, w);
    }
    const int n = int(e.lines.size());
    e.height = n * skip + (n - 1) * spacing;
    return e;
}

// Size and spacing are worked out as in layout(), so they match the stored lines. An early return
// leaves the entry without a raster, and the next get() that wants one tries again.
void TextCache::rasterise(Entry& e, const TextStyle& style, float scale) {
    const int px = std::max(1, int(std::lround(style.size * scale)));
    const int spacing = int(std::lround(style.lineSpacing * scale));
    TTF_Font* f = font(px, style.bold, 0);
    if (!f || e.width <= 0) return;
    const bool stroke = e.margin > 0;
    const int m = e.margin;
    const int w = e.width + 2 * m, h = e.height + 2 * m;
    SurfacePtr canvas(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!canvas) {
        Log::error("text: cannot make a {}x{} surface: {}", w, h, SDL_GetError());
        return;
    }
    // Transparent in the colour drawn first, so blending at glyph edges does not darken them.
    const Color base = stroke ? style.outlineColor : style.color;
    SDL_FillRect(canvas.get(), nullptr, SDL_MapRGBA(canvas->format, base.r, base.g, base.b, 0));
    const int skip = TTF_FontLineSkip(f);
    for (size_t i = 0; i < e.lines.size(); ++i) {
        if (e.lines[i].empty()) continue;
        const int free = e.width - e.lineWidths[i];
        const int x = style.align == HAlign::Left     ? 0
                      : style.align == HAlign::Center ? free / 2
                                                      : free;
        const int y = int(i) * (skip + spacing);
        if (stroke) {
            const Color c = style.outlineColor;
            // The outlined glyphs reach the margin's width further on each side, so they go at x,
            // y and the fill, drawn over them, at x + m, y + m.
            SurfacePtr s(TTF_RenderUTF8_Blended(font(px, style.bold, e.margin), e.lines[i].c_str(),
                                                {c.r, c.g, c.b, c.a}));
            SDL_Rect at{x, y, 0, 0};
            if (s) SDL_BlitSurface(s.get(), nullptr, canvas.get(), &at);
        }
        const Color c = style.color;
        SurfacePtr s(TTF_RenderUTF8_Blended(font(px, style.bold, 0), e.lines[i].c_str(),
                                            {c.r, c.g, c.b, c.a}));
        SDL_Rect at{x + m, y + m, 0, 0};
        if (s) SDL_BlitSurface(s.get(), nullptr, canvas.get(), &at);
    }
    ++rasterised_;
    // The generation is kept with the slot because rasterised() accepts the slot only while the
    // atlas is still in that generation.
    if (const auto slot = atlas_.add(canvas.get())) {
        e.slot = *slot;
        e.generation = atlas_.generation();
        return;
    }
    e.own.reset(SDL_CreateTextureFromSurface(renderer_.sdl(), canvas.get()));
    if (!e.own) {
        Log::error("text: cannot make a texture: {}", SDL_GetError());
        return;
    }
    SDL_SetTextureBlendMode(e.own.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(e.own.get(), SDL_ScaleModeLinear);
    // For a texture of its own the slot is the whole raster, margins included; get() returns it as
    // the source and stats() counts bytes from it.
    e.slot = {0, 0, w, h};
}

TextCache::Image TextCache::get(const std::string& utf8, const TextStyle& style, float scale,
                                float wrapWidth,
                                const std::function<bool(const Image& laidOut)>& shown) {
    Entry& e = layout(utf8, style, scale, wrapWidth);
    // The entry already counts as used here, so a text that is out of sight keeps its layout.
    if (shown && !shown({nullptr, {}, e.width, e.height, e.margin}))
        return {nullptr, {}, e.width, e.height, e.margin};
    if (!rasterised(e) && e.width > 0) rasterise(e, style, scale);
    if (!rasterised(e)) return {nullptr, {}, e.width, e.height, e.margin};
    if (e.own) return {e.own.get(), e.slot, e.width, e.height, e.margin};
    // Looked up on each call, as the entry stores only its slot and not the atlas texture.
    const TextureAtlas::Source s = atlas_.locate(e.slot);
    return {s.texture, s.rect, e.width, e.height, e.margin};
}

TextCache::Image TextCache::measure(const std::string& utf8, const TextStyle& style, float scale,
                                    float wrapWidth) {
    const Entry& e = layout(utf8, style, scale, wrapWidth);
    return {nullptr, {}, e.width, e.height, e.margin};
}

void TextCache::stillFrame() {
    // Texts drawn in frame 10 carry 10, and the counter then stands at 11, so they are moved to 11
    // and so on through each still frame. This must come before endFrame() raises the counter.
    for (auto& [key, e] : entries_)
        if (e.lastUse + 1 == frame_) e.lastUse = frame_;
    endFrame();
}

void TextCache::endFrame() {
    ++frame_;
    // The sweep runs every 60 frames, so an entry goes 301 to 360 frames after its last use: one
    // last used in frame 10 survives the sweep at 300 and goes at 360.
    if (frame_ % 60 != 0) return;
    std::erase_if(entries_, [this](const auto& item) {
        const Entry& e = item.second;
        if (frame_ - e.lastUse <= kIdleFrames) return false;
        // Only atlas places are given back, with their generation, since the slot may date from an
        // earlier one. An own texture is freed with its entry.
        if (!e.own) atlas_.release(e.slot, e.generation);
        return true;
    });
}

TextCache::Stats TextCache::stats() const {
    Stats s{rasterised_, int(entries_.size())};
    for (const auto& [key, e] : entries_) {
        // Rasters in the atlas are left out, as its pages are shared with the pictures.
        if (!e.own) continue;
        ++s.ownTextures;
        s.ownTextureBytes += int64_t(e.slot.w) * e.slot.h * 4;
    }
    return s;
}

}  // namespace acre
