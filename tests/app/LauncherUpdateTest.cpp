// A start against a real local server that offers a newer resource version: the launcher
// downloads it, records the version and enters the game with the new files found first.
#include <gtest/gtest.h>

#include <fstream>

#include "app/Application.h"
#include "app/Launcher.h"
#include "app/ResourcePublisher.h"
#include "framework/GameConfig.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/GameUtils.h"
#include "platform/Preferences.h"
#include "platform/Service.h"
#include "support/HttpTestServer.h"
#include "support/GameWorld.h"
#include "support/TempDir.h"
#include "support/TestFiles.h"
#include "ui/UIPackage.h"

namespace acre {
namespace {

TEST(LauncherUpdate, ANewerVersionIsDownloadedAndFoundFirstOnTheSearchPath) {
    test::TempDir tree, www, home;
    test::writeFile(tree / "res/image/news.txt", "第二版");
    test::writeFile(tree / "res/config/extra.bin", std::string(40000, 'x'));
    test::HttpTestServer server(www.path());
    PublishOptions publish;
    publish.tree = tree.str();
    publish.version = "0.0.0.1";
    publish.out = www.str();
    publish.appVersion = GameUtils::makeDefault()->getVersion();
    publish.resources = server.url();
    std::string error;
    ASSERT_TRUE(ResourcePublisher::publish(publish, error)) << error;

    const std::string script = (home / "play.txt").string();
    std::ofstream(script) << "wait 3\n";
    AppOptions o;
    o.headless = true;
    o.clock = 1767225600.0;
    o.dataDir = (home / "data").string();
    o.hosts = {server.url()};
    o.script = script;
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
    }
    test::resetWholeWorld();
}

}  // namespace
}  // namespace acre
