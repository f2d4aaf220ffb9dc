// Films at 640 x 1136, headless. BM_FilmDecodeAndDraw plays the committed rewarded film from
// its first picture to its end, each picture decoded, uploaded and drawn and the frame
// presented (the player stepped, so none is skipped); BM_FfmpegProgram is the reference,
// FFmpeg's own program decoding the same file into nothing (`ffmpeg -i FILE -f null -`, and
// with `-an` the pictures alone, as the player decodes them headless), timed by its own
// processor time. Both report cpu_s, processor seconds of all threads per run of the film.
// A frame of the game with a film over it: BM_EngineFrameWithFilm (engine_frame.cpp).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "HeadlessRenderer.h"
#include "engine/FfmpegVideoPlayer.h"
#include "engine/SdlCanvas.h"
#include "platform/Log.h"

extern char** environ;

namespace acre {
namespace {

const std::string kFilm = std::string(ACRE_SOURCE_DIR) + "/res/video/reward.mp4";

// User and system time in `usage`, in seconds.
double cpuSeconds(const rusage& usage) {
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}
double ownCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return cpuSeconds(usage);
}

VideoPlayer::Layout fullScreen() {
    VideoPlayer::Layout layout;
    layout.box = {0, 0, 640, 1136};
    return layout;
}

void filmBenchmark(benchmark::State& state, bool draw) {
    Log::setLevel(LogLevel::Warn);
    auto renderer = bench::headlessRenderer(state);
    if (!renderer) return;
    SdlCanvas canvas(*renderer);
    FfmpegVideoPlayer player(*renderer, nullptr);
    player.setStepped(true);
    double cpu = 0;
    int pictures = 0;
    for (auto _ : state) {
        const double before = ownCpuSeconds();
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
        cpu += ownCpuSeconds() - before;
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
        cpu += cpuSeconds(usage);
    }
    state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}
void BM_FfmpegProgram(benchmark::State& state) {
    ffmpegProgram(state, true);
}
void BM_FfmpegProgramPicturesOnly(benchmark::State& state) {
    ffmpegProgram(state, false);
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

}  // namespace
}  // namespace acre
