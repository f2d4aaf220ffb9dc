// The host simulator on screen: the rewarded film, the countdown where no film plays with its
// skip, and a host window's placeholder panel, played with real taps.
#include <gtest/gtest.h>

#include <sstream>

#include "app/Application.h"
#include "app/ScriptRunner.h"
#include "engine/FrameLoop.h"
#include "engine/NoVideoPlayer.h"
#include "framework/GameConfig.h"
#include "framework/manager/SdkManager.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/HostTransport.h"
#include "platform/Service.h"
#include "support/GameWorld.h"
#include "support/TempDir.h"
#include "ui/GRoot.h"
#include "ui/UIPackage.h"

namespace acre {
namespace {

class HostSimOverlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AppOptions o;
        o.headless = true;
        o.hostSim = true;
        o.clock = 1767225600.0;
        o.dataDir = dir_.str();
        app_ = std::make_unique<Application>(o);
        ASSERT_TRUE(app_->init());
        runner_ = std::make_unique<ScriptRunner>(app_->loop(), app_->root(),
                                                 ScriptRunner::WindowList{}, out_, err_);
    }
    void TearDown() override {
        runner_.reset();
        app_.reset();
        test::resetWholeWorld();
    }
    // A build without a film player: the countdown instead of the film.
    void withoutFilms() { Service<VideoPlayer>::install(std::make_unique<NoVideoPlayer>()); }
    std::string play(const std::string& script) {
        out_.str("");
        std::istringstream in(script);
        EXPECT_EQ(runner_->run(in), 0) << err_.str();
        return out_.str();
    }

    test::TempDir dir_;
    std::unique_ptr<Application> app_;
    std::unique_ptr<ScriptRunner> runner_;
    std::ostringstream out_, err_;
};

TEST_F(HostSimOverlayTest, TheVideoCountsDownAndItsSkipAnswersAsAFullWatch) {
    withoutFilms();
    int answers = 0;
    sdk().showRewardVideoAd([&](const nlohmann::json& answer) {
        ++answers;
        EXPECT_FALSE(SdkManager::isRefusal(answer));
    });
    EXPECT_EQ(
        play("wait 1\nvisible root/hostSim/video\ntext root/hostSim/video/countdown\n"),
        "visible root/hostSim/video true\ntext root/hostSim/video/countdown 4 秒后获得奖励\n");
    EXPECT_EQ(answers, 0);
    play("tap root/hostSim/video/skip\n");
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(play("visible root/hostSim/video\n"), "visible root/hostSim/video false\n");
}

TEST_F(HostSimOverlayTest, AnUnskippedVideoEndsWhenItsTimeIsUp) {
    withoutFilms();
    int answers = 0;
    sdk().showRewardVideoAd([&](const nlohmann::json&) { ++answers; });
    play("wait 4.9\n");
    EXPECT_EQ(answers, 0);
    play("wait 0.2\n");
    EXPECT_EQ(answers, 1);
}

// Every host window, and the host's answer to Back at the game's root, shows its Chinese
// title and what the host shows there, until its close button or Back closes it.
TEST_F(HostSimOverlayTest, AHostPanelShowsItsTitleAndLineUntilClosed) {
    const struct {
        std::string_view window;
        const char* title;
    } cases[] = {{"AvatarBack", "头像"},       {"EverydayBenefit", "每日福利"}, {"GetCash", "提现"},
                 {"InviteFriend", "邀请好友"}, {"Jiasuji", "加速器"},           {"Rank", "排行榜"}};
    for (const auto& c : cases) {
        sdk().openWindow(c.window);
        EXPECT_EQ(play("wait 0.1\ntext root/hostSim/window/title\n"),
                  std::string("text root/hostSim/window/title ") + c.title + "\n");
        const std::string line = play("text root/hostSim/window/line\n");
        EXPECT_NE(line.find("宿主应用在这里"), std::string::npos) << line;
        EXPECT_EQ(play("tap root/hostSim/window/close\nvisible root/hostSim\n"),
                  "visible root/hostSim false\n");
    }
    sdk().onBackPressed();
    EXPECT_EQ(play("wait 0.1\ntext root/hostSim/window/title\n"),
              "text root/hostSim/window/title 返回\n");
    EXPECT_EQ(play("key back\nvisible root/hostSim\n"), "visible root/hostSim false\n");
}

// The video holds Back as a phone's ad does: it plays on and pays when it ends.
TEST_F(HostSimOverlayTest, BackDuringTheVideoChangesNothing) {
    withoutFilms();
    int answers = 0;
    sdk().showRewardVideoAd([&](const nlohmann::json&) { ++answers; });
    EXPECT_EQ(play("wait 1\nkey back\nvisible root/hostSim/video\n"),
              "visible root/hostSim/video true\n");
    play("wait 4.1\n");
    EXPECT_EQ(answers, 1);
}

// With a player the video is the film over the screen: the countdown panel stays hidden, the
// film takes the taps, and only a full watch pays.
TEST_F(HostSimOverlayTest, TheFilmPaysWhenWatchedToItsEnd) {
    std::vector<nlohmann::json> answers;
    auto watch = [&](const nlohmann::json& answer) { answers.push_back(answer); };
    sdk().showRewardVideoAd(watch);
    EXPECT_EQ(play("wait 1\nvisible root/hostSim\n"), "visible root/hostSim false\n");
    EXPECT_TRUE(Service<VideoPlayer>::get().shown());
    play("tapxy 548 61\nkey back\nwait 3.9\n");
    EXPECT_TRUE(answers.empty());
    play("wait 0.2\n");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(SdkManager::isRefusal(answers[0]));
    EXPECT_FALSE(Service<VideoPlayer>::get().shown());

    sdk().showRewardVideoAd(watch);
    play("wait 3.5\ntapxy 548 61\nwait 0.1\n");
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_TRUE(SdkManager::isRefusal(answers[1]));
    EXPECT_EQ(answers[1]["msg"], "video skipped");
}

// Leaving the app during the film ends it, refused, with one answer.
TEST_F(HostSimOverlayTest, LeavingTheAppEndsTheFilmWithoutItsReward) {
    std::vector<nlohmann::json> answers;
    sdk().showRewardVideoAd([&](const nlohmann::json& answer) { answers.push_back(answer); });
    play("wait 1\n");
    SDL_Event hidden{};
    hidden.type = SDL_WINDOWEVENT;
    hidden.window.event = SDL_WINDOWEVENT_HIDDEN;
    SDL_PushEvent(&hidden);
    play("wait 0.1\n");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(SdkManager::isRefusal(answers[0]));
    play("wait 5\n");
    EXPECT_EQ(answers.size(), 1u);
}

}  // namespace
}  // namespace acre
