/*
 * Checks that SqlitePreferences keeps values across restarts and what it does when its file cannot
 * be used. A restart is played by closing one store, usually by ending a scope, and opening
 * another on the same path. A damaged file is moved aside and replaced by an empty store, whereas
 * a locked file or an unusable folder is left alone and the values stay in memory. persistent(),
 * backupPath() and the log tell these outcomes apart. A manual clock, installed for each test,
 * fixes the time stamp in backup names.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Service.h"
#include "platform/SqlitePreferences.h"
#include "support/TempDir.h"

namespace acre {
namespace {
namespace fs = std::filesystem;

// Reads in binary so that bytes compare exactly; a file that cannot be opened gives an empty
// string.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class PreferencesTest : public ::testing::Test {
  protected:
    // The time does not move by itself, so backup names are predictable and two backups in one
    // test get the same stamp.
    void SetUp() override { Service<Clock>::install(std::make_unique<ManualClock>(1767225600.0)); }
    void TearDown() override { Service<Clock>::reset(); }
    std::string dbPath() const { return (dir / "preferences.db").string(); }
    test::TempDir dir;
};

TEST_F(PreferencesTest, ValuesKeepTheirKindAndSurviveAReopen) {
    {
        SqlitePreferences prefs(dbPath());
        EXPECT_EQ(prefs.getString("GameData", "none"), "none");
        EXPECT_EQ(prefs.getInt("Diamonds", 7), 7);
        EXPECT_TRUE(prefs.getBool("SoundSwitch", true));
        EXPECT_FALSE(prefs.has("GameData"));
        // The length is given because the text holds a NUL: 7 bytes of JSON, the NUL and 4 bytes
        // of tail make 12. Without it the string would end after the JSON.
        ASSERT_TRUE(prefs.setString("GameData", std::string("{\"a\":1}\0tail", 12)));
        // Too large for 32 bits, so a narrower column or conversion would show.
        ASSERT_TRUE(prefs.setInt("Diamonds", -9000000000LL));
        ASSERT_TRUE(prefs.setBool("SoundSwitch", false));
        ASSERT_TRUE(prefs.setString("resversion", "1.0.0.1"));
        ASSERT_TRUE(prefs.remove("resversion"));
        // Removing a key that does not exist counts as success.
        ASSERT_TRUE(prefs.remove("never-there"));
    }
    // A new store, made without a sync, is in the write-ahead log all the same (the header's
    // read and write versions are 2).
    EXPECT_EQ(slurp(dbPath()).substr(18, 2), std::string("\x02\x02"));
    SqlitePreferences prefs(dbPath());
    EXPECT_TRUE(prefs.persistent());
    // An empty backup path means the reopened file was accepted as sound.
    EXPECT_TRUE(prefs.backupPath().empty());
    EXPECT_EQ(prefs.getString("GameData"), std::string("{\"a\":1}\0tail", 12));
    EXPECT_EQ(prefs.getInt("Diamonds"), -9000000000LL);
    EXPECT_FALSE(prefs.getBool("SoundSwitch", true));
    EXPECT_EQ(prefs.getString("resversion", "gone"), "gone");
    // A value read as another kind gives the fallback.
    EXPECT_EQ(prefs.getInt("GameData", 3), 3);
    EXPECT_EQ(prefs.getString("Diamonds", "x"), "x");
    EXPECT_TRUE(prefs.getBool("Diamonds", true));
    // Keys are data, never SQL.
    const std::string odd = "k'); DROP TABLE prefs; --";
    ASSERT_TRUE(prefs.setString(odd, "v"));
    EXPECT_EQ(prefs.getString(odd), "v");
    // The earlier value is still there, so the table outlived the odd key.
    EXPECT_EQ(prefs.getInt("Diamonds"), -9000000000LL);
}

TEST_F(PreferencesTest, DamagedStoreIsKeptAsideAndReplacedByAnEmptyOne) {
    const std::string garbage =
        "this is not a database, but somebody's data " + std::string(5000, 'x');
    std::ofstream(dbPath(), std::ios::binary) << garbage;
    LogCapture log;
    {
        SqlitePreferences prefs(dbPath());
        EXPECT_TRUE(prefs.persistent());
        ASSERT_FALSE(prefs.backupPath().empty());
        // The stamp is local time eight hours ahead of UTC, taken from the clock set in SetUp.
        EXPECT_EQ(prefs.backupPath(), dbPath() + ".broken-20260101-080000");
        EXPECT_EQ(slurp(prefs.backupPath()), garbage);  // kept byte for byte
        EXPECT_TRUE(log.contains("kept as"));
        EXPECT_EQ(prefs.getString("GameData", "fresh"), "fresh");
        ASSERT_TRUE(prefs.setString("GameData", "new"));
    }
    // Opening again proves that the replacement was written to disk and is not itself taken for
    // damage.
    SqlitePreferences again(dbPath());
    EXPECT_EQ(again.getString("GameData"), "new");
}

// The first page opens fine, so only the integrity check at open tells the damage.
TEST_F(PreferencesTest, StoreWithADamagedDataPageIsKeptAsideAndReplacedByAnEmptyOne) {
    {
        SqlitePreferences prefs(dbPath());
        // 200 values of 100 bytes are at least 20000 bytes, more than the four pages (16384 bytes)
        // checked for below. Closing the store then moves the write-ahead log into the main file,
        // so the pages to damage are there.
        for (int i = 0; i < 200; ++i)
            ASSERT_TRUE(prefs.setString("key" + std::to_string(i), std::string(100, 'v')));
    }
    constexpr std::streamoff kPage = 4096;
    ASSERT_GT(static_cast<std::streamoff>(fs::file_size(dbPath())), 4 * kPage);
    {
        // Opening for both input and output keeps the existing content; output alone would cut the
        // file to nothing.
        std::fstream file(dbPath(), std::ios::binary | std::ios::in | std::ios::out);
        // Overwrites bytes 8192 to 12287, the third page, and leaves the first page with the
        // header and schema whole.
        file.seekp(2 * kPage);
        const std::string junk(kPage, '\x5a');
        file.write(junk.data(), kPage);
    }
    // Taken before the store is opened, since opening moves the file away.
    const std::string damaged = slurp(dbPath());
    LogCapture log;
    SqlitePreferences prefs(dbPath());
    EXPECT_TRUE(log.contains("integrity check says"));
    EXPECT_TRUE(prefs.persistent());
    ASSERT_FALSE(prefs.backupPath().empty());
    EXPECT_EQ(slurp(prefs.backupPath()), damaged);
    // Nothing is rescued from the damaged file, neither the first key nor the last.
    EXPECT_FALSE(prefs.has("key0"));
    EXPECT_FALSE(prefs.has("key199"));
}

TEST_F(PreferencesTest, SecondDamageInTheSameSecondGetsItsOwnBackup) {
    LogCapture log;
    std::ofstream(dbPath(), std::ios::binary) << std::string(4096, '\x01');
    // The temporary store is gone at the end of this statement, so the file is closed before it is
    // overwritten again.
    std::string first = SqlitePreferences(dbPath()).backupPath();
    std::ofstream(dbPath(), std::ios::binary | std::ios::trunc) << std::string(4096, '\x02');
    std::string second = SqlitePreferences(dbPath()).backupPath();
    // The clock has not moved, so both names would carry the same stamp; the second must differ or
    // it would overwrite the first backup.
    EXPECT_NE(first, second);
    EXPECT_EQ(slurp(first), std::string(4096, '\x01'));
    EXPECT_EQ(slurp(second), std::string(4096, '\x02'));
}

TEST_F(PreferencesTest, UnusableFolderFallsBackToMemoryAndSaysSo) {
    // The "folder" is a plain file, so no database can be made inside it, not even by root.
    std::ofstream(dir / "not-a-folder") << "x";
    LogCapture log;
    SqlitePreferences prefs((dir / "not-a-folder" / "preferences.db").string());
    EXPECT_FALSE(prefs.persistent());
    EXPECT_TRUE(log.contains("kept in memory"));
    // Writes report success in memory too, so persistent() is how a caller learns that the values
    // will be lost.
    EXPECT_TRUE(prefs.setInt("Diamonds", 4));
    EXPECT_EQ(prefs.getInt("Diamonds"), 4);
    EXPECT_EQ(slurp(dir / "not-a-folder"), "x");
}

// The data folder deleted while the game runs: the store's writes would go to a file that no
// start finds again. The next write makes the file again at its path, with every value.
TEST_F(PreferencesTest, AStoreWhoseFolderIsRemovedIsMadeAgainWithEveryValue) {
    const fs::path folder = dir / "data";
    fs::create_directories(folder);
    const std::string path = (folder / "preferences.db").string();
    {
        SqlitePreferences prefs(path);
        ASSERT_TRUE(prefs.setBool("SoundSwitch", false));
        ASSERT_TRUE(prefs.setString("GameData", "before"));
        // POSIX lets an open file be deleted: the store's handle goes on working on a file that no
        // longer has a name.
        fs::remove_all(folder);
        LogCapture log;
        // The write has to notice the loss, make the folder and file again and store the values
        // set earlier as well, which the reopening below checks with SoundSwitch.
        ASSERT_TRUE(prefs.setString("GameData", "after"));
        EXPECT_TRUE(log.contains("removed or moved"));
        EXPECT_TRUE(fs::exists(path));
        ASSERT_TRUE(prefs.setInt("Diamonds", 3));  // the new file is the one written now
        fs::rename(path, path + ".moved");
        // A remove finds the missing file just as a set does, and the file made for it must leave
        // Diamonds out.
        ASSERT_TRUE(prefs.remove("Diamonds"));
        EXPECT_TRUE(fs::exists(path));
    }
    SqlitePreferences prefs(path);
    EXPECT_TRUE(prefs.persistent());
    EXPECT_EQ(prefs.getString("GameData"), "after");
    EXPECT_FALSE(prefs.getBool("SoundSwitch", true));
    EXPECT_FALSE(prefs.has("Diamonds"));
}

// The game holds its store exclusively while it runs; a second opener keeps to memory.
TEST_F(PreferencesTest, StoreHeldByAnotherOpenerIsNotTakenForDamage) {
    SqlitePreferences game(dbPath());
    ASSERT_TRUE(game.setString("GameData", "mine"));
    LogCapture log;
    // A busy file must not be moved aside as if broken: that would take the store away from the
    // opener that is still writing to it.
    SqlitePreferences second(dbPath());
    EXPECT_FALSE(second.persistent());
    EXPECT_TRUE(second.backupPath().empty());
    EXPECT_TRUE(log.contains("in use by another process"));
    ASSERT_TRUE(game.setString("GameData", "still mine"));
    EXPECT_EQ(game.getString("GameData"), "still mine");
}

TEST_F(PreferencesTest, StoreLockedByAnotherProcessIsNotTakenForDamage) {
    {
        SqlitePreferences first(dbPath());
        ASSERT_TRUE(first.setString("GameData", "kept"));
    }
    // A bare SQLite connection plays the other process.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath().c_str(), &other), SQLITE_OK);
    // In exclusive locking mode SQLite keeps the file lock after a commit, until the connection is
    // closed.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    LogCapture log;
    {
        SqlitePreferences locked(dbPath());
        EXPECT_FALSE(locked.persistent());
        EXPECT_TRUE(locked.backupPath().empty());
        EXPECT_TRUE(log.contains("in use by another process"));
    }
    sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
    // The close, not the COMMIT, frees the lock, so it must come before the last reopening.
    sqlite3_close(other);
    EXPECT_EQ(SqlitePreferences(dbPath()).getString("GameData"), "kept");
}

TEST_F(PreferencesTest, DefaultStoreLivesInTheWritableFolder) {
    // Installed before makeDefault, which takes the folder from this service.
    Service<FileSystem>::install(std::make_unique<FileSystem>((dir / "data").string()));
    auto prefs = Preferences::makeDefault();
    ASSERT_TRUE(prefs->setBool("SoundSwitch", true));
    EXPECT_TRUE(fs::exists(dir / "data" / "preferences.db"));
    // TearDown resets just the clock, so the file service is put back here; otherwise later tests
    // would use this test's deleted folder.
    Service<FileSystem>::reset();
}

}  // namespace
}  // namespace acre
