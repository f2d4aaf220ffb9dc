/*
 * Checks where FileSystem puts writable data, how it finds files and how it writes them. Each test
 * works in its own TempDir and builds its own FileSystem after the environment or folders it needs
 * are ready. The files to look up are laid down with writeFileAtomic, so the search test depends
 * on the write path too. LogCapture objects are made just before the step that should fail, so the
 * messages checked come from that step.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "support/TempDir.h"

namespace acre {
namespace {
namespace fs = std::filesystem;

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
  public:
    // Keeps the name pointer without copying it, so the name must outlive the object; string
    // literals do. A null value unsets the variable for the scope.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { old_.empty() ? ::unsetenv(name_) : ::setenv(name_, old_.c_str(), 1); }

  private:
    const char* name_;
    std::string old_;
};

TEST(FileSystem, WritableFolderFollowsTheEnvironmentThenTheSetter) {
    test::TempDir dir;
    const std::string home = (dir / "home").string();
    const std::string xdg = (dir / "xdg").string();
    const std::string data = (dir / "data").string();
    struct Case {
        const char* acreDataDir;
        const char* xdgDataHome;
        std::string expected;
    };
    // Priority runs from ACRE_DATA_DIR, used as it is, through an absolute XDG_DATA_HOME plus
    // "/acre/", to HOME plus "/.local/share/acre/". In the last row both variables are set and the
    // first wins.
    const Case cases[] = {
        {nullptr, nullptr, home + "/.local/share/acre/"},
        {nullptr, xdg.c_str(), xdg + "/acre/"},
        {nullptr, "relative/xdg", home + "/.local/share/acre/"},  // XDG paths must be absolute
        {data.c_str(), xdg.c_str(), data + "/"},
    };
    ScopedEnv homeEnv("HOME", home.c_str());
    for (const auto& c : cases) {
        ScopedEnv a("ACRE_DATA_DIR", c.acreDataDir);
        ScopedEnv x("XDG_DATA_HOME", c.xdgDataHome);
        // Made after both variables are set, so it sees this row's values whenever it reads them.
        FileSystem files;
        EXPECT_EQ(files.getWritablePath(), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected)) << c.expected;  // created on first use
        // The setter beats the environment in each row, and a missing final slash is added.
        files.setWritablePath(dir.str() + "/cli/nested");
        EXPECT_EQ(files.getWritablePath(), dir.str() + "/cli/nested/");
        EXPECT_TRUE(fs::is_directory(dir / "cli" / "nested"));
    }
}

TEST(FileSystem, SearchPathsResolveInOrderFirstHitWins) {
    test::TempDir dir;
    FileSystem files(dir.str());
    // The parent folders do not exist yet; the write makes them.
    ASSERT_TRUE(files.writeFileAtomic((dir / "res/config/a.bin").string(), "res-a"));
    ASSERT_TRUE(files.writeFileAtomic((dir / "res/only.txt").string(), "res-only"));
    ASSERT_TRUE(files.writeFileAtomic((dir / "cached/config/a.bin").string(), "cached-a"));
    files.setSearchPaths({(dir / "res").string()});
    EXPECT_EQ(files.getContents("config/a.bin"), "res-a");
    // The true puts the folder ahead of "res", so the cached copy now hides res-a, while only.txt
    // is still found further down the list.
    files.addSearchPath((dir / "cached").string() + "/", true);
    EXPECT_EQ(files.getContents("config/a.bin"), "cached-a");
    EXPECT_EQ(files.getContents("only.txt"), "res-only");
    EXPECT_EQ(files.fullPathForFilename("only.txt"), (dir / "res/only.txt").string());
    EXPECT_TRUE(files.isFileExist("config/a.bin"));
    EXPECT_FALSE(files.isFileExist("config"));  // a folder is not a file
    EXPECT_TRUE(files.isDirectoryExist((dir / "res/config").string()));
    LogCapture log;
    EXPECT_EQ(files.fullPathForFilename("missing.png"), "");
    EXPECT_EQ(files.getContents("missing.png"), std::nullopt);
    EXPECT_TRUE(log.contains("missing.png"));
    // An absolute name is used as it is.
    EXPECT_EQ(files.getContents((dir / "res/only.txt").string()), "res-only");
}

TEST(FileSystem, AtomicWriteReplacesWholeFilesAndLeavesNoTemporaries) {
    test::TempDir dir;
    FileSystem files(dir.str());
    const std::string path = (dir / "a/b/c/record.json").string();
    // Long first, short second: writing in place without cutting the file would leave old bytes
    // after "new".
    ASSERT_TRUE(files.writeFileAtomic(path, std::string(100000, 'o')));
    ASSERT_TRUE(files.writeFileAtomic(path, "new"));
    EXPECT_EQ(files.getContents(path), "new");
    // A leftover temporary beside record.json would make this 2.
    int entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir / "a/b/c")) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST(FileSystem, FailedWriteKeepsWhatWasThere) {
    test::TempDir dir;
    FileSystem files(dir.str());
    // A folder stands where the file should go: the rename fails, even for root.
    ASSERT_TRUE(files.writeFileAtomic((dir / "record.json/keep.txt").string(), "old"));
    LogCapture log;
    EXPECT_FALSE(files.writeFileAtomic((dir / "record.json").string(), "new"));
    EXPECT_TRUE(log.contains("cannot be written"));
    EXPECT_EQ(files.getContents((dir / "record.json/keep.txt").string()), "old");
    int entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 1);  // the temporary file is gone
}

}  // namespace
}  // namespace acre
