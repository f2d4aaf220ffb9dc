/*
 * Averages each row and then each column with a sliding window, so the work per pixel does not
 * grow with the radius. All four channels are treated alike, and one scratch buffer serves every
 * line of every pass.
 */
#include "engine/BoxBlur.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace acre {
namespace {

// One box pass over `count` pixels of 4 bytes, `stride` bytes apart.
void blurLine(uint8_t* first, int count, int stride, int radius, std::vector<uint8_t>& scratch) {
    // The window still needs the old values of pixels already overwritten, so it reads from this
    // copy.
    scratch.resize(size_t(count) * 4);
    for (int i = 0; i < count; ++i) {
        std::copy_n(first + size_t(i) * stride, 4, &scratch[size_t(i) * 4]);
    }
    const int window = 2 * radius + 1;
    int sum[4] = {0, 0, 0, 0};
    auto at = [&](int i, int c) {
        return int(scratch[size_t(std::clamp(i, 0, count - 1)) * 4 + c]);
    };
    for (int c = 0; c < 4; ++c) {
        for (int i = -radius; i <= radius; ++i) sum[c] += at(i, c);
    }
    for (int i = 0; i < count; ++i) {
        uint8_t* px = first + size_t(i) * stride;
        for (int c = 0; c < 4; ++c) {
            px[c] = uint8_t(sum[c] / window);
            // Slides the window one pixel on: with radius 1, going from pixel 0 to 1 adds pixel 2
            // and drops pixel -1, which reads as pixel 0.
            sum[c] += at(i + radius + 1, c) - at(i - radius, c);
        }
    }
}

}  // namespace

void boxBlur(SDL_Surface* surface, int radius, int passes) {
    if (!surface || radius <= 0 || surface->format->BytesPerPixel != 4) return;
    if (SDL_LockSurface(surface) != 0) return;
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    std::vector<uint8_t> scratch;
    for (int p = 0; p < passes; ++p) {
        for (int y = 0; y < surface->h; ++y) {
            blurLine(pixels + size_t(y) * surface->pitch, surface->w, 4, radius, scratch);
        }
        for (int x = 0; x < surface->w; ++x) {
            blurLine(pixels + size_t(x) * 4, surface->h, surface->pitch, radius, scratch);
        }
    }
    SDL_UnlockSurface(surface);
}

}  // namespace acre
