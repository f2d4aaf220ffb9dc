// A start against a real local server that offers a newer resource version: the launcher
// downloads it, records the version and enters the game with the new files found first, a
// table among them read from the download in that same run.
#include <gtest/gtest.h>

#include <fstream>

#include "app/Application.h"
#include "app/Launcher.h"
#include "app/ResourcePublisher.h"
#include "engine/FrameLoop.h"
#include "framework/GameConfig.h"
#include "model/cfg2profile/Cfg2Profile.h"
#include "model/cfg2profile/auto/Cfg2Profile_Farm_Duty.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/GameUtils.h"
#include "platform/LauncherBridge.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Service.h"
#include "support/GameWorld.h"
#include "support/HttpTestServer.h"
#include "support/TableFile.h"
#include "support/TempDir.h"
#include "support/TestFiles.h"
#include "ui/UIPackage.h"

namespace acre {
namespace {

// The launcher's own bridge to the host SDK, as a phone's would receive the calls.
struct RecordingLauncherBridge : LauncherBridge {
    std::vector<std::pair<std::string, nlohmann::json>> calls;
    void callSdkMethod(const std::string& method, const nlohmann::json& args) override {
        calls.emplace_back(method, args);
    }
};

// Version 0.0.0.1 of the files in `tree`, published into `www` for the app's version, its
// files served by `server`.
PublishOptions version1(const test::TempDir& tree, const test::TempDir& www,
                        const test::HttpTestServer& server) {
    PublishOptions publish;
    publish.tree = tree.str();
    publish.version = "0.0.0.1";
    publish.out = www.str();
    publish.appVersion = GameUtils::makeDefault()->getVersion();
    publish.resources = server.url();
    return publish;
}

// A headless start of a new player in `home` against `server`, at a fixed time.
AppOptions startOn(const test::TempDir& home, const test::HttpTestServer& server) {
    AppOptions o;
    o.headless = true;
    o.clock = 1767225600.0;
    o.dataDir = (home / "data").string();
    o.hosts = {server.url()};
    return o;
}

TEST(LauncherUpdate, ANewerVersionIsDownloadedAndFoundFirstOnTheSearchPath) {
    test::TempDir tree, www, home;
    test::writeFile(tree / "res/image/news.txt", "第二版");
    test::writeFile(tree / "res/config/extra.bin", std::string(40000, 'x'));
    const std::vector<TableColumn> dutyColumns{
        {"DutyID", ColumnKind::Number}, {"Dutyname", ColumnKind::Text},
        {"Level", ColumnKind::Number},  {"Plant", ColumnKind::Text},
        {"Numbers", ColumnKind::Text},  {"Rewards", ColumnKind::Number}};
    std::string tableError;
    ASSERT_TRUE(test::writeTableFile(tree.path() / "res", "Farm_Duty", dutyColumns,
                                     {{20001,
                                       {std::string("新手订单"), TableNumber{1},
                                        std::string("10001"), std::string("1"), TableNumber{3}}}},
                                     &tableError))
        << tableError;
    test::HttpTestServer server(www.path());
    const PublishOptions publish = version1(tree, www, server);
    std::string error;
    ASSERT_TRUE(ResourcePublisher::publish(publish, error)) << error;

    const std::string script = (home / "play.txt").string();
    std::ofstream(script) << "wait 3\n";
    AppOptions o = startOn(home, server);
    o.script = script;
    auto& bridge = Service<LauncherBridge>::install(std::make_unique<RecordingLauncherBridge>());
    LogCapture log;
    {
        Application app(o);
        ASSERT_TRUE(app.init());
        ASSERT_EQ(app.run(), 0);
        ASSERT_NE(app.launcher(), nullptr);
        EXPECT_TRUE(app.launcher()->started());
        const std::string download = app.launcher()->downloadFolder();
        EXPECT_EQ(Service<FileSystem>::get().getSearchPaths().front(), download);
        EXPECT_EQ(Service<FileSystem>::get().fullPathForFilename("image/news.txt"),
                  download + "image/news.txt");
        EXPECT_EQ(test::readFile(download + "image/news.txt"), "第二版");
        EXPECT_EQ(Service<Preferences>::get().getString("resversion"), "0.0.0.1");
        // The start's check of the game files opened the tables after the download was found.
        EXPECT_EQ(cfgTable<Cfg2Profile_Farm_Duty>().getDutyname(20001), "新手订单");
    }
    // The launcher's reports go to the host on its own bridge; the game's answer dispatch
    // never hears of them.
    std::vector<std::pair<std::string, nlohmann::json>> expected;
    for (const char* code : {"10003", "10004", "10005"}) {
        expected.emplace_back(
            "callDynamic", nlohmann::json{{"dispatchName", "reportMWEvent"}, {"eventCode", code}});
    }
    EXPECT_EQ(bridge.calls, expected);
    for (const std::string& line : log.lines()) {
        if (line.find("OnSDKCallBack") == std::string::npos &&
            line.find("callback is nil") == std::string::npos)
            continue;
        EXPECT_EQ(line.find("onLauncherEvent"), std::string::npos) << line;
        EXPECT_EQ(line.find("1000"), std::string::npos) << line;
    }
    test::resetWholeWorld();
}

// A table that checks out (the manifest's digest is of its broken bytes) but cannot be read
// would stop every start. The alert offers to fetch the game files again: the download is
// moved aside, its row removed, and the check runs again: a mended file is downloaded afresh,
// or, when the server no longer lists it, the shipped one is used.
TEST(LauncherUpdate, ABrokenDownloadIsSetAsideAndFetchedAgain) {
    const std::string good =
        test::readFile(std::string(ACRE_BINARY_DIR) + "/res/config/Farm_Duty.bin");
    std::string broken = good;
    broken[broken.size() / 2] ^= 0x01;
    for (const bool mended : {true, false}) {
        SCOPED_TRACE(mended ? "the server mends the file" : "the server drops the file");
        test::TempDir tree, www, home;
        test::writeFile(tree / "res/config/Farm_Duty.bin", broken);
        test::writeFile(tree / "res/image/news.txt", "第二版");
        test::HttpTestServer server(www.path());
        const PublishOptions publish = version1(tree, www, server);
        std::string error;
        ASSERT_TRUE(ResourcePublisher::publish(publish, error)) << error;

        const AppOptions o = startOn(home, server);
        LogCapture log;
        Application app(o);
        ASSERT_TRUE(app.init());
        std::vector<std::pair<GameUtils::Alert, GameUtils::AlertCallback>> alerts;
        Service<GameUtils>::get().setAlertPresenter(
            [&](const GameUtils::Alert& alert, GameUtils::AlertCallback done) {
                alerts.emplace_back(alert, std::move(done));
            });
        Launcher launcher(app.root(), [](const std::function<void()>&) {});
        launcher.start();
        const auto runUntil = [&](const std::function<bool()>& done) {
            for (int frame = 0; frame < 600 && !done(); ++frame) {
                launcher.pump(0.01);
                app.loop().step();
            }
            return done();
        };
        ASSERT_TRUE(runUntil([&] { return !alerts.empty(); }));
        EXPECT_FALSE(launcher.started());
        EXPECT_EQ(alerts[0].first.message,
                  "游戏文件 config/Farm_Duty.bin 无法读取，请重新安装或更新游戏。");
        EXPECT_EQ(alerts[0].first.buttons, (std::vector<std::string>{"重新获取", "退出"}));

        if (mended)
            test::writeFile(tree / "res/config/Farm_Duty.bin", good);
        else
            std::filesystem::remove(tree / "res/config/Farm_Duty.bin");
        ASSERT_TRUE(ResourcePublisher::publish(publish, error)) << error;
        alerts[0].second(0);
        ASSERT_TRUE(runUntil([&] { return launcher.started(); }));
        EXPECT_EQ(alerts.size(), 1u);
        const std::string download = launcher.downloadFolder();
        const std::string aside = download + "config/Farm_Duty.bin.broken-20260101-080000";
        EXPECT_EQ(test::readFile(aside), broken);
        EXPECT_TRUE(log.contains("1 rows removed"));
        const std::string found =
            Service<FileSystem>::get().fullPathForFilename("config/Farm_Duty.bin");
        EXPECT_EQ(test::readFile(found), good);
        EXPECT_EQ(found == download + "config/Farm_Duty.bin", mended);
        EXPECT_EQ(Service<Preferences>::get().getString("resversion"), "0.0.0.1");
        test::resetWholeWorld();
    }
}

}  // namespace
}  // namespace acre
