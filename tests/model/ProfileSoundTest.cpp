// The sound switch and the background music, over an audio player that records its calls.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/AudioPlayer.h"
#include "model/profile/Profile.h"
#include "model/profile/ProfileSound.h"
#include "platform/Preferences.h"
#include "platform/Service.h"
#include "platform/SqlitePreferences.h"

namespace acre {
namespace {

// Compares the sound rules with an exact list of the calls they cause, so a missing, extra or
// misplaced call fails a test. The fixture installs a preference store and this player as
// services, and start() then takes the steps of a game start. Instance ids count from 1, which
// lets an expected "stop 1" name the first file that really played. The interface scale is kept
// outside the call list, so a start with sound off can set it and still leave that list empty.
class RecordingAudioPlayer final : public AudioPlayer {
  public:
    std::vector<std::string> calls;
    // Lies outside the 0 and 1 the tests expect, so a start that fails to set the scale cannot
    // pass by accident.
    float uiScale = -1;  // never set
    int nextId = 1;
    bool silent = false;  // plays nothing, as without a device

    int play(const std::string& path, bool loop) override {
        // Recorded before the silent check, so a request that plays nothing still shows in the
        // list.
        calls.push_back("play " + path + (loop ? " loop" : " once"));
        // A silent play returns 0 and uses up no id: the next audible one still gets the next
        // number in the row.
        return silent ? 0 : nextId++;
    }
    void stop(int id) override { calls.push_back("stop " + std::to_string(id)); }
    void stopAll() override { calls.push_back("stopAll"); }
    void setVolume(int id, float volume) override {
        // std::to_string writes six decimals, so 0.5 is recorded as "0.500000"; the expected texts
        // rely on that.
        calls.push_back("volume " + std::to_string(id) + " " + std::to_string(volume));
    }
    void setUiVolumeScale(float scale) override { uiScale = scale; }
    float uiVolumeScale() const override { return uiScale; }
    int playUiSound(const std::string& path) override {
        calls.push_back("ui " + path);
        return 0;
    }
};

class ProfileSoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // An in-memory SQLite database starts empty, so no switch stored by one test reaches the
        // next. The services own both objects; the raw pointers hold until TearDown resets them.
        prefs = &Service<Preferences>::install(std::make_unique<SqlitePreferences>(":memory:"));
        player = &Service<AudioPlayer>::install(std::make_unique<RecordingAudioPlayer>());
        Profile::reset();
    }
    void TearDown() override {
        // Goes first, while the services that the profile's parts use are still installed.
        Profile::reset();
        Service<AudioPlayer>::reset();
        Service<Preferences>::reset();
    }
    // What the main screen does when it is made.
    ProfileSound& start() {
        ProfileSound& sound = Profile::Sound();
        sound.init();
        if (sound.isSoundOn()) sound.playBackgroundMusic(ProfileSound::kBackgroundMusic, true);
        return sound;
    }
    using Calls = std::vector<std::string>;

    Preferences* prefs = nullptr;
    RecordingAudioPlayer* player = nullptr;
};

TEST_F(ProfileSoundTest, NoSwitchStoredMeansSoundOn) {
    ProfileSound& sound = start();
    EXPECT_TRUE(sound.isSoundOn());
    EXPECT_EQ(player->uiScale, 1.0f);
    EXPECT_EQ(player->calls, (Calls{"play Sound/beijing.mp3 loop", "volume 1 1.000000"}));
    EXPECT_EQ(sound.getCurBackgroundMusic(), "Sound/beijing.mp3");
}

TEST_F(ProfileSoundTest, SwitchedOffAtStartThenOnDuringPlay) {
    prefs->setBool(ProfileSound::kSoundSwitchKey, false);
    ProfileSound& sound = start();
    EXPECT_EQ(player->uiScale, 0.0f);
    EXPECT_TRUE(player->calls.empty());

    // start() asked for no music with the switch off, so the file played here is the one
    // ProfileSound already holds without a request.
    EXPECT_TRUE(sound.toggleSound());
    // The fallback is the opposite of the expected value, so only a stored switch can pass.
    EXPECT_TRUE(prefs->getBool(ProfileSound::kSoundSwitchKey, false));
    EXPECT_EQ(player->calls, (Calls{"play Sound/beijing.mp3 loop", "volume 1 1.000000"}));
    EXPECT_EQ(player->uiScale, 0.0f);  // interface sounds wait for the next start
}

TEST_F(ProfileSoundTest, SwitchingOffStopsTheMusicAndIsKept) {
    ProfileSound& sound = start();
    player->calls.clear();
    EXPECT_FALSE(sound.toggleSound());
    EXPECT_EQ(player->calls, Calls{"stop 1"});
    EXPECT_FALSE(prefs->getBool(ProfileSound::kSoundSwitchKey, true));
    EXPECT_EQ(player->uiScale, 1.0f);

    // The next run starts silent.
    Profile::reset();
    // Cleared after the reset, so calls made by the reset itself do not count. The preferences
    // stay installed, which is how the new ProfileSound finds the stored false.
    player->calls.clear();
    start();
    EXPECT_EQ(player->uiScale, 0.0f);
    EXPECT_TRUE(player->calls.empty());
}

TEST_F(ProfileSoundTest, TheRegistryRunsInitAtFirstUse) {
    prefs->setBool(ProfileSound::kSoundSwitchKey, false);
    Profile::Sound();
    EXPECT_EQ(player->uiScale, 0.0f);
}

TEST_F(ProfileSoundTest, StartingAFileAgainStopsItsFirstInstance) {
    ProfileSound& sound = start();
    sound.playBackgroundMusic(ProfileSound::kBackgroundMusic, true);
    // The old instance is stopped before the new one starts, so two copies of a file never overlap
    // here.
    EXPECT_EQ(player->calls, (Calls{"play Sound/beijing.mp3 loop", "volume 1 1.000000", "stop 1",
                                    "play Sound/beijing.mp3 loop", "volume 2 1.000000"}));
}

TEST_F(ProfileSoundTest, PlayingWhileOffOnlyRemembersTheMusic) {
    prefs->setBool(ProfileSound::kSoundSwitchKey, false);
    ProfileSound& sound = start();
    sound.playBackgroundMusic("Sound/other.mp3", true);
    EXPECT_EQ(sound.getCurBackgroundMusic(), "Sound/other.mp3");
    sound.playBackgroundMusic("Sound/click.mp3", false);  // not looping: not the music
    EXPECT_EQ(sound.getCurBackgroundMusic(), "Sound/other.mp3");
    sound.playBackgroundMusic("", true);
    EXPECT_EQ(sound.getCurBackgroundMusic(), "");
    EXPECT_TRUE(player->calls.empty());
}

TEST_F(ProfileSoundTest, StopsAndVolumeReachOnlyKnownInstances) {
    ProfileSound& sound = start();                       // beijing: 1
    sound.playBackgroundMusic("Sound/other.mp3", true);  // other: 2
    player->calls.clear();
    sound.setBackgroundMusicVolume(0.5f);
    sound.stopBackgroundMusic("Sound/none.mp3");
    sound.stopBackgroundMusic(ProfileSound::kBackgroundMusic);
    sound.stopAllBackgroundMusic();
    sound.stopAllBackgroundMusic();
    // The volume goes to instance 2 alone, the music started last, though 1 still plays. The
    // unknown file causes no call, and once "stop 1" is out, stopping the rest reaches just 2; the
    // repeat finds nothing left.
    EXPECT_EQ(player->calls, (Calls{"volume 2 0.500000", "stop 1", "stop 2"}));
}

TEST_F(ProfileSoundTest, AFileThatCannotPlayLeavesNoInstance) {
    player->silent = true;
    ProfileSound& sound = start();
    sound.stopAllBackgroundMusic();
    // The id 0 is not kept: no volume call follows it and the later stop has nothing to address.
    EXPECT_EQ(player->calls, Calls{"play Sound/beijing.mp3 loop"});
}

// Announced as on its way, the music is not asked of the player (which would log a missing
// file) until it arrives, whatever the switch did meanwhile; once there it plays as any file.
TEST_F(ProfileSoundTest, MusicOnItsWayIsAskedForOnlyOnceItArrives) {
    Profile::Sound().musicComesLater(ProfileSound::kBackgroundMusic);
    ProfileSound& sound = start();
    // Off and on again: switching on would normally play the current music, so this shows that the
    // announcement holds that back too.
    sound.toggleSound();
    sound.toggleSound();
    EXPECT_EQ(player->calls, Calls{});
    EXPECT_EQ(sound.getCurBackgroundMusic(), ProfileSound::kBackgroundMusic);
    // The arrival itself starts the music as instance 1, which is why the explicit play after it
    // stops 1 and starts 2.
    sound.musicArrived(ProfileSound::kBackgroundMusic);
    sound.playBackgroundMusic(ProfileSound::kBackgroundMusic, true);
    EXPECT_EQ(player->calls, (Calls{"play Sound/beijing.mp3 loop", "volume 1 1.000000", "stop 1",
                                    "play Sound/beijing.mp3 loop", "volume 2 1.000000"}));
}

// The page fetches the music after the start: on arrival it starts only where the main screen
// asked for it and could not play it.
TEST_F(ProfileSoundTest, MusicThatArrivesLaterStartsOnlyWhereItWasMissing) {
    struct Case {
        const char* what;
        bool switchedOn;
        bool mainScreen;  // the main screen asked for the music before it arrived
        bool missing;     // that first start played nothing
        const char* arrived;
        Calls expected;
    };
    const Case cases[] = {
        {"missing at the main screen",
         true,
         true,
         true,
         "Sound/beijing.mp3",
         {"play Sound/beijing.mp3 loop", "volume 1 1.000000"}},
        {"another file", true, true, true, "Sound/click.mp3", {}},
        {"already playing", true, true, false, "Sound/beijing.mp3", {}},
        {"before the main screen", true, false, true, "Sound/beijing.mp3", {}},
        {"switched off", false, true, true, "Sound/beijing.mp3", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Profile::reset();
        prefs->setBool(ProfileSound::kSoundSwitchKey, c.switchedOn);
        // Silent during the start alone: the first play then yields no instance, while the arrival
        // below meets a player that works.
        player->silent = c.missing;
        ProfileSound& sound = c.mainScreen ? start() : Profile::Sound();
        player->silent = false;
        // Earlier cases may have used up ids; counting from 1 again keeps "volume 1" right for
        // whichever case plays.
        player->nextId = 1;
        player->calls.clear();
        sound.musicArrived(c.arrived);
        EXPECT_EQ(player->calls, c.expected);
    }
}

}  // namespace
}  // namespace acre
