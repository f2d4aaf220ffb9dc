#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <tuple>
#include <utility>

#include "HeadlessScreen.h"
#include "engine/RasterCache.h"
#include "platform/Log.h"
#include "platform/Md5.h"
#include "support/TempDir.h"

namespace acre {
namespace {

const std::string kData = std::string(ACRE_SOURCE_DIR) + "/tests/engine/data/";

// A 64 x 64 SVG of one colour in `dir`; its path.
std::string oneColourSvg(const test::TempDir& dir, const std::string& name, const char* fill) {
    std::string path = (dir / name).string();
    std::ofstream(path) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">)"
                        << R"(<rect width="64" height="64" fill=")" << fill << R"("/></svg>)";
    return path;
}

class CanvasCacheTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(screen.renderer); }
    // One drawn frame.
    template <class F>
    void frame(F&& draw) {
        screen.canvas->beginFrame();
        draw(*screen.canvas);
        screen.canvas->endFrame();
    }
    test::HeadlessScreen screen;
    TextStyle style;
};

TEST_F(CanvasCacheTest, TextIsRasterisedOnceAndDroppedWhenIdle) {
    TextCache& texts = screen.canvas->texts();
    const SizeF measured = screen.canvas->measureText("收获果实", style);
    EXPECT_GT(measured.w, 0);
    EXPECT_EQ(texts.stats().rasterised, 0);  // measuring makes no texture

    for (int i = 0; i < 3; ++i) {
        frame([&](Canvas& c) { c.drawText("收获果实", style, {0, 0, 300, 40}, 1); });
    }
    EXPECT_EQ(texts.stats().rasterised, 1);
    frame([&](Canvas& c) { c.drawText("收获果实!", style, {0, 0, 300, 40}, 1); });
    EXPECT_EQ(texts.stats().rasterised, 2);
    style.color = {255, 0, 0, 255};
    frame([&](Canvas& c) { c.drawText("收获果实", style, {0, 0, 300, 40}, 1); });
    EXPECT_EQ(texts.stats().rasterised, 3);

    for (uint64_t i = 0; i <= TextCache::kIdleFrames + 60; ++i) frame([](Canvas&) {});
    EXPECT_EQ(texts.stats().entries, 0);
}

// A still screen draws no frame: what its last drawn frame showed stays, what a closed popup
// showed ages by the loop's frames as it would in drawn ones.
TEST_F(CanvasCacheTest, StillFramesKeepWhatIsShownAndAgeTheRest) {
    const test::TempDir dir;
    const std::string shown = oneColourSvg(dir, "shown.svg", "#00ff00");
    const std::string closed = oneColourSvg(dir, "closed.svg", "#ff0000");
    frame([&](Canvas& c) {
        c.drawText("仓库", style, {0, 0, 300, 40}, 1);
        c.drawText("订单", style, {0, 40, 300, 40}, 1);
        c.drawImage(shown, {0, 100, 64, 64}, 1);
        c.drawImage(closed, {100, 100, 64, 64}, 1);
    });
    frame([&](Canvas& c) {  // the popup with 订单 and the red square closed
        c.drawText("仓库", style, {0, 0, 300, 40}, 1);
        c.drawImage(shown, {0, 100, 64, 64}, 1);
    });
    const uint64_t idle = std::max(TextCache::kIdleFrames, ImageCache::kIdleFrames) + 60;
    for (uint64_t i = 0; i <= idle; ++i) screen.canvas->stillFrame();
    EXPECT_EQ(screen.canvas->texts().stats().entries, 1);
    EXPECT_EQ(screen.canvas->images().stats().textures, 1);
    const int made = screen.canvas->texts().stats().rasterised;
    frame([&](Canvas& c) { c.drawText("仓库", style, {0, 0, 300, 40}, 1); });
    EXPECT_EQ(screen.canvas->texts().stats().rasterised, made);  // kept, not made again
}

TEST_F(CanvasCacheTest, TextsShareTheAtlasThatStartsAgainWhenFull) {
    TextureAtlas atlas(*screen.renderer, 256, 64, 4);
    TextCache texts(*screen.renderer, atlas);
    style.size = 20;
    texts.get("种子", style, 1, 0);
    texts.get("果实", style, 1, 0);
    atlas.beginFrame();  // rasters made this frame are in the atlas from the next
    const TextCache::Image a = texts.get("种子", style, 1, 0);
    const TextCache::Image b = texts.get("果实", style, 1, 0);
    ASSERT_TRUE(a.texture);
    EXPECT_EQ(a.texture, b.texture);
    EXPECT_EQ(a.texture, atlas.locate(a.source).texture);  // the first page
    EXPECT_FALSE(SDL_HasIntersection(&a.source, &b.source));
    EXPECT_EQ(a.source.w, a.width);
    style.size = 90;  // taller than a page: a texture of its own
    EXPECT_NE(texts.get("大", style, 1, 0).texture, a.texture);

    style.size = 20;
    int made = texts.stats().rasterised;
    for (int i = 0; atlas.resets() == 0 && i < 1000; ++i) {
        texts.get("第" + std::to_string(i) + "行", style, 1, 0);
    }
    ASSERT_EQ(atlas.resets(), 1);
    made = texts.stats().rasterised;
    texts.get("种子", style, 1, 0);  // its old place is gone
    EXPECT_EQ(texts.stats().rasterised, made + 1);
    atlas.beginFrame();
    const TextCache::Image again = texts.get("种子", style, 1, 0);
    EXPECT_EQ(again.texture, atlas.locate(again.source).texture);
    EXPECT_EQ(texts.get("种子", style, 1, 0).source.x, again.source.x);  // and now kept
    EXPECT_EQ(texts.stats().rasterised, made + 1);
}

TEST_F(CanvasCacheTest, AFontIsReadFromItsBytesAndOneUnreadableDrawsNothing) {
    TextureAtlas atlas(*screen.renderer, 256, 64, 1);
    const TextCache::FontFile font = TextCache::readDefaultFont();
    ASSERT_FALSE(font.path.empty()) << "no font found";
    EXPECT_EQ(font.bytes.size(), std::filesystem::file_size(font.path));
    TextCache read(*screen.renderer, atlas, font);
    EXPECT_TRUE(read.get("仓库", style, 1, 0).texture);
    // Found but not read (a folder, a file that went away): no text, and nothing crashes.
    TextCache unread(*screen.renderer, atlas, {font.path, ""});
    EXPECT_TRUE(unread.fontFile().empty());
    const TextCache::Image none = unread.get("仓库", style, 1, 0);
    EXPECT_FALSE(none.texture);
    EXPECT_EQ(none.width, 0);
}

TEST_F(CanvasCacheTest, ATextDroppedWhenIdleGivesItsAtlasPlaceBack) {
    TextureAtlas atlas(*screen.renderer, 256, 64, 1);
    TextCache texts(*screen.renderer, atlas);
    const TextCache::Image timer = texts.get("00:04:59", style, 1, 0);
    atlas.beginFrame();
    const SDL_Rect place = texts.get("00:04:59", style, 1, 0).source;
    for (uint64_t i = 0; i <= TextCache::kIdleFrames + 60; ++i) texts.endFrame();
    ASSERT_EQ(texts.stats().entries, 0);
    const double fill = atlas.fill();
    texts.get("00:04:58", style, 1, 0);  // as wide: takes the place given back
    atlas.beginFrame();
    const TextCache::Image next = texts.get("00:04:58", style, 1, 0);
    EXPECT_EQ(next.width, timer.width);
    EXPECT_EQ(next.source.x, place.x);
    EXPECT_EQ(next.source.y, place.y);
    EXPECT_EQ(atlas.fill(), fill);
}

TEST_F(CanvasCacheTest, MeasuresWrapsAndBreaksLines) {
    style.size = 30;
    const SizeF one = screen.canvas->measureText("种", style);
    const SizeF line = screen.canvas->measureText("种下种子收获果实", style);
    EXPECT_NEAR(line.w, 8 * one.w, 2);
    EXPECT_FLOAT_EQ(line.h, one.h);
    style.wrap = true;
    const SizeF wrapped = screen.canvas->measureText("种下种子收获果实", style, one.w * 4.5f);
    EXPECT_NEAR(wrapped.w, 4 * one.w, 2);
    EXPECT_FLOAT_EQ(wrapped.h, 2 * one.h);
    EXPECT_FLOAT_EQ(screen.canvas->measureText("第一行\n第二行\n", style).h, 3 * one.h);
    // A Latin word is not cut in the middle while a space is on the line.
    const SizeF words = screen.canvas->measureText(
        "grow harvest", style, screen.canvas->measureText("grow harv", style).w);
    EXPECT_NEAR(words.w, screen.canvas->measureText("harvest", style).w, 1);
}

// A text from outside may be of any length: it is cut, with an ellipsis, to the lines a style
// asks for and to a raster every renderer takes, and is still drawn.
TEST_F(CanvasCacheTest, ATextIsCutToItsLinesAndToTheRasterBound) {
    style.size = 30;
    const float scale = screen.renderer->pixelMapping().scale;
    const float bound = float(TextCache::kMaxRasterSide) / scale;
    const SizeF one = screen.canvas->measureText("中", style);
    std::string paragraph;
    for (int i = 0; i < 20000; ++i) paragraph += "中";
    std::string lines;
    for (int i = 0; i < 20000; ++i) lines += "中\n";

    const SizeF single = screen.canvas->measureText(paragraph, style);
    EXPECT_LE(single.w, bound);
    EXPECT_GT(single.w, bound - 2 * one.w);
    EXPECT_FLOAT_EQ(single.h, one.h);
    style.wrap = true;
    EXPECT_LE(screen.canvas->measureText(lines, style).h, bound);
    EXPECT_LE(screen.canvas->measureText(paragraph, style, 300).h, bound);
    style.maxLines = 2;
    const SizeF two = screen.canvas->measureText(paragraph, style, one.w * 4.5f);
    EXPECT_FLOAT_EQ(two.h, 2 * one.h);
    EXPECT_LE(two.w, one.w * 4.5f);
    EXPECT_FLOAT_EQ(screen.canvas->measureText("中\n中", style).h, 2 * one.h);  // not cut

    LogCapture log;
    frame([&](Canvas& c) { c.drawText(paragraph, style, {0, 0, 640, 1136}, 1); });
    style.maxLines = 0;
    frame([&](Canvas& c) { c.drawText(lines, style, {0, 0, 640, 1136}, 1); });
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    EXPECT_EQ(screen.canvas->texts().stats().rasterised, 2);
}

TEST_F(CanvasCacheTest, SvgIsRasterisedPerSizeBucketOnceTheSizeSettles) {
    ImageCache& images = screen.canvas->images();
    const std::string star = kData + "star.svg";
    ASSERT_EQ(screen.canvas->imageSize(star), (SizeF{100, 80}));
    // 200 design units are 100 pixels here: its own size.
    frame([&](Canvas& c) { c.drawImage(star, {0, 0, 200, 160}, 1); });
    const int loads = images.stats().fileLoads;
    // 210 are 105 pixels, the next bucket up: drawn from the raster it has until it settles.
    for (uint64_t i = 1; i < ImageCache::kSettleFrames; ++i)
        frame([&](Canvas& c) { c.drawImage(star, {0, 0, 210, 168}, 1); });
    EXPECT_EQ(images.stats().fileLoads, loads);
    for (int i = 0; i < 3; ++i) frame([&](Canvas& c) { c.drawImage(star, {0, 0, 210, 168}, 1); });
    EXPECT_EQ(images.stats().fileLoads, loads + 1);
    // Four times its size is far from both: rasterised at once.
    frame([&](Canvas& c) { c.drawImage(star, {0, 0, 800, 640}, 1); });
    EXPECT_EQ(images.stats().fileLoads, loads + 2);
    EXPECT_EQ(images.stats().textures, 3);  // its own size, and two buckets
}

// A mask of one colour is drawn far larger than its file says (8 MB rasters, measured).
TEST_F(CanvasCacheTest, AnSvgOfOneColourIsScaledNotRasterisedAgain) {
    test::TempDir dir;
    const std::string square = oneColourSvg(dir, "square.svg", "#204060");
    ImageCache& images = screen.canvas->images();
    for (const float side : {64.0f, 300.0f, 1449.0f, 2900.0f}) {
        frame([&](Canvas& c) { c.drawImage(square, {0, 0, side, side}, 1); });
    }
    EXPECT_EQ(images.stats().fileLoads, 1);
    EXPECT_EQ(images.stats().textures, 1);
    SDL_Rect one{100, 100, 1, 1};
    SurfacePtr drawn = screen.renderer->readPixels(&one);
    const auto* p = static_cast<const Uint8*>(drawn->pixels);
    EXPECT_EQ(std::tuple(p[0], p[1], p[2]), std::tuple(0x20, 0x40, 0x60));
}

// A full-screen picture kept for two seconds after its screen closed lay under the next one's.
TEST_F(CanvasCacheTest, APictureOfItsOwnGoesSoonAfterItIsLastDrawnOneInTheAtlasLater) {
    ImageCache& images = screen.canvas->images();
    const std::string star = kData + "star.svg";
    // 600 x 480 pixels: too large for the atlas. Its own size goes into the atlas.
    frame([&](Canvas& c) {
        c.drawImage(star, {0, 0, 1200, 960}, 1);
        c.drawImage(star, {0, 0, 200, 160}, 1);
    });
    ASSERT_EQ(images.stats().ownTextures, 1);
    for (uint64_t i = 1; i < ImageCache::kIdleFramesOwn; ++i) frame([](Canvas&) {});
    EXPECT_EQ(images.stats().ownTextures, 1);
    frame([](Canvas&) {});
    EXPECT_EQ(images.stats().ownTextures, 0);
    EXPECT_EQ(images.stats().textures, 1);
    for (uint64_t i = 0; i <= ImageCache::kIdleFrames + 60; ++i) frame([](Canvas&) {});
    EXPECT_EQ(images.stats().textures, 0);
}

TEST_F(CanvasCacheTest, APictureIsKnownSolidOnceLoadedAndOnlyWhenNoPixelIsSeeThrough) {
    test::TempDir dir;
    const std::string green = oneColourSvg(dir, "green.svg", "#00ff00");
    const std::string star = kData + "star.svg";
    EXPECT_FALSE(screen.canvas->knownOpaque(green));  // not loaded: unknown, and not loaded now
    EXPECT_EQ(screen.canvas->images().stats().fileLoads, 0);
    frame([&](Canvas& c) {
        c.drawImage(green, {0, 0, 64, 64}, 1);
        c.drawImage(star, {0, 0, 64, 64}, 1);
    });
    EXPECT_TRUE(screen.canvas->knownOpaque(green));
    EXPECT_FALSE(screen.canvas->knownOpaque(star));
    EXPECT_FALSE(screen.canvas->knownOpaque(kData + "missing.svg"));
}

// A second canvas on the same raster cache reads what the first rasterised; an entry that is
// not a picture, or not of its bucket's size, is logged, made again and written anew.
TEST_F(CanvasCacheTest, SvgRastersAreKeptOnDiskAndBadEntriesMadeAgain) {
    test::TempDir dir;
    const std::string star = kData + "star.svg";
    const std::string digest = Md5::ofFile(star);
    const auto entry = [&](int bucket) {
        return dir.path() / RasterCache::fileName(digest, bucket);
    };
    // 200 design units are 100 pixels here (its own size, bucket 0), 400 are bucket 4.
    auto drawBoth = [&](SdlCanvas& canvas) {
        canvas.images().setRasterCache(RasterCache({}, dir.path().string()));
        canvas.beginFrame();
        canvas.drawImage(star, {0, 0, 200, 160}, 1);
        canvas.drawImage(star, {0, 0, 400, 320}, 1);
        canvas.endFrame();
        return canvas.images().stats();
    };
    ImageCache::Stats made = drawBoth(*screen.canvas);
    EXPECT_EQ(made.fileLoads, 2);
    EXPECT_EQ(made.cacheHits, 0);
    ASSERT_TRUE(std::filesystem::exists(entry(0)) && std::filesystem::exists(entry(4)));

    const std::pair<const char*, std::function<void()>> spoilings[] = {
        {"kept as it was", [] {}},
        {"not a picture", [&] { std::ofstream(entry(4), std::ios::trunc) << "not a bitmap"; }},
        {"cut short", [&] { std::filesystem::resize_file(entry(4), 200); }},
        {"another size",
         [&] {
             std::filesystem::copy_file(entry(0), entry(4),
                                        std::filesystem::copy_options::overwrite_existing);
         }},
    };
    for (const auto& [what, spoil] : spoilings) {
        SCOPED_TRACE(what);
        spoil();
        const bool spoilt = std::string(what) != "kept as it was";
        LogCapture log;
        SdlCanvas second(*screen.renderer);
        const ImageCache::Stats read = drawBoth(second);
        EXPECT_EQ(read.fileLoads, spoilt ? 1 : 0);  // only the spoilt entry is rasterised again
        EXPECT_EQ(read.cacheHits, spoilt ? 1 : 2);
        EXPECT_EQ(log.contains("raster cache"), spoilt);
        SDL_Surface* again = SDL_LoadBMP(entry(4).c_str());  // written anew
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->w, 200);
        EXPECT_EQ(again->h, 160);
        SDL_FreeSurface(again);
    }
}

// SDL_image rounds a size it is asked for through floats and may give a raster one pixel
// larger (a 100-pixel picture asked for at 60 comes at 61): its entry is read back, not
// taken for a bad one and rasterised again at every start.
TEST_F(CanvasCacheTest, ARasterOnePixelLargerThanAskedIsReadBackFromTheDisk) {
    test::TempDir dir;
    std::ofstream((dir / "ring.svg").string())
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
        << R"(<circle cx="50" cy="50" r="40" fill="#3a7"/></svg>)";
    const std::string ring = (dir / "ring.svg").string();
    // 110 design units are 55 pixels here: bucket -3, asked for at 60 x 60.
    auto draw = [&](SdlCanvas& canvas) {
        canvas.images().setRasterCache(RasterCache({}, (dir / "cache").string()));
        canvas.beginFrame();
        canvas.drawImage(ring, {0, 0, 110, 110}, 1);
        canvas.endFrame();
        return canvas.images().stats();
    };
    EXPECT_EQ(draw(*screen.canvas).fileLoads, 2);  // its own size, then bucket -3
    LogCapture log;
    SdlCanvas second(*screen.renderer);
    const ImageCache::Stats read = draw(second);
    EXPECT_EQ(read.fileLoads, 0);
    EXPECT_EQ(read.cacheHits, 2);
    EXPECT_FALSE(log.contains("raster cache"));
}

TEST_F(CanvasCacheTest, MissingOrMalformedPicturesAreLoggedOnceAndDrawnAsNothing) {
    // A downloaded picture of 30,000 x 30,000 pixels is refused before it is rasterised.
    test::TempDir dir;
    std::ofstream((dir / "huge.svg").string())
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="30000" height="30000">)"
        << R"(<rect width="30000" height="30000" fill="#3a7"/></svg>)";
    screen.canvas->setPathResolver([&dir](const std::string& name) {
        if (name == "huge.svg") return (dir / name).string();
        return name == "nope.png" ? std::string() : kData + name;
    });
    LogCapture log;
    for (const char* name : {"nope.png", "broken.png", "broken.svg", "huge.svg"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(screen.canvas->imageSize(name));
        for (int i = 0; i < 2; ++i) {
            frame([&](Canvas& c) {
                c.fillRect({0, 0, 640, 1136}, {10, 200, 10, 255}, 1);
                c.drawImage(name, {0, 0, 640, 1136}, 1);
            });
        }
        screen.canvas->beginFrame();
        screen.canvas->fillRect({0, 0, 640, 1136}, {10, 200, 10, 255}, 1);
        screen.canvas->drawImage(name, {0, 0, 640, 1136}, 1);
        const SDL_Color c = screen.pixelAt(320, 568);
        EXPECT_EQ(c.g, 200);
    }
    int lines = 0;
    for (const auto& line : log.lines()) lines += line.find("picture") != std::string::npos;
    EXPECT_EQ(lines, 4);  // one each
    EXPECT_TRUE(log.contains("picture not found: nope.png"));
    EXPECT_TRUE(log.contains("broken.svg"));
    EXPECT_TRUE(log.contains("huge.svg is 30000 x 30000 pixels, more than the 4096 x 4096"));
}

TEST_F(CanvasCacheTest, BlurredCapturesStayValidForTheLastFew) {
    screen.canvas->beginFrame();
    std::vector<std::string> keys;
    for (size_t i = 0; i <= SdlCanvas::kKeptCaptures; ++i) {
        keys.push_back(screen.canvas->captureBlurred(8));
    }
    EXPECT_EQ(screen.canvas->imageSize(keys.back()), screen.canvas->designSize());
    LogCapture log;
    EXPECT_FALSE(screen.canvas->imageSize(keys.front()));  // released
    EXPECT_TRUE(screen.canvas->imageSize(keys[1]));
}

// A panel parked below the screen held a megabyte-sized raster and its texts every frame.
TEST_F(CanvasCacheTest, WhatLiesOutsideTheClipGetsNoRaster) {
    test::TempDir dir;
    const std::string green = oneColourSvg(dir, "green.svg", "#00ff00");
    struct Case {
        const char* what;
        DrawBox box;
        bool clipped;  // drawn inside a clip of the top-left quarter
        std::optional<std::pair<float, float>> seenAt;  // where the picture shows, when it does
        bool textSeen;  // the text, at the box's top left, on screen
    };
    const Case cases[] = {
        {"inside", {100, 100, 200, 160}, false, std::pair(200.f, 180.f), true},
        {"below the screen", {20, 1700, 600, 800}, false, std::nullopt, false},
        {"right of it", {700, 0, 100, 80}, false, std::nullopt, false},
        // The picture reaches into the screen; the text, as wide as it is laid out, does not.
        {"partly in", {-150, -100, 200, 160}, false, std::pair(20.f, 20.f), false},
        // Off the left edge, turned a quarter back about a pivot far to its right: on screen.
        {"turned into view",
         {-300, 100, 200, 160, -90, 400, 80},
         false,
         std::pair(100.f, 480.f),
         true},
        {"turned out of view", {-300, 100, 200, 160, 90, 400, 80}, false, std::nullopt, false},
        {"on screen, outside the clip", {400, 700, 100, 80}, true, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::HeadlessScreen fresh;
        ASSERT_TRUE(fresh.renderer);
        SdlCanvas& canvas = *fresh.canvas;
        canvas.beginFrame();
        if (c.clipped) canvas.pushClip({0, 0, 320, 568});
        canvas.drawImage(green, c.box, 1);
        canvas.drawText("收获果实", style, c.box, 1);
        if (c.clipped) canvas.popClip();
        const bool seen = c.seenAt.has_value();
        EXPECT_EQ(canvas.images().stats().textures, seen ? 1 : 0);
        EXPECT_EQ(canvas.texts().stats().rasterised, c.textSeen ? 1 : 0);
        if (seen) {
            EXPECT_EQ(fresh.pixelAt(c.seenAt->first, c.seenAt->second).g, 255);
        }
        canvas.endFrame();
    }
}

TEST_F(CanvasCacheTest, ClipsNestAndAnEmptyClipHidesEverything) {
    screen.canvas->beginFrame();
    screen.canvas->pushClip({0, 0, 320, 1136});
    screen.canvas->pushClip({200, 0, 440, 1136});  // together: 200..320
    screen.canvas->fillRect({0, 0, 640, 1136}, {255, 0, 0, 255}, 1);
    screen.canvas->pushClip({500, 0, 10, 10});  // outside the outer ones: nothing
    screen.canvas->fillRect({0, 0, 640, 1136}, {0, 0, 255, 255}, 1);
    screen.canvas->popClip();
    screen.canvas->popClip();
    screen.canvas->popClip();
    EXPECT_EQ(screen.pixelAt(100, 500).r, 0);
    EXPECT_EQ(screen.pixelAt(250, 500).r, 255);
    EXPECT_EQ(screen.pixelAt(250, 500).b, 0);
    EXPECT_EQ(screen.pixelAt(400, 500).r, 0);
}

}  // namespace
}  // namespace acre
