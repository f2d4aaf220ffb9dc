// Draws shapes, an SVG picture, Chinese text and a blurred capture headless and compares the
// frame with the committed reference picture. ACRE_UPDATE_REFERENCE=1 writes the reference.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "HeadlessScreen.h"
#include "engine/FrameLoop.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Service.h"
#include "support/ReferenceImage.h"
#include "support/TempDir.h"

namespace acre {
namespace {

const std::string kData = std::string(ACRE_SOURCE_DIR) + "/tests/engine/data/";

void drawScene(SdlCanvas& c) {
    c.fillRect({0, 0, 640, 1136}, {240, 236, 220, 255}, 1);
    c.fillRect({40, 40, 200, 120}, {200, 40, 40, 255}, 1);
    c.fillRect({300, 60, 160, 80}, {40, 120, 200, 255}, 1);
    c.fillRect({300, 60, 160, 80}, {40, 160, 60, 255}, 0.5f);            // half over the blue one
    c.fillRect({480, 40, 100, 100, 30, 50, 50}, {90, 60, 160, 255}, 1);  // turned about its centre

    c.drawImage(kData + "star.svg", {40, 200, 250, 200}, 1);  // 2.5 times its own size
    c.drawImage(kData + "star.svg", {340, 220, 100, 80, -20, 50, 40}, 0.6f);

    TextStyle title;
    title.size = 48;
    title.color = {30, 30, 30, 255};
    title.align = HAlign::Center;
    title.outline = 3;
    title.outlineColor = {255, 200, 0, 255};
    c.drawText("一亩田 Acre", title, {0, 440, 640, 60}, 1);

    TextStyle body;
    body.size = 30;
    body.color = {60, 60, 120, 255};
    body.wrap = true;
    body.align = HAlign::Right;
    body.lineSpacing = 8;
    c.drawText("每天晚上0点重置视频次数，种下种子，收获果实，完成订单领取红包。", body,
               {60, 540, 520, 200}, 1);

    // A clipped rectangle: only the part inside the clip shows.
    c.pushClip({60, 780, 200, 100});
    c.fillRect({0, 700, 640, 400}, {220, 120, 30, 255}, 1);
    c.popClip();

    const std::string blurred = c.captureBlurred(12);
    ASSERT_FALSE(blurred.empty());
    c.drawImage(blurred, {320, 760, 280, 336}, 1);  // the whole frame so far, small and soft
}

TEST(RenderReference, HeadlessFrameMatchesTheReferencePicture) {
    test::HeadlessScreen screen(320, 568);
    ASSERT_TRUE(screen.renderer);
    ASSERT_FALSE(screen.canvas->texts().fontFile().empty()) << "no font found";
    screen.canvas->beginFrame();
    drawScene(*screen.canvas);
    SurfacePtr frame = screen.renderer->readPixels();
    ASSERT_TRUE(frame);

    test::expectMatchesReference(frame.get(), kData + "render_reference.png");
}

// A lost device (a browser tab sent to the background) takes every texture with it: the next
// frame is drawn on a new renderer, its pictures and texts made again, and looks the same.
TEST(RenderReference, AFrameAfterTheDeviceWasLostIsDrawnTheSame) {
    // A window (on SDL's offscreen driver): a frame loop draws only into a window.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    auto renderer = Renderer::create({false, 320, 568, "window"});
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    ASSERT_TRUE(renderer);
    SdlCanvas canvas(*renderer);
    Service<Clock>::install(std::make_unique<ManualClock>(1000));
    LogCapture log;
    FrameLoop loop(*renderer, canvas);
    SurfacePtr shot;
    loop.setDraw([&](Canvas&) {
        drawScene(canvas);
        // Large enough for a texture of its own, beside the atlas's places.
        canvas.drawImage(kData + "star.svg", {0, 0, 1100, 1100}, 0.3f);
        shot = renderer->readPixels();
    });
    loop.step();
    ASSERT_TRUE(shot);
    ASSERT_EQ(canvas.images().stats().ownTextures, 2);  // that picture and the capture
    const SurfacePtr before = std::move(shot);
    const int loads = canvas.images().stats().fileLoads;
    const int texts = canvas.texts().stats().rasterised;

    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    ASSERT_EQ(SDL_PushEvent(&reset), 1);
    shot.reset();
    loop.step();
    EXPECT_TRUE(log.contains("the graphics device was lost"));
    EXPECT_GT(canvas.images().stats().fileLoads, loads);  // read from the file again
    EXPECT_GT(canvas.texts().stats().rasterised, texts);
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->h * shot->pitch, before->h * before->pitch);
    EXPECT_EQ(std::memcmp(shot->pixels, before->pixels, size_t(shot->h) * shot->pitch), 0);
    Service<Clock>::reset();
}

// Spot checks that do not depend on the reference: what each primitive must put where.
TEST(RenderReference, PrimitivesLandWhereTheirDesignBoxesSay) {
    test::HeadlessScreen screen(320, 568);
    ASSERT_TRUE(screen.renderer);
    screen.canvas->beginFrame();
    drawScene(*screen.canvas);
    auto near = [](SDL_Color c, int r, int g, int b) {
        return std::abs(c.r - r) < 12 && std::abs(c.g - g) < 12 && std::abs(c.b - b) < 12;
    };
    EXPECT_TRUE(near(screen.pixelAt(100, 100), 200, 40, 40));     // red box
    EXPECT_TRUE(near(screen.pixelAt(20, 20), 240, 236, 220));     // background
    EXPECT_TRUE(near(screen.pixelAt(380, 100), 40, 140, 130));    // green at half over blue
    EXPECT_TRUE(near(screen.pixelAt(100, 820), 220, 120, 30));    // inside the clip
    EXPECT_TRUE(near(screen.pixelAt(100, 1000), 240, 236, 220));  // outside it: untouched
    EXPECT_TRUE(near(screen.pixelAt(165, 215), 58, 123, 213));    // the SVG's blue frame
    // The turned square's corner region is empty; its centre is filled.
    EXPECT_TRUE(near(screen.pixelAt(484, 44), 240, 236, 220));
    EXPECT_TRUE(near(screen.pixelAt(530, 90), 90, 60, 160));
}

TEST(RenderReference, ANegativeSideMirrorsThePicture) {
    test::TempDir dir;
    std::string path = (dir / "halves.png").string();
    {
        SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_RGBA32));
        SDL_Rect left{0, 0, 10, 10}, right{10, 0, 10, 10};
        SDL_FillRect(s.get(), &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
        SDL_FillRect(s.get(), &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
        ASSERT_EQ(IMG_SavePNG(s.get(), path.c_str()), 0);
    }
    test::HeadlessScreen screen(640, 1136);
    ASSERT_TRUE(screen.renderer);
    screen.canvas->beginFrame();
    screen.canvas->drawImage(path, {200, 100, -200, 100}, 1);  // covers x 0..200, mirrored
    screen.canvas->drawImage(path, {300, 300, 200, -100}, 1);  // covers y 200..300, upside down
    EXPECT_EQ(screen.pixelAt(20, 150).b, 255);                 // its right half now on the left
    EXPECT_EQ(screen.pixelAt(180, 150).r, 255);
    EXPECT_EQ(screen.pixelAt(320, 250).r, 255);  // left stays left
    EXPECT_EQ(screen.pixelAt(480, 250).b, 255);
    EXPECT_EQ(screen.pixelAt(320, 320).r, 0);  // nothing below y 300
}

// Pictures on one atlas page go to the renderer together: each keeps its place in the order of
// drawing against fills, clips and the others, and its own alpha.
TEST(RenderReference, AtlasPicturesDrawnTogetherKeepTheirOrderClipAndAlpha) {
    test::TempDir dir;
    auto picture = [&](const char* name, Uint8 r, Uint8 b) {
        std::string path = (dir / name).string();
        SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 10, 10, 32, SDL_PIXELFORMAT_RGBA32));
        SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, r, 0, b, 255));
        EXPECT_EQ(IMG_SavePNG(s.get(), path.c_str()), 0);
        return path;
    };
    const std::string red = picture("red.png", 255, 0), blue = picture("blue.png", 0, 255);
    test::HeadlessScreen screen(640, 1136);
    ASSERT_TRUE(screen.renderer);
    SdlCanvas& c = *screen.canvas;
    // The first frame puts them in the atlas; the second draws them from its page.
    for (int frame = 0; frame < 2; ++frame) {
        c.beginFrame();
        c.drawImage(red, {0, 0, 100, 100}, 1);
        c.fillRect({50, 0, 100, 100}, {0, 255, 0, 255}, 1);  // over the red one's right half
        c.drawImage(blue, {100, 0, 100, 100}, 0.5f);         // half over the green
        c.pushClip({0, 200, 50, 100});
        c.drawImage(red, {0, 200, 100, 100}, 1);  // only its left half inside the clip
        c.popClip();
        c.drawImage(blue, {0, 400, 100, 100}, 1);
        c.drawImage(red, {50, 400, 100, 100}, 0.5f);  // half over the blue one
        if (frame == 0) c.endFrame();
    }
    ASSERT_EQ(c.atlas().pages(), 1);
    auto near = [](SDL_Color p, int r, int g, int b) {
        return std::abs(p.r - r) < 8 && std::abs(p.g - g) < 8 && std::abs(p.b - b) < 8;
    };
    EXPECT_TRUE(near(screen.pixelAt(25, 50), 255, 0, 0));
    EXPECT_TRUE(near(screen.pixelAt(75, 50), 0, 255, 0));
    EXPECT_TRUE(near(screen.pixelAt(125, 50), 0, 128, 128));
    EXPECT_TRUE(near(screen.pixelAt(175, 50), 0, 0, 128));
    EXPECT_TRUE(near(screen.pixelAt(25, 250), 255, 0, 0));
    EXPECT_TRUE(near(screen.pixelAt(75, 250), 0, 0, 0));
    EXPECT_TRUE(near(screen.pixelAt(25, 450), 0, 0, 255));
    EXPECT_TRUE(near(screen.pixelAt(75, 450), 128, 0, 128));
    EXPECT_TRUE(near(screen.pixelAt(125, 450), 128, 0, 0));
    c.endFrame();
}

}  // namespace
}  // namespace acre
