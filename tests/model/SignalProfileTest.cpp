/*
 * Checks the lookups by name that the model offers for signals and profiles. A known name leads to
 * a fixed id or to one shared object, the same at each request, and an unknown one to nullopt or
 * null. The signal ids depend on which group is asked for first in the process, so that test is
 * sensitive to what runs before it.
 */
#include <gtest/gtest.h>

#include "ProfileFixture.h"
#include "model/profile/ProfileGame.h"
#include "model/profile/ProfileSound.h"
#include "model/signal/Signal.h"
#include "model/signal/SignalGamePlay.h"
#include "platform/Log.h"

namespace acre {
namespace {

// The first group asked for in a process takes the first ids of the global counter.
TEST(Signal, GamePlayIdsAreFixedInTheirOrder) {
    const SignalGamePlay& g = SignalGamePlay::get();
    const std::pair<const char*, int> expected[] = {
        {"RefreshMainLandShow", 60001},         {"MatureFlyAni", 60002},
        {"RefreshGoldCoinNum", 60003},          {"RefreshRedEnvelopesNum", 60004},
        {"RefreshRotateTurntableCount", 60005}, {"RefreshDuty", 60006},
        {"RefreshSomeOneDutyItem", 60007},      {"RefreshQuest", 60008},
    };
    for (const auto& [name, id] : expected) EXPECT_EQ(Signal::id("GamePlay", name), id) << name;
    EXPECT_EQ(g.RefreshMainLandShow, 60001);
    EXPECT_EQ(g.RefreshQuest, 60008);
    EXPECT_EQ(&g, Signal::get("GamePlay"));  // built once
    EXPECT_EQ(Signal::id("GamePlay", "NoSuchSignal"), std::nullopt);
    // Capturing starts just before the failing lookup, so the line found must come from it.
    LogCapture log;
    EXPECT_EQ(Signal::get("Login"), nullptr);
    EXPECT_TRUE(log.contains("Login"));
}

class ProfileRegistryTest : public test::ProfileFixture {};

TEST_F(ProfileRegistryTest, ProfilesAreMadeOnceByKey) {
    ProfileBase* game = Profile::get("Game");
    ASSERT_NE(game, nullptr);
    // The keyed lookup and the typed accessor must share one object, or changes made through one
    // would be missed by the other.
    EXPECT_EQ(game, &Profile::Game());
    EXPECT_NE(dynamic_cast<ProfileGame*>(game), nullptr);
    EXPECT_EQ(Profile::get("Sound"), &Profile::Sound());
    EXPECT_NE(dynamic_cast<ProfileSound*>(Profile::get("Sound")), nullptr);
    LogCapture log;
    EXPECT_EQ(Profile::get("Duty"), nullptr);
    EXPECT_TRUE(log.contains("Duty"));
}

}  // namespace
}  // namespace acre
