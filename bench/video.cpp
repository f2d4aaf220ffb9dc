// Films at 640 x 1136, headless. BM_FilmDecodeAndDraw plays the committed rewarded film from
// its first picture to its end, each picture decoded, uploaded and drawn and the frame
// presented (the player stepped, so none is skipped); BM_FfmpegProgram is the reference,
// FFmpeg's own program decoding the same file into nothing (`ffmpeg -i FILE -f null -`, and
// with `-an` the pictures alone, as the player decodes them headless), timed by its own
// processor time. Both report cpu_s, processor seconds of all threads per run of the film.
// BM_GameFrame / BM_GameFrameWithFilm: a busy frame of the game (a full-screen background,
// 250 alpha-blended pictures, 50 lines of text) without and with a film playing over it in
// real time, the player never waiting for its decoder.
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/FfmpegVideoPlayer.h"
#include "engine/Renderer.h"
#include "engine/SdlCanvas.h"
#include "platform/Log.h"

extern char** environ;

namespace acre {
namespace {

const std::string kFilm = std::string(ACRE_SOURCE_DIR) + "/res/video/reward.mp4";

double cpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

VideoPlayer::Layout fullScreen() {
    VideoPlayer::Layout layout;
    layout.box = {0, 0, 640, 1136};
    return layout;
}

void filmBenchmark(benchmark::State& state, bool draw) {
    Log::setLevel(LogLevel::Warn);
    auto renderer = Renderer::create({true, 640, 1136, "bench"});
    if (!renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    SdlCanvas canvas(*renderer);
    FfmpegVideoPlayer player(*renderer, nullptr);
    player.setStepped(true);
    double cpu = 0;
    int pictures = 0;
    for (auto _ : state) {
        const double before = cpuSeconds(RUSAGE_SELF);
        bool ended = false;
        player.play(kFilm, fullScreen(),
                    [&](VideoPlayer::Event e) { ended = e != VideoPlayer::Event::Playing; });
        uint64_t drawn = player.picturesShown();
        while (!ended) {
            player.update(1.0 / 25);
            if (player.picturesShown() == drawn) continue;
            drawn = player.picturesShown();
            ++pictures;
            if (!draw) continue;
            canvas.beginFrame();
            player.draw(canvas);
            canvas.endFrame();
            renderer->present();
        }
        // The pixels of the last frame are done.
        const SDL_Rect one{0, 0, 1, 1};
        benchmark::DoNotOptimize(renderer->readPixels(&one));
        player.remove();
        cpu += cpuSeconds(RUSAGE_SELF) - before;
    }
    state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    state.counters["pictures"] =
        benchmark::Counter(double(pictures), benchmark::Counter::kAvgIterations);
    state.SetLabel(renderer->name());
}

void BM_FilmDecodeAndDraw(benchmark::State& state) {
    filmBenchmark(state, true);
}
// The same without drawing: what the decoding costs alone.
void BM_FilmDecode(benchmark::State& state) {
    filmBenchmark(state, false);
}

void ffmpegProgram(benchmark::State& state, bool sound) {
    std::vector<std::string> args{"ffmpeg", "-nostdin", "-loglevel", "error"};
    if (!sound) args.push_back("-an");
    for (const char* a : {"-i", kFilm.c_str(), "-f", "null", "-"}) args.emplace_back(a);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    double cpu = 0;
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawnp(&pid, "ffmpeg", nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("the ffmpeg program is not installed");
            return;
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
        cpu += double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}
void BM_FfmpegProgram(benchmark::State& state) {
    ffmpegProgram(state, true);
}
void BM_FfmpegProgramPicturesOnly(benchmark::State& state) {
    ffmpegProgram(state, false);
}

// A picture of `w` × `h` with a soft alpha gradient, written as a PNG.
std::string makePicture(const std::filesystem::path& dir, const char* name, int w, int h) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    auto* px = static_cast<Uint8*>(s->pixels);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Uint8* p = px + y * s->pitch + x * 4;
            p[0] = Uint8(x * 255 / w);
            p[1] = Uint8(y * 255 / h);
            p[2] = 160;
            p[3] = Uint8(64 + (x + y) % 192);
        }
    }
    const std::string path = (dir / name).string();
    IMG_SavePNG(s.get(), path.c_str());
    return path;
}

void gameFrame(benchmark::State& state, bool film) {
    Log::setLevel(LogLevel::Warn);
    auto renderer = Renderer::create({true, 640, 1136, "bench"});
    if (!renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    SdlCanvas canvas(*renderer);
    FfmpegVideoPlayer player(*renderer, nullptr);
    const auto dir = std::filesystem::temp_directory_path() / "acre_bench_video";
    std::filesystem::create_directories(dir);
    const std::string sprite = makePicture(dir, "sprite.png", 80, 60);
    const std::string background = makePicture(dir, "background.png", 640, 1136);
    TextStyle style;
    style.size = 24;
    std::vector<std::string> lines;
    for (int i = 0; i < 50; ++i) lines.push_back("第" + std::to_string(i + 1) + "行 收获果实 +120");
    // The film starts again whenever it ends, so every frame has one playing.
    std::function<void(VideoPlayer::Event)> again = [&](VideoPlayer::Event e) {
        if (e == VideoPlayer::Event::Completed) player.play(kFilm, fullScreen(), again);
    };
    if (film) player.play(kFilm, fullScreen(), again);
    for (auto _ : state) {
        player.update(1.0 / 60);
        canvas.beginFrame();
        canvas.drawImage(background, {0, 0, 640, 1136}, 1);
        for (int i = 0; i < 250; ++i)
            canvas.drawImage(sprite, {float(i % 8) * 78, float(i / 8) * 36, 80, 60}, 0.8f);
        for (int i = 0; i < 50; ++i)
            canvas.drawText(lines[size_t(i)], style, {20, float(i) * 22, 600, 22}, 1);
        player.draw(canvas);
        canvas.endFrame();
        const SDL_Rect one{0, 0, 1, 1};
        benchmark::DoNotOptimize(renderer->readPixels(&one));
        renderer->present();
    }
    player.remove();
    std::filesystem::remove_all(dir);
}
void BM_GameFrame(benchmark::State& state) {
    gameFrame(state, false);
}
void BM_GameFrameWithFilm(benchmark::State& state) {
    gameFrame(state, true);
}

BENCHMARK(BM_FilmDecodeAndDraw)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK(BM_FilmDecode)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK(BM_FfmpegProgram)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK(BM_FfmpegProgramPicturesOnly)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->UseRealTime();
BENCHMARK(BM_GameFrameWithFilm)->Unit(benchmark::kMillisecond)->Repetitions(5)->UseRealTime();

}  // namespace
}  // namespace acre
