// The reference of bench_idle_screen: a bare SDL program with a 640 x 1136 window and the
// accelerated renderer that waits for events and draws one cleared frame a second, as a still
// screen with a countdown needs. It says "frame drawn" after its first frame and, when it
// quits (SIGTERM), how many frames it drew.
#include <SDL.h>

#include <cstdio>

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 1136, 0);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) return 1;
    long drawn = 0;
    Uint32 next = 0;
    for (bool quit = false; !quit;) {
        const Uint32 now = SDL_GetTicks();
        if (now >= next) {
            SDL_SetRenderDrawColor(renderer, 40, 120, 40, 255);
            SDL_RenderClear(renderer);
            SDL_RenderPresent(renderer);
            if (drawn++ == 0) {
                std::puts("frame drawn");
                std::fflush(stdout);
            }
            next = now + 1000;
            continue;
        }
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, int(next - now)) && event.type == SDL_QUIT) quit = true;
    }
    std::printf("frames: %ld drawn\n", drawn);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
