/*
 * Checks how the game's tables are found, read and used, from the binary file to the getters.
 * Tests on the fixture get a temporary folder that is searched before the build's tables, so a
 * file with the same relative path takes the place of a built one. A table is opened once and then
 * kept, so files and settings must be in place before its first use. A table that cannot be read
 * acts like an empty one, is listed in unreadableFiles and keeps the game from saving results
 * based on it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/GameConfig.h"
#include "model/cfg2profile/Cfg2Profile.h"
#include "model/cfg2profile/Lang.h"
#include "model/cfg2profile/auto/TableModules.h"
#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/SqlitePreferences.h"
#include "platform/TableWriter.h"
#include "support/TempDir.h"

namespace acre {
namespace {

namespace fs = std::filesystem;

// A resource folder of the test's own in front of the build's compiled tables.
class Cfg2ProfileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetGameConfig();
        // The test's folder comes first in the search paths. The tables and texts are reset as
        // well, so that nothing read from an earlier test's folder is left.
        Service<FileSystem>::install(std::make_unique<FileSystem>((dir_ / "writable").string()))
            .setSearchPaths({dir_.str(), std::string(ACRE_BINARY_DIR) + "/res"});
        Service<Cfg2Profile>::reset();
        Service<Lang>::reset();
    }
    void TearDown() override {
        // The users of the file system go before it does, and dir_ is destroyed later still, with
        // the fixture.
        Service<Cfg2Profile>::reset();
        Service<Lang>::reset();
        Service<FileSystem>::reset();
        resetGameConfig();
    }

    // The first column is the key, so a row's values begin with the second: for the columns ID and
    // Time, {1, {"8"}} is a full row.
    void writeTable(const std::string& relative, const std::vector<TableColumn>& columns,
                    const std::vector<std::pair<TableNumber, std::vector<TableValue>>>& rows) {
        TableWriter writer(columns);
        std::string error;
        for (const auto& [key, values] : rows)
            ASSERT_TRUE(writer.addRow(key, values, &error)) << error;
        writeBytes(relative, writer.bytes());
    }
    // Binary mode writes the bytes as given, without newline translation. Folders such as
    // config/spring are created on the way.
    void writeBytes(const std::string& relative, const std::string& bytes) {
        fs::create_directories((dir_ / relative).parent_path());
        std::ofstream out(dir_ / relative, std::ios::binary);
        out << bytes;
    }
    // Asked anew on each call, because a reset in the middle of a test replaces the object.
    Cfg2Profile& tables() { return Service<Cfg2Profile>::get(); }

    test::TempDir dir_;
};

TEST_F(Cfg2ProfileTest, MissingRowsGiveEmptyTextZeroAndTheKeyItself) {
    auto& places = tables().table<Cfg2Profile_Farm2_plant>();
    EXPECT_EQ(places.getPlantID(79999), 0);
    EXPECT_EQ(places.getName(79999), "");
    // The getter of the key column hands back the key it was given, row or no row. The other
    // getters give zero or empty text, so only getRowData tells a missing row from one that holds
    // zeros.
    EXPECT_EQ(places.getPlaceID(79999), 79999);
    EXPECT_EQ(places.getRowData(79999), nullptr);
    EXPECT_TRUE(places.getAllData().empty());  // a missing row is not cached

    auto& orders = tables().table<Cfg2Profile_Farm_Duty>();
    EXPECT_EQ(orders.getDutyID(123), 123);
    EXPECT_EQ(orders.getDutyID(20001), 20001);
    auto& withdrawals = tables().table<Cfg2Profile_Farm_Tixian>();
    EXPECT_EQ(withdrawals.getRequirement1(1), "");
    EXPECT_EQ(withdrawals.getRequirement1Cnt(1), 0);
}

TEST_F(Cfg2ProfileTest, RowsAreConvertedOnceIntoRecordsWithEveryColumn) {
    auto& orders = tables().table<Cfg2Profile_Farm_Duty>();
    // Holds just the rows converted so far, so it is empty before the first read.
    EXPECT_TRUE(orders.getAllData().empty());
    const nlohmann::json* first = orders.getRowData(20001);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(*first, (nlohmann::json{{"key", 20001},
                                      {"DutyID", 20001},
                                      {"Dutyname", "新手第一单"},
                                      {"Level", 1},
                                      {"Plant", "10001"},
                                      {"Numbers", "1"},
                                      {"Rewards", 3}}));
    EXPECT_EQ(orders.getRowData(20001), first);  // the cached record
    EXPECT_EQ(orders.getLevel(20002), 2);        // a getter converts its row too
    const auto& all = orders.getAllData();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all.begin()->first, 20001);
    EXPECT_EQ(std::next(all.begin())->first, 20002);
    EXPECT_EQ(std::next(all.begin())->second["Dutyname"], "邻居王奶奶");
}

TEST_F(Cfg2ProfileTest, RegistryOpensEachTableOnceByNameOrType) {
    TableModule* byName = tables().getTable("Farm_Plant");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName, &tables().table<Cfg2Profile_Farm_Plant>());
    EXPECT_EQ(byName->getKeyList().front(), 10001);
    LogCapture log;
    // An unknown name gives null, whereas a table with an unreadable file still gives a module,
    // one without rows.
    EXPECT_EQ(tables().getTable("Farm_Nothing"), nullptr);
    EXPECT_TRUE(log.contains("no table module reads Farm_Nothing"));
}

TEST_F(Cfg2ProfileTest, BadTableFilesReadAsEmptyTablesAndAreNamed) {
    const std::string shipped = (fs::path(ACRE_BINARY_DIR) / "res/config/Farm_Coin.bin").string();
    std::ifstream in(shipped, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string corrupt = bytes;
    // One flipped bit leaves the size right, so the checksum has to notice it.
    corrupt[corrupt.size() / 2] ^= 0x01;
    struct Case {
        const char* table;
        std::string bytes;
        const char* error;
    };
    const Case cases[] = {
        {"Farm_Coin", corrupt, "Farm_Coin.bin: corrupt: checksum mismatch"},
        {"Farm_Plant", bytes.substr(0, bytes.size() - 3), "Farm_Plant.bin: truncated"},
        // A well-formed file of another table: its columns are not Farm_Rank's.
        {"Farm_Rank", bytes, "table Farm_Rank: file "},
    };
    // The files must be there before the first table is opened. The shortened bytes are also
    // Farm_Coin's under another name, yet the error is the truncation, as that is found before the
    // columns are compared.
    for (const auto& c : cases) writeBytes(std::string("config/") + c.table + ".bin", c.bytes);
    for (const auto& c : cases) {
        // A capture for each case keeps the message of an earlier table from satisfying this one.
        LogCapture log;
        TableModule* module = tables().getTable(c.table);
        ASSERT_NE(module, nullptr);
        EXPECT_TRUE(log.contains(c.error)) << c.table;
        EXPECT_TRUE(module->getKeyList().empty());
        EXPECT_EQ(module->getRowData(40001), nullptr);
    }
    EXPECT_EQ(tables().table<Cfg2Profile_Farm_Coin>().getNumbers(40001), 0);
    EXPECT_EQ(tables().table<Cfg2Profile_Farm_Plant>().getPlantname(10001), "");
    EXPECT_EQ(tables().unreadableFiles(),
              (std::vector<std::string>{"config/Farm_Coin.bin", "config/Farm_Plant.bin",
                                        "config/Farm_Rank.bin"}));
}

TEST_F(Cfg2ProfileTest, OpenAllOpensEveryTableAndListsTheUnreadableOnes) {
    tables().openAll();
    EXPECT_TRUE(tables().unreadableFiles().empty());
    for (const std::string& name : tableModuleNames()) EXPECT_NE(tables().getTable(name), nullptr);
    Service<Cfg2Profile>::reset();
    writeBytes("config/Farm2_plant.bin", "ACRETABL");
    Service<FileSystem>::get().setSearchPaths({dir_.str()});  // no other table anywhere
    tables().openAll();
    // Missing files count as unreadable just like the damaged one, so the list is as long as the
    // list of modules.
    ASSERT_EQ(tables().unreadableFiles().size(), tableModuleNames().size());
    EXPECT_EQ(tables().unreadableFiles().front(), "config/Farm2_plant.bin");
}

// A harvest on a broken plant table pays nothing; that must never be stored.
TEST_F(Cfg2ProfileTest, NoRecordIsSavedFromRulesOnAnUnreadableTable) {
    writeBytes("config/Farm_Plant.bin", "ACRETABL broken");
    Service<Clock>::install(std::make_unique<ManualClock>(1767225600.0));
    // The database lives in memory and ends with the test. Profile is reset after both services
    // are installed and again before they go, so the game works with these two throughout.
    Preferences& prefs =
        Service<Preferences>::install(std::make_unique<SqlitePreferences>(":memory:"));
    Profile::reset();
    ProfileGame& game = Profile::Game();
    game.InitGameData("");
    LogCapture log;
    // The amount is 0 because the plant's row cannot be read. The update then tries to save, and
    // has() shows that nothing was written.
    game.UpdateGoldCoinNum(game.GetHarvestNum(10001));
    EXPECT_EQ(game.GetHarvestNum(10001), 0);
    EXPECT_FALSE(prefs.has(ProfileGame::kGameDataKey));
    EXPECT_TRUE(log.contains("save refused, the table file config/Farm_Plant.bin"));
    Profile::reset();
    Service<Preferences>::reset();
    Service<Clock>::reset();
}

TEST_F(Cfg2ProfileTest, ColumnMismatchIsExplained) {
    // Differs in two ways: Time is text instead of a number, and TimePer is missing. The whole
    // table is refused, so getTime gives 0 and does not convert the "8".
    writeTable("config/Farm_Time.bin", {{"ID", ColumnKind::Number}, {"Time", ColumnKind::Text}},
               {{1, {std::string("8")}}});
    LogCapture log;
    EXPECT_EQ(tables().table<Cfg2Profile_Farm_Time>().getTime(1), 0);
    EXPECT_TRUE(
        log.contains("has the columns [ID:number, Time:text], the game reads "
                     "[ID:number, Time:number, TimePer:number]"));
}

TEST_F(Cfg2ProfileTest, BranchReadsTheTablesItsOverrideListNames) {
    gameConfig()["BRANCH"] = "spring";
    writeTable("config/spring/Cfg2Profile_All.bin",
               {{"ID", ColumnKind::Number}, {"Table", ColumnKind::Text}},
               {{1, {std::string("Farm_Time")}}});
    writeTable("config/spring/Farm_Time.bin", Cfg2Profile_Farm_Time::tableColumns(),
               {{1, {TableNumber{9}, TableNumber{300}}}});
    // A table the list does not name comes from config/ even if the branch folder has one.
    writeTable("config/spring/Farm_Rank.bin", Cfg2Profile_Farm_Rank::tableColumns(), {});
    EXPECT_TRUE(tables().isOverridden("Farm_Time"));
    EXPECT_FALSE(tables().isOverridden("Farm_Rank"));
    EXPECT_EQ(tables().table<Cfg2Profile_Farm_Time>().getTimePer(1), 300);
    // The branch folder holds a Farm_Rank without rows. Reading that one would give 0 here instead
    // of 30.
    EXPECT_EQ(tables().table<Cfg2Profile_Farm_Rank>().getRankPer(1), 30);
}

TEST_F(Cfg2ProfileTest, BranchResReadsConfigDirectly) {
    writeTable("config/res/Cfg2Profile_All.bin",
               {{"ID", ColumnKind::Number}, {"Table", ColumnKind::Text}},
               {{1, {std::string("Farm_Time")}}});
    writeTable("config/res/Farm_Time.bin", Cfg2Profile_Farm_Time::tableColumns(),
               {{1, {TableNumber{9}, TableNumber{300}}}});
    EXPECT_FALSE(tables().isOverridden("Farm_Time"));
    // No BRANCH is set here, so the default applies. The files under config/res are ignored: they
    // would give 300, but 100 comes from the built table.
    EXPECT_EQ(tables().table<Cfg2Profile_Farm_Time>().getTimePer(1), 100);
}

TEST_F(Cfg2ProfileTest, LangWithTheShippedEmptyTableGivesKeysBack) {
    LogCapture log;
    EXPECT_EQ(lang().getString("金币不足"), "金币不足");
    EXPECT_EQ(lang().formatString("a{0}b{1}", 1, 2), "a1b2");
    EXPECT_TRUE(log.lines().empty());  // the shipped table was found and read
}

TEST_F(Cfg2ProfileTest, LangFormatsPlaceholdersByPosition) {
    struct Case {
        const char* key;
        std::vector<std::string> args;
        const char* result;
    };
    // A placeholder is a number in braces, and leading zeros are allowed: {00} takes argument 0,
    // while {10} has no argument and stays. Empty, unclosed and non-numeric braces pass through
    // unchanged, and so do percent signs.
    const Case cases[] = {
        {"{1}-{0}-{1}", {"x", "y"}, "y-x-y"},
        {"a{0}b{1}", {"1"}, "a1b{1}"},     // no argument: the placeholder stays
        {"{0}{1}", {"{1}", "2"}, "{1}2"},  // arguments are plain text, not scanned again
        {"{}{x}{0", {"1"}, "{}{x}{0"},
        {"{00}{10}", {"a"}, "a{10}"},
        {"%s%n{0}", {"%d"}, "%s%n%d"},
    };
    for (const auto& c : cases) EXPECT_EQ(lang().formatString(c.key, c.args), c.result) << c.key;
}

TEST_F(Cfg2ProfileTest, LangReadsTheTableOfBranchAndLocale) {
    gameConfig()["BRANCH"] = "spring";
    gameConfig()["LOCALETYPE"] = "zh_TW";
    // No override list is written here: folder and locale alone pick the text table.
    writeTable("config/spring/Lang_zh_TW.bin", Lang::tableColumns(),
               {{1, {std::string("coins"), std::string("金幣：{0}")}}});
    EXPECT_EQ(lang().formatString("coins", 50), "金幣：50");
    EXPECT_EQ(lang().getString("other"), "other");
}

TEST(LangFillNumber, ReplacesTheOneNumberAndNothingElse) {
    struct Case {
        const char* format;
        TableNumber number;
        const char* result;
    };
    // Only the first %d is replaced, so "%d%d" with 1 becomes "1%d". The text does not go through
    // printf rules, which is why the other percent signs survive, and a text without %d comes back
    // as it was.
    const Case cases[] = {
        {"再播种%d次就能领奖", 3, "再播种3次就能领奖"},
        {"%d%d", 1, "1%d"},
        {"100%完成%s%n%d", 0, "100%完成%s%n0"},
        {"没有数字", 5, "没有数字"},
    };
    for (const auto& c : cases) EXPECT_EQ(Lang::fillNumber(c.format, c.number), c.result);
}

}  // namespace
}  // namespace acre
