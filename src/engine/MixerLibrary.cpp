/*
 * Opens SDL2_mixer at run time and fills the function table by symbol name, on a background thread
 * whose result callers share. The table is handed out only when each listed function was found.
 */
#include "engine/MixerLibrary.h"

#include <dlfcn.h>

#include <optional>

#include "platform/Log.h"

namespace acre {
namespace {

std::optional<MixerLibrary> load() {
    // Kept loaded for the life of the process, as a linked library would be.
    void* handle = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        Log::warn("audio: cannot load SDL2_mixer: {}", dlerror());
        return std::nullopt;
    }
    MixerLibrary mixer;
    const char* missing = nullptr;
// Keeps the first missing name for the log; the remaining lookups still run.
#define ACRE_MIXER_LOOKUP(name)                                             \
    mixer.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name)); \
    if (!mixer.name && !missing) missing = #name;
    ACRE_MIXER_FUNCTIONS(ACRE_MIXER_LOOKUP)
#undef ACRE_MIXER_LOOKUP
    if (missing) {
        Log::warn("audio: SDL2_mixer has no {}", missing);
        return std::nullopt;
    }
    return mixer;
}

}  // namespace

std::shared_future<const MixerLibrary*> loadMixerLibrary() {
    static const std::shared_future<const MixerLibrary*> loading =
        std::async(std::launch::async, [] {
            // Static, so the pointer handed out outlives the task; a failed load is kept as well,
            // not retried.
            static const std::optional<MixerLibrary> mixer = load();
            return mixer ? &*mixer : nullptr;
        }).share();
    return loading;
}

}  // namespace acre
