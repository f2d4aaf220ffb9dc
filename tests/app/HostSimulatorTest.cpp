/*
 * Drives a simulated SDK host through the calls the game makes on SdkManager, and in two tests
 * catches the raw text of its answers at HostTransport instead. Each test has its own temporary
 * data folder and a manual clock, so stored copies and video time depend only on what the test
 * does. A restart swaps the manager and the host but keeps the folder, which is how an upload made
 * in one run is seen in the next.
 */
#include "app/HostSimulator.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/manager/SdkManager.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Service.h"
#include "support/TempDir.h"

namespace acre {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

class HostSimulatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Service<FileSystem>::install(std::make_unique<FileSystem>(dir_.str()));
        clock_ = &Service<Clock>::install(std::make_unique<ManualClock>(1767225600.0));
        startHost();
    }
    void TearDown() override {
        Service<SdkManager>::reset();
        Service<HostTransport>::reset();
        // The handler is static, so it outlives the transport just reset. Some tests install
        // lambdas that capture their own locals, and these must not stay behind for the next test.
        HostTransport::setAnswerHandler({});
        Service<Clock>::reset();
        Service<FileSystem>::reset();
    }
    // A fresh host process over the same data folder.
    void startHost() {
        // The old manager goes before its transport is replaced, and host_ is reassigned at once
        // because the previous simulator dies with the swap.
        Service<SdkManager>::reset();
        host_ = &Service<HostTransport>::install(std::make_unique<HostSimulator>(3.0));
    }
    json initAnswer() {
        json got;
        // The callback writes to a local by reference, so this relies on the answer arriving
        // before initSDK returns. With no answer, got stays null.
        sdk().initSDK([&](const json& a) { got = a; });
        return got;
    }
    fs::path cloudFile() const { return dir_ / "host-sim" / "cloud.json"; }
    void writeCloud(const std::string& text) {
        fs::create_directories(cloudFile().parent_path());
        // Binary mode keeps the bytes exact, and the temporary stream closes at the end of the
        // statement, so the text is on disk before a host reads it.
        std::ofstream(cloudFile(), std::ios::binary) << text;
    }
    std::string readCloud() const {
        std::ifstream in(cloudFile(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    test::TempDir dir_;
    ManualClock* clock_ = nullptr;
    HostSimulator* host_ = nullptr;
};

TEST_F(HostSimulatorTest, WithoutACloudFileTheHostIsReadyWithNoCopy) {
    EXPECT_EQ(HostSimulator::cloudPath(), cloudFile().string());
    const json a = initAnswer();
    EXPECT_EQ(a["action"], "initsdk");
    EXPECT_EQ(a["result"], true);
    EXPECT_EQ(a["message"], "");
    EXPECT_FALSE(fs::exists(cloudFile()));  // asking does not create one
}

TEST_F(HostSimulatorTest, AHandWrittenCopyIsHandedOnAsWritten) {
    const std::string copies[] = {
        "{\n  \"saveTime\": 1767225000,\n  \"GoldCoinNum\": 900\n}\n",
        "not a record",  // a broken copy too: what the game makes of it is the game's to show
    };
    for (const auto& text : copies) {
        writeCloud(text);
        // A new host and manager per copy, so the second round does not ask a manager that was
        // already initialised in the first.
        startHost();
        const json a = initAnswer();
        EXPECT_EQ(a["result"], true);
        EXPECT_EQ(a["message"], text);
    }
}

TEST_F(HostSimulatorTest, AnUploadBecomesTheCopyOfTheNextStart) {
    writeCloud(R"({"saveTime":1})");
    int answers = 0;
    sdk().initSDK([&](const json&) { ++answers; });
    const std::string record = R"({"saveTime":1767225600,"GoldCoinNum":12})";
    sdk().sendMessage(record);
    EXPECT_EQ(readCloud(), record);

    startHost();
    EXPECT_EQ(initAnswer()["message"], record);
    // The first run's callback is not called again by the restarted host.
    EXPECT_EQ(answers, 1);
}

TEST_F(HostSimulatorTest, AnUnreadableCopyIsNeitherReadyNorReplaced) {
    fs::create_directories(cloudFile());  // a folder where the file belongs
    LogCapture log;
    const json a = initAnswer();
    EXPECT_EQ(a["result"], false);
    // A missing message sets this failure apart from having no copy, which answers true with an
    // empty message.
    EXPECT_FALSE(a.contains("message"));
    EXPECT_TRUE(log.contains("cannot be read"));
    EXPECT_TRUE(fs::is_directory(cloudFile()));
}

TEST_F(HostSimulatorTest, AnUploadWithoutMessageTextStoresNothing) {
    writeCloud("kept");
    json got;
    // As a broken caller would send it, straight down the transport.
    HostTransport::setAnswerHandler([&](std::string_view text) { got = json::parse(text); });
    host_->call("CGGameInfo", {{"message", 5}});
    EXPECT_EQ(got["ret"], 1);
    EXPECT_EQ(readCloud(), "kept");
}

TEST_F(HostSimulatorTest, RewardedVideoIsAnsweredWhenItsTimeIsUp) {
    int rewarded = 0;
    sdk().showRewardVideoAd([&](const json& a) { rewarded += !SdkManager::isRefusal(a); });
    EXPECT_EQ(rewarded, 0);
    ASSERT_TRUE(host_->videoSecondsLeft());
    EXPECT_DOUBLE_EQ(*host_->videoSecondsLeft(), 3.0);

    clock_->advance(2.9);
    host_->update();
    EXPECT_EQ(rewarded, 0);
    // The tolerance is needed because doubles near 1767225600 are about 2.4e-7 apart, so 3.0 - 2.9
    // does not come out as exactly 0.1.
    EXPECT_NEAR(*host_->videoSecondsLeft(), 0.1, 1e-6);

    clock_->advance(0.1);
    host_->update();
    EXPECT_EQ(rewarded, 1);
    EXPECT_FALSE(host_->videoSecondsLeft());
    host_->update();
    EXPECT_EQ(rewarded, 1);
}

TEST_F(HostSimulatorTest, SkippingEndsTheVideoWithTheSameAnswer) {
    std::vector<json> got;
    sdk().showRewardVideoAd([&](const json& a) { got.push_back(a); });
    sdk().showRewardVideoAd([&](const json& a) { got.push_back(a); });  // busy, not sent
    // The one answer so far is the refusal of the second request, given at once; the first video's
    // answer follows as got[1].
    ASSERT_EQ(got.size(), 1u);
    host_->skipVideo();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1], json({{"msg", "OK"}, {"ret", 0}, {"action", "RewardVideoAd"}}));
    host_->skipVideo();  // nothing plays: nothing happens
    EXPECT_EQ(got.size(), 2u);
}

TEST_F(HostSimulatorTest, AVideoAskedForFromTheRewardStartsAfresh) {
    int rewarded = 0;
    std::function<void(const json&)> watch = [&](const json&) {
        // Runs inside skipVideo. The first reward makes the count 1 and asks again, so the host
        // must have finished with the old video before it answers; the second makes it 2 and
        // stops.
        if (++rewarded < 2) sdk().showRewardVideoAd(watch);
    };
    sdk().showRewardVideoAd(watch);
    host_->skipVideo();
    ASSERT_TRUE(host_->videoSecondsLeft());
    EXPECT_DOUBLE_EQ(*host_->videoSecondsLeft(), 3.0);
    host_->skipVideo();
    EXPECT_EQ(rewarded, 2);
}

TEST_F(HostSimulatorTest, HostWindowsAreTakenByName) {
    LogCapture log;
    sdk().openWindow(SdkManager::WINDOWS::Rank);
    EXPECT_EQ(host_->hostWindow(), "Rank");
    EXPECT_TRUE(log.contains("callback is nil: OpenWindow"));

    json got;
    // From here the raw answer lands in got, where ret 1 marks the refusal.
    HostTransport::setAnswerHandler([&](std::string_view text) { got = json::parse(text); });
    sdk().openWindow("Shop");
    EXPECT_EQ(got["ret"], 1);
    EXPECT_EQ(host_->hostWindow(), "Rank");  // an unknown name shows nothing
    host_->closeHostWindow();
    EXPECT_FALSE(host_->hostWindow());
}

TEST_F(HostSimulatorTest, OtherMethodsGetTheLoopBackAnswer) {
    json got;
    sdk().showAInterstitial([&](const json& a) { got = a; });
    EXPECT_EQ(got, json({{"msg", "OK"}, {"ret", 0}, {"action", "ShowAInterstitial"}}));
    EXPECT_EQ(sdk().getPlatform(), json(20));  // a host that names no platform
}

}  // namespace
}  // namespace acre
