// One save of a full nine-plot player record: encode the whole record and store it in the
// preferences database (WAL) in a temporary folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "framework/manager/EventManager.h"
#include "model/profile/IntKeyMap.h"
#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Service.h"
#include "platform/SqlitePreferences.h"

namespace {

using namespace acre;
using nlohmann::json;

void fillNinePlots(ProfileGame& game) {
    json& unlocked = game.lazyField("unlockPlaceTab");
    json& plots = game.lazyField("placeDataList");
    for (int saveId = 1; saveId <= 9; ++saveId) {
        IntKeyMap::set(unlocked, saveId, saveId);
        IntKeyMap::set(plots, saveId,
                       {{"state", 1 + saveId % 4}, {"endTime", 1767225600.5 + saveId * 600}});
    }
    json& ads = game.lazyField("usePlantAdNumTab");
    for (int kind = 1; kind <= 4; ++kind)
        IntKeyMap::set(ads, kind, {{"count", kind}, {"useTime", 1767225600.25}});
    for (int placeId = 80001; placeId <= 80009; ++placeId) {
        game.GetWarehouseListByType(Enum::Warehouse::Fruit)
            .push_back({{"id", placeId}, {"num", 12}});
        game.GetWarehouseListByType(Enum::Warehouse::Seed).push_back({{"id", placeId}, {"num", 3}});
    }
    game.record()["dutyID"] = 50012;
    game.record()["headUrl"] = "https://example.invalid/avatar/0123456789abcdef.png";
    game.record()["nickName"] = "农场主人";
    game.lazyField("rotateTurntableCountData") = {{"count", 3}, {"useTime", 1767225600.75}};
    game.lazyField("questData");
}

void BM_UpdateGameData(benchmark::State& state) {
    Log::setLevel(LogLevel::Warn);
    char pattern[] = "/tmp/acre-bench-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    auto& clock = Service<Clock>::install(std::make_unique<ManualClock>(1767225600.0));
    Service<Preferences>::install(std::make_unique<SqlitePreferences>(dir + "/preferences.db"));
    Profile::reset();
    ProfileGame& game = Profile::Game();
    size_t uploads = 0;
    game.setSendMessage([&](const std::string&) { ++uploads; });
    game.InitGameData("{\"saveTime\":1}");
    fillNinePlots(game);
    state.counters["record_bytes"] = static_cast<double>(game.encodeRecord().size());
    for (auto _ : state) {
        clock.advance(0.001);
        game.UpdateGameData();
    }
    state.counters["uploads"] = static_cast<double>(uploads);
    Profile::reset();
    Service<Preferences>::reset();
    Service<Clock>::reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_UpdateGameData)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The store alone: one preferences write of the same text, for comparison on a loaded machine.
void BM_StoreRecordOnly(benchmark::State& state) {
    char pattern[] = "/tmp/acre-bench-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    Profile::reset();
    ProfileGame& game = Profile::Game();
    game.InitGameData("");
    fillNinePlots(game);
    std::string text = game.encodeRecord();
    {
        SqlitePreferences prefs(dir + "/preferences.db");
        size_t n = 0;
        for (auto _ : state) {
            // A changed text each time, as every real save has (SQLite skips identical writes).
            text[text.size() / 2 + n++ % 64] ^= 1;
            prefs.setString(ProfileGame::kGameDataKey, text);
        }
    }
    Profile::reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreRecordOnly)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_EncodeRecordOnly(benchmark::State& state) {
    Profile::reset();
    ProfileGame& game = Profile::Game();
    game.InitGameData("");
    fillNinePlots(game);
    for (auto _ : state) benchmark::DoNotOptimize(game.encodeRecord());
    Profile::reset();
}
BENCHMARK(BM_EncodeRecordOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
