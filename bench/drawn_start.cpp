// The start a new player waits through: from starting the acre executable until the first
// frame presented that shows its main screen whole (the loading view faded out over 0.5 s and
// gone, where --quit-when-shown ends it), all drawn offscreen, in turns in the same run, against
// two references: a bare SDL start (video, a 640 x 1136 window, the accelerated renderer, one
// finished frame) and a bare SDL fade (the same start, then a full-window picture faded out over
// the same 0.5 s at 60 frames a second), which does the work of the game's whole start. Each
// says on its output when its frames are done; the time to them is the start. Ratios, each
// repetition's game over reference (quote their min and median): `ratio`, the main screen whole
// against the bare start; `fadeRatio`, the same against the bare fade; `firstRatio`, the game's
// first frame (the main screen under the loading view) against the bare start's frame.
// `exitRatio` is the game's time to its exit over the bare start's (it includes saving and
// closing the audio device).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "ChildProcess.h"

namespace acre {
namespace {

const std::vector<std::string> kOffscreen = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};

void BM_DrawnStart(benchmark::State& state) {
    double shown = 0, first = 0, bare = 0, fade = 0, gameExit = 0, bareExit = 0;
    for (auto _ : state) {
        const bench::ChildRun b = bench::runChild({BARE_SDL_START}, kOffscreen, {"frame finished"});
        const bench::ChildRun f = bench::runChild({BARE_SDL_FADE}, kOffscreen, {"faded out"});
        // A new player: an empty data folder every time.
        const std::string folder = bench::newDataFolder("acre-start");
        if (folder.empty()) {
            state.SkipWithError("no temporary folder");
            return;
        }
        const bench::ChildRun g = bench::runChild(
            {ACRE_EXE, "--quit-when-shown", "--frame", "640x1136", "--data-dir", folder},
            kOffscreen,
            {"start: the main screen was shown", "start: the main screen was first drawn"});
        std::filesystem::remove_all(folder);
        if (!b.ok || !f.ok || b.marks[0] == 0 || f.marks[0] == 0) {
            state.SkipWithError("a bare SDL reference failed");
            return;
        }
        if (!g.ok || g.marks[0] == 0 || g.marks[1] == 0) {
            state.SkipWithError("the game did not start");
            return;
        }
        state.SetIterationTime(g.marks[0]);
        shown += g.marks[0];
        first += g.marks[1];
        bare += b.marks[0];
        fade += f.marks[0];
        gameExit += g.seconds;
        bareExit += b.seconds;
    }
    const double n = double(state.iterations());
    state.counters["ratio"] = shown / bare;
    state.counters["fadeRatio"] = shown / fade;
    state.counters["firstRatio"] = first / bare;
    state.counters["exitRatio"] = gameExit / bareExit;
    state.counters["gameMs"] = 1000 * shown / n;
    state.counters["firstMs"] = 1000 * first / n;
    state.counters["bareMs"] = 1000 * bare / n;
    state.counters["fadeMs"] = 1000 * fade / n;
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
