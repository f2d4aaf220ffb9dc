/*
 * Plays looping files as the mixer's single music stream and other files as chunks on a fixed set
 * of channels, handing out ids for both from one counter. Sound requests pass through open(),
 * which does its work on the first call and afterwards repeats the answer. play() then resolves
 * the path and takes the music or the chunk route. stop() and setVolume() trace an id back to the
 * music or to the channel it still owns, so an id whose sound has ended or was replaced does
 * nothing.
 */
#include "engine/SdlAudioPlayer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/Log.h"

namespace acre {
namespace {

int mixVolume(float volume) {
    return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<AudioPlayer> AudioPlayer::makeDefault() {
    return std::make_unique<SdlAudioPlayer>();
}

SdlAudioPlayer::SdlAudioPlayer(bool openDevice) : resolver_(plainFileResolver()) {
    if (openDevice) mixer_ = loadMixerLibrary();
}

bool SdlAudioPlayer::open() {
    if (opened_) return device_;
    // Set before the steps that can fail, so a failed start is not tried again on every sound.
    opened_ = true;
    if (!mixer_.valid()) return false;  // silent from the start
    // Waits here until the library's loading has finished, if it has not yet.
    mix_ = mixer_.get();
    if (!mix_) {
        Log::warn("audio: no audio device (no SDL2_mixer): sound is off");
        warned_ = true;
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warn("audio: no audio device ({}): sound is off", SDL_GetError());
        warned_ = true;
        return false;
    }
    // Kept apart from device_: opening the mixer can still fail below, and the destructor must
    // then shut the subsystem down all the same.
    audioSubsystem_ = true;
    mix_->Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (mix_->Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::warn("audio: no audio device ({}): sound is off", Mix_GetError());
        warned_ = true;
        return false;
    }
    mix_->Mix_AllocateChannels(kChannels);
    device_ = true;
    return true;
}

SdlAudioPlayer::~SdlAudioPlayer() {
    if (device_) {
        // Playback stops before anything is freed, so nothing is mixed from memory that is going
        // away.
        mix_->Mix_HaltChannel(-1);
        mix_->Mix_HaltMusic();
        if (music_) mix_->Mix_FreeMusic(music_);
        for (auto& [path, c] : chunks_) mix_->Mix_FreeChunk(c);
        mix_->Mix_CloseAudio();
    }
    if (audioSubsystem_) {
        mix_->Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

std::optional<SdlAudioPlayer::DeviceFormat> SdlAudioPlayer::deviceFormat() {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (!open() || !mix_->Mix_QuerySpec(&rate, &format, &channels) || format != AUDIO_S16SYS)
        return std::nullopt;
    return DeviceFormat{rate, channels};
}

bool SdlAudioPlayer::setPostMix(void (*mix)(void*, Uint8*, int), void* arg) {
    if (!open()) return false;
    mix_->Mix_SetPostMix(mix, arg);
    return true;
}

void SdlAudioPlayer::setPathResolver(PathResolver resolver) {
    resolver_ = resolver ? std::move(resolver) : plainFileResolver();
}

int SdlAudioPlayer::play(const std::string& path, bool loop) {
    if (!open()) {
        // A failed open() has already warned; this covers the player that was made silent, once.
        if (!warned_) Log::warn("audio: no audio device: sound is off");
        warned_ = true;
        return 0;
    }
    const std::string file = resolver_(path);
    if (file.empty()) {
        Log::error("audio: sound not found: {}", path);
        return 0;
    }
    return loop ? playMusic(file) : playOnce(file);
}

int SdlAudioPlayer::playMusic(const std::string& file) {
    // Loaded before the old loop is halted, so an unreadable file leaves the current music
    // playing.
    Mix_Music* music = mix_->Mix_LoadMUS(file.c_str());
    if (!music) {
        Log::error("audio: cannot read {}: {}", file, Mix_GetError());
        return 0;
    }
    mix_->Mix_HaltMusic();
    if (music_) mix_->Mix_FreeMusic(music_);
    music_ = music;
    musicId_ = 0;
    if (mix_->Mix_PlayMusic(music_, -1) != 0) {
        Log::error("audio: cannot play {}: {}", file, Mix_GetError());
        return 0;
    }
    mix_->Mix_VolumeMusic(MIX_MAX_VOLUME);
    musicId_ = nextId_++;
    return musicId_;
}

Mix_Chunk* SdlAudioPlayer::chunk(const std::string& file) {
    auto found = chunks_.find(file);
    if (found != chunks_.end()) return found->second;
    // The final 1 makes the mixer close the file handle. A failed load is not stored, so the next
    // play tries again.
    Mix_Chunk* c = mix_->Mix_LoadWAV_RW(SDL_RWFromFile(file.c_str(), "rb"), 1);
    if (!c) {
        Log::error("audio: cannot read {}: {}", file, Mix_GetError());
        return nullptr;
    }
    chunks_[file] = c;
    return c;
}

int SdlAudioPlayer::playOnce(const std::string& file) {
    Mix_Chunk* c = chunk(file);
    if (!c) return 0;
    const int channel = mix_->Mix_PlayChannelTimed(-1, c, 0, -1);
    if (channel < 0 || channel >= kChannels) {
        Log::warn("audio: no free channel for {}: {}", file, Mix_GetError());
        return 0;
    }
    mix_->Mix_Volume(channel, MIX_MAX_VOLUME);
    // Overwrites the former owner, so an older id can no longer reach this channel.
    channelOwner_[size_t(channel)] = nextId_;
    return nextId_++;
}

int SdlAudioPlayer::channelOf(int id) const {
    if (id <= 0) return -1;
    for (int ch = 0; ch < kChannels; ++ch) {
        if (channelOwner_[size_t(ch)] == id && mix_->Mix_Playing(ch)) return ch;
    }
    return -1;
}

// Nothing plays before the device is opened by a sound: stopping and volumes leave it closed.
void SdlAudioPlayer::stop(int id) {
    // musicId_ is 0 while no loop plays, so a failed play's id of 0 must be turned away before the
    // comparison.
    if (!device_ || id <= 0) return;
    if (id == musicId_) {
        mix_->Mix_HaltMusic();
        musicId_ = 0;
        return;
    }
    if (const int ch = channelOf(id); ch >= 0) mix_->Mix_HaltChannel(ch);
}

void SdlAudioPlayer::stopAll() {
    if (!device_) return;
    mix_->Mix_HaltMusic();
    mix_->Mix_HaltChannel(-1);
    musicId_ = 0;
}

void SdlAudioPlayer::setVolume(int id, float volume) {
    if (!device_ || id <= 0) return;
    if (id == musicId_) {
        mix_->Mix_VolumeMusic(mixVolume(volume));
    } else if (const int ch = channelOf(id); ch >= 0) {
        mix_->Mix_Volume(ch, mixVolume(volume));
    }
}

void SdlAudioPlayer::setUiVolumeScale(float scale) {
    uiScale_ = std::clamp(scale, 0.0f, 1.0f);
}

int SdlAudioPlayer::playUiSound(const std::string& path) {
    if (uiScale_ <= 0) return 0;
    const int id = play(path, false);
    // The scale is applied once at the start; sounds already running keep theirs when it changes.
    setVolume(id, uiScale_);
    return id;
}

}  // namespace acre
