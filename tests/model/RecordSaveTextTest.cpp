// A save joins the kept texts of the record's fields: whatever the rules change, and however,
// what is stored must be the whole record's text, in the writer's own form (keys in order,
// each value as the writer writes what it holds), also for the saves that follow.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "RulesFixture.h"
#include "model/profile/RecordWriter.h"

namespace acre {
namespace {

using Enum::Warehouse;
using nlohmann::json;
using test::RulesFixture;

class RecordSaveTextTest : public RulesFixture {
  protected:
    void SetUp() override {
        RulesFixture::SetUp();
        game().UpdateGameData();
    }
    // What a save must store: the record in memory, as the whole-record writer writes what
    // that text holds.
    void expectStoredIsRecord(const std::string& when) {
        const std::string text = prefs->getString(ProfileGame::kGameDataKey, "");
        EXPECT_EQ(text, game().encodeRecord()) << when;
        json read = json::parse(text);
        ProfileGame::sanitize(read, when);
        std::string written;
        writeRecord(read, written);
        EXPECT_EQ(text, written) << when;
    }
    // A later save of something else.
    void saveAnotherFieldLater() {
        clock->advance(1);
        game().UpdateGoldCoinNum(1);
    }
};

TEST_F(RecordSaveTextTest, EveryRuleThatChangesTheRecordIsStoredWholeThenAndLater) {
    struct Case {
        const char* name;
        std::function<void(ProfileGame&)> change;
    };
    const Case cases[] = {
        {"coins", [](ProfileGame& g) { g.UpdateGoldCoinNum(40); }},
        {"red envelopes, saved at once", [](ProfileGame& g) { g.UpdateRedEnvelopesNum(3); }},
        {"red envelopes, throttled", [](ProfileGame& g) { g.RefreshRedEnvelopesNum(2); }},
        {"a seed into the warehouse",
         [](ProfileGame& g) { g.UpdateWarehouseList(Warehouse::Seed, 80002, 2); }},
        {"a new warehouse item",
         [](ProfileGame& g) { g.UpdateWarehouseList(Warehouse::Fruit, 80004, 1); }},
        {"the first of two items taken out",
         [](ProfileGame& g) { g.UpdateWarehouseList(Warehouse::Seed, 80001, -3); }},
        {"a section added by a look at it",
         [](ProfileGame& g) {
             g.GetWarehouseListByType(static_cast<Warehouse>(5));
             g.UpdateGameData();
         }},
        {"the tutorial's next step", [](ProfileGame& g) { g.UpdateCurGuide(); }},
        {"the next order", [](ProfileGame& g) { g.UpdateDutyID(g.GetDutyID() + 1); }},
        {"a plot unlocked", [](ProfileGame& g) { g.UpdateUnlockPlot(80003); }},
        {"a plot sown",
         [](ProfileGame& g) {
             g.UpdatePlaceDataById(80001, Enum::PlaceType::GrowUp, kStart + 600);
         }},
        {"an ad counter", [](ProfileGame& g) { g.UpdatePlantAdNum(Enum::PlantAdType::FreeSeeds); }},
        {"wheel tickets", [](ProfileGame& g) { g.ChangeRotateTurntableCount(2); }},
        {"a quest's count", [](ProfileGame& g) { g.ChangeQuestData(ProfileGame::kQuestSow); }},
        {"the default avatar filled in, saved with the next change",
         [](ProfileGame& g) {
             g.farm().profile.headUrl.set("");
             g.GetHeadUrl();
             g.UpdateGameData();
         }},
        {"fields this version does not know, kept through a change",
         [this](ProfileGame&) {
             json record = current();
             record["aFuture"] = {{"b", {1, 2.5, nullptr}}};
             record["zFuture"] = "文本";
             startFrom(record);
             game().UpdateGoldCoinNum(3);
         }},
        {"a field the loaded record lacked, added by its first use",
         [this](ProfileGame&) {
             json record = current();
             record.erase("rotateTurntableCountData");
             startFrom(record);
             game().GetRotateTurntableCount();
         }},
        {"a change put back (no commit) and then a save",
         [](ProfileGame& g) {
             {
                 ProfileGame::Change change(g);
                 g.UpdateGoldCoinNum(500);
             }
             g.UpdateGameData();
         }},
    };
    for (const Case& c : cases) {
        clock->advance(1);
        c.change(game());
        expectStoredIsRecord(std::string(c.name) + ": its own save");
        saveAnotherFieldLater();
        expectStoredIsRecord(std::string(c.name) + ": the next frame's save");
    }
}

TEST_F(RecordSaveTextTest, AChangeKeepsTheStoredFormOfWhatItDoesNotChange) {
    json record = current();
    record["goldCoinNum"] = 12.0;
    record["questData"]["time"] = kStart;  // today's list
    record["questData"]["list"][1] = {{"count", 0}, {"finishTime", 0}, {"id", 40002}, {"state", 0}};
    startFrom(record);
    game().ChangeQuestData(ProfileGame::kQuestTimedCoins);  // its wait is over: Available
    game().UpdateRedEnvelopesNum(1);
    const std::string text = prefs->getString(ProfileGame::kGameDataKey, "");
    EXPECT_NE(text.find(R"("goldCoinNum":12.0,)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"({"count":0,"finishTime":0,"id":40002,"state":1})"), std::string::npos)
        << text;
    expectStoredIsRecord("after the quest and the envelopes");
}

TEST_F(RecordSaveTextTest, ARecordLoadedOverAKeptOneIsStoredWholeAtItsFirstSave) {
    // The fixture's record is saved and its texts kept; a newer host copy with the same
    // fields replaces it.
    json host = stored();
    host["saveTime"] = kStart + 3600;
    host["goldCoinNum"] = 77;
    game().InitGameData(host.dump());
    clock->advance(1);
    game().UpdateGameData();
    expectStoredIsRecord("the first save of the host's copy");
    EXPECT_EQ(stored()["goldCoinNum"], 77);
}

}  // namespace
}  // namespace acre
