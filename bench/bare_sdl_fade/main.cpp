// The second reference of bench_drawn_start: a bare SDL start that does the work of the game's
// start after its first frame too (video, a 640 x 1136 window, the accelerated renderer, a
// full-window picture shown, then faded out over 0.5 s at 60 frames a second and gone), saying
// on its output when its first frame and its last, the picture gone, are done.
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kWidth = 640, kHeight = 1136;
constexpr double kFadeSeconds = 0.5;
constexpr Uint32 kFrameMs = 1000 / 60;

// Reading a pixel back waits until the frame is finished.
void finish(SDL_Renderer* renderer, const char* line) {
    Uint32 pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
    if (!line) return;
    std::puts(line);
    std::fflush(stdout);
}

}  // namespace

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          kWidth, kHeight, SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) return 1;
    // The picture: a gradient with stripes, made in memory.
    std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            pixels[size_t(y) * kWidth + x] = 0xff000000u | uint32_t(y * 255 / kHeight) << 16 |
                                             uint32_t(x * 255 / kWidth) << 8 |
                                             (((x / 40 + y / 40) % 2) ? 0xc0u : 0x40u);
    SDL_Texture* picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, kWidth, kHeight);
    if (!picture || SDL_UpdateTexture(picture, nullptr, pixels.data(), kWidth * 4) != 0) return 1;
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);

    // The fade begins with the first frame, as the game's loading view begins to fade in the
    // frame that first shows the main screen.
    const Uint64 fadeStart = SDL_GetPerformanceCounter();
    bool first = true, gone = false;
    while (!gone) {
        const Uint32 frameStart = SDL_GetTicks();
        const double faded = double(SDL_GetPerformanceCounter() - fadeStart) /
                             double(SDL_GetPerformanceFrequency()) / kFadeSeconds;
        gone = faded >= 1.0;  // the last frame shows nothing of the picture
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        if (!gone) {
            SDL_SetTextureAlphaMod(picture, Uint8(255 * (1.0 - faded)));
            SDL_RenderCopy(renderer, picture, nullptr, nullptr);
        }
        // Each frame is finished before the next is drawn, as a display's swap chain waits.
        finish(renderer, first ? "frame finished" : nullptr);
        first = false;
        SDL_RenderPresent(renderer);
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        const Uint32 spent = SDL_GetTicks() - frameStart;
        if (!gone && spent < kFrameMs) SDL_Delay(kFrameMs - spent);
    }
    std::puts("faded out");
    std::fflush(stdout);
    SDL_DestroyTexture(picture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
