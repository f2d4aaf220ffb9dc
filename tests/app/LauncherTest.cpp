// The launcher's start-up against the shipped Loading package and the bundled offline server.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/Application.h"
#include "app/Launcher.h"
#include "engine/AlertOverlay.h"
#include "engine/FrameLoop.h"
#include "framework/GameConfig.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/GameUtils.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Service.h"
#include "platform/Url.h"
#include "support/GameWorld.h"
#include "support/TempDir.h"
#include "support/TestFiles.h"
#include "ui/GComponent.h"
#include "ui/GRoot.h"
#include "ui/GTextField.h"
#include "ui/UIPackage.h"

namespace acre {
namespace {

namespace fs = std::filesystem;

class LauncherTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetGameConfig();
        AppOptions o;
        o.headless = true;
        o.clock = 1767225600.0;
        o.dataDir = dir_.str();
        app_ = std::make_unique<Application>(o);
        ASSERT_TRUE(app_->init());
    }
    void TearDown() override {
        launcher_.reset();
        app_.reset();
        test::resetWholeWorld();
    }
    void start() {
        launcher_ = std::make_unique<Launcher>(app_->root(), [this](std::function<void()> hide) {
            ++handOvers_;
            hide_ = std::move(hide);
        });
        launcher_->start();
    }
    // Frames of 1/60 s, with the launcher's network turn that the app gives it each frame.
    void run(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            launcher_->pump(0.002);
            app_->loop().step();
        }
    }
    std::string versionText() {
        auto* view = dynamic_cast<GComponent*>(launcher_->loadingView());
        return view ? view->getChild<GTextField>("version")->text() : "";
    }
    Preferences& prefs() { return Service<Preferences>::get(); }
    const std::vector<std::string>& searchPaths() {
        return Service<FileSystem>::get().getSearchPaths();
    }

    test::TempDir dir_;
    std::unique_ptr<Application> app_;
    std::unique_ptr<Launcher> launcher_;
    int handOvers_ = 0;
    std::function<void()> hide_;
};

TEST_F(LauncherTest, AStoredVersionNotNewerThanTheBuiltInOneIsDeletedAndNotSearched) {
    prefs().setString("resversion", "0.0.0.0");
    start();
    EXPECT_FALSE(prefs().has("resversion"));
    EXPECT_EQ(searchPaths(), Application::resourceFolders());
    EXPECT_EQ(versionText(), "0.1.0_0.0.0.0");
}

TEST_F(LauncherTest, ANewerStoredVersionPutsTheDownloadFolderFirstFromTheStart) {
    prefs().setString("resversion", "1.0.0.3");
    start();
    ASSERT_FALSE(searchPaths().empty());
    EXPECT_EQ(searchPaths().front(), launcher_->downloadFolder());
    EXPECT_EQ(launcher_->downloadFolder(), dir_.str() + "/cached_res/0.0.0.0/");
    EXPECT_EQ(versionText(), "0.1.0_1.0.0.3");
    EXPECT_EQ(prefs().getString("resversion"), "1.0.0.3");
}

TEST_F(LauncherTest, ABranchWithoutItsFolderIsNotSearched) {
    gameConfig()["BRANCH"] = "mosswick";
    start();
    EXPECT_EQ(searchPaths(), Application::resourceFolders());
    EXPECT_EQ(UIPackage::branch(), "mosswick");
}

TEST_F(LauncherTest, TheBundledServerHandsOverOnceAndTheLoadingViewFadesAfterTheCallback) {
    start();
    EXPECT_EQ(handOvers_, 0);  // the remote configuration runs on a later frame
    run(0.5);
    ASSERT_EQ(handOvers_, 1);
    EXPECT_TRUE(launcher_->started());
    ASSERT_NE(launcher_->loadingView(), nullptr);
    hide_();
    run(0.25);
    ASSERT_NE(launcher_->loadingView(), nullptr);  // still fading
    EXPECT_LT(launcher_->loadingView()->alpha(), 1.f);
    run(0.5);
    EXPECT_EQ(launcher_->loadingView(), nullptr);
    run(2);
    EXPECT_EQ(handOvers_, 1);
}

// A broken shipped file (a package cut short, a table with a damaged byte) stops the start
// before the hand-over: an alert names the file and says what to do, and no game runs on it.
TEST_F(LauncherTest, AnUnreadableGameFileIsNamedAndNoGameStarts) {
    const fs::path source = ACRE_SOURCE_DIR, binary = ACRE_BINARY_DIR;
    const auto cutShort = [](const std::string& bytes) {
        return bytes.substr(0, bytes.size() / 2);
    };
    const auto oneByteFlipped = [](std::string bytes) {
        bytes[bytes.size() / 2] ^= 0x01;
        return bytes;
    };
    struct Case {
        const char* file;
        fs::path shipped;
        std::function<std::string(std::string)> damage;
    };
    const Case cases[] = {
        {"ui/Main/package.json", source / "res/ui/Main/package.json", cutShort},
        {"config/Farm2_plant.bin", binary / "res/config/Farm2_plant.bin", oneByteFlipped},
        {"config/Farm_Plant.bin", binary / "res/config/Farm_Plant.bin", oneByteFlipped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TearDown();
        SetUp();
        handOvers_ = 0;
        const fs::path broken = dir_.path() / "broken" / c.file;  // a folder of each case's own
        test::writeFile(broken / c.file, c.damage(test::readFile(c.shipped)));
        Service<FileSystem>::get().addSearchPath(broken.string(), true);
        std::vector<GameUtils::Alert> alerts;
        Service<GameUtils>::get().setAlertPresenter(
            [&](const GameUtils::Alert& alert, const GameUtils::AlertCallback&) {
                alerts.push_back(alert);
            });
        start();
        run(0.5);
        EXPECT_EQ(handOvers_, 0);
        EXPECT_FALSE(launcher_->started());
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].title, "游戏文件损坏");
        EXPECT_EQ(alerts[0].message,
                  std::string("游戏文件 ") + c.file + " 无法读取，请重新安装或更新游戏。");
        EXPECT_EQ(alerts[0].buttons, std::vector<std::string>{"退出"});
        EXPECT_NE(launcher_->loadingView(), nullptr);
        run(2);
        EXPECT_EQ(alerts.size(), 1u);
    }
}

// The upgrade prompt as a player meets it in the real program, against a server list that
// asks for an upgrade: "下载" opens upgradeUrl with the desktop's URL opener (xdg-open, here a
// script that writes down what it was given), and the program ends a second later.
TEST(AcreExecutable, TheUpgradeAlertsDownloadButtonOpensTheUpgradeUrlAndEnds) {
    test::TempDir dir;
    const std::string url = "https://example.com/acre.apk?from=game&v=2";
    test::writeFile(dir / "server/arealist_com.acre.farm_0.1.0.xml",
                    nlohmann::json{{"upgrade", true},
                                   {"upgradeUrl", url},
                                   {"upgradeTitle", "新版本"},
                                   {"upgradeDesc", "请下载新版本"}}
                        .dump());
    test::writeFile(dir / "bin/xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > \"$ACRE_OPENED\"\n");
    fs::permissions(dir / "bin/xdg-open", fs::perms::owner_all);

    // Where the alert's first button is on a 640x1136 screen.
    DrawBox button;
    {
        AppOptions o;
        o.headless = true;
        o.dataDir = (dir / "probe").string();
        Application app(o);
        ASSERT_TRUE(app.init());
        app.loop().alert().show("新版本", "请下载新版本", {"下载", "退出"}, [](int) {});
        button = app.loop().alert().buttonBox(0);
    }
    test::resetWholeWorld();

    test::writeFile(dir / "play.txt",
                    fmt::format("wait 1\nalert\ntapxy {} {}\nwait 3\nalert\n",
                                button.x + button.w / 2, button.y + button.h / 2));
    const std::string command = fmt::format(
        "PATH={}:$PATH ACRE_OPENED={} {} --headless --clock 1767225600 --data-dir {} "
        "--hosts {} --script {} >{} 2>{}",
        (dir / "bin").string(), (dir / "opened").string(), ACRE_EXE, (dir / "data").string(),
        Url::fileUrl((dir / "server").string()), (dir / "play.txt").string(),
        (dir / "out").string(), (dir / "err").string());
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << test::readFile(dir / "err");
    // The program ended before the script's last line.
    EXPECT_EQ(test::readFile(dir / "out"), "alert 新版本 | 请下载新版本\n");
    // The opener runs apart from the program, so it may finish a moment later.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(dir / "opened") && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(test::readFile(dir / "opened"), url);
}

}  // namespace
}  // namespace acre
