// The raster cache's read-ahead of the shipped entries: what it hands out is what the files
// hold (small entries read as bytes, large ones made into pictures ahead), each entry once,
// and whatever it cannot give is read from the folders as before; what it keeps reads back as
// it was.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/RasterCache.h"
#include "support/TempDir.h"

namespace acre {
namespace {

namespace fs = std::filesystem;

struct Raster {
    int w, h;
    Uint8 red;
    friend bool operator==(const Raster&, const Raster&) = default;
};

void write(const fs::path& file, Raster r) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, r.w, r.h, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, r.red, 0, 0, 255));
    ASSERT_EQ(SDL_SaveBMP(s.get(), file.c_str()), 0) << SDL_GetError();
}

std::optional<Raster> read(const RasterCache& cache, const std::string& digest, int bucket) {
    SurfacePtr s = cache.load(digest, bucket);
    if (!s) return std::nullopt;
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(*static_cast<const Uint32*>(s->pixels), s->format, &r, &g, &b, &a);
    return Raster{s->w, s->h, r};
}

class RasterCacheTest : public ::testing::Test {
  protected:
    // 256 x 256 pixels are 256 KB: made into a picture by a reader.
    static constexpr Raster kLarge{256, 256, 120};

    void SetUp() override {
        fs::create_directories(shipped());
        fs::create_directories(kept());
        write(shipped() / RasterCache::fileName("aa", 0), {3, 2, 200});
        write(shipped() / RasterCache::fileName("bb", 4), {5, 4, 150});
        write(shipped() / RasterCache::fileName("ll", 0), kLarge);
        std::ofstream(shipped() / RasterCache::fileName("cc", 0)) << "not a bitmap";
        write(kept() / RasterCache::fileName("cc", 0), {2, 2, 90});
        write(kept() / RasterCache::fileName("dd", 1), {6, 1, 40});
    }
    fs::path shipped() const { return dir.path() / "shipped"; }
    fs::path kept() const { return dir.path() / "kept"; }
    RasterCache cache() const { return RasterCache({shipped().string()}, kept().string()); }

    test::TempDir dir;
};

TEST_F(RasterCacheTest, ReadAheadHandsOutWhatTheFoldersHold) {
    struct Case {
        const char* what;
        const char* digest;
        int bucket;
        std::optional<Raster> raster;
    };
    const Case cases[] = {
        {"a shipped entry", "aa", 0, Raster{3, 2, 200}},
        {"another, at its bucket", "bb", 4, Raster{5, 4, 150}},
        {"a large one", "ll", 0, kLarge},
        {"a shipped entry unreadable, the kept one stands in", "cc", 0, Raster{2, 2, 90}},
        {"a kept entry, never read ahead", "dd", 1, Raster{6, 1, 40}},
        {"none at that bucket", "aa", 1, std::nullopt},
        {"none at all", "ee", 0, std::nullopt},
    };
    for (const bool ahead : {false, true}) {
        RasterCache c = cache();
        if (ahead) c.prefetch();
        for (const Case& k : cases)
            EXPECT_EQ(read(c, k.digest, k.bucket), k.raster)
                << k.what << (ahead ? ", read ahead" : "");
    }
}

TEST_F(RasterCacheTest, AnEntryReadAheadIsHandedOutOnceAndTheRestLetGoAtTheEnd) {
    RasterCache c = cache();
    c.prefetch();
    for (const char* digest : {"aa", "ll"}) {
        SCOPED_TRACE(digest);
        ASSERT_TRUE(read(c, digest, 0));
        // Taken: the next load reads the folders, which now hold another picture.
        write(shipped() / RasterCache::fileName(digest, 0), {7, 7, 10});
        EXPECT_EQ(read(c, digest, 0), (Raster{7, 7, 10}));
    }
    // Let go: what was read ahead and not taken is no longer handed out.
    c.endPrefetch();
    write(shipped() / RasterCache::fileName("bb", 4), {8, 8, 20});
    EXPECT_EQ(read(c, "bb", 4), (Raster{8, 8, 20}));
}

TEST_F(RasterCacheTest, NothingToReadAheadIsNoWork) {
    RasterCache c({(dir.path() / "absent").string()}, kept().string());
    c.prefetch();
    EXPECT_EQ(read(c, "dd", 1), (Raster{6, 1, 40}));
    c.endPrefetch();
}

// Kept entries are made in memory before they are written: every pixel format the rasters come
// in reads back whole, rows padded or not, with or without alpha, and nothing half written is left.
TEST_F(RasterCacheTest, AKeptEntryReadsBackAsItWasStored) {
    const struct {
        Uint32 format;
        int w, h;
    } cases[] = {{SDL_PIXELFORMAT_ABGR8888, 7, 3},
                 {SDL_PIXELFORMAT_ARGB8888, 333, 2},
                 {SDL_PIXELFORMAT_RGB24, 5, 4},
                 {SDL_PIXELFORMAT_RGB888, 1, 1}};
    const RasterCache c = cache();
    for (const auto& k : cases) {
        SCOPED_TRACE(SDL_GetPixelFormatName(k.format));
        SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, k.w, k.h, 0, k.format));
        ASSERT_TRUE(s);
        for (int y = 0; y < k.h; ++y)
            for (int x = 0; x < k.w; ++x) {
                const SDL_Rect px{x, y, 1, 1};
                SDL_FillRect(s.get(), &px,
                             SDL_MapRGBA(s->format, Uint8(x * 7), Uint8(y * 50), Uint8(x + y),
                                         Uint8(255 - x)));
            }
        const std::string digest = "k" + std::to_string(k.format);
        c.store(digest, 2, s.get());
        SurfacePtr back = c.load(digest, 2);
        ASSERT_TRUE(back);
        ASSERT_EQ(back->w, k.w);
        ASSERT_EQ(back->h, k.h);
        // Compared as RGBA; a format without alpha reads back opaque.
        SurfacePtr want(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_RGBA32, 0));
        SurfacePtr got(SDL_ConvertSurfaceFormat(back.get(), SDL_PIXELFORMAT_RGBA32, 0));
        const Uint32 opaque = SDL_ISPIXELFORMAT_ALPHA(k.format) ? 0 : want->format->Amask;
        for (int y = 0; y < k.h; ++y)
            for (int x = 0; x < k.w; ++x) {
                const auto at = [&](const SurfacePtr& p) {
                    return static_cast<const Uint32*>(p->pixels)[y * p->pitch / 4 + x] | opaque;
                };
                ASSERT_EQ(at(got), at(want)) << "at " << x << "," << y;
            }
    }
    for (const auto& item : fs::directory_iterator(kept()))
        EXPECT_NE(item.path().extension(), ".part") << item.path();
}

}  // namespace
}  // namespace acre
