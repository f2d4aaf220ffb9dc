// One emit of a signal to ten view-like listeners (member function, owner), with and without
// a payload.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "framework/manager/EventManager.h"
#include "platform/Service.h"

namespace {

using namespace acre;
using nlohmann::json;

struct Cell {
    int hits = 0;
    void onRefresh(const json&) { ++hits; }
};

void emitToTen(benchmark::State& state, const json& data) {
    Service<EventManager>::reset();
    EventManager& bus = EventManager::get();
    Cell cells[10];
    const int signal = 60003;
    for (auto& cell : cells) bus.addSlot2Signal(signal, &Cell::onRefresh, &cell);
    for (auto _ : state) bus.emit(signal, data);
    benchmark::DoNotOptimize(cells[0].hits);
    for (auto& cell : cells) bus.removeAllSlot(&cell);
    Service<EventManager>::reset();
}

void BM_EmitTenListeners(benchmark::State& state) {
    emitToTen(state, nullptr);
}
BENCHMARK(BM_EmitTenListeners);

void BM_EmitTenListenersWithData(benchmark::State& state) {
    emitToTen(state, json{{"placeId", 80003}, {"pos", {{"x", 120.5}, {"y", 640}}}});
}
BENCHMARK(BM_EmitTenListenersWithData);

// A view entering and leaving the stage: three subscriptions, then removeAllSlot and an emit
// of each id that takes the entries back to the pool.
void BM_SubscribeCycle(benchmark::State& state) {
    Service<EventManager>::reset();
    EventManager& bus = EventManager::get();
    Cell cell;
    for (auto _ : state) {
        for (int id = 60001; id <= 60003; ++id) bus.addSlot2Signal(id, &Cell::onRefresh, &cell);
        bus.removeAllSlot(&cell);
        for (int id = 60001; id <= 60003; ++id) bus.emit(id);
    }
    Service<EventManager>::reset();
}
BENCHMARK(BM_SubscribeCycle);

}  // namespace
