// The built-in addresses reach the server folder shipped in res/, with no network at all.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/LauncherHarness.h"
#include "app/RemoteConfig.h"
#include "app/ResourcePublisher.h"
#include "app/ResourceUpdater.h"
#include "framework/GameConfig.h"
#include "platform/GameUtils.h"
#include "platform/Log.h"
#include "platform/PropertyList.h"
#include "support/TempDir.h"
#include "support/TestFiles.h"

namespace acre {
namespace {

// Runs the launcher's two steps, configuration and then resource check, against the shipped folder
// until the harness records a start.
TEST(BundledServerTest, TheDefaultsStartTheGameFromTheShippedServerList) {
    LogCapture log;
    // The folder is set before the reset, and the default address read next is expected to lie
    // under it.
    setResourceFolder(ACRE_SOURCE_DIR "/res");
    resetGameConfig();
    EXPECT_EQ(configString("resources"), "file://" ACRE_SOURCE_DIR "/res/server");
    test::TempDir writable;
    test::LauncherHarness harness;
    // The version the native utility stand-in reports by default names the bundled list.
    harness.identity = AppIdentity{"com.acre.farm", GameUtils::makeDefault()->getVersion()};
    ResourceUpdaterSettings settings;
    settings.downloadFolder = (writable / "cached_res" / "0.0.0.0").string();
    auto updater = ResourceUpdater::create(settings, harness.hooks());
    // The pump and the step's callback both reach the updater by reference, so it must exist
    // before run() and outlive the pumping.
    harness.pump = [&](double b) { updater->pump(b); };
    // An older local version makes the launcher check the bundled version's manifest too.
    auto step = RemoteConfig::create(harness.hooks(), "0.0.0", [&] { updater->check(); });
    step->run();
    ASSERT_TRUE(harness.runUntil([&] { return !harness.startedAt.empty(); }));
    EXPECT_EQ(step->hostIndex(), 1);
    EXPECT_EQ(configString("resversion"), "0.0.0.0");
    // Comparing the whole list catches an extra or reordered event as well as a missing one.
    EXPECT_EQ(harness.events, (std::vector<std::string>{"10003", "10006"}));
    EXPECT_TRUE(harness.alerts.empty());
    // Both settings outlast the test, so they are put back for the tests that follow.
    setResourceFolder("res");
    resetGameConfig();
}

// Parses a rules text, publishes a small tree with it, and compares the three results: the
// returned manifest, the copied files and the rewritten server list.
TEST(ResourcePublisherTest, RulesListAndPackageManifest) {
    std::string error;
    // Four lines give two rules: the # line and the blank one do not count, so index 1 is the
    // *.json rule.
    auto rules = ResourcePublisher::parseRules(
        "# heavy video later\nres/video/* 99\n*.json 0 zip\n\n", error);
    ASSERT_TRUE(rules) << error;
    ASSERT_EQ(rules->size(), 2u);
    EXPECT_TRUE((*rules)[1].zip);
    // In turn: no number, a word for the number, an unknown word for zip, and a word too many.
    // rfind from position 0 tests that the message begins with the line's number.
    for (const char* bad : {"res/a\n", "res/a heavy\n", "res/a 1 gzip\n", "res/a 1 zip more\n"}) {
        EXPECT_FALSE(ResourcePublisher::parseRules(bad, error)) << bad;
        EXPECT_EQ(error.rfind("rules line 1", 0), 0u) << error;
    }

    test::TempDir tree, out;
    test::writeFile(tree / "res/video/intro.mp4", "movie");
    test::writeFile(tree / "res/ui/main.json", "{\"a\":1}");
    // An existing server list with an old version and a key that publishing does not own.
    test::writeFile(out / "arealist_com.acre.farm_0.0.0.xml",
                    "{\"USESDK\": true, \"resversion\": \"1\"}");
    PublishOptions options;
    options.tree = tree.str();
    options.version = "1.0.0.2";
    options.out = out.str();
    options.rules = *rules;
    options.resources = "http://cdn.example/acre";
    options.packageManifest = (out / "md5all.txt").string();
    auto manifest = ResourcePublisher::publish(options, error);
    ASSERT_TRUE(manifest) << error;
    EXPECT_EQ((*manifest)["res/video/intro.mp4"]["t"], 99);
    EXPECT_EQ((*manifest)["res/ui/main.json"]["z"], 1);
    // The size is that of the source text, {"a":1} with its 7 characters, although the published
    // file is zipped.
    EXPECT_EQ((*manifest)["res/ui/main.json"]["s"], 7);
    EXPECT_EQ(test::readFile(out / "1.0.0.2/res/video/intro.mp4"), "movie");
    EXPECT_NE(test::readFile(out / "1.0.0.2/res/ui/main.json"), "{\"a\":1}");  // zipped
    auto list = nlohmann::json::parse(test::readFile(out / "arealist_com.acre.farm_0.0.0.xml"));
    // USESDK survives, resversion is replaced and resources is added.
    EXPECT_EQ(list, (nlohmann::json{{"USESDK", true},
                                    {"resversion", "1.0.0.2"},
                                    {"resources", "http://cdn.example/acre"}}));
    auto package = PropertyList::readFile((out / "md5all.txt").string());
    ASSERT_TRUE(package);
    // The package manifest must carry the same "m" as the returned one.
    EXPECT_EQ((*package)["res/video/intro.mp4"]["m"], (*manifest)["res/video/intro.mp4"]["m"]);

    options.version = "../up";
    EXPECT_FALSE(ResourcePublisher::publish(options, error));
}

}  // namespace
}  // namespace acre
