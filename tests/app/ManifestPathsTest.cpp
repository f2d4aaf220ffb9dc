/*
 * Table-driven checks of the rules a resource update rests on: which manifest paths are refused,
 * how a manifest path becomes a server path and then a storage path, how byte counts are worded,
 * and which manifest entries parse. Every test walks an array of cases and compares the results
 * with the expected ones. The order in the path test matters, because the storage path is worked
 * out from the source path and not from the manifest path.
 */
#include "app/ManifestPaths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/ResourceUpdater.h"
#include "platform/Log.h"

namespace acre {
namespace {

TEST(ManifestPathsTest, PathsThatCouldLeaveTheDownloadFolderAreRefused) {
    // Only a whole ".." part is refused, so "res/a..b.png" passes. The database name is refused at
    // the top level in whatever letter case, and "./" or doubled slashes do not hide it; in a
    // subfolder it is an ordinary file. The explicit length 7 keeps the NUL and the "b" after it,
    // which a plain literal would lose.
    struct Case {
        std::string path;
        bool refused;
    } cases[] = {
        {"res/image/bg.png", false},
        {"src/main.lua", false},
        {"res/a..b.png", false},
        {"../evil", true},
        {"res/../../evil", true},
        {"res/x/..", true},
        {"/etc/passwd", true},
        {"res\\win.png", true},
        {std::string("res/a\0b", 7), true},
        {"", true},
        {"res/folder/", true},
        {"md5all.db", true},
        {"md5all.db-journal", true},
        {"./md5all.db", true},
        {".//Md5All.db", true},
        {"image/.", true},
        {"image/md5all.db", false},
    };
    for (const Case& c : cases) {
        // refusal() returns the reason as text, and an empty text means the path is accepted.
        EXPECT_EQ(!ManifestPaths::refusal(c.path).empty(), c.refused) << c.path;
    }
}

TEST(ManifestPathsTest, SourceAndStoragePaths) {
    // With branch "mosswick", "res/mosswick/a/mosswick/b.png" loses "res/" and then its last
    // "mosswick" folder, giving "mosswick/a/b.png". A file called mosswick.png is no folder and
    // stays.
    struct Case {
        std::string manifest;
        bool is64;
        std::string branch;
        std::string source;
        std::string storage;
    } cases[] = {
        {"src/app/main.lua", true, "res", "src64/app/main.lua", "src64/app/main.lua"},
        {"src/app/main.lua", false, "res", "src/app/main.lua", "src/app/main.lua"},
        {"res/src/x.txt", true, "res", "res/src/x.txt", "src/x.txt"},
        {"res/image/bg.png", false, "res", "res/image/bg.png", "image/bg.png"},
        {"res/mosswick/image/bg.png", false, "mosswick", "res/mosswick/image/bg.png",
         "image/bg.png"},
        {"res/mosswick/a/mosswick/b.png", false, "mosswick", "res/mosswick/a/mosswick/b.png",
         "mosswick/a/b.png"},
        {"res/image/mosswick.png", false, "mosswick", "res/image/mosswick.png",
         "image/mosswick.png"},
        {"res/mosswick/x.png", false, "res", "res/mosswick/x.png", "mosswick/x.png"},
        {"res/md5all.db", false, "res", "res/md5all.db", "md5all.db"},
    };
    for (const Case& c : cases) {
        std::string source = ManifestPaths::sourcePath(c.manifest, c.is64);
        EXPECT_EQ(source, c.source) << c.manifest;
        EXPECT_EQ(ManifestPaths::storagePath(source, c.branch), c.storage) << c.manifest;
        // The storage path needs its own check: "res/md5all.db" turns into the database's name
        // only once "res/" is gone.
        EXPECT_EQ(ManifestPaths::refusal(c.storage).empty(), c.storage != "md5all.db");
    }
}

TEST(ResourceUpdaterFormatTest, SizesOnTheStatusLine) {
    // The unit changes just above each power of 1024: 1024 is still "1024B", while 1025 / 1024 =
    // 1.0009 gives "1.00K".
    struct Case {
        int64_t bytes;
        const char* text;
    } cases[] = {{0, "0B"},          {1024, "1024B"},     {1025, "1.00K"}, {1048576, "1024.00K"},
                 {1048577, "1.00M"}, {52428800, "50.00M"}};
    for (const Case& c : cases) EXPECT_EQ(ResourceUpdater::formatSize(c.bytes), c.text);
}

TEST(ResourceUpdaterFormatTest, MalformedManifestEntriesAreRefused) {
    LogCapture log;
    const std::string md5 = "0123456789abcdef0123456789abcdef";
    // A size may be written as 3.0 but not 3.5, and a digest may use capitals but needs hex
    // digits, so the final "g" fails. An s64 without its m64 is refused too.
    struct Case {
        nlohmann::json entry;
        bool ok;
    } cases[] = {
        {{{"s", 3}, {"m", md5}}, true},
        {{{"s", 3}, {"m", md5}, {"t", 99}, {"z", 1}}, true},
        {{{"s", -3}, {"m", md5}}, false},
        {{{"s", "3"}, {"m", md5}}, false},
        {{{"s", 3}, {"m", "0123456789ABCDEF0123456789ABCDEF"}}, true},
        {{{"s", 3.0}, {"m", md5}}, true},
        {{{"s", 3.5}, {"m", md5}}, false},
        {{{"s", 3}, {"m", "0123456789abcdef0123456789abcdeg"}}, false},
        {{{"s", 3}, {"m", md5}, {"t", "heavy"}}, false},
        {{{"s", 3}, {"m", md5}, {"s64", 4}}, false},
        {nlohmann::json::array(), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResourceUpdater::parseEntry("res/a.png", c.entry).has_value(), c.ok) << c.entry;
    }
    EXPECT_TRUE(log.contains("manifest entry \"res/a.png\" refused"));
}

}  // namespace
}  // namespace acre
