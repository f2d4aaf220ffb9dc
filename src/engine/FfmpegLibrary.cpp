/*
 * Opens the FFmpeg libraries at run time and fills a table with their functions, once per process.
 * The table is handed out only when every library and every function was found.
 */
#include "engine/FfmpegLibrary.h"

#include <dlfcn.h>

#include <mutex>
#include <optional>

#include "platform/Log.h"

namespace acre {
namespace {

// The libraries of the FFmpeg the build was made with (sonames from CMake).
void* open(const char* soname) {
    // Kept loaded for the life of the process, as a linked library would be.
    void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) Log::error("video: cannot load {}: {}", soname, dlerror());
    return handle;
}

std::optional<FfmpegLibrary> load() {
    void* avutil = open(ACRE_AVUTIL_SONAME);
    // Each library is tried only after the one before it loaded, so swresample is non-null only
    // when all five are in.
    void* avcodec = avutil ? open(ACRE_AVCODEC_SONAME) : nullptr;
    void* avformat = avcodec ? open(ACRE_AVFORMAT_SONAME) : nullptr;
    void* swscale = avformat ? open(ACRE_SWSCALE_SONAME) : nullptr;
    void* swresample = swscale ? open(ACRE_SWRESAMPLE_SONAME) : nullptr;
    if (!swresample) return std::nullopt;
    FfmpegLibrary ff;
    const char* missing = nullptr;
// The header's declaration gives each pointer its type; the first name not found is kept for the
// log.
#define ACRE_FFMPEG_LOOKUP(lib, name)                                 \
    ff.name = reinterpret_cast<decltype(&::name)>(dlsym(lib, #name)); \
    if (!ff.name && !missing) missing = #name;
    ACRE_FFMPEG_FUNCTIONS(ACRE_FFMPEG_LOOKUP)
#undef ACRE_FFMPEG_LOOKUP
    if (missing) {
        Log::error("video: FFmpeg has no {}", missing);
        return std::nullopt;
    }
    ff.av_log_set_level(AV_LOG_ERROR);
    return ff;
}

}  // namespace

std::string FfmpegLibrary::error(int code) const {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

const FfmpegLibrary* loadFfmpegLibrary() {
    static std::once_flag once;
    static std::optional<FfmpegLibrary> library;
    // Callers arriving during the load wait for it, and a failed load is remembered, not retried.
    std::call_once(once, [] { library = load(); });
    return library ? &*library : nullptr;
}

}  // namespace acre
