// One headless frame at 640 x 1136: a full-screen background, 250 alpha-blended 80 x 60
// pictures and 50 lines of text, drawn and presented. BM_EngineFrame is what the game thread
// spends on it; BM_EngineFrameFinished also waits until the renderer has finished the pixels
// (a one-pixel read-back), which on Mesa llvmpipe runs on its own threads.
// BM_EngineFrameWithFilm is the finished frame with the rewarded film playing over it in real
// time (the player never waits for its decoder). SDL_RENDER_DRIVER=software measures the
// software renderer instead.
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <string>

#include "HeadlessRenderer.h"
#include "engine/FfmpegVideoPlayer.h"
#include "engine/SdlCanvas.h"
#include "platform/Log.h"

namespace acre {
namespace {

// A picture of `w` × `h` with a soft alpha gradient, written as a PNG.
std::string makePicture(const std::filesystem::path& dir, const char* name, int w, int h,
                        bool transparent) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    auto* px = static_cast<Uint8*>(s->pixels);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Uint8* p = px + ptrdiff_t{y} * s->pitch + ptrdiff_t{x} * 4;
            p[0] = Uint8(x * 255 / w);
            p[1] = Uint8(y * 255 / h);
            p[2] = 160;
            p[3] = transparent ? Uint8(64 + (x + y) % 192) : 255;
        }
    }
    std::string path = (dir / name).string();
    IMG_SavePNG(s.get(), path.c_str());
    return path;
}

void frameBenchmark(benchmark::State& state, bool finish, bool film = false) {
    Log::setLevel(LogLevel::Warn);
    auto renderer = bench::headlessRenderer(state);
    if (!renderer) return;
    SdlCanvas canvas(*renderer);
    FfmpegVideoPlayer player(*renderer, nullptr);
    VideoPlayer::Layout layout;
    layout.box = {0, 0, 640, 1136};
    // The film starts again whenever it ends, so every frame has one playing.
    std::function<void(VideoPlayer::Event)> again = [&](VideoPlayer::Event e) {
        if (e == VideoPlayer::Event::Completed)
            player.play(ACRE_SOURCE_DIR "/res/video/reward.mp4", layout, again);
    };
    if (film) again(VideoPlayer::Event::Completed);
    const auto dir = std::filesystem::temp_directory_path() / "acre_bench_engine_frame";
    std::filesystem::create_directories(dir);
    const std::string background = makePicture(dir, "background.png", 640, 1136, false);
    const std::string sprite = makePicture(dir, "sprite.png", 80, 60, true);
    TextStyle style;
    style.size = 24;
    style.color = {40, 40, 40, 255};
    std::vector<std::string> lines;
    for (int i = 0; i < 50; ++i) lines.push_back("第" + std::to_string(i + 1) + "行 收获果实 +120");

    for (auto _ : state) {
        player.update(1.0 / 60);
        canvas.beginFrame();
        canvas.drawImage(background, {0, 0, 640, 1136}, 1);
        for (int i = 0; i < 250; ++i) {
            const int column = i % 8, row = i / 8;
            canvas.drawImage(sprite, {float(column) * 78, float(row) * 36, 80, 60}, 0.8f);
        }
        for (int i = 0; i < 50; ++i)
            canvas.drawText(lines[size_t(i)], style, {20, float(i) * 22, 600, 22}, 1);
        player.draw(canvas);
        canvas.endFrame();
        const SDL_Rect one{0, 0, 1, 1};
        if (finish) benchmark::DoNotOptimize(renderer->readPixels(&one));
        renderer->present();
    }
    state.SetLabel(renderer->name());
    std::filesystem::remove_all(dir);
}
void BM_EngineFrame(benchmark::State& state) {
    frameBenchmark(state, false);
}
void BM_EngineFrameFinished(benchmark::State& state) {
    frameBenchmark(state, true);
}
void BM_EngineFrameWithFilm(benchmark::State& state) {
    frameBenchmark(state, true, true);
}
BENCHMARK(BM_EngineFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_EngineFrameFinished)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_EngineFrameWithFilm)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace acre
