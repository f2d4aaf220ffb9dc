/*
 * Takes the player record through whole runs: a start chooses between the stored copy and the
 * host's, changes are saved and sometimes uploaded, and a further start reads the outcome back.
 * Typically a test puts a copy under kGameDataKey, calls InitGameData with the host's text,
 * changes the record through game() and compares current(), stored() and uploads. InitGameData has
 * to come before the first change, because a save made earlier is refused. Two rules run through
 * all of it: the copy with the later saveTime wins, with a tie going to the host, and uploads are
 * throttled unless a change forces one.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "ProfileFixture.h"
#include "framework/GameConfig.h"
#include "model/profile/IntKeyMap.h"
#include "model/signal/SignalGamePlay.h"
#include "platform/Log.h"

namespace acre {
namespace {

using Enum::Warehouse;
using nlohmann::json;
using test::ProfileFixture;
using Items = std::vector<WarehouseItem>;

class ProfileGameTest : public ProfileFixture {};

// ---- Choosing the record at start -------------------------------------------------------

TEST_F(ProfileGameTest, StartCasesPickTheRightCopy) {
    // The marker is a field the game does not know. It is carried along unchanged and so tells
    // which copy was chosen.
    const json local = {{"saveTime", 200}, {"marker", "local"}, {"goldCoinNum", 7}};
    const json olderLocal = {{"saveTime", 100}, {"marker", "local"}};
    const json host = {{"saveTime", 100}, {"marker", "host"}, {"goldCoinNum", 9}};
    const json noTimeLocal = {{"marker", "local"}, {"goldCoinNum", 3}};
    struct Case {
        const char* name;
        std::optional<json> local;
        std::string host;
        const char* marker;  // nullptr: a fresh record
        bool savedNow;
        size_t uploads;
        // A host text that was read starts the throttle at the present time, even when the local
        // copy wins. Without one the value stays 0, and the next save uploads.
        double lastUpload;
    };
    const Case cases[] = {
        {"neither copy: fresh, nothing saved", std::nullopt, "", nullptr, false, 0, 0},
        {"equal saveTime: the host wins", json{{"saveTime", 100}, {"marker", "local"}}, host.dump(),
         "host", false, 0, kStart},
        {"local newer", local, host.dump(), "local", false, 0, kStart},
        {"host newer", olderLocal, json{{"saveTime", 101}, {"marker", "host"}}.dump(), "host",
         false, 0, kStart},
        {"local, empty host text: local", local, "", "local", false, 0, 0},
        {"local without saveTime, empty host text: still local", noTimeLocal, "", "local", false, 0,
         0},
        {"host with a saveTime, no local: host as is", std::nullopt, host.dump(), "host", false, 0,
         kStart},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest calls SetUp and TearDown once for the test and not for each case. Calling them by
        // hand gives every case empty preferences and a new profile.
        TearDown();
        SetUp();
        if (c.local) prefs->setString(ProfileGame::kGameDataKey, c.local->dump());
        game().InitGameData(c.host);
        EXPECT_EQ(current().value("marker", json()), c.marker ? json(c.marker) : json());
        if (!c.marker) {
            // The expected record goes through the same writer as current(), since an empty map is
            // an array in memory and "{}" once written.
            EXPECT_EQ(current(), storedForm(ProfileGame::freshRecord()));
        }
        // Choosing a copy writes nothing: even when the host's copy wins, the old local text stays
        // in the preferences until the first save.
        EXPECT_EQ(prefs->getString(ProfileGame::kGameDataKey) != (c.local ? c.local->dump() : ""),
                  c.savedNow);
        EXPECT_EQ(uploads.size(), c.uploads);
        EXPECT_EQ(game().lastUploadTime(), c.lastUpload);
    }
}

TEST_F(ProfileGameTest, HostCopyUsedAsItIsKeepsUnknownFields) {
    // The values are picked to be easy to lose: a fractional stamp, a null inside an unknown field
    // and a null slot before a used one.
    const json host = {{"saveTime", 150.25},
                       {"goldCoinNum", 9},
                       {"futureField", {{"a", {1, nullptr}}}},
                       {"placeDataList", {nullptr, {{"state", 2}, {"endTime", 9}}}}};
    game().InitGameData(host.dump());
    EXPECT_EQ(current(), storedForm(host));
}

TEST_F(ProfileGameTest, HostProfileOfANewPlayerBuildsAFreshRecordSavedAndUploaded) {
    // This text has no saveTime, which marks it as the profile of a player without a record. Its
    // name and picture address go into a fresh record.
    game().InitGameData(R"({"headUrl":"https://example.invalid/a.png","nickName":"小明"})");
    json expected = ProfileGame::freshRecord("https://example.invalid/a.png", "小明");
    // freshRecord carries no stamp of this save, so the one from the manual clock is filled in.
    // Unlike a start with an empty host text, this one saves at once.
    expected["saveTime"] = kStart;
    EXPECT_EQ(current(), storedForm(expected));
    // From here on the name storedForm means this value and hides the fixture's function, which
    // the line above still uses.
    const json storedForm = json::parse(game().encodeRecord());
    EXPECT_EQ(storedForm["placeDataList"], json::object());
    EXPECT_EQ(stored(), storedForm);
    ASSERT_EQ(uploads.size(), 1u);
    // The stored copy and the upload must agree, stamp included; otherwise the next start would
    // see two different versions.
    EXPECT_EQ(json::parse(uploads[0]), storedForm);
    EXPECT_EQ(game().GetHeadUrl(), "https://example.invalid/a.png");
}

TEST_F(ProfileGameTest, FreshStartUploadsAtTheFirstThrottledSave) {
    game().InitGameData("");
    // A fresh record made without any host answer stays in memory until something changes.
    EXPECT_FALSE(prefs->has(ProfileGame::kGameDataKey));
    game().UpdateCurGuide();
    EXPECT_EQ(uploads.size(), 1u);  // the last upload is still at 0
    EXPECT_EQ(stored()["guide"], 1);
}

// ---- Bad input --------------------------------------------------------------------------

TEST_F(ProfileGameTest, UnreadableCopyLosesToTheOtherAndIsKept) {
    // An unreadable copy takes no part in the comparison of stamps and is put under a backup key.
    // "42" shows that valid JSON is not enough: the copy has to be an object.
    struct Case {
        const char* name;
        std::string local;
        std::string host;
        const char* marker;
        std::vector<std::string> kept;  // in the order they are backed up: local, then host
    };
    const std::string goodLocal = json{{"saveTime", 5}, {"marker", "local"}}.dump();
    const std::string goodHost = json{{"saveTime", 1}, {"marker", "host"}}.dump();
    const Case cases[] = {
        {"broken local, good host", "{\"saveTime\": 9, ", goodHost, "host", {"{\"saveTime\": 9, "}},
        {"local not an object", "[1,2,3]", goodHost, "host", {"[1,2,3]"}},
        {"good local, broken host", goodLocal, "<html>502</html>", "local", {"<html>502</html>"}},
        {"good local, host not an object", goodLocal, "\"text\"", "local", {"\"text\""}},
        {"both broken: fresh", "nul", "42", nullptr, {"nul", "42"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        prefs->setString(ProfileGame::kGameDataKey, c.local);
        // Opened before the start, since the lines to be checked are logged during it.
        LogCapture log;
        game().InitGameData(c.host);
        EXPECT_EQ(current().value("marker", json()), c.marker ? json(c.marker) : json());
        // The backup key ends in the clock's whole second. When both copies are broken in the same
        // second, the second one gets "-1" after it, so neither overwrites the other.
        const std::string key = std::string(ProfileGame::kBackupKeyPrefix) + "1767225600";
        for (size_t i = 0; i < c.kept.size(); ++i)
            EXPECT_EQ(prefs->getString(i == 0 ? key : key + "-" + std::to_string(i)), c.kept[i]);
        // The next free key must be unused, which proves that no copy was backed up twice and no
        // readable one was set aside.
        EXPECT_FALSE(prefs->has(key + "-" + std::to_string(c.kept.size())));
        EXPECT_TRUE(log.contains("kept under"));
        // Even after saving over "GameData", the unreadable text stays where it was put.
        game().UpdateCurGuide();
        EXPECT_EQ(prefs->getString(key), c.kept[0]);
    }
}

// A copy nested too deeply would crash every start once it was copied or encoded, so it is
// unreadable like a broken one, on either road, even when it is the newer copy.
TEST_F(ProfileGameTest, CopiesBeyondTheLimitsAreKeptAsideAndTheOtherWins) {
    // The outer object is a level too, so depth - 1 arrays go inside it: nested(64) is one object
    // and 63 arrays. The stamp of 9 beats the other copy's 5, so the deep copy would win if it
    // could be read.
    const auto nested = [](int depth) {
        return R"({"saveTime":9,"marker":"deep","future":)" + std::string(depth - 1, '[') +
               std::string(depth - 1, ']') + "}";
    };
    const std::string older = json{{"saveTime", 5}, {"marker", "other"}}.dump();
    const std::string deep = nested(100000);
    // The padding alone is 1,048,576 bytes, so the few characters around it push the text over the
    // limit.
    const std::string huge =
        R"({"saveTime":9,"marker":"huge","pad":")" + std::string(1 << 20, 'x') + "\"}";
    struct Case {
        const char* name;
        std::string local, host;
        const char* marker;  // the copy that wins
        const char* why;     // logged for the copy kept aside; nullptr: none
    };
    const Case cases[] = {
        {"local 100,000 deep", deep, older, "other", "is nested deeper than 64 levels"},
        {"host 100,000 deep", older, deep, "other", "is nested deeper than 64 levels"},
        {"host over the size limit", older, huge, "other", "is larger than 1048576 bytes"},
        {"exactly 64 deep is read", older, nested(64), "deep", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // uploads belongs to the test object and SetUp does not empty it. Without this the count
        // below would include the earlier cases.
        uploads.clear();
        prefs->setString(ProfileGame::kGameDataKey, c.local);
        LogCapture log;
        game().InitGameData(c.host);
        EXPECT_EQ(current()["marker"], c.marker);
        const std::string key = std::string(ProfileGame::kBackupKeyPrefix) + "1767225600";
        EXPECT_EQ(prefs->has(key), c.why != nullptr);
        if (c.why) {
            // The copy set aside is whichever one is not the good one, kept byte for byte.
            EXPECT_EQ(prefs->getString(key), c.local == older ? c.host : c.local);
            EXPECT_TRUE(log.contains(c.why));
        }
        game().UpdateGoldCoinNum(1);  // the winner saves and uploads as any record
        EXPECT_EQ(stored()["marker"], c.marker);
        ASSERT_EQ(uploads.size(), 1u);
        EXPECT_EQ(json::parse(uploads[0])["marker"], c.marker);
    }
}

// Outside texts go into the record bounded, so that every record the game saves and uploads
// is read back at the next start.
TEST_F(ProfileGameTest, HostProfileTextsAreBoundedSoTheSavedRecordReadsBack) {
    // This leaves 76 bytes below the reading limit of 1,048,576. The host's short text still fits,
    // but a whole record built around the full name would not, and the game could not read its own
    // save.
    const std::string longName(1048500, 'n');
    const std::string longUrl = "https://example.invalid/" + std::string(1000000, 'a') + ".png";
    std::string cjk;
    // This character takes three bytes in UTF-8, so the name is 300 bytes long. The cut counts
    // characters and keeps 64 of them, 192 bytes; a cut by bytes could split one and leave invalid
    // text.
    for (int i = 0; i < 100; ++i) cjk += "农";
    struct Case {
        const char* name;
        json host;
        std::string nickName;  // as it is kept
        std::string headUrl;   // GetHeadUrl after the start
        const char* logged;
    };
    const std::string avatar = "https://example.invalid/a.png";
    // An overlong address is dropped and not shortened like a name, because part of an address
    // leads nowhere. The default picture then takes its place.
    const std::string fallback = defaultGameConfig()["DefaultHeadUrl"].get<std::string>();
    const Case cases[] = {
        {"a 1,048,500-character name",
         {{"nickName", longName}, {"headUrl", avatar}},
         longName.substr(0, ProfileGame::kMaxNickNameChars),
         avatar,
         "\"nickName\" of 1048500 bytes cut"},
        {"a name cut between characters",
         {{"nickName", cjk}},
         cjk.substr(0, size_t{3} * 64),
         fallback,
         "\"nickName\" of 300 bytes cut"},
        {"an address of a megabyte",
         {{"nickName", "小明"}, {"headUrl", longUrl}},
         "小明",
         fallback,
         "\"headUrl\" of 1000028 bytes"},
        {"a host copy with a saveTime",
         {{"saveTime", 5}, {"nickName", longName}},
         longName.substr(0, ProfileGame::kMaxNickNameChars),
         fallback,
         "cut"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        LogCapture log;
        game().InitGameData(c.host.dump());
        EXPECT_TRUE(log.contains(c.logged));
        game().UpdateGoldCoinNum(1);
        // This has to stop the test, as uploads.back() on an empty vector is undefined.
        ASSERT_FALSE(uploads.empty());
        // The next start reads the local copy and the uploaded one alike.
        for (const std::string& host : {std::string(), uploads.back()}) {
            // Only the saved data may survive into the next start. The first pass has the local
            // copy alone; in the second the uploaded copy has the same stamp and wins the tie.
            Profile::reset();
            game().InitGameData(host);
            // The fresh balance of 50 plus the one coin added above. The host copy with a saveTime
            // has no balance of its own and gets the same 50.
            EXPECT_EQ(game().GetGoldCoinNum(), 51);
            EXPECT_EQ(current().value("nickName", ""), c.nickName);
            EXPECT_EQ(game().GetHeadUrl(), c.headUrl);
        }
        // No backup was made, so neither the host's text nor the saved copies were found
        // unreadable.
        EXPECT_FALSE(prefs->has(std::string(ProfileGame::kBackupKeyPrefix) + "1767225600"));
    }
}

// A loaded copy just within the size limit that grows when saved is not stored: the copy
// that the next start can read stays.
TEST_F(ProfileGameTest, ASaveBeyondTheReadingLimitKeepsTheStoredRecord) {
    std::string text = R"({"saveTime":5,"goldCoinNum":7,"pad":")";
    // The 2 leaves room for the closing quote and brace, which brings the text to exactly
    // maxBytes, the largest size that is still read.
    text += std::string(ProfileGame::kRecordLimits.maxBytes - text.size() - 2, 'x') + "\"}";
    ASSERT_EQ(text.size(), ProfileGame::kRecordLimits.maxBytes);
    prefs->setString(ProfileGame::kGameDataKey, text);
    game().InitGameData("");
    EXPECT_EQ(game().GetGoldCoinNum(), 7);
    LogCapture log;
    // Saving makes the text longer, as the new stamp alone has more digits than the 5 it replaces.
    // That takes the record over the limit.
    game().UpdateGoldCoinNum(1);
    EXPECT_TRUE(log.contains("save refused"));
    EXPECT_EQ(prefs->getString(ProfileGame::kGameDataKey), text);
    // A coin change normally forces an upload. A record too large to store is not sent either,
    // since the host would hand it back at a start that cannot read it.
    EXPECT_TRUE(uploads.empty());
}

TEST_F(ProfileGameTest, FieldsOfTheWrongTypeReadAsAbsent) {
    // Damage stays local: a bad field costs that field, a bad list item only that item, and the
    // rest of the copy is used. Each value here is valid JSON of the wrong kind.
    const json local = {
        {"saveTime", 5},
        {"goldCoinNum", "lots"},
        {"guide", {1}},
        {"redEnvelopes", nullptr},
        {"headUrl", 12},
        {"placeDataList", "x"},
        {"unlockPlaceTab", {{"one", 1}}},
        {"usePlantAdNumTab", {{{"count", "2"}, {"useTime", 3}}, 7}},
        {"warehouseList",
         {{"1", 5}, {"2", {{{"id", 80001}, {"num", "3"}}, {{"id", 80002}, {"num", 2}}, "junk"}}}},
        {"rotateTurntableCountData", 3},
        {"questData", {{"time", "now"}, {"list", {{{"id", 40001}, {"state", 2}}, false}}}},
    };
    prefs->setString(ProfileGame::kGameDataKey, local.dump());
    LogCapture log;
    game().InitGameData("");
    // A balance of the wrong type gets the 50 of a fresh record, not 0.
    EXPECT_EQ(game().GetGoldCoinNum(), 50);
    EXPECT_TRUE(game().IsHaveGuide());
    EXPECT_EQ(game().GetRedEnvelopesNum(), 0);
    EXPECT_EQ(game().GetHeadUrl(), defaultGameConfig()["DefaultHeadUrl"].get<std::string>());
    FarmRecord& farm = game().farm();
    EXPECT_FALSE(farm.plots.states.present());
    EXPECT_FALSE(farm.plots.unlocked.present());
    // Only the count "2" is dropped from the first entry; its useTime stays. The second entry, a
    // bare 7, goes completely and leaves no null at the end.
    EXPECT_EQ(farm.counters.ads.stored(), json::array({{{"useTime", 3}}}));
    EXPECT_EQ(game().GetWarehouseListByType(Warehouse::Fruit), Items());
    // Of the three items only 80002 is left: the first has its number as text, the third is not an
    // object.
    EXPECT_EQ(game().GetWarehouseListByType(Warehouse::Seed), Items({{80002, 2}}));
    EXPECT_FALSE(farm.counters.tickets.present());
    EXPECT_EQ(game().GetRotateTurntable(), (counters::Counter{5, 0}));  // the fresh tickets
    // The unreadable time and the false in the list are gone, while the quest beside them keeps
    // its state.
    EXPECT_EQ(farm.quests.day.stored(), json({{"list", {{{"id", 40001}, {"state", 2}}}}}));
    EXPECT_TRUE(log.contains("\"goldCoinNum\" is string, not a balance from 0"));
}

TEST_F(ProfileGameTest, UnknownFieldsSurviveALoadAndASave) {
    // Unknown data sits at three depths: at the top of the record, in a plot and in a warehouse
    // item. An older game must not strip what a newer one has written.
    const json local = {
        {"saveTime", 5},
        {"futureField", {{"a", {1, nullptr, json::object()}}, {"b", "文本"}}},
        {"placeDataList", {nullptr, {{"state", 2}, {"endTime", 9}, {"extra", "keep"}}}},
        {"warehouseList", {json::object(), {{{"id", 80001}, {"num", 3}, {"tag", 1}}}}},
    };
    prefs->setString(ProfileGame::kGameDataKey, local.dump());
    game().InitGameData("");
    game().UpdateWarehouseList(Warehouse::Seed, 80001, 1);
    json saved = stored();
    EXPECT_EQ(saved["futureField"], local["futureField"]);
    EXPECT_EQ(saved["placeDataList"], local["placeDataList"]);
    // The count goes from 3 to 4 inside the existing item, so its tag stays. Replacing the item by
    // a new one would lose it.
    EXPECT_EQ(saved["warehouseList"], json::parse(R"([{}, [{"id":80001,"num":4,"tag":1}]])"));
    // A plot that changes keeps what this version does not know about it.
    game().UpdatePlaceDataById(80002, Enum::PlaceType::Mature, 12);
    EXPECT_EQ(stored()["placeDataList"][1],
              json({{"state", 4}, {"endTime", 12}, {"extra", "keep"}}));
}

TEST_F(ProfileGameTest, SaveBeforeInitGameDataLeavesTheStoredRecordAlone) {
    prefs->setString(ProfileGame::kGameDataKey, R"({"saveTime":5,"goldCoinNum":900})");
    LogCapture log;
    // At this point memory holds no loaded record. Writing it out would replace the 900 coins with
    // fresh values.
    game().UpdateCurGuide();
    EXPECT_EQ(stored()["goldCoinNum"], 900);
    EXPECT_TRUE(log.contains("refused"));
    game().InitGameData("");
    EXPECT_EQ(game().GetGoldCoinNum(), 900);
}

// ---- JSON form of the integer-keyed maps ------------------------------------------------

TEST_F(ProfileGameTest, SparseMapsAreWrittenAsArraysWithNullsAndEmptyOnesAsObjects) {
    // These checks search the encoded text itself, because the exact form matters to other
    // readers: "{}" for an empty map, an array for a filled one.
    game().InitGameData("");
    const std::string fresh = game().encodeRecord();
    EXPECT_NE(fresh.find(R"("unlockPlaceTab":{})"), std::string::npos) << fresh;
    EXPECT_NE(fresh.find(R"("placeDataList":{})"), std::string::npos);
    EXPECT_NE(fresh.find(R"("warehouseList":[{},[{"id":80001,"num":3},{"id":80002,"num":3}],)"
                         R"([{"id":4002,"num":5}]])"),
              std::string::npos);
    // Plot 3 is set before plot 2 on purpose. The place in the array follows from the save id and
    // not from the order of the changes, and plot 1, never set, becomes null.
    game().UpdatePlaceDataById(80003, Enum::PlaceType::GrowUp, 30);
    game().UpdatePlaceDataById(80002, Enum::PlaceType::Mature, 20);
    const std::string text = game().encodeRecord();
    EXPECT_NE(
        text.find(
            R"("placeDataList":[null,{"endTime":20.0,"state":4},{"endTime":30.0,"state":2}])"),
        std::string::npos)
        << text;
}

TEST_F(ProfileGameTest, MapsFromOtherEncodersReadBack) {
    // Object keys, nulls, "{}" and an empty list written "[]" all mean what they say.
    const std::string local = R"({"saveTime":5,
        "placeDataList":{"3":{"state":2,"endTime":30},"2":{"state":4,"endTime":20}},
        "unlockPlaceTab":[null,2,null],
        "usePlantAdNumTab":{},
        "warehouseList":[[],{"1":{"id":80001,"num":3}},null],
        "questData":{"time":0,"list":{}}})";
    prefs->setString(ProfileGame::kGameDataKey, local);
    game().InitGameData("");
    EXPECT_EQ(game().GetPlaceDataById(80001), ProfileGame::PlaceData{});  // absent: Free
    EXPECT_EQ(game().GetPlaceDataById(80002),
              (ProfileGame::PlaceData{Enum::PlaceType::Mature, 20}));
    EXPECT_EQ(game().GetPlaceDataById(80003),
              (ProfileGame::PlaceData{Enum::PlaceType::GrowUp, 30}));
    // The vector starts at save id 1, so 80001 is locked and 80002 unlocked. The null at the end
    // of the stored list adds no entry.
    EXPECT_EQ(game().farm().plots.unlocked.get().bySaveId, (std::vector<bool>{false, true}));
    EXPECT_EQ(game().GetNumInWarehouseListByTypeAndId(Warehouse::Seed, 80001), 3);
    EXPECT_EQ(game().GetWarehouseListByType(Warehouse::Accelerator), Items());
    // Saves without changing anything, so the differences below come from the writer alone: keyed
    // objects turn into arrays, trailing nulls go and empty lists become "{}".
    game().UpdateGameData();
    json saved = stored();
    EXPECT_EQ(saved["placeDataList"],
              json::parse(R"([null,{"state":4,"endTime":20},{"state":2,"endTime":30}])"));
    EXPECT_EQ(saved["unlockPlaceTab"], json::parse("[null,2]"));
    EXPECT_EQ(saved["usePlantAdNumTab"], json::object());
    EXPECT_EQ(saved["warehouseList"], json::parse(R"([{},[{"id":80001,"num":3}],{}])"));
    EXPECT_EQ(saved["questData"]["list"], json::object());
}

TEST(IntKeyMap, StoredFormsAndGuards) {
    // The largest key sets the length: key 10 gives ten slots, with null in the eight that have no
    // entry.
    EXPECT_EQ(IntKeyMap::fromStored(json::parse(R"({"2":"b","10":"j"})"))->size(), 10u);
    // Nulls at the end are trimmed, so a list of nothing else becomes empty.
    EXPECT_EQ(IntKeyMap::fromStored(json::parse("[null,null]")), json::array());
    EXPECT_EQ(IntKeyMap::fromStored(json::parse(R"({"x":1})")), std::nullopt);
    // A key has to be a number to its last character; "2x" does not count as 2. One such key makes
    // the whole map unreadable.
    EXPECT_EQ(IntKeyMap::fromStored(json::parse(R"({"2x":1})")), std::nullopt);
    EXPECT_EQ(IntKeyMap::fromStored(json(5)), std::nullopt);
    LogCapture log;
    // A key beyond the limit is skipped and the others are kept. Since the largest key sets the
    // length, it would otherwise ask for an array of a hundred million slots.
    EXPECT_EQ(IntKeyMap::fromStored(json::parse(R"({"99999999":1,"1":"a"})")), json::array({"a"}));
    json map = json::array();
    // Keys start at 1, so 0 is refused just like the first key above kMaxKey, and the map stays as
    // it was.
    IntKeyMap::set(map, 0, 1);
    IntKeyMap::set(map, IntKeyMap::kMaxKey + 1, 1);
    EXPECT_EQ(map, json::array());
    EXPECT_TRUE(log.contains("outside"));
}

// ---- Saving and the upload throttle -----------------------------------------------------

TEST_F(ProfileGameTest, ThrottledUploadNeedsMoreThan600Seconds) {
    game().InitGameData(R"({"saveTime":1})");  // a host answer: the throttle starts now
    EXPECT_EQ(game().lastUploadTime(), kStart);
    // Exactly 600 seconds is not yet enough; the quarter of a second added below is what lets the
    // upload through.
    clock->set(kStart + 600);
    game().UpdateCurGuide();
    EXPECT_TRUE(uploads.empty());
    EXPECT_EQ(stored()["saveTime"], kStart + 600);  // saved all the same
    clock->set(kStart + 600.25);
    game().UpdateCurGuide();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(json::parse(uploads[0]), stored());  // the full record
    EXPECT_EQ(game().lastUploadTime(), kStart + 600.25);
    clock->advance(1);
    game().UpdateCurGuide();
    // The upload at 600.25 started the throttle anew, so a save one second later stays local.
    EXPECT_EQ(uploads.size(), 1u);
    // A coin change uploads whatever the throttle says, here only a second after the last upload.
    game().UpdateGoldCoinNum(1);  // forced
    EXPECT_EQ(uploads.size(), 2u);
}

TEST_F(ProfileGameTest, WithoutAnUploadHookSavesStayLocalAndTheNextHookGetsThem) {
    game().setSendMessage(nullptr);
    game().InitGameData("");
    game().UpdateGoldCoinNum(5);
    EXPECT_EQ(stored()["goldCoinNum"], 55);
    // This save would have been forced out. With no hook it counts as not sent, so the upload time
    // must stay 0; moving it on would hold the next upload back for ten minutes.
    EXPECT_EQ(game().lastUploadTime(), 0);
    game().setSendMessage([this](const std::string& text) { uploads.push_back(text); });
    clock->advance(1);
    game().UpdateCurGuide();  // the last upload never happened, so this one goes out
    EXPECT_EQ(uploads.size(), 1u);
}

// ---- Balances ---------------------------------------------------------------------------

TEST_F(ProfileGameTest, BalanceChangesEmitAfterTheChangeAndBeforeTheSave) {
    game().InitGameData("");
    // A snapshot taken inside the listener, showing how far the change had come when the signal
    // was sent.
    struct Seen {
        int64_t value;
        size_t uploads;
        bool saved;
    };
    std::vector<Seen> coins, envelopes;
    // Only the address is used, as the key under which both listeners are registered; the value
    // means nothing.
    int key = 0;
    EventManager::get().addSlot2Signal(
        SignalGamePlay::get().RefreshGoldCoinNum, Slot::keyed(&key, [&](const json&) {
            coins.push_back(
                {game().GetGoldCoinNum(), uploads.size(), prefs->has(ProfileGame::kGameDataKey)});
        }));
    EventManager::get().addSlot2Signal(
        SignalGamePlay::get().RefreshRedEnvelopesNum, Slot::keyed(&key, [&](const json&) {
            envelopes.push_back({game().GetRedEnvelopesNum(), uploads.size(), false});
        }));
    game().UpdateGoldCoinNum(-20);
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_EQ(coins[0].value, 30);
    // At the signal the balance is already 30, but nothing has been uploaded or stored. A listener
    // may read the new value from game() and must not expect it in the preferences yet.
    EXPECT_EQ(coins[0].uploads, 0u);
    EXPECT_FALSE(coins[0].saved);
    EXPECT_EQ(stored()["goldCoinNum"], 30);
    EXPECT_EQ(uploads.size(), 1u);

    game().UpdateRedEnvelopesNum(35);  // reward: forced upload
    clock->advance(10);
    // Both calls change the same balance and send the same signal, but this one leaves the upload
    // to the throttle. Ten seconds after the last upload the count therefore stays at 2.
    game().RefreshRedEnvelopesNum(-30);  // cash-out: throttled
    EXPECT_EQ(envelopes.size(), 2u);
    EXPECT_EQ(envelopes[1].value, 5);
    EXPECT_EQ(uploads.size(), 2u);
    EXPECT_EQ(stored()["redEnvelopes"], 5);
    // A balance stops at 0: stored negative, it would read as a bad field at the next start.
    game().UpdateGoldCoinNum(-100);
    // 30 - 100 would be -70.
    EXPECT_EQ(game().GetGoldCoinNum(), 0);
}

// Amounts too large for a whole number are held at 2^53 and never wrap; amounts that are not
// a count (negative, fractional, not finite) are bad fields.
TEST_F(ProfileGameTest, BalancesAndCountsStayWithinZeroTo2Pow53) {
    // Up to 2^53 a double holds every whole number exactly, so a balance within this bound
    // survives any JSON reader that keeps its numbers as doubles.
    constexpr int64_t kMax = int64_t(1) << 53;
    // The largest signed 64-bit value, a double far beyond it and the largest unsigned 64-bit
    // value. Converting the last two straight to int64_t would not give a usable number.
    for (const char* big : {"9223372036854775807", "1e308", "18446744073709551615"}) {
        SCOPED_TRACE(big);
        TearDown();
        SetUp();
        // The same number goes into every field through {0}; the doubled braces are how fmt writes
        // a single one.
        const std::string text =
            fmt::format(R"({{"saveTime":5,"goldCoinNum":{0},"redEnvelopes":{0},"guide":{0},)"
                        R"("warehouseList":[[],[{{"id":80001,"num":{0}}}]],)"
                        R"("rotateTurntableCountData":{{"count":{0},"useTime":5}}}})",
                        big);
        prefs->setString(ProfileGame::kGameDataKey, text);
        game().InitGameData("");
        EXPECT_EQ(game().GetGoldCoinNum(), kMax);
        EXPECT_EQ(game().GetRedEnvelopesNum(), kMax);
        EXPECT_EQ(game().GetCurGuide(), kMax);
        EXPECT_EQ(game().GetNumInWarehouseListByTypeAndId(Warehouse::Seed, 80001), kMax);
        game().UpdateGoldCoinNum(1000);
        // With the balance already at the bound, a plain addition of the largest int64_t would
        // overflow, so the sum has to be limited before it is formed.
        game().UpdateGoldCoinNum(std::numeric_limits<int64_t>::max());
        game().UpdateRedEnvelopesNum(1);
        game().UpdateWarehouseList(Warehouse::Seed, 80001, 1);
        // A new item takes another road than a growing one, and its first count must be held at
        // the bound too.
        game().UpdateWarehouseList(Warehouse::Seed, 80002, std::numeric_limits<int64_t>::max());
        game().UpdateCurGuide();
        EXPECT_EQ(game().GetGoldCoinNum(), kMax);
        EXPECT_EQ(game().GetRedEnvelopesNum(), kMax);
        EXPECT_EQ(game().GetNumInWarehouseListByTypeAndId(Warehouse::Seed, 80002), kMax);
        const json saved = stored();
        EXPECT_EQ(saved["goldCoinNum"], kMax);
        EXPECT_EQ(saved["redEnvelopes"], kMax);
        EXPECT_EQ(saved["guide"], kMax);
        EXPECT_EQ(saved["warehouseList"][1][0]["num"], kMax);
        // The smallest int64_t has no positive counterpart, so code that negates the amount would
        // overflow here. The balance simply ends at 0.
        game().UpdateGoldCoinNum(std::numeric_limits<int64_t>::min());
        EXPECT_EQ(game().GetGoldCoinNum(), 0);
    }
    // Bad amounts read as absent and get their fresh values. (A number beyond a double, such
    // as 1e400, makes the whole copy unreadable.)
    for (const char* bad : {"-1", "-1e308", "2.5"}) {
        SCOPED_TRACE(bad);
        TearDown();
        SetUp();
        prefs->setString(ProfileGame::kGameDataKey,
                         fmt::format(R"({{"saveTime":5,"goldCoinNum":{0},"guide":{0},)"
                                     R"("warehouseList":[[],[{{"id":80001,"num":{0}}}]]}})",
                                     bad));
        LogCapture log;
        game().InitGameData("");
        // A fractional balance is a balance; a fractional count is not.
        EXPECT_EQ(game().GetGoldCoinNum(), std::string_view(bad) == "2.5" ? 3 : 50);
        // A guide step is a count, so even 2.5 is refused and the guide starts again from 0.
        EXPECT_TRUE(game().IsHaveGuide());
        // The item with the bad count is dropped and the list is then empty. The fresh seeds are
        // not handed out, because the warehouse itself was present.
        EXPECT_EQ(game().GetWarehouseListByType(Warehouse::Seed), Items());
        EXPECT_TRUE(log.contains("not a whole count from 0"));
    }
}

// Two saves in one clock tick: the second must still beat the first, which went to the host.
TEST_F(ProfileGameTest, SaveTimeGrowsWithEverySaveOfARun) {
    // The manual clock stands still through this test, so a stamp taken from it alone would be the
    // same for both saves.
    game().InitGameData("");
    game().UpdateGoldCoinNum(5);                                         // uploaded
    game().UpdatePlaceDataById(80001, Enum::PlaceType::Mature, kStart);  // throttled: local only
    ASSERT_EQ(uploads.size(), 1u);
    const double uploaded = json::parse(uploads[0])["saveTime"];
    EXPECT_EQ(uploaded, kStart);
    // Strictly greater is needed: with equal stamps the host's copy wins, and the plot that only
    // the local copy knows would be lost.
    EXPECT_GT(stored()["saveTime"].get<double>(), uploaded);
    Profile::reset();
    game().InitGameData(uploads[0]);
    EXPECT_EQ(game().GetPlaceDataById(80001).state, Enum::PlaceType::Mature);
}

// A run with the clock eight minutes ahead left its copies stamped in the future; now the
// clock is right again. Saves go on after the loaded stamp, so the progress of this run (not
// uploaded: the throttle) still beats the host's copy at the next start.
TEST_F(ProfileGameTest, AClockSetBackKeepsTheOrderOfSavesAcrossRuns) {
    // The host's stamp lies 400 seconds ahead of the clock. The local one is 500 or 300 ahead, so
    // each copy is the loaded one once.
    const json uploaded = {{"saveTime", kStart + 400}, {"goldCoinNum", 10}};
    for (const bool localWins : {true, false}) {
        SCOPED_TRACE(localWins ? "the local copy loaded" : "the host copy loaded");
        TearDown();
        SetUp();
        uploads.clear();
        const json local = {{"saveTime", localWins ? kStart + 500 : kStart + 300},
                            {"goldCoinNum", 20}};
        prefs->setString(ProfileGame::kGameDataKey, local.dump());
        game().InitGameData(uploaded.dump());
        const double loaded = current()["saveTime"];
        // The clock now reads five seconds past the start, still far behind the loaded stamp. A
        // save stamped by the clock would lose to the copy it came from.
        clock->advance(5);
        game().UpdatePlaceDataById(80001, Enum::PlaceType::Mature, kStart);  // throttled
        EXPECT_TRUE(uploads.empty());
        EXPECT_GT(stored()["saveTime"].get<double>(), loaded);
        Profile::reset();
        // The host still offers its old copy, as nothing was uploaded in between.
        game().InitGameData(uploaded.dump());
        EXPECT_EQ(game().GetPlaceDataById(80001).state, Enum::PlaceType::Mature);
    }
}

// A stamp far ahead (a hostile copy, or a clock years off) is not followed: saves take the
// clock's stamps, and the first one uploads so that the host's copy loses the stamp too.
TEST_F(ProfileGameTest, AFarFutureStampDoesNotPinLaterSaves) {
    // One stamp is absurdly large, the other a single second beyond the lead that is still
    // accepted.
    for (const double ahead : {1e12, kStart + ProfileGame::kStampLead + 1}) {
        SCOPED_TRACE(ahead);
        TearDown();
        SetUp();
        uploads.clear();
        const json far = {{"saveTime", ahead}, {"goldCoinNum", 20}};
        prefs->setString(ProfileGame::kGameDataKey, far.dump());
        LogCapture log;
        // The host's answer starts the throttle, so the upload expected below can come only from
        // the rule for stamps too far ahead.
        game().InitGameData(json{{"saveTime", kStart - 10}}.dump());
        EXPECT_TRUE(log.contains("ahead of the clock"));
        game().UpdatePlaceDataById(80001, Enum::PlaceType::Mature, kStart);  // throttled
        // The throttle is passed over once. Otherwise a host holding the far stamp would win each
        // later start against the clock's smaller stamps.
        ASSERT_EQ(uploads.size(), 1u);
        EXPECT_EQ(json::parse(uploads[0])["saveTime"], kStart);
        EXPECT_EQ(stored()["saveTime"], kStart);
        clock->advance(1);
        game().UpdateCurGuide();
        EXPECT_EQ(stored()["saveTime"], kStart + 1);
        // Only the first save is let through; this one, a second later, is held back as usual.
        EXPECT_EQ(uploads.size(), 1u);
        Profile::reset();
        game().InitGameData(uploads[0]);
        // The uploaded copy has guide 0 and the stamp kStart, the local one guide 1 and a stamp
        // one second later. Reading 1 shows that stamps are comparable again.
        EXPECT_EQ(game().GetCurGuide(), 1);
    }
    // At the bound the stamp is still followed.
    TearDown();
    SetUp();
    // The lead is inclusive: a stamp exactly this far ahead is followed, and the next save must be
    // stamped later than it.
    const double edge = kStart + ProfileGame::kStampLead;
    prefs->setString(ProfileGame::kGameDataKey, json{{"saveTime", edge}}.dump());
    game().InitGameData("");
    game().UpdateCurGuide();
    EXPECT_GT(stored()["saveTime"].get<double>(), edge);
}

TEST_F(ProfileGameTest, MissingBalancesAndGuideGetTheirFreshValues) {
    prefs->setString(ProfileGame::kGameDataKey, R"({"saveTime":5,"guide":3})");
    game().InitGameData("");
    EXPECT_EQ(game().GetGoldCoinNum(), 50);
    EXPECT_EQ(game().GetRedEnvelopesNum(), 0);
    // The guide is over from step 3 on.
    EXPECT_FALSE(game().IsHaveGuide());
    EXPECT_EQ(game().GetCurGuide(), 3);
    prefs->setString(ProfileGame::kGameDataKey, R"({"saveTime":5})");
    // A second start on the same profile reads the preferences anew, so the 3 from the first copy
    // must not linger in memory.
    game().InitGameData("");
    EXPECT_EQ(game().GetCurGuide(), 0);
    EXPECT_TRUE(game().IsHaveGuide());
    game().UpdateCurGuide();
    game().UpdateCurGuide();
    // Two steps are not enough; the third one ends the guide.
    EXPECT_TRUE(game().IsHaveGuide());
    game().UpdateCurGuide();
    EXPECT_FALSE(game().IsHaveGuide());
    EXPECT_EQ(stored()["guide"], 3);
}

// ---- Warehouse --------------------------------------------------------------------------

TEST_F(ProfileGameTest, WarehouseItemsAreAddedChangedAndRemovedAtZero) {
    game().InitGameData("");
    EXPECT_EQ(game().GetNumInWarehouseListByTypeAndId(Warehouse::Seed, 80001), 3);
    EXPECT_EQ(game().GetNumInWarehouseListByTypeAndId(Warehouse::Accelerator, 4002), 5);
    // Taking all 3 removes the item instead of leaving it with a count of 0, so the list holds
    // only what the player has.
    game().UpdateWarehouseList(Warehouse::Seed, 80001, -3);
    EXPECT_EQ(game().GetWarehouseListByType(Warehouse::Seed), Items({{80002, 3}}));
    game().UpdateWarehouseList(Warehouse::Fruit, 80005, 2);
    EXPECT_EQ(game().GetNumInWarehouseListByTypeAndId(Warehouse::Fruit, 80005), 2);
    game().UpdateWarehouseList(Warehouse::Fruit, 80005, 1);
    EXPECT_EQ(game().GetNumInWarehouseListByTypeAndId(Warehouse::Fruit, 80005), 3);
    game().UpdateWarehouseList(Warehouse::Seed, 80002, -5);  // below zero: removed too
    EXPECT_EQ(game().GetWarehouseListByType(Warehouse::Seed), Items());
    LogCapture log;
    // Taking from an item that is not there must not create one with a negative count.
    game().UpdateWarehouseList(Warehouse::Seed, 80009, -1);  // absent: nothing stored
    EXPECT_EQ(game().GetWarehouseListByType(Warehouse::Seed), Items());
    // The seeds are used up, and their slot stays as "{}" in the middle; dropping it would move
    // the accelerators to the slot of another type.
    EXPECT_EQ(stored()["warehouseList"],
              json::parse(R"([[{"id":80005,"num":3}],{},[{"id":4002,"num":5}]])"));
}

TEST_F(ProfileGameTest, WarehouseCountsTheLastItemOfAnIdAndIsCreatedWhenMissing) {
    prefs->setString(
        ProfileGame::kGameDataKey,
        R"({"saveTime":5,"warehouseList":[[{"id":80001,"num":1},{"id":80001,"num":4}]]})");
    game().InitGameData("");
    // The two entries for 80001 are not added up: the last one counts, so the answer is 4 and not
    // 5.
    EXPECT_EQ(game().GetNumInWarehouseListByTypeAndId(Warehouse::Fruit, 80001), 4);
    // The change goes to the same entry that was counted. 4 - 4 removes it, and the earlier entry
    // with 1 comes into view.
    game().UpdateWarehouseList(Warehouse::Fruit, 80001, -4);  // the last one goes
    EXPECT_EQ(game().GetNumInWarehouseListByTypeAndId(Warehouse::Fruit, 80001), 1);
    // This warehouse has a list for fruit only, so other types read as empty. The fresh stock is
    // given only when the whole field is missing, as in the next copy.
    EXPECT_EQ(game().GetWarehouseListByType(Warehouse::Accelerator), Items());
    prefs->setString(ProfileGame::kGameDataKey, R"({"saveTime":5})");
    game().InitGameData("");
    EXPECT_EQ(game().GetNumInWarehouseListByTypeAndId(Warehouse::Seed, 80002), 3);  // fresh stock
    game().UpdateGameData();
    EXPECT_EQ(
        stored()["warehouseList"],
        json::parse(R"([{},[{"id":80001,"num":3},{"id":80002,"num":3}],[{"id":4002,"num":5}]])"));
}

// ---- Utilities and outward calls ---------------------------------------------------------

TEST_F(ProfileGameTest, CalendarQuestionsUseLocalTime) {
    // Eight hours before kStart, which is midnight in a zone eight hours ahead of UTC but not in
    // UTC itself. Calendar days counted in UTC would fail the checks below.
    const double midnight = 1767196800.0;  // 2026-01-01 00:00 in Asia/Shanghai
    EXPECT_FALSE(ProfileGame::CheckTwoTimeIsInDay(midnight - 0.5, midnight + 0.5));
    // Midnight belongs to the new day, though only one second lies between the two times.
    EXPECT_FALSE(ProfileGame::CheckTwoTimeIsInDay(midnight - 1, midnight));
    EXPECT_TRUE(ProfileGame::CheckTwoTimeIsInDay(midnight, midnight + 86399.9));
    EXPECT_FALSE(ProfileGame::CheckTwoTimeIsInDay(0, kStart));  // a stored 0 is never today
    using D = ProfileGame::LocalDate;
    EXPECT_EQ(ProfileGame::FormatUnixTime2Date(midnight), (D{2026, 1, 1, 0, 0, 0}));
    // A fraction is rounded down to the second before, here across a year's end. Rounding to the
    // nearest would give the new year too early.
    EXPECT_EQ(ProfileGame::FormatUnixTime2Date(midnight - 0.1), (D{2025, 12, 31, 23, 59, 59}));
    EXPECT_EQ(ProfileGame::FormatUnixTime2Date(0), (D{1970, 1, 1, 8, 0, 0}));
    // Times before 1970 and a missing time have no date, whereas 0 is a valid one and gives 08:00
    // local time.
    EXPECT_EQ(ProfileGame::FormatUnixTime2Date(-1), std::nullopt);
    EXPECT_EQ(ProfileGame::FormatUnixTime2Date(std::nullopt), std::nullopt);
}

TEST(ProfileGameUtilities, EmptyAndIsTableEmpty) {
    // Zero, false, null and empty text or containers count as empty. The text "0" does not, nor
    // does a container that holds only a null or a 0.
    const std::pair<json, bool> cases[] = {
        {json(), true},         {json(false), true},       {json(""), true},
        {json(0), true},        {json(0.0), true},         {json::array(), true},
        {json::object(), true}, {json(true), false},       {json("0"), false},
        {json(-1), false},      {json::array({0}), false}, {json({{"a", nullptr}}), false},
    };
    for (const auto& [value, empty] : cases) EXPECT_EQ(ProfileGame::Empty(value), empty) << value;
    EXPECT_TRUE(ProfileGame::isTableEmpty(json::object()));
    EXPECT_FALSE(ProfileGame::isTableEmpty(json::array({nullptr})));
}

TEST_F(ProfileGameTest, HttpGetPassesTheBodyOnlyForSuccess) {
    std::string asked;
    int status = 0;
    game().setHttpGet([&](const std::string& url, const ProfileGame::HttpDone& done) {
        asked = url;
        done(status, "body");
    });
    // The codes lie on both sides of the limits: 200 to 206 succeed, 199 and 207 do not. A 0 is
    // treated as a failure as well.
    for (auto [code, ok] : {std::pair{199, false},
                            {200, true},
                            {206, true},
                            {207, false},
                            {404, false},
                            {0, false}}) {
        status = code;
        int calls = 0;
        std::optional<std::string> got;
        game().httpGet("https://example.invalid/head.png", [&](std::optional<std::string> body) {
            ++calls;
            got = std::move(body);
        });
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(got.has_value(), ok) << code;
    }
    EXPECT_EQ(asked, "https://example.invalid/head.png");
}

TEST_F(ProfileGameTest, OutwardCallsWithoutHooksDoNotFail) {
    LogCapture log;
    // Starting with a value shows that the callback really ran: only a call without a body can
    // turn it into nullopt. A caller waiting for an answer would otherwise hang.
    std::optional<std::string> got = "unset";
    game().httpGet("https://example.invalid/",
                   [&](std::optional<std::string> body) { got = std::move(body); });
    EXPECT_EQ(got, std::nullopt);
    // With no hook set, the tip goes to the log so that it is not lost.
    game().ShowTips("金币不足");
    EXPECT_TRUE(log.contains("金币不足"));
    std::vector<std::string> tips;
    game().setShowTips([&](const std::string& text) { tips.push_back(text); });
    game().ShowTips("种子不足");
    EXPECT_EQ(tips, std::vector<std::string>{"种子不足"});
}

TEST_F(ProfileGameTest, HeadUrlFallsBackToTheDefaultAndIsSavedWithTheRecord) {
    // An empty address counts as missing, although the field is there and has the right type.
    prefs->setString(ProfileGame::kGameDataKey, R"({"saveTime":5,"headUrl":""})");
    game().InitGameData("");
    EXPECT_EQ(game().GetHeadUrl(), defaultGameConfig()["DefaultHeadUrl"].get<std::string>());
    game().UpdateGameData();
    // The save writes the default address into the record, so the stored copy no longer holds the
    // empty one.
    EXPECT_EQ(stored()["headUrl"], defaultGameConfig()["DefaultHeadUrl"].get<std::string>());
}

}  // namespace
}  // namespace acre
