// The sound settings profile (key "Sound"): one switch, the preference "SoundSwitch" (on when
// absent), turns the looping background music and the UI toolkit's interface sounds on or
// off. Music goes through Service<AudioPlayer>. The interface sounds' volume scale is set by
// init only, so a toggle during play starts or stops the music at once while interface sounds
// keep the state they had at start.
#pragma once

#include <map>
#include <set>
#include <string>

#include "model/profile/ProfileBase.h"

namespace acre {

class ProfileSound final : public ProfileBase {
  public:
    static constexpr const char* kSoundSwitchKey = "SoundSwitch";
    // The game's background music, played looping.
    static constexpr const char* kBackgroundMusic = "Sound/beijing.mp3";

    // Sets the interface sounds' volume scale from the switch: 1 on, 0 off.
    void init() override;

    // The stored switch.
    bool isSoundOn() const;
    // The sound button: stores the flipped switch, then starts the background music (switched
    // on) or stops every music instance (switched off). Returns the new switch.
    bool toggleSound();

    // Remembers a looping `path` as the current music (also while the switch is off), stops
    // the instance of `path` started before, and when the switch is on starts `path` at full
    // volume. An empty path only sets the current music.
    void playBackgroundMusic(const std::string& path, bool loop);
    // The file `path` is on its way (the page fetches the music after the start): until it
    // arrives, playing it only makes it the current music, without asking the player for a
    // file that is not there yet.
    void musicComesLater(const std::string& path);
    // The file `path` has just arrived: when it is the current music and nothing of it plays,
    // it starts as playBackgroundMusic would.
    void musicArrived(const std::string& path);
    // Stops the instance last started from `path`, if any.
    void stopBackgroundMusic(const std::string& path);
    // Stops every instance started here.
    void stopAllBackgroundMusic();
    const std::string& getCurBackgroundMusic() const { return current_; }
    // Music itself is never disabled apart from the switch.
    bool isBackgroundOn() const { return true; }
    // Sets the volume (0 to 1) of the latest started instance.
    void setBackgroundMusicVolume(float volume);

  private:
    std::string current_;
    // The audio player's instance of the last start of each file.
    std::map<std::string, int> instances_;
    std::set<std::string> onItsWay_;
};

}  // namespace acre
