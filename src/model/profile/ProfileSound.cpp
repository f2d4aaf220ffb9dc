/*
 * Keeps background music in step with the stored switch, holding one player instance per file
 * path. Starting a path replaces its earlier instance, and a path still on its way is held back
 * until its arrival is reported. The current looping path outlives stops and refused starts, which
 * lets a late arrival begin playing.
 */
#include "model/profile/ProfileSound.h"

#include <algorithm>

#include "engine/AudioPlayer.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Service.h"

namespace acre {

void ProfileSound::init() {
    Service<AudioPlayer>::get().setUiVolumeScale(isSoundOn() ? 1.0f : 0.0f);
}

bool ProfileSound::isSoundOn() const {
    return Service<Preferences>::get().getBool(kSoundSwitchKey, true);
}

bool ProfileSound::toggleSound() {
    const bool on = !isSoundOn();
    // Stored before the music starts, because playBackgroundMusic reads the switch again and would
    // refuse to play on the old value.
    Service<Preferences>::get().setBool(kSoundSwitchKey, on);
    if (on)
        playBackgroundMusic(kBackgroundMusic, true);
    else
        stopAllBackgroundMusic();
    return on;
}

void ProfileSound::playBackgroundMusic(const std::string& path, bool loop) {
    if (loop) current_ = path;
    if (path.empty()) return;
    stopBackgroundMusic(path);
    if (!isBackgroundOn() || !isSoundOn()) return;
    if (onItsWay_.count(path)) {
        Log::info("sound: {} starts when it arrives", path);
        return;
    }
    AudioPlayer& player = Service<AudioPlayer>::get();
    const int id = player.play(path, loop);
    // No instance is recorded, so a later musicArrived for the current path can still try again.
    if (id == 0) return;  // nothing plays (the player logged why)
    instances_[path] = id;
    player.setVolume(id, 1.0f);
}

void ProfileSound::musicComesLater(const std::string& path) {
    onItsWay_.insert(path);
}

void ProfileSound::musicArrived(const std::string& path) {
    // Erased first, or playBackgroundMusic would still find the path waiting and return without
    // playing.
    onItsWay_.erase(path);
    if (path == current_ && !instances_.count(path)) playBackgroundMusic(path, true);
}

void ProfileSound::stopBackgroundMusic(const std::string& path) {
    auto it = instances_.find(path);
    if (it == instances_.end()) return;
    Service<AudioPlayer>::get().stop(it->second);
    instances_.erase(it);
}

void ProfileSound::stopAllBackgroundMusic() {
    AudioPlayer& player = Service<AudioPlayer>::get();
    for (const auto& [path, id] : instances_) player.stop(id);
    instances_.clear();
}

void ProfileSound::setBackgroundMusicVolume(float volume) {
    if (instances_.empty()) return;
    // Takes the highest id as the latest start, which relies on the player handing out rising ids.
    const auto latest =
        std::max_element(instances_.begin(), instances_.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    Service<AudioPlayer>::get().setVolume(latest->second, std::clamp(volume, 0.0f, 1.0f));
}

}  // namespace acre
