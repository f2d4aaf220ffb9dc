// The launcher's start-up against the shipped Loading package and the bundled offline server.
#include <gtest/gtest.h>

#include "app/Application.h"
#include "app/Launcher.h"
#include "engine/FrameLoop.h"
#include "framework/GameConfig.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Service.h"
#include "support/GameWorld.h"
#include "support/TempDir.h"
#include "ui/GComponent.h"
#include "ui/GRoot.h"
#include "ui/GTextField.h"
#include "ui/UIPackage.h"

namespace acre {
namespace {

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

}  // namespace
}  // namespace acre
