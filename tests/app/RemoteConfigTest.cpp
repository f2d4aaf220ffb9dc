/*
 * Runs RemoteConfig against a local HTTP server whose folders stand for the hosts, and checks
 * which host's list is merged and what follows: a resource check, the start of the game, an
 * upgrade prompt or a retry alert. The harness supplies the hooks, keeps a clock of its own and
 * records what the step asked for, so the tests compare times and texts after runUntil() returns.
 * Game config and launcher texts are shared by the whole process, so they are reset around each
 * test that changes them. Version comparison and unwired hooks are covered here as well.
 */
#include "app/RemoteConfig.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/LauncherHarness.h"
#include "app/LauncherTexts.h"
#include "app/VersionCompare.h"
#include "framework/GameConfig.h"
#include "platform/JsonLimits.h"
#include "platform/Log.h"
#include "support/HttpTestServer.h"
#include "support/TempDir.h"
#include "support/TestFiles.h"

namespace acre {
namespace {

// The name is made of the package name and version in harness_.identity; if the two drift apart,
// no host has the list that is asked for.
const char* kList = "arealist_com.acre.test_1.0.3.xml";

// Fixture for one server and one harness per test. Serve the lists and set the hosts first, then
// call start() and let the harness run.
class RemoteConfigTest : public ::testing::Test {
  protected:
    RemoteConfigTest() : server_(root_.path()) {
        resetGameConfig();
        LauncherTexts::reset();
        harness_.identity = AppIdentity{"com.acre.test", "1.0.3"};
    }
    ~RemoteConfigTest() override {
        resetGameConfig();
        LauncherTexts::reset();
    }

    // A folder without this file gives the step no list, which is how the tests make a host fail.
    void serve(const std::string& folder, const nlohmann::json& list) {
        test::writeFile(root_ / folder / kList, list.dump());
    }
    // Replaces the whole host list; the order of the folders is the order in which the step tries
    // them.
    void setHosts(std::initializer_list<std::string> folders) {
        nlohmann::json hosts = nlohmann::json::array();
        for (const auto& f : folders) hosts.push_back(server_.url() + "/" + f);
        gameConfig()["HOSTS"] = hosts;
    }
    // The caller must keep the returned pointer: once the last owner lets go, the step does
    // nothing more.
    std::shared_ptr<RemoteConfig> start(const std::string& localVersion = "1.0.0.0") {
        auto step = RemoteConfig::create(harness_.hooks(), localVersion, [this] { ++checks_; });
        step->run();
        return step;
    }
    // The paths the server was asked for, without the list's file name.
    std::vector<std::string> askedFolders() const {
        std::vector<std::string> out;
        for (const std::string& line : server_.requests()) {
            out.push_back(line.substr(0, line.rfind('/')));
        }
        return out;
    }

    LogCapture log_;
    // Declared before server_, whose constructor takes its path. Members are destroyed in reverse,
    // so the server goes before its folder.
    test::TempDir root_;
    test::HttpTestServer server_;
    test::LauncherHarness harness_;
    int checks_ = 0;
};

TEST(VersionCompareTest, ComparesPartByPartThenByLength) {
    struct Case {
        const char *a, *b;
        // The result is the difference of the first parts that differ, so "2.0" against "10.0"
        // gives 2 - 10 = -8. If all shared parts match, it is the difference in the number of
        // parts: "1.2" against "1.2.0" gives 2 - 3 = -1. A part that is no number counts as 0.
        long long expected;
    } cases[] = {{"1.10", "1.9", 1},  {"1.2", "1.2.0", -1},  {"0.0.0.0", "0.0.0", 1},
                 {"2.0", "10.0", -8}, {"1.0.3", "1.0.3", 0}, {"3", "1.99", 2},
                 {"1.x", "1.0", 0}};
    LogCapture log;
    for (const Case& c : cases) {
        EXPECT_EQ(versionCompareHandle(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    }
    EXPECT_TRUE(log.contains("\"x\" is not a whole number"));
}

TEST_F(RemoteConfigTest, OnlyTheThirdOfFourHostsAnswers) {
    serve("third", {{"resversion", "1.0.0.0"}, {"from", "third"}, {"USESDK", true}});
    serve("fourth", {{"from", "fourth"}});
    test::writeFile(root_ / "second" / kList, "<html>not json</html>");
    setHosts({"first", "second", "third", "fourth"});
    auto step = start();
    ASSERT_TRUE(harness_.runUntil([&] { return !harness_.startedAt.empty(); }));
    EXPECT_EQ(configString("from"), "third");
    EXPECT_TRUE(configBool("USESDK"));
    EXPECT_DOUBLE_EQ(harness_.startedAt[0], 2.0);  // two failures, 1 s apart
    EXPECT_EQ(askedFolders(),
              (std::vector<std::string>{"GET /first", "GET /second", "GET /third"}));
    EXPECT_EQ(server_.requests()[0], "GET /first/arealist_com.acre.test_1.0.3.xml");
    // Hosts are counted from 1, so the third host is 3.
    EXPECT_EQ(step->hostIndex(), 3);
    EXPECT_EQ(harness_.errors.size(), 1u);  // the undecodable answer of the second host
    EXPECT_TRUE(harness_.alerts.empty());
}

// A list nested 100,000 objects deep (600 KB) crashed every start in the copy of the merge.
TEST_F(RemoteConfigTest, AListBeyondTheLimitsFailsItsHost) {
    std::string deep;
    // 100,000 openings of 5 bytes, the "1" and 100,000 closing braces make 600,001 bytes. That is
    // under the size limit, so it is the depth check that must refuse this list.
    for (int i = 0; i < 100000; ++i) deep += R"({"a":)";
    deep += "1" + std::string(100000, '}');
    test::writeFile(root_ / "deep" / kList, deep);
    // Trailing spaces keep the JSON valid, so nothing but the size can make this host fail.
    const std::string filler(JsonLimits::kServerList.maxBytes, ' ');
    test::writeFile(root_ / "large" / kList, R"({"from": "large"})" + filler);
    serve("good", {{"resversion", "0.1"}, {"from", "good"}});
    setHosts({"deep", "large", "good"});
    auto step = start();
    ASSERT_TRUE(harness_.runUntil([&] { return !harness_.startedAt.empty(); }));
    EXPECT_EQ(configString("from"), "good");
    EXPECT_FALSE(gameConfig().contains("a"));
    ASSERT_EQ(harness_.errors.size(), 2u);
    EXPECT_EQ(harness_.errors[0], "server list from host 1 is nested deeper than 64 levels");
    EXPECT_EQ(harness_.errors[1], "server list from host 2 is larger than 1048576 bytes");
}

TEST_F(RemoteConfigTest, NoHostAnsweringShowsTheRetryAlertThenStartsAgainAtTheFirst) {
    setHosts({"h1", "h2", "h3", "h4"});
    auto step = start();
    ASSERT_TRUE(harness_.runUntil([&] { return !harness_.alerts.empty(); }));
    // Four hosts have three waits of 1 s between them, and the alert follows the last failure
    // without another wait.
    EXPECT_DOUBLE_EQ(harness_.now(), 3.0);
    EXPECT_EQ(askedFolders(),
              (std::vector<std::string>{"GET /h1", "GET /h2", "GET /h3", "GET /h4"}));
    const auto& alert = harness_.alerts[0];
    EXPECT_EQ(alert.message, "加载列表错误，请检查网络");
    EXPECT_EQ(alert.title, "网络错误");
    EXPECT_EQ(alert.buttons, std::vector<std::string>{"重试"});
    EXPECT_TRUE(harness_.errors.empty());  // no answer is not a failed decode

    serve("h1", {{"resversion", "0.1"}});
    alert.pressed(0);
    // The index is back at 1 as soon as the button is pressed; the request itself goes out 1 s
    // later, at 3.0 + 1.0 = 4.0.
    EXPECT_EQ(step->hostIndex(), 1);
    ASSERT_TRUE(harness_.runUntil([&] { return !harness_.startedAt.empty(); }));
    EXPECT_DOUBLE_EQ(harness_.startedAt[0], 4.0);
    EXPECT_EQ(askedFolders().back(), "GET /h1");
    EXPECT_EQ(harness_.alerts.size(), 1u);
}

TEST_F(RemoteConfigTest, DecisionAfterTheMerge) {
    // The local version is 1.0.0.0. A newer list leads to a check, unless CHECKUPDATE is false;
    // then the game starts and resversion goes back to the local one, as it does for an equal or
    // older list. A true upgrade comes before all of this, and the number 1 counts as true.
    struct Case {
        const char* name;
        nlohmann::json list;
        std::string expected;  // "check", "start" or "upgrade"
        std::string resversionAfter;
    } cases[] = {
        {"newer", {{"resversion", "1.0.0.1"}}, "check", "1.0.0.1"},
        {"newer without checks",
         {{"resversion", "1.0.0.1"}, {"CHECKUPDATE", false}},
         "start",
         "1.0.0.0"},
        {"equal", {{"resversion", "1.0.0.0"}}, "start", "1.0.0.0"},
        {"older", {{"resversion", "0.9"}}, "start", "1.0.0.0"},
        {"upgrade", {{"resversion", "1.0.0.1"}, {"upgrade", 1}}, "upgrade", "1.0.0.1"},
        {"upgrade false", {{"resversion", "0.1"}, {"upgrade", false}}, "start", "1.0.0.0"},
    };
    for (const Case& c : cases) {
        // Without the reset, keys merged by an earlier case, such as CHECKUPDATE, would steer the
        // next one.
        resetGameConfig();
        harness_.clear();
        checks_ = 0;
        serve("only", c.list);
        setHosts({"only"});
        auto step = start("1.0.0.0");
        // The result is not asserted here: if none of the three outcomes comes, got becomes
        // "nothing" and the comparison below names the case.
        harness_.runUntil(
            [&] { return checks_ > 0 || !harness_.startedAt.empty() || !harness_.alerts.empty(); });
        std::string got = checks_                       ? "check"
                          : !harness_.startedAt.empty() ? "start"
                          : !harness_.alerts.empty()    ? "upgrade"
                                                        : "nothing";
        EXPECT_EQ(got, c.expected) << c.name;
        EXPECT_EQ(configString("resversion"), c.resversionAfter) << c.name;
        if (got == "check") {
            EXPECT_EQ(harness_.statuses, std::vector<std::string>{"检查资源更新，请稍后！"});
        }
    }
}

TEST_F(RemoteConfigTest, UpgradePromptTitleAndButtons) {
    struct Case {
        nlohmann::json list;
        std::string title;
    } cases[] = {
        {{{"upgrade", true},
          {"upgradeDesc", "请升级"},
          {"upgradeTitle", "新版本"},
          {"upgradeUrl", "https://x/y"}},
         "新版本"},
        {{{"upgrade", true}, {"upgradeDesc", "请升级"}, {"upgradeUrl", "https://x/y"}}, "升级"},
    };
    for (const Case& c : cases) {
        // Either button ends the run, so each one needs a fresh prompt.
        for (int button : {0, 1}) {
            resetGameConfig();
            harness_.clear();
            serve("only", c.list);
            setHosts({"only"});
            auto step = start();
            ASSERT_TRUE(harness_.runUntil([&] { return !harness_.alerts.empty(); }));
            const auto& alert = harness_.alerts[0];
            EXPECT_EQ(alert.message, "请升级");
            EXPECT_EQ(alert.title, c.title);
            EXPECT_EQ(alert.buttons, (std::vector<std::string>{"下载", "退出"}));
            double pressedAt = harness_.now();
            alert.pressed(button);
            // Button 0 opens the address and leaves 1 s later, button 1 leaves at once. The game
            // must not start in either case.
            harness_.runUntil([&] { return !harness_.exitedAt.empty(); });
            ASSERT_EQ(harness_.exitedAt.size(), 1u);
            EXPECT_TRUE(harness_.startedAt.empty());
            if (button == 0) {
                EXPECT_EQ(harness_.openedUrls, std::vector<std::string>{"https://x/y"});
                EXPECT_DOUBLE_EQ(harness_.openedAt, pressedAt);  // the next frame
                EXPECT_DOUBLE_EQ(harness_.exitedAt[0], pressedAt + 1.0);
            } else {
                EXPECT_TRUE(harness_.openedUrls.empty());
                EXPECT_DOUBLE_EQ(harness_.exitedAt[0], pressedAt);
            }
        }
    }
}

TEST_F(RemoteConfigTest, WithoutGameUtilsTheBuiltInIdentityNamesTheList) {
    // With no identity from the hook, the step falls back to com.acre.farm and 0.0.0, so the list
    // is served under that name.
    harness_.identity.reset();
    test::writeFile(root_ / "only" / "arealist_com.acre.farm_0.0.0.xml", "{\"k\": 1}");
    setHosts({"only"});
    auto step = start("0.0.0.0");
    ASSERT_TRUE(harness_.runUntil([&] { return !harness_.startedAt.empty(); }));
    EXPECT_TRUE(log_.contains("no GameUtils"));
    EXPECT_EQ(gameConfig()["k"], 1);
}

TEST_F(RemoteConfigTest, LocalTypeReplacesTextsAtTheMerge) {
    // The new texts wait for the merge: the next line still reads the built-in one. The number
    // under "bad" must not keep the others from being taken, and keys not given here, such as
    // EXIT, keep their built-in text.
    LauncherTexts::setLocalType({{"RETRY", "Retry"}, {"CHECK_UPDATE", "Checking"}, {"bad", 3}});
    EXPECT_EQ(LauncherTexts::get("CHECK_UPDATE"), "检查资源更新，请稍后！");
    serve("only", {{"resversion", "2.0"}});
    setHosts({"only"});
    auto step = start("1.0");
    ASSERT_TRUE(harness_.runUntil([&] { return checks_ > 0; }));
    EXPECT_EQ(harness_.statuses, std::vector<std::string>{"Checking"});
    EXPECT_EQ(LauncherTexts::get("RETRY"), "Retry");
    EXPECT_EQ(LauncherTexts::get("EXIT"), "退出");
    EXPECT_EQ(LauncherTexts::format("START_LOADING", {"1.00K", "2.00M"}),
              "开始下载资源(1.00K/2.00M)");
}

TEST_F(RemoteConfigTest, AStepWhoseOwnerIsGoneDoesNothing) {
    serve("only", {{"resversion", "0.1"}});
    setHosts({"only"});
    // The temporary is the only owner, so the step is gone right after run(), before the harness
    // has handled an answer.
    start().reset();
    // The condition never holds, so the harness runs until it gives up. A late answer would have
    // started the game by then.
    harness_.runUntil([] { return false; });
    EXPECT_TRUE(harness_.startedAt.empty());
    EXPECT_EQ(server_.requests().size(), 1u);
}

}  // namespace
}  // namespace acre

namespace acre {
namespace {

TEST(LauncherHooksTest, AHookLeftEmptyLogsInsteadOfCrashing) {
    LogCapture log;
    int wired = 0;
    LauncherHooks hooks;
    hooks.startGame = [&] { ++wired; };
    // completed() leaves wired hooks as they are and fills the empty ones with functions that log.
    // One that returns a value, like appIdentity, then returns an empty one.
    LauncherHooks complete = std::move(hooks).completed();
    complete.startGame();
    complete.exitProcess();
    EXPECT_FALSE(complete.appIdentity());
    EXPECT_EQ(wired, 1);
    EXPECT_TRUE(log.contains("launcher hook exitProcess is not wired"));
}

}  // namespace
}  // namespace acre

namespace acre {
namespace {

TEST(RemoteConfigHostsTest, NoHostsAtAllShowsTheRetryAlert) {
    LogCapture log;
    resetGameConfig();
    gameConfig()["HOSTS"] = nlohmann::json::array();
    test::LauncherHarness harness;
    auto step = RemoteConfig::create(harness.hooks(), "1.0", [] {});
    step->run();
    // There is nothing to wait for, so the alert is up when run() returns and the harness never
    // has to run.
    EXPECT_EQ(harness.alerts.size(), 1u);
    EXPECT_TRUE(log.contains("HOSTS has no host 1 of 0"));
    // A plain TEST has no fixture to clean up the shared config, so it does so itself.
    resetGameConfig();
}

}  // namespace
}  // namespace acre
