// Peak memory of tests/e2e/day.play drawn every frame (a window on SDL's offscreen driver at
// 640 x 1136, OpenGL on llvmpipe here), against the peak of a bare SDL start drawn the same way
// in the same run: what any drawn process here holds before it does anything of its own.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "ChildProcess.h"

namespace acre {
namespace {

const std::vector<std::string> kOffscreen = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                             "TZ=Asia/Shanghai"};

void BM_DrawnDayPeakMemory(benchmark::State& state) {
    double peak = 0, barePeak = 0;
    for (auto _ : state) {
        const bench::ChildRun b = bench::runChild({BARE_SDL_START}, kOffscreen);
        const std::string folder = bench::newDataFolder("acre-day");
        if (folder.empty()) {
            state.SkipWithError("no temporary folder");
            return;
        }
        const bench::ChildRun day = bench::runChild(
            {ACRE_EXE, "--frame", "640x1136", "--data-dir", folder, "--clock", "1767225600",
             "--seed", "6", "--script", std::string(ACRE_SOURCE_DIR) + "/tests/e2e/day.play"},
            kOffscreen);
        std::filesystem::remove_all(folder);
        if (!b.ok || !day.ok) {
            state.SkipWithError(b.ok ? "the day did not play" : "the bare SDL start failed");
            return;
        }
        state.SetIterationTime(day.seconds);
        peak = std::max(peak, day.peakMiB);
        barePeak = std::max(barePeak, b.peakMiB);
    }
    state.counters["peakMiB"] = peak;
    state.counters["barePeakMiB"] = barePeak;
    state.counters["ratio"] = peak / barePeak;
}
BENCHMARK(BM_DrawnDayPeakMemory)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ComputeStatistics("min", bench::minimum)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace acre
