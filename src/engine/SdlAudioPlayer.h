// The AudioPlayer on SDL2_mixer. Looping files stream as music (one at a time: a new loop
// replaces the old one); files played once are decoded and kept as chunks on mixer channels.
// Without an audio device (headless, or none found) it stays silent, logs that once and
// returns 0 for every play. The device is opened when sound is first asked for, by then
// SDL2_mixer is usually in (MixerLibrary.h).
#pragma once

#include <SDL_mixer.h>

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/AudioPlayer.h"
#include "engine/MixerLibrary.h"
#include "engine/PathResolver.h"

namespace acre {

class SdlAudioPlayer final : public AudioPlayer {
  public:
    static constexpr int kChannels = 16;

    // `openDevice` false: silent from the start (headless runs).
    explicit SdlAudioPlayer(bool openDevice = true);
    ~SdlAudioPlayer() override;
    SdlAudioPlayer(const SdlAudioPlayer&) = delete;
    SdlAudioPlayer& operator=(const SdlAudioPlayer&) = delete;

    bool hasDevice() { return open(); }
    // Null puts back plainFileResolver().
    void setPathResolver(PathResolver resolver);

    int play(const std::string& path, bool loop) override;
    void stop(int id) override;
    void stopAll() override;
    void setVolume(int id, float volume) override;
    void setUiVolumeScale(float scale) override;
    float uiVolumeScale() const override { return uiScale_; }
    int playUiSound(const std::string& path) override;

    // What the device plays: 16-bit samples at `rate`, `channels` interleaved. Nothing
    // without a device, or when the device took another sample format.
    struct DeviceFormat {
        int rate = 0;
        int channels = 0;
    };
    std::optional<DeviceFormat> deviceFormat();
    // Mixes `mix` into what the device plays, after the channels and the music (a film's
    // sound); null takes it out, and when that returns `mix` is not running. False without a
    // device.
    bool setPostMix(void (*mix)(void* arg, Uint8* stream, int bytes), void* arg);

  private:
    // Opens the device the first time; whether there is one.
    bool open();
    int playMusic(const std::string& file);
    int playOnce(const std::string& file);
    Mix_Chunk* chunk(const std::string& file);
    // Whether `id` still owns what it started (a channel is reused, music is replaced).
    int channelOf(int id) const;

    std::shared_future<const MixerLibrary*> mixer_;  // none: silent from the start
    const MixerLibrary* mix_ = nullptr;              // mixer_'s value: loaded once for the program
    bool opened_ = false;
    bool device_ = false;
    bool audioSubsystem_ = false;
    bool warned_ = false;
    PathResolver resolver_;
    float uiScale_ = 1;
    int nextId_ = 1;
    Mix_Music* music_ = nullptr;  // owned, as are the chunks: freed before the mixer closes
    int musicId_ = 0;
    std::vector<int> channelOwner_ = std::vector<int>(kChannels, 0);
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
};

}  // namespace acre
