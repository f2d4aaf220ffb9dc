// A clean world for the rules of the farm: the player-record world of ProfileFixture, the
// shipped tables (behind a folder where a test may put a table of its own), a scripted random,
// a loaded fresh record, and a recorder of the game's signals.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "ProfileFixture.h"
#include "model/cfg2profile/Cfg2Profile.h"
#include "model/signal/SignalGamePlay.h"
#include "platform/FileSystem.h"
#include "platform/Random.h"
#include "platform/TableWriter.h"
#include "support/TempDir.h"

namespace acre::test {

// Hands out the queued draws, checking each against the range asked for.
class ScriptedRandom final : public Random {
  public:
    std::deque<int64_t> draws;
    std::vector<std::pair<int64_t, int64_t>> ranges;  // every range asked for

    int64_t uniform(int64_t lo, int64_t hi) override {
        ranges.emplace_back(lo, hi);
        if (draws.empty()) {
            ADD_FAILURE() << "unexpected draw from " << lo << " to " << hi;
            return lo;
        }
        const int64_t draw = draws.front();
        draws.pop_front();
        EXPECT_TRUE(draw >= lo && draw <= hi) << draw << " outside " << lo << ".." << hi;
        return draw;
    }
    void seed(uint64_t) override {}
};

class RulesFixture : public ProfileFixture {
  protected:
    static constexpr double kHour = 3600;
    // Local midnight that starts the day of kStart (08:00).
    static constexpr double kMidnight = kStart - 8 * kHour;

    void SetUp() override {
        ProfileFixture::SetUp();
        Service<FileSystem>::install(std::make_unique<FileSystem>((dir_ / "writable").string()))
            .setSearchPaths({dir_.str(), std::string(ACRE_BINARY_DIR) + "/res"});
        Service<Cfg2Profile>::reset();
        random = &Service<Random>::install(std::make_unique<ScriptedRandom>());
        game().InitGameData("");
        const SignalGamePlay& signals = SignalGamePlay::get();
        for (int id : {signals.RefreshGoldCoinNum, signals.RefreshRedEnvelopesNum,
                       signals.RefreshRotateTurntableCount, signals.RefreshDuty,
                       signals.RefreshSomeOneDutyItem, signals.RefreshQuest})
            EventManager::get().addSlot2Signal(
                id, Slot::keyed(this, [this, id](const nlohmann::json& data) {
                    emitted.emplace_back(id, data);
                }));
    }
    void TearDown() override {
        Service<Random>::reset();
        Service<Cfg2Profile>::reset();
        Service<FileSystem>::reset();
        ProfileFixture::TearDown();
    }

    // Puts a table of the test's own in front of the shipped one of that name.
    void writeTable(const std::string& name, const std::vector<TableColumn>& columns,
                    const std::vector<std::pair<TableNumber, std::vector<TableValue>>>& rows) {
        TableWriter writer(columns);
        std::string error;
        for (const auto& [key, values] : rows)
            ASSERT_TRUE(writer.addRow(key, values, &error)) << error;
        std::filesystem::create_directories(dir_ / "config");
        ASSERT_TRUE(writer.writeFile((dir_ / ("config/" + name + ".bin")).string(), &error))
            << error;
    }

    // The signals emitted with id `id`, their data in order.
    std::vector<nlohmann::json> emitsOf(int id) const {
        std::vector<nlohmann::json> out;
        for (const auto& [signal, data] : emitted)
            if (signal == id) out.push_back(data);
        return out;
    }

    ScriptedRandom* random = nullptr;
    std::vector<std::pair<int, nlohmann::json>> emitted;
    TempDir dir_;
};

}  // namespace acre::test
