/*
 * Checks how answers from the host reach the game. Code calls a method through
 * Service<HostTransport>, and the answer arrives as JSON text at one static handler, not in the
 * returned HostReply. That handler is shared by the whole process, so each test starts from the
 * empty state the previous TearDown left.
 */
#include "platform/HostTransport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <vector>

#include "platform/Log.h"
#include "platform/LoopbackTransport.h"
#include "platform/Service.h"

namespace acre {
namespace {

class HostTransportTest : public ::testing::Test {
  protected:
    void TearDown() override {
        // The handlers capture locals of the test body by reference, so they must not stay
        // installed once it has ended.
        HostTransport::setAnswerHandler({});
        Service<HostTransport>::reset();
    }
};

TEST_F(HostTransportTest, LoopBackAnswersWithinTheCallAndReturnsNothing) {
    std::vector<nlohmann::json> answers;
    HostTransport::setAnswerHandler(
        [&](std::string_view text) { answers.push_back(nlohmann::json::parse(text)); });
    struct Case {
        const char* method;
        const char* action;
    };
    // The action is not always the method name: initSdk answers as initsdk, while getPlatform
    // keeps its name.
    const Case cases[] = {
        {"initSdk", "initsdk"},
        {"showRewardVideoAd", "RewardVideoAd"},
        {"showAInterstitial", "ShowAInterstitial"},
        {"CGGameInfo", "CGGameInfo"},
        {"getPlatform", "getPlatform"},
        {"loadRewardedVideoAd", "loadRewardedVideoAd"},
    };
    for (const auto& c : cases) {
        answers.clear();
        const HostReply reply = Service<HostTransport>::get().call(c.method, {{"k", 1}});
        EXPECT_FALSE(reply.ok) << c.method;
        EXPECT_FALSE(reply.value) << c.method;
        ASSERT_EQ(answers.size(), 1u) << c.method;
        EXPECT_EQ(answers[0], nlohmann::json({{"msg", "OK"}, {"ret", 0}, {"action", c.action}}));
    }
}

TEST_F(HostTransportTest, AnswerWithoutEntryPointIsLoggedAndDropped) {
    LogCapture log;
    HostTransport::deliverAnswer(R"({"action":"initsdk","token":"secret"})");
    // The text is 37 characters long; its size is logged in place of its content.
    EXPECT_TRUE(log.contains("host answer of 37 bytes with no entry point installed, dropped"));
    EXPECT_FALSE(log.contains("secret"));
}

TEST_F(HostTransportTest, AHandlerMayReplaceItselfWhileItRuns) {
    std::vector<int> order;
    HostTransport::setAnswerHandler([&](std::string_view) {
        order.push_back(1);
        // This replaces the function that is running now, so delivery must not run it from the
        // slot being overwritten. The new handler first sees the next answer.
        HostTransport::setAnswerHandler([&](std::string_view) { order.push_back(2); });
    });
    HostTransport::deliverAnswer("{}");
    HostTransport::deliverAnswer("{}");
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace acre
