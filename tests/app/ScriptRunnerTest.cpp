// The play-script driver against the toolkit's sample package, headless, with real taps.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Application.h"
#include "app/ScriptRunner.h"
#include "engine/AlertOverlay.h"
#include "engine/FrameLoop.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Service.h"
#include "support/GameWorld.h"
#include "support/TempDir.h"
#include "ui/GComponent.h"
#include "ui/GList.h"
#include "ui/GLoader.h"
#include "ui/GRoot.h"
#include "ui/GTextField.h"
#include "ui/UIPackage.h"

namespace acre {
namespace {

// Feeds play scripts to the runner in-process, against a headless application whose UI root holds
// the sample component, and compares the printed text and the status. SetUp builds the
// application, fills the component's list and gives the runner a callback that publishes the
// component as the window "Main". Tests pass script text through run() and read out_ and err_,
// which keep growing until a test clears them. The last test starts the built executable instead
// and checks its exit status, its two output streams and its picture.
class ScriptRunnerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AppOptions o;
        o.headless = true;
        // With a fixed start, time moves with the script and not with the real clock, so the wait
        // and advance test can expect an exact difference.
        o.clock = 1767225600.0;
        o.dataDir = dir_.str();
        app_ = std::make_unique<Application>(o);
        ASSERT_TRUE(app_->init());
        auto made = UIPackage::createFromFolderItem(std::string(ACRE_SOURCE_DIR) +
                                                    "/tests/ui/packages/Sample/Main");
        // Read before the move below empties made. From then on the root owns the component and
        // main_ only borrows it, so it must not be used once app_ is reset.
        main_ = dynamic_cast<GComponent*>(made.get());
        ASSERT_NE(main_, nullptr);
        // This lower-case name is the step in root/main/txt_title; the "Main" of the other paths
        // comes from the window callback.
        main_->setName("main");
        app_->root().addChild(std::move(made));
        auto* list = main_->getChild<GList>("n7");
        ASSERT_NE(list, nullptr);
        // The row text counts from 1 while the index counts from 0, so the path step #12 shows
        // 第13行.
        list->setItemRenderer([](int i, GObject& row) {
            if (auto* c = dynamic_cast<GComponent*>(&row))
                if (auto* t = c->getChild<GTextField>("n1"))
                    t->setText("第" + std::to_string(i + 1) + "行");
        });
        // Thirty rows make #29 the last valid step; the error case that asks for #30 depends on
        // this count.
        list->setNumItems(30);
        runner_ = std::make_unique<ScriptRunner>(
            app_->loop(), app_->root(),
            [this] {
                return std::vector<std::pair<std::string, GObject*>>{{"Main", main_}};
            },
            out_, err_);
    }
    // The runner was built from the application's loop and root, so it goes first. The shared
    // world is reset only when nothing built on it is left.
    void TearDown() override {
        runner_.reset();
        app_.reset();
        test::resetWholeWorld();
    }
    // Each call reads a fresh stream, so line numbers in errors start at 1 again, while the UI,
    // the clock and the output streams carry over from the call before.
    int run(const std::string& script) {
        std::istringstream in(script);
        return runner_->run(in);
    }

    // Declared first and so destroyed last: the data folder outlasts the application that was
    // given its path.
    test::TempDir dir_;
    std::unique_ptr<Application> app_;
    std::unique_ptr<ScriptRunner> runner_;
    GComponent* main_ = nullptr;
    std::ostringstream out_, err_;
};

TEST_F(ScriptRunnerTest, QueriesPrintWhatThePlayerSees) {
    ASSERT_EQ(run("# a comment\n"
                  "\n"
                  "text Main/txt_title\n"
                  "text root/main/txt_title   # the same object from the root\n"
                  "page Main\n"
                  "visible Main/n4\n"
                  "visible Main/n5\n"
                  "text Main/n7/#12/n1\n"
                  "text Main/n8/n3\n"
                  "windows\n"),
              0)
        << err_.str();
    // Comparing the whole output also proves that the comment line, the blank line and the
    // trailing comment print nothing: ten script lines give eight output lines. Paths are echoed
    // as the script wrote them.
    EXPECT_EQ(out_.str(),
              "text Main/txt_title 欢迎来到农场\n"
              "text root/main/txt_title 欢迎来到农场\n"
              "page Main 0\n"
              "visible Main/n4 false\n"
              "visible Main/n5 true\n"
              "text Main/n7/#12/n1 第13行\n"
              "text Main/n8/n3 领取\n"
              "windows Main\n");
}

TEST_F(ScriptRunnerTest, AlertPrintsTheAlertOnScreenAsThePlayerSeesIt) {
    ASSERT_EQ(run("alert\n"), 0) << err_.str();
    // No button has index -1, so a 0 later can only come from the callback.
    int pressed = -1;
    app_->loop().alert().show("网络错误", "加载列表错误，请检查网络", {"重试"},
                              [&](int i) { pressed = i; });
    // Shown while the first alert is up, this one waits its turn, and the last "alert" command
    // prints it once the tap has closed the first.
    app_->loop().alert().show("升级", "second", {}, [](int) {});
    // Taken while the first alert is still in front, because the tap in the script below replaces
    // it and its buttons.
    const DrawBox b = app_->loop().alert().buttonBox(0);
    {
        // The game's popup art the alert is drawn with is found.
        LogCapture log;
        ASSERT_EQ(run("shot " + (dir_ / "alert.png").string() + "\n"), 0) << err_.str();
        EXPECT_FALSE(log.contains("picture"));
    }
    ASSERT_EQ(run("alert\nwhere alert/0\ntap alert/0\nalert\n"), 0) << err_.str();
    EXPECT_EQ(pressed, 0);
    // "where" gives the centre and then the size: a box at 100, 200 that is 80 wide and 40 high
    // has its centre at 140, 220.
    EXPECT_EQ(out_.str(), fmt::format("alert none\n"
                                      "alert 网络错误 | 加载列表错误，请检查网络\n"
                                      "where alert/0 {} {} {} {}\n"
                                      "alert 升级 | second\n",
                                      b.x + b.w / 2, b.y + b.h / 2, b.w, b.h));
    out_.str("");
    // The second alert was given no labels and has just its default button, index 0, so index 1 is
    // refused.
    EXPECT_EQ(run("tap alert/1\n"), 1);
    EXPECT_EQ(err_.str(), "line 1: the alert has no button 1\n");
}

TEST_F(ScriptRunnerTest, TapsClickThroughLoadersAndListsAndRefuseHiddenOrCoveredObjects) {
    int clicks = 0;
    // n8 is a loader whose content is itself a component, so the code steps through component() to
    // reach n3; the script path Main/n8/n3 makes the same step by name.
    auto* rowButton =
        dynamic_cast<GComponent*>(main_->getChild<GLoader>("n8")->component())->getChild("n3");
    rowButton->addClickListener([&](EventContext&) { ++clicks; });
    ASSERT_EQ(run("tap Main/n8/n3\n"), 0) << err_.str();
    EXPECT_EQ(clicks, 1);
    // "where" prints the point that tap clicks: a tap at that point reaches the same button.
    ASSERT_EQ(run("where Main/n8/n3\n"), 0) << err_.str();
    // The successful tap printed nothing, so the stream begins with the "where" line. The size
    // after x and y is left unread.
    std::istringstream where(out_.str());
    std::string word, path;
    float x = -1, y = -1;
    where >> word >> path >> x >> y;
    // Stops here if the line has another form, before coordinates that were never read are tapped.
    ASSERT_EQ(path, "Main/n8/n3") << out_.str();
    ASSERT_EQ(run(fmt::format("tapxy {} {}\n", x, y)), 0) << err_.str();
    EXPECT_EQ(clicks, 2);

    EXPECT_EQ(run("tap Main/n4\n"), 1);
    EXPECT_EQ(err_.str(), "line 1: Main/n4 is hidden\n");

    // Something on top of the button takes the tap instead.
    auto& cover = app_->root().addChild<GComponent>();
    cover.setName("cover");
    // The cover has no children that could be hit, so being opaque is what makes it catch the tap.
    cover.setOpaque(true);
    cover.setSize(640, 1136);
    err_.str("");
    EXPECT_EQ(run("wait 0.1\ntap Main/n8/n3\n"), 1);
    EXPECT_NE(err_.str().find("line 2: Main/n8/n3 is covered by"), std::string::npos) << err_.str();
    EXPECT_EQ(clicks, 2);
}

TEST_F(ScriptRunnerTest, WaitAndAdvanceMoveTheManualClockExactly) {
    const double start = Service<Clock>::get().now();
    ASSERT_EQ(run("wait 2.5\nadvance 3600\n"), 0) << err_.str();
    // The clock moves one 60th of a second more than the two arguments add up to: 3602.5 +
    // 0.016667 = 3602.516667. The tolerance stays above the spacing of doubles at this size, about
    // 2.4e-7.
    EXPECT_NEAR(Service<Clock>::get().now() - start, 2.5 + 3600 + 1.0 / 60, 1e-6);
}

TEST_F(ScriptRunnerTest, AFailingLineStopsTheScriptWithItsNumber) {
    struct Case {
        std::string script, error;
    };
    // All cases share one fixture, so their order matters if a case changes the UI: "tap alert/0"
    // needs that no earlier case has left an alert showing.
    const Case cases[] = {
        {"text Main/txt_title\nfly away\ntext Main/txt_title\n", "line 2: unknown command 'fly'"},
        {"text Nowhere/n1\n", "line 1: no open window Nowhere"},
        {"text Main/n8/nope\n", "line 1: no nope in Main/n8"},
        {"text Main/n7/#30/n1\n", "line 1: list Main/n7 has 30 items, no #30"},
        {"wait soon\n", "line 1: wait wants seconds, got 'soon'"},
        {"page Main c9\n", "line 1: no controller c9 on Main"},
        {"text Main/n0\n", "line 1: Main/n0 is not a text, a button or a picture loader"},
        {"tapxy 10\n", "line 1: tapxy wants X Y, got '10'"},
        {"alert now\n", "line 1: alert takes no arguments, got 'now'"},
        {"tap alert/0\n", "line 1: no alert is shown for alert/0"},
        {"where alert/first\n", "line 1: alert/first: alert/ wants a button number"},
    };
    for (const auto& c : cases) {
        // The comparison below takes the whole error text, so messages of the previous case must
        // be gone.
        out_.str("");
        err_.str("");
        EXPECT_EQ(run(c.script), 1) << c.script;
        EXPECT_EQ(err_.str(), c.error + "\n") << c.script;
    }
}

}  // namespace
}  // namespace acre

namespace acre {
namespace {

// The executable's contract: every command against the real game, then a failing line that
// ends the run with status 1 and "line N: ..." on standard error.
TEST(AcreExecutable, RunsEveryCommandAndExitsOneAtTheFirstFailingLine) {
    test::TempDir dir;
    const std::string script = (dir / "play.txt").string();
    std::ofstream(script) << "wait 1\n"
                             "advance 10\n"
                             "windows\n"
                             "tapxy 320 1100\n"
                             "tap root\n"
                             "record guide\n"
                             "text MainGame/n3/n3\n"
                             "page MainGame/n9/di_1\n"
                             "visible MainGame\n"
                             "host {\"action\":\"Unknown\",\"ret\":0}\n"
                             "shot " +
                                 (dir / "shot.png").string() +
                                 "\n"
                                 "check goldCoinNum 50\n"
                                 "check rotateTurntableCountData/count 5\n"
                                 "check goldCoinNum 51\n"
                                 "windows\n";
    // The data folder lies inside the new temporary folder, so the run starts without saved data,
    // and the shell sends the two streams to separate files.
    const std::string command = std::string(ACRE_EXE) +
                                " --headless --clock 1767225600 --data-dir " +
                                (dir / "data").string() + " --script " + script + " >" +
                                (dir / "out").string() + " 2>" + (dir / "err").string();
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code; WEXITSTATUS has a meaning only after a
    // normal exit.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream outFile(dir / "out"), errFile(dir / "err");
    std::stringstream out, err;
    out << outFile.rdbuf();
    err << errFile.rdbuf();
    EXPECT_NE(out.str().find("windows MainGame GuideLayer\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("record guide 0\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("text MainGame/n3/n3 50\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("page MainGame/n9/di_1 "), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("visible MainGame true\n"), std::string::npos) << out.str();
    EXPECT_NE(
        err.str().find("line 14: check goldCoinNum: the record has 50, the script expects 51"),
        std::string::npos)
        << err.str();
    const std::string printed = out.str();
    // The five lines come from windows, record, text, page and visible; the other commands print
    // nothing when they succeed. If the run went on past the failure, the last "windows" would add
    // a sixth.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 5)
        << printed;  // nothing past line 14
    EXPECT_TRUE(std::filesystem::exists(dir / "shot.png"));
}

}  // namespace
}  // namespace acre
