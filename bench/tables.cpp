// Configuration tables: opening a 1,000-row table and converting every row once, and the
// cached lookups that the game repeats.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "model/cfg2profile/auto/Cfg2Profile_Farm_Duty.h"
#include "platform/TableWriter.h"

namespace acre {
namespace {

constexpr int kRows = 1000;

// A 1,000-row order table in the system's temporary folder, written once.
const std::string& thousandRowTable() {
    static const std::string path = [] {
        TableWriter writer(Cfg2Profile_Farm_Duty::tableColumns());
        std::string error;
        for (int i = 0; i < kRows; ++i) {
            writer.addRow(
                20001 + i,
                {std::string("订单") + std::to_string(i), TableNumber{i},
                 std::string("10001|10002|10003"), std::string("5|3|1"), TableNumber{i % 9 + 1}},
                &error);
        }
        const auto file = std::filesystem::temp_directory_path() / "acre_bench_Farm_Duty.bin";
        writer.writeFile(file.string(), &error);
        return file.string();
    }();
    return path;
}

// Opening alone: reading and checking the whole file.
void BM_Open(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(TableReader::open(thousandRowTable()));
}
BENCHMARK(BM_Open)->Unit(benchmark::kMicrosecond);

void BM_OpenAndReadEveryRow(benchmark::State& state) {
    const std::string& path = thousandRowTable();
    for (auto _ : state) {
        Cfg2Profile_Farm_Duty orders;
        orders.initData(TableReader::open(path));
        for (TableNumber key : orders.getKeyList())
            benchmark::DoNotOptimize(orders.getRowData(key));
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_OpenAndReadEveryRow)->Unit(benchmark::kMicrosecond);

// The table with every row converted, as it is once the game has looked at each.
Cfg2Profile_Farm_Duty& convertedTable() {
    static Cfg2Profile_Farm_Duty orders;
    if (orders.getAllData().empty()) {
        orders.initData(TableReader::open(thousandRowTable()));
        for (TableNumber key : orders.getKeyList()) orders.getRowData(key);
    }
    return orders;
}

// Looks up each row in turn.
template <class Lookup>
void cachedLookups(benchmark::State& state, Lookup lookup) {
    auto& orders = convertedTable();
    TableNumber key = 20001;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lookup(orders, key));
        key = key == 20000 + kRows ? 20001 : key + 1;
    }
}

void BM_CachedGetRowData(benchmark::State& state) {
    cachedLookups(state, [](auto& orders, TableNumber key) { return orders.getRowData(key); });
}
BENCHMARK(BM_CachedGetRowData);

void BM_CachedColumnGetter(benchmark::State& state) {
    cachedLookups(state, [](auto& orders, TableNumber key) { return orders.getRewards(key); });
}
BENCHMARK(BM_CachedColumnGetter);

}  // namespace
}  // namespace acre
