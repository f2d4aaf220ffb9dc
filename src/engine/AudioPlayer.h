// Sound playback as the game asks for it: start a file (looping or once) and get an instance
// id, stop it, set its volume, and scale the UI toolkit's own interface sounds. An interface,
// so the sound settings can be tested with a double; the default is SdlAudioPlayer.
#pragma once

#include <memory>
#include <string>

namespace acre {

class AudioPlayer {
  public:
    virtual ~AudioPlayer() = default;

    // The instance id (1 upwards), or 0 when nothing plays (no device, or a file that cannot
    // be found or read, which is logged).
    virtual int play(const std::string& path, bool loop) = 0;
    // Stopping an instance that has ended or never existed does nothing.
    virtual void stop(int id) = 0;
    virtual void stopAll() = 0;
    // 0 to 1.
    virtual void setVolume(int id, float volume) = 0;

    // Interface sounds (button clicks) play once at this volume scale, 0 to 1.
    virtual void setUiVolumeScale(float scale) = 0;
    virtual float uiVolumeScale() const = 0;
    virtual int playUiSound(const std::string& path) = 0;

    static std::unique_ptr<AudioPlayer> makeDefault();
};

}  // namespace acre
