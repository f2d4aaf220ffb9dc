// The game as the acre executable starts it: the record's outward calls are wired.
#include <gtest/gtest.h>

#include <fstream>

#include "app/Application.h"
#include "engine/AudioPlayer.h"
#include "engine/FrameLoop.h"
#include "framework/GameConfig.h"
#include "framework/manager/SdkManager.h"
#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Service.h"
#include "support/GameWorld.h"
#include "support/TempDir.h"
#include "ui/UIPackage.h"

namespace acre {
namespace {

TEST(GameStart, TheDefaultAvatarIsAShippedResourceFetchedByThePlainGet) {
    test::TempDir home;
    const std::string script = (home / "play.txt").string();
    std::ofstream(script) << "wait 1\n";
    AppOptions o;
    o.headless = true;
    o.clock = 1767225600.0;
    o.dataDir = (home / "data").string();
    o.script = script;
    {
        // The inner block destroys the Application before resetWholeWorld clears what it leaves
        // behind.
        Application app(o);
        ASSERT_TRUE(app.init());
        ASSERT_EQ(app.run(), 0);
        const std::string url = Profile::Game().GetHeadUrl();
        EXPECT_EQ(url, "res://ui/Common/img/avatar_default.svg");
        // The two start out opposite to their expected ends. "unset" makes the last check prove
        // that the callback ran with no body; an empty start would pass even if no answer came.
        std::optional<std::string> avatar, missing = std::string("unset");
        Profile::Game().httpGet(url,
                                [&](std::optional<std::string> body) { avatar = std::move(body); });
        Profile::Game().httpGet("res://no/such.png", [&](std::optional<std::string> body) {
            missing = std::move(body);
        });
        EXPECT_FALSE(avatar);  // answers come on a later frame
        // run() has returned, so the frames that deliver the answers are stepped by hand.
        app.loop().step(2);
        ASSERT_TRUE(avatar);
        EXPECT_NE(avatar->find("<svg"), std::string::npos);
        EXPECT_FALSE(missing);
    }
    test::resetWholeWorld();
}

}  // namespace
}  // namespace acre

namespace acre {
namespace {

// Sounds are named by resource name, like pictures, and found on the same search paths.
TEST(GameStart, TheBackgroundMusicIsFoundOnTheSearchPaths) {
    test::TempDir home;
    AppOptions o;
    o.headless = true;
    o.dataDir = (home / "data").string();
    // Capturing starts before the Application exists, so lines logged during init are searched
    // too.
    LogCapture log;
    {
        Application app(o);
        ASSERT_TRUE(app.init());
        AudioPlayer& audio = Service<AudioPlayer>::get();
        const int id = audio.play("Sound/beijing.mp3", true);
        audio.stopAll();
        // Checked ahead of the skip, so a wrong search path still fails on a machine without
        // sound. The id is checked only when a device is there.
        EXPECT_FALSE(log.contains("sound not found")) << "the music was looked up off the paths";
        if (log.contains("sound is off")) GTEST_SKIP() << "no audio device, not even a dummy one";
        EXPECT_NE(id, 0);
    }
    test::resetWholeWorld();
}

}  // namespace
}  // namespace acre
