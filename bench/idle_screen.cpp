// What a still main screen costs while the player looks at it: the acre executable in a window
// (SDL's offscreen driver, and X11 when DISPLAY is set), left untouched for a few seconds once
// the main screen is shown, against a bare SDL program in the same kind of window that waits
// for events and draws once a second, the two in turns in the same run. Cases: a new player
// (the tutorial over the main screen, nothing counting) and a plot counting down once a second
// (a record made first by countdown.play). Counters: processor seconds per 30 s of each
// (`gameCpuPer30s`, `bareCpuPer30s`), frames drawn a second of each, and the game's processor
// time over the bare program's (`ratio`); quote min and median of the repetitions.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "ChildProcess.h"

namespace acre {
namespace {

// Shorter than half a minute to keep `make bench` short; the figures are scaled to 30 s.
constexpr double kWindowSeconds = 5;

struct Idle {
    bool ok = false;
    double cpu = 0;     // seconds over the window
    double frames = 0;  // drawn over the window
};

// The number the child last wrote between `before` and `after`: "frames: 12 drawn" (bare),
// "..., 14 frames drawn" (the game's start line) and "frames: 40 run, 26 drawn" (its end).
double lastCount(const std::string& output, const std::string& before, const std::string& after) {
    const size_t end = output.rfind(after);
    if (end == std::string::npos) return -1;
    const size_t start = output.rfind(before, end);
    if (start == std::string::npos) return -1;
    return std::atof(output.c_str() + start + before.size());
}

// How a program says it is shown and how many frames it drew, then and at its end.
struct Sayings {
    std::string shown;
    std::string beforeCountAtMark, afterCountAtMark;
    std::string beforeCountAtEnd;
};
const Sayings kBare{"frame drawn", "", "", "frames: "};
const Sayings kGame{"start: the main screen was shown", "after the start, ", " frames drawn",
                    "run, "};

Idle measure(const std::vector<std::string>& argv, const std::vector<std::string>& env,
             const Sayings& says) {
    bench::RunningChild child(argv, env);
    Idle idle;
    if (!child.waitFor(says.shown)) return idle;
    const double atMark =
        says.beforeCountAtMark.empty()
            ? 1
            : lastCount(child.output(), says.beforeCountAtMark, says.afterCountAtMark);
    // What the first frames left (a raster written, the fade's last frame) settles first.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const double cpu0 = child.cpuSeconds();
    std::this_thread::sleep_for(std::chrono::duration<double>(kWindowSeconds));
    idle.cpu = child.cpuSeconds() - cpu0;
    idle.ok = child.stop();
    const double total = lastCount(child.output(), says.beforeCountAtEnd, " drawn");
    idle.frames = total - atMark;
    return idle;
}

std::string copyOfRecord(const std::string& made) {
    std::string folder = bench::newDataFolder("acre-idle");
    if (!folder.empty() && !made.empty())
        std::filesystem::copy(made, folder, std::filesystem::copy_options::recursive);
    return folder;
}

// Arguments: 0 a new player, 1 a countdown; 0 the offscreen driver, 1 X11.
void BM_IdleMainScreen(benchmark::State& state) {
    const bool countdown = state.range(0) == 1, x11 = state.range(1) == 1;
    if (x11 && !std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY for the X11 case");
        return;
    }
    std::vector<std::string> env = {"SDL_AUDIODRIVER=dummy"};
    env.push_back(x11 ? "SDL_VIDEODRIVER=x11" : "SDL_VIDEODRIVER=offscreen");
    // The countdown's record: the tutorial done and a plot sown, with the real clock.
    std::string record;
    if (countdown) {
        record = bench::newDataFolder("acre-record");
        const bench::ChildRun made =
            bench::runChild({ACRE_EXE, "--headless", "--data-dir", record, "--script",
                             std::string(ACRE_SOURCE_DIR) + "/bench/countdown.play"},
                            {"SDL_AUDIODRIVER=dummy"});
        if (!made.ok) {
            state.SkipWithError("countdown.play failed");
            return;
        }
    }
    double gameCpu = 0, bareCpu = 0, gameFrames = 0, bareFrames = 0;
    for (auto _ : state) {
        const Idle bare = measure({BARE_SDL_IDLE}, env, kBare);
        const std::string folder = copyOfRecord(record);
        const Idle game =
            measure({ACRE_EXE, "--frame", "640x1136", "--data-dir", folder}, env, kGame);
        std::filesystem::remove_all(folder);
        if (!bare.ok || !game.ok) {
            state.SkipWithError(bare.ok ? "the game did not run" : "the bare SDL program failed");
            break;
        }
        state.SetIterationTime(game.cpu);
        gameCpu += game.cpu;
        bareCpu += bare.cpu;
        gameFrames += game.frames;
        bareFrames += bare.frames;
    }
    if (!record.empty()) std::filesystem::remove_all(record);
    const double n = double(state.iterations());
    const double per30 = 30 / kWindowSeconds;
    state.counters["gameCpuPer30s"] = per30 * gameCpu / n;
    state.counters["bareCpuPer30s"] = per30 * bareCpu / n;
    state.counters["ratio"] = bareCpu > 0 ? gameCpu / bareCpu : 0;
    state.counters["gameFramesPerS"] = gameFrames / n / kWindowSeconds;
    state.counters["bareFramesPerS"] = bareFrames / n / kWindowSeconds;
}
BENCHMARK(BM_IdleMainScreen)
    ->ArgNames({"countdown", "x11"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ComputeStatistics("min", bench::minimum)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace acre
