// A save joins the kept texts of the record's fields: whatever the rules change, and however,
// what is stored must be the whole record's text, also for the saves that follow.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "RulesFixture.h"
#include "model/profile/IntKeyMap.h"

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
        game().settle();  // every field's text kept, as after a frame
    }
    // What a save must store: the record as the general writer writes it.
    void expectStoredIsRecord(const std::string& when) {
        EXPECT_EQ(prefs->getString(ProfileGame::kGameDataKey, ""), game().encodeRecord()) << when;
    }
    // A later save of something else, in the next frame.
    void saveAnotherFieldLater() {
        game().settle();
        EXPECT_EQ(game().staleField(), std::nullopt);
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
             g.settle();
             g.GetHeadUrl();
             g.UpdateGameData();
         }},
        {"a new field from the host, through the whole record",
         [](ProfileGame& g) {
             g.record()["future"] = {{"a", 1}};
             g.UpdateGameData();
         }},
        {"a field dropped through the whole record",
         [](ProfileGame& g) {
             g.record().erase("rotateTurntableCountData");
             g.UpdateGameData();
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

TEST_F(RecordSaveTextTest, AFieldChangedThroughAReferenceAfterASaveIsStoredByTheNextOne) {
    // Within a frame a rule may keep a field's reference across a save and change it after.
    json& plots = game().lazyField("placeDataList");
    game().UpdateGameData();
    IntKeyMap::set(plots, 2, {{"state", 2}, {"endTime", kStart + 60}});
    clock->advance(1);
    game().UpdateGameData();
    expectStoredIsRecord("a second save in the frame");
    // And changed once more with no save before the frame ends: a later save holds it.
    IntKeyMap::set(plots, 2, {{"state", 3}, {"endTime", kStart + 60}});
    saveAnotherFieldLater();
    expectStoredIsRecord("the next frame's save");
}

TEST_F(RecordSaveTextTest, AChangeBehindTheKeptTextsIsReported) {
    // A reference kept past settle() is the one way to change a field unseen; the play
    // scripts' check names the field.
    json& unlocked = game().lazyField("unlockPlaceTab");
    game().settle();
    EXPECT_EQ(game().staleField(), std::nullopt);
    unlocked = json::array({1});
    EXPECT_EQ(game().staleField(), "unlockPlaceTab");
    game().lazyField("unlockPlaceTab");  // seen again: its text is made at the next save
    EXPECT_EQ(game().staleField(), std::nullopt);
}

TEST_F(RecordSaveTextTest, ARecordLoadedOverAKeptOneIsStoredWholeAtItsFirstSave) {
    // The fixture's record is saved and its texts kept; a newer host copy with the same
    // fields replaces it.
    json host = stored();
    host["saveTime"] = kStart + 3600;
    host["goldCoinNum"] = 77;
    game().InitGameData(host.dump());
    game().settle();
    clock->advance(1);
    game().UpdateGameData();
    expectStoredIsRecord("the first save of the host's copy");
    EXPECT_EQ(stored()["goldCoinNum"], 77);
}

}  // namespace
}  // namespace acre
