#include "engine/RasterCache.h"

#include <filesystem>
#include <system_error>

#include "platform/Log.h"

namespace acre {
namespace fs = std::filesystem;

RasterCache::RasterCache(std::vector<std::string> readFolders, std::string writeFolder)
    : readFolders_(std::move(readFolders)), writeFolder_(std::move(writeFolder)) {}

std::string RasterCache::fileName(const std::string& digest, int bucket) {
    return digest + "@" + std::to_string(bucket) + ".bmp";
}

SurfacePtr RasterCache::load(const std::string& digest, int bucket) const {
    if (digest.empty()) return nullptr;
    const std::string name = fileName(digest, bucket);
    std::vector<std::string> folders = readFolders_;
    if (!writeFolder_.empty()) folders.push_back(writeFolder_);
    for (const std::string& folder : folders) {
        const fs::path path = fs::path(folder) / name;
        std::error_code ec;
        if (!fs::is_regular_file(path, ec)) continue;
        SurfacePtr raster(SDL_LoadBMP(path.c_str()));
        if (raster && raster->w > 0 && raster->h > 0) return raster;
        Log::warn("raster cache: cannot read {}: {}; the picture is rasterised again",
                  path.string(), SDL_GetError());
        if (folder == writeFolder_) fs::remove(path, ec);
    }
    return nullptr;
}

void RasterCache::store(const std::string& digest, int bucket, SDL_Surface* raster) const {
    if (writeFolder_.empty() || digest.empty()) return;
    std::error_code ec;
    fs::create_directories(writeFolder_, ec);
    const fs::path path = fs::path(writeFolder_) / fileName(digest, bucket);
    // Written beside and renamed, so a reader never sees half an entry.
    const fs::path part = path.string() + ".part";
    if (SDL_SaveBMP(raster, part.c_str()) != 0) {
        Log::warn("raster cache: cannot write {}: {}", part.string(), SDL_GetError());
        fs::remove(part, ec);
        return;
    }
    fs::rename(part, path, ec);
    if (ec) {
        Log::warn("raster cache: cannot keep {}: {}", path.string(), ec.message());
        fs::remove(part, ec);
    }
}

}  // namespace acre
