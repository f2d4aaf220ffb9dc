/*
 * Runs real downloads from a local HTTP server into a temporary folder and checks both what the
 * callbacks report and which files remain. A test writes files to the served folder, creates tasks
 * that state the size and digest to expect, then pumps the downloader until no task is active.
 * Results arrive only through the callbacks, so nothing can be checked before the pumping ends.
 */
#include "platform/FileDownloader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>

#include "platform/Log.h"
#include "platform/Md5.h"
#include "platform/ZipArchive.h"
#include "support/HttpTestServer.h"
#include "support/TempDir.h"
#include "support/TestFiles.h"

namespace acre {
namespace {

namespace fs = std::filesystem;

// "f3" from "f" and 3. Appended to, not a literal plus std::to_string: GCC 12 reads that
// insertion as an overlapping copy (-Wrestrict), a false alarm.
std::string numbered(std::string prefix, int i) {
    prefix += std::to_string(i);
    return prefix;
}

class FileDownloaderTest : public ::testing::Test {
  protected:
    // The callbacks add to a list per identifier instead of setting a value, so a task reported
    // twice shows up as two entries. They take no lock, so they must run on the thread that pumps.
    FileDownloaderTest() : server_(served_.path()), downloader_(6) {
        downloader_.setCallbacks(
            [this](const DownloadTask& t) { results_[t.identifier].push_back("ok"); },
            [this](const DownloadTask& t, const std::string& e) {
                results_[t.identifier].push_back("error: " + e);
            });
    }

    // A task for a file served as `name`, stored as `name` in the target folder, expected to
    // hold `content`.
    DownloadTask task(const std::string& name, const std::string& content) {
        DownloadTask t;
        t.identifier = name;
        t.url = server_.url() + "/" + name;
        t.storagePath = (target_ / name).string();
        // Size and digest come from the content passed in, not from the served file. A test makes
        // a mismatch by passing something other than what it serves.
        t.size = static_cast<int64_t>(content.size());
        t.md5 = Md5::ofBytes(content);
        return t;
    }

    // Pumps until each task has ended or 20 s have passed. The deadline turns a stuck download
    // into failed checks instead of a test that hangs; the steady clock keeps it true if the
    // system time is changed.
    void run() {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (downloader_.activeTasks() > 0 && std::chrono::steady_clock::now() < end) {
            downloader_.pump(0.05);
        }
    }

    // The names left in the target folder.
    std::vector<std::string> targetFiles() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(target_.path())) {
            names.push_back(e.path().filename().string());
        }
        // A directory is listed in no particular order, so the names are sorted to compare with a
        // fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    LogCapture log_;
    // Must stay above server_: members are built in the order declared, and the server is given
    // this folder's path.
    test::TempDir served_, target_;
    test::HttpTestServer server_;
    FileDownloader downloader_;
    std::map<std::string, std::vector<std::string>> results_;
};

TEST_F(FileDownloaderTest, DownloadsManyFilesAndChecksEach) {
    for (int i = 0; i < 20; ++i) {
        // Each file has its own letter and length, from 1000 bytes of 'a' to 78881 of 't', so
        // content stored under the wrong name cannot pass.
        std::string content(1000 + i * 4099, static_cast<char>('a' + i));
        test::writeFile(served_ / numbered("f", i), content);
        downloader_.createDownloadTask(task(numbered("f", i), content));
    }
    run();
    ASSERT_EQ(results_.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        std::string name = numbered("f", i);
        EXPECT_EQ(results_[name], std::vector<std::string>{"ok"}) << name;
        EXPECT_EQ(test::readFile(target_ / name), test::readFile(served_ / name));
    }
    EXPECT_EQ(targetFiles().size(), 20u);  // no temporary files left behind
}

TEST_F(FileDownloaderTest, AFileThatDoesNotMatchIsAnErrorAndNeverTakesThePlace) {
    struct Case {
        const char* name;
        std::string served;
        std::string expected;
    } cases[] = {
        {"digest", "hello world", "hello earth"},
        // Read back by the workers in several pieces.
        {"large digest", std::string(200000, 'y'), std::string(200000, 'z')},
        {"shorter", "hello", "hello world"},
        {"longer", std::string(300000, 'x'), "hello world"},
    };
    // In "digest" both texts have 11 bytes, so only the digest can tell them apart; "shorter"
    // serves 5 bytes where 11 are expected, and "longer" 300000. The old file is put in place
    // first, to show that a failed download leaves it untouched.
    for (const Case& c : cases) {
        test::writeFile(served_ / c.name, c.served);
        test::writeFile(target_ / c.name, "the old file");
        downloader_.createDownloadTask(task(c.name, c.expected));
    }
    // Never written to the served folder, so the server answers 404.
    DownloadTask missing = task("missing", "x");
    downloader_.createDownloadTask(missing);
    run();
    for (const Case& c : cases) {
        ASSERT_EQ(results_[c.name].size(), 1u) << c.name;
        // A search from the end limited to position 0 finds only a prefix: the text must begin
        // with "error".
        EXPECT_EQ(results_[c.name][0].rfind("error", 0), 0u) << results_[c.name][0];
        EXPECT_EQ(test::readFile(target_ / c.name), "the old file") << c.name;
    }
    EXPECT_NE(results_["missing"][0].find("404"), std::string::npos) << results_["missing"][0];
    // No entry for "missing" and no temporary file may be left, only the four old files.
    EXPECT_EQ(targetFiles(),
              (std::vector<std::string>{"digest", "large digest", "longer", "shorter"}));
}

TEST_F(FileDownloaderTest, UnpacksAPackedFileAndChecksWhatItUnpacksTo) {
    std::string content = std::string(50000, 'q') + "end";
    ASSERT_TRUE(ZipArchive::writeSingle((served_ / "good").string(), "good", content));
    // One byte too many once unpacked: 50004 where the task expects 50003.
    ASSERT_TRUE(ZipArchive::writeSingle((served_ / "bad").string(), "bad", content + "!"));
    // A server that sends far more than any archive of the file can be is cut off early.
    test::writeFile(served_ / "endless", std::string(4 << 20, 'z'));
    for (const char* name : {"good", "bad", "endless"}) {
        DownloadTask t = task(name, content);
        // The task's size and digest still describe the unpacked content, not the archive that is
        // sent.
        t.unpack = true;
        downloader_.createDownloadTask(t);
    }
    run();
    EXPECT_EQ(results_["good"], std::vector<std::string>{"ok"});
    EXPECT_EQ(test::readFile(target_ / "good"), content);
    ASSERT_EQ(results_["bad"].size(), 1u);
    EXPECT_NE(results_["bad"][0].find("more than"), std::string::npos) << results_["bad"][0];
    ASSERT_EQ(results_["endless"].size(), 1u);
    EXPECT_NE(results_["endless"][0].find("more than"), std::string::npos)
        << results_["endless"][0];
    EXPECT_EQ(targetFiles(), std::vector<std::string>{"good"});
}

TEST_F(FileDownloaderTest, TasksCreatedByACallbackRunAndAllFinish) {
    std::vector<std::string> contents;
    for (int i = 0; i < 12; ++i) {
        contents.push_back(std::string(2000 + i, 'k'));
        test::writeFile(served_ / numbered("c", i), contents.back());
    }
    int next = 2;
    // A downloader of its own, since the callbacks have to create tasks on it; run() pumps only
    // the fixture's, hence the loop below.
    FileDownloader chained(2);
    chained.setCallbacks(
        [&](const DownloadTask& t) {
            results_[t.identifier].push_back("ok");
            // Two tasks are created up front and ten from here, one for each success until next
            // reaches 12. A task created here must count as active by the time pump returns, or
            // the loop could end before it has run.
            if (next < 12) {
                chained.createDownloadTask(task(numbered("c", next), contents[next]));
                ++next;
            }
        },
        [&](const DownloadTask& t, const std::string& e) { results_[t.identifier].push_back(e); });
    chained.createDownloadTask(task("c0", contents[0]));
    chained.createDownloadTask(task("c1", contents[1]));
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (chained.activeTasks() > 0 && std::chrono::steady_clock::now() < end) chained.pump(0.05);
    EXPECT_EQ(results_.size(), 12u);
    for (const auto& [name, r] : results_) EXPECT_EQ(r, std::vector<std::string>{"ok"}) << name;
}

TEST_F(FileDownloaderTest, ADownloadBeingHashedIsAnnouncedBeforeItsResultAndMayStartTheNext) {
    // Each file is created only in the transferred callback of the one before.
    std::vector<std::string> contents;
    for (int i = 0; i < 4; ++i) {
        contents.push_back(std::string(300000 + i, static_cast<char>('p' + i)));
        test::writeFile(served_ / numbered("h", i), contents.back());
    }
    std::vector<std::string> events;
    int next = 1;
    FileDownloader single(1);
    single.setCallbacks(
        [&](const DownloadTask& t) { events.push_back("ok " + t.identifier); },
        [&](const DownloadTask& t, const std::string& e) {
            events.push_back("error " + t.identifier + ": " + e);
        },
        [&](const DownloadTask& t) {
            events.push_back("transferred " + t.identifier);
            if (next < 4) {
                single.createDownloadTask(task(numbered("h", next), contents[next]));
                ++next;
            }
        });
    single.createDownloadTask(task("h0", contents[0]));
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (single.activeTasks() > 0 && std::chrono::steady_clock::now() < end) single.pump(0.05);
    // Four files with two events each, "transferred" and "ok"; a repeated or lost event changes
    // the count.
    ASSERT_EQ(events.size(), 8u);
    for (int i = 0; i < 4; ++i) {
        std::string name = numbered("h", i);
        auto transferred = std::find(events.begin(), events.end(), "transferred " + name);
        auto ok = std::find(events.begin(), events.end(), "ok " + name);
        // Iterators into one vector compare by position, so this says the announcement came before
        // the result.
        EXPECT_LT(transferred, ok) << name;
        EXPECT_EQ(test::readFile(target_ / name), contents[i]);
    }
}

TEST_F(FileDownloaderTest, AFolderThatCannotBeWrittenIsAnError) {
    test::writeFile(served_ / "f", "abc");
    // The file is served and matches its task, so the error can only come from the target, whose
    // folder is never created.
    DownloadTask t = task("f", "abc");
    t.storagePath = (target_ / "no-such-folder" / "f").string();
    downloader_.createDownloadTask(t);
    run();
    ASSERT_EQ(results_["f"].size(), 1u);
    EXPECT_NE(results_["f"][0].find("cannot create"), std::string::npos) << results_["f"][0];
}

}  // namespace
}  // namespace acre
