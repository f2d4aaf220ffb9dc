// SVG rasters kept on disk between runs, so that a picture is rasterised once per size and not
// at every start (a full-screen SVG takes 35 ms to rasterise here, its cached raster 3 ms to
// read). An entry is named by the MD5 of the SVG file and the raster's size bucket
// (<digest>@<bucket>.bmp): uncompressed, since reading one is four times quicker than decoding
// the same PNG. Entries are looked up in the read-only folders first (the build fills one for
// the shipped pictures), then in the writable folder, where new rasters go. An entry that cannot
// be read is logged, removed when it is in the writable folder, and made again.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/SdlHandles.h"

namespace acre {

class RasterCache {
  public:
    // No folders: nothing is kept.
    RasterCache() = default;
    RasterCache(std::vector<std::string> readFolders, std::string writeFolder);

    // Starts reading every entry of the read-only folders on two threads of its own. The build
    // records there what a first start draws, nearly all of it in its first frame, where
    // reading them one by one took 10 ms of the start (measured). load() then takes an entry
    // from what was read (waiting for it if it is still being read); endPrefetch() lets go of
    // what was not taken, once the start is over. In the browser, which has no threads, it
    // does nothing.
    void prefetch();
    void endPrefetch();

    // The raster of `digest` at `bucket`, or null when none is kept (or it is unreadable).
    SurfacePtr load(const std::string& digest, int bucket) const;
    // Keeps `raster` in the writable folder; a failure is logged and only costs the next start.
    void store(const std::string& digest, int bucket, SDL_Surface* raster) const;
    // The file name of an entry inside any of the folders.
    static std::string fileName(const std::string& digest, int bucket);

  private:
    struct Prefetched;

    std::vector<std::string> readFolders_;
    std::string writeFolder_;
    std::shared_ptr<Prefetched> prefetched_;
};

}  // namespace acre
