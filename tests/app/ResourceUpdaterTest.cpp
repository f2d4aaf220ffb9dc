/*
 * Takes ResourceUpdater through whole updates against a local HTTP server, a real SQLite database
 * and temporary folders. A test publishes a version or writes a manifest by hand, sets what the
 * package and the database already hold, then calls check() and lets the harness pump the updater.
 * The main phase ends with the hand-over to the game; heavy files wait until startDeferred() and
 * go on under the game. What counts afterwards is which files were asked for, what lies in the
 * download folder and which rows were recorded. The tests also cover refused manifests, retries,
 * deadlines and a run killed halfway.
 */
#include "app/ResourceUpdater.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <set>
#include <thread>

#include "app/LauncherHarness.h"
#include "app/LauncherTexts.h"
#include "app/ResourcePublisher.h"
#include "framework/GameConfig.h"
#include "platform/Log.h"
#include "platform/Md5.h"
#include "platform/PropertyList.h"
#include "platform/SqlDatabase.h"
#include "platform/ZipArchive.h"
#include "support/HttpTestServer.h"
#include "support/TempDir.h"
#include "support/TestFiles.h"

namespace acre {
namespace {

namespace fs = std::filesystem;

// Used both as resversion in the config and as the folder on the server, so the two cannot drift
// apart.
const std::string kVersion = "1.0.1";

// Fixture with three folders: tree_ is what gets published, served_ what the server hands out,
// writable_ the device's storage. Change settings_ and the config before makeUpdater().
class ResourceUpdaterTest : public ::testing::Test {
  protected:
    ResourceUpdaterTest() : server_(served_.path()) {
        resetGameConfig();
        LauncherTexts::reset();
        gameConfig()["resources"] = server_.url();
        gameConfig()["resversion"] = kVersion;
        settings_.downloadFolder = (writable_ / "cached_res" / "0.0.0.0").string();
    }
    ~ResourceUpdaterTest() override {
        resetGameConfig();
        // A failed test prints the launcher's log and the requests. child.log is written by the
        // forked run of the kill test, whose log lines would otherwise be lost.
        if (HasFailure()) {
            for (auto& l : log_.lines()) fprintf(stderr, "%s\n", l.c_str());
            for (auto& l : server_.requests()) fprintf(stderr, "%s\n", l.c_str());
            fprintf(stderr, "%s", test::readFile(writable_ / "child.log").c_str());
        }
    }

    // Puts `files` (path to content) in the tree and publishes the version with `rules`.
    void publish(const std::map<std::string, std::string>& files, const std::string& rules = "") {
        for (const auto& [path, content] : files) test::writeFile(tree_ / path, content);
        PublishOptions options;
        options.tree = tree_.str();
        options.version = kVersion;
        options.out = served_.str();
        options.branch = configString("BRANCH");
        std::string error;
        options.rules = *ResourcePublisher::parseRules(rules, error);
        ASSERT_TRUE(ResourcePublisher::publish(options, error)) << error;
    }

    // Serves a manifest written by hand.
    void serveManifest(const nlohmann::json& manifest) {
        fs::create_directories(served_ / kVersion);
        ASSERT_TRUE(ZipArchive::writeSingle((served_ / kVersion / "md5_res_zh_CN.zip").string(),
                                            "m.json", manifest.dump()));
    }

    // The harness gets a raw pointer, so it does not keep the updater alive. The caller must hold
    // the returned pointer for as long as the harness runs; a later call points the harness at the
    // new updater.
    std::shared_ptr<ResourceUpdater> makeUpdater() {
        auto updater = ResourceUpdater::create(settings_, harness_.hooks());
        harness_.pump = [u = updater.get()](double budget) { u->pump(budget); };
        harness_.transfersInFlight = [u = updater.get()] { return u->transfersInFlight(); };
        return updater;
    }

    // Checks and runs the main phase until the hand-over.
    std::shared_ptr<ResourceUpdater> runToStart() {
        auto updater = makeUpdater();
        updater->check();
        EXPECT_TRUE(harness_.runUntil([&] { return !harness_.startedAt.empty(); }));
        return updater;
    }

    // The files of the version folder the server was asked for, the manifest left out.
    std::multiset<std::string> fetched() const {
        // A multiset, so that repeated requests for one file can be counted. "GET
        // /1.0.1/res/a.png" becomes "res/a.png"; requests under another base, such as "/slow/40",
        // are left out.
        std::multiset<std::string> out;
        std::string prefix = "GET /" + kVersion + "/";
        for (const std::string& line : server_.requests()) {
            if (line.rfind(prefix, 0) == 0 && line.find("/md5_") == std::string::npos) {
                out.insert(line.substr(prefix.size()));
            }
        }
        return out;
    }

    std::map<std::string, std::string> rows() const {
        std::map<std::string, std::string> out;
        SqlDatabase db;
        // An empty result also stands for a database that cannot be opened, so tests may poll
        // before the updater has created it.
        if (!db.open(settings_.downloadFolder + "/md5all.db", true)) return out;
        // Column 0 is the manifest path and column 2 the digest; the size between them is not
        // read.
        db.forEachRow("select * from updatefile;",
                      [&](const SqlStatement& row) { out[row.columnText(0)] = row.columnText(2); });
        return out;
    }

    // Records a file as if an earlier run had downloaded it, without writing the file itself. The
    // size is 1 whatever the content, so a test that relies on such a row shows that the digest
    // decides.
    void addRow(const std::string& path, const std::string& m) {
        fs::create_directories(settings_.downloadFolder);
        SqlDatabase db;
        ASSERT_TRUE(db.open(settings_.downloadFolder + "/md5all.db"));
        ASSERT_TRUE(
            db.exec("create table if not exists updatefile(filename text primary key not "
                    "null unique, s int not null, m text not null);"));
        SqlStatement insert = db.prepare("replace into updatefile values(?,?,?);");
        ASSERT_TRUE(insert.bind(1, path) && insert.bind(2, int64_t{1}) && insert.bind(3, m));
        ASSERT_EQ(insert.step(), SqlStatement::Step::Done);
    }

    // Describes the files shipped in the package, as a property list in XML. It also sets the path
    // in settings_, so call it before makeUpdater().
    void writePackageManifest(const nlohmann::json& entries) {
        settings_.packageManifestPath = (writable_ / "md5all.txt").string();
        test::writeFile(settings_.packageManifestPath, PropertyList::toXml(entries));
    }

    // Takes the storage path, so "res/c.png" of the manifest is read as "c.png".
    std::string stored(const std::string& path) const {
        return test::readFile(fs::path(settings_.downloadFolder) / path);
    }

    LogCapture log_;
    // Declared before server_, which is built from served_.
    test::TempDir served_, tree_, writable_;
    test::HttpTestServer server_;
    test::LauncherHarness harness_;
    ResourceUpdaterSettings settings_;
};

// The database outranks the package. a.png is current by its row although the package differs;
// c.png matches the package but has an outdated row, so it is fetched; b.png has no row and
// matches the package; d.png is known to neither.
TEST_F(ResourceUpdaterTest, OnlyFilesThatDifferFromThePackageAndTheDatabaseAreFetched) {
    publish(
        {{"res/a.png", "aaa"}, {"res/b.png", "bbb"}, {"res/c.png", "ccc"}, {"res/d.png", "ddd"}});
    addRow("res/a.png", Md5::ofBytes("aaa"));  // current download, package differs
    addRow("res/c.png", Md5::ofBytes("old"));  // downloaded for an earlier version
    writePackageManifest({{"res/a.png", {{"m", Md5::ofBytes("package a")}}},
                          {"res/b.png", {{"m", Md5::ofBytes("bbb")}}},
                          {"res/c.png", {{"m", Md5::ofBytes("ccc")}}}});
    auto updater = runToStart();

    EXPECT_EQ(fetched(), (std::multiset<std::string>{"res/c.png", "res/d.png"}));
    EXPECT_EQ(stored("c.png"), "ccc");
    EXPECT_EQ(stored("d.png"), "ddd");
    // b.png gets no row: only what was downloaded is recorded.
    EXPECT_EQ(rows(), (std::map<std::string, std::string>{{"res/a.png", Md5::ofBytes("aaa")},
                                                          {"res/c.png", Md5::ofBytes("ccc")},
                                                          {"res/d.png", Md5::ofBytes("ddd")}}));
    EXPECT_EQ(harness_.events, (std::vector<std::string>{"10003", "10004", "10005"}));
    EXPECT_EQ(harness_.statuses.front(), "开始下载资源(0B/6B)");
    // The last entry is the closing text, so the final count is the one before it.
    EXPECT_EQ(harness_.statuses[harness_.statuses.size() - 2], "开始下载资源(6B/6B)");
    EXPECT_EQ(harness_.statuses.back(), "资源下载完毕，准备进入游戏");
    EXPECT_DOUBLE_EQ(harness_.progress.back(), 100.0);
    EXPECT_EQ(harness_.keepScreenOnCalls, 1);
    EXPECT_EQ(harness_.startedAt.size(), 1u);
    EXPECT_FALSE(updater->deferredPending());
    EXPECT_TRUE(log_.contains("download phase main: 2 files, 6 bytes,"));
}

TEST_F(ResourceUpdaterTest, NothingNeededReportsNoUpdateAndHandsOverAtOnce) {
    publish({{"res/a.png", "aaa"}});
    writePackageManifest({{"res/a.png", {{"m", Md5::ofBytes("aaa")}}}});
    runToStart();
    // With no file for the main phase, 10006 takes the place of 10004 and 10005.
    EXPECT_EQ(harness_.events, (std::vector<std::string>{"10003", "10006"}));
    EXPECT_TRUE(fetched().empty());
    // The screen is kept on only when there is something to download before the game.
    EXPECT_EQ(harness_.keepScreenOnCalls, 0);
}

TEST_F(ResourceUpdaterTest, OnlyDeferredFilesStartTheGameAtOnceThenDownloadTwoAtATime) {
    // The weight 99 in the rules puts all five files in the deferred phase. Their sizes run from
    // 5000 to 5004 bytes, 25010 in all, the sum the log line must show.
    std::map<std::string, std::string> files;
    for (int i = 0; i < 5; ++i)
        files["res/video/v" + std::to_string(i)] = std::string(5000 + i, 'v');
    publish(files, "res/video/* 99\n");
    auto updater = runToStart();
    EXPECT_EQ(harness_.events, (std::vector<std::string>{"10003", "10006"}));
    EXPECT_TRUE(fetched().empty());
    EXPECT_TRUE(updater->deferredPending());

    // Emptied here so that a status line written by the deferred phase would show up below.
    harness_.statuses.clear();
    updater->startDeferred();
    EXPECT_EQ(updater->runningCount(), 2);
    int most = 0;
    // The condition is evaluated again and again during the run, so it also serves to sample how
    // many transfers are under way.
    ASSERT_TRUE(harness_.runUntil([&] {
        most = std::max(most, updater->runningCount());
        return !harness_.savedVersions.empty();
    }));
    EXPECT_EQ(most, 2);
    EXPECT_EQ(harness_.savedVersions, std::vector<std::string>{kVersion});
    EXPECT_EQ(harness_.events.back(), "10005");
    EXPECT_EQ(fetched().size(), 5u);
    EXPECT_EQ(rows().size(), 5u);
    EXPECT_TRUE(harness_.statuses.empty());  // the loading view has gone: only logged
    EXPECT_TRUE(log_.contains("download phase deferred: 5 files, 25010 bytes,"));
    EXPECT_FALSE(updater->deferredPending());
}

TEST_F(ResourceUpdaterTest, MainFilesBeforeTheGameAndHeavyOnesAfter) {
    publish({{"res/a.png", "light"}, {"res/video/big.mp4", std::string(20000, 'b')}},
            "res/video/* 120\n");
    auto updater = runToStart();
    EXPECT_EQ(fetched(), std::multiset<std::string>{"res/a.png"});
    EXPECT_TRUE(updater->deferredPending());
    // The version may be saved only when the deferred files are in too; otherwise the next start
    // would take it for complete with big.mp4 missing.
    EXPECT_TRUE(harness_.savedVersions.empty());
    updater->startDeferred();
    ASSERT_TRUE(harness_.runUntil([&] { return !harness_.savedVersions.empty(); }));
    EXPECT_EQ(stored("video/big.mp4"), std::string(20000, 'b'));
    // The second 10005 belongs to the end of the deferred phase.
    EXPECT_EQ(harness_.events, (std::vector<std::string>{"10003", "10004", "10005", "10005"}));
    EXPECT_EQ(rows().size(), 2u);
}

TEST_F(ResourceUpdaterTest, FortyFiveFilesAreRecordedAtThe22ndSuccessAndAfterTheLast) {
    std::map<std::string, std::string> files;
    for (int i = 0; i < 45; ++i)
        files[fmt::format("res/f{:02}.txt", i)] = std::string(100 + i, 'x');
    publish(files);
    std::vector<size_t> rowsAtSuccess;
    harness_.onStatus = [&](const std::string& text) {
        // Lets through one line per success. The opening line starts with "0B/" and is skipped; as
        // every file has at least 100 bytes, no later line can start that way. The closing text
        // has another beginning.
        if (text.rfind("开始下载资源(0B/", 0) != 0 && text.rfind("开始下载资源(", 0) == 0) {
            rowsAtSuccess.push_back(rows().size());
        }
    };
    runToStart();
    ASSERT_EQ(rowsAtSuccess.size(), 45u);
    // The status of a success comes before that success's write.
    for (size_t k = 1; k <= 45; ++k) {
        // 22 rows at the 45th success show that there is no write at the 44th: the next one after
        // the 22nd comes when the last file is in.
        EXPECT_EQ(rowsAtSuccess[k - 1], k <= 22 ? 0u : 22u) << "success " << k;
    }
    EXPECT_EQ(rows().size(), 45u);
}

TEST_F(ResourceUpdaterTest, A64BitDeviceFetchesAndStoresSrc64) {
    publish({{"src/app/main.lua", "32-bit code"},
             {"src64/app/main.lua", "64-bit code!"},
             {"res/src/notes.txt", "notes"}});
    settings_.is64Bit = true;
    runToStart();
    // Only a path that begins with "src/" moves to src64. "res/src/notes.txt" is fetched as it
    // stands and loses just its "res/" on disk.
    EXPECT_EQ(fetched(), (std::multiset<std::string>{"src64/app/main.lua", "res/src/notes.txt"}));
    EXPECT_EQ(stored("src64/app/main.lua"), "64-bit code!");
    EXPECT_EQ(stored("src/notes.txt"), "notes");
    // The row keeps the manifest's name although the file lies under src64, so the next check can
    // find it by that name.
    EXPECT_EQ(rows().count("src/app/main.lua"), 1u);
}

TEST_F(ResourceUpdaterTest, TheBranchFolderIsDroppedFromTheStoragePath) {
    // Set before publish(), which passes BRANCH on to the publisher, and before the updater runs.
    gameConfig()["BRANCH"] = "mosswick";
    publish({{"res/mosswick/image/bg.png", "branch bg"}, {"res/image/mosswick.png", "logo"}});
    runToStart();
    EXPECT_EQ(fetched(),
              (std::multiset<std::string>{"res/mosswick/image/bg.png", "res/image/mosswick.png"}));
    EXPECT_EQ(stored("image/bg.png"), "branch bg");
    EXPECT_EQ(stored("image/mosswick.png"), "logo");
}

TEST_F(ResourceUpdaterTest, ZippedFilesAreUnpackedIntoPlace) {
    std::string config(40000, 'c');
    // Weight 0 keeps the file in the main phase, and "zip" makes the publisher serve it packed.
    publish({{"res/config/table.bin", config}}, "res/config/* 0 zip\n");
    runToStart();
    EXPECT_EQ(stored("config/table.bin"), config);
    // The download and the unpacked copy have names of their own while they are being made;
    // neither may be left behind.
    EXPECT_FALSE(fs::exists(fs::path(settings_.downloadFolder) / "config/table.bin.part"));
    EXPECT_FALSE(fs::exists(fs::path(settings_.downloadFolder) / "config/table.bin.unpacked"));
}

TEST_F(ResourceUpdaterTest, DigestsInUpperCaseAndSizesWrittenAsWholeFloatsAreTaken) {
    test::writeFile(served_ / kVersion / "res/a.png", "aaa");
    test::writeFile(served_ / kVersion / "res/b.png", "bbbb");
    test::writeFile(served_ / kVersion / "res/c.png", "cc");
    auto upper = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    };
    // The manifest is written by hand because these spellings, capitals and 4.0, are the point of
    // the test.
    serveManifest({{"res/a.png", {{"s", 3}, {"m", upper(Md5::ofBytes("aaa"))}}},
                   {"res/b.png", {{"s", 4.0}, {"m", Md5::ofBytes("bbbb")}, {"t", 0}}},
                   {"res/c.png", {{"s", 2}, {"m", Md5::ofBytes("cc")}}}});
    // The package holds c.png, its digest written in upper case too.
    writePackageManifest({{"res/c.png", {{"m", upper(Md5::ofBytes("cc"))}}}});
    runToStart();
    EXPECT_EQ(fetched(), (std::multiset<std::string>{"res/a.png", "res/b.png"}));
    EXPECT_EQ(stored("a.png"), "aaa");
    EXPECT_EQ(stored("b.png"), "bbbb");
    // a.png is recorded with the digest as Md5::ofBytes writes it, not in the manifest's capitals.
    EXPECT_EQ(rows(), (std::map<std::string, std::string>{{"res/a.png", Md5::ofBytes("aaa")},
                                                          {"res/b.png", Md5::ofBytes("bbbb")}}));
}

// A file left out would leave the version recorded with the file missing: one refused entry
// fails the manifest as a broken one does, and the next try starts afresh.
TEST_F(ResourceUpdaterTest, ARefusedEntryFailsTheManifestWithTheRetryAlert) {
    test::writeFile(served_ / kVersion / "res/ok.txt", "ok");
    const std::string okMd5 = Md5::ofBytes("ok");
    nlohmann::json entry = {{"s", 2}, {"m", okMd5}, {"t", 0}, {"z", 0}};
    // Each case pairs a bad entry with the reason the log must give. 1e300 is a whole number but
    // far beyond 64 bits. The length 14 covers "res/ok.txt" (10), the NUL and ".sh". The digests
    // of 31 and 33 digits miss the right length by one on either side.
    struct Case {
        std::string path;
        nlohmann::json entry;
        const char* why;
    };
    const Case cases[] = {
        {"../evil.txt", entry, "holds \"..\""},
        {"res/../../../evil.txt", entry, "holds \"..\""},
        {"/tmp/acre-evil.txt", entry, "absolute path"},
        {"res\\evil.txt", entry, "holds a backslash"},
        {std::string("res/ok.txt\0.sh", 14), entry, "holds a NUL"},
        {"res/md5all.db", entry, "names the download database"},
        {"./md5all.db", entry, "names the download database"},
        {"res/./md5all.db", entry, "names the download database"},
        {"res//MD5ALL.DB-wal", entry, "names the download database"},
        {"res/image/.", entry, "names a folder"},
        {"res/half.txt", {{"s", 2.5}, {"m", okMd5}}, "size s is not a whole number"},
        {"res/huge.txt", {{"s", 1e300}, {"m", okMd5}}, "size s is not a whole number"},
        {"res/short.txt", {{"s", 2}, {"m", okMd5.substr(0, 31)}}, "digest m is not"},
        {"res/long.txt", {{"s", 2}, {"m", okMd5 + "0"}}, "digest m is not"},
    };
    // Lives outside the loop because the retry after it presses the last case's alert, which needs
    // that updater alive.
    std::shared_ptr<ResourceUpdater> updater;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        harness_.clear();
        server_.clearRequests();
        // The good entry beside the bad one would be fetched if the updater merely skipped what it
        // refuses.
        serveManifest({{"res/ok.txt", entry}, {c.path, c.entry}});
        updater = makeUpdater();
        updater->check();
        ASSERT_TRUE(harness_.runUntil([&] { return !harness_.alerts.empty(); }));
        EXPECT_EQ(harness_.alerts[0].message, "加载列表错误，请检查网络");
        EXPECT_TRUE(log_.contains(c.why));
        EXPECT_TRUE(fetched().empty());
        EXPECT_TRUE(harness_.startedAt.empty());
        EXPECT_EQ(harness_.events, std::vector<std::string>{"10003"});
    }
    // The download folder lies two levels below writable_, so "../evil.txt" would land in
    // cached_res, and "res/../../../evil.txt", joined as it stands, in writable_ itself.
    EXPECT_FALSE(fs::exists(writable_ / "evil.txt"));
    EXPECT_FALSE(fs::exists(writable_ / "cached_res" / "evil.txt"));
    EXPECT_TRUE(rows().empty());

    // The server mends its manifest: the retry takes it.
    serveManifest({{"res/ok.txt", entry}});
    harness_.alerts[0].pressed(0);
    ASSERT_TRUE(harness_.runUntil([&] { return !harness_.startedAt.empty(); }));
    EXPECT_EQ(stored("ok.txt"), "ok");
    EXPECT_EQ(rows().size(), 1u);
}

// Entries spelled apart that land on one file would overwrite each other, with both recorded
// as verified and the file's digest matching one of them: the manifest is refused whole.
TEST_F(ResourceUpdaterTest, TwoEntriesOnOneFileFailTheManifest) {
    const std::string small = "small", other = "other";
    test::writeFile(served_ / kVersion / "image/small.bin", small);
    test::writeFile(served_ / kVersion / "res/image/small.bin", other);
    const nlohmann::json a = {{"s", small.size()}, {"m", Md5::ofBytes(small)}};
    const nlohmann::json b = {{"s", other.size()}, {"m", Md5::ofBytes(other)}};
    // Beside two spellings of one file, a clash can come from a temporary name, as a.png is
    // downloaded to a.png.part, or from a file standing where another entry needs a folder, as
    // "res/image" does for "res/image/a.png".
    struct Case {
        std::string first, second;
        const char* file;
    };
    const Case cases[] = {
        {"image/small.bin", "res/image/small.bin", "image/small.bin"},
        {"res/image/small.bin", "res/./image//small.bin", "image/small.bin"},
        {"res/image/a.png", "res/image/a.png.part", "image/a.png.part"},
        {"res/image", "res/image/a.png", "image"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        harness_.clear();
        server_.clearRequests();
        serveManifest({{c.first, a}, {c.second, b}});
        auto updater = makeUpdater();
        updater->check();
        ASSERT_TRUE(harness_.runUntil([&] { return !harness_.alerts.empty(); }));
        EXPECT_TRUE(log_.contains(fmt::format("both write \"{}\"", c.file)));
        EXPECT_TRUE(fetched().empty());
        EXPECT_TRUE(rows().empty());
    }
    // One entry spelled oddly is the file it names, fetched and recorded by that name.
    harness_.clear();
    serveManifest({{"res/./image//small.bin", b}});
    runToStart();
    EXPECT_EQ(stored("image/small.bin"), other);
    // The odd spelling is folded before the fetch and before the row is written, so
    // "res/./image//small.bin" is recorded as "res/image/small.bin".
    EXPECT_EQ(rows(), (std::map<std::string, std::string>{{"res/image/small.bin", b["m"]}}));
}

TEST_F(ResourceUpdaterTest, AFileThatFailsItsCheckIsRetriedEverySecondAndNeverRecorded) {
    publish({{"res/a.png", "right"}, {"res/b.png", "bbb"}});
    // Replaced after publishing, so the manifest still holds the digest of "right". Both words
    // have 5 bytes, so the size cannot give the error away.
    test::writeFile(served_ / kVersion / "res/a.png", "wrong");
    auto updater = makeUpdater();
    updater->check();
    // Three failed attempts, the third one over (its retry waits for its second).
    ASSERT_TRUE(harness_.runUntil(
        [&] { return fetched().count("res/a.png") == 3 && !updater->transfersInFlight(); }));
    // Attempts at 0, 1 and 2 s; the fourth would follow at 3 s.
    EXPECT_DOUBLE_EQ(harness_.now(), 2.0);
    EXPECT_TRUE(harness_.startedAt.empty());
    EXPECT_FALSE(fs::exists(fs::path(settings_.downloadFolder) / "a.png"));
    EXPECT_EQ(rows().count("res/a.png"), 0u);

    // Mended after three failures, below the five at which the main phase gives up with an alert.
    test::writeFile(served_ / kVersion / "res/a.png", "right");
    ASSERT_TRUE(harness_.runUntil([&] { return !harness_.startedAt.empty(); }));
    EXPECT_EQ(stored("a.png"), "right");
    EXPECT_EQ(rows().count("res/a.png"), 1u);
    EXPECT_TRUE(harness_.alerts.empty());  // shown nowhere
}

TEST_F(ResourceUpdaterTest, AMissingOrBrokenManifestShowsTheRetryAlert) {
    auto updater = makeUpdater();
    updater->check();
    ASSERT_TRUE(harness_.runUntil([&] { return !harness_.alerts.empty(); }));
    EXPECT_EQ(harness_.alerts[0].message, "加载列表错误，请检查网络");
    EXPECT_EQ(harness_.alerts[0].buttons, std::vector<std::string>{"重试"});
    // A manifest that does not arrive is a network matter and is not reported as an error; one
    // that arrives broken is, as the next step shows.
    EXPECT_TRUE(harness_.errors.empty());

    fs::create_directories(served_ / kVersion);
    // The archive itself is sound and its content is not, so the failure comes from decoding the
    // JSON.
    ASSERT_TRUE(ZipArchive::writeSingle((served_ / kVersion / "md5_res_zh_CN.zip").string(), "m",
                                        "{broken"));
    double pressedAt = harness_.now();
    harness_.alerts[0].pressed(0);
    ASSERT_TRUE(harness_.runUntil([&] { return harness_.alerts.size() == 2; }));
    // The retry waits 1 s before it asks for the manifest again.
    EXPECT_DOUBLE_EQ(harness_.now(), pressedAt + 1.0);
    EXPECT_EQ(harness_.errors.size(), 1u);  // the failed decode goes to the crash reporter

    publish({{"res/a.png", "aaa"}});
    harness_.alerts[1].pressed(0);
    ASSERT_TRUE(harness_.runUntil([&] { return !harness_.startedAt.empty(); }));
    EXPECT_EQ(stored("a.png"), "aaa");
}

// An entry whose field was nested 200,000 deep crashed every start in the entry's copy.
TEST_F(ResourceUpdaterTest, AManifestNestedTooDeeplyShowsTheRetryAlert) {
    fs::create_directories(served_ / kVersion);
    // The depth sits inside one field of one entry, so the limit has to hold for the whole text
    // and not just for its outer levels.
    const std::string deep = std::string(200000, '[') + "3" + std::string(200000, ']');
    ASSERT_TRUE(ZipArchive::writeSingle(
        (served_ / kVersion / "md5_res_zh_CN.zip").string(), "m",
        R"({"res/a.png": {"s": )" + deep + R"(, "m": "47bce5c74f589f4867dbd57e9ca9f808"}})"));
    auto updater = makeUpdater();
    updater->check();
    ASSERT_TRUE(harness_.runUntil([&] { return !harness_.alerts.empty(); }));
    EXPECT_EQ(harness_.alerts[0].message, "加载列表错误，请检查网络");
    ASSERT_EQ(harness_.errors.size(), 1u);
    EXPECT_NE(harness_.errors[0].find("is nested deeper than 64 levels"), std::string::npos);
    EXPECT_TRUE(fetched().empty());
    EXPECT_TRUE(harness_.startedAt.empty());
}

TEST_F(ResourceUpdaterTest, ASrc64TwinWithoutItsOwnSizeAndDigestIsFetchedAndRecorded) {
    const std::string code32 = "32-bit code", code64 = "64-bit code, longer";
    test::writeFile(served_ / kVersion / "src/app/main.lua", code32);
    test::writeFile(served_ / kVersion / "src64/app/main.lua", code64);
    test::writeFile(served_ / kVersion / "src64/app/empty.lua", "");
    // The entry describes only the 32-bit file. On a 64-bit device the twin is fetched, and it
    // differs in size and digest, so comparing it with s and m would fail it every time.
    serveManifest({{"src/app/main.lua", {{"s", code32.size()}, {"m", Md5::ofBytes(code32)}}}});
    settings_.is64Bit = true;
    runToStart();
    EXPECT_EQ(fetched(), std::multiset<std::string>{"src64/app/main.lua"});
    EXPECT_EQ(stored("src64/app/main.lua"), code64);
    // Recorded with the manifest's digest, so the next start finds it current.
    EXPECT_EQ(rows(),
              (std::map<std::string, std::string>{{"src/app/main.lua", Md5::ofBytes(code32)}}));
    EXPECT_TRUE(log_.contains("manifest entry \"src/app/main.lua\" has no s64/m64"));

    // An empty answer is no file: it fails as any broken download does.
    harness_.clear();
    // There is no s64 or m64 to show that the empty body is wrong, so emptiness has to count as a
    // failure of its own. Repeated failures then lead to the alert.
    serveManifest({{"src/app/empty.lua", {{"s", 1}, {"m", Md5::ofBytes("e")}}}});
    auto updater = makeUpdater();
    updater->check();
    ASSERT_TRUE(harness_.runUntil([&] { return !harness_.alerts.empty(); }));
    EXPECT_TRUE(log_.contains("an empty body"));
    EXPECT_EQ(rows().count("src/app/empty.lua"), 0u);
}

TEST_F(ResourceUpdaterTest, ThePublisherDescribesEverySrc64TwinAndRefusesASrcFileWithoutOne) {
    // One twin equals its 32-bit file and one differs. Both must get s64 and m64, so a device need
    // not guess whether a twin was left undescribed because it is the same.
    test::writeFile(tree_ / "src/same.lua", "same");
    test::writeFile(tree_ / "src64/same.lua", "same");
    test::writeFile(tree_ / "src/other.lua", "32");
    test::writeFile(tree_ / "src64/other.lua", "64-bit");
    PublishOptions options;
    options.tree = tree_.str();
    options.version = kVersion;
    options.out = served_.str();
    std::string error;
    auto manifest = ResourcePublisher::publish(options, error);
    ASSERT_TRUE(manifest) << error;
    EXPECT_EQ((*manifest)["src/same.lua"]["m64"], Md5::ofBytes("same"));
    EXPECT_EQ((*manifest)["src/same.lua"]["s64"], 4);
    EXPECT_EQ((*manifest)["src/other.lua"]["m64"], Md5::ofBytes("64-bit"));
    EXPECT_EQ((*manifest)["src/other.lua"]["s64"], 6);
    // A src64 file is described within its src entry and has none of its own.
    EXPECT_FALSE(manifest->contains("src64/other.lua"));

    test::writeFile(tree_ / "src/alone.lua", "no twin");
    // A src file without a twin stops the publishing, since a 64-bit device would ask for a path
    // the server does not have.
    EXPECT_FALSE(ResourcePublisher::publish(options, error));
    EXPECT_EQ(error, "src/alone.lua has no twin src64/alone.lua for 64-bit devices");
}

TEST_F(ResourceUpdaterTest, FiveFailedAttemptsOfOneFileShowTheNetworkErrorAlert) {
    publish({{"res/a.png", "right"}, {"res/b.png", "bbb"}, {"res/c.png", "ccc"}});
    test::writeFile(served_ / kVersion / "res/a.png", "wrong");
    auto updater = makeUpdater();
    updater->check();
    ASSERT_TRUE(harness_.runUntil([&] { return !harness_.alerts.empty(); }));
    EXPECT_EQ(fetched().count("res/a.png"), 5u);
    // Five attempts at 0, 1, 2, 3 and 4 s; the alert comes with the fifth failure, without a
    // further wait.
    EXPECT_DOUBLE_EQ(harness_.now(), 4.0);  // one attempt a second
    EXPECT_EQ(harness_.alerts[0].title, "网络错误");
    EXPECT_EQ(harness_.alerts[0].buttons, std::vector<std::string>{"重试"});
    EXPECT_TRUE(harness_.startedAt.empty());
    // Nothing more is asked for while the alert waits; what is verified is recorded.
    EXPECT_FALSE(harness_.runUntil([&] { return fetched().count("res/a.png") > 5; }));
    EXPECT_EQ(rows(), (std::map<std::string, std::string>{{"res/b.png", Md5::ofBytes("bbb")},
                                                          {"res/c.png", Md5::ofBytes("ccc")}}));

    // The retry goes on where the phase stopped: only the failed file is asked for again.
    test::writeFile(served_ / kVersion / "res/a.png", "right");
    double pressedAt = harness_.now();
    harness_.alerts[0].pressed(0);
    ASSERT_TRUE(harness_.runUntil([&] { return !harness_.startedAt.empty(); }));
    EXPECT_GE(harness_.now(), pressedAt + 1.0);
    // Six requests for a.png, five failed and one good, against one each for the files that were
    // already verified.
    EXPECT_EQ(fetched(),
              (std::multiset<std::string>{"res/a.png", "res/a.png", "res/a.png", "res/a.png",
                                          "res/a.png", "res/a.png", "res/b.png", "res/c.png"}));
    EXPECT_EQ(stored("a.png"), "right");
    EXPECT_EQ(rows().size(), 3u);
    EXPECT_EQ(harness_.alerts.size(), 1u);
    // 10003 and 10004 appear once: the retry continues the same phase and does not check the
    // manifest again.
    EXPECT_EQ(harness_.events, (std::vector<std::string>{"10003", "10004", "10005"}));
}

// The deferred phase runs under the game: a file that keeps failing is asked for again after
// 1, 2, 4, 8 and 16 s, then no more this run, without an alert; the version stays unrecorded
// so that the next start asks for it again.
TEST_F(ResourceUpdaterTest, TheDeferredPhaseRetriesQuietlyBacksOffAndStops) {
    publish({{"res/video/v.mp4", "video"}, {"res/video/w.mp4", "other"}}, "res/video/* 99\n");
    // One character differs and the length stays the same, so the digest is what fails.
    test::writeFile(served_ / kVersion / "res/video/v.mp4", "vide0");
    auto updater = runToStart();
    const double start = harness_.now();
    updater->startDeferred();
    std::vector<double> asked;
    for (size_t n = 1; n <= 6; ++n) {
        ASSERT_TRUE(harness_.runUntil([&] { return fetched().count("res/video/v.mp4") == n; }));
        asked.push_back(harness_.now() - start);
    }
    // The waits add up: 1, then 1 + 2 = 3, 3 + 4 = 7, 7 + 8 = 15 and 15 + 16 = 31 s after the
    // first request.
    EXPECT_EQ(asked, (std::vector<double>{0, 1, 3, 7, 15, 31}));
    // The harness runs on past the sixth failure to show that no seventh request follows.
    EXPECT_FALSE(harness_.runUntil([&] { return fetched().count("res/video/v.mp4") > 6; }));
    EXPECT_TRUE(log_.contains("res/video/v.mp4 failed 6 times; not asked for again this run"));
    EXPECT_TRUE(log_.contains("1 of 2 files missing"));
    EXPECT_TRUE(harness_.alerts.empty());
    // With v.mp4 missing the version is not saved and the phase still counts as pending, while
    // w.mp4 is stored and recorded and need not be fetched again.
    EXPECT_TRUE(harness_.savedVersions.empty());
    EXPECT_TRUE(updater->deferredPending());
    EXPECT_EQ(stored("video/w.mp4"), "other");
    EXPECT_EQ(rows().count("res/video/w.mp4"), 1u);

    // A file that comes right within its attempts ends the phase as usual.
    harness_.clear();
    // The old requests must go, or the count of v.mp4 would start at 6 and never equal 3.
    server_.clearRequests();
    updater = runToStart();
    updater->startDeferred();
    ASSERT_TRUE(harness_.runUntil([&] { return fetched().count("res/video/v.mp4") == 3; }));
    test::writeFile(served_ / kVersion / "res/video/v.mp4", "video");
    ASSERT_TRUE(harness_.runUntil([&] { return !harness_.savedVersions.empty(); }));
    EXPECT_EQ(stored("video/v.mp4"), "video");
    EXPECT_TRUE(harness_.alerts.empty());
}

// A server that sends a byte every 0.4 s never stalls, yet would hold the loading view for
// ever: each attempt ends at the deadline the file's size allows and counts as failed.
TEST_F(ResourceUpdaterTest, ADripIsAFailedAttempt) {
    // A short grace keeps the test quick, as these deadlines run in real time and not on the
    // harness's clock.
    settings_.deadline.graceSeconds = 0.3;
    publish({{"res/a.png", std::string(100, 'a')}, {"res/b.png", "bbb"}});
    // Makes the server pause 400 ms between bytes. The 100 bytes of a.png would take about 40 s
    // per attempt, so five attempts can stay under the 10 s below only if each is cut off.
    test::writeFile(served_ / kVersion / "res/a.png.drip", "400");
    auto updater = makeUpdater();
    updater->check();
    const auto began = std::chrono::steady_clock::now();
    ASSERT_TRUE(harness_.runUntil([&] { return !harness_.alerts.empty(); }));
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(10));
    EXPECT_EQ(fetched().count("res/a.png"), 5u);
    EXPECT_EQ(harness_.alerts[0].message, "加载列表错误，请检查网络");
    EXPECT_TRUE(log_.contains("Timeout"));
    EXPECT_FALSE(fs::exists(fs::path(settings_.downloadFolder) / "a.png"));
    // The slow file does not hold up b.png, which is verified and recorded as usual.
    EXPECT_EQ(rows(), (std::map<std::string, std::string>{{"res/b.png", Md5::ofBytes("bbb")}}));
}

TEST_F(ResourceUpdaterTest, AnUpdateKilledHalfwayResumesWithWhatIsMissing) {
    std::map<std::string, std::string> files;
    for (int i = 0; i < 80; ++i)
        files[fmt::format("res/k{:02}.bin", i)] = std::string(3000 + i, 'k');
    publish(files);
    // Slow answers, so the kill lands in the middle of the update.
    gameConfig()["resources"] = server_.url() + "/slow/40";
    // The first run needs a process of its own, because only a killed process leaves the database
    // and the files just as they were at that moment.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child's log lines cannot reach the parent's capture, so they go to a file that the
        // fixture prints on failure.
        Log::setFile((writable_ / "child.log").string());
        // A harness of the child's own, wired by hand as makeUpdater() does it for the fixture's
        // harness.
        test::LauncherHarness harness;
        auto updater = ResourceUpdater::create(settings_, harness.hooks());
        harness.pump = [&](double b) { updater->pump(b); };
        harness.transfersInFlight = [&] { return updater->transfersInFlight(); };
        updater->check();
        harness.runUntil([&] { return !harness.startedAt.empty(); });
        // _exit() runs no destructors, so the child does not tear down its copies of the fixture's
        // folders and server, which the parent still uses.
        _exit(0);
    }
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Waits in real time for the first write of rows, for at most 20 s.
    while (rows().size() < 22 && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // SIGKILL cannot be caught, so the child gets no chance to finish a file or close the
    // database.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // If the child had reached _exit(0) first, there would be no interrupted update to resume and
    // the rest would prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the first run ended before it could be killed";
    auto recorded = rows();
    ASSERT_GE(recorded.size(), 22u);
    ASSERT_LT(recorded.size(), 80u);

    server_.clearRequests();
    // Back to the plain address: the second run is quicker, and its requests have the prefix
    // fetched() looks for.
    gameConfig()["resources"] = server_.url();
    runToStart();
    std::multiset<std::string> expected;
    for (const auto& [path, content] : files) {
        // A file that was stored but not yet recorded when the kill came counts as missing and is
        // fetched again. Equal multisets mean that each missing file was asked for exactly once.
        if (!recorded.count(path)) expected.insert(path);
        // substr(4) cuts "res/", turning the manifest path into the storage path.
        EXPECT_EQ(stored(path.substr(4)), content) << path;
    }
    EXPECT_EQ(fetched(), expected);
    EXPECT_EQ(rows().size(), 80u);
    // Nothing half-made is left: only the files and the database with its write-ahead log.
    for (const auto& e : fs::directory_iterator(settings_.downloadFolder)) {
        // The prefix also covers the -wal and -shm files SQLite keeps beside the database.
        // Anything else must end in ".bin", which a leftover ".part" would not.
        if (e.path().filename().string().rfind("md5all.db", 0) == 0) continue;
        EXPECT_EQ(e.path().extension(), ".bin") << e.path();
    }
}

}  // namespace
}  // namespace acre
