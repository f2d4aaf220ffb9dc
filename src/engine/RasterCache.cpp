#include "engine/RasterCache.h"

#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <memory>
#include <system_error>

#include "platform/Log.h"

namespace acre {
namespace fs = std::filesystem;

namespace {

bool usable(const SurfacePtr& raster) {
    return raster && raster->w > 0 && raster->h > 0;
}

}  // namespace

// The entries being read, by file name, each taken at most once. A reader makes a large entry
// into its picture (the time is in making it: allocating, faulting in and copying its pixels;
// the game keeps malloc's mmap threshold at 128 KB, so those pixels are mapped on their own and
// go back whole when freed). A small one it only reads into a buffer made here, and the
// picture is made when it is taken: what a reader thread allocates in small pieces stays in its
// own heap when freed (2 MB of a day's peak, measured). The map is complete before the readers
// start and only the owner's thread looks into it. When this goes, the readers are waited for
// first (a future of std::async waits for its task), then the entries go.
struct RasterCache::Prefetched {
    static constexpr uintmax_t kMadeAhead = uintmax_t{128} * 1024;
    struct Entry {
        fs::path path;
        size_t size = 0;
        std::unique_ptr<char[]> bytes;  // a small entry's; left uninitialised for the reader
        SurfacePtr made;                // a large entry's picture
        std::promise<bool> read;
        std::future<bool> done;
    };
    std::map<std::string, Entry> entries;
    std::vector<std::future<void>> readers;
};

RasterCache::RasterCache(std::vector<std::string> readFolders, std::string writeFolder)
    : readFolders_(std::move(readFolders)), writeFolder_(std::move(writeFolder)) {}

void RasterCache::prefetch() {
#ifndef __EMSCRIPTEN__
    constexpr size_t kReaders = 2;
    auto prefetched = std::make_shared<Prefetched>();
    std::vector<Prefetched::Entry*> shares[kReaders];
    size_t count = 0;
    for (const std::string& folder : readFolders_) {
        std::error_code ec;
        for (const auto& item : fs::directory_iterator(folder, ec)) {
            const std::string name = item.path().filename().string();
            const uintmax_t size = item.file_size(ec);
            if (ec || item.path().extension() != ".bmp" || prefetched->entries.count(name))
                continue;
            Prefetched::Entry& entry = prefetched->entries[name];
            entry.path = item.path();
            entry.size = size;
            if (size < Prefetched::kMadeAhead) entry.bytes.reset(new char[size]);
            entry.done = entry.read.get_future();
            shares[count++ % kReaders].push_back(&entry);
        }
    }
    if (count == 0) return;
    for (auto& share : shares) {
        prefetched->readers.push_back(std::async(std::launch::async, [share = std::move(share)] {
            for (Prefetched::Entry* entry : share) {
                if (entry->bytes) {
                    std::ifstream in(entry->path, std::ios::binary);
                    in.read(entry->bytes.get(), std::streamsize(entry->size));
                    entry->read.set_value(in.gcount() == std::streamsize(entry->size));
                } else {
                    entry->made.reset(SDL_LoadBMP(entry->path.c_str()));
                    entry->read.set_value(entry->made != nullptr);
                }
            }
            SDL_TLSCleanup();  // the error text SDL keeps for this thread
        }));
    }
    prefetched_ = std::move(prefetched);
#endif
}

void RasterCache::endPrefetch() {
    prefetched_.reset();
}

std::string RasterCache::fileName(const std::string& digest, int bucket) {
    return digest + "@" + std::to_string(bucket) + ".bmp";
}

SurfacePtr RasterCache::load(const std::string& digest, int bucket) const {
    if (digest.empty()) return nullptr;
    const std::string name = fileName(digest, bucket);
    if (prefetched_) {
        auto found = prefetched_->entries.find(name);
        // Taken once: its future is spent then. The entry stays until endPrefetch(), as its
        // reader may still be leaving the promise it kept.
        if (found != prefetched_->entries.end() && found->second.done.valid()) {
            Prefetched::Entry& entry = found->second;
            const bool read = entry.done.get();
            SurfacePtr raster = std::move(entry.made);
            if (read && entry.bytes)
                raster.reset(
                    SDL_LoadBMP_RW(SDL_RWFromConstMem(entry.bytes.get(), int(entry.size)), 1));
            entry.bytes.reset();
            if (usable(raster)) return raster;
            // Not readable: the folders below say why, and a later entry may stand in.
        }
    }
    std::vector<std::string> folders = readFolders_;
    if (!writeFolder_.empty()) folders.push_back(writeFolder_);
    for (const std::string& folder : folders) {
        const fs::path path = fs::path(folder) / name;
        std::error_code ec;
        if (!fs::is_regular_file(path, ec)) continue;
        SurfacePtr raster(SDL_LoadBMP(path.c_str()));
        if (usable(raster)) return raster;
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
    // Made in memory and written at once: SDL writes a row at a time, and in the browser's
    // memory file system every write grows the file by a copy (a tenth of a first start).
    // At most a V5 header, a palette and rows of 4 bytes a pixel padded to 4 bytes.
    const size_t most =
        14 + 124 + 256 * 4 + size_t(raster->h) * ((size_t(raster->w) * 4 + 3) & ~size_t{3});
    const std::unique_ptr<char[]> bytes(new char[most]);
    SDL_RWops* out = SDL_RWFromMem(bytes.get(), int(most));
    const Sint64 size = out && SDL_SaveBMP_RW(raster, out, 0) == 0 ? SDL_RWtell(out) : -1;
    if (out) SDL_RWclose(out);
    // One write of the whole (stdio writes a large block straight through).
    bool written = false;
    if (SDL_RWops* file = size > 0 ? SDL_RWFromFile(part.c_str(), "wb") : nullptr) {
        written = SDL_RWwrite(file, bytes.get(), size_t(size), 1) == 1;
        written = SDL_RWclose(file) == 0 && written;
    }
    if (!written) {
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
