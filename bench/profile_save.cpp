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

// A temporary preferences database, a manual clock and a full record loaded as from a host
// answer; everything is put back when it goes.
struct FullRecordWorld {
    FullRecordWorld() {
        Log::setLevel(LogLevel::Warn);
        char pattern[] = "/tmp/acre-bench-XXXXXX";
        dir = mkdtemp(pattern);
        clock = &Service<Clock>::install(std::make_unique<ManualClock>(1767225600.0));
        prefs = &Service<Preferences>::install(
            std::make_unique<SqlitePreferences>(dir + "/preferences.db"));
        Profile::reset();
        game = &Profile::Game();
        game->setSendMessage([this](const std::string&) { ++uploads; });
        game->InitGameData("{\"saveTime\":1}");
        fillNinePlots(*game);
    }
    ~FullRecordWorld() {
        Profile::reset();
        Service<Preferences>::reset();
        Service<Clock>::reset();
        std::filesystem::remove_all(dir);
    }
    std::string dir;
    ManualClock* clock;
    Preferences* prefs;
    ProfileGame* game;
    size_t uploads = 0;
};

void BM_UpdateGameData(benchmark::State& state) {
    FullRecordWorld world;
    state.counters["record_bytes"] = static_cast<double>(world.game->encodeRecord().size());
    for (auto _ : state) {
        world.clock->advance(0.001);
        world.game->UpdateGameData();
    }
    state.counters["uploads"] = static_cast<double>(world.uploads);
}
BENCHMARK(BM_UpdateGameData)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The store alone: one preferences write of the record text, for comparison on a loaded
// machine.
void BM_StoreRecordOnly(benchmark::State& state) {
    FullRecordWorld world;
    std::string text = world.game->encodeRecord();
    size_t n = 0;
    for (auto _ : state) {
        // A changed text each time, as every real save has (SQLite skips identical writes).
        text[text.size() / 2 + n++ % 64] ^= 1;
        world.prefs->setString(ProfileGame::kGameDataKey, text);
    }
}
BENCHMARK(BM_StoreRecordOnly)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_EncodeRecordOnly(benchmark::State& state) {
    FullRecordWorld world;
    for (auto _ : state) benchmark::DoNotOptimize(world.game->encodeRecord());
}
BENCHMARK(BM_EncodeRecordOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
