// One save of a full nine-plot player record, as a frame of the game makes it: the change of a
// field (which makes that field's text again) and the record's stored text (the fields' kept
// texts joined) stored in the preferences database (WAL) in a temporary folder; measured
// against a bare SQLite upsert of the same bytes.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>

#include "framework/manager/EventManager.h"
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
    FarmRecord& farm = game.farm();
    for (int saveId = 1; saveId <= 9; ++saveId) {
        farm.plots.unlock(saveId);
        farm.plots.setState(
            saveId, {static_cast<Enum::PlaceType>(1 + saveId % 4), 1767225600.5 + saveId * 600});
    }
    for (int kind = 1; kind <= 4; ++kind)
        farm.counters.setAd(static_cast<Enum::PlantAdType>(kind), {kind, 1767225600.25});
    for (int placeId = 80001; placeId <= 80009; ++placeId) {
        game.UpdateWarehouseList(Enum::Warehouse::Fruit, placeId, 12);
        game.UpdateWarehouseList(Enum::Warehouse::Seed, placeId, 3);
    }
    game.farm().orders.dutyId.set(50012);
    game.farm().profile.headUrl.set("https://example.invalid/avatar/0123456789abcdef.png");
    game.farm().profile.nickName.set("农场主人");
    farm.counters.setTickets({3, 1767225600.75});
    farm.quests.day.get();
}

// A temporary preferences database, a manual clock and a full record loaded as from a host
// answer, with `extraItems` more fruit in the warehouse (a long-played record); everything is
// put back when it goes.
struct FullRecordWorld {
    explicit FullRecordWorld(int64_t extraItems = 0) {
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
        if (extraItems > 0) {
            json record = json::parse(game->encodeRecord());
            json& fruit = record["warehouseList"][0];
            for (int64_t id = 1; id <= extraItems; ++id)
                fruit.push_back({{"id", 100000 + id}, {"num", 1 + id % 7}});
            prefs->setString(ProfileGame::kGameDataKey, record.dump());
            Profile::reset();
            game = &Profile::Game();
            game->setSendMessage([this](const std::string&) { ++uploads; });
            game->InitGameData("");
        }
    }
    // A frame that changes one plot's growth (which makes the plots' text again), then saves.
    void growPlotFrame() {
        game->farm().plots.setState(1 + int(++frames % 9),
                                    {Enum::PlaceType::GrowUp, 1767225600.5 + double(frames)});
        game->UpdateGameData();
    }
    // A frame that changes one item of the warehouse, which saves.
    void changeItemFrame() {
        game->UpdateWarehouseList(Enum::Warehouse::Fruit, 80001 + int(frames % 9),
                                  frames % 2 == 0 ? 1 : -1);
        ++frames;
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
    size_t frames = 0;
};

void BM_UpdateGameData(benchmark::State& state) {
    FullRecordWorld world;
    state.counters["record_bytes"] = static_cast<double>(world.game->encodeRecord().size());
    for (auto _ : state) {
        state.PauseTiming();
        world.clock->advance(0.001);
        state.ResumeTiming();
        world.growPlotFrame();
    }
    state.counters["uploads"] = static_cast<double>(world.uploads);
}
BENCHMARK(BM_UpdateGameData)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The reference: a bare SQLite upsert of the same bytes into a table of the same shape, with
// the store's journal settings (WAL, synchronous=NORMAL, exclusive lock), a statement prepared
// once and the text bound without a copy.
class BareUpsert {
  public:
    explicit BareUpsert(const std::string& file) {
        sqlite3_open(file.c_str(), &db_);
        sqlite3_exec(db_,
                     "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=WAL; "
                     "PRAGMA synchronous=NORMAL; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT "
                     "NULL, kind INTEGER NOT NULL, value);",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v3(db_,
                           "INSERT INTO prefs(key, kind, value) VALUES (?1, 1, ?2) ON "
                           "CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = "
                           "excluded.value",
                           -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    }
    ~BareUpsert() {
        sqlite3_finalize(upsert_);
        sqlite3_close(db_);
    }
    void put(const std::string& text) {
        sqlite3_bind_text(upsert_, 1, ProfileGame::kGameDataKey, -1, SQLITE_STATIC);
        sqlite3_bind_text(upsert_, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        if (sqlite3_step(upsert_) != SQLITE_DONE) std::abort();
        sqlite3_reset(upsert_);
    }

  private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

double secondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One frame's change and save (a plot changed, UpdateGameData), then the bare upsert of
// exactly the bytes it stored, in every iteration, so that both meet the same load and each
// database takes one commit of a changed value an iteration (and so checkpoints as often). The
// upsert runs second, with SQLite's code warm from the save and from reading the saved bytes
// back: if anything, that favours the reference (by about 0.05 of the ratio, measured with the
// order turned). The ratio is the figure; read its min and median.
// With an argument, the record holds that many more warehouse items and the frame changes one
// of the nine plots' fruit instead (the lookup and the save of that one item).
void BM_SaveAgainstBareUpsert(benchmark::State& state) {
    const int64_t extraItems = state.range(0);
    FullRecordWorld world(extraItems);
    state.counters["record_bytes"] = static_cast<double>(world.game->encodeRecord().size());
    BareUpsert bare(world.dir + "/bare.db");
    double save = 0, reference = 0;
    for (auto _ : state) {
        world.clock->advance(0.001);
        const double one = secondsOf([&] {
            if (extraItems == 0)
                world.growPlotFrame();
            else
                world.changeItemFrame();
        });
        const std::string text = world.prefs->getString(ProfileGame::kGameDataKey, "");
        reference += secondsOf([&] { bare.put(text); });
        save += one;
        state.SetIterationTime(one);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["save_us"] = save / n * 1e6;
    state.counters["bare_us"] = reference / n * 1e6;
    state.counters["ratio"] = save / reference;
}
BENCHMARK(BM_SaveAgainstBareUpsert)
    ->Arg(0)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ComputeStatistics("min",
                        [](const std::vector<double>& v) {
                            return *std::min_element(v.begin(), v.end());
                        })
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
