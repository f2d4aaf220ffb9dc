// The SDL2_mixer functions the audio player calls, through a table. The desktop loads the
// library on a thread of its own while the first frames are drawn: linked, it and the thirty
// libraries it needs cost every start 7 ms before main() (measured). The browser links it.
#pragma once

#include <SDL_mixer.h>

#include <future>

namespace acre {

#define ACRE_MIXER_FUNCTIONS(X) \
    X(Mix_Init)                 \
    X(Mix_Quit)                 \
    X(Mix_OpenAudio)            \
    X(Mix_CloseAudio)           \
    X(Mix_AllocateChannels)     \
    X(Mix_LoadMUS)              \
    X(Mix_FreeMusic)            \
    X(Mix_PlayMusic)            \
    X(Mix_HaltMusic)            \
    X(Mix_VolumeMusic)          \
    X(Mix_LoadWAV_RW)           \
    X(Mix_FreeChunk)            \
    X(Mix_PlayChannelTimed)     \
    X(Mix_HaltChannel)          \
    X(Mix_Playing)              \
    X(Mix_Volume)               \
    X(Mix_QuerySpec)            \
    X(Mix_SetPostMix)

struct MixerLibrary {
// NOLINTNEXTLINE(bugprone-macro-parentheses): `name` is the name being declared
#define ACRE_MIXER_FIELD(name) decltype(&::name) name = nullptr;
    ACRE_MIXER_FUNCTIONS(ACRE_MIXER_FIELD)
#undef ACRE_MIXER_FIELD
};

// The library once it is in; null (logged) when it cannot be loaded. The first call starts the
// loading, every call shares it.
std::shared_future<const MixerLibrary*> loadMixerLibrary();

}  // namespace acre
