// acre-sim: simulated player-days per second, the policies deciding from the screens against
// the same actions called in a plain loop (a replay of the policies' own trace). Their ratio
// is what the policies cost on top of the rules.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <time.h>

#include "Sim.h"

namespace acre::sim {
namespace {

Options benchOptions() {
    // The players' zone, as the tool sets it.
    setenv("TZ", "Asia/Shanghai", 1);
    tzset();
    Options options;
    options.players = 6;  // two of each kind
    options.days = 10;
    options.resDir = ACRE_BINARY_DIR "/res";
    return options;
}

void BM_Policies(benchmark::State& state) {
    const Options options = benchOptions();
    for (auto _ : state) benchmark::DoNotOptimize(run(options));
    state.SetItemsProcessed(state.iterations() * options.players * options.days);
    state.SetLabel("player-days");
}
BENCHMARK(BM_Policies)->Unit(benchmark::kMillisecond);

void BM_PlainLoop(benchmark::State& state) {
    Options options = benchOptions();
    options.trace = true;
    const RunResult traced = run(options);
    for (auto _ : state) {
        World world(options.resDir, {});
        for (size_t p = 0; p < traced.players.size(); ++p)
            replay(world, playerSeed(options.seed, int(p)), traced.players[p].trace);
    }
    state.SetItemsProcessed(state.iterations() * options.players * options.days);
    state.SetLabel("player-days");
}
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace acre::sim
