// HostSimulator: a stand-in for the host app on the desktop (`acre --host-sim`), so the whole
// host road of the start-up can be played there. Installed as the host transport, it answers
// "initSdk" as a ready host with its cloud copy of the player record, keeps every uploaded
// record ("CGGameInfo") as that copy in <data folder>/host-sim/cloud.json, plays a rewarded
// video, takes host windows by name and shows the back button's host panel ("onBackPressed").
// Every other method gets the desktop loop-back's answer at once.
//
// The rewarded video is the game's film (kFilm) over the screen, as an ad network shows its
// own: its skip button comes after kSkipAfterSeconds; watched to its end it pays (the answer
// of a full watch), skipped or left (the app went to the background) it is refused. Where no
// film can be played it is a countdown that ends in the full watch's answer, with a skip
// that answers the same.
//
// The cloud file holds the player record's JSON text exactly as uploaded. A tester may write
// it by hand before a start; no file means a host without a copy.
#pragma once

#include <optional>
#include <string>

#include "platform/HostTransport.h"

namespace acre {

class HostSimulator final : public HostTransport {
  public:
    static constexpr double kVideoSeconds = 5.0;
    static constexpr const char* kFilm = "video/reward.mp4";
    static constexpr double kSkipAfterSeconds = 3.0;

    explicit HostSimulator(double videoSeconds = kVideoSeconds);

    // Answers within the call, except a rewarded video, answered by update() or skipVideo().
    // Returns ok without a value, as a host that names no platform.
    HostReply call(const std::string& method, const nlohmann::json& args) override;

    // Pumped once a frame: ends the playing video when its time (clock service) is up.
    void update();
    // Seconds left of the countdown; nullopt when none runs. The on-screen countdown shows
    // while this has a value.
    std::optional<double> videoSecondsLeft() const;
    // The countdown's skip: ends it now, with the answer of a full watch.
    void skipVideo();
    // The film plays (the video player shows it).
    bool filmPlaying() const { return filmPlaying_; }

    // The host window shown now (a WINDOWS name, or "onBackPressed"), until closeHostWindow.
    const std::optional<std::string>& hostWindow() const { return hostWindow_; }
    void closeHostWindow() { hostWindow_.reset(); }

    // <writable folder>/host-sim/cloud.json.
    static std::string cloudPath();

  private:
    nlohmann::json answerInit() const;
    nlohmann::json answerUpload(const nlohmann::json& args) const;
    nlohmann::json answerWindow(const nlohmann::json& args);
    void startVideo();
    void endVideo();
    void filmClosed();

    double videoSeconds_;
    std::optional<double> videoEnds_;
    bool filmPlaying_ = false;
    std::optional<std::string> hostWindow_;
};

}  // namespace acre
