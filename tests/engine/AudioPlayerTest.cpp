/*
 * Runs SdlAudioPlayer against the real SDL_mixer with a generated WAV, choosing the audio driver
 * through SDL_AUDIODRIVER. One test leaves the player without a device and expects each play to
 * return 0 and one log line per player. The other plays into the dummy driver and checks the ids
 * it gets against SDL_mixer's global state. The variable has to be set before a player is
 * constructed.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "engine/SdlAudioPlayer.h"
#include "platform/Log.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace acre {
namespace {

using test::ScopedEnv;

// A second of 16-bit mono silence.
void writeWav(const std::filesystem::path& path) {
    const uint32_t rate = 22050, samples = rate, bytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 36 of remaining header plus 44100 of samples
    // gives 44136.
    u32(36 + bytes);
    out << "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out << "data";
    u32(bytes);
    out << std::string(bytes, '\0');
}

int countLines(const LogCapture& log, const std::string& needle) {
    int n = 0;
    // Counts lines, not occurrences: a line holding the needle twice adds one.
    for (const auto& line : log.lines()) n += line.find(needle) != std::string::npos;
    return n;
}

TEST(SdlAudioPlayer, WithoutADeviceItIsSilentAndSaysSoOnce) {
    test::TempDir dir;
    writeWav(dir / "click.wav");
    LogCapture log;
    {
        ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
        SdlAudioPlayer player;
        EXPECT_FALSE(player.hasDevice());
        EXPECT_EQ(player.play((dir / "click.wav").string(), false), 0);
        EXPECT_EQ(player.play((dir / "click.wav").string(), true), 0);
        EXPECT_EQ(player.playUiSound((dir / "click.wav").string()), 0);
        // Id 1 was never handed out, so these calls must cope with an unknown id as well as with
        // no device.
        player.stop(1);
        player.setVolume(1, 0.5f);
        player.stopAll();
    }
    EXPECT_EQ(countLines(log, "sound is off"), 1);

    LogCapture headless;
    SdlAudioPlayer off(false);
    EXPECT_EQ(off.play((dir / "click.wav").string(), true), 0);
    EXPECT_EQ(off.play((dir / "click.wav").string(), true), 0);
    EXPECT_EQ(countLines(headless, "sound is off"), 1);
}

// SDL's dummy audio driver: a device that plays into nothing.
TEST(SdlAudioPlayer, PlaysStopsAndReplacesMusic) {
    test::TempDir dir;
    writeWav(dir / "music.wav");
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    SdlAudioPlayer player;
    ASSERT_TRUE(player.hasDevice());
    player.setPathResolver([&](const std::string& name) {
        return name == "missing.mp3" ? std::string() : (dir / name).string();
    });

    const int first = player.play("music.wav", true);
    EXPECT_GT(first, 0);
    EXPECT_TRUE(Mix_PlayingMusic());
    // Ids keep rising, so the id of replaced music cannot match the music that took its place.
    const int second = player.play("music.wav", true);
    EXPECT_GT(second, first);
    player.stop(first);  // already replaced: the new music keeps playing
    EXPECT_TRUE(Mix_PlayingMusic());
    player.setVolume(second, 0.5f);
    // -1 reads the volume without changing it: half of 128 is 64.
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    player.stop(second);
    EXPECT_FALSE(Mix_PlayingMusic());

    const int once = player.play("music.wav", false);
    EXPECT_GT(once, second);
    // Counts mixer channels, which exclude the music stream, so a sound played once runs on a
    // channel.
    EXPECT_EQ(Mix_Playing(-1), 1);
    player.stop(once);
    EXPECT_EQ(Mix_Playing(-1), 0);

    player.setUiVolumeScale(0.25f);
    const int click = player.playUiSound("music.wav");
    EXPECT_GT(click, 0);
    int clickChannels = 0;
    // The id is not used as a channel number, so the channel is found by scanning.
    for (int ch = 0; ch < SdlAudioPlayer::kChannels; ++ch) {
        if (!Mix_Playing(ch)) continue;
        ++clickChannels;
        EXPECT_EQ(Mix_Volume(ch, -1), MIX_MAX_VOLUME / 4);
    }
    EXPECT_EQ(clickChannels, 1);
    player.setUiVolumeScale(0);
    EXPECT_EQ(player.playUiSound("music.wav"), 0);
    player.stopAll();

    LogCapture log;
    EXPECT_EQ(player.play("missing.mp3", true), 0);
    EXPECT_TRUE(log.contains("sound not found: missing.mp3"));
}

}  // namespace
}  // namespace acre
