// A save the preferences do not keep: the player is told once, the host gets every save while
// it lasts, and the save is tried again until the store takes it.
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>

#include "RulesFixture.h"
#include "platform/Log.h"

namespace acre::test {
namespace {

using nlohmann::json;

// A full disk for this process: every write to a file fails (the kernel's file size limit),
// until the object goes away.
class FullDisk {
  public:
    FullDisk() {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldSignal_ = signal(SIGXFSZ, SIG_IGN);
        rlimit full = old_;
        full.rlim_cur = 1;
        setrlimit(RLIMIT_FSIZE, &full);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldSignal_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

  private:
    rlimit old_{};
    sighandler_t oldSignal_ = SIG_DFL;
};

class SaveFailureTest : public RulesFixture {
  protected:
    // The game on a store at `path`, as at a start without a host copy.
    void startOn(const std::filesystem::path& path) {
        std::filesystem::create_directories(dir_ / "data");
        prefs = &Service<Preferences>::install(std::make_unique<SqlitePreferences>(path.string()));
        Profile::reset();
        game().setSendMessage([this](const std::string& text) { uploads.push_back(text); });
        game().setShowTips([this](const std::string& text) { tips.push_back(text); });
        game().InitGameData("");
        game().UpdateGoldCoinNum(5);  // stored, and uploaded
        uploads.clear();
    }
    std::vector<std::string> tips;
};

constexpr const char* kNotice = "存档失败，请检查存储空间";

TEST_F(SaveFailureTest, AFullDiskIsToldOnceUploadedAndRetriedUntilTheSaveIsKept) {
    startOn(dir_ / "data" / "preferences.db");
    {
        FullDisk full;
        LogCapture log;
        game().UpdateCurGuide();  // throttled: would not go to the host
        EXPECT_TRUE(game().saveFailing());
        EXPECT_EQ(tips, std::vector<std::string>{kNotice});
        ASSERT_EQ(uploads.size(), 1u);
        EXPECT_EQ(json::parse(uploads.back())["guide"], 1);
        clock->advance(1);
        game().UpdateCurGuide();
        EXPECT_EQ(uploads.size(), 2u);  // every save while the disk is full
        EXPECT_EQ(tips.size(), 1u);     // told once
        clock->advance(4);
        game().retryFailedSave();  // 5 s after the first failure: tried, still full
        EXPECT_TRUE(log.contains("trying the failed save again"));
        EXPECT_TRUE(game().saveFailing());
        EXPECT_EQ(uploads.size(), 2u);  // a retry sends nothing new
    }
    EXPECT_EQ(stored()["guide"], 0);
    clock->advance(5);
    game().retryFailedSave();  // the next try comes 10 s later
    EXPECT_TRUE(game().saveFailing());
    clock->advance(5);
    game().retryFailedSave();
    EXPECT_FALSE(game().saveFailing());
    EXPECT_EQ(stored()["guide"], 2);
    game().UpdateCurGuide();  // kept again: throttled as before
    EXPECT_EQ(uploads.size(), 2u);
    EXPECT_EQ(tips.size(), 1u);
}

// A folder that cannot hold the store (here a plain file where the folder should be, which
// stops root too): the store keeps values for the run only, so every save is a failed one.
TEST_F(SaveFailureTest, AStoreThatLastsOnlyForTheRunIsToldAndEverySaveUploaded) {
    std::ofstream(dir_ / "not-a-folder") << "x";
    startOn(dir_ / "not-a-folder" / "preferences.db");
    EXPECT_EQ(tips, std::vector<std::string>{kNotice});
    EXPECT_TRUE(game().saveFailing());
    for (int i = 1; i <= 3; ++i) {
        clock->advance(1);
        game().UpdateCurGuide();
        ASSERT_EQ(uploads.size(), size_t(i));
        EXPECT_EQ(json::parse(uploads.back())["guide"], i);
    }
    EXPECT_EQ(tips.size(), 1u);
    LogCapture log;
    clock->advance(3600);
    game().retryFailedSave();  // trying again would not help
    EXPECT_FALSE(log.contains("trying the failed save again"));
}

}  // namespace
}  // namespace acre::test
