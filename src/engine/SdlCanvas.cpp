/*
 * Draws pictures, text and filled boxes given in design units, mapping them to output pixels with
 * the renderer's pixelMapping(). Textures come from an image and a text cache that share one
 * atlas; copy() gathers upright pieces of one atlas page into a batch and flush() sends them as a
 * single geometry call. The batch has to go out before any direct draw, clip change or release of
 * textures, so that order and clipping hold. Draws belong between beginFrame() and endFrame(), and
 * each pushed clip is popped before the frame ends.
 */
#include "engine/SdlCanvas.h"

#include <algorithm>
#include <cmath>

#include "engine/BoxBlur.h"
#include "platform/Log.h"

namespace acre {
namespace {

constexpr float kPi = 3.14159265358979f;

// Scales a base alpha by a clamped factor: 0.5 of 255 rounds to 128, and 0.5 of a colour's own 128
// gives 64.
Uint8 alphaByte(float alpha, Uint8 base = 255) {
    return Uint8(std::lround(std::clamp(alpha, 0.0f, 1.0f) * base));
}

}  // namespace

SdlCanvas::SdlCanvas(Renderer& renderer, TextCache::FontFile font)
    : renderer_(renderer),
      atlas_(renderer, kAtlasWidth, kAtlasPageRows, kAtlasPages, kAtlasMaxPages),
      images_(renderer, atlas_),
      texts_(renderer, atlas_, std::move(font)) {
    // The renderer calls this before it presents or reads pixels, which would otherwise miss the
    // batch. It captures this canvas, so the destructor has to take it out again.
    renderer_.setPendingDraws([this] { flush(); });
    batching_ = renderer_.name() != "software";
}

SdlCanvas::~SdlCanvas() {
    renderer_.setPendingDraws({});
}

bool SdlCanvas::resetDevice() {
    // Textures are released while their renderer still exists; recreate() destroys it.
    images_.releaseTextures();
    texts_.releaseTextures();
    atlas_.releaseTextures();
    batch_.vertices.clear();  // its textures went with the device
    batch_.indices.clear();
    const bool made = renderer_.recreate();
    // The new renderer may be of another kind than the lost one, so the choice is made again.
    batching_ = renderer_.name() != "software";
    return made;
}

void SdlCanvas::setPathResolver(PathResolver resolver) {
    images_.setPathResolver(std::move(resolver));
}

void SdlCanvas::beginFrame() {
    flush();
    atlas_.beginFrame();  // before anything this frame draws from it
    renderer_.beginFrame();
    // No applyClip() is needed: the renderer's beginFrame() has just set the clip to the design
    // area.
    clips_.clear();
}

void SdlCanvas::endFrame() {
    flush();  // before the caches may drop a texture it draws from
    if (!clips_.empty()) {
        Log::warn("canvas: {} clip(s) still pushed at the end of the frame", clips_.size());
        clips_.clear();
        applyClip();
    }
    images_.endFrame();
    texts_.endFrame();
    atlas_.endFrame();
}

void SdlCanvas::stillFrame() {
    images_.stillFrame();
    texts_.stillFrame();
    // The atlas gets the same call as after a drawn frame, while the caches have one of their own
    // for this case; batch and clips stay untouched.
    atlas_.endFrame();
}

SdlCanvas::Holdings SdlCanvas::holdings() const {
    const ImageCache::Stats images = images_.stats();
    const TextCache::Stats texts = texts_.stats();
    Holdings h;
    // The atlas serves both caches, so its pages are added once, beside the textures each cache
    // counts as its own.
    h.textures = images.ownTextures + texts.ownTextures + atlas_.pages();
    h.bytes = images.ownTextureBytes + texts.ownTextureBytes + atlas_.bytes();
    return h;
}

SizeF SdlCanvas::designSize() const {
    return renderer_.designSize();
}

void SdlCanvas::drawImage(const std::string& image, const DrawBox& mirrored, float alpha) {
    if (alpha <= 0 || mirrored.w == 0 || mirrored.h == 0) return;
    // A negative side mirrors the picture: the same box, counted from its other edge.
    DrawBox box = mirrored;
    int flip = SDL_FLIP_NONE;
    // The pivot is an offset from x, so it shifts the other way to stay in place: x 100, w -40, cx
    // -20 becomes x 60, w 40, cx 20, with the pivot at 80 both times.
    if (box.w < 0) {
        box.x += box.w;
        box.cx -= box.w;
        box.w = -box.w;
        flip |= SDL_FLIP_HORIZONTAL;
    }
    if (box.h < 0) {
        box.y += box.h;
        box.cy -= box.h;
        box.h = -box.h;
        flip |= SDL_FLIP_VERTICAL;
    }
    const ViewMapping& m = renderer_.pixelMapping();
    const SDL_FRect dst{m.toSurfaceX(box.x), m.toSurfaceY(box.y), box.w * m.scale, box.h * m.scale};
    // An offset from the box's corner, not a position, so it is scaled without the surface offset.
    const SDL_FPoint pivot{box.cx * m.scale, box.cy * m.scale};
    // A picture nobody can see gets no raster: a panel parked off-screen held megabytes.
    if (!visible(dst, box.angle, pivot)) return;
    const ImageCache::Picture picture = images_.texture(image, dst.w, dst.h);
    if (!picture.texture) return;
    const Uint8 a = alphaByte(alpha);
    // Blending costs fill rate; a solid picture drawn solid (a background) does not need it.
    copy(picture.texture, picture.source, dst, box.angle, pivot, SDL_RendererFlip(flip),
         picture.opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND, a);
}

// Tests the upright bounds of the box against the innermost clip. A turned box may pass although
// only its bounds overlap, which costs a needless draw but never loses a visible one. Merely
// touching an edge counts as outside.
bool SdlCanvas::visible(const SDL_FRect& dst, float angle, SDL_FPoint pivot) const {
    const SDL_Rect clip = clips_.empty() ? renderer_.designRect() : clips_.back();
    float x0 = dst.x, y0 = dst.y, x1 = dst.x + dst.w, y1 = dst.y + dst.h;
    if (angle != 0) {
        // The bounds of the box turned about its pivot.
        const float rad = angle * kPi / 180.0f;
        const float cs = std::cos(rad), sn = std::sin(rad);
        const float px = dst.x + pivot.x, py = dst.y + pivot.y;
        x0 = y0 = INFINITY;
        x1 = y1 = -INFINITY;
        // A 100 by 20 box at the origin, turned 90 degrees about its centre (50, 10), gets bounds
        // of x 40 to 60 and y -40 to 60.
        for (const float cx : {dst.x, dst.x + dst.w}) {
            for (const float cy : {dst.y, dst.y + dst.h}) {
                const float x = px + (cx - px) * cs - (cy - py) * sn;
                const float y = py + (cx - px) * sn + (cy - py) * cs;
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        }
    }
    return clip.w > 0 && clip.h > 0 && x1 > float(clip.x) && y1 > float(clip.y) &&
           x0 < float(clip.x + clip.w) && y0 < float(clip.y + clip.h);
}

void SdlCanvas::copy(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& dst,
                     float angle, SDL_FPoint pivot, SDL_RendererFlip flip, SDL_BlendMode blend,
                     Uint8 alpha) {
    const bool upright = angle == 0 && flip == SDL_FLIP_NONE;
    if (batching_ && upright && atlas_.isPage(texture)) {
        // One geometry call takes one texture and one blend mode, so a change of either ends the
        // batch. Alpha does not, since it travels in the vertex colours.
        if (texture != batch_.texture || blend != batch_.blend) flush();
        batch_.texture = texture;
        batch_.blend = blend;
        int w = 1, h = 1;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        // The corners as the renderer's own copy makes them, in the order it draws them.
        const float u0 = float(source.x) / float(w), u1 = float(source.x + source.w) / float(w);
        // Texture coordinates are fractions of the whole page: a source at 64, 32 wide, on a page
        // of 1024 spans 0.0625 to 0.09375.
        const float v0 = float(source.y) / float(h), v1 = float(source.y + source.h) / float(h);
        const float x1 = dst.x + dst.w, y1 = dst.y + dst.h;
        const SDL_Color c{255, 255, 255, alpha};
        // Indices count from the start of the batch, so each quad is offset by the vertices before
        // it: the second uses 4, 5, 6 and 6, 5, 7.
        const int first = int(batch_.vertices.size());
        batch_.vertices.insert(batch_.vertices.end(), {{{dst.x, dst.y}, c, {u0, v0}},
                                                       {{x1, dst.y}, c, {u1, v0}},
                                                       {{dst.x, y1}, c, {u0, v1}},
                                                       {{x1, y1}, c, {u1, v1}}});
        batch_.indices.insert(batch_.indices.end(),
                              {first, first + 1, first + 2, first + 2, first + 1, first + 3});
        return;
    }
    // What was batched earlier lies beneath this draw and has to reach the renderer first.
    flush();
    SDL_SetTextureBlendMode(texture, blend);
    // The texture keeps the alpha of its last draw, so it is set for each copy, opaque ones
    // included.
    SDL_SetTextureAlphaMod(texture, alpha);
    // The unrotated, unmirrored copy is the renderer's cheaper path.
    if (upright) {
        SDL_RenderCopyF(renderer_.sdl(), texture, &source, &dst);
    } else {
        SDL_RenderCopyExF(renderer_.sdl(), texture, &source, &dst, angle, &pivot, flip);
    }
}

void SdlCanvas::flush() {
    // Makes a call with nothing batched free, so callers flush without checking.
    if (batch_.indices.empty()) return;
    SDL_SetTextureBlendMode(batch_.texture, batch_.blend);
    SDL_RenderGeometry(renderer_.sdl(), batch_.texture, batch_.vertices.data(),
                       int(batch_.vertices.size()), batch_.indices.data(),
                       int(batch_.indices.size()));
    batch_.vertices.clear();
    batch_.indices.clear();
}

std::optional<SizeF> SdlCanvas::imageSize(const std::string& image) {
    return images_.naturalSize(image);
}

void SdlCanvas::fillRect(const DrawBox& box, Color color, float alpha) {
    if (alpha <= 0 || box.w == 0 || box.h == 0) return;  // negative sides: the box mirrored
    const ViewMapping& m = renderer_.pixelMapping();
    const float rad = box.angle * kPi / 180.0f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    const float px = box.x + box.cx, py = box.y + box.cy;
    const SDL_Color c{color.r, color.g, color.b, alphaByte(alpha, color.a)};
    // Offsets from the box's corner, in order around it, so that the two triangles below share the
    // diagonal from 0 to 2.
    const float corners[4][2] = {{0, 0}, {box.w, 0}, {box.w, box.h}, {0, box.h}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        // Clockwise on screen (y grows downwards), about the pivot.
        const float dx = box.x + corners[i][0] - px, dy = box.y + corners[i][1] - py;
        v[i].position = {m.toSurfaceX(px + dx * cs - dy * sn),
                         m.toSurfaceY(py + dx * sn + dy * cs)};
        v[i].color = c;
        v[i].tex_coord = {0, 0};
    }
    static const int indices[6] = {0, 1, 2, 2, 3, 0};
    // Fills are not batched, so earlier pieces go out first to stay underneath. Without a texture
    // the geometry uses the renderer's draw blend mode, set to blending when the renderer was
    // made.
    flush();
    SDL_RenderGeometry(renderer_.sdl(), nullptr, v, 4, indices, 6);
}

void SdlCanvas::drawText(const std::string& utf8, const TextStyle& style, const DrawBox& box,
                         float alpha) {
    if (alpha <= 0 || utf8.empty()) return;
    const ViewMapping& m = renderer_.pixelMapping();
    const float bx = m.toSurfaceX(box.x), by = m.toSurfaceY(box.y);
    const float bw = box.w * m.scale, bh = box.h * m.scale;
    // Both are filled in by place() during texts_.get(), when the laid out size is known, and are
    // used by copy() afterwards.
    SDL_FRect dst{};
    SDL_FPoint pivot{};
    // Placed once laid out: a text nobody can see is not rasterised.
    const auto place = [&](const TextCache::Image& laid) {
        float x = bx, y = by;
        // A text of 100 pixels in a box of 300 moves right by 100; one wider than its box gets a
        // negative shift and sticks out equally on both sides.
        if (style.align == HAlign::Center) x += (bw - laid.width) / 2;
        if (style.align == HAlign::Right) x += bw - laid.width;
        if (style.valign == VAlign::Middle) y += (bh - laid.height) / 2;
        if (style.valign == VAlign::Bottom) y += bh - laid.height;
        // Whole pixels keep glyphs crisp; the outline margin sits outside the text's own box.
        dst = {std::round(x) - laid.margin, std::round(y) - laid.margin,
               float(laid.width + 2 * laid.margin), float(laid.height + 2 * laid.margin)};
        // Rounding, alignment and margin have moved the corner, so the pivot is measured again
        // from dst; the text still turns about the box's own pivot.
        pivot = {bx + box.cx * m.scale - dst.x, by + box.cy * m.scale - dst.y};
        return visible(dst, box.angle, pivot);
    };
    const TextCache::Image text = texts_.get(utf8, style, m.scale, bw, place);
    if (!text.texture) return;
    copy(text.texture, text.source, dst, box.angle, pivot, SDL_FLIP_NONE, SDL_BLENDMODE_BLEND,
         alphaByte(alpha));
}

SizeF SdlCanvas::measureText(const std::string& utf8, const TextStyle& style, float maxWidth) {
    const float scale = renderer_.pixelMapping().scale;
    // Laid out at the pixel scale that drawText() uses, then divided back, so measured and drawn
    // sizes agree: 101 pixels at scale 2 return 50.5.
    const TextCache::Image text = texts_.measure(utf8, style, scale, maxWidth * scale);
    return {text.width / scale, text.height / scale};
}

void SdlCanvas::pushClip(const DrawBox& box) {
    const ViewMapping& m = renderer_.pixelMapping();
    const SDL_Rect outer = clips_.empty() ? renderer_.designRect() : clips_.back();
    // Rounded outwards so that partly covered edge pixels stay visible: 10.3 to 20.2 becomes 10 to
    // 21. The box's angle plays no part; a clip is always upright.
    const int x0 = int(std::floor(m.toSurfaceX(box.x))), y0 = int(std::floor(m.toSurfaceY(box.y)));
    const int x1 = int(std::ceil(m.toSurfaceX(box.x + box.w)));
    const int y1 = int(std::ceil(m.toSurfaceY(box.y + box.h)));
    const SDL_Rect inner{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_Rect both{0, 0, 0, 0};
    // An empty clip is still pushed, so that each pushClip() keeps its matching popClip(), and
    // clips pushed on top of it stay empty too.
    if (!SDL_IntersectRect(&outer, &inner, &both)) both = {outer.x, outer.y, 0, 0};
    clips_.push_back(both);
    applyClip();
}

void SdlCanvas::popClip() {
    if (clips_.empty()) {
        Log::warn("canvas: popClip without a pushed clip");
        return;
    }
    clips_.pop_back();
    applyClip();
}

void SdlCanvas::applyClip() {
    // clips_ has already changed here, but the renderer holds the old rectangle until the calls
    // below.
    flush();  // what was drawn before keeps the clip it was drawn in
    const SDL_Rect rect = clips_.empty() ? renderer_.designRect() : clips_.back();
    if (rect.w <= 0 || rect.h <= 0) {
        // SDL treats an empty clip as "no clip"; a one-pixel clip outside the surface hides
        // everything instead.
        const SDL_Rect nothing{-2, -2, 1, 1};
        SDL_RenderSetClipRect(renderer_.sdl(), &nothing);
        return;
    }
    SDL_RenderSetClipRect(renderer_.sdl(), &rect);
}

std::string SdlCanvas::captureBlurred(float radius) {
    const SDL_Rect area = renderer_.designRect();
    // Reads what has been drawn so far this frame, batch included, so it has to run before the
    // frame is presented.
    SurfacePtr frame = renderer_.readPixels(&area);
    if (!frame) return {};
    // Blurring at half resolution costs a quarter and looks the same once scaled back up.
    SurfacePtr half(SDL_CreateRGBSurfaceWithFormat(
        0, std::max(1, area.w / 2), std::max(1, area.h / 2), 32, SDL_PIXELFORMAT_RGBA32));
    if (!half || SDL_SoftStretchLinear(frame.get(), nullptr, half.get(), nullptr) != 0) {
        Log::error("canvas: cannot scale the capture: {}", SDL_GetError());
        return {};
    }
    // The radius is in design units: scaled to pixels, then halved for the half-size copy. A
    // radius of 8 at scale 1.5 blurs by 6.
    boxBlur(half.get(), int(std::lround(radius * renderer_.pixelMapping().scale / 2)));
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer_.sdl(), half.get()));
    if (!texture) {
        Log::error("canvas: cannot make the capture's texture: {}", SDL_GetError());
        return {};
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    // The counter gives each capture a new name, so a later one never replaces a picture that is
    // still shown under its key.
    std::string key = "@blur/" + std::to_string(++captureCount_);
    // Stored with the design size, not its own halved pixel size, so the capture stands for the
    // whole design area.
    images_.put(key, std::move(texture), designSize());
    captures_.push_back(key);
    // Only the newest kKeptCaptures stay; an older key stops naming a picture once its capture is
    // removed here.
    if (captures_.size() > kKeptCaptures) {
        images_.remove(captures_.front());
        captures_.pop_front();
    }
    return key;
}

}  // namespace acre
