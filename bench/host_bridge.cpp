// The host bridge's hot roads: an answer's decode and dispatch, and a record upload into the
// desktop host simulator's cloud file (every balance change forces one).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "app/HostSimulator.h"
#include "framework/manager/SdkManager.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Service.h"

namespace acre {
namespace {

// About the size of a full nine-plot player record.
std::string recordText() {
    nlohmann::json record = {{"saveTime", 1767225600.5}, {"GoldCoinNum", 123456}};
    for (int i = 1; i <= 9; ++i) {
        record["PlaceList"].push_back({{"placeId", 80000 + i},
                                       {"state", 2},
                                       {"plantId", 1000 + i},
                                       {"startTime", 1767225000.25},
                                       {"endTime", 1767228600.75}});
    }
    while (record.dump().size() < 2500) record["pad"].push_back("0123456789");
    return record.dump();
}

void BM_OnSDKCallBackDispatch(benchmark::State& state) {
    Log::setLevel(LogLevel::Warn);  // the entry's info lines would dominate
    nlohmann::json answer = {{"action", "ExchangeCash"}, {"coinCount", 5}, {"ret", 0}};
    const std::string text = answer.dump();
    long long coins = 0;
    sdk().exchangeCash([&](const nlohmann::json& a) { coins += a["coinCount"].get<int>(); });
    for (auto _ : state) sdk().OnSDKCallBack(text);
    benchmark::DoNotOptimize(coins);
    Service<SdkManager>::reset();
    Log::setLevel(LogLevel::Info);
}
BENCHMARK(BM_OnSDKCallBackDispatch);

void BM_HostSimulatorUpload(benchmark::State& state) {
    Log::setLevel(LogLevel::Warn);
    const auto dir = std::filesystem::temp_directory_path() / "acre-bench-host-sim";
    Service<FileSystem>::install(std::make_unique<FileSystem>(dir.string()));
    Service<HostTransport>::install(std::make_unique<HostSimulator>());
    const std::string record = recordText();
    for (auto _ : state) sdk().sendMessage(record);
    Service<SdkManager>::reset();
    Service<HostTransport>::reset();
    Service<FileSystem>::reset();
    std::filesystem::remove_all(dir);
    Log::setLevel(LogLevel::Info);
}
BENCHMARK(BM_HostSimulatorUpload)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace acre
