// The start a new player waits through: from starting the acre executable until the first
// frame presented that shows its main screen whole (the loading view faded out and gone, where
// --quit-when-shown ends it), against a bare SDL start (video, a 640 x 1136 window, the
// accelerated renderer, one finished frame), both drawn offscreen, in turns in the same run.
// Each says on its output when that frame is done; the time to it is the start. `ratio` is the
// game's start over the bare one's in each repetition: quote its min and median. `exitRatio` is the
// same to the end of each process (the game's includes saving and closing the audio device).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "ChildProcess.h"

namespace acre {
namespace {

const std::vector<std::string> kOffscreen = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};

void BM_DrawnStart(benchmark::State& state) {
    double game = 0, bare = 0, gameExit = 0, bareExit = 0;
    for (auto _ : state) {
        const bench::ChildRun b = bench::runChild({BARE_SDL_START}, kOffscreen, "frame finished");
        // A new player: an empty data folder every time.
        const std::string folder = bench::newDataFolder("acre-start");
        if (folder.empty()) {
            state.SkipWithError("no temporary folder");
            return;
        }
        const bench::ChildRun g = bench::runChild(
            {ACRE_EXE, "--quit-when-shown", "--frame", "640x1136", "--data-dir", folder},
            kOffscreen, "start: the main screen was shown");
        std::filesystem::remove_all(folder);
        if (!b.ok || !g.ok || b.markSeconds == 0 || g.markSeconds == 0) {
            state.SkipWithError(b.ok ? "the game did not start" : "the bare SDL start failed");
            return;
        }
        state.SetIterationTime(g.markSeconds);
        game += g.markSeconds;
        bare += b.markSeconds;
        gameExit += g.seconds;
        bareExit += b.seconds;
    }
    state.counters["ratio"] = game / bare;
    state.counters["exitRatio"] = gameExit / bareExit;
    state.counters["gameMs"] = 1000 * game / double(state.iterations());
    state.counters["bareMs"] = 1000 * bare / double(state.iterations());
}
BENCHMARK(BM_DrawnStart)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(7)
    ->ComputeStatistics("min", bench::minimum)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace acre
