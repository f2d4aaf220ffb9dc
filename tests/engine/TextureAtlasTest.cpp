#include <SDL_image.h>
#include <gtest/gtest.h>

#include <vector>

#include "HeadlessScreen.h"
#include "engine/ImageCache.h"
#include "engine/TextureAtlas.h"
#include "support/TempDir.h"

namespace acre {
namespace {

SurfacePtr solid(int w, int h, Uint8 r, Uint8 g, Uint8 b) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
    return s;
}

class TextureAtlasTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(screen.renderer); }
    SDL_Renderer* sdl() { return screen.renderer->sdl(); }
    // The colour at output pixel (x, y).
    SDL_Color pixel(int x, int y) {
        SDL_Rect one{x, y, 1, 1};
        SurfacePtr s = screen.renderer->readPixels(&one);
        const auto* p = static_cast<const Uint8*>(s->pixels);
        return {p[0], p[1], p[2], p[3]};
    }
    test::HeadlessScreen screen{640, 1136};
};

TEST_F(TextureAtlasTest, EachRasterIsFramedByItsOwnEdgePixels) {
    TextureAtlas atlas(*screen.renderer, 64, 32, 2);
    const auto red = atlas.add(solid(4, 4, 255, 0, 0).get());
    const auto blue = atlas.add(solid(4, 4, 0, 0, 255).get());
    ASSERT_TRUE(red && blue);
    EXPECT_FALSE(SDL_HasIntersection(&*red, &*blue));
    // Drawn from a texture of its own until the next frame begins, then from the atlas.
    EXPECT_NE(atlas.locate(*red).texture, atlas.locate(*blue).texture);
    atlas.beginFrame();
    const TextureAtlas::Source page = atlas.locate(*red);
    EXPECT_EQ(page.texture, atlas.locate(*blue).texture);
    // Around the red raster, one pixel further out on every side, is still red.
    screen.renderer->beginFrame();
    const SDL_Rect around{page.rect.x - 1, page.rect.y - 1, page.rect.w + 2, page.rect.h + 2};
    const SDL_Rect at{0, 0, around.w, around.h};
    SDL_SetTextureBlendMode(page.texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(sdl(), page.texture, &around, &at);
    for (const auto& [x, y] : {std::pair{0, 0}, {5, 0}, {0, 5}, {5, 5}, {5, 2}}) {
        const SDL_Color c = pixel(x, y);
        EXPECT_EQ(c.r, 255) << x << "," << y;
        EXPECT_EQ(c.b, 0) << x << "," << y;
    }
    // With its border, wider than the atlas or taller than a page: not taken.
    EXPECT_FALSE(atlas.add(solid(63, 4, 0, 0, 0).get()));
    EXPECT_FALSE(atlas.add(solid(4, 31, 0, 0, 0).get()));
}

TEST_F(TextureAtlasTest, StartsAgainWhenFullButAtMostOnceASecond) {
    TextureAtlas atlas(*screen.renderer, 64, 32, 2);
    const SurfacePtr tile = solid(30, 30, 10, 20, 30);  // 32 x 32 with its frame: four fit
    EXPECT_EQ(atlas.fill(), 0);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(atlas.add(tile.get()));
    EXPECT_DOUBLE_EQ(atlas.fill(), 1);  // four 32 x 32 places fill 64 x 64
    const uint64_t first = atlas.generation();
    EXPECT_TRUE(atlas.add(tile.get()));  // full: starts again
    EXPECT_EQ(atlas.resets(), 1);
    EXPECT_DOUBLE_EQ(atlas.fill(), 0.25);
    EXPECT_GT(atlas.generation(), first);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(atlas.add(tile.get()));
    EXPECT_FALSE(atlas.add(tile.get()));  // full again so soon: refused, nothing thrown away
    EXPECT_EQ(atlas.resets(), 1);
    for (uint64_t i = 0; i < TextureAtlas::kFramesBetweenResets; ++i) atlas.endFrame();
    EXPECT_TRUE(atlas.add(tile.get()));
    EXPECT_EQ(atlas.resets(), 2);
}

TEST_F(TextureAtlasTest, FullAgainSoonAfterStartingAgainMakesPagesUpToItsLimit) {
    TextureAtlas atlas(*screen.renderer, 64, 32, 2, 3);
    const SurfacePtr tile = solid(30, 30, 10, 20, 30);  // 32 x 32 framed: two to a page
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(atlas.add(tile.get()));  // the fifth starts it again
    ASSERT_EQ(atlas.resets(), 1);
    const uint64_t generation = atlas.generation();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(atlas.add(tile.get()));
    EXPECT_EQ(atlas.pages(), 2);
    // Full again so soon: a third page, nothing thrown away.
    const auto third = atlas.add(solid(30, 30, 200, 0, 0).get());
    ASSERT_TRUE(third);
    EXPECT_TRUE(atlas.add(tile.get()));
    EXPECT_EQ(atlas.pages(), 3);
    EXPECT_EQ(atlas.bytes(), 3 * 64 * 32 * 4);
    EXPECT_EQ(atlas.generation(), generation);
    EXPECT_EQ(atlas.resets(), 1);
    EXPECT_FALSE(atlas.add(tile.get()));  // past the limit: refused
    EXPECT_EQ(atlas.pages(), 3);
    atlas.beginFrame();
    const TextureAtlas::Source source = atlas.locate(*third);
    ASSERT_TRUE(atlas.isPage(source.texture));
    screen.renderer->beginFrame();
    SDL_SetTextureBlendMode(source.texture, SDL_BLENDMODE_NONE);
    const SDL_Rect at{0, 0, source.rect.w, source.rect.h};
    SDL_RenderCopy(sdl(), source.texture, &source.rect, &at);
    EXPECT_EQ(pixel(15, 15).r, 200);
    // Once a second has passed it starts again on the pages it has.
    for (uint64_t i = 0; i < TextureAtlas::kFramesBetweenResets; ++i) atlas.endFrame();
    EXPECT_TRUE(atlas.add(tile.get()));
    EXPECT_EQ(atlas.resets(), 2);
    EXPECT_EQ(atlas.pages(), 3);
}

// A timer's text makes a new raster every second: the places of those no longer drawn are taken
// again instead of filling the atlas until it starts again.
TEST_F(TextureAtlasTest, APlaceGivenBackIsTakenAgainByARasterThatFits) {
    TextureAtlas atlas(*screen.renderer, 64, 32, 1);
    const SurfacePtr tile = solid(30, 30, 10, 20, 30);  // 32 x 32 framed: two fit
    const auto first = atlas.add(tile.get());
    const auto second = atlas.add(tile.get());
    ASSERT_TRUE(first && second);
    atlas.release(*first, atlas.generation());
    // A smaller raster takes the place given back; the rest of it takes another.
    const auto small = atlas.add(solid(14, 30, 0, 0, 0).get());
    ASSERT_TRUE(small);
    EXPECT_EQ(small->x, first->x);
    EXPECT_EQ(small->y, first->y);
    const auto rest = atlas.add(solid(14, 30, 0, 0, 0).get());
    ASSERT_TRUE(rest);
    EXPECT_FALSE(SDL_HasIntersection(&*small, &*rest));
    EXPECT_FALSE(SDL_HasIntersection(&*rest, &*second));
    EXPECT_EQ(atlas.resets(), 0);
    EXPECT_DOUBLE_EQ(atlas.fill(), 1);
    // A place of a generation gone is not given back twice: the new raster is drawn from it.
    atlas.release(*second, atlas.generation());
    for (uint64_t i = 0; i < TextureAtlas::kFramesBetweenResets; ++i) atlas.endFrame();
    EXPECT_TRUE(atlas.add(tile.get()));  // takes the second's place
    EXPECT_TRUE(atlas.add(tile.get()));  // full: starts again
    EXPECT_EQ(atlas.resets(), 1);
    atlas.release(*first, atlas.generation() - 1);
    const auto afterReset = atlas.add(tile.get());
    ASSERT_TRUE(afterReset);
    EXPECT_EQ(atlas.fill(), 1);  // packed, not put over a place of the old generation
}

TEST_F(TextureAtlasTest, MakesAPageWhenThePagesBeforeAreFull) {
    TextureAtlas atlas(*screen.renderer, 64, 32, 2);
    const Uint8 shades[] = {40, 80, 120, 160};
    std::vector<SDL_Rect> places;
    for (const Uint8 shade : shades) {
        const auto place = atlas.add(solid(30, 30, shade, 0, 0).get());  // two to a page
        ASSERT_TRUE(place);
        places.push_back(*place);
        EXPECT_EQ(atlas.pages(), places.size() <= 2 ? 1 : 2);
    }
    EXPECT_EQ(atlas.bytes(), 2 * 64 * 32 * 4);
    EXPECT_EQ(atlas.resets(), 0);
    atlas.beginFrame();
    EXPECT_EQ(atlas.locate(places[0]).texture, atlas.locate(places[1]).texture);
    EXPECT_NE(atlas.locate(places[1]).texture, atlas.locate(places[2]).texture);
    for (size_t i = 0; i < places.size(); ++i) {
        const TextureAtlas::Source source = atlas.locate(places[i]);
        screen.renderer->beginFrame();
        SDL_SetTextureBlendMode(source.texture, SDL_BLENDMODE_NONE);
        const SDL_Rect at{0, 0, source.rect.w, source.rect.h};
        SDL_RenderCopy(sdl(), source.texture, &source.rect, &at);
        EXPECT_EQ(pixel(15, 15).r, shades[i]) << i;
    }
}

TEST_F(TextureAtlasTest, APictureWhoseAtlasPlaceWasGivenUpIsReadAgain) {
    test::TempDir dir;
    for (int i = 0; i < 6; ++i) {
        const std::string path = (dir / ("tile" + std::to_string(i) + ".png")).string();
        ASSERT_EQ(IMG_SavePNG(solid(30, 30, Uint8(40 * i), 0, 0).get(), path.c_str()), 0);
    }
    TextureAtlas atlas(*screen.renderer, 64, 32, 2);
    ImageCache images(*screen.renderer, atlas);
    auto tile = [&](int i) { return (dir / ("tile" + std::to_string(i) + ".png")).string(); };
    images.texture(tile(0), 30, 30);
    atlas.beginFrame();
    const ImageCache::Picture first = images.texture(tile(0), 30, 30);
    ASSERT_EQ(first.texture, atlas.locate(first.source).texture);  // the first page
    EXPECT_TRUE(first.opaque);
    for (int i = 1; i < 5; ++i) images.texture(tile(i), 30, 30);  // the fifth starts it again
    ASSERT_EQ(atlas.resets(), 1);
    const int loads = images.stats().fileLoads;
    images.texture(tile(0), 30, 30);
    EXPECT_EQ(images.stats().fileLoads, loads + 1);
    atlas.beginFrame();
    const ImageCache::Picture again = images.texture(tile(0), 30, 30);
    EXPECT_EQ(again.texture, atlas.locate(again.source).texture);
    EXPECT_EQ(again.source.w, 30);
    images.texture(tile(0), 30, 30);
    EXPECT_EQ(images.stats().fileLoads, loads + 1);  // and kept from then on
}

}  // namespace
}  // namespace acre
