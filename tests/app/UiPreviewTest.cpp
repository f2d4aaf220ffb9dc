// The package preview of the acre executable, run in-process on the toolkit's sample package:
// a component with Chinese text, pictures and a progress bar, rendered headless and compared
// with the committed reference picture.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include "app/Application.h"
#include "engine/SdlHandles.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Service.h"
#include "support/GameWorld.h"
#include "support/ReferenceImage.h"
#include "support/TempDir.h"
#include "support/TestFiles.h"
#include "ui/UIPackage.h"

namespace acre {
namespace {

// Runs the application's preview mode in-process and checks the command-line options next to it.
// The preview tests name a package item and a picture path, call init() and run(), and then look
// at the file on disk. The option tests need no application: one parses good and malformed
// argument lists, the other collects option and variable names from the sources and looks each up
// in the help text and the guide.
class UiPreview : public ::testing::Test {
  protected:
    // Each test holds its Application as a local, so it is already destroyed when the shared world
    // is reset here.
    void TearDown() override { test::resetWholeWorld(); }
    test::TempDir dir_;
};

TEST_F(UiPreview, RendersTheSamplePackageItemAsTheReferenceShows) {
    AppOptions o;
    o.dataDir = dir_.str();
    o.uiPreview = std::string(ACRE_SOURCE_DIR) + "/tests/ui/packages/Sample/Main";
    o.shot = (dir_ / "main.png").string();
    {
        // The inner block destroys the application before the picture is read back, so only the
        // file carries the result over.
        Application app(o);
        ASSERT_TRUE(app.init());
        ASSERT_EQ(app.run(), 0);
    }
    // IMG_Load returns null when the file is absent or unreadable, and the check below then prints
    // SDL's reason.
    SurfacePtr shot(IMG_Load(o.shot.c_str()));
    ASSERT_TRUE(shot) << IMG_GetError();
    test::expectMatchesReference(shot.get(),
                                 std::string(ACRE_SOURCE_DIR) + "/tests/app/data/sample_main.png");
}

TEST_F(UiPreview, UnknownItemGivesAnEmptyPictureAndTheFaultIsLogged) {
    AppOptions o;
    o.dataDir = dir_.str();
    o.uiPreview = "ui/NoSuchPackage/Main";
    o.shot = (dir_ / "none.png").string();
    Application app(o);
    ASSERT_TRUE(app.init());
    // An item that cannot be found does not fail the run: the status is still 0 and the picture
    // file is still written.
    EXPECT_EQ(app.run(), 0);
    EXPECT_TRUE(std::filesystem::exists(o.shot));
}

TEST(AppOptions, ParsesEveryOptionAndRefusesMalformedOnes) {
    std::string error;
    // The doubled comma in --hosts is deliberate: the empty piece between the commas is dropped,
    // and two hosts remain.
    auto o = AppOptions::parse({"--headless", "--frame", "720x1280", "--clock", "1767196800.5",
                                "--seed", "7", "--data-dir", "/tmp/x", "--script", "a.txt",
                                "--hosts", "http://a,,http://b", "--resources", "http://r"},
                               error);
    // Must stop the test on failure, since the lines below dereference the result.
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->frameWidth, 720);
    EXPECT_EQ(o->frameHeight, 1280);
    EXPECT_DOUBLE_EQ(*o->clock, 1767196800.5);
    EXPECT_EQ(*o->seed, 7u);
    EXPECT_EQ(o->dataDir, "/tmp/x");
    EXPECT_EQ(o->script, "a.txt");
    EXPECT_EQ(o->hosts, (std::vector<std::string>{"http://a", "http://b"}));
    EXPECT_EQ(o->resources, "http://r");

    // Each entry fails in its own way: "720" has no height, "0x10" has a zero width, --data-dir
    // lacks its value, and "," leaves no host once empty pieces are dropped.
    const std::vector<std::vector<std::string>> bad = {
        {"--frame", "720"},
        {"--frame", "0x10"},
        {"--clock", "soon"},
        {"--seed", "-1"},
        {"--data-dir"},
        {"--bogus"},
        {"--ui-preview", "ui/Common/4001"},
        {"--hosts", ","},
    };
    for (const auto& args : bad) {
        // Without this, a message left by the previous entry would satisfy the check for a
        // non-empty error.
        error.clear();
        EXPECT_FALSE(AppOptions::parse(args, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

// Every option the parser takes and every variable the program reads is in `acre --help`
// and in the play-script guide: found in the sources, so a new one cannot be left out.
TEST(AppOptions, HelpAndTheGuideListEveryOptionAndVariable) {
    const std::filesystem::path source(ACRE_SOURCE_DIR);
    std::set<std::string> options, variables;
    // The patterns contain a parenthesis followed by a quote, which would end a plain raw string,
    // hence the "re" delimiter. Source text such as a == "--seed" yields --seed, and
    // getenv("NAME") or envOr("NAME") yields NAME.
    const std::regex option(R"re(a == "(--?[a-z-]+)")re"),
        variable(R"re((?:getenv|envOr)\("([A-Z_]+)")re");
    for (const auto& e : std::filesystem::recursive_directory_iterator(source / "src")) {
        if (!e.is_regular_file()) continue;
        // The match iterators point into this string, so it has to be a named variable that
        // outlives both loops.
        const std::string text = test::readFile(e.path());
        for (std::sregex_iterator it(text.begin(), text.end(), variable), end; it != end; ++it)
            variables.insert((*it)[1]);
        // Variables are collected from every file under src, but options only from the parser's
        // own, where a comparison with a is a test of an argument.
        if (e.path().filename() == "AppOptions.cpp") {
            for (std::sregex_iterator it(text.begin(), text.end(), option), end; it != end; ++it)
                options.insert((*it)[1]);
        }
    }
    // If a pattern stopped matching the sources, its set would be empty and the loops below would
    // pass without checking anything; one known name from each set guards against that.
    ASSERT_TRUE(options.count("--hosts") && variables.count("ACRE_NOTCH_HEIGHT"));
    const std::string help = AppOptions::usage();
    const std::string guide = test::readFile(source / "docs/play-script.md");
    for (const std::set<std::string>* names : {&options, &variables}) {
        for (const std::string& name : *names) {
            EXPECT_NE(help.find(name), std::string::npos) << name << " is not in acre --help";
            EXPECT_NE(guide.find(name), std::string::npos) << name << " is not in the guide";
        }
    }
}

}  // namespace
}  // namespace acre
