// A game killed (kill -9) in the middle of a stream of saves leaves a record that loads.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "framework/manager/EventManager.h"
#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Service.h"
#include "platform/SqlitePreferences.h"
#include "support/TempDir.h"

namespace acre {
namespace {

using nlohmann::json;

// Each save carries a counter (the tutorial step) and a payload derived from it (the avatar
// address), so a torn or mixed record shows.
std::string payloadFor(int64_t counter) {
    return std::string(2000 + static_cast<size_t>(counter % 97),
                       static_cast<char>('a' + counter % 26));
}

[[noreturn]] void saveForever(const std::string& dbPath, int readyFd) {
    Log::setStderr(false);
    Service<Preferences>::install(std::make_unique<SqlitePreferences>(dbPath));
    Service<EventManager>::reset();
    Profile::reset();
    ProfileGame& game = Profile::Game();
    game.InitGameData("");
    int64_t counter = game.GetCurGuide();
    for (int i = 0; i < 2000000; ++i) {
        ++counter;
        game.farm().profile.guide.set(counter);
        game.farm().profile.headUrl.set(payloadFor(counter));
        game.UpdateWarehouseList(Enum::Warehouse::Fruit, 80001, 1);
        if (i == 50) {
            char ready = 1;
            (void)!::write(readyFd, &ready, 1);
        }
    }
    _exit(0);
}

TEST(ProfileKill, KilledDuringSavesLeavesALoadableRecord) {
    test::TempDir dir;
    const std::string dbPath = (dir / "preferences.db").string();
    int64_t lastCounter = 0;
    for (int delayMs : {0, 3, 17, 40}) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            saveForever(dbPath, fds[1]);
        }
        ::close(fds[1]);
        char ready = 0;
        ASSERT_EQ(::read(fds[0], &ready, 1), 1) << "the saving child never got going";
        ::close(fds[0]);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child finished before it was killed";

        SqlitePreferences prefs(dbPath);
        EXPECT_TRUE(prefs.backupPath().empty()) << "the store was damaged";
        json record = json::parse(prefs.getString(ProfileGame::kGameDataKey), nullptr, false);
        ASSERT_TRUE(record.is_object()) << "round with delay " << delayMs;
        const int64_t counter = record.value("guide", int64_t{0});
        EXPECT_GT(counter, lastCounter + 50);
        EXPECT_EQ(record.value("headUrl", std::string()), payloadFor(counter));
        // The fruit count moves with the counter: one more per save, from the same record.
        EXPECT_EQ(record["warehouseList"][0][0]["num"], counter);
        lastCounter = counter;
    }
}

}  // namespace
}  // namespace acre
